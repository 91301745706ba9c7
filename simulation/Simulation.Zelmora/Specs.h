#pragma once
#include <cstdint>
#include <string>

#include "simulation/Simulation.Zelmora/GeneratorType.h"
#include "simulation/Simulation.Zelmora/Method.h"

namespace Simulation::Zelmora {

class IntegTimeRange;

// A run specification, shared read-only by every run of a series.  Nothing
// is validated: a positive step and a stop not before the start are the
// caller's business.
struct Specs {
    double StartTime = 0.0;
    double StopTime = 0.0;
    double DT = 1.0;
    Zelmora::Method Method = Zelmora::Method::Euler;
    Zelmora::GeneratorType GeneratorType = Zelmora::GeneratorType::NewSimpleGenerator();

    std::int32_t IterationCount() const;
    std::int32_t PhaseCount() const;
    IntegTimeRange IntegTimes() const;

    std::string ToString() const;
};

namespace SpecsModule {

std::int32_t iterationCount(const Specs& specs);
std::int32_t phaseCount(const Specs& specs);
// Throws "Incorrect method and/or phase" for a phase the method lacks.
double integTime(const Specs& specs, std::int32_t iteration, std::int32_t phase);
IntegTimeRange integTimes(const Specs& specs);

}  // namespace SpecsModule

// The phase-0 time of every iteration, computed as it is enumerated.
class IntegTimeRange {
public:
    class iterator {
    public:
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const Specs* s, std::int32_t i) : specs_(s), i_(i) {}
        double operator*() const;
        iterator& operator++() { ++i_; return *this; }
        iterator operator++(int) { auto t = *this; ++i_; return t; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const Specs* specs_ = nullptr;
        std::int32_t i_ = 0;
    };

    explicit IntegTimeRange(const Specs& specs) : specs_(&specs), count_(specs.IterationCount()) {}
    iterator begin() const { return iterator(specs_, 0); }
    iterator end() const { return iterator(specs_, count_); }

private:
    const Specs* specs_;
    std::int32_t count_;
};

}  // namespace Simulation::Zelmora
