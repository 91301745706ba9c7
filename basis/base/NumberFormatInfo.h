#pragma once
// How one culture writes numbers: its decimal separator, signs and the
// symbols of the special values.  Numbers shown to the user (statistics,
// result values, table rows) are written through these functions; files
// and generated code keep the invariant form of NumberText.h.
//
// A double is written in its shortest text that reads back to the same
// value, the invariant text with the culture's symbols put in place of
// ".", "-" and "+" ("2,5" in Russian); integers in plain decimal digits
// with the culture's negative sign.  No group separators are written or
// read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "basis/base/FormatProvider.h"

namespace Corvanta::Base {

// The symbols of a number format; the defaults are the invariant ones.
struct NumberSymbols {
    std::string NumberDecimalSeparator = ".";
    std::string NumberGroupSeparator = ",";
    std::string NegativeSign = "-";
    std::string PositiveSign = "+";
    std::string PositiveInfinitySymbol = "Infinity";
    std::string NegativeInfinitySymbol = "-Infinity";
    std::string NaNSymbol = "NaN";
};

// An immutable number format.  As a provider it answers with itself when
// asked for NumberFormatInfo and with null otherwise.
class NumberFormatInfo final : public IFormatProvider {
public:
    // The invariant symbols.
    NumberFormatInfo();
    // Fails with ArgumentException when a symbol other than the group
    // separator is empty, when a separator or sign holds a digit, when the
    // signs or two of the special symbols are equal, or when the decimal
    // separator holds the exponent mark: texts written with such symbols
    // could not be read back.
    explicit NumberFormatInfo(NumberSymbols symbols);

    const std::string& NumberDecimalSeparator() const noexcept { return s_.NumberDecimalSeparator; }
    const std::string& NumberGroupSeparator() const noexcept { return s_.NumberGroupSeparator; }
    const std::string& NegativeSign() const noexcept { return s_.NegativeSign; }
    const std::string& PositiveSign() const noexcept { return s_.PositiveSign; }
    const std::string& PositiveInfinitySymbol() const noexcept { return s_.PositiveInfinitySymbol; }
    const std::string& NegativeInfinitySymbol() const noexcept { return s_.NegativeInfinitySymbol; }
    const std::string& NaNSymbol() const noexcept { return s_.NaNSymbol; }
    const NumberSymbols& Symbols() const noexcept { return s_; }

    const IFormatProvider* GetFormat(const std::type_info& formatType) const override;

    // The number format of the invariant culture.
    static const NumberFormatInfo& InvariantInfo();
    // The number format of the calling thread's current culture; the
    // pointer keeps that culture alive even if the thread changes it.
    static std::shared_ptr<const NumberFormatInfo> CurrentInfo();
    // The number format that `provider` gives, else the current culture's.
    // In the first case the pointer does not own: it is valid as long as
    // `provider` is.
    static std::shared_ptr<const NumberFormatInfo> GetInstance(const IFormatProvider& provider);

private:
    NumberSymbols s_;
};

// Texts in the given number format.
std::string FormatDouble(double x, const NumberFormatInfo& format);
std::string FormatInt(std::int64_t x, const NumberFormatInfo& format);
// The whole text must be one number written as the format writes it: an
// optional sign, digits with at most one decimal separator, an optional
// exponent "E" or "e" with optional sign, or one of the special symbols.
std::optional<double> ParseDouble(std::string_view text, const NumberFormatInfo& format);
std::optional<std::int64_t> ParseInt64(std::string_view text, const NumberFormatInfo& format);
std::optional<std::int32_t> ParseInt32(std::string_view text, const NumberFormatInfo& format);

// The same in the number format of `provider` (a culture, a format info
// that wraps one, ...), or of the current culture when it gives none.
std::string FormatDouble(double x, const IFormatProvider& provider);
std::string FormatInt(std::int64_t x, const IFormatProvider& provider);
std::optional<double> ParseDouble(std::string_view text, const IFormatProvider& provider);
std::optional<std::int64_t> ParseInt64(std::string_view text, const IFormatProvider& provider);
std::optional<std::int32_t> ParseInt32(std::string_view text, const IFormatProvider& provider);

}  // namespace Corvanta::Base
