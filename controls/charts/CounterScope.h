#pragma once
// Raises a counter for the lifetime of the guard, so that the tracking,
// resetting and suspension counters of the editable copies stay balanced
// on every way out, errors included.
namespace Corvanta::Charts {

class [[nodiscard]] CounterScope {
public:
    explicit CounterScope(int& counter) : counter_(counter) { ++counter_; }
    CounterScope(const CounterScope&) = delete;
    CounterScope& operator=(const CounterScope&) = delete;
    ~CounterScope() { --counter_; }

private:
    int& counter_;
};

}  // namespace Corvanta::Charts
