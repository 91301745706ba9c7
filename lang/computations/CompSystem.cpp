/*
 * Runs the life of units: collection of the unneeded ones, postponement of operations, and the
 * domains with their built-in units. Unit notices arrive at ReceiveUnitNotice; those that may
 * leave a unit unneeded list it as a candidate, and ForceGC later scans the candidates and removes
 * what it finds. The operation depth is shared by started operations and both computing states:
 * while it is above zero, new operations go on a stack, which the outermost ResumeOperation
 * empties. Each raise of the depth or of the suspension count therefore needs its matching resume.
 */
#include "lang/computations/CompSystem.h"

#include <atomic>
#include <exception>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnitNames.h"
#include "lang/computations/UnitCollection.h"
#include "lang/computations/spaces/Spaces.h"

namespace Corvanta::Lang::Computations {

namespace {
// Shared by all systems in the process, so a system's first domain need not have id 0; atomic, so
// domains made on different threads still get distinct ids.
std::atomic<std::int64_t> g_domainIds{0};

const char* const kForeground = "The modeling system is in a foreground computing state.";
const char* const kBackground = "The modeling system is in a background computing state.";
}  // namespace

// ---- operation stack -------------------------------------------------------------

void CompOperationStack::Push(CompOperationPtr operation) {
    items_.push_back(std::move(operation));
    ++version_;
}

CompOperationPtr CompOperationStack::Pop() {
    if (items_.empty()) throw Base::InvalidOperationException("Stack empty.");
    CompOperationPtr top = std::move(items_.back());
    items_.pop_back();
    // Push and Pop both change the version, which is how a running Enumerator notices that its
    // index is out of date.
    ++version_;
    return top;
}

std::vector<CompOperationPtr> CompOperationStack::ToVector() const {
    return std::vector<CompOperationPtr>(items_.rbegin(), items_.rend());
}

// The index is one above the current item. With two items it starts at 2, and the first call
// leaves it there, so Current reads items_[1]; the next gives items_[0], and the third reaches 0
// and ends. An empty stack ends on the first call.
bool CompOperationStack::Enumerator::MoveNext() {
    if (version_ != stack_.version_)
        throw Base::InvalidOperationException("Collection was modified.");
    if (ended_) return false;
    if (!started_) {
        started_ = true;
    } else {
        --index_;
    }
    if (index_ == 0) {
        ended_ = true;
        return false;
    }
    return true;
}

const CompOperationPtr& CompOperationStack::Enumerator::Current() const {
    if (version_ != stack_.version_)
        throw Base::InvalidOperationException("Collection was modified.");
    if (!started_ || ended_) throw Base::InvalidOperationException();
    return stack_.items_[index_ - 1];
}

// ---- system --------------------------------------------------------------------------

CompSystem::CompSystem(std::shared_ptr<const CompExprFactory> factory)
    : factory_(std::move(factory)), units_(0), garbageUnits_(0), candidateUnits_(1) {
    // Made in the body rather than the initialiser list, because rootDomain_ is declared before
    // the unit lists and would otherwise receive a system whose lists do not exist yet.
    rootDomain_ = std::make_unique<CompDomain>(*this, nullptr);
}

CompSystem::~CompSystem() {
    // The system owns its units: free every link object first (each unit
    // frees the links it owns without touching the other end), then the
    // units themselves.  The lists are walked in place, as a copy of them
    // could fail to allocate; freeing a unit leaves the list links alone.
    for (SystemUnitList* list : {&units_, &garbageUnits_})
        for (CompUnit* u = list->First(); u; u = u->systemLinks_[0].next) u->ReleaseLinks();
    for (auto& u : retired_) u->ReleaseLinks();
    for (SystemUnitList* list : {&units_, &garbageUnits_}) {
        for (CompUnit* u = list->First(); u;) {
            CompUnit* next = u->systemLinks_[0].next;
            // The links were already freed in the first pass, so the unit must not reach for them
            // again while it is deleted.
            u->inputRing_ = nullptr;
            delete u;
            u = next;
        }
    }
    // Done here, while the root domain is still alive; as a member it goes only after this body,
    // and a domain must outlive its units.
    retired_.clear();
}

void CompSystem::Retire(CompUnit& unit) {
    retired_.emplace_back(&unit);
}

// Suspensions nest: just the step from 0 to 1 raises the event, and just the matching last
// ResumeGC starts a collection.
void CompSystem::SuspendGC() {
    if (suspendCount_++ > 0) return;
    try {
        CollectionSuspended.Raise(*this);
    } catch (...) {
        // The guard that failed to suspend is never built and so never
        // resumes: a count left raised would hold every collection back.
        --suspendCount_;
        throw;
    }
}

void CompSystem::ResumeGC() {
    if (suspendCount_ <= 0) throw Base::InvalidOperationException();
    if (--suspendCount_ == 0) {
        CollectionResumed.Raise(*this);
        ForceGC();
    }
}

void CompSystem::ForceGC() {
    // Returns before any event or state change. Units retired earlier then stay readable, since
    // they are freed only by a collection that really starts.
    if (candidateUnits_.Count() == 0 && garbageUnits_.Count() == 0) return;
    retired_.clear();  // the units removed by the previous collection
    SetForegroundComputing();
    ScopeCompletion foreground([this] { SetForegroundComputed(); });
    SetBackgroundComputing();
    ScopeCompletion background([this] { SetBackgroundComputed(); });
    CollectionStarted.Raise(*this);
    GarbagePass pass = BeginGarbagePass();
    for (auto e = candidateUnits_.Enumerate(); e.MoveNext();) ScanGarbage(*e.Current(), pass);
    // With nothing left flagged, collecting would only walk the scanned
    // units again to clear their marks, which the next pass's number does.
    if (pass.garbage > 0)
        for (auto e = candidateUnits_.Enumerate(); e.MoveNext();)
            CollectGarbage(*e.Current(), pass);
    // The scan is finished with the candidates; from here on garbageUnits_ holds the work.
    candidateUnits_.Clear();
    for (auto e = garbageUnits_.Enumerate(); e.MoveNext();) UtilizeGarbage(*e.Current());
    // One allocation for the units this collection retires.
    retired_.reserve(retired_.size() + std::size_t(garbageUnits_.Count()));
    while (CompUnit* first = garbageUnits_.First()) first->Remove();
    // Removals can report back through the CallUnit methods and list candidates again, so the list
    // is emptied a second time.
    candidateUnits_.Clear();
    CollectionCompleted.Raise(*this);
    // The inner state closes first. For a collection begun at depth 0, this takes the depth from 2
    // to 1, and the foreground's finish then performs the operations postponed meanwhile, after
    // CollectionCompleted.
    background.Finish();
    foreground.Finish();
}

void CompSystem::CallUnitCounterChanged(CompUnit& unit) {
    RaiseUnitEvent({CompUnitKey::CounterChanged, &unit, nullptr, nullptr, nullptr, nullptr});
    // Tested after the event, so a handler that raises the counter again keeps the unit off the
    // list.
    if (unit.Counter() == 0) candidateUnits_.Add(unit);
}

void CompSystem::CallUnitLinkRemoved(CompUnit& input, CompUnit& unit) {
    RaiseUnitEvent({CompUnitKey::InputRemoved, &unit, &input, &unit, nullptr, nullptr});
    // The input has lost a user, so it is the one that may now be unneeded. A unit that is not in
    // the created state is not listed.
    if (input.Counter() == 0 && input.IsCreated()) candidateUnits_.Add(input);
}

void CompSystem::CallUnitChildRemoved(CompUnit& unit, CompUnit& child) {
    RaiseUnitEvent({CompUnitKey::ChildRemoved, &unit, &unit, &child, nullptr, nullptr});
    // Either end may have been held by this relation, so both are tested.
    if (unit.Counter() == 0 && unit.IsCreated()) candidateUnits_.Add(unit);
    if (child.Counter() == 0 && child.IsCreated()) candidateUnits_.Add(child);
}

// At depth 0 the operation runs at once and the depth is not raised for it, so an operation that
// it creates in turn runs nested inside it. A null operation is ignored.
void CompSystem::CreateOperation(const CompOperationPtr& operation) {
    if (!operation) return;
    if (operationDepth_ > 0) {
        operations_.Push(operation);
        return;
    }
    operation->Operate();
    OperationPerformed.Raise(*this, *operation);
}

void CompSystem::ResumeOperation() {
    if (operationDepth_ <= 0) throw Base::InvalidOperationException();
    // The depth goes down on every path; an operation that fails leaves the
    // rest on the stack for the next outermost resumption.
    struct Lower {
        std::int32_t& depth;
        ~Lower() { --depth; }
    } lower{operationDepth_};
    // The depth is still 1 while the stack is emptied. What a postponed operation creates is thus
    // pushed and taken up by the same loop, instead of running nested. At depth 2 or more this
    // call only lowers the depth.
    if (operationDepth_ == 1) PerformPostponed();
}

void CompSystem::PerformPostponed() {
    while (operations_.Count() > 0) {
        // Popped before it runs, so an operation that fails is not tried again.
        CompOperationPtr op = operations_.Pop();
        op->Operate();
        OperationPerformed.Raise(*this, *op);
    }
}

void CompSystem::SetForegroundComputing() {
    if (foregroundCount_ > 0) throw Base::InvalidOperationException(kForeground);
    // Raised before the event, so operations that the handlers create are postponed. If a handler
    // fails, both counts go back and the state counts as never entered; operations already pushed
    // wait for the next outermost resumption.
    ++operationDepth_;
    ++foregroundCount_;
    try {
        ForegroundComputing.Raise(*this);
    } catch (...) {
        --foregroundCount_;
        --operationDepth_;
        throw;
    }
}

void CompSystem::SetForegroundComputed() {
    if (foregroundCount_ == 0) throw Base::InvalidOperationException(kForeground);
    // The state is left before the event, but the depth is kept until after it: handlers see the
    // state as finished, while their operations still wait for ResumeOperation. That call is made
    // on the failing path too, or the depth would stay raised for good.
    --foregroundCount_;
    try {
        ForegroundComputed.Raise(*this);
    } catch (...) {
        ResumeOperation();
        throw;
    }
    ResumeOperation();
}

// Works like the foreground pair with its own count, so both states can be active together, as
// they are in ForceGC; each then adds one to the depth.
void CompSystem::SetBackgroundComputing() {
    if (backgroundCount_ > 0) throw Base::InvalidOperationException(kBackground);
    ++operationDepth_;
    ++backgroundCount_;
    try {
        BackgroundComputing.Raise(*this);
    } catch (...) {
        --backgroundCount_;
        --operationDepth_;
        throw;
    }
}

void CompSystem::SetBackgroundComputed() {
    if (backgroundCount_ == 0) throw Base::InvalidOperationException(kBackground);
    --backgroundCount_;
    try {
        BackgroundComputed.Raise(*this);
    } catch (...) {
        ResumeOperation();
        throw;
    }
    ResumeOperation();
}

// The three removal and counter keys go to CallUnit methods, which raise the event themselves.
// OperationStarted raises the depth before its event and OperationCompleted lowers it after, so
// operations created by handlers of either are postponed. Other keys go to the base class, which
// keeps the graph's counters.
void CompSystem::ReceiveUnitNotice(const UnitNotice& n) {
    switch (n.key) {
        case CompUnitKey::CounterChanged:
            CallUnitCounterChanged(*n.unit);
            return;
        case CompUnitKey::InputRemoved:
            CallUnitLinkRemoved(*n.first, *n.second);
            return;
        case CompUnitKey::ChildRemoved:
            CallUnitChildRemoved(*n.first, *n.second);
            return;
        case CompUnitKey::OperationStarted:
            ++operationDepth_;
            RaiseUnitEvent(n);
            return;
        case CompUnitKey::OperationCreated:
            RaiseUnitEvent(n);
            CreateOperation(n.operation);
            return;
        case CompUnitKey::OperationCompleted:
            RaiseUnitEvent(n);
            ResumeOperation();
            return;
        default:
            CompGraph::ReceiveUnitNotice(n);
            return;
    }
}

// ---- domain ----------------------------------------------------------------------------

std::int64_t CompDomain::PeekNextId() noexcept {
    return g_domainIds.load();
}

CompDomain::CompDomain(CompSystem& system, CompDomain* parent)
    : system_(&system),
      parent_(parent),
      id_(g_domainIds++),
      space_(std::make_shared<SimpleSpace>(*this)),
      branches_(level1_, level2_, level4_) {}

CompDomain::~CompDomain() = default;

void CompDomain::OnGraphResolvedChanged(CompGraph& graph) {
    GraphResolvedChanged.Raise(*this, graph);
    // Raises the system's event directly rather than calling its OnGraphResolvedChanged. The
    // sender becomes the system while the graph argument stays the same, so a subscriber there can
    // tell which domain changed. The three methods below do likewise.
    system_->GraphResolvedChanged.Raise(*system_, graph);
}

void CompDomain::OnGraphDefinedChanged(CompGraph& graph) {
    GraphDefinedChanged.Raise(*this, graph);
    system_->GraphDefinedChanged.Raise(*system_, graph);
}

void CompDomain::OnGraphComplexChanged(CompGraph& graph) {
    GraphComplexChanged.Raise(*this, graph);
    system_->GraphComplexChanged.Raise(*system_, graph);
}

void CompDomain::OnGraphModifiedChanged(CompGraph& graph) {
    GraphModifiedChanged.Raise(*this, graph);
    system_->GraphModifiedChanged.Raise(*system_, graph);
}

void CompDomain::BeforeBranchCreated(DomainBranch& branch) {
    const std::int32_t level = branch.Level();
    if (level != 1 && level != 2 && level != 4) throw Base::InvalidOperationException();
    // Remove looks the list up by the level again, so a branch must have the same level at its
    // removal as at its creation.
    branches_[level].Add(branch);
}

void CompDomain::BeforeBranchRemoved(DomainBranch& branch) {
    const std::int32_t level = branch.Level();
    if (level != 1 && level != 2 && level != 4) throw Base::InvalidOperationException();
    branches_[level].Remove(branch);
}

// Climbs from this domain to the root, which has no parent and is left out, then writes the chain
// outermost first: domain 7 inside domain 3 gives "(domain-3).(domain-7)".
std::string CompDomain::ToString() const {
    std::vector<const CompDomain*> chain;
    for (const CompDomain* d = this; d->parent_; d = d->parent_) chain.push_back(d);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!text.empty()) text += ".";
        text += "(domain-" + Base::FormatInt((*it)->id_) + ")";
    }
    return text;
}

// ---- built-in units --------------------------------------------------------------------

namespace {
constexpr std::string_view kActivationOrder[] = {CompUnitNames::Time, CompUnitNames::StartTime,
                                                 CompUnitNames::StopTime, CompUnitNames::DTime,
                                                 CompUnitNames::RunCount};
}  // namespace

// The built-in units live in the root space; another domain has its own parts of them. Names not
// found there are skipped, so this does nothing before Initialize has run.
void CompDomains::Activate(CompDomain& domain) {
    CompUnitMap& map = domain.System().RootDomain().Space().Units();
    for (std::string_view name : kActivationOrder) {
        CompUnit* unit = map.Item(name);
        if (!unit) continue;
        if (UnitPart* part = unit->Partials().Request(domain)) unit->Partials().SetActivated(part);
    }
}

void CompDomains::Deactivate(CompDomain& domain) {
    CompUnitMap& map = domain.System().RootDomain().Space().Units();
    for (std::string_view name : kActivationOrder) {
        CompUnit* unit = map.Item(name);
        if (!unit) continue;
        // Uses the same lookup as GetUnit; a unit without a part for this domain is passed over.
        if (UnitPart* part = unit->Partials().PartOf(&domain))
            unit->Partials().SetDeactivated(part);
    }
}

CompUnit* CompDomains::GetUnit(CompDomain& domain, std::string_view name) {
    CompUnit* unit = domain.System().RootDomain().Space().Units().Item(name);
    if (&domain == &domain.System().RootDomain() || !unit) return unit;
    UnitPart* part = unit->Partials().PartOf(&domain);
    return part ? part->partial : nullptr;
}

void CompSystems::InvalidUnitOperator(CompObject&, CompUnit& unit) {
    throw InvalidUnitException(unit.ToString(), "An invalid operation with the built-in variable " +
                                                    unit.ToString() + " has been found");
}

// Needs a root space without these names, so it can run once per system. All names are checked
// before the first unit is made, and a clash therefore leaves the space unchanged.
void CompSystems::Initialize(CompSystem& system) {
    CompUnitMap& units = system.RootDomain().Space().Units();
    if (units.Contains(CompUnitNames::StartTime))
        Base::ThrowAssertion("! space.Units.Contains (CompUnitNames.StartTime)");
    if (units.Contains(CompUnitNames::StopTime))
        Base::ThrowAssertion("! space.Units.Contains (CompUnitNames.StopTime)");
    if (units.Contains(CompUnitNames::Time))
        Base::ThrowAssertion("! space.Units.Contains (CompUnitNames.Time)");
    if (units.Contains(CompUnitNames::DTime))
        Base::ThrowAssertion("! space.Units.Contains (CompUnitNames.DTime)");
    if (units.Contains(CompUnitNames::RunCount))
        Base::ThrowAssertion("! space.Units.Contains (CompUnitNames.RunCount)");
    // New units have nothing that needs them yet, so collection is held back until their counters
    // are raised.
    CompSystem::SuspendGuard gc(&system);
    const std::string_view names[] = {CompUnitNames::StartTime, CompUnitNames::StopTime,
                                      CompUnitNames::Time, CompUnitNames::DTime,
                                      CompUnitNames::RunCount};
    // Runs parallel to names: index 2 is the time unit, the one whose value changes at every step.
    const CompLevel levels[] = {CompLevel::Constant, CompLevel::Constant, CompLevel::Iterant,
                                CompLevel::Constant, CompLevel::Constant};
    CompUnit* created[5];
    for (int i = 0; i < 5; ++i) created[i] = units.Allocate(names[i]);
    for (int i = 0; i < 5; ++i) created[i]->SetLevel(levels[i]);
    if (const CompExprFactory* f = system.Factory())
        for (int i = 0; i < 5; ++i) created[i]->SetRawExpr(f->MakeBuiltInExpr(names[i]));
    // The extra count keeps the counter from being 0, the condition for becoming a candidate, so
    // the built-in units survive even when no equation uses them.
    for (int i = 0; i < 5; ++i) created[i]->SetCounter(created[i]->Counter() + 1);
    // Attached last: the handler throws on every call, so the level and counter settings above
    // would fail if it were already in place.
    for (int i = 0; i < 5; ++i) {
        for (CompUnitKey key :
             {CompUnitKey::LevelChanging, CompUnitKey::CounterChanging, CompUnitKey::NameChanging})
            created[i]->AddHandler(key, CompUnitHandler(&CompSystems::InvalidUnitOperator));
    }
    // Only the time unit also has its expression locked; the other four may be given new ones.
    created[2]->AddHandler(CompUnitKey::ExprChanging,
                           CompUnitHandler(&CompSystems::InvalidUnitOperator));
    gc.Resume();
}

}  // namespace Corvanta::Lang::Computations
