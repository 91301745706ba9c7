/*
 * Adds layers of behaviour to the hooks of graphs, spaces and variables: reference and generation
 * counts, path names, and resolved and defined states. The counting overrides first call the layer
 * below, then adjust their own counter. An item is counted in when it enters, counted out when it
 * leaves, and corrected when its state changes in between; these three steps must stay matched or
 * the counters drift. Spaces count their variables, and graphs count their spaces by the same
 * scheme. Renames run the other way, from a space down the name tree.
 */
#include "basis/variables/VariableLayers.h"

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/variables/VariableConverters.h"
#include "lang/computations/CompUnit.h"

namespace Corvanta::Variables {

// ---- Parametric ------------------------------------------------------------------

ParametricArgument::ParametricArgument(Variable& variable) : BasicArgument(variable) {
    // The parameter is read once, here; for a variable without a unit, parameter_ keeps its
    // initial value.
    if (Lang::Computations::CompUnit* unit = variable.Unit()) parameter_ = unit->Parameter();
}

// ---- Referent ---------------------------------------------------------------------

namespace Detail {

// A space that is already referenced when it enters must be counted here, because
// OnSpaceReferencedChanged reports only later changes.
template <class G>
void ReferentGraph<G>::OnSpaceAdding(VariableSpace& space) {
    G::OnSpaceAdding(space);
    if (space.IsReferenced()) this->IncReference();
}
template <class G>
void ReferentGraph<G>::OnSpaceRemoved(VariableSpace& space) {
    G::OnSpaceRemoved(space);
    if (space.IsReferenced()) this->DecReference();
}
template <class G>
void ReferentGraph<G>::OnSpaceRangeAdding(const VariableSpaceRange& spaces) {
    G::OnSpaceRangeAdding(spaces);
    for (const VariableSpacePtr& s : spaces)
        if (s->IsReferenced()) this->IncReference();
}
template <class G>
void ReferentGraph<G>::OnSpaceRangeRemoved(const VariableSpaceRange& spaces) {
    G::OnSpaceRangeRemoved(spaces);
    for (const VariableSpacePtr& s : spaces)
        if (s->IsReferenced()) this->DecReference();
}
// The space's flag has already changed when this runs, so the new value tells the direction. Two
// referenced spaces alone give a count of 2; when one loses its references the count falls to 1
// and the graph notifies nothing, and only the second brings it to 0.
template <class G>
void ReferentGraph<G>::OnSpaceReferencedChanged(VariableSpace& space) {
    G::OnSpaceReferencedChanged(space);
    if (space.IsReferenced())
        this->IncReference();
    else
        this->DecReference();
}

// The template's members are defined in this file, so other files link only against the bases
// instantiated here; a further base needs its own line.
template class ReferentGraph<DependentSystem>;
template class ReferentGraph<DependentDomain>;

}  // namespace Detail

void ReferentSpace::OnVariableAdding(Variable& v) {
    DependentSpace::OnVariableAdding(v);
    if (v.IsReferenced()) IncReference();
}
void ReferentSpace::OnVariableRemoved(Variable& v) {
    DependentSpace::OnVariableRemoved(v);
    if (v.IsReferenced()) DecReference();
}
void ReferentSpace::OnVariableRangeAdding(const VariableRange& r) {
    DependentSpace::OnVariableRangeAdding(r);
    for (const VariablePtr& v : r)
        if (v->IsReferenced()) IncReference();
}
void ReferentSpace::OnVariableRangeRemoved(const VariableRange& r) {
    DependentSpace::OnVariableRangeRemoved(r);
    for (const VariablePtr& v : r)
        if (v->IsReferenced()) DecReference();
}
void ReferentSpace::OnVariableReferencedChanged(Variable& v) {
    DependentSpace::OnVariableReferencedChanged(v);
    if (v.IsReferenced())
        IncReference();
    else
        DecReference();
}

// ---- Generated --------------------------------------------------------------------

namespace Detail {

// The whole range moves the counter in one step: three variables added to an empty graph take it
// from 0 to 3 with a single notification. An empty range passes 0, which changes nothing.
template <class G>
void GeneratedGraph<G>::OnVariableRangeAdded(const VariableRange& r) {
    G::OnVariableRangeAdded(r);
    this->IncGeneration(static_cast<std::int64_t>(r.size()));
}
template <class G>
void GeneratedGraph<G>::OnVariableRangeRemoved(const VariableRange& r) {
    G::OnVariableRangeRemoved(r);
    this->DecGeneration(static_cast<std::int64_t>(r.size()));
}

template class GeneratedGraph<ReferentSystem>;
template class GeneratedGraph<ReferentDomain>;

}  // namespace Detail

void GeneratedSpace::OnVariableRangeAdded(const VariableRange& r) {
    ReferentSpace::OnVariableRangeAdded(r);
    IncGeneration(static_cast<std::int64_t>(r.size()));
}
void GeneratedSpace::OnVariableRangeRemoved(const VariableRange& r) {
    ReferentSpace::OnVariableRangeRemoved(r);
    DecGeneration(static_cast<std::int64_t>(r.size()));
}

// ---- Signed -------------------------------------------------------------------------

SignedSpace::SignedSpace(VariableGraph& graph, Names::INameSpace& key)
    : GeneratedSpace(graph, key), name_(CalculateName(*this)) {}

// Builds the path from the name of the parent's space and the key's own name, so the parent's name
// must be up to date first. The system's own key has no path and yields null, which means its
// direct children start their paths without a prefix. A parent that the graph holds no space for
// is treated the same way.
Names::NamePathPtr SignedSpace::CalculateName(const VariableSpace& space) {
    Names::INamed& key = space.Key();
    VariableGraph& graph = space.Graph();
    if (&key == static_cast<Names::INamed*>(&graph.System().Key())) return nullptr;
    Names::INameSpace* parent = key.NameSpace();
    VariableSpacePtr parentSpace = parent ? graph.Spaces().Item(parent) : nullptr;
    return Names::NamePath::FromParent(parentSpace ? parentSpace->GetName() : nullptr,
                                       key.GetName());
}

// Works from the top down: the new name is stored before the children are visited, since their
// CalculateName reads it. A null space is accepted and ends that branch, while a space without
// this layer throws.
void SignedSpace::PropagateName(VariableSpace* space) {
    if (!space) return;
    auto* signedSpace = dynamic_cast<SignedSpace*>(space);
    if (!signedSpace) throw Base::InvalidCastException();
    // The space may be dropped by a handler of its rename.
    const VariableSpacePtr keep = space->shared_from_this();
    Names::NamePathPtr name = CalculateName(*space);
    // Handlers run only when the path really differs, and they already find the new name. The
    // steps below run in either case.
    if (!Names::NamePath::Equals(name.get(), signedSpace->name_.get())) {
        signedSpace->name_ = std::move(name);
        space->OnNameChanged();
    }
    signedSpace->RenameCompSpace();
    // The children as the key holds them now; a rename handler may change
    // the collection, so the list is taken first.
    Names::INameCollection* names = space->Key().Subnames();
    if (!names) return;
    for (const std::shared_ptr<Names::INamed>& child : names->Items()) {
        if (auto* childSpace = dynamic_cast<Names::INameSpace*>(child.get())) {
            // Item gives null for a name space without a space in this graph, so nothing beneath
            // it is visited. The temporary pointer holds the child for the duration of the call.
            PropagateName(space->Graph().Spaces().Item(childSpace).get());
        } else {
            SignedVariable::PropagateName(space->Variables().Item(child.get()).get());
        }
    }
}

SignedVariable::SignedVariable(VariableSpace& space, Names::INamed& key)
    : GeneratedVariable(space, key), name_(CalculateName(*this)) {}

Names::NamePathPtr SignedVariable::CalculateName(const Variable& variable) {
    return Names::NamePath::FromParent(variable.Space().GetName(), variable.Key().GetName());
}

// The variable's space must already carry its new name, as the path is derived from it.
void SignedVariable::PropagateName(Variable* variable) {
    if (!variable) return;
    auto* signedVariable = dynamic_cast<SignedVariable*>(variable);
    if (!signedVariable) throw Base::InvalidCastException();
    const VariablePtr keep = variable->shared_from_this();
    Names::NamePathPtr name = CalculateName(*variable);
    if (!Names::NamePath::Equals(name.get(), signedVariable->name_.get())) {
        signedVariable->name_ = std::move(name);
        variable->OnNameChanged();
    }
    signedVariable->RenameCompSpace();
}

// The collection's hook runs before the path is recalculated, so during that call name_ still
// holds the old path.
void SignedSystem::OnSpaceRenamed(VariableSpace& space) {
    Spaces().OnSpaceRenamed(space);
    SignedSpace::PropagateName(&space);
}

void SignedSystem::OnVariableRenamed(Variable& variable) {
    Variables().OnVariableRenamed(variable);
    SignedVariable::PropagateName(&variable);
}

// ---- Resolvent ------------------------------------------------------------------------

void ResolventSpace::SetResolved(bool value) {
    // Setting the value it already has is silent; otherwise the flag is stored first, so that the
    // hook sees the new state.
    if (value == resolved_) return;
    resolved_ = value;
    OnResolvedChanged();
}

bool ResolventVariable::IsPeriodResolved(VariablePeriod period) const {
    return periodResolved_[static_cast<std::size_t>(GetPeriodIndex(period))];
}
bool ResolventVariable::IsPeriodDefined(VariablePeriod period) const {
    return periodDefined_[static_cast<std::size_t>(GetPeriodIndex(period))];
}

void ResolventVariable::SetResolved(bool value) {
    if (value == resolved_) return;
    resolved_ = value;
    OnResolvedChanged();
}

// The flag is chosen by index but the notification names the period, so the caller must pass the
// index that belongs to that period. An index out of range, negative ones included, throws before
// anything changes.
void ResolventVariable::SetPeriodResolved(VariablePeriod period, std::int32_t index, bool value) {
    bool& flag = periodResolved_.at(static_cast<std::size_t>(index));
    if (flag == value) return;
    flag = value;
    OnPeriodResolvedChanged(period);
}

void ResolventVariable::SetPeriodDefined(VariablePeriod period, std::int32_t index, bool value) {
    bool& flag = periodDefined_.at(static_cast<std::size_t>(index));
    if (flag == value) return;
    flag = value;
    OnPeriodDefinedChanged(period);
}

// ---- Defined ----------------------------------------------------------------------------

void DefinedVariable::SetDefined(bool value) {
    if (value == defined_) return;
    defined_ = value;
    OnDefinedChanged();
}

// A variable without this layer counts as not defined and so holds its space back.
bool DefinedVariable::IsDefined(const Variable& variable) {
    const auto* defined = dynamic_cast<const DefinedVariable*>(&variable);
    return defined && defined->defined_;
}

// Unlike a variable, a space without this layer counts as defined, so it never keeps its graph
// from being defined.
bool DefinedSpace::IsDefined(const VariableSpace& space) {
    const auto* defined = dynamic_cast<const DefinedSpace*>(&space);
    return !defined || defined->IsDefined();
}

// Equal counts mean that all variables are defined, which includes having none. A defined variable
// raises both counts and cannot change that. An undefined one breaks it only if the counts were
// equal: 2 of 2 becomes 2 of 3 and notifies, while 1 of 2 becomes 1 of 3 silently.
void DefinedSpace::CountIn(const Variable& v) {
    const std::int32_t oldTotal = totalCount_++;
    if (DefinedVariable::IsDefined(v))
        ++definedCount_;
    else if (definedCount_ == oldTotal)
        OnDefinedChanged();
}

// Taking out the last undefined variable makes the counts equal again: at 2 of 3, oldTotal is 3
// and definedCount_ + 1 is 3, so it notifies and leaves 2 of 2.
void DefinedSpace::CountOut(const Variable& v) {
    const std::int32_t oldTotal = totalCount_--;
    if (DefinedVariable::IsDefined(v))
        --definedCount_;
    else if (oldTotal == definedCount_ + 1)
        OnDefinedChanged();
}

void DefinedSpace::OnVariableAdding(Variable& v) {
    ResolventSpace::OnVariableAdding(v);
    CountIn(v);
}
void DefinedSpace::OnVariableRemoved(Variable& v) {
    ResolventSpace::OnVariableRemoved(v);
    CountOut(v);
}
void DefinedSpace::OnVariableRangeAdding(const VariableRange& r) {
    ResolventSpace::OnVariableRangeAdding(r);
    for (const VariablePtr& v : r) CountIn(*v);
}
void DefinedSpace::OnVariableRangeRemoved(const VariableRange& r) {
    ResolventSpace::OnVariableRangeRemoved(r);
    for (const VariablePtr& v : r) CountOut(*v);
}
// Must run once for each real change of the flag, after the flag is written; SetDefined ensures
// both. The higher of the old and new counts is compared: going from 2 to 3 of 3 compares 3, and
// falling from 3 to 2 also compares 3, so both notify.
void DefinedSpace::OnVariableDefinedChanged(Variable& v) {
    ResolventSpace::OnVariableDefinedChanged(v);
    std::int32_t compared;
    if (DefinedVariable::IsDefined(v)) {
        compared = ++definedCount_;
    } else {
        compared = definedCount_--;
    }
    if (compared == totalCount_) OnDefinedChanged();
}

namespace Detail {

// Same arithmetic as in DefinedSpace, with spaces in place of variables. The hook needs this->
// because it comes from a base that depends on G.
template <class G>
void DefinedGraph<G>::CountIn(const VariableSpace& s) {
    const std::int32_t oldTotal = totalCount_++;
    if (DefinedSpace::IsDefined(s))
        ++definedCount_;
    else if (definedCount_ == oldTotal)
        this->OnDefinedChanged();
}
template <class G>
void DefinedGraph<G>::CountOut(const VariableSpace& s) {
    const std::int32_t oldTotal = totalCount_--;
    if (DefinedSpace::IsDefined(s))
        --definedCount_;
    else if (oldTotal == definedCount_ + 1)
        this->OnDefinedChanged();
}
template <class G>
void DefinedGraph<G>::OnSpaceAdding(VariableSpace& s) {
    G::OnSpaceAdding(s);
    CountIn(s);
}
template <class G>
void DefinedGraph<G>::OnSpaceRemoved(VariableSpace& s) {
    G::OnSpaceRemoved(s);
    CountOut(s);
}
// By the counts alone, a range notifies at most once: after its first undefined space the counts
// differ, and further additions cannot make them equal.
template <class G>
void DefinedGraph<G>::OnSpaceRangeAdding(const VariableSpaceRange& r) {
    G::OnSpaceRangeAdding(r);
    for (const VariableSpacePtr& s : r) CountIn(*s);
}
template <class G>
void DefinedGraph<G>::OnSpaceRangeRemoved(const VariableSpaceRange& r) {
    G::OnSpaceRangeRemoved(r);
    for (const VariableSpacePtr& s : r) CountOut(*s);
}
// A space that changes while the graph holds it moves only definedCount_, as the total belongs to
// CountIn and CountOut.
template <class G>
void DefinedGraph<G>::OnSpaceDefinedChanged(VariableSpace& s) {
    G::OnSpaceDefinedChanged(s);
    std::int32_t compared;
    if (DefinedSpace::IsDefined(s)) {
        compared = ++definedCount_;
    } else {
        compared = definedCount_--;
    }
    if (compared == totalCount_) this->OnDefinedChanged();
}

template class DefinedGraph<ResolventSystem>;
template class DefinedGraph<ResolventDomain>;

}  // namespace Detail

}  // namespace Corvanta::Variables
