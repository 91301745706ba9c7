/*
 * Ties variable spaces, variables and domains to the computation system by giving each a
 * computation space or domain that points back to its owner. A parameter unit in a ComputableSpace
 * registers itself in its space's table when created and follows a name reference: when the name's
 * target changes, the unit is bound to that target's variable and gets an expression for the
 * variable's unit. Unit notices also drive counters, from which the owners learn whether they are
 * resolved, and reference counts on the variables and spaces in use. Lookups by name start in the
 * nearest table and fall back to the parent.
 */
#include "basis/variables/ComputationSpaces.h"

#include "basis/base/Errors.h"
#include "basis/names/NameConvert.h"
#include "basis/variables/DomainLayers.h"
#include "basis/variables/VariableConverters.h"
#include "basis/variables/VariableDomainTag.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/ArrayExprs.h"

namespace Corvanta::Variables {

namespace {

// Yields the units of a list once.
class ListEnumerator final : public LC::CompUnitEnumerator {
public:
    explicit ListEnumerator(std::vector<LC::CompUnit*> units) : units_(std::move(units)) {}
    // at_ is one-based and starts before the first unit. With two units, MoveNext returns true at
    // 1 and 2 and false at 3, and Current throws at 0 and 3. The list holds plain pointers, so it
    // keeps no unit alive.
    bool MoveNext() override { return ++at_ <= units_.size(); }
    LC::CompUnit* Current() const override {
        if (at_ == 0 || at_ > units_.size()) throw Base::InvalidOperationException();
        return units_[at_ - 1];
    }

private:
    std::vector<LC::CompUnit*> units_;
    std::size_t at_ = 0;
};

Names::NamePathPtr ParsePath(std::string_view name) {
    return Names::NamePath::FromString(name);
}

}  // namespace

// ---- domains -------------------------------------------------------------------------

BasicDomain::SubDomain::SubDomain(LC::CompSystem& system, VariableDomain& owner)
    : LC::CompDomain(system, &system.RootDomain()), owner_(owner) {}

// Keys are compared by address, not by content. The result is a VariableDomain pointer turned into
// void, so a caller has to cast it back to exactly that type.
const void* BasicDomain::SubDomain::GetTag(const void* key) const noexcept {
    return key == &VariableDomainTag::Instance() ? static_cast<const void*>(&owner_) : nullptr;
}

// Null, or a domain of another class, gives null, so callers can pass any domain and test the
// result.
VariableDomain* BasicDomain::SubDomain::VariableDomainOf(LC::CompDomain* domain) noexcept {
    auto* sub = dynamic_cast<SubDomain*>(domain);
    return sub ? &sub->owner_ : nullptr;
}

// ---- a space's computation space -------------------------------------------------------

BasicSpace::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner)
    : LC::CompSpace(std::move(parent)), owner_(&owner) {}

// The base part is built before name_, so the owner is already set when CalculateName asks for it.
SignedSpace::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner)
    : ReferentSpace::SubSpace(std::move(parent), owner), name_(CalculateName()) {}

std::string SignedSpace::SubSpace::CalculateName() const {
    const VariableSpace* owner = Owner();
    return (owner ? owner->ToString() : std::string()) + ".(section)";
}

void SignedSpace::SubSpace::SetName(std::string text) {
    if (text == name_) return;
    // The notices bracket the assignment: a listener to the first still sees the old name. An
    // equal name returned above raises neither.
    CallNameChanging();
    name_ = std::move(text);
    CallNameChanged();
}

void ResolventSpace::SubSpace::SetResolved(bool value) {
    if (auto* owner = dynamic_cast<ResolventSpace*>(Owner())) owner->SetResolved(value);
}

// The space is resolved while resolvedCount_ equals totalCount_, and a new unit starts unresolved.
// The test uses the total before the increment: going from 2 of 2 to 2 of 3 reports false, while
// going from 1 of 2 to 1 of 3 reports nothing, as the space was unresolved already.
void ResolventSpace::SubSpace::OnUnitCreated(LC::CompUnit& unit) {
    SignedSpace::SubSpace::OnUnitCreated(unit);
    if (resolvedCount_ == totalCount_++) SetResolved(false);
}
// Reports true when the unit that leaves was the only unresolved one: 2 of 3 becomes 2 of 2.
// resolvedCount_ is not touched here, so the counts stay in step only if a traced unit is untraced
// before it is removed.
void ResolventSpace::SubSpace::OnUnitRemoved(LC::CompUnit& unit) {
    SignedSpace::SubSpace::OnUnitRemoved(unit);
    if (totalCount_-- == resolvedCount_ + 1) SetResolved(true);
}
void ResolventSpace::SubSpace::OnUnitTraced(LC::CompUnit& unit) {
    SignedSpace::SubSpace::OnUnitTraced(unit);
    if (++resolvedCount_ == totalCount_) SetResolved(true);
}
// The comparison sees the count before the decrement, so false is reported just on the step away
// from complete, such as 3 of 3 to 2 of 3.
void ResolventSpace::SubSpace::OnUnitUntraced(LC::CompUnit& unit) {
    SignedSpace::SubSpace::OnUnitUntraced(unit);
    if (resolvedCount_-- == totalCount_) SetResolved(false);
}
// A branched unit counts as resolved exactly as a traced one does, so a unit that is both counts
// twice unless one state is left before the other is entered.
void ResolventSpace::SubSpace::OnUnitBranched(LC::CompUnit& unit) {
    OnUnitTraced(unit);
}
void ResolventSpace::SubSpace::OnUnitUnbranched(LC::CompUnit& unit) {
    OnUnitUntraced(unit);
}

ComputableSpace::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner)
    : ResolventSpace::SubSpace(std::move(parent), owner),
      scope_(owner.Key()),
      map_(std::make_unique<UnitMap>(*this)) {}

std::shared_ptr<ComputableSpace::SubSpace> ComputableSpace::SubSpace::Make(
    std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner) {
    auto space = std::make_shared<SubSpace>(std::move(parent), owner);
    // Initialize runs after make_shared has returned, when shared_from_this already works. A space
    // built through the constructor alone has not been initialized, so use Make.
    space->Initialize();
    return space;
}

LC::CompUnitMap& ComputableSpace::SubSpace::Units() {
    return *map_;
}

// Several units can stand under one path; the one registered earliest wins. With standardOnly,
// units in another state are passed over, and the result is null if no standard one is left.
ComputableSpace::SubSpace::Unit* ComputableSpace::SubSpace::GetDictItem(
    const Names::NamePath* path, bool standardOnly) const {
    auto it = table_.find(Names::NamePath::ToString(path));
    if (it == table_.end()) return nullptr;
    for (Unit* unit : it->second)
        if (!standardOnly || unit->State() == ParameterState::Standard) return unit;
    return nullptr;
}

void ComputableSpace::SubSpace::DictAdd(const Names::NamePath* path, Unit& unit) {
    table_[Names::NamePath::ToString(path)].push_back(&unit);
    // Counts units, not paths: two units under the same path add two. UnitMap::Count and
    // TableUnits rely on this.
    ++registeredCount_;
}

// The path must be the one under which the unit was added, so a rename has to call this before the
// name changes. An unknown path or unit is ignored, and an entry that becomes empty is dropped.
void ComputableSpace::SubSpace::DictRemove(const Names::NamePath* path, Unit& unit) {
    auto it = table_.find(Names::NamePath::ToString(path));
    if (it == table_.end()) return;
    auto& set = it->second;
    for (auto u = set.begin(); u != set.end(); ++u) {
        if (*u == &unit) {
            set.erase(u);
            --registeredCount_;
            break;
        }
    }
    if (set.empty()) table_.erase(it);
}

// The unit is not entered in table_ here; it does that itself in OnCreated, when its Created
// notice arrives. The space must be owned by a shared_ptr, or shared_from_this throws.
ComputableSpace::SubSpace::Unit* ComputableSpace::SubSpace::CreateParameterUnit(
    Names::NamePathPtr path) {
    auto self = std::static_pointer_cast<SubSpace>(shared_from_this());
    return LC::CreateUnit<Unit>(std::move(self), std::move(path));
}

// Hands out a copy, so an enumerator built on it does not depend on iterators into table_ while
// units come and go.
std::vector<LC::CompUnit*> ComputableSpace::SubSpace::TableUnits() const {
    std::vector<LC::CompUnit*> units;
    units.reserve(static_cast<std::size_t>(registeredCount_));
    for (const auto& [path, set] : table_)
        for (Unit* unit : set) units.push_back(unit);
    return units;
}

LC::CompUnitMap* ComputableSpace::SubSpace::UnitMap::Parent() const {
    LC::CompSpace* parent = space_.Parent();
    return parent ? &parent->Units() : nullptr;
}

// Adds the counts of all enclosing maps: 3 units here and 5 in the parent give 8. A name present
// in both is counted twice.
std::int32_t ComputableSpace::SubSpace::UnitMap::Count() const {
    LC::CompUnitMap* parent = Parent();
    return space_.RegisteredCount() + (parent ? parent->Count() : 0);
}

// The nearest space wins, so a unit here hides one of the same name in the parent. Units in any
// state are accepted.
LC::CompUnit* ComputableSpace::SubSpace::UnitMap::Item(std::string_view name) const {
    const Names::NamePathPtr path = ParsePath(name);
    if (LC::CompUnit* unit = space_.GetDictItem(path.get(), false)) return unit;
    LC::CompUnitMap* parent = Parent();
    return parent ? parent->Item(name) : nullptr;
}

// In this space only a standard unit will do, but the parent is asked through Item, which takes
// any state. If neither has one, the unit is created here and not in the parent. A name held here
// only by a reactivated unit can therefore get a second unit under the same path.
LC::CompUnit* ComputableSpace::SubSpace::UnitMap::Resolve(std::string_view name) {
    Names::NamePathPtr path = ParsePath(name);
    if (LC::CompUnit* unit = space_.GetDictItem(path.get(), true)) return unit;
    if (LC::CompUnitMap* parent = Parent())
        if (LC::CompUnit* unit = parent->Item(name)) return unit;
    return space_.CreateParameterUnit(std::move(path));
}

// Only this space is checked, whatever the state of the unit found; a name that the parent holds
// may be allocated again here and then hides it.
LC::CompUnit* ComputableSpace::SubSpace::UnitMap::Allocate(std::string_view name) {
    Names::NamePathPtr path = ParsePath(name);
    if (space_.GetDictItem(path.get(), false))
        throw Base::InvalidOperationException("Unit " + Names::NamePath::ToString(path.get()) +
                                              " is already allocated");
    return space_.CreateParameterUnit(std::move(path));
}

// Covers this space's own units only, unlike Count, which includes the parent's. Null stands for
// no units.
std::unique_ptr<LC::CompUnitEnumerator> ComputableSpace::SubSpace::UnitMap::GetSubEnumerator()
    const {
    if (space_.RegisteredCount() == 0) return nullptr;
    return std::make_unique<ListEnumerator>(space_.TableUnits());
}

// ---- parameter units ------------------------------------------------------------------------

BasicSpace::SubSpace::Unit::Unit(std::shared_ptr<LC::CompSpace> space, Names::NamePathPtr path)
    : LC::CompSpace::Unit(std::move(space), std::string()),
      parameterName_(std::move(path)),
      nameText_(Names::NamePath::ToString(parameterName_.get())) {}

VariableSpace* BasicSpace::SubSpace::Unit::OwnerSpace() const noexcept {
    auto* space = static_cast<BasicSpace::SubSpace*>(Space());
    return space ? space->Owner() : nullptr;
}

// The name and state come back as addresses of the stored path and state, the target as the
// pointer itself. A null target therefore looks the same as an unknown key.
const void* BasicSpace::SubSpace::Unit::GetTag(const void* key) const {
    if (key == &VariableTag::ParameterName()) return parameterName_.get();
    if (key == &VariableTag::ParameterTarget()) return target_;
    if (key == &VariableTag::ParameterState()) return &state_;
    return nullptr;
}

void BasicSpace::SubSpace::Unit::OnNotification(const LC::UnitNotice& notice) {
    LC::CompSpace::Unit::OnNotification(notice);
    // Notices about other units stop here, so the created and removed hooks run for this unit
    // alone.
    if (notice.unit != this) return;
    if (notice.key == LC::CompUnitKey::Created)
        OnCreated();
    else if (notice.key == LC::CompUnitKey::Removed)
        OnRemoved();
}

// The hooks run on both sides of the assignment because ReferentSpace's units move their reference
// count in them: the first must still see the old variable, the second the new one.
void BasicSpace::SubSpace::Unit::SetVariable(VariablePtr variable) {
    if (variable == variable_) return;
    OnVariableChanging();
    variable_ = std::move(variable);
    OnVariableChanged();
}

void BasicSpace::SubSpace::Unit::SetParameterName(Names::NamePathPtr path) {
    // Also ends the round trip from OnCreated, which gives the reference the name that the unit
    // already has and so may come back here through OnPathChanged.
    if (Names::NamePath::Equals(path.get(), parameterName_.get())) return;
    Notify(LC::CompUnitKey::NameChanging);
    // The order matters: OnParameterNameChanging takes the unit out of the table under the old
    // path, and OnParameterNameChanged enters it under the new one. nameText_ is renewed in
    // between, since the second hook is given that text.
    OnParameterNameChanging();
    parameterName_ = std::move(path);
    nameText_ = Names::NamePath::ToString(parameterName_.get());
    OnParameterNameChanged(nameText_);
    Notify(LC::CompUnitKey::NameChanged);
}

void BasicSpace::SubSpace::Unit::SetParameterTarget(Names::INamed* target) {
    if (target == target_) return;
    const void* tag = &VariableTag::ParameterTarget();
    NotifyTag(LC::CompUnitKey::TagChanging, tag);
    target_ = target;
    NotifyTag(LC::CompUnitKey::TagChanged, tag);
}

void BasicSpace::SubSpace::Unit::SetState(ParameterState state) {
    if (state == state_) return;
    const void* tag = &VariableTag::ParameterState();
    NotifyTag(LC::CompUnitKey::TagChanging, tag);
    state_ = state;
    NotifyTag(LC::CompUnitKey::TagChanged, tag);
}

// Goes through the variable hooks, so a live unit gives back its reference to the variable before
// the pointer is dropped.
void BasicSpace::SubSpace::Unit::ClearBinding() {
    if (variable_) {
        OnVariableChanging();
        variable_.reset();
        OnVariableChanged();
    }
    SetParameterTarget(nullptr);
}

// References are counted only while live_ is set. A variable bound before creation is counted
// here, once, and later changes are counted by the variable hooks.
void ReferentSpace::SubSpace::Unit::OnCreated() {
    DependentSpace::SubSpace::Unit::OnCreated();
    live_ = true;
    if (const VariablePtr& v = GetVariable()) v->IncReference();
    if (VariableSpace* space = OwnerSpace()) space->IncReference();
}

void ReferentSpace::SubSpace::Unit::OnRemoved() {
    DependentSpace::SubSpace::Unit::OnRemoved();
    // The variable stays bound but is released below. With live_ false, a later SetVariable or
    // ClearBinding does not release it a second time.
    live_ = false;
    if (const VariablePtr& v = GetVariable()) v->DecReference();
    if (VariableSpace* space = OwnerSpace()) space->DecReference();
}

// Runs while GetVariable still gives the old variable. Changing a live unit from A to B takes one
// reference from A here and adds one to B in OnVariableChanged.
void ReferentSpace::SubSpace::Unit::OnVariableChanging() {
    DependentSpace::SubSpace::Unit::OnVariableChanging();
    if (live_)
        if (const VariablePtr& v = GetVariable()) v->DecReference();
}

void ReferentSpace::SubSpace::Unit::OnVariableChanged() {
    DependentSpace::SubSpace::Unit::OnVariableChanged();
    if (live_)
        if (const VariablePtr& v = GetVariable()) v->IncReference();
}

// The space is copied to the base, not moved, because the next initializer still reads it for the
// name scope. It must be a ComputableSpace::SubSpace, as the cast is unchecked.
ComputableSpace::SubSpace::Unit::Unit(std::shared_ptr<LC::CompSpace> space,
                                      Names::NamePathPtr path)
    : ReferentSpace::SubSpace::Unit(space, std::move(path)),
      reference_(std::make_unique<UnitReference>(
          static_cast<ComputableSpace::SubSpace&>(*space).NameScope(), *this)) {}

ComputableSpace::SubSpace::Unit::~Unit() = default;

ComputableSpace::SubSpace& ComputableSpace::SubSpace::Unit::Table() const {
    return static_cast<ComputableSpace::SubSpace&>(*Space());
}

void ComputableSpace::SubSpace::Unit::OnCreated() {
    ReferentSpace::SubSpace::Unit::OnCreated();
    // The unit is in the table before the reference can rename it. SetActive precedes SetPath
    // because the reference's callbacks do nothing while active_ is false, and a binding found by
    // SetPath would be lost.
    Table().DictAdd(ParameterName().get(), *this);
    reference_->SetActive(true);
    reference_->SetPath(ParameterName());
}

void ComputableSpace::SubSpace::Unit::OnRemoved() {
    ReferentSpace::SubSpace::Unit::OnRemoved();
    Table().DictRemove(ParameterName().get(), *this);
    // Switched off before the path is cleared; otherwise the null path would be passed on as a new
    // name for a unit that is leaving, and its binding would be cleared.
    reference_->SetActive(false);
    reference_->SetPath(nullptr);
}

void ComputableSpace::SubSpace::Unit::OnParameterNameChanging() {
    ReferentSpace::SubSpace::Unit::OnParameterNameChanging();
    NotifyTag(LC::CompUnitKey::TagChanging, &VariableTag::ParameterName());
    // ParameterName still gives the old path at this point, which is the key needed to find the
    // entry.
    Table().DictRemove(ParameterName().get(), *this);
}

void ComputableSpace::SubSpace::Unit::OnParameterNameChanged(const std::string& text) {
    Table().DictAdd(ParameterName().get(), *this);
    ReferentSpace::SubSpace::Unit::OnParameterNameChanged(text);
}

LC::CompExprPtr ComputableSpace::SubSpace::Unit::GetPartialExpr(bool initial) const {
    if (initial) throw Base::InvalidOperationException();
    if (!Expr()) return nullptr;
    return Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(nullptr,
                                                             Lang::Terms::AsTerm(Expr()->ToTerm()));
}

// For a ResultantDomain and a PrincipalSpace owner, the partial is the unit of the same name in
// the space's part for that domain. Resolve creates that unit if no suitable one exists. Any other
// pairing is left to the base class.
LC::CompUnit* ComputableSpace::SubSpace::Unit::GetPartial(LC::CompDomain& domain) {
    auto* variableDomain = dynamic_cast<ResultantDomain*>(BasicDomain::SubDomain::VariableDomainOf(&domain));
    auto* owner = dynamic_cast<PrincipalSpace*>(OwnerSpace());
    if (!variableDomain || !owner) return ReferentSpace::SubSpace::Unit::GetPartial(domain);
    DomainSpace& part = owner->Parts().Resolve(*variableDomain);
    return part.CompSpace().Units().Resolve(Name());
}

// A path change seen by the reference becomes a rename of the unit, which also moves its table
// entry.
void ComputableSpace::SubSpace::Unit::UnitReference::OnPathChanged() {
    NameReference::OnPathChanged();
    if (active_) unit_.SetParameterName(Path());
}

// Rebinds the unit whenever its name comes to denote something else. The local variable pointer
// keeps the variable held while the unit's setters run.
void ComputableSpace::SubSpace::Unit::UnitReference::OnTargetChanged() {
    NameReference::OnTargetChanged();
    if (!active_) return;
    Names::INamed* target = Target();
    VariableSpace* space = unit_.OwnerSpace();
    VariablePtr variable = target && space ? space->Graph().Variables().Item(target) : nullptr;
    if (!variable) {
        // A name that denotes nothing, or an item without a variable (a
        // name space): the unit stands for nothing.
        unit_.ClearBinding();
        unit_.SetRawExpr(nullptr);
        return;
    }
    // A variable without a unit is still bound and still becomes the target; only the expression
    // is null then.
    LC::CompUnit* target_unit = variable->Unit();
    unit_.SetVariable(variable);
    // The resolution may call back into the graph: nothing here holds an
    // iterator into its tables across it.
    unit_.SetRawExpr(target_unit ? Lang::Exprs::CompExpr::New<Lang::Exprs::InstanceExpr>(
                                       target_unit, nullptr)
                                 : nullptr);
    unit_.SetParameterTarget(target);
}

// In this state Resolve passes the unit over in its own table, while Item still finds it.
// SimulateInactivation makes it standard again.
void ComputableSpace::SubSpace::Unit::UnitReference::SimulateReactivation() {
    unit_.SetState(ParameterState::Reactivated);
}

void ComputableSpace::SubSpace::Unit::UnitReference::SimulateInactivation(Names::INamed*) {
    unit_.SetState(ParameterState::Standard);
}

// ---- a variable's computation space ---------------------------------------------------------

BasicVariable::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner)
    : LC::CompSpace(std::move(parent)), owner_(&owner) {}

SignedVariable::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner)
    : DependentVariable::SubSpace(std::move(parent), owner), name_(CalculateName()) {}

std::string SignedVariable::SubSpace::CalculateName() const {
    const Variable* owner = Owner();
    return owner ? owner->Key().GetName().CanonicalText() : std::string();
}

void SignedVariable::SubSpace::SetName(std::string text) {
    if (text == name_) return;
    CallNameChanging();
    name_ = std::move(text);
    CallNameChanged();
}

// The period comes from the timing of the unit's space; a unit without a space is treated as
// having timing 0.
VariablePeriod ResolventVariable::SubSpace::GetUnitPeriod(LC::CompUnit& unit) {
    LC::CompSpace* space = unit.Space();
    return VariablePeriodConverter::FromTiming(space ? space->Timing() : 0);
}

ResolventVariable* ResolventVariable::SubSpace::Target() const noexcept {
    return dynamic_cast<ResolventVariable*>(Owner());
}

// Keeps the same tally as ResolventSpace twice, for the whole variable and per period. For the
// first unit of a period, total is 0, so the period becomes defined; then 0 == 0 marks it
// unresolved and total becomes 1. The counters stand left of && so that they move even when there
// is no owner to tell.
void ResolventVariable::SubSpace::OnUnitCreated(LC::CompUnit& unit) {
    SignedVariable::SubSpace::OnUnitCreated(unit);
    ResolventVariable* owner = Target();
    if (resolvedCount_ == totalCount_++ && owner) owner->SetResolved(false);
    const VariablePeriod period = GetUnitPeriod(unit);
    const std::int32_t i = GetPeriodIndex(period);
    auto& total = periodTotal_[static_cast<std::size_t>(i)];
    auto& resolved = periodResolved_[static_cast<std::size_t>(i)];
    if (total == 0 && owner) owner->SetPeriodDefined(period, i, true);
    if (resolved == total++ && owner) owner->SetPeriodResolved(period, i, false);
}

void ResolventVariable::SubSpace::OnUnitRemoved(LC::CompUnit& unit) {
    SignedVariable::SubSpace::OnUnitRemoved(unit);
    ResolventVariable* owner = Target();
    if (totalCount_-- == resolvedCount_ + 1 && owner) owner->SetResolved(true);
    const VariablePeriod period = GetUnitPeriod(unit);
    const std::int32_t i = GetPeriodIndex(period);
    auto& total = periodTotal_[static_cast<std::size_t>(i)];
    auto& resolved = periodResolved_[static_cast<std::size_t>(i)];
    // The decrement has to come before the test for zero below. For a period's last, unresolved
    // unit, 1 == 0 + 1 reports the period resolved, and the total, now 0, then reports it
    // undefined.
    if (total-- == resolved + 1 && owner) owner->SetPeriodResolved(period, i, true);
    if (total == 0 && owner) owner->SetPeriodDefined(period, i, false);
}

// The two levels are independent: a period going from 1 of 2 to 2 of 2 is reported resolved even
// if the whole variable only reaches 4 of 5.
void ResolventVariable::SubSpace::Up(LC::CompUnit& unit) {
    ResolventVariable* owner = Target();
    if (++resolvedCount_ == totalCount_ && owner) owner->SetResolved(true);
    const VariablePeriod period = GetUnitPeriod(unit);
    const std::int32_t i = GetPeriodIndex(period);
    if (++periodResolved_[static_cast<std::size_t>(i)] == periodTotal_[static_cast<std::size_t>(i)] &&
        owner)
        owner->SetPeriodResolved(period, i, true);
}

// Undoes Up. The counts are compared before they drop, so only a variable or period that was
// complete reports false.
void ResolventVariable::SubSpace::Down(LC::CompUnit& unit) {
    ResolventVariable* owner = Target();
    if (resolvedCount_-- == totalCount_ && owner) owner->SetResolved(false);
    const VariablePeriod period = GetUnitPeriod(unit);
    const std::int32_t i = GetPeriodIndex(period);
    if (periodResolved_[static_cast<std::size_t>(i)]-- == periodTotal_[static_cast<std::size_t>(i)] &&
        owner)
        owner->SetPeriodResolved(period, i, false);
}

void ResolventVariable::SubSpace::OnUnitTraced(LC::CompUnit& unit) {
    SignedVariable::SubSpace::OnUnitTraced(unit);
    Up(unit);
}
void ResolventVariable::SubSpace::OnUnitUntraced(LC::CompUnit& unit) {
    SignedVariable::SubSpace::OnUnitUntraced(unit);
    Down(unit);
}
// Branching and tracing feed the same counters through Up, but each keeps its own base handler.
void ResolventVariable::SubSpace::OnUnitBranched(LC::CompUnit& unit) {
    SignedVariable::SubSpace::OnUnitBranched(unit);
    Up(unit);
}
void ResolventVariable::SubSpace::OnUnitUnbranched(LC::CompUnit& unit) {
    SignedVariable::SubSpace::OnUnitUnbranched(unit);
    Down(unit);
}

ComputableVariable::SubSpace::SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner)
    : DefinedVariable::SubSpace(std::move(parent), owner), map_(std::make_unique<UnitMap>(*this)) {}

ComputableVariable::SubSpace::~SubSpace() = default;

LC::CompUnitMap& ComputableVariable::SubSpace::Units() {
    return *map_;
}

// Creates the unit on first use. Remove clears unit_, so a later call makes a new unit.
ComputableVariable::SubSpace::Unit& ComputableVariable::SubSpace::VariableUnit() {
    if (!unit_) {
        auto self = std::static_pointer_cast<SubSpace>(shared_from_this());
        unit_ = LC::CreateUnit<Unit>(std::move(self));
    }
    return *unit_;
}

// The space must have a parent, since the pointer is followed without a test.
LC::CompUnitMap& ComputableVariable::SubSpace::UnitMap::Parent() const {
    return space_.Parent()->Units();
}

std::int32_t ComputableVariable::SubSpace::UnitMap::Count() const {
    // The parent's units plus the variable's own, if it exists: 5 in the parent give 6. Names,
    // however, are looked up in the parent alone, so Item does not search for the own unit here.
    return Parent().Count() + (space_.unitFlag_ ? 1 : 0);
}
LC::CompUnit* ComputableVariable::SubSpace::UnitMap::Item(std::string_view name) const {
    return Parent().Item(name);
}
LC::CompUnit* ComputableVariable::SubSpace::UnitMap::Resolve(std::string_view name) {
    return Parent().Resolve(name);
}
LC::CompUnit* ComputableVariable::SubSpace::UnitMap::Allocate(std::string_view) {
    throw Base::NotSupportedException();
}
std::unique_ptr<LC::CompUnitEnumerator> ComputableVariable::SubSpace::UnitMap::GetSubEnumerator()
    const {
    // Both are tested because they are set at different times: Create sets unitFlag_, while unit_
    // is assigned in VariableUnit only after CreateUnit has returned.
    if (!space_.unitFlag_ || !space_.unit_) return nullptr;
    return std::make_unique<ListEnumerator>(std::vector<LC::CompUnit*>{space_.unit_});
}

// ---- variable units ----------------------------------------------------------------------------

Variable* BasicVariable::SubSpace::Unit::GetVariable() const noexcept {
    auto* space = static_cast<BasicVariable::SubSpace*>(Space());
    return space ? space->Owner() : nullptr;
}

// A changed parameter of this very unit makes the variable an argument, provided that the variable
// is active.
void ParametricVariable::SubSpaceUnit::OnNotification(const LC::UnitNotice& notice) {
    BasicVariable::SubSpace::Unit::OnNotification(notice);
    if (notice.unit != this || notice.key != LC::CompUnitKey::ParameterChanged) return;
    if (Variable* variable = GetVariable())
        if (variable->IsActive()) variable->SetArgument();
}

void DefinedVariable::SubSpace::Unit::OnNotification(const LC::UnitNotice& notice) {
    ParametricVariable::SubSpaceUnit::OnNotification(notice);
    if (notice.unit != this || notice.key != LC::CompUnitKey::ExprChanged) return;
    // Having an expression is what makes the variable defined, so setting the expression to null
    // withdraws it again.
    if (auto* variable = dynamic_cast<DefinedVariable*>(GetVariable()))
        variable->SetDefined(Expr() != nullptr);
}

ComputableVariable::SubSpace::Unit::Unit(std::shared_ptr<ComputableVariable::SubSpace> space)
    : DefinedVariable::SubSpace::Unit(std::move(space), "(var)") {}

ComputableVariable::SubSpace& ComputableVariable::SubSpace::Unit::Home() const {
    return static_cast<ComputableVariable::SubSpace&>(*Space());
}

// Every such unit is built with the same fixed name, so the variable's own text is used here to
// tell them apart. It is empty when there is no variable.
std::optional<std::string> ComputableVariable::SubSpace::Unit::OwnEncodedName() const {
    Variable* variable = GetVariable();
    return variable ? variable->ToString() : std::string();
}

void ComputableVariable::SubSpace::Unit::Create() {
    // Set before the base call, so whatever runs inside it already finds the unit included in the
    // map's count.
    Home().unitFlag_ = true;
    DomainUnit::Create();
}

LC::CompExprPtr ComputableVariable::SubSpace::Unit::GetPartialExpr(bool direct) const {
    return GetDefaultExpr(direct);
}

// Like the parameter unit's version, but the partial is the unit of the variable's part for that
// domain, with no lookup by name.
LC::CompUnit* ComputableVariable::SubSpace::Unit::GetPartial(LC::CompDomain& domain) {
    auto* variableDomain = dynamic_cast<ResultantDomain*>(BasicDomain::SubDomain::VariableDomainOf(&domain));
    auto* owner = dynamic_cast<PrincipalVariable*>(GetVariable());
    if (!variableDomain || !owner) return DefinedVariable::SubSpace::Unit::GetPartial(domain);
    return owner->Parts().Resolve(*variableDomain).Unit();
}

void ComputableVariable::SubSpace::Unit::Remove() {
    ComputableVariable::SubSpace& home = Home();
    home.unitFlag_ = false;
    // The pointer is cleared only if it still names this unit, so a different unit stored there is
    // kept. Both fields are reset before the base removal, so that code called from it no longer
    // finds this unit through the map.
    if (home.unit_ == this) home.unit_ = nullptr;
    DomainUnit::Remove();
}

}  // namespace Corvanta::Variables
