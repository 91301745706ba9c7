/*
 * Gives the item-making helper and its callers one narrow way to the members that graphs, spaces,
 * variables and arguments keep from public use. The setters write a single flag and do nothing
 * else: no hook runs and no event is raised, so the caller must place each write correctly between
 * the hooks of its operation. The rest forwards to creation and initialization, and supplies one
 * shared tag object.
 */
#include "basis/variables/VariableItem.h"

#include "basis/variables/Variable.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableDomainTag.h"
#include "basis/variables/VariableGraph.h"
#include "basis/variables/VariableSpace.h"

namespace Corvanta::Variables {

using Detail::ItemAccess;

void ItemAccess::SetIntegrated(VariableGraph& graph, bool value) noexcept {
    graph.integrated_ = value;
}
void ItemAccess::SetIntegrated(VariableSpace& space, bool value) noexcept {
    space.integrated_ = value;
}
void ItemAccess::SetIntegrated(Variable& variable, bool value) noexcept {
    variable.integrated_ = value;
}
void ItemAccess::SetIntegrated(VariableArgument& argument, bool value) noexcept {
    argument.integrated_ = value;
}
void ItemAccess::SetAllocated(VariableSpace& space, bool value) noexcept {
    space.allocated_ = value;
}
void ItemAccess::SetAllocated(Variable& variable, bool value) noexcept {
    variable.allocated_ = value;
}
void ItemAccess::SetActive(VariableGraph& graph, bool value) noexcept {
    graph.active_ = value;
}
void ItemAccess::SetActive(VariableSpace& space, bool value) noexcept {
    space.active_ = value;
}
void ItemAccess::SetActive(Variable& variable, bool value) noexcept {
    variable.active_ = value;
}
void ItemAccess::SetActive(VariableArgument& argument, bool value) noexcept {
    argument.active_ = value;
}

// Reaches the protected virtual, so the leaf graph decides which class of space is made; entering
// it in the graph remains the caller's step.
VariableSpacePtr ItemAccess::CreateSpace(VariableGraph& graph, Names::INameSpace& nameSpace) {
    return graph.CreateSpace(nameSpace);
}

// MakeVariableItem picks among these overloads by the item's base class, so a leaf must derive
// from exactly one of the four bases.
void ItemAccess::Initialize(VariableGraph& graph) {
    graph.Initialize();
}
void ItemAccess::Initialize(VariableSpace& space) {
    space.Initialize();
}
void ItemAccess::Initialize(Variable& variable) {
    variable.Initialize();
}
void ItemAccess::Initialize(VariableArgument& argument) {
    argument.Initialize();
}

// The tag is built on the first call, and later calls return the same object.
const VariableDomainTag& VariableDomainTag::Instance() {
    static const VariableDomainTag tag("VariableDomain");
    return tag;
}

}  // namespace Corvanta::Variables
