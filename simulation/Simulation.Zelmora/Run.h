#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

class EventQueue;
class Generator;

// One run of a series.  It owns its event queue and its generator; every
// point and every per-run object refers back to it without owning it, and
// whoever executes the run (RunBySeriesIndex) keeps it alive meanwhile.
class Run {
public:
    Run(Zelmora::Specs specs, std::int32_t index, std::int32_t count,
        std::unique_ptr<Zelmora::EventQueue> eventQueue, std::uint64_t uniqueId,
        std::shared_ptr<Zelmora::Generator> generator);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const Zelmora::Specs Specs;
    const std::int32_t Index;
    const std::int32_t Count;
    const std::unique_ptr<Zelmora::EventQueue> EventQueue;
    const std::uint64_t UniqueId;
    const std::shared_ptr<Zelmora::Generator> Generator;

    // The table of the run's live processes (ProcId.cpp), released first
    // when the run goes, so that processes still suspended go with it.
    mutable std::shared_ptr<void> Processes;

    IntegPointRange IntegPoints() const;
    Point IntegStartPoint() const;
    Point IntegStopPoint() const;

    std::string ToString() const;
};

namespace RunModule {
Point integStartPoint(const Run& run);
Point integStopPoint(const Run& run);
IntegPointRange integPoints(const Run& run);
}  // namespace RunModule

}  // namespace Simulation::Zelmora
