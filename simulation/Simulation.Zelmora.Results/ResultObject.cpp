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

ResultPropertyList EmptyResultObject::Properties() const {
    static const ResultPropertyList none = std::make_shared<const std::vector<ResultPropertyPtr>>();
    return none;
}

ResultSignal EmptyResultObject::Signal() const {
    return ResultSignal::NewEmptyResultSignal();
}

ResultObjectPtr EmptyResultObject::Rename(std::string name) const {
    return std::make_shared<const EmptyResultObject>(std::move(name), id_);
}

}  // namespace Simulation::Zelmora::Results
