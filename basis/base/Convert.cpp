#include "basis/base/Convert.h"

#include "basis/base/Errors.h"

namespace Corvanta::Base {

std::int32_t ToInt32Checked(double x) {
    double t = std::trunc(x);
    if (std::isnan(x) || t >= 2147483648.0 || t < -2147483648.0) throw OverflowException();
    return static_cast<std::int32_t>(t);
}

std::int32_t ToInt32Checked(std::int64_t x) {
    if (x > std::numeric_limits<std::int32_t>::max() || x < std::numeric_limits<std::int32_t>::min())
        throw OverflowException();
    return static_cast<std::int32_t>(x);
}

std::int32_t CheckedDiv(std::int32_t a, std::int32_t b) {
    if (b == 0) throw Exception("Attempted to divide by zero.");
    if (b == -1) return WrapNeg(a);
    return a / b;
}

std::int32_t CheckedRem(std::int32_t a, std::int32_t b) {
    if (b == 0) throw Exception("Attempted to divide by zero.");
    if (b == -1) return 0;
    return a % b;
}

}  // namespace Corvanta::Base
