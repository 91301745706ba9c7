/*
 * Implements the object that stands for a name without results: it stores a name and an id and
 * answers everything else with fixed empty values.
 */
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"

#include <utility>

namespace Simulation::Zelmora::Results {

EmptyResultObject::EmptyResultObject(std::string name, ResultId id)
    : name_(std::move(name)), id_(std::move(id)) {}

std::string EmptyResultObject::Name() const {
    return name_;
}

ResultTypeId EmptyResultObject::TypeId() const {
    return ResultTypeId::NewEmptyId();
}

std::vector<ResultPropertyPtr> EmptyResultObject::Properties() const {
    return {};
}

ResultSignal EmptyResultObject::Signal() const {
    return ResultSignal::NewEmptyResultSignal();
}

// Objects are immutable, so renaming builds a new one and leaves this one untouched.
ResultObjectPtr EmptyResultObject::Rename(std::string name) const {
    return std::make_shared<const EmptyResultObject>(std::move(name), id_);
}

}  // namespace Simulation::Zelmora::Results
