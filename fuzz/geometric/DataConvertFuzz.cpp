// Points and sizes read from attribute text: a text either fails with a
// format error or gives a value whose written form reads back to the same
// value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "basis/base/Errors.h"
#include "diagrams/geometric/DataConvert.h"

namespace {

using namespace Corvanta::Utils;

bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const PointD p = DataConvert::ToPointD(text);
        const PointD back = DataConvert::ToPointD(DataConvert::ToString(p));
        if (!Same(p.X, back.X) || !Same(p.Y, back.Y)) std::abort();
    } catch (const Corvanta::Base::FormatException&) {
    }
    try {
        const SizeD s = DataConvert::ToSizeD(text);
        const SizeD back = DataConvert::ToSizeD(DataConvert::ToString(s));
        if (!Same(s.Width, back.Width) || !Same(s.Height, back.Height)) std::abort();
    } catch (const Corvanta::Base::FormatException&) {
    }
    return 0;
}
