#pragma once
// Sampling statistics: count, minimum, maximum, mean and mean of squares of
// a set of observations, without regard to time.  Beside the mean of squares
// they keep the sum of squared deviations from the mean (Welford's update,
// the pairwise formula when merged), from which the variance comes: the
// difference of the two means loses every digit once the values lie far
// from zero compared with their spread.  Values are immutable;
// every operation returns new statistics, so they can be stored, passed
// through signals and shared between threads freely.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "basis/base/Convert.h"
#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora/StatsNumbers.h"

namespace Simulation::Zelmora {

template <typename T>
class TimingStats;

// T is std::int32_t or double.  For integers, Minimum and Maximum stay
// integers while the means are doubles.
template <typename T>
class SamplingStats {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, double>,
                  "sampling statistics exist for 32-bit integers and doubles");

public:
    // Either one more observation or statistics to merge.
    using Choice = std::variant<T, SamplingStats>;

    // No observations: the extreme values of T as minimum and maximum (the
    // infinities for doubles) and NaN means.
    static constexpr SamplingStats Empty() noexcept {
        if constexpr (std::is_same_v<T, double>) {
            return SamplingStats(0, std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), kNaN, kNaN, 0.0,
                                 false);
        } else {
            return SamplingStats(0, std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min(), kNaN, kNaN, 0.0,
                                 false);
        }
    }

    std::int32_t Count() const noexcept { return count_; }
    T Minimum() const noexcept { return minimum_; }
    T Maximum() const noexcept { return maximum_; }
    double Mean() const noexcept { return mean_; }
    double Mean2() const noexcept { return mean2_; }
    // True when the statistics came from timing statistics by Normalise:
    // their variance is then not corrected by n / (n - 1).
    bool IsNormalised() const noexcept { return isNormalised_; }

    // A NaN sample added to non-empty double statistics is ignored.
    SamplingStats Add(T sample) const noexcept;
    // The statistics of the union of both sets of observations.
    SamplingStats Append(const SamplingStats& other) const noexcept;
    SamplingStats AppendChoice(const Choice& choice) const noexcept;
    SamplingStats AppendSeq(std::span<const T> samples) const noexcept;

    // NaN without observations, 0 for one; corrected by n / (n - 1) unless
    // normalised.
    double Variance() const noexcept;
    double Deviation() const noexcept;

    // "{ count = 3; mean = 2; std = 1; min = 1; max = 3 }", numbers in the
    // number format of the current culture.
    std::string ToString() const;
    // The same with the numbers in the number format of `provider`, or of
    // the current culture when it gives none.
    std::string ToString(const Corvanta::Base::IFormatProvider& provider) const;

    // Statistics of all values in one pass; unlike Add, NaN values are not
    // skipped.
    static SamplingStats From(
        std::span<const double> values) noexcept requires std::is_same_v<T, double>;

    // The same count and means with minimum and maximum widened to doubles
    // (empty integer statistics keep their integer extremes, not infinities).
    SamplingStats<double> ToDoubleStats() const noexcept requires std::is_same_v<T, std::int32_t>;

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    constexpr SamplingStats(std::int32_t count, T minimum, T maximum, double mean, double mean2,
                            double squares, bool isNormalised) noexcept
        : count_(count),
          minimum_(minimum),
          maximum_(maximum),
          mean_(mean),
          mean2_(mean2),
          squares_(squares),
          isNormalised_(isNormalised) {}
    // Statistics known only by their means (normalised timing statistics):
    // the squared deviations follow from them.
    constexpr SamplingStats(std::int32_t count, T minimum, T maximum, double mean, double mean2,
                            bool isNormalised) noexcept
        : SamplingStats(count, minimum, maximum, mean, mean2,
                        count > 0 ? (mean2 - mean * mean) * static_cast<double>(count) : 0.0,
                        isNormalised) {}

    template <typename>
    friend class SamplingStats;
    template <typename>
    friend class TimingStats;

    std::int32_t count_;
    T minimum_;
    T maximum_;
    double mean_;
    double mean2_;
    double squares_;  // the sum of squared deviations from the mean
    bool isNormalised_;
};

using IntSamplingStats = SamplingStats<std::int32_t>;
using DoubleSamplingStats = SamplingStats<double>;

// In the header: every resource adds a sample per transact.
template <typename T>
inline SamplingStats<T> SamplingStats<T>::Add(T sample) const noexcept {
    const std::int32_t n = count_;
    if constexpr (std::is_same_v<T, double>) {
        if (n > 0 && std::isnan(sample)) return *this;
    }
    const double x = static_cast<double>(sample);
    if (n == 0) return SamplingStats(1, sample, sample, x, x * x, 0.0, isNormalised_);
    // The count is the caller's to keep in range; wrapping keeps it defined.
    const std::int32_t count = Corvanta::Base::WrapAdd(n, 1);
    const double m = static_cast<double>(count);
    const double q = (m - 1.0) / m;
    const double r = 1.0 / m;
    const double mean = q * mean_ + r * x;
    return SamplingStats(count, StatsNumbers::Min(minimum_, sample),
                         StatsNumbers::Max(maximum_, sample), mean, (r * x) * x + q * mean2_,
                         squares_ + (x - mean_) * (x - mean), isNormalised_);
}

extern template class SamplingStats<std::int32_t>;
extern template class SamplingStats<double>;

namespace SamplingStatsModule {

inline constexpr IntSamplingStats EmptyInt32s() noexcept {
    return IntSamplingStats::Empty();
}
inline constexpr DoubleSamplingStats EmptyDoubles() noexcept {
    return DoubleSamplingStats::Empty();
}
inline DoubleSamplingStats FromInt32sToDoubles(const IntSamplingStats& stats) noexcept {
    return stats.ToDoubleStats();
}

}  // namespace SamplingStatsModule

}  // namespace Simulation::Zelmora
