#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "simulation/Simulation.Zelmora/GeneratorType.h"
#include "simulation/Simulation.Zelmora/Method.h"

namespace Simulation::Zelmora {

class IntegTimeRange;

// The settings of a run (Specs), shared read-only by every run of a series.  A run
// refuses one that Validate refuses.
struct Specs {
    double StartTime = 0.0;
    double StopTime = 0.0;
    double DT = 1.0;
    Zelmora::Method Method = Zelmora::Method::Euler;
    Zelmora::GeneratorType GeneratorType = Zelmora::GeneratorType::NewSimpleGenerator();

    std::int32_t IterationCount() const;
    std::int32_t PhaseCount() const;
    IntegTimeRange IntegTimes() const;

    // Throws ArgumentException, naming the field and its value, unless the
    // start and stop times are finite, the stop is not before the start,
    // the step is finite and positive, the method is known and the
    // iterations fit in a 32-bit count.
    void Validate() const;

    std::string ToString() const;
};

namespace Detail {

[[noreturn]] void ThrowIncorrectMethodOrPhase();

// The time of (iteration, phase) under method M, which must be the Specs'
// own.  Inline: an integration step asks for several times per value.
template <Method M>
[[gnu::always_inline]] inline double IntegTimeBy(const Specs& specs, std::int32_t iteration, std::int32_t phase) {
    const double base = specs.StartTime + static_cast<double>(iteration) * specs.DT;
    double offset = 0.0;
    if constexpr (M == Method::Euler) {
        if (phase != 0) ThrowIncorrectMethodOrPhase();
    } else if constexpr (M == Method::RungeKutta2) {
        if (phase == 0) offset = 0.0;
        else if (phase == 1) offset = specs.DT;
        else ThrowIncorrectMethodOrPhase();
    } else {
        if (phase == 0) offset = 0.0;
        else if (phase == 1 || phase == 2) offset = specs.DT * 0.5;
        else if (phase == 3) offset = specs.DT;
        else ThrowIncorrectMethodOrPhase();
    }
    return base + offset;
}

}  // namespace Detail

namespace SpecsModule {

std::int32_t iterationCount(const Specs& specs);
std::int32_t phaseCount(const Specs& specs);
// Throws "Incorrect method and/or phase" for a phase the method lacks.
inline double integTime(const Specs& specs, std::int32_t iteration, std::int32_t phase) {
    switch (specs.Method) {
        case Method::Euler: return Detail::IntegTimeBy<Method::Euler>(specs, iteration, phase);
        case Method::RungeKutta2: return Detail::IntegTimeBy<Method::RungeKutta2>(specs, iteration, phase);
        case Method::RungeKutta4: return Detail::IntegTimeBy<Method::RungeKutta4>(specs, iteration, phase);
    }
    Detail::ThrowIncorrectMethodOrPhase();
}
IntegTimeRange integTimes(const Specs& specs);
void validate(const Specs& specs);

}  // namespace SpecsModule

// The phase-0 time of every iteration, computed as it is enumerated.  It
// keeps its own copy of the grid, so it may outlive the Specs it
// was made from (a temporary, say).
class IntegTimeRange {
public:
    class iterator {
    public:
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(double startTime, double dt, std::int32_t i) : startTime_(startTime), dt_(dt), i_(i) {}
        // Phase 0 has no offset under any method.
        double operator*() const { return startTime_ + static_cast<double>(i_) * dt_; }
        iterator& operator++() { ++i_; return *this; }
        iterator operator++(int) { auto t = *this; ++i_; return t; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        double startTime_ = 0.0;
        double dt_ = 0.0;
        std::int32_t i_ = 0;
    };

    explicit IntegTimeRange(const Specs& specs)
        : startTime_(specs.StartTime), dt_(specs.DT), count_(specs.IterationCount()) {}
    iterator begin() const { return iterator(startTime_, dt_, 0); }
    iterator end() const { return iterator(startTime_, dt_, count_ > 0 ? count_ : 0); }

private:
    double startTime_;
    double dt_;
    std::int32_t count_;
};

}  // namespace Simulation::Zelmora
