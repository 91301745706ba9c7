/*
 * Answers how a variable system and its spaces, variables and arguments look under the currently
 * chosen projected domain. The space, variable and argument projectors read their states from
 * projected_, the stored projected item, and fall back to fixed defaults or their own item while
 * it is null. The system projector reads the domain itself, or the system when there is none.
 * SetProjectedDomain changes the domain by driving a patch through its phases, and the projections
 * fetch their items from the owner's lists on demand.
 */
#include "basis/projection/VariableProjectors.h"

#include "basis/base/InvalidCastException.h"
#include "basis/projection/ProjectedLayers.h"
#include "basis/projection/ProjectionPatches.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableDomain.h"
#include "basis/variables/VariableSystem.h"

namespace Corvanta::Variables {

// The check has to come before the copying loop in CopyProjectors, which writes target[index++]
// without a bounds test. Three projectors from index 2 need a target of at least five entries.
void Detail::CheckProjectorRoom(std::size_t size, std::size_t index, std::size_t count) {
    CheckRoom(size, index, count);
}

// ---- the system projector's projections ------------------------------------------------

const VariableGraph::VariableSpaceInteg&
VariableSystemProjector::SubVariableSpaceProjection::Items() const {
    return owner_.System().Spaces();
}
std::int32_t VariableSystemProjector::SubVariableProjection::CountItems() const {
    return owner_.System().Variables().Count();
}
// Each call starts a new enumeration, so the number of items has to come from CountItems.
VariableEnumerator VariableSystemProjector::SubVariableProjection::Items() const {
    return owner_.System().Variables().GetEnumerator();
}
const VariableArgumentTable& VariableSystemProjector::SubVariableArgumentProjection::Items() const {
    return owner_.System().Arguments();
}

// ---- the system projector -----------------------------------------------------------------

VariableSystemProjector::VariableSystemProjector(Variables::ProjectedSystem& system)
    : system_(system), spaceProjection_(*this), variableProjection_(*this),
      argumentProjection_(*this) {}

VariableSystem& VariableSystemProjector::System() const noexcept {
    return system_;
}

VariableDomain* VariableSystemProjector::ProjectedDomain() const noexcept {
    return projectedDomain_;
}

// Without a projected domain the system stands in for it, so the states below that go through here
// always have a graph to ask and need no null test.
VariableGraph& VariableSystemProjector::ProjectedGraph() const noexcept {
    if (projectedDomain_) return *projectedDomain_;
    return system_;
}

namespace {

// Restores the update counter on every way out: a handler that throws must
// not leave every later switch refused as re-entrant.
class UpdateScope {
public:
    explicit UpdateScope(std::int32_t& counter) noexcept : counter_(counter) { ++counter_; }
    // A copy would decrement the counter a second time on destruction, so copying is ruled out.
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
    ~UpdateScope() { --counter_; }

private:
    std::int32_t& counter_;
};

}  // namespace

// A null domain is valid and ends the projection. A non-null domain of another class fails with
// the invalid-cast error before anything has changed.
void VariableSystemProjector::SetProjectedDomain(VariableDomain* domain) {
    Variables::ProjectedDomain* target = nullptr;
    if (domain) {
        target = dynamic_cast<Variables::ProjectedDomain*>(domain);
        if (!target) throw Base::InvalidCastException();
    }
    // Setting the current domain again raises no events. This test precedes the counter check, so
    // a handler that asks for the domain already stored returns quietly even in the middle of a
    // switch.
    if (target == projectedDomain_) return;
    CORVANTA_ASSERT(counter == 0);
    VariableSystemProjectorPatch patch(*this, target);
    // Init captures the differences while the old items are still stored, so it must precede
    // PerformUpdate, which overwrites them. It also runs before the counter is raised, as nothing
    // changes yet.
    patch.Init();
    // From here to the end of the function the counter is nonzero, so a handler that requests a
    // different domain meets the check above.
    UpdateScope update(counter);
    patch.BeginUpdate();
    patch.PerformUpdate();
    patch.EndUpdate();
}

namespace {

// IsResolved and IsDefined are asked through IProjectedGraph, the other system states through
// VariableGraph. The reference casts throw std::bad_cast if the object lacks that interface.
const IProjectedGraph& State(const VariableSystemProjector& p) {
    if (VariableDomain* domain = p.ProjectedDomain())
        return dynamic_cast<const IProjectedGraph&>(*domain);
    return dynamic_cast<const IProjectedGraph&>(p.System());
}

}  // namespace

bool VariableSystemProjector::IsResolved() const {
    return State(*this).IsResolved();
}
bool VariableSystemProjector::IsDefined() const {
    return State(*this).IsDefined();
}
bool VariableSystemProjector::IsReferenced() const {
    return ProjectedGraph().IsReferenced();
}
bool VariableSystemProjector::IsComplete() const {
    return ProjectedGraph().IsComplete();
}
bool VariableSystemProjector::IsDegenerated() const {
    return ProjectedGraph().IsDegenerated();
}

// ---- space projectors -----------------------------------------------------------------------

std::int32_t VariableSpaceProjector::SubVariableProjection::CountItems() const {
    return owner_.Space().Variables().Count();
}
VariableEnumerator VariableSpaceProjector::SubVariableProjection::Items() const {
    return owner_.Space().Variables().GetEnumerator();
}
const VariableArgumentTable& VariableSpaceProjector::SubVariableArgumentProjection::Items() const {
    return owner_.Space().Arguments();
}

VariableSpaceProjector::VariableSpaceProjector(Variables::ProjectedSpace& space)
    : space_(space), variableProjection_(*this), argumentProjection_(*this) {}

// Takes the item as a parameter instead of reading projected_, so that states can be computed for
// an item that is not the stored one. The values are positional and must keep the order of State's
// fields.
VariableSpaceProjector::State VariableSpaceProjector::StateOf(
    const Variables::ProjectedSpace* item) const {
    // With no projected item, a complete space yields five times false, then true for complete and
    // true for degenerated. The single getters below use the same defaults and must stay in step,
    // or events and getters would disagree.
    if (!item) return State{false, false, false, false, false, space_.IsComplete(), true};
    return State{true,
                 item->IsIncluded(),
                 item->IsResolved(),
                 item->IsDefined(),
                 item->IsReferenced(),
                 item->IsComplete(),
                 item->IsDegenerated()};
}

bool VariableSpaceProjector::IsIncluded() const {
    return projected_ && projected_->IsIncluded();
}
bool VariableSpaceProjector::IsResolved() const {
    return projected_ && projected_->IsResolved();
}
bool VariableSpaceProjector::IsDefined() const {
    return projected_ && projected_->IsDefined();
}
bool VariableSpaceProjector::IsReferenced() const {
    return projected_ && projected_->IsReferenced();
}
// Completeness does not drop to false without a projected item: the space's own answer takes over.
bool VariableSpaceProjector::IsComplete() const {
    return projected_ ? projected_->IsComplete() : space_.IsComplete();
}
bool VariableSpaceProjector::IsDegenerated() const {
    return projected_ ? projected_->IsDegenerated() : true;
}

// ---- variable projectors ------------------------------------------------------------------------

VariableProjector::VariableProjector(Variables::ProjectedVariable& variable) : variable_(variable) {}

// Connected stands between defined and referenced here, unlike in the space's State, which has no
// such field but ends with degenerated.
VariableProjector::State VariableProjector::StateOf(const Variables::ProjectedVariable* item) const {
    if (!item) return State{false, false, false, false, false, false, variable_.IsComplete()};
    return State{true,
                 item->IsIncluded(),
                 item->IsResolved(),
                 item->IsDefined(),
                 item->IsConnected(),
                 item->IsReferenced(),
                 item->IsComplete()};
}

bool VariableProjector::IsIncluded() const {
    return projected_ && projected_->IsIncluded();
}
bool VariableProjector::IsResolved() const {
    return projected_ && projected_->IsResolved();
}
bool VariableProjector::IsDefined() const {
    return projected_ && projected_->IsDefined();
}
bool VariableProjector::IsConnected() const {
    return projected_ && projected_->IsConnected();
}
bool VariableProjector::IsReferenced() const {
    return projected_ && projected_->IsReferenced();
}
bool VariableProjector::IsComplete() const {
    return projected_ ? projected_->IsComplete() : variable_.IsComplete();
}

namespace {

// The projector is discarded, so the loop matters only when asking for it fails: the exception
// then leaves at the first such argument. An empty list passes.
void RequireProjectors(const VariableArgumentRange& arguments) {
    for (const VariableArgumentPtr& a : arguments) (void)a->GetVariable().Projector();
}

}  // namespace

// This and the seven hooks after it do nothing but the check on the arguments' variables; they
// raise no event themselves.
void VariableProjector::CallArgumentProjectorRangeEnabling(const VariableArgumentRange& a) {
    RequireProjectors(a);
}
void VariableProjector::CallArgumentProjectorRangeEnabled(const VariableArgumentRange& a) {
    RequireProjectors(a);
}
void VariableProjector::CallArgumentProjectorRangeDisabling(const VariableArgumentRange& a) {
    RequireProjectors(a);
}
void VariableProjector::CallArgumentProjectorRangeDisabled(const VariableArgumentRange& a) {
    RequireProjectors(a);
}
void VariableProjector::CallArgumentProjectorRangeIncluding(const VariableArgumentRange& a) {
    RequireProjectors(a);
}
void VariableProjector::CallArgumentProjectorRangeIncluded(const VariableArgumentRange& a) {
    RequireProjectors(a);
}
void VariableProjector::CallArgumentProjectorRangeExcluding(const VariableArgumentRange& a) {
    RequireProjectors(a);
}
void VariableProjector::CallArgumentProjectorRangeExcluded(const VariableArgumentRange& a) {
    RequireProjectors(a);
}

// ---- argument projectors ------------------------------------------------------------------------

VariableArgumentProjector::VariableArgumentProjector(Variables::ProjectedArgument& argument)
    : argument_(argument) {}

// An argument has just three states: enabled, included and complete. Without an item, a complete
// argument gives false, false, true.
VariableArgumentProjector::State VariableArgumentProjector::StateOf(
    const Variables::ProjectedArgument* item) const {
    if (!item) return State{false, false, argument_.IsComplete()};
    return State{true, item->IsIncluded(), item->IsComplete()};
}

bool VariableArgumentProjector::IsIncluded() const {
    return projected_ && projected_->IsIncluded();
}
bool VariableArgumentProjector::IsComplete() const {
    return projected_ ? projected_->IsComplete() : argument_.IsComplete();
}

}  // namespace Corvanta::Variables
