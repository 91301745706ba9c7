#pragma once
// A result object: an entity of the model (a resource) exposed through named
// properties, each with a label, an identifier and a source.
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

namespace Simulation::Zelmora::Results {

class ResultProperty {
public:
    virtual ~ResultProperty() = default;
    virtual const std::string& Label() const = 0;
    virtual const ResultId& Id() const = 0;
    virtual const ResultSource& Source() const = 0;

protected:
    ResultProperty() = default;
};

using ResultPropertyPtr = std::shared_ptr<const ResultProperty>;

class ResultObject {
public:
    virtual ~ResultObject() = default;

    virtual std::string Name() const = 0;
    virtual ResultTypeId TypeId() const = 0;
    // The properties in their order.
    virtual std::vector<ResultPropertyPtr> Properties() const = 0;
    // Computed at each request (what an object's lazy signal gives when it is
    // forced).
    virtual ResultSignal Signal() const = 0;
    virtual std::shared_ptr<const ResultObject> Rename(std::string name) const = 0;

protected:
    ResultObject() = default;
};

using ResultObjectPtr = std::shared_ptr<const ResultObject>;

// The object of a named value that exposes no results: no properties and a
// signal that never fires.
class EmptyResultObject final : public ResultObject {
public:
    EmptyResultObject(std::string name, ResultId id);

    const ResultId& Id() const noexcept { return id_; }

    std::string Name() const override;
    ResultTypeId TypeId() const override;  // EmptyId
    std::vector<ResultPropertyPtr> Properties() const override;
    ResultSignal Signal() const override;  // EmptyResultSignal
    // An empty object with the new name and the same id.
    ResultObjectPtr Rename(std::string name) const override;

private:
    const std::string name_;
    const ResultId id_;
};

}  // namespace Simulation::Zelmora::Results
