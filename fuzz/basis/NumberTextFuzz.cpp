// Number text: whatever reads as a number writes back to a text that reads
// as the same number, in the invariant form and in any number format that
// is accepted.  The input is "text\0symbols..." (the symbols of a format
// separated by NUL bytes, in the order of NumberSymbols).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "basis/base/NumberText.h"

namespace {

using namespace Corvanta::Base;

// Zero's sign is not part of the text form.
bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void RoundTrip(double x, const NumberFormatInfo& f) {
    const std::optional<double> back = ParseDouble(FormatDouble(x, f), f);
    if (!back || !Same(*back, x)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = all.find('\0', from);
        parts.push_back(all.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    const std::string_view text = parts[0];

    if (const auto x = ParseDouble(text)) {
        const auto back = ParseDouble(FormatDouble(*x));
        if (!back || !Same(*back, *x)) std::abort();
    }
    if (const auto n = ParseInt64(text)) {
        if (ParseInt64(FormatInt(*n)) != n) std::abort();
    }
    (void)ParseInt32(text);
    (void)FormatXmlDouble(ParseDouble(text).value_or(0.0));

    if (parts.size() >= 8) {
        NumberSymbols s;
        s.NumberDecimalSeparator = parts[1];
        s.NumberGroupSeparator = parts[2];
        s.NegativeSign = parts[3];
        s.PositiveSign = parts[4];
        s.PositiveInfinitySymbol = parts[5];
        s.NegativeInfinitySymbol = parts[6];
        s.NaNSymbol = parts[7];
        try {
            const NumberFormatInfo f(s);
            if (const auto x = ParseDouble(text, f)) RoundTrip(*x, f);
            double bits = 0;
            if (text.size() >= sizeof bits) std::memcpy(&bits, text.data(), sizeof bits);
            for (double x : {bits, -1.5, 2.5e-7, -3e21, 1e300, 0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan("")})
                RoundTrip(x, f);
        } catch (const ArgumentException&) {
        }
    }
    return 0;
}
