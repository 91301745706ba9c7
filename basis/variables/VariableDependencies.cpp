/*
 * Keeps, for each reading variable, counts of the variables it reads, split by the period of the
 * input and that of the reader. A link from a parameter unit arrives at OnUnitLinkAdded, is
 * credited to the reader in the dependent unit's annotation and then raises a count in that
 * reader. While the parameter has no variable, the count goes to a phantom filed under the name. A
 * rebinding, or a rename while unbound, withdraws the credited links under the old state and
 * enters them again under the new.
 */
#include "basis/variables/VariableDependencies.h"

#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/variables/ComputationSpaces.h"
#include "basis/variables/VariableConverters.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"

namespace Corvanta::Variables {

namespace LC = Lang::Computations;

namespace {

// The variable that each dependent unit's link to an input was credited to,
// kept in the dependent unit's annotation under this key.
const char g_linkKey = 0;

// The variable is held weakly, so a credit does not keep its reader alive; the input pointer
// serves only for comparison.
struct LinkTable {
    std::vector<std::pair<const LC::CompUnit*, std::weak_ptr<Variable>>> entries;
};

// Null until Links has made the table. Dropping the const is allowed because the table was created
// as a non-const object.
LinkTable* FindLinks(const LC::CompUnit& unit) {
    const std::shared_ptr<const void>* found = unit.FindAnnotation(&g_linkKey);
    // Only this file files under the key, and it files a LinkTable.
    return found ? const_cast<LinkTable*>(static_cast<const LinkTable*>(found->get())) : nullptr;
}

LinkTable& Links(LC::CompUnit& unit) {
    if (LinkTable* table = FindLinks(unit)) return *table;
    auto table = std::make_shared<LinkTable>();
    LinkTable& result = *table;
    unit.SetAnnotation(&g_linkKey, std::move(table));
    return result;
}

std::shared_ptr<Variable> Credited(const LC::CompUnit& dependent, const LC::CompUnit& input) {
    if (const LinkTable* table = FindLinks(dependent))
        for (const auto& [unit, variable] : table->entries)
            if (unit == &input) return variable.lock();
    return nullptr;
}

// The timing at which the dependent unit reads the input: the input's
// space's level (the language's transform spaces report none of their own).
std::int32_t GetInputTiming(LC::CompUnit& input, LC::CompUnit&) {
    return input.Space()->Timing();
}

// The table slots of a link, or none for a period without one.
std::optional<std::pair<std::int32_t, std::int32_t>> SlotsOf(LC::CompUnit& input,
                                                             LC::CompUnit& dependent) {
    const std::int32_t in = GetInputTiming(input, dependent);
    const std::int32_t out = dependent.Space()->Timing();
    // Level 3 passes FromTiming but has no index in the three-by-three tables, where
    // GetInputPeriodIndex would throw, so it is sorted out first. An input at level 0 read at
    // level 2 gives the indexes 1 and 0.
    if (in < 0 || in > 2 || out < 0 || out > 2) return std::nullopt;
    return std::make_pair(DependentVariable::GetInputPeriodIndex(VariablePeriodConverter::FromTiming(in)),
                          DependentVariable::GetOutputPeriodIndex(VariablePeriodConverter::FromTiming(out)));
}

// Flattens the pair into one of nine entries: input 1 and output 0 give 1 * 3 + 0 = 3, and the
// highest pair, 2 and 2, gives 8.
std::size_t Slot(std::int32_t input, std::int32_t output) {
    if (input < 0 || input > 2 || output < 0 || output > 2) throw Base::IndexOutOfRangeException();
    return static_cast<std::size_t>(input * 3 + output);
}

}  // namespace

// ---- tables ---------------------------------------------------------------------------

struct DependentVariable::Tables {
    using InputMap = std::unordered_map<const Variable*, SubData>;
    using PhantomMap = std::map<std::string, SubData>;
    // The four arrays share the numbering of Slot. The maps hold the counts, real inputs by
    // address and phantoms by the text of their path; the collections hold what listeners see. A
    // null entry reads as empty.
    std::array<std::unique_ptr<InputMap>, 9> inputs;
    std::array<std::unique_ptr<PhantomMap>, 9> phantoms;
    std::array<std::unique_ptr<SubCollection>, 9> inputCollections;
    std::array<std::unique_ptr<SubCollection>, 9> outputCollections;
};

DependentVariable::DependentVariable(VariableSpace& space, Names::INamed& key)
    : ParametricVariable(space, key, 1),
      inputView_(std::make_unique<SubInput>(*this)),
      outputView_(std::make_unique<SubOutput>(*this)) {}

DependentVariable::~DependentVariable() {
    if (!tables_) return;
    // The inputs that outlive this variable forget it as their output.
    for (std::size_t s = 0; s < 9; ++s) {
        if (!tables_->inputs[s]) continue;
        for (const auto& [key, data] : *tables_->inputs[s]) {
            // The input's output collection sits at the same slot number, because AddInputRef
            // enters both sides with the same pair of indexes. The entry is dropped without
            // raising the removing and removed events.
            auto input = std::dynamic_pointer_cast<DependentVariable>(data.Lock());
            if (input && input->tables_ && input->tables_->outputCollections[s])
                input->tables_->outputCollections[s]->Remove(*this);
        }
    }
}

DependentVariable::Tables& DependentVariable::GetTables() {
    if (!tables_) tables_ = std::make_unique<Tables>();
    return *tables_;
}

std::int32_t DependentVariable::GetInputPeriodIndex(VariablePeriod period) {
    switch (period) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 0;
        default: throw Base::ArgumentException();
    }
}

std::int32_t DependentVariable::GetOutputPeriodIndex(VariablePeriod period) {
    return GetInputPeriodIndex(period);
}

std::int32_t DependentVariable::GetPeriodIndex(VariablePeriod period) {
    return Variables::GetPeriodIndex(period);
}

// Climbs from the unit's own space outward and stops at the first space that belongs to a
// variable. If that owner is not a DependentVariable the answer is null; outer spaces are not
// tried.
DependentVariable* DependentVariable::For(LC::CompUnit& unit) {
    for (LC::CompSpace* space = unit.Space(); space; space = space->Parent())
        if (auto* own = dynamic_cast<BasicVariable::SubSpace*>(space))
            return dynamic_cast<DependentVariable*>(own->Owner());
    return nullptr;
}

DependentVariable::SubCollection& DependentVariable::Inputs(std::int32_t input, std::int32_t output) {
    auto& c = GetTables().inputCollections[Slot(input, output)];
    if (!c) c = std::make_unique<SubCollection>(*this);
    return *c;
}

DependentVariable::SubCollection& DependentVariable::Outputs(std::int32_t input, std::int32_t output) {
    auto& c = GetTables().outputCollections[Slot(input, output)];
    if (!c) c = std::make_unique<SubCollection>(*this);
    return *c;
}

std::int32_t DependentVariable::InputRefCount(std::int32_t input, std::int32_t output,
                                              const Variable& variable) const {
    // Comes before the test for tables, so indexes out of range throw even when nothing was ever
    // counted.
    const std::size_t s = Slot(input, output);
    if (!tables_ || !tables_->inputs[s]) return 0;
    auto it = tables_->inputs[s]->find(&variable);
    return it == tables_->inputs[s]->end() ? 0 : it->second.Count();
}

std::int32_t DependentVariable::PhantomRefCount(std::int32_t input, std::int32_t output,
                                                const Names::NamePathPtr& path) const {
    const std::size_t s = Slot(input, output);
    if (!tables_ || !tables_->phantoms[s]) return 0;
    auto it = tables_->phantoms[s]->find(Names::NamePath::ToString(path.get()));
    return it == tables_->phantoms[s]->end() ? 0 : it->second.Count();
}

// Three links from one input in the same slot give one map entry and one round of events; a link
// at another pair of periods starts an entry of its own.
void DependentVariable::AddInputRef(std::int32_t input, std::int32_t output, Variable& variable) {
    const std::size_t s = Slot(input, output);
    auto& map = GetTables().inputs[s];
    if (!map) map = std::make_unique<Tables::InputMap>();
    if (auto it = map->find(&variable); it != map->end()) {
        ++it->second.MutableCount();
        return;
    }
    map->emplace(&variable, SubData(variable, nullptr));
    // A handler may let go of the last outside reference to either variable, so both are held
    // until the last event is through.
    const VariablePtr keep = shared_from_this();
    const VariablePtr keepInput = variable.shared_from_this();
    SubCollection& in = Inputs(input, output);
    auto* other = dynamic_cast<DependentVariable*>(&variable);
    SubCollection* out = other ? &other->Outputs(input, output) : nullptr;
    // Both sides announce, then both enter, then both report, so an added handler on one side
    // already finds the link on the other. The map entry exists before the first event, while the
    // collections do not list the variable yet.
    in.OnVariableAdding(variable);
    if (out) out->OnVariableAdding(*this);
    in.PrepareAdd(variable);
    if (out) out->PrepareAdd(*this);
    in.OnVariableAdded(variable);
    if (out) out->OnVariableAdded(*this);
}

void DependentVariable::RemoveInputRef(std::int32_t input, std::int32_t output, Variable& variable) {
    const std::size_t s = Slot(input, output);
    if (!tables_ || !tables_->inputs[s]) return;
    auto& map = *tables_->inputs[s];
    auto it = map.find(&variable);
    if (it == map.end()) return;
    if (--it->second.MutableCount() > 0) return;
    // The entry goes before the events: a removing handler still finds the variable in the
    // collections, but InputRefCount already gives 0.
    map.erase(it);
    const VariablePtr keep = shared_from_this();
    const VariablePtr keepInput = variable.shared_from_this();
    SubCollection& in = Inputs(input, output);
    auto* other = dynamic_cast<DependentVariable*>(&variable);
    SubCollection* out = other ? &other->Outputs(input, output) : nullptr;
    in.OnVariableRemoving(variable);
    if (out) out->OnVariableRemoving(*this);
    in.Remove(variable);
    if (out) out->Remove(*this);
    in.OnVariableRemoved(variable);
    if (out) out->OnVariableRemoved(*this);
}

void DependentVariable::AddPhantomRef(std::int32_t input, std::int32_t output,
                                      const Names::NamePathPtr& path) {
    const std::size_t s = Slot(input, output);
    auto& map = GetTables().phantoms[s];
    if (!map) map = std::make_unique<Tables::PhantomMap>();
    // The text of the path is the key, so two path objects that spell the same name share one
    // phantom and its count.
    const std::string key = Names::NamePath::ToString(path.get());
    if (auto it = map->find(key); it != map->end()) {
        ++it->second.MutableCount();
        return;
    }
    const VariablePtr keep = shared_from_this();
    // Counted before the phantom is announced, and lifted in RemovePhantomRef after the removed
    // event, so the variable counts as disconnected during both rounds of events.
    IncDisconnection();
    auto phantom = std::make_shared<PhantomVariable>(Space(), Key(), path);
    map->emplace(key, SubData(*phantom, phantom));
    SubCollection& in = Inputs(input, output);
    in.OnVariableAdding(*phantom);
    in.PrepareAdd(*phantom);
    in.OnVariableAdded(*phantom);
}

void DependentVariable::RemovePhantomRef(std::int32_t input, std::int32_t output,
                                         const Names::NamePathPtr& path) {
    const std::size_t s = Slot(input, output);
    if (!tables_ || !tables_->phantoms[s]) return;
    auto& map = *tables_->phantoms[s];
    auto it = map.find(Names::NamePath::ToString(path.get()));
    if (it == map.end()) return;
    if (--it->second.MutableCount() > 0) return;
    // Locked before the erase: the collection holds only a weak reference, which would not keep
    // the phantom alive through the events below.
    const VariablePtr phantom = it->second.Lock();
    map.erase(it);
    const VariablePtr keep = shared_from_this();
    SubCollection& in = Inputs(input, output);
    in.OnVariableRemoving(*phantom);
    in.Remove(*phantom);
    in.OnVariableRemoved(*phantom);
    DecDisconnection();
}

// The counter follows phantom entries, one per name and slot, not links. With two missing names it
// goes 0, 1, 2 and only the first step reports a change; on the way back 2 to 1 is silent and 1 to
// 0 reports.
void DependentVariable::IncDisconnection() {
    if (disconnection_++ == 0) OnConnectedChanged();
}

void DependentVariable::DecDisconnection() {
    if (--disconnection_ == 0) OnConnectedChanged();
}

void DependentVariable::OnDeactivated() {
    ParametricVariable::OnDeactivated();
    if (!tracksPhantoms_) return;
    // Cleared before the events below, so that links added or removed from here on skip the
    // phantom tables.
    tracksPhantoms_ = false;
    if (!tables_) return;
    const VariablePtr keep = shared_from_this();
    for (std::int32_t i = 0; i < 3; ++i) {
        for (std::int32_t o = 0; o < 3; ++o) {
            // Moved out of the table first, so a handler that asks PhantomRefCount gets 0 for this
            // slot and cannot change the map under the loop.
            std::unique_ptr<Tables::PhantomMap> map = std::move(tables_->phantoms[Slot(i, o)]);
            if (!map) continue;
            SubCollection& in = Inputs(i, o);
            for (const auto& [name, data] : *map) {
                Variable& phantom = data.GetVariable();
                in.OnVariableRemoving(phantom);
                in.Remove(phantom);
                in.OnVariableRemoved(phantom);
                // Once per name whatever its link count, matching the single IncDisconnection made
                // when the phantom was filed.
                DecDisconnection();
            }
        }
    }
}

// ---- collections ------------------------------------------------------------------------

bool DependentVariable::SubCollection::Contains(const Variable& variable) const noexcept {
    if (!set_) return false;
    for (const Entry& e : *set_)
        if (e.variable == &variable) return true;
    return false;
}

// Gives strong references in the order of entry. Entries whose variable has died are left out, so
// the result can be shorter than the stored set.
std::vector<VariablePtr> DependentVariable::SubCollection::Items() const {
    std::vector<VariablePtr> items;
    if (!set_) return items;
    items.reserve(set_->size());
    for (const Entry& e : *set_)
        if (VariablePtr v = e.weak.lock()) items.push_back(std::move(v));
    return items;
}

void DependentVariable::SubCollection::CopyTo(std::vector<VariablePtr>& array,
                                              std::size_t index) const {
    const std::vector<VariablePtr> items = Items();
    // The array is not grown: with size 5 and index 3, two items fit and three throw before
    // anything is copied.
    if (array.size() < index + items.size()) throw Base::ArgumentException();
    std::copy(items.begin(), items.end(), array.begin() + static_cast<std::ptrdiff_t>(index));
}

void DependentVariable::SubCollection::OnVariableAdding(Variable& variable) {
    if (!adding_.IsEmpty()) adding_.Raise(VariableEventArgs(variable));
}
void DependentVariable::SubCollection::OnVariableAdded(Variable& variable) {
    if (!added_.IsEmpty()) added_.Raise(VariableEventArgs(variable));
}
void DependentVariable::SubCollection::OnVariableRemoving(Variable& variable) {
    if (!removing_.IsEmpty()) removing_.Raise(VariableEventArgs(variable));
}
void DependentVariable::SubCollection::OnVariableRemoved(Variable& variable) {
    if (!removed_.IsEmpty()) removed_.Raise(VariableEventArgs(variable));
}

// Does not look for duplicates; AddInputRef and AddPhantomRef call it only for the first reference
// in a slot.
void DependentVariable::SubCollection::PrepareAdd(Variable& variable) {
    if (!set_) set_ = std::make_unique<std::vector<Entry>>();
    set_->push_back(Entry{&variable, variable.weak_from_this()});
}

// Compares addresses without locking the weak reference, so the destructor of DependentVariable
// can pass a variable that is already going away. An absent variable is ignored.
void DependentVariable::SubCollection::Remove(const Variable& variable) noexcept {
    if (!set_) return;
    for (auto it = set_->begin(); it != set_->end(); ++it) {
        if (it->variable == &variable) {
            set_->erase(it);
            return;
        }
    }
}

// ---- phantoms -------------------------------------------------------------------------------

LC::CompUnit* PhantomVariable::Unit() {
    // A phantom only marks a name without a variable: it has no unit, no activation and no
    // arguments, so these four members throw.
    throw Base::NotSupportedException();
}
void PhantomVariable::OnActivated() {
    throw Base::NotSupportedException();
}
void PhantomVariable::OnDeactivated() {
    throw Base::NotSupportedException();
}
VariableArgumentPtr PhantomVariable::CreateArgument(LC::CompUnit&) {
    throw Base::NotSupportedException();
}

// ---- the links of parameter units ----------------------------------------------------------------

namespace {
// The parameter unit of this section that a link's input is or belongs to.
DependentSpace::SubSpace::Unit* ParameterUnitOf(LC::CompUnit& input, const LC::CompSpace& section) {
    // A link may start at a unit directly under the parameter unit, so a parent, where there is
    // one, is tested in place of the input. A parameter of another section gives null.
    LC::CompUnit* unit = input.Parent() ? input.Parent() : &input;
    auto* parameter = dynamic_cast<DependentSpace::SubSpace::Unit*>(unit);
    return parameter && parameter->Space() == &section ? parameter : nullptr;
}
}  // namespace

void DependentSpace::SubSpace::OnUnitLinkAdded(LC::CompUnit& input, LC::CompUnit& unit) {
    BasicSpace::SubSpace::OnUnitLinkAdded(input, unit);
    if (auto* parameter = ParameterUnitOf(input, *this)) parameter->ProcessOutputAdded(input, unit);
}

void DependentSpace::SubSpace::OnUnitLinkRemoved(LC::CompUnit& input, LC::CompUnit& unit) {
    BasicSpace::SubSpace::OnUnitLinkRemoved(input, unit);
    if (auto* parameter = ParameterUnitOf(input, *this)) parameter->ProcessOutputRemoved(input, unit);
}

void DependentSpace::SubSpace::Unit::ProcessOutputAdded(LC::CompUnit& input, LC::CompUnit& dependent) {
    DependentVariable* reader = DependentVariable::For(dependent);
    if (!reader) return;
    CheckVariable();
    // A link read at a period without a table slot (an integral's space of
    // timing 3) is credited nowhere: failing here would stop the language's
    // resolution half-way.
    if (!SlotsOf(input, dependent)) return;
    // The credit is kept even when nothing gets counted below, so a later rebinding still finds
    // the link through CreditsOf. Removal reads it instead of asking For again, so the count comes
    // off the reader that got it.
    Links(dependent).entries.emplace_back(&input, reader->weak_from_this());
    PerformOutputAdded(input, dependent, *reader);
}

void DependentSpace::SubSpace::Unit::ProcessOutputRemoved(LC::CompUnit& input,
                                                          LC::CompUnit& dependent) {
    auto& entries = Links(dependent).entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first != &input) continue;
        auto reader = std::dynamic_pointer_cast<DependentVariable>(it->second.lock());
        // The credit goes even when its reader has died. One call takes one entry, and the loop
        // must end here because the erase invalidates the iterator.
        entries.erase(it);
        if (reader) PerformOutputRemoved(input, dependent, *reader);
        return;
    }
}

void DependentSpace::SubSpace::Unit::PerformOutputAdded(LC::CompUnit& input, LC::CompUnit& dependent,
                                                        DependentVariable& reader) {
    // Slots and target are worked out afresh for an add and for a removal, so the counts balance
    // only if the timings, bound_ and the name are the same at both. A change of bound_ or of an
    // unbound name therefore needs PerformAllRemoved first.
    const auto slots = SlotsOf(input, dependent);
    if (!slots) return;
    if (bound_)
        reader.AddInputRef(slots->first, slots->second, *bound_);
    else if (reader.TracksPhantoms())
        reader.AddPhantomRef(slots->first, slots->second, ParameterName());
}

void DependentSpace::SubSpace::Unit::PerformOutputRemoved(LC::CompUnit& input,
                                                          LC::CompUnit& dependent,
                                                          DependentVariable& reader) {
    const auto slots = SlotsOf(input, dependent);
    if (!slots) return;
    if (bound_)
        reader.RemoveInputRef(slots->first, slots->second, *bound_);
    else if (reader.TracksPhantoms())
        reader.RemovePhantomRef(slots->first, slots->second, ParameterName());
}

namespace {
// The dependents of a unit with the reader credited for each link from it.
std::vector<std::pair<LC::CompUnit*, std::shared_ptr<DependentVariable>>> CreditsOf(LC::CompUnit& input) {
    // The list is complete before the callers act on it, so event handlers run outside this
    // enumeration, and the strong pointers keep the readers alive meanwhile.
    std::vector<std::pair<LC::CompUnit*, std::shared_ptr<DependentVariable>>> credits;
    auto e = input.Outputs().GetEnumerator();
    while (e->MoveNext()) {
        LC::CompUnit* dependent = e->Current();
        if (auto reader = std::dynamic_pointer_cast<DependentVariable>(Credited(*dependent, input)))
            credits.emplace_back(dependent, std::move(reader));
    }
    return credits;
}
}  // namespace

// Links of this unit and of the one from InitialOrNull count for the same variable; the test
// against this prevents double counting when both are one unit. The credits themselves stay
// unchanged.
void DependentSpace::SubSpace::Unit::PerformAllAdded() {
    for (auto& [dependent, reader] : CreditsOf(*this)) PerformOutputAdded(*this, *dependent, *reader);
    if (LC::CompUnit* twin = InitialOrNull(); twin && twin != this)
        for (auto& [dependent, reader] : CreditsOf(*twin)) PerformOutputAdded(*twin, *dependent, *reader);
}

void DependentSpace::SubSpace::Unit::PerformAllRemoved() {
    for (auto& [dependent, reader] : CreditsOf(*this)) PerformOutputRemoved(*this, *dependent, *reader);
    if (LC::CompUnit* twin = InitialOrNull(); twin && twin != this)
        for (auto& [dependent, reader] : CreditsOf(*twin))
            PerformOutputRemoved(*twin, *dependent, *reader);
}

void DependentSpace::SubSpace::Unit::CheckVariable() {
    // An existing binding is kept, so a change must clear bound_ first. A variable of another kind
    // leaves it null, and its links are handled like those of a missing name.
    if (!bound_) bound_ = dynamic_cast<DependentVariable*>(GetVariable().get());
}

// ParameterName must still give the old path here, since the removal finds the phantom by its
// text. Counts for a bound variable go by address and are unaffected.
void DependentSpace::SubSpace::Unit::OnParameterNameChanging() {
    BasicSpace::SubSpace::Unit::OnParameterNameChanging();
    // Phantoms are filed by name.
    if (!bound_) PerformAllRemoved();
}

void DependentSpace::SubSpace::Unit::OnParameterNameChanged(const std::string& text) {
    BasicSpace::SubSpace::Unit::OnParameterNameChanged(text);
    if (!bound_) PerformAllAdded();
    // A unit whose name denotes no variable (a renamed diagram that an
    // equation names, say) simply keeps no variable: refusing here would
    // stop the name system's rename half-way, after the tag change was told.
    NotifyTag(LC::CompUnitKey::TagChanged, &VariableTag::ParameterName());
}

void DependentSpace::SubSpace::Unit::OnVariableChanging() {
    BasicSpace::SubSpace::Unit::OnVariableChanging();
    // Must come before bound_ is cleared; otherwise the links would be sought among the phantoms
    // and the readers would keep their counts for the old variable.
    PerformAllRemoved();
    bound_ = nullptr;
}

void DependentSpace::SubSpace::Unit::OnVariableChanged() {
    BasicSpace::SubSpace::Unit::OnVariableChanged();
    // Binding comes first, so the links go to the new variable; if there is none, they become
    // phantoms in the readers that still track them.
    CheckVariable();
    PerformAllAdded();
}

}  // namespace Corvanta::Variables
