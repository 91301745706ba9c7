#include "basis/base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Corvanta::Base {

namespace {

// The shortest digits that read back to the same double, laid out the way
// the system's files and generated code expect: plain notation for decimal
// exponents from -4 to 14, otherwise "d.dddE+XX" with at least two exponent
// digits ("0.0001", "1E-05", "123456789012345", "1E+15").
std::string Shortest(double x, bool exponent = false) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    std::string sign;
    if (s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    const auto e = s.find('e');
    std::string digits = s.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exp = std::stoi(s.substr(e + 1));
    if (digits == "0") return sign + "0";
    if (exponent || exp < -4 || exp >= 15) {
        std::string mant = digits.substr(0, 1);
        if (digits.size() > 1) mant += "." + digits.substr(1);
        std::string ex = std::to_string(exp < 0 ? -exp : exp);
        if (ex.size() < 2) ex.insert(0, 1, '0');
        return sign + mant + "E" + (exp < 0 ? "-" : "+") + ex;
    }
    if (exp < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    const std::size_t intLen = static_cast<std::size_t>(exp) + 1;
    if (digits.size() <= intLen) return sign + digits + std::string(intLen - digits.size(), '0');
    return sign + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

}  // namespace

std::string FormatDouble(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    return Shortest(x);
}

std::string FormatDoubleExponent(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    return Shortest(x, true);
}

std::string FormatXmlDouble(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    return Shortest(x);
}

std::string FormatInt(std::int64_t x) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "INF" || text == "Infinity" || text == "+INF") return std::numeric_limits<double>::infinity();
    if (text == "-INF" || text == "-Infinity") return -std::numeric_limits<double>::infinity();
    std::string_view t = text;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::string_view t = text;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    auto v = ParseInt64(text);
    if (!v || *v > std::numeric_limits<std::int32_t>::max() || *v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

}  // namespace Corvanta::Base
