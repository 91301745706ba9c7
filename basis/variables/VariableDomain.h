#pragma once
// The variables of one sub-model: a graph keyed by the sub-model's name
// domain, made by its system (CreateDomainRange) and never by its users.
// While it is registered in its system's domain collection, its own state
// changes are reported there too.  A removed domain is not reused.
#include <memory>

#include "basis/names/INamed.h"
#include "basis/variables/VariableGraph.h"

namespace Corvanta::Variables {

class VariableDomain : public VariableGraph, public std::enable_shared_from_this<VariableDomain> {
public:
    ~VariableDomain() override;

    // The name domain of the sub-model.
    Names::INameDomain& Key() const noexcept { return key_; }
    VariableSystem& System() noexcept override { return system_; }

    // Raise the domain's event, then, while integrated, the matching event of
    // the system's domain collection.
    void OnResolvedChanged() override;
    void OnDefinedChanged() override;
    void OnReferencedChanged() override;
    void OnCompleteChanged() override;
    void OnDegeneratedChanged() override;

protected:
    VariableDomain(VariableSystem& system, Names::INameDomain& key);
    std::shared_ptr<const void> Hold() override { return weak_from_this().lock(); }

private:
    VariableSystem& system_;
    Names::INameDomain& key_;
};

}  // namespace Corvanta::Variables
