/*
 * Checks the closed-form solvers against equations with known roots. The polynomials are monic:
 * only the lower coefficients are passed, highest power first. Besides the values, the tests fix
 * the order of the roots, the zeros in unused slots and the results for NaN or nearly singular
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "basis/base/Errors.h"
#include "diagrams/geometric/PolynomialSolver.h"

namespace {

using namespace Corvanta::Geometric;

Solution3 Cubic(double a, double b, double c) {
    Solution3 s;
    PolynomialSolver::RootOfPolynomial(Polynomial3{a, b, c}, s);
    return s;
}

TEST(PolynomialSolverTest, CubicRootsInTheirOrder) {
    // x^3 - 6x^2 + 11x - 6 = (x - 1)(x - 2)(x - 3), with the greatest root first.
    auto s = Cubic(-6, 11, -6);
    ASSERT_EQ(s.Count, 3);
    EXPECT_NEAR(s.Root0, 3, 1e-9);
    EXPECT_NEAR(s.Root1, 2, 1e-9);
    EXPECT_NEAR(s.Root2, 1, 1e-9);
    auto greatest = PolynomialSolver::RootOfPolynomial(Polynomial3{-6, 11, -6});
    ASSERT_TRUE(greatest.has_value());
    EXPECT_NEAR(*greatest, 3, 1e-9);

    // (x + 2)(x - 1)^2: the single root comes first and the double one fills two slots, so Root0
    // is not the greatest here.
    s = Cubic(0, -3, 2);  // D = 0: a double root
    ASSERT_EQ(s.Count, 3);
    EXPECT_DOUBLE_EQ(s.Root0, -2);
    EXPECT_DOUBLE_EQ(s.Root1, 1);
    EXPECT_DOUBLE_EQ(s.Root2, 1);

    s = Cubic(0, 0, -1);  // one real root
    EXPECT_EQ(s.Count, 1);
    EXPECT_DOUBLE_EQ(s.Root0, 1);
    EXPECT_EQ(s.Root1, 0);
    EXPECT_EQ(s.Root2, 0);

    s = Cubic(0, 0, 0);
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(s.Root0, 0);
    EXPECT_EQ(s.Root2, 0);
}

TEST(PolynomialSolverTest, CubeRootKeepsTinyValuesAndTheSign) {
    EXPECT_DOUBLE_EQ(PolynomialSolver::CubeRoot(-8), -2);
    EXPECT_DOUBLE_EQ(PolynomialSolver::CubeRoot(27), 3);
    // Tiny input comes back unchanged, not as its cube root of about 4.6e-6.
    EXPECT_EQ(PolynomialSolver::CubeRoot(1e-16), 1e-16);
    EXPECT_EQ(PolynomialSolver::CubeRoot(-1e-15), -1e-15);
}

TEST(PolynomialSolverTest, CubicWithNaNGivesNaNGreatestRoot) {
    auto greatest = PolynomialSolver::RootOfPolynomial(Polynomial3{std::nan(""), 0, 0});
    // The optional is set even for NaN, so callers cannot use has_value to detect it.
    ASSERT_TRUE(greatest.has_value());
    EXPECT_TRUE(std::isnan(*greatest));
}

TEST(PolynomialSolverTest, QuarticFerrari) {
    auto s = PolynomialSolver::RootOfPolynomial(Polynomial4{0, -5, 0, 4});
    ASSERT_EQ(s.Count, 4);
    EXPECT_NEAR(s[0], 2, 1e-9);
    EXPECT_NEAR(s[1], 1, 1e-9);
    EXPECT_NEAR(s[2], -1, 1e-9);
    EXPECT_NEAR(s[3], -2, 1e-9);
    // No real roots at all.
    EXPECT_EQ(PolynomialSolver::RootOfPolynomial(Polynomial4{0, 0, 0, 1}).Count, 0);
}

// R^2 about 0 used to report no roots even where there are real ones; the
// quartic then splits into x^2 + (a/2) x + (y/2 -+ sqrt(y^2/4 - d)).
TEST(PolynomialSolverTest, QuarticWithVanishingRFindsItsRealRoots) {
    auto s = PolynomialSolver::RootOfPolynomial(Polynomial4{0, 0, 0, 0});
    ASSERT_EQ(s.Count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i], 0);

    // Here a = 0, y = 0 and d = -1, so the square root is 1 and the factors are x^2 - 1 and x^2 +
    // 1; only the first has real roots.
    s = PolynomialSolver::RootOfPolynomial(Polynomial4{0, 0, 0, -1});  // x^4 - 1
    ASSERT_EQ(s.Count, 2);
    EXPECT_DOUBLE_EQ(s[0], 1);
    EXPECT_DOUBLE_EQ(s[1], -1);

    s = PolynomialSolver::RootOfPolynomial(Polynomial4{0, -2, 0, 1});  // (x^2 - 1)^2
    ASSERT_EQ(s.Count, 4);
    // The tolerance is wider because rounding shifts a double root by about the square root of the
    // machine precision.
    EXPECT_NEAR(s[0], 1, 1e-7);
    EXPECT_NEAR(s[3], -1, 1e-7);
}

TEST(PolynomialSolverTest, SolutionIndexer) {
    auto s = PolynomialSolver::RootOfPolynomial(Polynomial4{0, 0, 0, -1});
    EXPECT_EQ(s.Count, 2);
    EXPECT_EQ(s[3], 0);
    EXPECT_THROW(s[4], Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(s[-1], Corvanta::Base::InvalidOperationException);
}

TEST(SystemSolverTest, SolvesOrLeavesTheOutputs) {
    double x = -1, y = -1;
    EXPECT_TRUE(SystemSolver::Solve(1, 0, 0, 1, 2, 3, x, y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    x = 7;
    y = 8;
    // The determinant is 1e-7, which already counts as singular.
    EXPECT_FALSE(SystemSolver::Solve(1e-7, 0, 0, 1, 2, 3, x, y));
    EXPECT_FALSE(SystemSolver::Solve(std::nan(""), 0, 0, 1, 2, 3, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // 2x + y = 5, x + 3y = 10 (b and c are the cross coefficients).
    EXPECT_TRUE(SystemSolver::Solve(2, 1, 1, 3, 5, 10, x, y));
    // The determinant is 2 * 3 - 1 * 1 = 5, so x = (5 * 3 - 1 * 10) / 5 = 1 and y = (2 * 10 - 1 *
    // 5) / 5 = 3.
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 3);
}

}  // namespace
