/*
 * Converts numbers and booleans to and from their XML text. Each parser trims the text, checks it
 * against its own syntax and only then converts, so malformed text and out-of-range numbers stay
 * distinguishable. Out-of-range integers throw, while floating values saturate.
 */
#include "basis/xml/XmlConvert.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Xml::XmlConvert {

namespace {

using Base::FormatException;
using Base::OverflowException;

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Returns a view into the caller's text, so nothing is copied; blank text becomes empty, which the
// parsers then reject.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsSpecial(std::string_view t) {
    return t == "INF" || t == "+INF" || t == "-INF" || t == "NaN" || t == "Infinity" ||
           t == "-Infinity";
}

// A decimal number with optional sign, point and exponent: the only texts
// besides the special ones that the Schema form allows (from_chars alone
// would also take "inf" and "nan(...)").
bool IsDecimalSyntax(std::string_view t) {
    // Digits on either side of the point are enough: ".5" and "5." pass, "." and "1e" do not.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over, as the "x" in "1.5x", makes the text invalid.
    return i == t.size();
}

// Whether a syntactically valid decimal text lies beyond the range of T,
// and if so what it reads as: an infinity for huge, zero for tiny values.
template <typename T>
T OutOfRange(std::string_view t) {
    // For a double, "1e400" gives infinity, "-1e400" minus infinity and "-1e-400" negative zero.
    bool negative = !t.empty() && t.front() == '-';
    auto e = t.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
    T magnitude = tiny ? T(0) : std::numeric_limits<T>::infinity();
    return negative ? -magnitude : magnitude;
}

template <typename T>
T ParseFloating(std::string_view text) {
    std::string_view t = Trim(text);
    if (IsSpecial(t)) return static_cast<T>(*Base::ParseDouble(t));
    if (!IsDecimalSyntax(t)) throw FormatException();
    // from_chars accepts a leading minus but no plus, so the plus is cut off. Reading front()
    // needs a non-empty text, which the syntax check has ensured.
    std::string_view body = t.front() == '+' ? t.substr(1) : t;
    T value{};
    auto res =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Must come before the general error test, which would turn a range error into a
    // FormatException. from_chars leaves value untouched in this case, so the result is derived
    // from the text.
    if (res.ec == std::errc::result_out_of_range) return OutOfRange<T>(t);
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) throw FormatException();
    return value;
}

bool IsIntegerSyntax(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Rejects the empty text and a lone sign.
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// to_chars writes "1e+20"; the Schema texts of the system use an upper-case
// exponent with a sign and at least two digits, like the double form.
std::string ShortestFloat(float x) {
    // Ample for the shortest form of any float, so the result code is not checked.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    std::string s(buf, res.ptr);
    auto e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    std::string exponent = s.substr(e + 1);
    char sign = '+';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        sign = exponent[0];
        exponent.erase(0, 1);
    }
    // Pads a one-digit exponent to two digits. For "1e+20" the parts are "1", '+' and "20", joined
    // as "1E+20".
    if (exponent.size() < 2) exponent.insert(0, 2 - exponent.size(), '0');
    return mantissa + "E" + sign + exponent;
}

}  // namespace

std::string ToString(double x) {
    return Base::FormatXmlDouble(x);
}

std::string ToString(float x) {
    // Special values are handled first because to_chars would spell them "nan" and "inf".
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    return ShortestFloat(x);
}

std::string ToString(std::int32_t x) {
    return Base::FormatInt(x);
}
std::string ToString(std::int64_t x) {
    return Base::FormatInt(x);
}
std::string ToString(bool x) {
    return x ? "true" : "false";
}

double ToDouble(std::string_view text) {
    return ParseFloating<double>(text);
}
float ToSingle(std::string_view text) {
    return ParseFloating<float>(text);
}

std::int32_t ToInt32(std::string_view text) {
    std::string_view t = Trim(text);
    // With the syntax settled here, an empty result below is reported as overflow: "2147483648"
    // passes this check but exceeds Int32.
    if (!IsIntegerSyntax(t)) throw FormatException();
    auto value = Base::ParseInt32(t);
    if (!value) throw OverflowException("Value was either too large or too small for an Int32.");
    return *value;
}

std::int64_t ToInt64(std::string_view text) {
    std::string_view t = Trim(text);
    if (!IsIntegerSyntax(t)) throw FormatException();
    auto value = Base::ParseInt64(t);
    if (!value) throw OverflowException("Value was either too large or too small for an Int64.");
    return *value;
}

bool ToBoolean(std::string_view text) {
    // The comparison is case-sensitive, so "True" is refused; the error message quotes the text
    // untrimmed.
    std::string_view t = Trim(text);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    throw FormatException("The string '" + std::string(text) + "' is not a valid Boolean value.");
}

}  // namespace Corvanta::Xml::XmlConvert
