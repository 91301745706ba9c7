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

// Capacity growth shared by both heaps: from 11 slots, 24, 50, 102, 153, ...
inline std::size_t GrownCapacity(std::size_t count, std::size_t length) noexcept {
    std::size_t c = length < 64 ? 2 * length + 2 : (length / 2) * 3;
    return count + 1 > c ? count + 1 : c;
}

inline constexpr std::size_t InitialCapacity = 11;

}  // namespace Simulation::Zelmora::Collections
