/*
 * Turns the integrals that Add accumulates into means, variance and text. Mean and Mean2 divide
 * them by the elapsed time, and Variance, Deviation, Normalise and ToString build on those two.
 * Without samples the derived figures are NaN.
 */
#include "simulation/Simulation.Zelmora/TimingStats.h"

#include <cmath>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "simulation/Simulation.Zelmora/StatsNumbers.h"

namespace Simulation::Zelmora {

void Detail::ThrowTimeGoesBack() {
    throw Corvanta::Base::Exception("The current time cannot be less than the previous one.");
}

template <typename T>
double TimingStats<T>::Mean() const noexcept {
    if (count_ == 0) return kNaN;
    // Samples 2 at t = 0, 4 at t = 3 and 0 at t = 5 give sum_ = 2 * 3 + 4 * 2 = 14 and a mean of
    // 14 / 5 = 2.8.
    if (lastTime_ > startTime_) return sum_ / (lastTime_ - startTime_);
    // No time has passed, so there is nothing to divide by; samples 3 and 7 at one time yield 3.
    return static_cast<double>(minimum_);
}

template <typename T>
double TimingStats<T>::Mean2() const noexcept {
    if (count_ == 0) return kNaN;
    if (lastTime_ > startTime_) return sum2_ / (lastTime_ - startTime_);
    const double minimum = static_cast<double>(minimum_);
    return minimum * minimum;
}

template <typename T>
double TimingStats<T>::Variance() const noexcept {
    const double mean = Mean();
    // For the samples traced in Mean this is 8.8 - 2.8 * 2.8 = 0.96. With no elapsed time both
    // terms are the minimum squared, which gives 0.
    return Mean2() - mean * mean;
}

template <typename T>
double TimingStats<T>::Deviation() const noexcept {
    return std::sqrt(Variance());
}

template <typename T>
SamplingStats<T> TimingStats<T>::Normalise(std::int32_t count) const noexcept {
    // The caller's count replaces count_ but does not alter the means, which stay weighted by
    // time.
    return SamplingStats<T>(count, minimum_, maximum_, Mean(), Mean2(), true);
}

template <typename T>
std::string TimingStats<T>::ToString() const {
    return ToString(*Corvanta::Base::NumberFormatInfo::CurrentInfo());
}

template <typename T>
std::string TimingStats<T>::ToString(const Corvanta::Base::IFormatProvider& provider) const {
    const auto format = Corvanta::Base::NumberFormatInfo::GetInstance(provider);
    const Corvanta::Base::NumberFormatInfo& f = *format;
    std::string s = "{ count = ";
    s += StatsNumbers::Text(count_, f);
    s += "; mean = ";
    s += StatsNumbers::Text(Mean(), f);
    s += "; std = ";
    s += StatsNumbers::Text(Deviation(), f);
    s += "; min = ";
    s += StatsNumbers::Text(minimum_, f);
    s += " (t = ";
    s += StatsNumbers::Text(minimumTime_, f);
    s += "); max = ";
    s += StatsNumbers::Text(maximum_, f);
    s += " (t = ";
    s += StatsNumbers::Text(maximumTime_, f);
    s += "); t in [";
    s += StatsNumbers::Text(startTime_, f);
    s += "; ";
    s += StatsNumbers::Text(lastTime_, f);
    s += "] }";
    return s;
}

template class TimingStats<std::int32_t>;
template class TimingStats<double>;

}  // namespace Simulation::Zelmora
