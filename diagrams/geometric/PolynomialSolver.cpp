/*
 * Solves the cubic by shifting out its square term, the quartic by splitting it into two
 * quadratics, and the linear pair by Cramer's rule. The quartic builds on the cubic: the greatest
 * root of a resolvent cubic fixes the split, and each quadratic then adds its real roots to the
 * result. NaN coefficients raise no error: the cubic hands them on as one NaN root, for which the
 * quartic reports no roots.
 */
#include "diagrams/geometric/PolynomialSolver.h"

#include <cmath>

#include "basis/base/Errors.h"

namespace Corvanta::Geometric {

double Solution4::operator[](std::int32_t i) const {
    switch (i) {
        case 0:
            return Root0;
        case 1:
            return Root1;
        case 2:
            return Root2;
        case 3:
            return Root3;
        default:
            throw Base::InvalidOperationException();
    }
}

namespace PolynomialSolver {
namespace {

constexpr double PiOver3 = 1.0471975511965976;
constexpr double Tiny = 1e-15;

// NaN unless both are numbers, then the greater.
double Greater(double x, double y) noexcept {
    if (std::isnan(x) || std::isnan(y)) return std::nan("");
    return x > y ? x : y;
}

// Stores the roots of the factor x^2 + k x + m when it has real ones.
void AddQuadraticRoots(double k, double m, Solution4& s) noexcept {
    const double disc = k * k - 4 * m;
    // Written in the negative so that NaN is refused too; a discriminant of 0 stores the same root
    // twice.
    if (!(disc >= 0)) return;
    const double root = std::sqrt(disc);
    const double r0 = (root - k) / 2;
    const double r1 = (-k - root) / 2;
    // The first pair found goes into Root0 and Root1 whichever factor it comes from, so there is
    // no gap when the first factor has no real roots.
    if (s.Count == 0) {
        s.Root0 = r0;
        s.Root1 = r1;
        s.Count = 2;
    } else {
        s.Root2 = r0;
        s.Root3 = r1;
        s.Count = 4;
    }
}

}  // namespace

double CubeRoot(double z) noexcept {
    // Keeps 0 away from the logarithm.
    if (std::fabs(z) <= Tiny) return z;
    const double magnitude = std::exp(std::log(std::fabs(z)) / 3);
    return z < 0 ? -magnitude : magnitude;
}

void RootOfPolynomial(const Polynomial3& poly, Solution3& s) noexcept {
    const double a = poly.a, b = poly.b, c = poly.c;
    // Substituting x = t - a/3 leaves t^3 + p t + q, and the sign of disc tells the cases apart.
    // Roots 1, 2, 3 (a = -6, b = 11, c = -6) give p = -1, q = 0 and disc = -1/27, hence three real
    // roots, stored as 3, 2, 1.
    const double shift = a / 3;
    const double p = b - a * a / 3;
    const double q = 2 * a * a * a / 27 - a * b / 3 + c;
    const double disc = p * p * p / 27 + q * q / 4;
    s = Solution3{};
    if (disc < 0) {
        double cosine = -q / (2 * std::sqrt(-p * p * p / 27));
        // Rounding can push the value just past 1 or -1, where acos would return NaN.
        if (cosine > 1) cosine = 1;
        if (cosine < -1) cosine = -1;
        const double phi = std::acos(cosine);
        const double m = std::sqrt(-p / 3);
        s.Root0 = 2 * m * std::cos(phi / 3) - shift;
        s.Root1 = -2 * m * std::cos(phi / 3 + PiOver3) - shift;
        s.Root2 = -2 * m * std::cos(phi / 3 - PiOver3) - shift;
        s.Count = 3;
    } else if (disc == 0) {
        const double u = CubeRoot(-q / 2);
        s.Root0 = 2 * u - shift;
        s.Root1 = -u - shift;
        s.Root2 = -u - shift;
        s.Count = 3;
    } else {  // disc > 0 or NaN: one real root
        const double root = std::sqrt(disc);
        const double u = CubeRoot(-q / 2 + root);
        const double v = CubeRoot(-q / 2 - root);
        s.Root0 = u + v - shift;
        s.Count = 1;
    }
}

std::optional<double> RootOfPolynomial(const Polynomial3& p) noexcept {
    Solution3 s;
    RootOfPolynomial(p, s);
    if (s.Count == 0) return std::nullopt;
    if (s.Count == 1) return s.Root0;
    return Greater(Greater(s.Root0, s.Root1), s.Root2);
}

Solution4 RootOfPolynomial(const Polynomial4& poly) noexcept {
    const double a = poly.a, b = poly.b, c = poly.c, d = poly.d;
    Solution4 s;
    auto resolvent =
        RootOfPolynomial(Polynomial3{-b, a * c - 4 * d, 4 * b * d - a * a * d - c * c});
    if (!resolvent) return s;
    // For x^4 - 5x^2 + 4 the greatest resolvent root is y = 4, so r = 3 and e = 0; the factors x^2
    // - 3x + 2 and x^2 + 3x + 2 give 2, 1, -1, -2.
    const double y = *resolvent;
    const double r2 = a * a / 4 - b + y;
    if (std::fabs(r2) <= Tiny) {
        // R = 0: the quartic is (x^2 + (a/2) x + y/2)^2 - (y^2/4 - d), so it
        // splits into two real factors when y^2/4 - d is not negative.
        const double rest = y * y / 4 - d;
        if (rest >= 0) {
            const double e = std::sqrt(rest);
            AddQuadraticRoots(a / 2, y / 2 - e, s);
            AddQuadraticRoots(a / 2, y / 2 + e, s);
        }
        return s;
    }
    if (!(r2 > 0)) return s;
    const double r = std::sqrt(r2);
    const double e = (a * y / 2 - c) / (2 * r);
    AddQuadraticRoots(a / 2 - r, y / 2 - e, s);
    AddQuadraticRoots(a / 2 + r, y / 2 + e, s);
    return s;
}

}  // namespace PolynomialSolver

namespace SystemSolver {

bool Solve(double a, double b, double c, double d, double e, double f, double& x,
           double& y) noexcept {
    // The coefficients are named by column: a and b belong to x, c and d to y.
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-6)) return false;
    x = (d * e - c * f) / det;
    y = (a * f - b * e) / det;
    return true;
}

}  // namespace SystemSolver

}  // namespace Corvanta::Geometric
