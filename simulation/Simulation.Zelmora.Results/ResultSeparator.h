#pragma once
// A caption between sources; it carries only its text, its name.
#include <memory>
#include <string>

#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

namespace Simulation::Zelmora::Results {

class ResultSeparator final {
public:
    explicit ResultSeparator(std::string name);

    const std::string& Name() const noexcept { return name_; }
    ResultTypeId TypeId() const;  // SeparatorId
    ResultSignal Signal() const;  // EmptyResultSignal
    std::shared_ptr<const ResultSeparator> Rename(std::string name) const;

private:
    const std::string name_;
};

using ResultSeparatorPtr = std::shared_ptr<const ResultSeparator>;

}  // namespace Simulation::Zelmora::Results
