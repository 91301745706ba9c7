#include "basis/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Corvanta::Base {

namespace {

// to_chars writes "1e+20"; the system's texts use an upper-case exponent
// with at least two digits, the way the generated code and files expect.
std::string Shortest(double x) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    std::string s(buf, res.ptr);
    auto e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    char sign = '+';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
        sign = exp[0];
        exp.erase(0, 1);
    }
    if (exp.size() < 2) exp.insert(0, 2 - exp.size(), '0');
    return mant + "E" + sign + exp;
}

}  // namespace

std::string FormatDouble(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    return Shortest(x);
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
