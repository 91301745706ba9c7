#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/LinearAxis.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

namespace {

constexpr double PaddingFraction = 0.02;
constexpr double SingleValueFraction = 0.1;
constexpr double MaxTickCount = 100000;

double ClampFinite(double x) {
    constexpr double big = std::numeric_limits<double>::max();
    return x > big ? big : (x < -big ? -big : x);
}

// The double nearest to mantissa times ten to the exponent, read from its
// decimal text so that no rounding of a power of ten creeps in.
double Decimal(std::int64_t mantissa, int exponent) {
    char buf[48];
    auto end = std::to_chars(buf, buf + 24, mantissa).ptr;
    *end++ = 'e';
    end = std::to_chars(end, buf + sizeof buf, exponent).ptr;
    double value = 0;
    std::from_chars(buf, end, value);
    return value;
}

int DecimalExponent(double x) {
    return static_cast<int>(std::floor(std::log10(x) + 1e-9));
}

}  // namespace

AxisRange AutoRange(double dataMin, double dataMax) {
    if (!std::isfinite(dataMin) || !std::isfinite(dataMax) || dataMin > dataMax) return {0, 1};
    if (dataMin == dataMax) {
        double d = dataMin == 0 ? 1 : std::abs(dataMin) * SingleValueFraction;
        return {ClampFinite(dataMin - d), ClampFinite(dataMax + d)};
    }
    // Scaling each bound first keeps the span of huge data from overflowing.
    double pad = PaddingFraction * dataMax - PaddingFraction * dataMin;
    return {ClampFinite(dataMin - pad), ClampFinite(dataMax + pad)};
}

double NiceTickStep(double span, int maxTickCount) {
    if (!(span > 0) || !std::isfinite(span))
        throw Corvanta::Base::ArgumentOutOfRangeException("The span of an axis must be positive.");
    double count = maxTickCount < 1 ? 1 : maxTickCount;
    int e = DecimalExponent(span / count);
    for (int m : {1, 2, 5, 10}) {
        double step = Decimal(m, e);
        if (span / step <= count * (1 + 1e-9)) return step;
    }
    return Decimal(2, e + 1);
}

std::vector<double> TickValues(AxisRange range, double step) {
    if (!(step > 0) || !std::isfinite(step))
        throw Corvanta::Base::ArgumentOutOfRangeException("The tick step must be positive.");
    std::vector<double> ticks;
    if (!(range.Minimum <= range.Maximum)) return ticks;
    // A little tolerance keeps a tick that lies on a bound but whose quotient
    // came out a hair off a whole number.
    double first = std::ceil(range.Minimum / step - 1e-9);
    double last = std::floor(range.Maximum / step + 1e-9);
    if (!(last - first < MaxTickCount))
        throw Corvanta::Base::ArgumentOutOfRangeException(
            "The tick step is too small for the range of the axis.");
    int e = DecimalExponent(step);
    double unit = step / Decimal(1, e);
    bool exact = std::abs(first) < 1e15 && std::abs(last) < 1e15 && unit == std::nearbyint(unit);
    auto m = static_cast<std::int64_t>(std::nearbyint(unit));
    // Counting by an integer ends the loop even where the range is too narrow
    // for doubles of its magnitude and k + 1 rounds back to k.
    auto count = last < first ? 0 : static_cast<std::int64_t>(last - first) + 1;
    for (std::int64_t i = 0; i < count; ++i) {
        double k = first + static_cast<double>(i);
        ticks.push_back(exact ? Decimal(static_cast<std::int64_t>(k) * m, e) : k * step);
    }
    return ticks;
}

std::vector<std::string> FormatTickLabels(const std::vector<double>& ticks) {
    bool fixed = true;
    for (double t : ticks) {
        double a = std::abs(t);
        if (a != 0 && !(a >= 1e-6 && a < 1e15)) fixed = false;
    }
    std::vector<std::string> labels;
    labels.reserve(ticks.size());
    for (double t : ticks) {
        if (t == 0) {
            labels.emplace_back("0");
        } else if (fixed) {
            char buf[64];
            auto end = std::to_chars(buf, buf + sizeof buf, t, std::chars_format::fixed).ptr;
            labels.emplace_back(buf, end);
        } else {
            labels.push_back(Corvanta::Base::FormatDoubleExponent(t));
        }
    }
    return labels;
}

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
