#include "simulation/Simulation.Zelmora/SimulationModule.h"

#include <memory>

#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

namespace Simulation::Zelmora::Detail {

Run NewSeriesRun(std::int32_t runCount, std::int32_t runIndex, const Specs& specs,
                 const std::atomic<bool>* cancellation) {
    // Each step in its own statement: the order of drawing the identifier and
    // creating the generator is fixed, which argument evaluation would not be.
    auto queue = std::make_unique<EventQueue>(specs.StartTime);
    const std::uint64_t id = UniqueIdGenerator::Next();
    auto generator = Generator::Create(specs.GeneratorType);
    return Run(specs, runIndex, runCount, std::move(queue), id, std::move(generator), cancellation);
}

}  // namespace Simulation::Zelmora::Detail
