/*
 * Checks a set of number symbols and uses it to write and read numbers in that notation. Both
 * directions pass through the invariant text: formatting produces it and swaps the symbols in,
 * parsing rewrites the input to it and leaves the conversion to the invariant reader. The
 * constructor's checks keep the symbols distinguishable, which the parsing steps depend on. The
 * overloads that take a provider find the format with GetInstance and then call the overloads that
 * take a format.
 */
#include "basis/base/NumberFormatInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Base {

namespace {

bool HasDigit(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A symbol with a digit in it would run together with the digits of the number around it, and an
// empty one would leave no trace in the text to read back.
void RequireSymbol(const std::string& symbol, const char* what) {
    if (symbol.empty() || HasDigit(symbol))
        throw ArgumentException(std::string("The ") + what +
                                " of a number format must be a non-empty text without digits.");
}

// The view moves forward on a match and stays as it was otherwise, so callers can try one symbol
// after another. An empty prefix counts as no match.
bool ConsumePrefix(std::string_view& text, std::string_view prefix) {
    if (prefix.empty() || text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// A leading sign of the format, as the invariant "-" or nothing.
std::string ConsumeSign(std::string_view& text, const NumberFormatInfo& f) {
    // The longer sign first, should one be a prefix of the other.
    const bool negativeFirst = f.NegativeSign().size() >= f.PositiveSign().size();
    // With "-" as the negative and "--" as the positive sign, trying "-" first would leave a stray
    // "-" behind. For equal lengths the order does not matter, as the constructor refuses equal
    // signs.
    if (negativeFirst && ConsumePrefix(text, f.NegativeSign())) return "-";
    if (ConsumePrefix(text, f.PositiveSign())) return "";
    if (!negativeFirst && ConsumePrefix(text, f.NegativeSign())) return "-";
    return "";
}

// Moves the leading digits from text to the end of out. The count lets the caller tell a missing
// number from a present one.
std::size_t ConsumeDigits(std::string_view& text, std::string& out) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    out.append(text.substr(0, n));
    text.remove_prefix(n);
    return n;
}

}  // namespace

NumberFormatInfo::NumberFormatInfo() = default;

// The checks read s_, since symbols has been moved from by then. A failed check throws, so no
// object with these symbols comes into being.
NumberFormatInfo::NumberFormatInfo(NumberSymbols symbols) : s_(std::move(symbols)) {
    RequireSymbol(s_.NumberDecimalSeparator, "decimal separator");
    RequireSymbol(s_.NegativeSign, "negative sign");
    RequireSymbol(s_.PositiveSign, "positive sign");
    RequireSymbol(s_.PositiveInfinitySymbol, "positive infinity symbol");
    RequireSymbol(s_.NegativeInfinitySymbol, "negative infinity symbol");
    RequireSymbol(s_.NaNSymbol, "NaN symbol");
    // Unlike the symbols above, the group separator may be empty.
    if (HasDigit(s_.NumberGroupSeparator))
        throw ArgumentException("The group separator of a number format must not contain digits.");
    if (s_.NegativeSign == s_.PositiveSign)
        throw ArgumentException("The negative and positive signs of a number format must differ.");
    // Equal special symbols would read back as one of them.
    if (s_.NaNSymbol == s_.PositiveInfinitySymbol || s_.NaNSymbol == s_.NegativeInfinitySymbol ||
        s_.PositiveInfinitySymbol == s_.NegativeInfinitySymbol)
        throw ArgumentException(
            "The NaN and infinity symbols of a number format must differ from one another.");
    // "2E5" would be 2.5 and 200000 alike.
    if (s_.NumberDecimalSeparator.find_first_of("Ee") != std::string::npos)
        throw ArgumentException(
            "The decimal separator of a number format must not contain the exponent mark E or e.");
}

const IFormatProvider* NumberFormatInfo::GetFormat(const std::type_info& formatType) const {
    return formatType == typeid(NumberFormatInfo) ? this : nullptr;
}

const NumberFormatInfo& NumberFormatInfo::InvariantInfo() {
    return CultureInfo::InvariantCulture()->NumberFormat();
}

std::shared_ptr<const NumberFormatInfo> NumberFormatInfo::CurrentInfo() {
    auto culture = CultureInfo::CurrentCulture();
    // The address is taken before culture is moved away. The returned pointer shares ownership of
    // the culture but points at the format inside it, so the format stays valid after the current
    // culture changes.
    const NumberFormatInfo* format = &culture->NumberFormat();
    return std::shared_ptr<const NumberFormatInfo>(std::move(culture), format);
}

std::shared_ptr<const NumberFormatInfo> NumberFormatInfo::GetInstance(
    const IFormatProvider& provider) {
    // The empty owner makes a pointer that keeps nothing alive: the result must not outlive the
    // provider's format object. The fallback below does share ownership of its culture.
    if (const auto* format = GetFormatOf<NumberFormatInfo>(provider))
        return std::shared_ptr<const NumberFormatInfo>(std::shared_ptr<const void>(), format);
    return CurrentInfo();
}

std::string FormatDouble(double x, const NumberFormatInfo& format) {
    if (std::isnan(x)) return format.NaNSymbol();
    if (std::isinf(x))
        return x > 0 ? format.PositiveInfinitySymbol() : format.NegativeInfinitySymbol();
    // The invariant text holds only digits, ".", "E" and the signs.
    std::string invariant = Corvanta::Base::FormatDouble(x);
    // Most formats write the invariant symbols, and tables format every value.
    if (format.NumberDecimalSeparator() == "." && format.NegativeSign() == "-" &&
        format.PositiveSign() == "+")
        return invariant;
    std::string s;
    s.reserve(invariant.size() + 4);
    // Builds a new text in one pass, so an inserted symbol is not itself replaced when it contains
    // ".", "-" or "+". With "," as the separator and "~" as the negative sign, "-1.5" becomes
    // "~1,5".
    for (char c : invariant) {
        switch (c) {
            case '.':
                s += format.NumberDecimalSeparator();
                break;
            case '-':
                s += format.NegativeSign();
                break;
            case '+':
                s += format.PositiveSign();
                break;
            default:
                s += c;
                break;
        }
    }
    return s;
}

std::string FormatInt(std::int64_t x, const NumberFormatInfo& format) {
    std::string s = Corvanta::Base::FormatInt(x);
    // The invariant "-" is the first character, and the format's sign may be longer than the one
    // character it replaces.
    if (x < 0) s.replace(0, 1, format.NegativeSign());
    return s;
}

std::optional<double> ParseDouble(std::string_view text, const NumberFormatInfo& format) {
    if (text.empty()) return std::nullopt;
    // The special symbols are compared with the whole text before any sign is taken off, since the
    // negative infinity symbol may itself begin with the negative sign.
    if (text == format.NaNSymbol()) return std::numeric_limits<double>::quiet_NaN();
    if (text == format.PositiveInfinitySymbol()) return std::numeric_limits<double>::infinity();
    if (text == format.NegativeInfinitySymbol()) return -std::numeric_limits<double>::infinity();
    // Rewrite into the invariant form, checking the shape on the way so that
    // nothing that the format would not write (another decimal point, "inf",
    // hexadecimal digits) slips through to the invariant reader.
    std::string invariant = ConsumeSign(text, format);
    // With "," as the separator and the usual signs, "-1,5e+3" is rewritten step by step to
    // "-1.5E3", which reads as -1500.
    std::size_t digits = ConsumeDigits(text, invariant);
    if (ConsumePrefix(text, format.NumberDecimalSeparator())) {
        invariant += '.';
        digits += ConsumeDigits(text, invariant);
    }
    // Digits on either side of the separator are enough: "5," and ",5" both pass this check, while
    // "," alone does not.
    if (digits == 0) return std::nullopt;
    if (!text.empty() && (text[0] == 'E' || text[0] == 'e')) {
        text.remove_prefix(1);
        invariant += 'E';
        invariant += ConsumeSign(text, format);
        // An exponent mark needs at least one digit after it, so "2E" and "2E-" are refused.
        if (ConsumeDigits(text, invariant) == 0) return std::nullopt;
    }
    // Whatever is left over refuses the text. Group separators are not skipped, so "1,000" fails
    // here when the decimal separator is ".".
    if (!text.empty()) return std::nullopt;
    return Corvanta::Base::ParseDouble(invariant);
}

std::optional<std::int64_t> ParseInt64(std::string_view text, const NumberFormatInfo& format) {
    std::string invariant = ConsumeSign(text, format);
    // Empty text and a lone sign have no digits and end here. The number of digits is not limited
    // at this point, so the range is left to the invariant reader.
    if (ConsumeDigits(text, invariant) == 0 || !text.empty()) return std::nullopt;
    return Corvanta::Base::ParseInt64(invariant);
}

std::optional<std::int32_t> ParseInt32(std::string_view text, const NumberFormatInfo& format) {
    auto v = ParseInt64(text, format);
    // The value is read in 64 bits and then checked: "2147483648" is one above the 32-bit maximum
    // and gives no result instead of wrapping in the cast.
    if (!v || *v > std::numeric_limits<std::int32_t>::max() ||
        *v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

// The temporary shared pointer lives until the full expression ends, which keeps the format's
// culture alive during the call when GetInstance fell back to the current one.
std::string FormatDouble(double x, const IFormatProvider& provider) {
    return FormatDouble(x, *NumberFormatInfo::GetInstance(provider));
}

std::string FormatInt(std::int64_t x, const IFormatProvider& provider) {
    return FormatInt(x, *NumberFormatInfo::GetInstance(provider));
}

std::optional<double> ParseDouble(std::string_view text, const IFormatProvider& provider) {
    return ParseDouble(text, *NumberFormatInfo::GetInstance(provider));
}

std::optional<std::int64_t> ParseInt64(std::string_view text, const IFormatProvider& provider) {
    return ParseInt64(text, *NumberFormatInfo::GetInstance(provider));
}

// NumberFormatInfo is itself a provider, so both overloads would accept the argument. The exact
// match wins, and the call goes to the format overload instead of back here.
std::optional<std::int32_t> ParseInt32(std::string_view text, const IFormatProvider& provider) {
    return ParseInt32(text, *NumberFormatInfo::GetInstance(provider));
}

}  // namespace Corvanta::Base
