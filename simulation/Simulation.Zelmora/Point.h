#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Simulation::Zelmora {

class Run;
struct Specs;
class IntegPointRange;

// One moment of one run.  Points are small values made afresh for every
// event and integration step; they refer to their run without owning it,
// since the run outlives every point made in it.
struct Point {
    const Zelmora::Run* Run = nullptr;
    const Zelmora::Specs* Specs = nullptr;  // always the run's own Specs
    double Time = 0.0;
    std::int32_t Priority = 0;
    std::int32_t Iteration = 0;
    std::int32_t Phase = 0;  // -1 at a point that is no integration point

    IntegPointRange IntegPointsFromThis() const;
    std::string ToString() const;
};

// The phase-0 points of iterations [first, count) of a run, made lazily.
class IntegPointRange {
public:
    class iterator {
    public:
        using value_type = Point;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const Zelmora::Run* run, std::int32_t i) : run_(run), i_(i) {}
        Point operator*() const;
        iterator& operator++() { ++i_; return *this; }
        iterator operator++(int) { auto t = *this; ++i_; return t; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const Zelmora::Run* run_ = nullptr;
        std::int32_t i_ = 0;
    };

    IntegPointRange(const Zelmora::Run& run, std::int32_t first, std::int32_t count)
        : run_(&run), first_(first < count ? first : count), count_(count) {}
    iterator begin() const { return iterator(run_, first_); }
    iterator end() const { return iterator(run_, count_); }
    bool empty() const { return first_ >= count_; }

private:
    const Zelmora::Run* run_;
    std::int32_t first_;
    std::int32_t count_;
};

namespace PointModule {
IntegPointRange integPointsFrom(const Point& point);
}

}  // namespace Simulation::Zelmora
