/*
 * Builds the sources that need no template: an array from ready items, and a queue or storage as a
 * result object over a container that joins the resource to its change signal.
 */
#include "simulation/Simulation.Zelmora.Results/ResultSourceExtensions.h"

#include "simulation/Simulation.Zelmora.Results/BlockQueueResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/StorageResultObject.h"

namespace Simulation::Zelmora::Results::ResultSourceExtensions {

// The array templates end here too, with one subscript pushed per item, so for a lower bound of 1
// the first item goes with "[1]".
ResultSource From(std::string name, std::vector<ResultSource> items,
                  std::vector<std::string> subscript, ResultId id) {
    return ResultSource::NewResultArraySource(std::make_shared<const BasicResultArray>(
        std::move(name), std::move(items), std::move(subscript), std::move(id)));
}

// The resource's Changed_ is taken once, so every request of the signal
// wraps the same signal.
ResultSource From(std::string name, const Blocks::QueuePtr& queue, ResultId id) {
    // Comes before Changed_ is asked for, so a null queue ends in ArgumentNullException with
    // nothing built.
    Results::Detail::RequireEntity(queue);
    auto container = ResultContainer<Blocks::QueuePtr>::FromData(
        std::move(name), queue, ResultSignal::NewResultSignal(Blocks::QueueModule::Changed_(queue)),
        std::move(id));
    return ResultSource::NewResultObjectSource(
        std::make_shared<const BlockQueueResultObject>(std::move(container)));
}

// Follows the same order as the queue: check, take the signal, fill the container, then move it
// into the object.
ResultSource From(std::string name, const Blocks::StoragePtr& storage, ResultId id) {
    Results::Detail::RequireEntity(storage);
    auto container = ResultContainer<Blocks::StoragePtr>::FromData(
        std::move(name), storage,
        ResultSignal::NewResultSignal(Blocks::StorageModule::Changed_(storage)), std::move(id));
    return ResultSource::NewResultObjectSource(
        std::make_shared<const StorageResultObject>(std::move(container)));
}

}  // namespace Simulation::Zelmora::Results::ResultSourceExtensions
