#pragma once
// Which part of the model the views follow and a run simulates: the entire
// model, or one sub-model.  The variable system keeps a variable domain per
// sub-model and projects at most one of them; this is what the project's
// side sees of that choice, in terms of its own sub-models.
namespace Corvanta::Projects {

class Subdomain;

class IVariableSystemProjector {
public:
    virtual ~IVariableSystemProjector() = default;
    // The sub-model whose domain is projected, or null for the entire model.
    virtual Subdomain* ProjectedSubdomain() const = 0;
    // Projects the domain that the variable system keeps for the sub-model
    // (null: the entire model).
    virtual void SetProjectedSubdomain(Subdomain* subdomain) = 0;
};

}  // namespace Corvanta::Projects
