/*
 * Implements an array of result sources whose element and subscript lists are immutable and shared
 * between an array and its renamed copies. The public constructor moves the lists into shared
 * storage and delegates to the private one, which derives the element type. The merged signal is
 * cached per array object.
 */
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"

#include <utility>

#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"

namespace Simulation::Zelmora::Results {
namespace {

ResultTypeId FirstTypeId(const std::vector<ResultSource>& items) {
    if (items.empty()) return ResultTypeId::NewEmptyId();
    return ResultSourceModule::TypeId(items.front());
}

}  // namespace

BasicResultArray::BasicResultArray(std::string name, std::vector<ResultSource> items,
                                   std::vector<std::string> subscript, ResultId id)
    : BasicResultArray(Shared{}, std::move(name),
                       std::make_shared<const std::vector<ResultSource>>(std::move(items)),
                       std::make_shared<const std::vector<std::string>>(std::move(subscript)),
                       std::move(id)) {}

// The element type is read from the member items_, since the parameter is already moved from; this
// works because items_ is declared before elementTypeId_.
BasicResultArray::BasicResultArray(Shared, std::string name,
                                   std::shared_ptr<const std::vector<ResultSource>> items,
                                   std::shared_ptr<const std::vector<std::string>> subscript,
                                   ResultId id)
    : name_(std::move(name)),
      items_(std::move(items)),
      subscript_(std::move(subscript)),
      id_(std::move(id)),
      elementTypeId_(FirstTypeId(*items_)) {}

std::string BasicResultArray::Name() const {
    return name_;
}

ResultTypeId BasicResultArray::TypeId() const {
    return ResultTypeId::NewArrayId(elementTypeId_);
}

// Returns a copy of the list, so callers may change it freely.
std::vector<ResultSource> BasicResultArray::Items() const {
    return *items_;
}

ResultSignal BasicResultArray::Signal() const {
    // If merging throws, the flag stays unset and the next call tries again.
    std::call_once(signalOnce_, [this] {
        ResultSignal merged = ResultSignalModule::Empty();
        for (const ResultSource& item : *items_) {
            merged = ResultSignalModule::Merge(merged, ResultSourceModule::Signal(item));
        }
        signal_.emplace(std::move(merged));
    });
    return *signal_;
}

std::shared_ptr<const ResultArray> BasicResultArray::Rename(std::string name) const {
    // Plain new is needed because std::make_shared cannot reach the private constructor. The
    // signal cache starts empty in the new array.
    return std::shared_ptr<const ResultArray>(
        new BasicResultArray(Shared{}, std::move(name), items_, subscript_, id_));
}

}  // namespace Simulation::Zelmora::Results
