#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Simulation::Zelmora::Collections {

// An event key: earlier time first, then the higher priority (smaller
// negated priority) first.
struct PriorityKey2 {
    double Time = 0.0;
    std::int32_t NegatedPriority = 0;

    friend bool operator==(const PriorityKey2& a, const PriorityKey2& b) noexcept {
        return a.Time == b.Time && a.NegatedPriority == b.NegatedPriority;
    }
    friend bool operator<(const PriorityKey2& a, const PriorityKey2& b) noexcept {
        return a.Time < b.Time || (a.Time == b.Time && a.NegatedPriority < b.NegatedPriority);
    }
    std::size_t Hash() const noexcept {
        return std::hash<double>{}(Time) * 31u + std::hash<std::int32_t>{}(NegatedPriority);
    }
    std::string ToString() const;
};


}  // namespace Simulation::Zelmora::Collections
