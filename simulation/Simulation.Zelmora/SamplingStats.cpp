/*
 * Merges, extends and reports running summaries of observations, held as a count, extremes, mean,
 * mean of squares and sum of squared deviations from the mean. Append joins two summaries without
 * going back to their samples; AppendChoice and AppendSeq reduce to it and to Add, while From
 * builds a summary from raw values in one pass. Variance picks its formula by the count and the
 * normalised flag, and Deviation and the text output rest on it. The object is never changed in
 * place, so a caller must keep the returned value.
 */
#include "simulation/Simulation.Zelmora/SamplingStats.h"

#include <cmath>
#include <cstddef>

#include "basis/base/Convert.h"
#include "basis/base/NumberFormatInfo.h"
#include "simulation/Simulation.Zelmora/StatsNumbers.h"

namespace Simulation::Zelmora {

template <typename T>
SamplingStats<T> SamplingStats<T>::Append(const SamplingStats& other) const noexcept {
    // An empty side is dropped whole, its extremes and normalised flag included. With both empty,
    // the weights below would be 0 / 0.
    if (count_ == 0) return other;
    if (other.count_ == 0) return *this;
    const std::int32_t count = Corvanta::Base::WrapAdd(count_, other.count_);
    const double n = static_cast<double>(count);
    const double w1 = static_cast<double>(count_) / n;
    const double w2 = static_cast<double>(other.count_) / n;
    const double delta = other.mean_ - mean_;
    // The last term adds the spread between the two means. Merging {1, 3} (mean 2, squares 2) with
    // {5} (mean 5, squares 0): 2 + 0 + 9 * (2/3 * 1/3 * 3) = 8, the same as 4 + 0 + 4 around the
    // joint mean 3.
    const double squares = squares_ + other.squares_ + delta * delta * (w1 * w2 * n);
    return SamplingStats(count, StatsNumbers::Min(minimum_, other.minimum_),
                         StatsNumbers::Max(maximum_, other.maximum_), w1 * mean_ + w2 * other.mean_,
                         w1 * mean2_ + w2 * other.mean2_, squares,
                         isNormalised_ || other.isNormalised_);
}

template <typename T>
SamplingStats<T> SamplingStats<T>::AppendChoice(const Choice& choice) const noexcept {
    if (const T* sample = std::get_if<0>(&choice)) return Add(*sample);
    return Append(*std::get_if<1>(&choice));
}

template <typename T>
SamplingStats<T> SamplingStats<T>::AppendSeq(std::span<const T> samples) const noexcept {
    // Folds the samples in order into a copy; an empty span gives back the present statistics.
    SamplingStats s = *this;
    for (T x : samples) s = s.Add(x);
    return s;
}

template <typename T>
double SamplingStats<T>::Variance() const noexcept {
    const std::int32_t n = count_;
    if (n == 0) return kNaN;
    // Tested ahead of the cases below, so a single observation gives 0 even when it is infinite or
    // normalised, and the final division never has n - 1 = 0.
    if (n == 1) return 0.0;
    // Normalised statistics come from time-weighted means and have no
    // squared deviations of their own.
    if (isNormalised_) return mean2_ - mean_ * mean_;
    // An infinite observation leaves no defined spread.
    if (!std::isfinite(mean_)) return kNaN;
    // The sample variance: squares of 8 over 3 observations give 8 / 2 = 4.
    return squares_ / (static_cast<double>(n) - 1.0);
}

template <typename T>
double SamplingStats<T>::Deviation() const noexcept {
    return std::sqrt(Variance());
}

template <typename T>
std::string SamplingStats<T>::ToString() const {
    return ToString(*Corvanta::Base::NumberFormatInfo::CurrentInfo());
}

template <typename T>
std::string SamplingStats<T>::ToString(const Corvanta::Base::IFormatProvider& provider) const {
    const auto format = Corvanta::Base::NumberFormatInfo::GetInstance(provider);
    const Corvanta::Base::NumberFormatInfo& f = *format;
    std::string s = "{ count = ";
    s += StatsNumbers::Text(count_, f);
    s += "; mean = ";
    s += StatsNumbers::Text(mean_, f);
    s += "; std = ";
    s += StatsNumbers::Text(Deviation(), f);
    s += "; min = ";
    s += StatsNumbers::Text(minimum_, f);
    s += "; max = ";
    s += StatsNumbers::Text(maximum_, f);
    s += isNormalised_ ? "; normalised = true }" : " }";
    return s;
}

template <typename T>
SamplingStats<T> SamplingStats<T>::From(
    std::span<const double> values) noexcept requires std::is_same_v<T, double> {
    if (values.empty()) return Empty();
    const double a = values[0];
    double minimum = a;
    double maximum = a;
    double mean = a;
    double mean2 = a * a;
    double squares = 0.0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double f = values[i];
        const double k = static_cast<double>(i + 1);
        // The mean before the update is needed two lines down: the deviation sum grows by the
        // distance to the old mean times the distance to the new one. For 1, 3, 5 it grows by 2 *
        // 1, then 3 * 2, giving 8.
        const double before = mean;
        mean = mean * ((k - 1.0) / k) + (1.0 / k) * f;
        squares += (f - before) * (f - mean);
        mean2 = mean2 * ((k - 1.0) / k) + f * ((1.0 / k) * f);
        minimum = StatsNumbers::Min(minimum, f);
        maximum = StatsNumbers::Max(maximum, f);
    }
    // Counts are 32-bit throughout; the caller keeps them in range.
    const auto count = static_cast<std::int32_t>(values.size());
    return SamplingStats(count, minimum, maximum, mean, mean2, squares, false);
}

// Only the extremes change type, and a double holds every 32-bit integer exactly, so nothing is
// rounded.
template <typename T>
SamplingStats<double> SamplingStats<T>::ToDoubleStats()
    const noexcept requires std::is_same_v<T, std::int32_t> {
    return SamplingStats<double>(count_, static_cast<double>(minimum_),
                                 static_cast<double>(maximum_), mean_, mean2_, squares_,
                                 isNormalised_);
}

// The member templates are defined in this source file, so other sources can link only to the
// types instantiated here. Members whose requires clause a type does not meet are left out of its
// instantiation.
template class SamplingStats<std::int32_t>;
template class SamplingStats<double>;

}  // namespace Simulation::Zelmora
