/*
 * Implements the nodes of a computation graph, where each unit keeps its links to inputs,
 * dependents, children and partial units in circular rings with a sentinel. Setting a raw
 * expression rebuilds the unit's inputs and resolvent, then its initial twin, branch, parameter
 * and partial units, in that order. Changes are announced through notifications in changing and
 * changed pairs, and edits to a unit's inputs or children need an open EditGuard on that unit. The
 * twin, which holds the initial form of a unit's expression, is created on demand together with
 * the twins of the units it reaches. Work that could trigger collection runs under the system's
 * SuspendGuard.
 */
#include "lang/computations/CompUnit.h"

#include <exception>

#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/ScopeCompletion.h"
#include "lang/computations/UnitWalks.h"
#include "lang/computations/spaces/Spaces.h"

namespace Corvanta::Lang::Computations {

namespace {
// The count is raised before it is used, so the first unit gets number 1 and 0 is never handed out
// by a fresh counter.
std::atomic<std::int64_t> g_unitNumbers{0};

std::string Locked(const CompUnit& unit) {
    return "The input of " + unit.ToString() + " is locked";
}
std::string ChildLocked(const CompUnit& unit) {
    return "The child set of " + unit.ToString() + " is locked";
}

// Runs an action that cannot fail at the end of a scope, on every path.
template <class F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    // Copying is disabled because two copies would run the action twice.
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;
    // A destructor is noexcept by default, so an action that throws here would end the process.
    ~Finally() { f_(); }

private:
    F f_;
};
}  // namespace

// This is only a forecast: after three units it returns 4, but another thread may construct a unit
// and take that number before the caller uses it.
std::int64_t CompUnit::PeekNextNumber() noexcept {
    return g_unitNumbers.load() + 1;
}

// The system and domain are read from the member space_, because the parameter has been moved from
// by then. Members are initialized in declaration order, so space_ has to stay declared ahead of
// both. A null space leaves both null.
CompUnit::CompUnit(std::shared_ptr<CompSpace> space)
    : number_(++g_unitNumbers),
      space_(std::move(space)),
      inputRing_(&inputSentinel_),
      outputRing_(&outputSentinel_),
      signal_(CompSignal::None()),
      system_(space_ ? space_->System() : nullptr),
      domain_(space_ ? space_->Domain() : nullptr),
      syncedSignal_(CompSignal::None()) {
    // An empty ring is a sentinel that points to itself, so linking and unlinking need no null
    // checks. The two sentinels are members whose addresses are stored in the rings, so a unit
    // must stay at one address.
    inputSentinel_.input = inputSentinel_.dependent = this;
    inputSentinel_.nextIn = inputSentinel_.prevIn = &inputSentinel_;
    outputSentinel_.input = outputSentinel_.dependent = this;
    outputSentinel_.nextOut = outputSentinel_.prevOut = &outputSentinel_;
}

CompUnit::~CompUnit() {
    ReleaseLinks();
}

void CompUnit::ReleaseLinks() noexcept {
    // Frees the link objects this unit owns (its input links, the relations
    // to its children, the entries of its partial units) without touching
    // the other ends: the system frees units together.
    if (inputRing_) {
        // The successor is read before the delete, since the slot's own pointers are gone
        // afterwards.
        UnitSlot* s = inputRing_->nextIn;
        while (s && s != inputRing_) {
            UnitSlot* next = s->nextIn;
            delete s;
            s = next;
        }
        inputSentinel_.nextIn = inputSentinel_.prevIn = &inputSentinel_;
    }
    // The child relations live in the children.
    childRing_.reset();
    if (partialRing_) {
        UnitPart* p = partialRing_->next;
        while (p && p != partialRing_.get()) {
            UnitPart* next = p->next;
            delete p;
            p = next;
        }
        partialRing_.reset();
    }
}

// The event object is allocated at the first call, so units that nobody observes pay only for a
// null pointer.
Base::Event<CompUnit&>& CompUnit::Removed() {
    if (!removedEvent_) removedEvent_ = std::make_unique<Base::Event<CompUnit&>>();
    return *removedEvent_;
}

Base::Event<CompUnit&, const void*>& CompUnit::TagChanged() {
    if (!tagChangedEvent_)
        tagChangedEvent_ = std::make_unique<Base::Event<CompUnit&, const void*>>();
    return *tagChangedEvent_;
}

const void* CompUnit::GetTag(const void*) const {
    return nullptr;
}

// The result points into the annotation vector, so adding a new key or removing one can invalidate
// it. Null means the key is absent, which differs from a key stored with an empty value.
const std::shared_ptr<const void>* CompUnit::FindAnnotation(const void* key) const noexcept {
    if (!annotations_) return nullptr;
    for (const auto& a : *annotations_)
        if (a.key == key) return &a.value;
    return nullptr;
}

// Keys are compared by address and stay unique: an existing entry has its value replaced in place,
// and only a new key grows the vector.
void CompUnit::SetAnnotation(const void* key, std::shared_ptr<const void> value) {
    if (!annotations_) annotations_ = std::make_unique<std::vector<Annotation>>();
    for (auto& a : *annotations_) {
        if (a.key == key) {
            a.value = std::move(value);
            return;
        }
    }
    annotations_->push_back({key, std::move(value)});
}

void CompUnit::RemoveAnnotation(const void* key) noexcept {
    if (!annotations_) return;
    std::erase_if(*annotations_, [key](const Annotation& a) { return a.key == key; });
}

// This version throws whatever the argument. SetState asks the whole for this expression when a
// partial unit becomes Deactivated or Activated, so such a whole needs a version that returns one.
CompExprPtr CompUnit::GetPartialExpr(bool) const {
    throw Base::NotSupportedException();
}

// Each call allocates another unit, so Request and Resolve look for an existing part of the domain
// first.
CompUnit* CompUnit::GetPartial(CompDomain& domain) {
    auto space = CompSpace::GetPartial(*this, domain);
    return space->HiddenUnits().Allocate("(value)");
}

// Null is a normal answer here: it covers a unit without an expression, system or factory, and an
// expression that has no term form.
CompExprPtr CompUnit::GetDefaultExpr(bool direct) const {
    if (!expr_ || !system_ || !system_->Factory()) return nullptr;
    auto term = expr_->ToTerm();
    if (!term) return nullptr;
    return system_->Factory()->MakeTermExpr(term, direct);
}

// A unit with its own branch is either traced or the root of that branch, never both. Without a
// branch this and IsBranchRoot are both false.
bool CompUnit::IsTraced() const noexcept {
    return ownBranch_ && &ownBranch_->Root() != this;
}
bool CompUnit::IsBranchRoot() const noexcept {
    return ownBranch_ && &ownBranch_->Root() == this;
}

CompUnit* CompUnit::Parent() const noexcept {
    return parentRelation_.parent;
}

// A twin is its own initial_, so the comparison with this keeps twins from being initialized in
// turn.
bool CompUnit::IsInitializable() const noexcept {
    // A twin whose expression is being built is left to that build: when the
    // initial form reads the unit's own initial value (a cycle), building it
    // again from inside would drop the inputs the outer build has added.
    return initial_ && initial_ != this && !initial_->expr_ && expr_ && initial_->editDepth_ == 0;
}

// True while the twin's readiness lags behind the unit's. PreInitialize leaves the twin unready
// and PostInitialize copies the flag, which turns this false and keeps a unit from being placed
// twice in one walk.
bool CompUnit::IsPostInitializable() const noexcept {
    return initial_ && initial_ != this && !initial_->ready_ && ready_;
}

CompSignal CompUnit::CalculateSignal() const {
    return expr_ ? expr_->GetSignal() : CompSignal::None();
}

bool CompUnit::IndexedSpace() const {
    return space_ && space_->Index() != nullptr;
}

void CompUnit::AddIndexInputs() {
    // A unit in an indexed space depends on all non-null units of the index. Inputs().Add needs
    // the edit bracket, so the caller must have opened an EditGuard on this unit.
    const CompIndex* index = space_ ? space_->Index() : nullptr;
    if (!index) return;
    auto e = index->Units().GetEnumerator();
    while (e->MoveNext())
        if (CompUnit* u = e->Current()) Inputs().Add(*u);
}

// ---- raw expression ----------------------------------------------------------

CompExprPtr CompUnit::RawExpr() {
    // A twin's raw expression is derived from its parent's on the first request and cached.
    // BuildTwinExpr resets the cache to null, so the next call derives it again from the new
    // expression.
    if (initial_ == this && !rawExpr_) {
        CompUnit* parent = Parent();
        if (parent && parent->initial_ == this && parent->rawExpr_ && system_ && system_->Factory())
            rawExpr_ = system_->Factory()->MakeInitExpr(parent->rawExpr_);
    }
    return rawExpr_;
}

void CompUnit::SetRawExpr(CompExprPtr raw) {
    // Twins and partial units are refused because their expressions are derived, from the owner by
    // BuildTwinExpr and from the whole by SetState. Those internal paths call SetRawExprCore
    // directly or write the fields.
    if (initial_ == this || wholePart_) throw Base::InvalidOperationException();
    SetRawExprCore(std::move(raw));
}

// Reads expr_, so the unit's own resolvent must be built first. The guard stays open on the twin
// while GetInitial runs, which allows inputs to be added and also makes IsInitializable false for
// this unit, so a nested build is not started.
void CompUnit::BuildTwinExpr(bool resetSignal, bool indexed) {
    CompUnit& twin = *initial_;
    EditGuard edit(twin);
    twin.Inputs().Clear();
    if (resetSignal) twin.signal_ = CompSignal::None();
    twin.rawExpr_ = nullptr;
    twin.expr_ = nullptr;
    if (rawExpr_ && expr_) twin.expr_ = expr_->GetInitial(twin);
    if (indexed) twin.AddIndexInputs();
}

void CompUnit::SetRawExprCore(CompExprPtr raw) {
    // Expressions are compared by pointer, so an equal but separate object still causes a full
    // rebuild.
    if (raw == rawExpr_) return;
    CompSystem::SuspendGuard gc(system_);
    bool indexed = raw && IndexedSpace();
    Notify(CompUnitKey::ExprChanging);
    std::exception_ptr failure;
    try {
        {
            EditGuard edit(*this);
            // Old inputs go before GetResolvent runs, because it receives this unit within the
            // edit bracket and may add inputs; clearing later would drop them.
            Inputs().Clear();
            signal_ = CompSignal::None();
            rawExpr_ = raw;
            expr_ = nullptr;
            if (rawExpr_) expr_ = rawExpr_->GetResolvent(*this);
            if (indexed) AddIndexInputs();
        }
        if (initial_) {
            if (rawExpr_) {
                EditGuard edit(*this);
                // The unit depends on its own twin. The link is added again here because the Clear
                // above removed it, and with a null expression it stays removed.
                Inputs().Add(*initial_);
            }
            initial_->Notify(CompUnitKey::ExprChanging);
            BuildTwinExpr(true, indexed);
        }
    } catch (...) {
        // One failed resolution must not wedge the graph: the unit is left
        // without an expression (and so is its twin), the notifications stay
        // paired and the placement is redone before the error goes on.
        failure = std::current_exception();
        // The failed unit is treated like one set to null, without inputs from the index.
        indexed = false;
        {
            EditGuard edit(*this);
            Inputs().Clear();
        }
        rawExpr_ = nullptr;
        expr_ = nullptr;
        signal_ = CompSignal::None();
        if (initial_) {
            EditGuard edit(*initial_);
            initial_->Inputs().Clear();
            initial_->expr_ = nullptr;
            initial_->rawExpr_ = nullptr;
            initial_->signal_ = CompSignal::None();
        }
    }
    // The lambda copies indexed, so it is created after the try block, where a failure may have
    // changed the flag. Units in an indexed space get no parameter even when their expression
    // offers one.
    auto parameterOf = [indexed](const CompUnit& u) -> std::optional<CompParameter> {
        if (indexed || !u.expr_) return std::nullopt;
        return u.expr_->GetParameter();
    };
    // Both units announce the new expression before either branch is defined, and parameters come
    // last. A handler of ExprChanged therefore still sees the previous parameter.
    if (initial_) {
        CompUnit& twin = *initial_;
        Notify(CompUnitKey::ExprChanged);
        twin.Notify(CompUnitKey::ExprChanged);
        if (ready_) DefineBranch();
        if (twin.ready_) twin.DefineBranch();
        SetParameter(rawExpr_ ? parameterOf(*this) : std::nullopt);
        twin.SetParameter(rawExpr_ ? parameterOf(twin) : std::nullopt);
    } else {
        Notify(CompUnitKey::ExprChanged);
        if (ready_) DefineBranch();
        SetParameter(rawExpr_ ? parameterOf(*this) : std::nullopt);
    }
    // Partial expressions come from this unit through GetPartialExpr, so they are recomputed only
    // once its own state is settled.
    if (partialCount_ > 0) Partials().Recalculate();
    if (failure) std::rethrow_exception(failure);
    gc.Resume();
}

void CompUnit::SetParameter(const std::optional<CompParameter>& parameter) {
    if (parameter == parameter_) return;
    Notify(CompUnitKey::ParameterChanging);
    parameter_ = parameter;
    Notify(CompUnitKey::ParameterChanged);
}

// ---- level, counter, signal ------------------------------------------------------

void CompUnit::SetLevel(CompLevel level) {
    if (level == level_) return;
    // The level is fixed while a ready unit has an expression; clear the expression first to
    // change it. PreInitialize avoids the check by writing the twin's level directly.
    if (ready_ && expr_) throw Base::InvalidOperationException();
    Notify(CompUnitKey::LevelChanging);
    level_ = level;
    Notify(CompUnitKey::LevelChanged);
}

void CompUnit::SetCounter(std::int32_t counter) {
    // A twin has no counter of its own to set. Code that pins a unit briefly, as in Initial and
    // DeactivateNew, changes counter_ directly and so raises no notifications.
    if (initial_ == this) Base::ThrowAssertion("init != this");
    if (counter == counter_) return;
    CompSystem::SuspendGuard gc(system_);
    Notify(CompUnitKey::CounterChanging);
    counter_ = counter;
    Notify(CompUnitKey::CounterChanged);
    gc.Resume();
}

void CompUnit::SyncSignal() {
    // syncedSignal_ is the last announced value and signal_ the current one. Equal signals and
    // instruction signals cause no notification and leave the dependents alone.
    if (syncedSignal_.SameAs(signal_) || signal_.IsInstruction()) return;
    Notify(CompUnitKey::SignalChanging);
    syncedSignal_ = signal_;
    Notify(CompUnitKey::SignalChanged);
    if (!outputRing_) return;
    // Only direct dependents are reset. Their syncedSignal_ is kept, so their own next SyncSignal
    // still compares with what they last announced.
    for (UnitSlot* s = outputRing_->nextOut; s != outputRing_; s = s->nextOut)
        s->dependent->signal_ = CompSignal::None();
}

// ---- the initial twin --------------------------------------------------------------

CompUnit* CompUnit::Initial() {
    // A twin returns itself here, because its initial_ points to itself.
    if (initial_) return initial_;
    if (!space_) throw Base::InvalidOperationException();  // removed
    CompSystem::SuspendGuard gc(system_);
    CreateInitial();
    ++counter_;  // the resumption below must not collect this unit
    // The counter is lowered on the way out even if the resumption throws.
    Finally lower([this] { --counter_; });
    gc.Resume();
    return initial_;
}

// Creates the twin only as an empty, unready shell; Initialize gives it an expression and
// PostInitialize its readiness and placement.
void CompUnit::PreInitialize() {
    auto space = std::make_shared<InitSpace>(space_, Name());
    CompUnit* twin = space->HiddenUnits().Allocate("(init)");
    twin->initial_ = twin;
    twin->initialOwner_ = this;
    twin->ready_ = false;
    twin->level_ = CompLevel::Constant;
    // Set before the child is added, so handlers of ChildAdded already find the twin. The child
    // relation is what later lets RawExpr reach the owner through Parent().
    initial_ = twin;
    EditGuard edit(*this);
    Children().Add(*twin);
}

void CompUnit::Initialize() {
    {
        EditGuard edit(*this);
        Inputs().Add(*initial_);
    }
    // The signal is left as it is, unlike in SetRawExprCore, since the twin is new and has had no
    // earlier expression.
    BuildTwinExpr(false, IndexedSpace());
    initial_->Notify(CompUnitKey::ExprChanged);
}

void CompUnit::PostInitialize() {
    CompUnit& twin = *initial_;
    // Readiness is copied first: it makes IsPostInitializable false, so a walk that comes back to
    // this unit passes it by.
    twin.ready_ = ready_;
    if (ready_ && expr_) {
        DefineBranch();
        twin.DefineBranch();
    }
    if (expr_ && !IndexedSpace()) {
        SetParameter(expr_->GetParameter());
        twin.SetParameter(twin.expr_ ? twin.expr_->GetParameter() : std::nullopt);
    } else {
        SetParameter(std::nullopt);
        twin.SetParameter(std::nullopt);
    }
}

// Works in three passes: create the missing twins, build their expressions, then place them.
// Merging them would build an expression while twins of other reached units do not exist yet. This
// unit is handled by hand before each walk.
CompUnit* CompUnit::CreateInitial() {
    OnBackgroundComputing();
    ScopeCompletion computed([this] { OnBackgroundComputed(); });
    PreInitialize();
    const CompDomain* domain = domain_;
    // Input links are followed into any domain, while other kinds of step stay within this unit's
    // domain. For example, an input from another domain gets a twin, but a child from there does
    // not.
    auto within = [domain](WalkStep step, const CompUnit& n) {
        return step == WalkStep::Input || n.domain_ == domain;
    };
    UnitWalks::Walk(*this, true, [&](WalkStep step, CompUnit&, CompUnit& n) {
        // Units that have a twin are declined, and twins themselves too because their initial_ is
        // set, so a cycle cannot make a second twin.
        if (!within(step, n) || n.initial_) return false;
        n.PreInitialize();
        return true;
    });
    if (expr_) Initialize();
    UnitWalks::Walk(*this, true, [&](WalkStep step, CompUnit&, CompUnit& n) {
        if (!within(step, n) || !n.IsInitializable()) return false;
        n.Initialize();
        return true;
    });
    PostInitialize();
    UnitWalks::Walk(*this, true, [&](WalkStep step, CompUnit&, CompUnit& n) {
        if (!within(step, n) || !n.IsPostInitializable()) return false;
        // The walk that builds the twins stops at a unit without an
        // expression; a unit above it that the initial form of a unit being
        // defined reaches (it reads itself) gets its twin built here, before
        // the twin is placed, and is not left with a placed twin that has
        // no expression.
        if (n.IsInitializable()) n.Initialize();
        n.PostInitialize();
        return true;
    });
    computed.Finish();
    return initial_;
}

// ---- removal ------------------------------------------------------------------------

void CompUnit::Remove() {
    if (!utilized_) throw Base::InvalidOperationException();
    // Partial units that outlive their whole forget it.
    if (partialRing_) {
        for (UnitPart* p = partialRing_->next; p != partialRing_.get(); p = p->next)
            if (p->partial && !p->partial->collected_) p->partial->wholePart_ = nullptr;
    }
    // Null rings mark the unit as detached: its sets enumerate as empty, and a later attempt to
    // link it throws instead of joining a dead unit to the graph.
    inputRing_ = nullptr;
    outputRing_ = nullptr;
    created_ = false;
    // Sent while system_, domain_ and space_ are still set, so handlers can read them, although
    // the input and output sets already appear empty.
    Notify(CompUnitKey::Removed);
    removed_ = true;
    // The pointer is saved because the member is cleared before Retire, which comes last so that
    // the system receives a unit that is already fully detached.
    CompSystem* system = system_;
    system_ = nullptr;
    domain_ = nullptr;
    space_.reset();
    if (system) system->Retire(*this);
}

// ---- input and output sets ---------------------------------------------------------

namespace {
// One class walks either ring of a unit, chosen by the flag, and treats a null ring as empty. The
// current slot must stay linked until the next MoveNext, which reads its successor, so do not
// remove it while enumerating.
class SlotEnumerator final : public CompUnitEnumerator {
public:
    SlotEnumerator(UnitSlot* ring, bool inputs) noexcept : ring_(ring), inputs_(inputs) {}
    bool MoveNext() override {
        if (!ring_) return false;
        at_ = at_ ? (inputs_ ? at_->nextIn : at_->nextOut)
                  : (inputs_ ? ring_->nextIn : ring_->nextOut);
        if (at_ == ring_) {
            // Dropping the ring at the end makes further MoveNext calls return false instead of
            // starting over.
            ring_ = nullptr;
            at_ = nullptr;
            return false;
        }
        return true;
    }
    CompUnit* Current() const override {
        if (!at_) throw Base::InvalidOperationException();
        return inputs_ ? at_->input : at_->dependent;
    }

private:
    UnitSlot* ring_;
    UnitSlot* at_ = nullptr;
    bool inputs_;
};
}  // namespace

std::unique_ptr<CompUnitEnumerator> CompUnit::InputUnitSet::GetEnumerator() const {
    return std::make_unique<SlotEnumerator>(owner_.inputRing_, true);
}

std::unique_ptr<CompUnitEnumerator> CompUnit::OutputUnitSet::GetEnumerator() const {
    return std::make_unique<SlotEnumerator>(owner_.outputRing_, false);
}

// A linear search, which is why Add prefers to search the shorter of the two rings.
UnitSlot* CompUnit::InputUnitSet::SlotOf(const CompUnit& input) const noexcept {
    if (!owner_.inputRing_) return nullptr;
    for (UnitSlot* s = owner_.inputRing_->nextIn; s != owner_.inputRing_; s = s->nextIn)
        if (s->input == &input) return s;
    return nullptr;
}

UnitSlot* CompUnit::OutputUnitSet::SlotOf(const CompUnit& dependent) const noexcept {
    if (!owner_.outputRing_) return nullptr;
    for (UnitSlot* s = owner_.outputRing_->nextOut; s != owner_.outputRing_; s = s->nextOut)
        if (s->dependent == &dependent) return s;
    return nullptr;
}

namespace {
// Puts one slot on both rings directly after the sentinels, so enumeration yields the newest
// first: adding A, B, C gives C, B, A. Counts and notifications are left to the caller.
UnitSlot* Link(CompUnit& input, CompUnit& dependent, UnitSlot* inRing, UnitSlot* outRing) {
    auto* s = new UnitSlot;
    s->input = &input;
    s->dependent = &dependent;
    s->nextIn = inRing->nextIn;
    s->prevIn = inRing;
    inRing->nextIn->prevIn = s;
    inRing->nextIn = s;
    s->nextOut = outRing->nextOut;
    s->prevOut = outRing;
    outRing->nextOut->prevOut = s;
    outRing->nextOut = s;
    return s;
}
}  // namespace

void CompUnit::InputUnitSet::Add(CompUnit& input) {
    CompUnit& d = owner_;
    // The duplicate check runs over the shorter ring. With 50 inputs here and 2 dependents on the
    // input, the output side searches 2 slots instead of 50. Both sides compare strictly and in
    // opposite directions, so the call is handed over at most once.
    if (input.outputCount_ < d.inputCount_) {
        input.Outputs().Add(d);
        return;
    }
    if (d.editDepth_ == 0) throw Base::InvalidOperationException(Locked(d));
    if (!d.inputRing_ || !input.outputRing_) throw Base::InvalidOperationException();
    // Adding a link that exists is a silent no-op, so a pair of units shares at most one slot.
    if (SlotOf(input)) return;
    Link(input, d, d.inputRing_, input.outputRing_);
    ++d.inputCount_;
    ++input.outputCount_;
    // Counts and rings are complete before handlers run. The dependent hears first here, while
    // OutputUnitSet::Add tells the input first, so handlers must not rely on the order.
    d.NotifyLink(CompUnitKey::InputAdded, input, d);
    CompUnitChannel::Invoke(input.handlers_.get(), CompUnitKey::OutputAdded, input, input, d);
}

void CompUnit::OutputUnitSet::Add(CompUnit& dependent) {
    CompUnit& s = owner_;
    if (dependent.inputCount_ < s.outputCount_) {
        dependent.Inputs().Add(s);
        return;
    }
    // The lock belongs to the dependent even when the call comes from the output side, because the
    // link is part of the dependent's input.
    if (dependent.editDepth_ == 0) throw Base::InvalidOperationException(Locked(dependent));
    if (!dependent.inputRing_ || !s.outputRing_) throw Base::InvalidOperationException();
    if (SlotOf(dependent)) return;
    Link(s, dependent, dependent.inputRing_, s.outputRing_);
    ++dependent.inputCount_;
    ++s.outputCount_;
    CompUnitChannel::Invoke(s.handlers_.get(), CompUnitKey::OutputAdded, s, s, dependent);
    dependent.NotifyLink(CompUnitKey::InputAdded, s, dependent);
}

void CompUnit::InputUnitSet::AddRange(const CompUnitEnumeration* units) {
    // A null list counts as empty, and null entries are skipped.
    if (!units) return;
    auto e = units->GetEnumerator();
    while (e->MoveNext())
        if (CompUnit* u = e->Current()) Add(*u);
}

void CompUnit::InputUnitSet::RemoveAt(UnitSlot* slot) {
    // Both ends are taken out first, since the slot is deleted before the notifications that need
    // them. The edit lock is not checked here; Clear does that for its own calls.
    CompUnit& d = *slot->dependent;
    CompUnit& s = *slot->input;
    slot->prevIn->nextIn = slot->nextIn;
    slot->nextIn->prevIn = slot->prevIn;
    slot->prevOut->nextOut = slot->nextOut;
    slot->nextOut->prevOut = slot->prevOut;
    // resolvedCount_ counts the input slots that have a or b set, so it must drop along with such
    // a slot.
    if (slot->a || slot->b) --d.resolvedCount_;
    // The dependent may hold direct pointers to this slot, which would dangle after the delete.
    if (d.primarySlot_ == slot) d.primarySlot_ = nullptr;
    if (d.tracedSlot_ == slot) d.tracedSlot_ = nullptr;
    if (d.branchReturn_ == slot) d.branchReturn_ = nullptr;
    delete slot;
    --d.inputCount_;
    --s.outputCount_;
    d.NotifyLink(CompUnitKey::InputRemoved, s, d);
    CompUnitChannel::Invoke(s.handlers_.get(), CompUnitKey::OutputRemoved, s, s, d);
}

void CompUnit::InputUnitSet::Clear() {
    if (owner_.editDepth_ == 0) throw Base::InvalidOperationException(Locked(owner_));
    // Takes the first slot afresh each time instead of walking on, because RemoveAt frees the slot
    // and its handlers may change the ring.
    while (owner_.inputRing_ && owner_.inputRing_->nextIn != owner_.inputRing_)
        RemoveAt(owner_.inputRing_->nextIn);
}

// ---- child set ---------------------------------------------------------------------

namespace {
// Follows the same protocol as SlotEnumerator: null means empty, and Current throws before the
// first step and after the last.
class RelationEnumerator final : public CompUnitEnumerator {
public:
    explicit RelationEnumerator(UnitRelation* ring) noexcept : ring_(ring) {}
    bool MoveNext() override {
        if (!ring_) return false;
        at_ = at_ ? at_->next : ring_->next;
        if (at_ == ring_) {
            ring_ = nullptr;
            at_ = nullptr;
            return false;
        }
        return true;
    }
    CompUnit* Current() const override {
        if (!at_) throw Base::InvalidOperationException();
        return at_->child;
    }

private:
    UnitRelation* ring_;
    UnitRelation* at_ = nullptr;
};

class PartEnumerator final : public CompUnitEnumerator {
public:
    explicit PartEnumerator(UnitPart* ring) noexcept : ring_(ring) {}
    bool MoveNext() override {
        if (!ring_) return false;
        at_ = at_ ? at_->next : ring_->next;
        if (at_ == ring_) {
            ring_ = nullptr;
            at_ = nullptr;
            return false;
        }
        return true;
    }
    CompUnit* Current() const override {
        if (!at_) throw Base::InvalidOperationException();
        return at_->partial;
    }

private:
    UnitPart* ring_;
    UnitPart* at_ = nullptr;
};
}  // namespace

std::unique_ptr<CompUnitEnumerator> CompUnit::ChildUnitSet::GetEnumerator() const {
    return std::make_unique<RelationEnumerator>(owner_.childRing_.get());
}

UnitRelation* CompUnit::ChildUnitSet::RelationOf(const CompUnit* child) const noexcept {
    // No search is needed, because the relation is stored inside the child and names its parent.
    if (!child || child->parentRelation_.parent != &owner_) return nullptr;
    return const_cast<UnitRelation*>(&child->parentRelation_);
}

void CompUnit::ChildUnitSet::Add(CompUnit& child) {
    CompUnit& p = owner_;
    if (p.editDepth_ == 0) throw Base::InvalidOperationException(ChildLocked(p));
    // A unit has at most one parent. Adding it again to the same one does nothing, while another
    // parent is an error until the first relation is removed.
    if (child.parentRelation_.parent) {
        if (child.parentRelation_.parent == &p) return;
        throw Base::InvalidOperationException(
            "The parent unit for " + child.ToString() + " is already defined as " +
            child.parentRelation_.parent->ToString() + " instead of " + p.ToString());
    }
    // The sentinel is allocated with the first child, so a unit without children has a null ring.
    if (!p.childRing_) {
        p.childRing_ = std::make_unique<UnitRelation>();
        p.childRing_->parent = p.childRing_->child = &p;
        p.childRing_->next = p.childRing_->prev = p.childRing_.get();
    }
    UnitRelation* ring = p.childRing_.get();
    // The ring runs through the child's own member, so nothing is allocated per child and the
    // relation must never be deleted.
    UnitRelation* r = &child.parentRelation_;
    *r = UnitRelation{&p, &child, ring->next, ring};
    ring->next->prev = r;
    ring->next = r;
    ++p.childCount_;
    p.NotifyLink(CompUnitKey::ChildAdded, p, child);
    CompUnitChannel::Invoke(child.handlers_.get(), CompUnitKey::ParentAdded, child, p, child);
}

void CompUnit::ChildUnitSet::Remove(CompUnit& child) {
    if (owner_.editDepth_ == 0) throw Base::InvalidOperationException(ChildLocked(owner_));
    if (UnitRelation* r = RelationOf(&child)) RemoveAt(r);
}

void CompUnit::ChildUnitSet::RemoveAt(UnitRelation* relation) {
    // The relation is the child's own parentRelation_, so the reset below also wipes what it
    // points to; both units have to be read before that.
    CompUnit& p = *relation->parent;
    CompUnit& c = *relation->child;
    relation->prev->next = relation->next;
    relation->next->prev = relation->prev;
    if (c.primaryReturnRelation_ == relation) c.primaryReturnRelation_ = nullptr;
    if (c.secondaryReturnRelation_ == relation) c.secondaryReturnRelation_ = nullptr;
    // Clearing the parent is what allows the child to be added elsewhere.
    c.parentRelation_ = UnitRelation{};
    --p.childCount_;
    p.NotifyLink(CompUnitKey::ChildRemoved, p, c);
    CompUnitChannel::Invoke(c.handlers_.get(), CompUnitKey::ParentRemoved, c, p, c);
}

// ---- partial set -------------------------------------------------------------------

std::unique_ptr<CompUnitEnumerator> CompUnit::PartialUnitSet::GetEnumerator() const {
    return std::make_unique<PartEnumerator>(owner_.partialRing_.get());
}

UnitPart* CompUnit::PartialUnitSet::Add(CompUnit& partial) {
    CompUnit& w = owner_;
    // A partial unit belongs to at most one whole. Adding it again returns the existing entry with
    // its state unchanged, and another whole is an error.
    if (partial.wholePart_) {
        if (partial.wholePart_->whole == &w) return partial.wholePart_;
        throw Base::InvalidOperationException();
    }
    if (!w.partialRing_) {
        w.partialRing_ = std::make_unique<UnitPart>();
        w.partialRing_->whole = &w;
        w.partialRing_->next = w.partialRing_->prev = w.partialRing_.get();
    }
    UnitPart* ring = w.partialRing_.get();
    auto* e = new UnitPart{&w, &partial, ring->next, ring, PartialState::Detached};
    ring->next->prev = e;
    ring->next = e;
    ++w.partialCount_;
    // The back pointer is set before the notifications, so handlers can already find the entry
    // through PartOf.
    partial.wholePart_ = e;
    w.NotifyLink(CompUnitKey::PartialAdded, w, partial);
    CompUnitChannel::Invoke(partial.handlers_.get(), CompUnitKey::WholeAdded, partial, w, partial);
    return e;
}

void CompUnit::PartialUnitSet::RemoveAt(UnitPart* entry) {
    CompUnit& w = *entry->whole;
    CompUnit& partial = *entry->partial;
    entry->prev->next = entry->next;
    entry->next->prev = entry->prev;
    // The entry is gone before handlers run, which is why they are given the two units and not the
    // entry.
    delete entry;
    --w.partialCount_;
    partial.wholePart_ = nullptr;
    w.NotifyLink(CompUnitKey::PartialRemoved, w, partial);
    CompUnitChannel::Invoke(partial.handlers_.get(), CompUnitKey::WholeRemoved, partial, w,
                            partial);
}

// Searches the ring by domain, while the overload for a unit goes straight through its back
// pointer.
UnitPart* CompUnit::PartialUnitSet::PartOf(const CompDomain* domain) const noexcept {
    if (!owner_.partialRing_) return nullptr;
    for (UnitPart* p = owner_.partialRing_->next; p != owner_.partialRing_.get(); p = p->next)
        if (p->partial && p->partial->domain_ == domain) return p;
    return nullptr;
}

UnitPart* CompUnit::PartialUnitSet::PartOf(const CompUnit* unit) const noexcept {
    if (!unit || !unit->wholePart_) return nullptr;
    return unit->wholePart_->whole == &owner_ ? unit->wholePart_ : nullptr;
}

// A new part is returned as Detached, without an expression from the whole; moving it to another
// state is up to the caller. Resolve instead schedules the deactivation itself.
UnitPart* CompUnit::PartialUnitSet::Request(CompDomain& domain) {
    if (UnitPart* p = PartOf(&domain)) return p;
    CompUnit* partial = owner_.GetPartial(domain);
    return Add(*partial);
}

namespace {
// Deactivates a new partial unit once the outermost bracket closes.
class SubDeactivation final : public CompOperation {
public:
    SubDeactivation(CompUnit& whole, CompUnit& partial) noexcept
        : whole_(whole), partial_(partial) {}
    void Operate() override {
        // The operation may run long after it was queued, so it checks again that the unit still
        // exists, still belongs to this whole and has not been moved to another state meanwhile.
        if (!partial_.IsCreated()) return;
        UnitPart* entry = whole_.Partials().PartOf(&partial_);
        if (!entry || entry->state != PartialState::Detached) return;
        whole_.Partials().DeactivateNew(entry);
    }
    std::string ToString() const override { return "Deactivation"; }

private:
    CompUnit& whole_;
    CompUnit& partial_;
};
}  // namespace

CompUnit* CompUnit::PartialUnitSet::Resolve(CompDomain& domain) {
    if (UnitPart* p = PartOf(&domain)) return p->partial;
    CompUnit* partial = owner_.GetPartial(domain);
    Add(*partial);
    // The started and completed notifications bracket the queued operation and must stay paired,
    // so the completion is sent on the failure path too. Until the outermost bracket closes, the
    // returned unit can still be Detached.
    partial->Notify(CompUnitKey::OperationStarted);
    try {
        partial->NotifyOperation(std::make_shared<SubDeactivation>(owner_, *partial));
    } catch (...) {
        partial->Notify(CompUnitKey::OperationCompleted);
        throw;
    }
    partial->Notify(CompUnitKey::OperationCompleted);
    return partial;
}

void CompUnit::PartialUnitSet::DeactivateNew(UnitPart* entry) {
    CompUnit& partial = *entry->partial;
    // SetState resumes collection at its end, and the raised counter keeps the new unit from being
    // collected at that point.
    ++partial.counter_;
    Finally lower([&partial] { --partial.counter_; });
    SetDeactivated(entry);
}

// Deactivating has no state of its own: it is the Detached state, and the notification carries the
// name.
void CompUnit::PartialUnitSet::SetDeactivating(UnitPart* entry) {
    SetState(entry, PartialState::Detached);
}
void CompUnit::PartialUnitSet::SetDeactivated(UnitPart* entry) {
    SetState(entry, PartialState::Deactivated);
}
void CompUnit::PartialUnitSet::SetActivating(UnitPart* entry) {
    SetState(entry, PartialState::Activating);
}
void CompUnit::PartialUnitSet::SetActivated(UnitPart* entry) {
    SetState(entry, PartialState::Activated);
}

// Moves an entry between states, keeping child membership, expression and notification in step.
// From Deactivated to Activating the partial becomes a child and loses its expression; going on to
// Activated keeps the child and sets GetPartialExpr(true); falling back to Detached removes the
// child and clears the expression.
void CompUnit::PartialUnitSet::SetState(UnitPart* entry, PartialState target) {
    if (entry->state == target) return;
    CompUnit& w = owner_;
    CompUnit& partial = *entry->partial;
    CompSystem::SuspendGuard gc(w.system_);
    // A partial unit is a child of its whole exactly in the two activating states, so moving
    // between those two leaves the child set alone.
    const bool wasChild =
        entry->state == PartialState::Activating || entry->state == PartialState::Activated;
    const bool child = target == PartialState::Activating || target == PartialState::Activated;
    entry->state = target;
    if (wasChild && !child) {
        EditGuard edit(w);
        w.Children().Remove(partial);
    }
    if (!wasChild && child) {
        EditGuard edit(w);
        w.Children().Add(partial);
    }
    switch (target) {
        case PartialState::Detached:
        case PartialState::Activating:
            // SetRawExprCore is used because SetRawExpr refuses units that have a whole.
            partial.SetRawExprCore(nullptr);
            break;
        case PartialState::Deactivated:
            partial.SetRawExprCore(w.GetPartialExpr(false));
            break;
        case PartialState::Activated:
            partial.SetRawExprCore(w.GetPartialExpr(true));
            break;
    }
    // Indexed by the numeric value of the state, so the order must follow the enum: Detached,
    // Deactivated, Activating, Activated.
    static constexpr CompUnitKey keys[] = {
        CompUnitKey::PartialDeactivating, CompUnitKey::PartialDeactivated,
        CompUnitKey::PartialActivating, CompUnitKey::PartialActivated};
    w.NotifyLink(keys[static_cast<int>(target)], w, partial);
    gc.Resume();
}

// Refreshes the expressions without changing state; SetState could not do this, as it returns
// early when the state is the same. Detached and Activating parts are skipped because they hold no
// expression.
void CompUnit::PartialUnitSet::Recalculate() {
    if (!owner_.partialRing_) return;
    for (UnitPart* p = owner_.partialRing_->next; p != owner_.partialRing_.get(); p = p->next) {
        if (p->state == PartialState::Activated)
            p->partial->SetRawExprCore(owner_.GetPartialExpr(true));
        if (p->state == PartialState::Deactivated)
            p->partial->SetRawExprCore(owner_.GetPartialExpr(false));
    }
}

}  // namespace Corvanta::Lang::Computations
