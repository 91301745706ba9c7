#pragma once
// Closed-form solvers of the connector geometry: the real roots of monic
// cubics and quartics and a 2 x 2 linear system.  Allocation-free; no
// solution is a count of 0, an empty optional or false.
#include <cstdint>
#include <optional>

namespace Corvanta::Geometric {

// x^3 + a x^2 + b x + c
struct Polynomial3 {
    double a = 0, b = 0, c = 0;
};

// Count 0 to 3; roots beyond the count are 0.
struct Solution3 {
    std::int32_t Count = 0;
    double Root0 = 0, Root1 = 0, Root2 = 0;
};

// x^4 + a x^3 + b x^2 + c x + d
struct Polynomial4 {
    double a = 0, b = 0, c = 0, d = 0;
};

// Count 0, 2 or 4; roots beyond the count are 0.
struct Solution4 {
    std::int32_t Count = 0;
    double Root0 = 0, Root1 = 0, Root2 = 0, Root3 = 0;

    // The i-th stored root whatever the count; an index outside 0..3 fails
    // with InvalidOperationException.
    double operator[](std::int32_t i) const;
};

namespace PolynomialSolver {

// All real roots of the cubic.
void RootOfPolynomial(const Polynomial3& p, Solution3& solution) noexcept;
// The greatest real root (NaN when a root is NaN).
std::optional<double> RootOfPolynomial(const Polynomial3& p) noexcept;
// The real roots of the quartic, unsorted, repeated roots repeated.
Solution4 RootOfPolynomial(const Polynomial4& p) noexcept;

// The real cube root sign(z) exp(ln|z| / 3); |z| <= 1e-15 is kept as is.
double CubeRoot(double z) noexcept;

}  // namespace PolynomialSolver

namespace SystemSolver {

// Solves a x + c y = e, b x + d y = f.  False, leaving x and y untouched,
// when the determinant a d - b c is within 1e-6 of 0 or NaN.
bool Solve(double a, double b, double c, double d, double e, double f, double& x,
           double& y) noexcept;

}  // namespace SystemSolver

}  // namespace Corvanta::Geometric
