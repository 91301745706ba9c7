/*
 * Turns doubles and 32-bit integers into text and back without asking any locale. Formatting
 * writes in-range whole numbers with std::to_chars and leaves the rest to Base. Parsing trims the
 * text and checks its form by hand; ParseTimeText then gives a cleaned copy to std::from_chars,
 * while ParseIntegerText adds up the digits itself. The functions share no state, and bad input
 * ends in an exception rather than a default value.
 */
#include "controls/shell/SpecsNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Shell {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    return t;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void BadFormat() {
    throw Base::FormatException();
}

}  // namespace

std::string FormatTimeText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
    // The range also bounds the length: the longest result, "-2147483648.00", has 14 characters,
    // so buf cannot run out and res.ec needs no test. 0.25 differs from its floor and goes to
    // FormatDouble.
    if (value == std::floor(value) && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
        return std::string(buf, res.ptr);
    }
    return Base::FormatDouble(value);
}

double ParseTimeText(std::string_view text) {
    // The three words are compared before trimming and with their exact case, so " nan" goes on to
    // the digit checks and fails there.
    if (text == "infinity") return std::numeric_limits<double>::infinity();
    if (text == "-infinity") return -std::numeric_limits<double>::infinity();
    if (text == "nan") return std::numeric_limits<double>::quiet_NaN();

    // Checked here and copied without the group separators, so that the
    // parser below sees a plain decimal number.
    const std::string_view t = Trim(text);
    std::string plain;
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        plain += t[i++];
    }
    std::size_t wholeDigits = 0;
    std::size_t groupDigits = 0;  // digits since the last separator
    bool grouped = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDigit(c)) {
            plain += c;
            ++wholeDigits;
            ++groupDigits;
        } else if (c == ',') {
            // The first group may have one to three digits, each later one exactly three. "12,345"
            // passes with 2 digits before the comma, "1234,567" fails with 4, and ",5" fails
            // because no digit came first.
            if (wholeDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3)) BadFormat();
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // No comma closes the last group, so it is checked here: "0,25" arrives with groupDigits at 2
    // and fails.
    if (grouped && groupDigits != 3) BadFormat();
    std::size_t fractionDigits = 0;
    if (i < t.size() && t[i] == '.') {
        plain += t[i++];
        for (; i < t.size() && IsDigit(t[i]); ++i, ++fractionDigits) plain += t[i];
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and the empty text
    // fail.
    if (wholeDigits + fractionDigits == 0) BadFormat();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain += t[i++];
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
        std::size_t exponentDigits = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i, ++exponentDigits) plain += t[i];
        if (exponentDigits == 0) BadFormat();
    }
    if (i != t.size()) BadFormat();

    const char* first = plain.data();
    // std::from_chars takes a leading minus but not a plus. Reading *first is valid because a
    // digit was required above, so plain is not empty.
    if (*first == '+') ++first;
    double value = 0;
    const auto res = std::from_chars(first, plain.data() + plain.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range either way: too small reads as a zero of its sign,
        // too large is an error rather than a silent infinity.
        const auto e = plain.find_first_of("eE");
        // std::from_chars reports both directions with the same code and leaves value alone, so
        // the exponent's sign decides: "-1e-400" gives -0.0, "1e400" throws.
        const bool tiny = e != std::string::npos && e + 1 < plain.size() && plain[e + 1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        throw Base::OverflowException("Value was either too large or too small for a Double.");
    }
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) BadFormat();
    return value;
}

std::int32_t ParseIntegerText(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) BadFormat();
    // All characters are checked before any arithmetic, so "99999999999x" is a format error and
    // not an overflow.
    for (char c : t)
        if (!IsDigit(c)) BadFormat();
    std::int64_t value = 0;
    for (char c : t) {
        value = value * 10 + (c - '0');
        // One more than the maximum is let through, since 2147483648 is the magnitude of the
        // smallest Int32. Testing after each digit keeps the 64-bit value from overflowing on a
        // text of any length.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw Base::OverflowException("Value was either too large or too small for an Int32.");
    }
    if (negative) value = -value;
    // With the sign applied, "-2147483648" passes and "2147483648" fails.
    if (value > std::numeric_limits<std::int32_t>::max())
        throw Base::OverflowException("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(value);
}

std::string FormatIntegerText(std::int32_t value) {
    return Base::FormatInt(value);
}

}  // namespace Corvanta::Shell
