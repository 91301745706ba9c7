#pragma once
// The constant value of a unit whose equation is a plain literal: a boolean,
// an integer or a double.  A unit without one holds an empty
// std::optional<CompParameter>; the optional's == is the system's equality
// (absent equals absent).
#include <cstdint>
#include <optional>
#include <string>

namespace Corvanta::Lang::Computations {

class CompParameter {
public:
    static CompParameter FromBoolean(bool value) {
        return CompParameter(value, std::nullopt, std::nullopt);
    }
    static CompParameter FromInt(std::int32_t value) {
        return CompParameter(std::nullopt, value, std::nullopt);
    }
    static CompParameter FromDouble(double value) {
        return CompParameter(std::nullopt, std::nullopt, value);
    }

    const std::optional<bool>& BooleanValue() const noexcept { return boolean_; }
    const std::optional<std::int32_t>& IntValue() const noexcept { return int_; }
    const std::optional<double>& DoubleValue() const noexcept { return double_; }

    // By the first present value: boolean, integer, double.
    std::string ToString() const;
    // "true" / "false".
    std::string ToBooleanString() const;
    // Invariant decimal text.
    std::string ToIntString() const;
    // "infinity", "- infinity", "nan"; a whole number in the 32-bit range with
    // two decimals ("10.00"); otherwise the shortest round-trip text.  Each
    // fails with InvalidOperationException when its value is absent.
    std::string ToDoubleString() const;

    // Present in both with equal values or absent in both; NaN equals NaN.
    bool Equals(const CompParameter& other) const noexcept;
    friend bool operator==(const CompParameter& a, const CompParameter& b) noexcept {
        return a.Equals(b);
    }
    // Xor of the present values' hashes (a double hashes both zeros alike and
    // all NaNs alike).
    std::int32_t GetHashCode() const noexcept;

private:
    CompParameter(std::optional<bool> b, std::optional<std::int32_t> i, std::optional<double> d)
        : boolean_(b), int_(i), double_(d) {}

    std::optional<bool> boolean_;
    std::optional<std::int32_t> int_;
    std::optional<double> double_;
};

}  // namespace Corvanta::Lang::Computations
