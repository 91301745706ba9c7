/*
 * Turns a literal's value into text and gives it equality and a hash. The From factories in the
 * header fill exactly one of the three optionals, and ToString picks the text by the one present.
 * Equals and GetHashCode must stay in step: whatever compares equal has to hash alike, so zeros
 * and NaNs are normalised before hashing.
 */
#include "lang/computations/CompParameter.h"

#include <cmath>
#include <cstring>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Lang::Computations {

std::string CompParameter::ToString() const {
    if (boolean_) return ToBooleanString();
    if (int_) return ToIntString();
    return ToDoubleString();
}

std::string CompParameter::ToBooleanString() const {
    if (!boolean_) throw Base::InvalidOperationException("Nullable object must have a value.");
    return *boolean_ ? "true" : "false";
}

std::string CompParameter::ToIntString() const {
    if (!int_) throw Base::InvalidOperationException("Nullable object must have a value.");
    return Base::FormatInt(*int_);
}

std::string CompParameter::ToDoubleString() const {
    if (!double_) throw Base::InvalidOperationException("Nullable object must have a value.");
    const double x = *double_;
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "infinity" : "- infinity";
    // Values beyond the 32-bit range clamp and so fail the comparison below: 3e9 becomes
    // 2147483647 and goes on to FormatDouble, as does 2.5, which equals no integer.
    const std::int32_t whole = Base::ToInt32Saturating(x);
    if (static_cast<double>(whole) == x) {
        // Two fixed decimals of a whole number, built from its digits so that
        // no locale or printf takes part; negative zero keeps its sign.
        std::string text = Base::FormatInt(whole) + ".00";
        if (whole == 0 && std::signbit(x)) text.insert(0, 1, '-');
        return text;
    }
    return Base::FormatDouble(x);
}

bool CompParameter::Equals(const CompParameter& other) const noexcept {
    if (boolean_ != other.boolean_ || int_ != other.int_) return false;
    if (double_.has_value() != other.double_.has_value()) return false;
    if (!double_) return true;
    const double a = *double_;
    const double b = *other.double_;
    // A plain == would make a NaN parameter differ from itself. 0.0 and -0.0 are equal here
    // although their texts differ.
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::int32_t CompParameter::GetHashCode() const noexcept {
    std::int32_t h = 0;
    if (boolean_) h ^= *boolean_ ? 1 : 0;
    if (int_) h ^= *int_;
    if (double_) {
        double x = *double_;
        if (x == 0.0) x = 0.0;  // both zeros alike
        std::uint64_t bits = 0;
        if (std::isnan(x)) {
            bits = 0xFFF8000000000000ull;  // all NaNs alike
        } else {
            std::memcpy(&bits, &x, sizeof bits);
        }
        // Folds the high half onto the low: 1.0 has the bits 0x3FF0000000000000 and gives
        // 0x3FF00000. Unequal parameters may collide, as false, 0 and 0.0 all give 0.
        h ^= static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^
                                       static_cast<std::uint32_t>(bits >> 32));
    }
    return h;
}

}  // namespace Corvanta::Lang::Computations
