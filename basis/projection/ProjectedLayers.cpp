/*
 * Lets observers hold on to one projector per space, variable and argument while the graph behind
 * it switches between the whole system and one domain. The system and its domains share one system
 * projector, and its projected domain decides which of them is projected: none means the system.
 * Hooks of the layers below are overridden to repoint item projectors and to raise events.
 * Projector collections hear an -ing hook before the base layer runs, and an -ed or state hook
 * after it. Spaces point the projectors of their variables, and variables those of their
 * arguments, so the graphs only announce these.
 */
#include "basis/projection/ProjectedLayers.h"

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/variables/Variable.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableDomain.h"
#include "basis/variables/VariableSpace.h"
#include "basis/variables/VariableSystem.h"

namespace Corvanta::Variables {

using Access = Detail::ProjectorAccess;

// ---- the projectors of items -------------------------------------------------------

VariableSpaceProjector& SpaceProjectorOf(VariableSpace& space) {
    // A space that is not a ProjectedSpace is refused with an invalid-cast error. For a
    // ProjectedSpace the projector must already be assigned, as Projector() asserts it.
    auto* projected = dynamic_cast<ProjectedSpace*>(&space);
    if (!projected) throw Base::InvalidCastException();
    return projected->Projector();
}

VariableProjector& VariableProjectorOf(Variable& variable) {
    // No cast is needed here, unlike for spaces and arguments, because Variable itself offers
    // Projector(). What a variable of another kind answers is up to its own class.
    return variable.Projector();
}

VariableArgumentProjector& ArgumentProjectorOf(VariableArgument& argument) {
    auto* projected = dynamic_cast<ProjectedArgument*>(&argument);
    if (!projected) throw Base::InvalidCastException();
    return projected->Projector();
}

namespace {

ProjectedSpace& AsProjected(VariableSpace& space) {
    auto* projected = dynamic_cast<ProjectedSpace*>(&space);
    if (!projected) throw Base::InvalidCastException();
    return *projected;
}
ProjectedVariable& AsProjected(Variable& variable) {
    // The error differs from the other two overloads: a variable of another kind raises
    // not-supported, not invalid-cast, so code that tells these errors apart must expect both.
    auto* projected = dynamic_cast<ProjectedVariable*>(&variable);
    if (!projected) throw Base::NotSupportedException();
    return *projected;
}
ProjectedArgument& AsProjected(VariableArgument& argument) {
    auto* projected = dynamic_cast<ProjectedArgument*>(&argument);
    if (!projected) throw Base::InvalidCastException();
    return *projected;
}

// Point a projector at its item (or at none) and tell it; with `enable`
// also EnabledChanged.  The range forms run in passes: every store, then
// every projected-item change, then every EnabledChanged.
void Point(VariableSpaceProjector& p, ProjectedSpace* item, bool enable) {
    // The store comes first, so handlers of both events already find the new target, or none, in
    // the projector. Callers pass enable as false when the item itself enters or leaves the
    // system, and as true when only its part in a domain does.
    Access::Store(p, item);
    p.ProjectedSpaceChanged().Raise(p);
    if (enable) p.EnabledChanged().Raise(p);
}
void Point(VariableProjector& p, ProjectedVariable* item, bool enable) {
    Access::Store(p, item);
    p.ProjectedVariableChanged().Raise(p);
    if (enable) p.EnabledChanged().Raise(p);
}
void Point(VariableArgumentProjector& p, ProjectedArgument* item, bool enable) {
    Access::Store(p, item);
    p.ProjectedArgumentChanged().Raise(p);
    if (enable) p.EnabledChanged().Raise(p);
}

void PointRange(const VariableSpaceRange& spaces, bool clear, bool enable) {
    // All projectors are set before any event, so a handler called for the first space of a range
    // finds the others set as well. For three spaces that makes three stores, then three
    // ProjectedSpaceChanged events, then three EnabledChanged events if asked for.
    for (const VariableSpacePtr& s : spaces)
        Access::Store(SpaceProjectorOf(*s), clear ? nullptr : &AsProjected(*s));
    for (const VariableSpacePtr& s : spaces) {
        VariableSpaceProjector& p = SpaceProjectorOf(*s);
        p.ProjectedSpaceChanged().Raise(p);
    }
    if (!enable) return;
    for (const VariableSpacePtr& s : spaces) {
        VariableSpaceProjector& p = SpaceProjectorOf(*s);
        p.EnabledChanged().Raise(p);
    }
}
void PointRange(const VariableRange& variables, bool clear, bool enable) {
    // AsProjected runs only when clear is false, so emptying the projectors asks no cast of the
    // variables.
    for (const VariablePtr& v : variables)
        Access::Store(VariableProjectorOf(*v), clear ? nullptr : &AsProjected(*v));
    for (const VariablePtr& v : variables) {
        VariableProjector& p = VariableProjectorOf(*v);
        p.ProjectedVariableChanged().Raise(p);
    }
    if (!enable) return;
    for (const VariablePtr& v : variables) {
        VariableProjector& p = VariableProjectorOf(*v);
        p.EnabledChanged().Raise(p);
    }
}

}  // namespace

// ---- graphs: what the system and the domain share ------------------------------------

namespace Detail {

// The base graph's hook runs first, then the shared projector raises its own event. The
// IsProjected test keeps a domain's change silent while the system or another domain is projected,
// so listeners hear one graph at a time. The four hooks that follow work the same way.
template <class G>
void ProjectedGraph<G>::OnResolvedChanged() {
    G::OnResolvedChanged();
    if (IsProjected()) Projector().ResolvedChanged().Raise(Projector());
}
template <class G>
void ProjectedGraph<G>::OnDefinedChanged() {
    G::OnDefinedChanged();
    if (IsProjected()) Projector().DefinedChanged().Raise(Projector());
}
template <class G>
void ProjectedGraph<G>::OnReferencedChanged() {
    G::OnReferencedChanged();
    if (IsProjected()) Projector().ReferencedChanged().Raise(Projector());
}
template <class G>
void ProjectedGraph<G>::OnCompleteChanged() {
    G::OnCompleteChanged();
    if (IsProjected()) Projector().CompleteChanged().Raise(Projector());
}
template <class G>
void ProjectedGraph<G>::OnDegeneratedChanged() {
    G::OnDegeneratedChanged();
    if (IsProjected()) Projector().DegeneratedChanged().Raise(Projector());
}

// State changes of a single space go to the system projector's collection, with the space
// translated to its projector. The space's own projector raises its event separately, from
// ProjectedSpace, so a listener can follow one space or the whole collection.
template <class G>
void ProjectedGraph<G>::OnSpaceResolvedChanged(VariableSpace& s) {
    G::OnSpaceResolvedChanged(s);
    if (IsProjected()) Projector().SpaceProjectors().OnProjectorResolvedChanged(SpaceProjectorOf(s));
}
template <class G>
void ProjectedGraph<G>::OnSpaceDefinedChanged(VariableSpace& s) {
    G::OnSpaceDefinedChanged(s);
    if (IsProjected()) Projector().SpaceProjectors().OnProjectorDefinedChanged(SpaceProjectorOf(s));
}
template <class G>
void ProjectedGraph<G>::OnSpaceReferencedChanged(VariableSpace& s) {
    G::OnSpaceReferencedChanged(s);
    if (IsProjected())
        Projector().SpaceProjectors().OnProjectorReferencedChanged(SpaceProjectorOf(s));
}
template <class G>
void ProjectedGraph<G>::OnSpaceCompleteChanged(VariableSpace& s) {
    G::OnSpaceCompleteChanged(s);
    if (IsProjected()) Projector().SpaceProjectors().OnProjectorCompleteChanged(SpaceProjectorOf(s));
}
template <class G>
void ProjectedGraph<G>::OnSpaceDegeneratedChanged(VariableSpace& s) {
    G::OnSpaceDegeneratedChanged(s);
    if (IsProjected())
        Projector().SpaceProjectors().OnProjectorDegeneratedChanged(SpaceProjectorOf(s));
}
// A space relays these variable changes too, to the variable collection of its own projector. One
// change in a projected space is therefore announced at graph level and at space level.
template <class G>
void ProjectedGraph<G>::OnVariableResolvedChanged(Variable& v) {
    G::OnVariableResolvedChanged(v);
    if (IsProjected())
        Projector().VariableProjectors().OnProjectorResolvedChanged(VariableProjectorOf(v));
}
template <class G>
void ProjectedGraph<G>::OnVariableDefinedChanged(Variable& v) {
    G::OnVariableDefinedChanged(v);
    if (IsProjected())
        Projector().VariableProjectors().OnProjectorDefinedChanged(VariableProjectorOf(v));
}
template <class G>
void ProjectedGraph<G>::OnVariableConnectedChanged(Variable& v) {
    G::OnVariableConnectedChanged(v);
    if (IsProjected())
        Projector().VariableProjectors().OnProjectorConnectedChanged(VariableProjectorOf(v));
}
template <class G>
void ProjectedGraph<G>::OnVariableReferencedChanged(Variable& v) {
    G::OnVariableReferencedChanged(v);
    if (IsProjected())
        Projector().VariableProjectors().OnProjectorReferencedChanged(VariableProjectorOf(v));
}
template <class G>
void ProjectedGraph<G>::OnVariableCompleteChanged(Variable& v) {
    G::OnVariableCompleteChanged(v);
    if (IsProjected())
        Projector().VariableProjectors().OnProjectorCompleteChanged(VariableProjectorOf(v));
}
// Completeness is the one argument state relayed by the graphs. ProjectedSystem overrides this
// hook to cover arguments whose projectors are not enabled while a domain is projected.
template <class G>
void ProjectedGraph<G>::OnArgumentCompleteChanged(VariableArgument& a) {
    G::OnArgumentCompleteChanged(a);
    if (IsProjected())
        Projector().ArgumentProjectors().OnProjectorCompleteChanged(ArgumentProjectorOf(a));
}

// The generation moves only after the base hook has run, up for an added variable and down for a
// removed one. Writing this-> makes the name dependent, so it is also looked up in G when the
// template is instantiated.
template <class G>
void ProjectedGraph<G>::OnVariableAdded(Variable& v) {
    G::OnVariableAdded(v);
    this->IncGeneration();
}
template <class G>
void ProjectedGraph<G>::OnVariableRemoved(Variable& v) {
    G::OnVariableRemoved(v);
    this->DecGeneration();
}

// The member definitions sit in a source file, so other files can only link to the instances made
// here. A graph built on another base class needs its own line.
template class ProjectedGraph<DefinedSystem>;
template class ProjectedGraph<DefinedDomain>;

}  // namespace Detail

// ---- the system ------------------------------------------------------------------------

ProjectedSystem::ProjectedSystem(Names::INameSystem& project)
    : Detail::ProjectedGraph<DefinedSystem>(project),
      projector_(std::make_unique<VariableSystemProjector>(*this)) {}

ProjectedSystem::~ProjectedSystem() = default;

// The system counts as projected while no domain is chosen. Choosing one makes this false, which
// silences the system's relays in ProjectedGraph and leaves the word to the domain.
bool ProjectedSystem::IsProjected() const {
    return projector_->ProjectedDomain() == nullptr;
}

void ProjectedSystem::OnSpaceAdding(VariableSpace& s) {
    // The projector points at its space before the collection announces it, so a handler of the
    // adding event can already reach the space through it. While a domain is projected the pointer
    // is left alone; ProjectedDomain sets it when the domain gets its part.
    VariableSpaceProjector& p = SpaceProjectorOf(s);
    if (IsProjected()) Point(p, &AsProjected(s), false);
    Projector().SpaceProjectors().OnProjectorAdding(p);
    ProjectedGraph::OnSpaceAdding(s);
}
void ProjectedSystem::OnSpaceAdded(VariableSpace& s) {
    ProjectedGraph::OnSpaceAdded(s);
    Projector().SpaceProjectors().OnProjectorAdded(SpaceProjectorOf(s));
}
void ProjectedSystem::OnSpaceRemoving(VariableSpace& s) {
    Projector().SpaceProjectors().OnProjectorRemoving(SpaceProjectorOf(s));
    ProjectedGraph::OnSpaceRemoving(s);
}
void ProjectedSystem::OnSpaceRemoved(VariableSpace& s) {
    // The steps of OnSpaceAdding are undone in reverse: the projector keeps its space while the
    // removal is announced and is emptied last. With a domain projected nothing is emptied here.
    VariableSpaceProjector& p = SpaceProjectorOf(s);
    ProjectedGraph::OnSpaceRemoved(s);
    Projector().SpaceProjectors().OnProjectorRemoved(p);
    if (IsProjected()) Point(p, nullptr, false);
}
void ProjectedSystem::OnSpaceRangeAdding(const VariableSpaceRange& r) {
    // A range follows the same order as a single space, with one announcement for all of it. The
    // second argument, clear, is false here and true on removal. The third, enable, is false both
    // times, because the system adds and removes projectors rather than enabling them.
    if (IsProjected()) PointRange(r, false, false);
    Projector().SpaceProjectors().OnProjectorRangeAdding(r);
    ProjectedGraph::OnSpaceRangeAdding(r);
}
void ProjectedSystem::OnSpaceRangeAdded(const VariableSpaceRange& r) {
    ProjectedGraph::OnSpaceRangeAdded(r);
    Projector().SpaceProjectors().OnProjectorRangeAdded(r);
}
void ProjectedSystem::OnSpaceRangeRemoving(const VariableSpaceRange& r) {
    Projector().SpaceProjectors().OnProjectorRangeRemoving(r);
    ProjectedGraph::OnSpaceRangeRemoving(r);
}
void ProjectedSystem::OnSpaceRangeRemoved(const VariableSpaceRange& r) {
    ProjectedGraph::OnSpaceRangeRemoved(r);
    Projector().SpaceProjectors().OnProjectorRangeRemoved(r);
    if (IsProjected()) PointRange(r, true, false);
}

void ProjectedSystem::OnVariableAdding(Variable& v) {
    // No projector is pointed here: ProjectedSpace::OnVariableAdding does that for the variables
    // it takes. There is no IsProjected test either, since the collections of the system projector
    // follow the system's items whichever graph is projected.
    Projector().VariableProjectors().OnProjectorAdding(VariableProjectorOf(v));
    ProjectedGraph::OnVariableAdding(v);
}
void ProjectedSystem::OnVariableAdded(Variable& v) {
    ProjectedGraph::OnVariableAdded(v);
    Projector().VariableProjectors().OnProjectorAdded(VariableProjectorOf(v));
}
void ProjectedSystem::OnVariableRemoving(Variable& v) {
    Projector().VariableProjectors().OnProjectorRemoving(VariableProjectorOf(v));
    ProjectedGraph::OnVariableRemoving(v);
}
void ProjectedSystem::OnVariableRemoved(Variable& v) {
    ProjectedGraph::OnVariableRemoved(v);
    Projector().VariableProjectors().OnProjectorRemoved(VariableProjectorOf(v));
}
void ProjectedSystem::OnVariableRangeAdding(const VariableRange& r) {
    Projector().VariableProjectors().OnProjectorRangeAdding(r);
    ProjectedGraph::OnVariableRangeAdding(r);
}
void ProjectedSystem::OnVariableRangeAdded(const VariableRange& r) {
    ProjectedGraph::OnVariableRangeAdded(r);
    Projector().VariableProjectors().OnProjectorRangeAdded(r);
}
void ProjectedSystem::OnVariableRangeRemoving(const VariableRange& r) {
    Projector().VariableProjectors().OnProjectorRangeRemoving(r);
    ProjectedGraph::OnVariableRangeRemoving(r);
}
void ProjectedSystem::OnVariableRangeRemoved(const VariableRange& r) {
    ProjectedGraph::OnVariableRangeRemoved(r);
    Projector().VariableProjectors().OnProjectorRangeRemoved(r);
}

void ProjectedSystem::OnArgumentAdding(VariableArgument& a) {
    // Like variables, arguments are only announced at this level.
    // ProjectedVariable::OnArgumentAdding points their projectors.
    Projector().ArgumentProjectors().OnProjectorAdding(ArgumentProjectorOf(a));
    ProjectedGraph::OnArgumentAdding(a);
}
void ProjectedSystem::OnArgumentAdded(VariableArgument& a) {
    ProjectedGraph::OnArgumentAdded(a);
    Projector().ArgumentProjectors().OnProjectorAdded(ArgumentProjectorOf(a));
}
void ProjectedSystem::OnArgumentRemoving(VariableArgument& a) {
    Projector().ArgumentProjectors().OnProjectorRemoving(ArgumentProjectorOf(a));
    ProjectedGraph::OnArgumentRemoving(a);
}
void ProjectedSystem::OnArgumentRemoved(VariableArgument& a) {
    ProjectedGraph::OnArgumentRemoved(a);
    Projector().ArgumentProjectors().OnProjectorRemoved(ArgumentProjectorOf(a));
}

void ProjectedSystem::OnSpaceCompleteChanged(VariableSpace& s) {
    // With the system projected, the base call has already relayed the change and the method ends.
    // With a domain projected the base call relays nothing, and two cases remain: an enabled
    // projector is left to the part in the domain, while for one that is not enabled the system's
    // change is raised here, on the projector and then on its collection.
    ProjectedGraph::OnSpaceCompleteChanged(s);
    if (IsProjected()) return;
    VariableSpaceProjector& p = SpaceProjectorOf(s);
    if (p.IsEnabled()) return;
    p.CompleteChanged().Raise(p);
    Projector().SpaceProjectors().OnProjectorCompleteChanged(p);
}
void ProjectedSystem::OnVariableCompleteChanged(Variable& v) {
    ProjectedGraph::OnVariableCompleteChanged(v);
    if (IsProjected()) return;
    VariableProjector& p = VariableProjectorOf(v);
    if (p.IsEnabled()) return;
    p.CompleteChanged().Raise(p);
    Projector().VariableProjectors().OnProjectorCompleteChanged(p);
    // ProjectedSpace relays this to its variable collection only while the space itself is
    // projected, so here, with a domain chosen, the collection of the space's projector is told
    // directly.
    SpaceProjectorOf(v.Space()).VariableProjectors().OnProjectorCompleteChanged(p);
}
void ProjectedSystem::OnArgumentCompleteChanged(VariableArgument& a) {
    ProjectedGraph::OnArgumentCompleteChanged(a);
    if (IsProjected()) return;
    VariableArgumentProjector& p = ArgumentProjectorOf(a);
    if (p.IsEnabled()) return;
    p.CompleteChanged().Raise(p);
    Projector().ArgumentProjectors().OnProjectorCompleteChanged(p);
    // The argument collection hangs on the space's projector, not on the variable's, so the path
    // goes from the argument to its variable and on to that variable's space.
    SpaceProjectorOf(a.GetVariable().Space()).ArgumentProjectors().OnProjectorCompleteChanged(p);
}

void ProjectedSystem::OnDomainRemoved(VariableDomain& domain) {
    ProjectedGraph::OnDomainRemoved(domain);
    // A projected domain that leaves the system must not stay the target, so the projection falls
    // back to the system once the base layer has handled the removal. Removing another domain
    // changes nothing.
    if (projector_->ProjectedDomain() == &domain) projector_->SetProjectedDomain(nullptr);
}
void ProjectedSystem::OnDomainRangeRemoved(const VariableDomainRange& domains) {
    ProjectedGraph::OnDomainRangeRemoved(domains);
    // If the system is projected, no domain in the range can match. Otherwise at most one can, as
    // the projector holds a single domain, and the loop ends once it is found: with the second of
    // three domains projected, the third is not compared.
    if (IsProjected()) return;
    for (const VariableDomainPtr& d : domains) {
        if (d.get() == projector_->ProjectedDomain()) {
            projector_->SetProjectedDomain(nullptr);
            break;
        }
    }
}

// ---- the domain ----------------------------------------------------------------------------

namespace {

// Only a ProjectedSystem has a projector to share, so a ProjectedDomain cannot be built on any
// other kind of system: the invalid-cast error leaves the domain's constructor.
VariableSystemProjector& ProjectorOfSystem(VariableSystem& system) {
    auto* projected = dynamic_cast<ProjectedSystem*>(&system);
    if (!projected) throw Base::InvalidCastException();
    return projected->Projector();
}

}  // namespace

// The domain uses the system's projector rather than one of its own. The base part is built first,
// as C++ builds bases before members, and only then is the kind of the system checked.
ProjectedDomain::ProjectedDomain(VariableSystem& system, Names::INameDomain& key)
    : Detail::ProjectedGraph<DefinedDomain>(system, key), projector_(ProjectorOfSystem(system)) {}

// All domains of one system compare themselves with the same stored value, so no two of them are
// projected at once.
bool ProjectedDomain::IsProjected() const {
    return projector_.ProjectedDomain() == static_cast<const VariableDomain*>(this);
}

void ProjectedDomain::OnSpaceAdding(VariableSpace& s) {
    // The answer is taken once for both halves, so a handler that switches the projected domain
    // meanwhile cannot split them. The full order for a projected domain is: enabling announced,
    // base adding, projector pointed with EnabledChanged, base added, enabled announced. The event
    // is enabling and not adding because the projector is shared with the system's space, which
    // has announced it already.
    const bool projected = IsProjected();
    VariableSpaceProjector& p = SpaceProjectorOf(s);
    if (projected) projector_.SpaceProjectors().OnProjectorEnabling(p);
    ProjectedGraph::OnSpaceAdding(s);
    if (projected) Point(p, &AsProjected(s), true);
}
void ProjectedDomain::OnSpaceAdded(VariableSpace& s) {
    ProjectedGraph::OnSpaceAdded(s);
    if (IsProjected()) projector_.SpaceProjectors().OnProjectorEnabled(SpaceProjectorOf(s));
}
void ProjectedDomain::OnSpaceRemoving(VariableSpace& s) {
    if (IsProjected()) projector_.SpaceProjectors().OnProjectorDisabling(SpaceProjectorOf(s));
    ProjectedGraph::OnSpaceRemoving(s);
}
void ProjectedDomain::OnSpaceRemoved(VariableSpace& s) {
    // The projector is emptied before the base hook, and the disabled event comes last, when the
    // projector no longer points at the part. The system does the opposite and empties it after
    // its announcement.
    const bool projected = IsProjected();
    VariableSpaceProjector& p = SpaceProjectorOf(s);
    if (projected) Point(p, nullptr, true);
    ProjectedGraph::OnSpaceRemoved(s);
    if (projected) projector_.SpaceProjectors().OnProjectorDisabled(p);
}
void ProjectedDomain::OnSpaceRangeAdding(const VariableSpaceRange& r) {
    // One enabling event covers the whole range and is sent before any projector changes.
    // PointRange then raises the events of the single projectors, with enable true.
    const bool projected = IsProjected();
    if (projected) projector_.SpaceProjectors().OnProjectorRangeEnabling(r);
    ProjectedGraph::OnSpaceRangeAdding(r);
    if (projected) PointRange(r, false, true);
}
void ProjectedDomain::OnSpaceRangeAdded(const VariableSpaceRange& r) {
    ProjectedGraph::OnSpaceRangeAdded(r);
    if (IsProjected()) projector_.SpaceProjectors().OnProjectorRangeEnabled(r);
}
void ProjectedDomain::OnSpaceRangeRemoving(const VariableSpaceRange& r) {
    if (IsProjected()) projector_.SpaceProjectors().OnProjectorRangeDisabling(r);
    ProjectedGraph::OnSpaceRangeRemoving(r);
}
void ProjectedDomain::OnSpaceRangeRemoved(const VariableSpaceRange& r) {
    // Here clear and enable are both true: every projector of the range is emptied and raises both
    // of its events before the base layer hears that the range is gone.
    const bool projected = IsProjected();
    if (projected) PointRange(r, true, true);
    ProjectedGraph::OnSpaceRangeRemoved(r);
    if (projected) projector_.SpaceProjectors().OnProjectorRangeDisabled(r);
}

// The inclusion hooks of a projected domain: -ing before the layer below,
// -ed after it.
#define CORVANTA_DOMAIN_RELAY_BEFORE(Hook, Param, Projection, Event, Of)  \
    void ProjectedDomain::Hook(Param item) {                             \
        if (IsProjected()) projector_.Projection().Event(Of(item));       \
        ProjectedGraph::Hook(item);                                      \
    }
// Each use of these macros defines one whole hook. Of turns the item into what the collection
// takes, such as SpaceProjectorOf for a single space. In this form IsProjected is tested after the
// base call, so a switch of domain made during that call counts.
#define CORVANTA_DOMAIN_RELAY_AFTER(Hook, Param, Projection, Event, Of)   \
    void ProjectedDomain::Hook(Param item) {                             \
        ProjectedGraph::Hook(item);                                      \
        if (IsProjected()) projector_.Projection().Event(Of(item));       \
    }
// Range events of the collections take the range of items itself, not a range of projectors, so
// nothing is converted.
#define CORVANTA_SAME(x) (x)

// Inclusion hooks pass on under the same name, while adding and removing a variable or argument in
// a domain becomes enabling and disabling, in keeping with OnSpaceAdding. For OnVariableRemoving,
// for example, the collection gets OnProjectorDisabling with the variable's projector, and then
// the base hook runs. These hooks point no projector; the domain's spaces and variables do that.
CORVANTA_DOMAIN_RELAY_BEFORE(OnSpaceIncluding, VariableSpace&, SpaceProjectors,
                             OnProjectorIncluding, SpaceProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnSpaceIncluded, VariableSpace&, SpaceProjectors, OnProjectorIncluded,
                            SpaceProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnSpaceExcluding, VariableSpace&, SpaceProjectors,
                             OnProjectorExcluding, SpaceProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnSpaceExcluded, VariableSpace&, SpaceProjectors, OnProjectorExcluded,
                            SpaceProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnSpaceRangeIncluding, const VariableSpaceRange&, SpaceProjectors,
                             OnProjectorRangeIncluding, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_AFTER(OnSpaceRangeIncluded, const VariableSpaceRange&, SpaceProjectors,
                            OnProjectorRangeIncluded, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_BEFORE(OnSpaceRangeExcluding, const VariableSpaceRange&, SpaceProjectors,
                             OnProjectorRangeExcluding, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_AFTER(OnSpaceRangeExcluded, const VariableSpaceRange&, SpaceProjectors,
                            OnProjectorRangeExcluded, CORVANTA_SAME)

CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableAdding, Variable&, VariableProjectors, OnProjectorEnabling,
                             VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableAdded, Variable&, VariableProjectors, OnProjectorEnabled,
                            VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableRemoving, Variable&, VariableProjectors,
                             OnProjectorDisabling, VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableRemoved, Variable&, VariableProjectors, OnProjectorDisabled,
                            VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableRangeAdding, const VariableRange&, VariableProjectors,
                             OnProjectorRangeEnabling, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableRangeAdded, const VariableRange&, VariableProjectors,
                            OnProjectorRangeEnabled, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableRangeRemoving, const VariableRange&, VariableProjectors,
                             OnProjectorRangeDisabling, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableRangeRemoved, const VariableRange&, VariableProjectors,
                            OnProjectorRangeDisabled, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableIncluding, Variable&, VariableProjectors,
                             OnProjectorIncluding, VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableIncluded, Variable&, VariableProjectors, OnProjectorIncluded,
                            VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableExcluding, Variable&, VariableProjectors,
                             OnProjectorExcluding, VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableExcluded, Variable&, VariableProjectors, OnProjectorExcluded,
                            VariableProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableRangeIncluding, const VariableRange&, VariableProjectors,
                             OnProjectorRangeIncluding, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableRangeIncluded, const VariableRange&, VariableProjectors,
                            OnProjectorRangeIncluded, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_BEFORE(OnVariableRangeExcluding, const VariableRange&, VariableProjectors,
                             OnProjectorRangeExcluding, CORVANTA_SAME)
CORVANTA_DOMAIN_RELAY_AFTER(OnVariableRangeExcluded, const VariableRange&, VariableProjectors,
                            OnProjectorRangeExcluded, CORVANTA_SAME)

CORVANTA_DOMAIN_RELAY_BEFORE(OnArgumentAdding, VariableArgument&, ArgumentProjectors,
                             OnProjectorEnabling, ArgumentProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnArgumentAdded, VariableArgument&, ArgumentProjectors,
                            OnProjectorEnabled, ArgumentProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnArgumentRemoving, VariableArgument&, ArgumentProjectors,
                             OnProjectorDisabling, ArgumentProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnArgumentRemoved, VariableArgument&, ArgumentProjectors,
                            OnProjectorDisabled, ArgumentProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnArgumentIncluding, VariableArgument&, ArgumentProjectors,
                             OnProjectorIncluding, ArgumentProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnArgumentIncluded, VariableArgument&, ArgumentProjectors,
                            OnProjectorIncluded, ArgumentProjectorOf)
CORVANTA_DOMAIN_RELAY_BEFORE(OnArgumentExcluding, VariableArgument&, ArgumentProjectors,
                             OnProjectorExcluding, ArgumentProjectorOf)
CORVANTA_DOMAIN_RELAY_AFTER(OnArgumentExcluded, VariableArgument&, ArgumentProjectors,
                            OnProjectorExcluded, ArgumentProjectorOf)

#undef CORVANTA_DOMAIN_RELAY_BEFORE
#undef CORVANTA_DOMAIN_RELAY_AFTER

// ---- spaces ---------------------------------------------------------------------------------

VariableSpaceProjector& ProjectedSpace::Projector() const {
    // AssignProjector must have run before this is called. IsPrincipal and IsProjected check the
    // pointer themselves and can be asked earlier.
    CORVANTA_ASSERT(projector_ != nullptr);
    return *projector_;
}
// The principal space is the one that its projector names as Space(); parts in domains share the
// projector without being principal. Before a projector is assigned the answer is false, here and
// in IsProjected, so state hooks that run that early relay nothing.
bool ProjectedSpace::IsPrincipal() const noexcept {
    return projector_ && &projector_->Space() == this;
}
// A projector points at one space at a time, so a principal space and its part in a domain are
// never projected together. This is what keeps their relays from reporting the same change twice.
bool ProjectedSpace::IsProjected() const noexcept {
    return projector_ && projector_->ProjectedSpace() == this;
}
// At this level a space has no part in any domain, whichever one is asked about, so callers must
// be ready for null.
ProjectedSpace* ProjectedSpace::PartIn(const VariableDomain&) const {
    return nullptr;
}
void ProjectedSpace::AssignProjector(std::shared_ptr<VariableSpaceProjector> projector) {
    // A projector is given once and cannot be replaced or cleared. Shared ownership lets a space
    // and its parts in domains hold the same one.
    CORVANTA_ASSERT(!projector_ && projector);
    projector_ = std::move(projector);
}

// Writes a hook that runs the base class first and then raises Event on the item's projector, but
// only while that projector points at this item. A part in a domain that is not projected thus
// stays silent. Spaces, variables and arguments all use it, so it stays defined until the last of
// them.
#define CORVANTA_OWN_RELAY(Class, Base, Hook, Event) \
    void Class::Hook() {                             \
        Base::Hook();                                \
        if (IsProjected()) Projector().Event().Raise(Projector()); \
    }

// OnIncluded and OnExcluded both raise IncludedChanged, so the event tells listeners that
// inclusion changed but not which way. OnExcluded, for example, runs DefinedSpace::OnExcluded()
// and then raises IncludedChanged with the projector as its argument.
CORVANTA_OWN_RELAY(ProjectedSpace, DefinedSpace, OnResolvedChanged, ResolvedChanged)
CORVANTA_OWN_RELAY(ProjectedSpace, DefinedSpace, OnDefinedChanged, DefinedChanged)
CORVANTA_OWN_RELAY(ProjectedSpace, DefinedSpace, OnReferencedChanged, ReferencedChanged)
CORVANTA_OWN_RELAY(ProjectedSpace, DefinedSpace, OnCompleteChanged, CompleteChanged)
CORVANTA_OWN_RELAY(ProjectedSpace, DefinedSpace, OnDegeneratedChanged, DegeneratedChanged)
CORVANTA_OWN_RELAY(ProjectedSpace, DefinedSpace, OnIncluded, IncludedChanged)
CORVANTA_OWN_RELAY(ProjectedSpace, DefinedSpace, OnExcluded, IncludedChanged)

void ProjectedSpace::OnVariableAdding(Variable& v) {
    // The two flags give four cases. A principal, projected space points the projector, announces
    // adding, then calls the base. A principal space that is not projected only announces and
    // calls the base. A projected part announces enabling, calls the base, then points the
    // projector with EnabledChanged. A part that is not projected just calls the base. The flags
    // are read once, so handlers cannot change the case half way.
    VariableProjector& p = VariableProjectorOf(v);
    const bool principal = IsPrincipal();
    const bool projected = IsProjected();
    if (principal && projected) Point(p, &AsProjected(v), false);
    if (principal)
        projector_->VariableProjectors().OnProjectorAdding(p);
    else if (projected)
        projector_->VariableProjectors().OnProjectorEnabling(p);
    DefinedSpace::OnVariableAdding(v);
    // The part's variable is stored only now, so handlers of the enabling event still see the
    // projector without it.
    if (!principal && projected) Point(p, &AsProjected(v), true);
}
void ProjectedSpace::OnVariableAdded(Variable& v) {
    DefinedSpace::OnVariableAdded(v);
    // The generation moves before the projector collections are told, so their handlers run with
    // the new value. It moves whether or not the space is principal or projected.
    IncGeneration();
    if (IsPrincipal())
        projector_->VariableProjectors().OnProjectorAdded(VariableProjectorOf(v));
    else if (IsProjected())
        projector_->VariableProjectors().OnProjectorEnabled(VariableProjectorOf(v));
}
void ProjectedSpace::OnVariableRemoving(Variable& v) {
    // The principal test comes first, so a space that is both principal and projected announces
    // removing; disabling is left to parts.
    if (IsPrincipal())
        projector_->VariableProjectors().OnProjectorRemoving(VariableProjectorOf(v));
    else if (IsProjected())
        projector_->VariableProjectors().OnProjectorDisabling(VariableProjectorOf(v));
    DefinedSpace::OnVariableRemoving(v);
}
void ProjectedSpace::OnVariableRemoved(Variable& v) {
    // A part empties the variable's projector before the base hook, so the disabled event finds it
    // empty. A principal space empties it last, so handlers of the removed event can still reach
    // the variable through it.
    VariableProjector& p = VariableProjectorOf(v);
    const bool principal = IsPrincipal();
    const bool projected = IsProjected();
    if (!principal && projected) Point(p, nullptr, true);
    DefinedSpace::OnVariableRemoved(v);
    DecGeneration();
    if (principal)
        projector_->VariableProjectors().OnProjectorRemoved(p);
    else if (projected)
        projector_->VariableProjectors().OnProjectorDisabled(p);
    if (principal && projected) Point(p, nullptr, false);
}
void ProjectedSpace::OnVariableRangeAdding(const VariableRange& r) {
    // The cases are those of OnVariableAdding. PointRange stores all projectors before its first
    // event, and the collection gets one call for the whole range.
    const bool principal = IsPrincipal();
    const bool projected = IsProjected();
    if (principal && projected) PointRange(r, false, false);
    if (principal)
        projector_->VariableProjectors().OnProjectorRangeAdding(r);
    else if (projected)
        projector_->VariableProjectors().OnProjectorRangeEnabling(r);
    DefinedSpace::OnVariableRangeAdding(r);
    if (!principal && projected) PointRange(r, false, true);
}
void ProjectedSpace::OnVariableRangeAdded(const VariableRange& r) {
    DefinedSpace::OnVariableRangeAdded(r);
    // A principal space announces the range even while a domain is projected, because its
    // projector's collection follows the system's variables in either state.
    if (IsPrincipal())
        projector_->VariableProjectors().OnProjectorRangeAdded(r);
    else if (IsProjected())
        projector_->VariableProjectors().OnProjectorRangeEnabled(r);
}
void ProjectedSpace::OnVariableRangeRemoving(const VariableRange& r) {
    // The announcement goes out while the variables' projectors still point where they did;
    // OnVariableRangeRemoved empties them later.
    if (IsPrincipal())
        projector_->VariableProjectors().OnProjectorRangeRemoving(r);
    else if (IsProjected())
        projector_->VariableProjectors().OnProjectorRangeDisabling(r);
    DefinedSpace::OnVariableRangeRemoving(r);
}
void ProjectedSpace::OnVariableRangeRemoved(const VariableRange& r) {
    // Both flags are read before any event, because emptying projectors runs handlers. At most one
    // of the two PointRange calls runs: the first for a projected part, the last for a projected
    // principal space, and neither when the space is not projected.
    const bool principal = IsPrincipal();
    const bool projected = IsProjected();
    if (!principal && projected) PointRange(r, true, true);
    DefinedSpace::OnVariableRangeRemoved(r);
    if (principal)
        projector_->VariableProjectors().OnProjectorRangeRemoved(r);
    else if (projected)
        projector_->VariableProjectors().OnProjectorRangeDisabled(r);
    if (principal && projected) PointRange(r, true, false);
}

// Inclusion and state of the space's variables and arguments: while the
// space is projected, to its projector's projections; -ing before the layer
// below, -ed and the state hooks after it.
#define CORVANTA_SPACE_RELAY_BEFORE(Hook, Param, Projection, Event, Of) \
    void ProjectedSpace::Hook(Param item) {                            \
        if (IsProjected()) projector_->Projection().Event(Of(item));    \
        DefinedSpace::Hook(item);                                      \
    }
// Unlike the added and removed hooks, these ask only for IsProjected. A principal space that has
// given way to its part in a domain relays none of them, since the part does so itself.
#define CORVANTA_SPACE_RELAY_AFTER(Hook, Param, Projection, Event, Of)  \
    void ProjectedSpace::Hook(Param item) {                            \
        DefinedSpace::Hook(item);                                      \
        if (IsProjected()) projector_->Projection().Event(Of(item));    \
    }

// These tell the collections of the space's projector, on top of what the graph hooks tell those
// of the system projector. For OnVariableIncluded the base hook runs, then the variable's
// projector is passed to OnProjectorIncluded. Completeness has one more path: ProjectedSystem
// tells the same collections about variables and arguments whose projectors are not enabled.
CORVANTA_SPACE_RELAY_BEFORE(OnVariableIncluding, Variable&, VariableProjectors,
                            OnProjectorIncluding, VariableProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnVariableIncluded, Variable&, VariableProjectors, OnProjectorIncluded,
                           VariableProjectorOf)
CORVANTA_SPACE_RELAY_BEFORE(OnVariableExcluding, Variable&, VariableProjectors,
                            OnProjectorExcluding, VariableProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnVariableExcluded, Variable&, VariableProjectors, OnProjectorExcluded,
                           VariableProjectorOf)
CORVANTA_SPACE_RELAY_BEFORE(OnVariableRangeIncluding, const VariableRange&, VariableProjectors,
                            OnProjectorRangeIncluding, CORVANTA_SAME)
CORVANTA_SPACE_RELAY_AFTER(OnVariableRangeIncluded, const VariableRange&, VariableProjectors,
                           OnProjectorRangeIncluded, CORVANTA_SAME)
CORVANTA_SPACE_RELAY_BEFORE(OnVariableRangeExcluding, const VariableRange&, VariableProjectors,
                            OnProjectorRangeExcluding, CORVANTA_SAME)
CORVANTA_SPACE_RELAY_AFTER(OnVariableRangeExcluded, const VariableRange&, VariableProjectors,
                           OnProjectorRangeExcluded, CORVANTA_SAME)
CORVANTA_SPACE_RELAY_AFTER(OnVariableResolvedChanged, Variable&, VariableProjectors,
                           OnProjectorResolvedChanged, VariableProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnVariableDefinedChanged, Variable&, VariableProjectors,
                           OnProjectorDefinedChanged, VariableProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnVariableConnectedChanged, Variable&, VariableProjectors,
                           OnProjectorConnectedChanged, VariableProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnVariableReferencedChanged, Variable&, VariableProjectors,
                           OnProjectorReferencedChanged, VariableProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnVariableCompleteChanged, Variable&, VariableProjectors,
                           OnProjectorCompleteChanged, VariableProjectorOf)

CORVANTA_SPACE_RELAY_AFTER(OnArgumentCompleteChanged, VariableArgument&, ArgumentProjectors,
                           OnProjectorCompleteChanged, ArgumentProjectorOf)
CORVANTA_SPACE_RELAY_BEFORE(OnArgumentIncluding, VariableArgument&, ArgumentProjectors,
                            OnProjectorIncluding, ArgumentProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnArgumentIncluded, VariableArgument&, ArgumentProjectors,
                           OnProjectorIncluded, ArgumentProjectorOf)
CORVANTA_SPACE_RELAY_BEFORE(OnArgumentExcluding, VariableArgument&, ArgumentProjectors,
                            OnProjectorExcluding, ArgumentProjectorOf)
CORVANTA_SPACE_RELAY_AFTER(OnArgumentExcluded, VariableArgument&, ArgumentProjectors,
                           OnProjectorExcluded, ArgumentProjectorOf)

#undef CORVANTA_SPACE_RELAY_BEFORE
#undef CORVANTA_SPACE_RELAY_AFTER
#undef CORVANTA_SAME

// Arguments come and go: a principal space lists them added and removed, a
// projected part enabled and disabled.
void ProjectedSpace::OnArgumentAdding(VariableArgument& a) {
    // Only the collection is told here. Pointing an argument's projector is left to the variable
    // that holds it, in ProjectedVariable::OnArgumentAdding.
    if (IsPrincipal())
        projector_->ArgumentProjectors().OnProjectorAdding(ArgumentProjectorOf(a));
    else if (IsProjected())
        projector_->ArgumentProjectors().OnProjectorEnabling(ArgumentProjectorOf(a));
    DefinedSpace::OnArgumentAdding(a);
}
void ProjectedSpace::OnArgumentAdded(VariableArgument& a) {
    // Unlike OnVariableAdded, this leaves the generation alone, so a listener cannot tell from
    // that count that an argument came or went.
    DefinedSpace::OnArgumentAdded(a);
    if (IsPrincipal())
        projector_->ArgumentProjectors().OnProjectorAdded(ArgumentProjectorOf(a));
    else if (IsProjected())
        projector_->ArgumentProjectors().OnProjectorEnabled(ArgumentProjectorOf(a));
}
void ProjectedSpace::OnArgumentRemoving(VariableArgument& a) {
    if (IsPrincipal())
        projector_->ArgumentProjectors().OnProjectorRemoving(ArgumentProjectorOf(a));
    else if (IsProjected())
        projector_->ArgumentProjectors().OnProjectorDisabling(ArgumentProjectorOf(a));
    DefinedSpace::OnArgumentRemoving(a);
}
void ProjectedSpace::OnArgumentRemoved(VariableArgument& a) {
    // AssignProjector offers no way to clear a projector, so the argument still has its own after
    // the base hook and can be looked up this late.
    DefinedSpace::OnArgumentRemoved(a);
    if (IsPrincipal())
        projector_->ArgumentProjectors().OnProjectorRemoved(ArgumentProjectorOf(a));
    else if (IsProjected())
        projector_->ArgumentProjectors().OnProjectorDisabled(ArgumentProjectorOf(a));
}

// ---- variables ---------------------------------------------------------------------------------

VariableProjector& ProjectedVariable::Projector() {
    // The cast to const picks the other overload; without it the call would come back here without
    // end. The assertion then stands in one place.
    return static_cast<const ProjectedVariable&>(*this).Projector();
}
VariableProjector& ProjectedVariable::Projector() const {
    CORVANTA_ASSERT(projector_ != nullptr);
    return *projector_;
}
// Works as for spaces: a variable's parts in domains share its projector without being principal,
// and a variable with no projector yet answers false.
bool ProjectedVariable::IsPrincipal() const noexcept {
    return projector_ && &projector_->GetVariable() == this;
}
// OnArgumentAdding and OnArgumentRemoved rely on this test to decide whether the arguments'
// projectors are theirs to point.
bool ProjectedVariable::IsProjected() const noexcept {
    return projector_ && projector_->ProjectedVariable() == this;
}
// Like a space, a variable has no part in a domain at this level and answers null.
ProjectedVariable* ProjectedVariable::PartIn(const VariableDomain&) const {
    return nullptr;
}
void ProjectedVariable::AssignProjector(std::shared_ptr<VariableProjector> projector) {
    // The assertion demands a projector and refuses a second one, so the projector that
    // Projector() returns stays the same for the variable's life.
    CORVANTA_ASSERT(!projector_ && projector);
    projector_ = std::move(projector);
}

// Variables relay a connected state, which spaces lack, and no degenerated one. Only the
// variable's own projector is told here; the collections hear of the same changes from the space
// and graph hooks.
CORVANTA_OWN_RELAY(ProjectedVariable, DefinedVariable, OnResolvedChanged, ResolvedChanged)
CORVANTA_OWN_RELAY(ProjectedVariable, DefinedVariable, OnDefinedChanged, DefinedChanged)
CORVANTA_OWN_RELAY(ProjectedVariable, DefinedVariable, OnConnectedChanged, ConnectedChanged)
CORVANTA_OWN_RELAY(ProjectedVariable, DefinedVariable, OnReferencedChanged, ReferencedChanged)
CORVANTA_OWN_RELAY(ProjectedVariable, DefinedVariable, OnCompleteChanged, CompleteChanged)
CORVANTA_OWN_RELAY(ProjectedVariable, DefinedVariable, OnIncluded, IncludedChanged)
CORVANTA_OWN_RELAY(ProjectedVariable, DefinedVariable, OnExcluded, IncludedChanged)

void ProjectedVariable::OnArgumentAdding(VariableArgument& a) {
    // A projected principal variable points the argument's projector before the base hook and
    // without EnabledChanged; a projected part does so after it, with EnabledChanged. A variable
    // that is not projected leaves the projector alone.
    VariableArgumentProjector& p = ArgumentProjectorOf(a);
    const bool principal = IsPrincipal();
    const bool projected = IsProjected();
    if (principal && projected) Point(p, &AsProjected(a), false);
    DefinedVariable::OnArgumentAdding(a);
    if (!principal && projected) Point(p, &AsProjected(a), true);
}
void ProjectedVariable::OnArgumentRemoved(VariableArgument& a) {
    // The order is turned round from adding: a part empties the projector before the base hook,
    // the principal variable after it. The flags are read first, since handlers run by the first
    // Point could change what they would answer.
    VariableArgumentProjector& p = ArgumentProjectorOf(a);
    const bool principal = IsPrincipal();
    const bool projected = IsProjected();
    if (!principal && projected) Point(p, nullptr, true);
    DefinedVariable::OnArgumentRemoved(a);
    if (principal && projected) Point(p, nullptr, false);
}

// ---- arguments ------------------------------------------------------------------------------------

VariableArgumentProjector& ProjectedArgument::Projector() const {
    CORVANTA_ASSERT(projector_ != nullptr);
    return *projector_;
}
// Items are compared by address, so two arguments with equal content are still told apart.
bool ProjectedArgument::IsPrincipal() const noexcept {
    return projector_ && &projector_->Argument() == this;
}
// Can be true for the system's argument or for its part in the projected domain, but not for both,
// as one projector stores one target.
bool ProjectedArgument::IsProjected() const noexcept {
    return projector_ && projector_->ProjectedArgument() == this;
}
// Null for every domain, as with spaces and variables.
ProjectedArgument* ProjectedArgument::PartIn(const VariableDomain&) const {
    return nullptr;
}
void ProjectedArgument::AssignProjector(std::shared_ptr<VariableArgumentProjector> projector) {
    // This must happen before the argument reaches the adding hooks of a graph, space or variable,
    // because these look it up through ArgumentProjectorOf, which ends in the assertion that a
    // projector is there.
    CORVANTA_ASSERT(!projector_ && projector);
    projector_ = std::move(projector);
}

// Arguments report just completeness and inclusion, each on their own projector. An argument in a
// domain that is not projected runs the base hooks and raises nothing.
CORVANTA_OWN_RELAY(ProjectedArgument, DefinedArgument, OnCompleteChanged, CompleteChanged)
CORVANTA_OWN_RELAY(ProjectedArgument, DefinedArgument, OnIncluded, IncludedChanged)
CORVANTA_OWN_RELAY(ProjectedArgument, DefinedArgument, OnExcluded, IncludedChanged)

#undef CORVANTA_OWN_RELAY

}  // namespace Corvanta::Variables
