/*
 * Implements a caption that stores nothing but its text; the type id and the never-firing signal
 * are made afresh on request, and renaming returns a new separator.
 */
#include "simulation/Simulation.Zelmora.Results/ResultSeparator.h"

#include <utility>

namespace Simulation::Zelmora::Results {

ResultSeparator::ResultSeparator(std::string name) : name_(std::move(name)) {}

ResultTypeId ResultSeparator::TypeId() const {
    return ResultTypeId::NewSeparatorId();
}

ResultSignal ResultSeparator::Signal() const {
    return ResultSignal::NewEmptyResultSignal();
}

std::shared_ptr<const ResultSeparator> ResultSeparator::Rename(std::string name) const {
    return std::make_shared<const ResultSeparator>(std::move(name));
}

}  // namespace Simulation::Zelmora::Results
