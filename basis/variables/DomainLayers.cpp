/*
 * Builds and drops a sub-model's parts of a model's spaces, variables and arguments. Resolve on a
 * principal's part collection finds the part for a domain or makes it, the space part before the
 * variable part. Each part takes over its principal's projector and reports its activation and
 * deactivation to the principal's Parts(). The coherent layer ties the parts to the computation
 * graph: it makes computation spaces and units on first request and moves the principal unit's
 * entry for the sub-domain through matching states. The domain layer removes a part once it is
 * neither referenced nor allocated, and then its space if that is left empty.
 */
#include "basis/variables/DomainLayers.h"

#include "basis/base/Errors.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableDependencies.h"
#include "basis/variables/VariableGraph.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"

namespace Corvanta::Variables {

namespace {

const char* const Optimized = "The requested feature is not supported due to an optimization applied";

// Being [[noreturn]], this lets the unit map methods below that return a value consist of this
// call alone.
[[noreturn]] void Optimization() {
    throw Base::NotSupportedException(Optimized);
}

// Runs before the checked pointer is dereferenced, so a failed lookup or cast ends in an assertion
// and not in a null access.
void AssertParent(const void* parent) {
    if (!parent) Base::ThrowAssertion("parent != null");
}

LC::CompDomain& CompDomainOf(ResultantDomain& domain) {
    return domain.CompDomain();
}

// The part keeps its principal (DomainLayers.h).
template <class Principal>
std::shared_ptr<Principal> Keep(Principal& principal) {
    // The principal must already be held by a shared_ptr, since shared_from_this needs an owner to
    // share with.
    return std::static_pointer_cast<Principal>(principal.shared_from_this());
}

}  // namespace

// ---- part collections --------------------------------------------------------------------

DomainSpace* PrincipalSpace::VariableSpacePart::Item(const VariableDomain& domain) const {
    return ItemAs<DomainSpace>(domain);
}

// With an existing part nothing is created or added. Otherwise the new space gets the principal's
// key and joins the domain before it is returned. The cast is by reference, so a domain that makes
// another kind of space ends in std::bad_cast.
DomainSpace& PrincipalSpace::VariableSpacePart::Resolve(ResultantDomain& domain) {
    if (DomainSpace* part = Item(domain)) return *part;
    VariableSpacePtr space = Detail::ItemAccess::CreateSpace(domain, owner_.Key());
    domain.AddSpace(space);
    return dynamic_cast<DomainSpace&>(*space);
}

DomainVariable* PrincipalVariable::VariablePart::Item(const VariableDomain& domain) const {
    return ItemAs<DomainVariable>(domain);
}

// The space part is resolved first, so asking for a variable's part may add two items to the
// domain: the space, then the variable under the principal's key. The created item is checked for
// null before AddVariable sees it.
DomainVariable& PrincipalVariable::VariablePart::Resolve(ResultantDomain& domain) {
    if (DomainVariable* part = Item(domain)) return *part;
    auto& principalSpace = dynamic_cast<PrincipalSpace&>(owner_.Space());
    DomainSpace& space = principalSpace.Parts().Resolve(domain);
    VariablePtr variable = space.CreateItem(owner_.Key()).Variable;
    AssertParent(variable.get());
    space.AddVariable(variable);
    return dynamic_cast<DomainVariable&>(*variable);
}

// Arguments have a lookup but no Resolve here; their parts come from
// DomainVariable::CreateArgument.
DomainArgument* PrincipalArgument::ArgumentPart::Item(const VariableDomain& domain) const {
    return ItemAs<DomainArgument>(domain);
}

// ---- Partial -------------------------------------------------------------------------------

PartialArgument::PartialArgument(Variable& variable, ResultantDomain& domain,
                                 ResultantArgument& principal)
    : ProjectedArgument(variable), domain_(domain), principal_(Keep(principal)) {
    AssignProjector(principal.ProjectorPtr());
}

void PartialArgument::OnActivating() {
    ProjectedArgument::OnActivating();
    // An argument's own attachment takes its first count, so the
    // principal's share is one more count while the principal is
    // incomplete; the principal's completion takes it (OnCompleteChanged).
    principal_->Parts().CallAdding(domain_, *this, false);
    if (!principal_->IsComplete()) UnsetComplete();
}

void PartialArgument::OnActivated() {
    ProjectedArgument::OnActivated();
    principal_->Parts().CallAdded(*this);
}

// CallRemoving and CallRemoved both run from this one step, on either side of the base call, while
// spaces and variables spread them over OnDeactivating and OnDeactivated. The false matches the
// one given to CallAdding: the principal's completeness does not travel through these calls for
// arguments.
void PartialArgument::OnDeactivated() {
    principal_->Parts().CallRemoving(*this);
    ProjectedArgument::OnDeactivated();
    principal_->Parts().CallRemoved(domain_, *this, false);
}

PartialSpace::PartialSpace(ResultantDomain& domain, Names::INameSpace& key, ResultantSpace& principal)
    : ProjectedSpace(domain, key), domain_(domain), principal_(Keep(principal)) {
    AssignProjector(principal.ProjectorPtr());
}

// The principal hears of the part after the base step, together with its own completeness at this
// moment.
void PartialSpace::OnActivating() {
    ProjectedSpace::OnActivating();
    principal_->Parts().CallAdding(domain_, *this, principal_->IsComplete());
}

void PartialSpace::OnActivated() {
    ProjectedSpace::OnActivated();
    principal_->Parts().CallAdded(*this);
}

void PartialSpace::OnDeactivating() {
    ProjectedSpace::OnDeactivating();
    principal_->Parts().CallRemoving(*this);
}

// Completeness is read again here and not remembered from the activation. A principal that was
// incomplete then and has completed since gives false to CallAdding and true to CallRemoved.
void PartialSpace::OnDeactivated() {
    ProjectedSpace::OnDeactivated();
    principal_->Parts().CallRemoved(domain_, *this, principal_->IsComplete());
}

// The domain is taken from the space's graph, which must be a ResultantDomain or the reference
// cast throws. The space must already be owned by a shared_ptr.
PartialVariable::PartialVariable(VariableSpace& space, Names::INamed& key,
                                 ResultantVariable& principal)
    : ProjectedVariable(space, key),
      domain_(dynamic_cast<ResultantDomain&>(space.Graph())),
      principal_(Keep(principal)),
      home_(space.shared_from_this()) {
    AssignProjector(principal.ProjectorPtr());
}

void PartialVariable::OnActivating() {
    ProjectedVariable::OnActivating();
    principal_->Parts().CallAdding(domain_, *this, principal_->IsComplete());
}

void PartialVariable::OnActivated() {
    ProjectedVariable::OnActivated();
    principal_->Parts().CallAdded(*this);
}

void PartialVariable::OnDeactivating() {
    ProjectedVariable::OnDeactivating();
    principal_->Parts().CallRemoving(*this);
}

void PartialVariable::OnDeactivated() {
    ProjectedVariable::OnDeactivated();
    principal_->Parts().CallRemoved(domain_, *this, principal_->IsComplete());
}

// ---- Coherent ---------------------------------------------------------------------------------

CoherentSpace::~CoherentSpace() {
    // The pointer is null when CompSpace() was not called, as the computation space is made on
    // demand.
    if (compSpace_) compSpace_->Detach();
}

// The new space hangs under the root space of the sub-model's computation domain; later calls
// return the same one.
CoherentSpace::SubSpace& CoherentSpace::CompSpace() {
    if (!compSpace_) compSpace_ = SubSpace::Make(
            std::static_pointer_cast<LC::CompSpace>(CompDomainOf(Domain()).SpacePtr()), *this);
    return *compSpace_;
}

namespace {
// Null for a variable that is not a part, which turns the four steps below into no-ops for it.
LC::CompUnit* PrincipalUnitOf(Variable& variable) {
    auto* part = dynamic_cast<PartialVariable*>(&variable);
    return part ? part->Principal().Unit() : nullptr;
}
}  // namespace

// The four steps move one entry of the principal's unit, the one for this domain, through
// activating, activated, deactivating and deactivated. The two activation steps get it with
// Request, the two deactivation steps with PartOf; a null entry skips the step.
void CoherentSpace::PreActivate(Variable& variable) {
    if (LC::CompUnit* unit = PrincipalUnitOf(variable)) {
        auto partials = unit->Partials();
        if (LC::UnitPart* entry = partials.Request(CompDomainOf(Domain()))) partials.SetActivating(entry);
    }
}

void CoherentSpace::Activate(Variable& variable) {
    if (LC::CompUnit* unit = PrincipalUnitOf(variable)) {
        auto partials = unit->Partials();
        if (LC::UnitPart* entry = partials.Request(CompDomainOf(Domain()))) partials.SetActivated(entry);
    }
}

void CoherentSpace::PreDeactivate(Variable& variable) {
    if (LC::CompUnit* unit = PrincipalUnitOf(variable)) {
        auto partials = unit->Partials();
        if (LC::UnitPart* entry = partials.PartOf(&CompDomainOf(Domain())))
            partials.SetDeactivating(entry);
    }
}

void CoherentSpace::Deactivate(Variable& variable) {
    if (LC::CompUnit* unit = PrincipalUnitOf(variable)) {
        auto partials = unit->Partials();
        if (LC::UnitPart* entry = partials.PartOf(&CompDomainOf(Domain())))
            partials.SetDeactivated(entry);
    }
}

// In each of these hooks the base layer acts first and the principal unit's entry follows.
void CoherentSpace::OnVariableIncluding(Variable& variable) {
    PartialSpace::OnVariableIncluding(variable);
    PreActivate(variable);
}
void CoherentSpace::OnVariableIncluded(Variable& variable) {
    PartialSpace::OnVariableIncluded(variable);
    Activate(variable);
}
void CoherentSpace::OnVariableExcluding(Variable& variable) {
    PartialSpace::OnVariableExcluding(variable);
    PreDeactivate(variable);
}
void CoherentSpace::OnVariableExcluded(Variable& variable) {
    PartialSpace::OnVariableExcluded(variable);
    Deactivate(variable);
}
// The range hooks must repeat what the single ones do for each variable, or parts added or removed
// as a range would leave their unit entries in the old state.
void CoherentSpace::OnVariableRangeIncluding(const VariableRange& variables) {
    PartialSpace::OnVariableRangeIncluding(variables);
    for (const VariablePtr& v : variables) PreActivate(*v);
}
void CoherentSpace::OnVariableRangeIncluded(const VariableRange& variables) {
    PartialSpace::OnVariableRangeIncluded(variables);
    for (const VariablePtr& v : variables) Activate(*v);
}
void CoherentSpace::OnVariableRangeExcluding(const VariableRange& variables) {
    PartialSpace::OnVariableRangeExcluding(variables);
    for (const VariablePtr& v : variables) PreDeactivate(*v);
}
void CoherentSpace::OnVariableRangeExcluded(const VariableRange& variables) {
    PartialSpace::OnVariableRangeExcluded(variables);
    for (const VariablePtr& v : variables) Deactivate(*v);
}

CoherentVariable::~CoherentVariable() {
    if (compSpace_) compSpace_->Detach();
}

// The first request may build a chain: the space's computation space, the variable's under it,
// then the unit. The unit can be replaced, because after its Remove the next call makes a new one,
// so don't hold the pointer across a removal.
LC::CompUnit* CoherentVariable::Unit() {
    if (!compSpace_) {
        auto& space = dynamic_cast<CoherentSpace&>(Space());
        CoherentSpace::SubSpace& parent = space.CompSpace();
        compSpace_ = std::make_shared<SubSpace>(
            std::static_pointer_cast<LC::CompSpace>(parent.shared_from_this()), *this);
        // Runs after make_shared has finished, because shared_from_this does not work inside the
        // constructor.
        compSpace_->Initialize();
    }
    return &compSpace_->VariableUnit();
}

// ---- Domain ------------------------------------------------------------------------------------

DomainSpace::DomainSpace(ResultantDomain& domain, Names::INameSpace& key, ResultantSpace& principal)
    : CoherentSpace(domain, key, principal) {}

// The principal is looked up by the same key in the graph of the principal space. A missing
// variable and one of another type both give null here and end in the assertion.
VariablePtr DomainSpace::CreateVariable(Names::INamed& item) {
    auto principal =
        std::dynamic_pointer_cast<ResultantVariable>(Principal().Graph().Variables().Item(&item));
    AssertParent(principal.get());
    return MakeVariableItem<DomainVariable>(*this, item, *principal);
}

// The space part leaves its graph only when it is unreferenced, unallocated, active and empty. If
// the last reference goes while one variable remains, it stays, and the removal of that variable
// repeats the test.
void DomainSpace::OnReferencedChanged() {
    CoherentSpace::OnReferencedChanged();
    if (!IsReferenced() && !IsAllocated() && IsActive() && Variables().Count() == 0)
        Graph().RemoveSpace(shared_from_this());
}

void DomainVariable::OnReferencedChanged() {
    CoherentVariable::OnReferencedChanged();
    if (IsReferenced() || IsAllocated() || !IsActive()) return;
    // Holds the variable through RemoveVariable, which may drop the last other owner while this
    // method is still running.
    const VariablePtr keep = shared_from_this();
    VariableSpace& space = Space();
    space.RemoveVariable(keep);
    // With two variables in the space, removing the first leaves a count of 1 and the space stays;
    // removing the second brings it to 0 and the space goes too.
    if (!space.IsReferenced() && !space.IsAllocated() && space.IsActive() &&
        space.Variables().Count() == 0)
        space.Graph().RemoveSpace(space.shared_from_this());
}

// The unit passed in is not used. The part is built from the argument of the principal variable,
// which must therefore exist already.
VariableArgumentPtr DomainVariable::CreateArgument(LC::CompUnit&) {
    auto principal = std::dynamic_pointer_cast<ResultantArgument>(Principal().Argument());
    AssertParent(principal.get());
    return MakeVariableItem<DomainArgument>(*this, Domain(), *principal);
}

// ---- computation spaces and units of parts ---------------------------------------------------------

CoherentSpace::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner)
    : ResolventSpace::SubSpace(std::move(parent), owner), map_(std::make_unique<UnitMap>(*this)) {}

CoherentSpace::SubSpace::~SubSpace() = default;

// Create the space through here: a plain make_shared would leave out Initialize.
std::shared_ptr<CoherentSpace::SubSpace> CoherentSpace::SubSpace::Make(
    std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner) {
    auto space = std::make_shared<SubSpace>(std::move(parent), owner);
    space->Initialize();
    return space;
}

LC::CompUnitMap& CoherentSpace::SubSpace::Units() {
    return *map_;
}

// Of this map's operations only Resolve works; counting, lookup, allocation and enumeration throw.
std::int32_t CoherentSpace::SubSpace::UnitMap::Count() const {
    Optimization();
}
LC::CompUnit* CoherentSpace::SubSpace::UnitMap::Item(std::string_view) const {
    Optimization();
}
// Does no lookup of its own: two calls with the same name ask for two units.
LC::CompUnit* CoherentSpace::SubSpace::UnitMap::Resolve(std::string_view name) {
    auto self = std::static_pointer_cast<CoherentSpace::SubSpace>(space_.shared_from_this());
    return LC::CreateUnit<CoherentSpace::SubSpace::Unit>(std::move(self),
                                                         Names::NamePath::FromString(name));
}
LC::CompUnit* CoherentSpace::SubSpace::UnitMap::Allocate(std::string_view) {
    Optimization();
}
std::unique_ptr<LC::CompUnitEnumerator> CoherentSpace::SubSpace::UnitMap::GetSubEnumerator() const {
    Optimization();
}

// Re-binds the unit when its own expression changes. The variable of the principal unit, found
// through Whole(), is translated into its part in this unit's domain. If the principal is bound to
// V and the domain holds part P of V, the unit gets P; without such a part it gets null. Item is
// used and not Resolve, so binding does not create parts.
void CoherentSpace::SubSpace::Unit::OnNotification(const LC::UnitNotice& notice) {
    ReferentSpace::SubSpace::Unit::OnNotification(notice);
    if (notice.unit != this || notice.key != LC::CompUnitKey::ExprChanged) return;
    auto* principal = dynamic_cast<BasicSpace::SubSpace::Unit*>(Whole());
    auto* variable = principal ? dynamic_cast<PrincipalVariable*>(principal->GetVariable().get()) : nullptr;
    if (variable) {
        VariableDomain* domain = BasicDomain::SubDomain::VariableDomainOf(Domain());
        Variable* part = domain ? variable->Parts().Item(*domain) : nullptr;
        SetVariable(part ? part->shared_from_this() : nullptr);
    } else if (GetVariable()) {
        SetVariable(nullptr);
    }
}

CoherentVariable::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner)
    : DefinedVariable::SubSpace(std::move(parent), owner), map_(std::make_unique<UnitMap>(*this)) {}

CoherentVariable::SubSpace::~SubSpace() = default;

LC::CompUnitMap& CoherentVariable::SubSpace::Units() {
    return *map_;
}

// unit_ is a plain pointer that Remove sets back to null, which is what makes the next request
// create a fresh unit.
CoherentVariable::SubSpace::Unit& CoherentVariable::SubSpace::VariableUnit() {
    if (!unit_) {
        auto self = std::static_pointer_cast<SubSpace>(shared_from_this());
        unit_ = LC::CreateUnit<Unit>(std::move(self));
    }
    return *unit_;
}

// Every such unit has the same fixed name; the text that tells them apart comes from
// OwnEncodedName.
CoherentVariable::SubSpace::Unit::Unit(std::shared_ptr<CoherentVariable::SubSpace> space)
    : DefinedVariable::SubSpace::Unit(std::move(space), "(part)") {}

// Without a variable the result is an empty text, not an empty optional.
std::optional<std::string> CoherentVariable::SubSpace::Unit::OwnEncodedName() const {
    Variable* variable = GetVariable();
    return variable ? variable->ToString() : std::string();
}

void CoherentVariable::SubSpace::Unit::Remove() {
    // The cast relies on the constructor, which accepts only this kind of space.
    auto& home = static_cast<CoherentVariable::SubSpace&>(*Space());
    // Cleared before the base removal, so the space does not hand out a unit that is going. The
    // comparison leaves unit_ alone if it already points to another unit.
    if (home.unit_ == this) home.unit_ = nullptr;
    DomainUnit::Remove();
}

LC::CompUnit* CoherentVariable::SubSpace::UnitMap::Resolve(std::string_view) {
    Optimization();
}
LC::CompUnit* CoherentVariable::SubSpace::UnitMap::Allocate(std::string_view) {
    Optimization();
}
// Unlike the space's map, this one answers with null and does not throw, so a caller must check
// for a missing enumerator.
std::unique_ptr<LC::CompUnitEnumerator> CoherentVariable::SubSpace::UnitMap::GetSubEnumerator() const {
    return nullptr;
}

}  // namespace Corvanta::Variables
