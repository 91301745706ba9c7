/*
 * Converts doubles and integers to and from text with std::to_chars and std::from_chars, which
 * ignore the C locale. The three double writers settle NaN and the infinities first and pass
 * finite values to one layout function, so they differ in the names of infinity and in the forced
 * exponent. The readers return nullopt for bad text instead of throwing, and the 32-bit reader
 * narrows the 64-bit one.
 */
#include "basis/base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace Corvanta::Base {

namespace {

// The shortest digits that read back to the same double, laid out the way
// the system's files and generated code expect: plain notation for decimal
// exponents from -4 to 14, otherwise "d.dddE+XX" with at least two exponent
// digits ("0.0001", "1E-05", "123456789012345", "1E+15").
std::string Shortest(double x, bool exponent = false) {
    char buf[64];
    // Without a precision argument this gives the shortest digits that round-trip, in the form
    // "1.25e+01". The rest of the function only rearranges those digits. A double needs at most 17
    // of them, so the fixed buffers suffice.
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const char* p = buf;
    const char* const end = res.ptr;
    // Negative zero also carries the sign here, so it is written "-0".
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[32];
    std::size_t count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    ++p;  // the exponent's sign and at least two digits follow
    const bool negativeExponent = *p == '-';
    int exp = 0;
    for (++p; p != end; ++p) exp = exp * 10 + (*p - '0');
    if (negativeExponent) exp = -exp;

    char out[64];
    std::size_t n = 0;
    if (negative) out[n++] = '-';
    auto put = [&](const char* from, std::size_t k) {
        std::memcpy(out + n, from, k);
        n += k;
    };
    auto zeros = [&](std::size_t k) {
        std::memset(out + n, '0', k);
        n += k;
    };
    // Zero is settled before the notation is chosen, so it stays "0" even when an exponent is
    // asked for.
    if (count == 1 && digits[0] == '0') {
        out[n++] = '0';
    } else if (exponent || exp < -4 || exp >= 15) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            put(digits + 1, count - 1);
        }
        out[n++] = 'E';
        out[n++] = exp < 0 ? '-' : '+';
        const int magnitude = exp < 0 ? -exp : exp;
        char ex[8];
        const auto exEnd = std::to_chars(ex, ex + sizeof ex, magnitude).ptr;
        // An exponent of 5 becomes "05", while 100 keeps its three digits.
        if (exEnd - ex < 2) out[n++] = '0';
        put(ex, static_cast<std::size_t>(exEnd - ex));
    } else if (exp < 0) {
        out[n++] = '0';
        out[n++] = '.';
        // For 0.00123 the digits are "123" and exp is -3, so two zeros follow the point.
        zeros(static_cast<std::size_t>(-exp - 1));
        put(digits, count);
    } else {
        // The number of digits before the point. 1500 has digits "15" and intLen 4, so two zeros
        // are appended; 12.5 has "125" and intLen 2, so the point falls after "12".
        const std::size_t intLen = static_cast<std::size_t>(exp) + 1;
        if (count <= intLen) {
            put(digits, count);
            zeros(intLen - count);
        } else {
            put(digits, intLen);
            out[n++] = '.';
            put(digits + intLen, count - intLen);
        }
    }
    return std::string(out, n);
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
    // from_chars accepts a minus but no plus, so the plus is dropped first.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // The end check refuses a number followed by other text, as in "1.5x". A value out of a
    // double's range, such as "1E+400", fails through ec.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::string_view t = text;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    // "12.0" stops at the point and is refused; so is a value beyond 64 bits.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    auto v = ParseInt64(text);
    // Parsing in 64 bits first lets 2147483648 be recognised as too large and refused rather than
    // wrapped by the cast.
    if (!v || *v > std::numeric_limits<std::int32_t>::max() || *v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

}  // namespace Corvanta::Base
