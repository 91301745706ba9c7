#pragma once
// Time-weighted statistics of a piecewise-constant quantity: each sample
// says that from its time on the value is x, and the mean weighs each value
// by the time during which it held.  Values are immutable; every operation
// returns new statistics.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "basis/base/Convert.h"
#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/StatsNumbers.h"

namespace Simulation::Zelmora {

// T is std::int32_t or double.
template <typename T>
class TimingStats {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, double>,
                  "timing statistics exist for 32-bit integers and doubles");

public:
    // No samples: extreme values of T as minimum and maximum, infinite
    // times, NaN sums; the last value is 0 for integers and NaN for doubles.
    static constexpr TimingStats Empty() noexcept {
        constexpr double inf = std::numeric_limits<double>::infinity();
        if constexpr (std::is_same_v<T, double>) {
            return TimingStats(0, inf, -inf, kNaN, inf, -inf, inf, -inf, kNaN, kNaN);
        } else {
            return TimingStats(0, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min(), 0, inf, -inf, inf, -inf,
                               kNaN, kNaN);
        }
    }

    std::int32_t Count() const noexcept { return count_; }
    T Minimum() const noexcept { return minimum_; }
    T Maximum() const noexcept { return maximum_; }
    T Last() const noexcept { return last_; }
    // When the current minimum or maximum was first seen.
    double MinimumTime() const noexcept { return minimumTime_; }
    double MaximumTime() const noexcept { return maximumTime_; }
    double StartTime() const noexcept { return startTime_; }
    double LastTime() const noexcept { return lastTime_; }
    // Integrals of the value and of its square from StartTime to LastTime;
    // the last value contributes only from the next sample on.
    double Sum() const noexcept { return sum_; }
    double Sum2() const noexcept { return sum2_; }

    // Fails with a plain Exception when time is earlier than LastTime; a NaN
    // value added to double statistics is ignored.
    TimingStats Add(double time, T value) const;

    // NaN without samples; the minimum when no time has passed yet.
    double Mean() const noexcept;
    double Mean2() const noexcept;
    // Uncorrected: Mean2 - Mean * Mean.
    double Variance() const noexcept;
    double Deviation() const noexcept;

    // Sampling statistics of the given count carrying these extremes and
    // time-weighted means, marked normalised so that their variance stays
    // the uncorrected one.
    SamplingStats<T> Normalise(std::int32_t count) const noexcept;

    // "{ count = 3; mean = 2.8; std = ...; min = 0 (t = 5); max = 4 (t = 3);
    // t in [0; 5] }", numbers in the
    // number format of the current culture.
    std::string ToString() const;
    // The same with the numbers in the number format of `provider`, or of
    // the current culture when it gives none.
    std::string ToString(const Corvanta::Base::IFormatProvider& provider) const;

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    constexpr TimingStats(std::int32_t count, T minimum, T maximum, T last, double minimumTime,
                          double maximumTime, double startTime, double lastTime, double sum,
                          double sum2) noexcept
        : count_(count),
          minimum_(minimum),
          maximum_(maximum),
          last_(last),
          minimumTime_(minimumTime),
          maximumTime_(maximumTime),
          startTime_(startTime),
          lastTime_(lastTime),
          sum_(sum),
          sum2_(sum2) {}

    std::int32_t count_;
    T minimum_;
    T maximum_;
    T last_;
    double minimumTime_;
    double maximumTime_;
    double startTime_;
    double lastTime_;
    double sum_;
    double sum2_;
};

namespace Detail {
[[noreturn]] void ThrowTimeGoesBack();
}  // namespace Detail

// In the header: every resource adds a sample per change of its counts.
template <typename T>
inline TimingStats<T> TimingStats<T>::Add(double time, T value) const {
    if (lastTime_ > time) Detail::ThrowTimeGoesBack();
    if constexpr (std::is_same_v<T, double>) {
        if (std::isnan(value)) return *this;
    }
    if (count_ == 0) return TimingStats(1, value, value, value, time, time, time, time, 0.0, 0.0);
    const double dt = time - lastTime_;
    const double last = static_cast<double>(last_);
    return TimingStats(Corvanta::Base::WrapAdd(count_, 1), StatsNumbers::Min(minimum_, value),
                       StatsNumbers::Max(maximum_, value), value,
                       value < minimum_ ? time : minimumTime_,
                       value > maximum_ ? time : maximumTime_, startTime_, time, sum_ + last * dt,
                       sum2_ + last * last * dt);
}

using IntTimingStats = TimingStats<std::int32_t>;
using DoubleTimingStats = TimingStats<double>;

extern template class TimingStats<std::int32_t>;
extern template class TimingStats<double>;

namespace TimingStatsModule {

inline constexpr IntTimingStats EmptyInt32s() noexcept {
    return IntTimingStats::Empty();
}
inline constexpr DoubleTimingStats EmptyDoubles() noexcept {
    return DoubleTimingStats::Empty();
}

}  // namespace TimingStatsModule

}  // namespace Simulation::Zelmora
