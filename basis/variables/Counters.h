#pragma once
// The nesting counters of the variable graph's items.  Each step tells
// whether the state that the counter stands for flipped, which is when the
// item's notification runs.
#include <cstdint>

namespace Corvanta::Variables::Detail {

// +1; true on the move from 0 to 1.
template <class T>
bool StepUp(T& counter) noexcept {
    return ++counter == 1;
}
// -1; true on the move from 1 to 0.
template <class T>
bool StepDown(T& counter) noexcept {
    return --counter == 0;
}
// +count; true when the counter leaves 0.  A count of 0 or less changes
// nothing.
inline bool Grow(std::int64_t& counter, std::int64_t count) noexcept {
    if (count <= 0) return false;
    const bool wasZero = counter == 0;
    counter += count;
    return wasZero;
}
// -count; true when the counter comes back to 0.  A count of 0 or less
// changes nothing.
inline bool Shrink(std::int64_t& counter, std::int64_t count) noexcept {
    if (count <= 0) return false;
    const bool wasZero = counter == 0;
    counter -= count;
    return !wasZero && counter == 0;
}

}  // namespace Corvanta::Variables::Detail
