/*
 * Keeps the priorities, specialities and flags of an ordered flow list consistent, both for a
 * stock's own list and for an editable copy. Add prepares a flow before filing it, the added and
 * removed handlers start and end the subscriptions on it, and the flag handlers readjust the items
 * when the list's rule changes. Protected hooks decide whether a list works on a stock, whether
 * the user is editing it and which speciality comes next. Adjustments run inside a Step, which
 * groups them into an undoable step on a stock and does nothing on a copy.
 */
#include "controls/sfm/FlowParameterList.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"

namespace Corvanta::SFM {

// The decision is made once and kept in list_, so the destructor completes a step exactly when the
// constructor started one.
FlowParameterList::Step::Step(FlowParameterList& list, const std::string& text, bool append)
    : list_(list.WorksOnStock() ? &list : nullptr) {
    if (list_) list_->StartStep(text, append);
}

FlowParameterList::Step::~Step() {
    if (list_) list_->CompleteStep();
}

// Built on the first call and shared by all lists. The keys must match the strings passed to Text
// in this class.
const Base::StringTable& FlowParameterList::Texts() {
    static const Base::StringTable table("FlowParameterList", {
        {"settingUp", "Setting up the flow properties", "Настройка свойств потока"},
        {"unspecializing", "Making the flow parameter non-specialized",
         "Снятие специализации параметра потока"},
        {"prioritizing", "Prioritizing the flow list", "Расстановка приоритетов списка потоков"},
        {"prioritizingTail", "Prioritizing the flow list tail",
         "Расстановка приоритетов в конце списка потоков"},
        {"specializing", "Specializing the flow list", "Специализация списка потоков"},
        {"moving", "Moving the flow element", "Перемещение элемента потока"},
        {"updatingPrioritization", "Updating the flow list prioritization",
         "Обновление приоритетов списка потоков"},
        {"updatingSpecialization", "Updating the flow list specialization",
         "Обновление специализации списка потоков"},
    });
    return table;
}

IFlowParameter& FlowParameterList::Flow(Parameters::IParameter& parameter) {
    auto* flow = dynamic_cast<IFlowParameter*>(&parameter);
    // The pointer form of the cast yields null on a mismatch, so callers get the library's own
    // exception and not std::bad_cast.
    if (!flow) throw Base::InvalidCastException();
    return *flow;
}

IFlowParameter& FlowParameterList::FlowAt(int index) const {
    return Flow(*At(index));
}

void FlowParameterList::UpdateFlags(IFlowParameter& parameter) {
    parameter.SetParameterPrioritized(IsPrioritized());
    parameter.SetParameterSpecialized(IsSpecialized());
}

// Both checks stand before the Step, so a refused item leaves no empty step behind. The values are
// set before filing, while this list does not yet follow the item and therefore raises no
// speciality event for it.
int FlowParameterList::Add(ParameterPtr parameter) {
    CheckInsertion(0, parameter);
    IFlowParameter& flow = Flow(*parameter);
    if (WorksOnStock() && IsStockInteractive()) {
        Step step(*this, Texts().Text("settingUp"), true);
        // The flags go first because GetUpperSpeciality reads the specialized flag.
        UpdateFlags(flow);
        flow.SetParameterPriority(GetUpperPriority(flow, Count()));
        flow.SetParameterSpeciality(GetUpperSpeciality(flow, Count()));
    } else {
        // Outside user editing the flow keeps the priority and speciality it came with.
        UpdateFlags(flow);
    }
    return PrioritizedParameterList::Add(std::move(parameter));
}

// With 3 flows, the last at priority 7, a newcomer at 0 gets max(3, 7) + 1 = 8, while one that
// already has 12 keeps 12. In an empty list even that one gets 1. At the cap the result equals the
// last priority and no longer exceeds it.
int FlowParameterList::GetUpperPriority(const IFlowParameter& parameter, int count) const {
    if (Count() == 0) return 1;
    std::int64_t last = FlowAt(Count() - 1).ParameterPriority();
    std::int64_t upper = std::max<std::int64_t>(count, last) + 1;
    upper = std::max<std::int64_t>(parameter.ParameterPriority(), upper);
    return static_cast<int>(std::min<std::int64_t>(upper, std::numeric_limits<int>::max()));
}

FlowSpeciality FlowParameterList::GetUpperSpeciality(const IFlowParameter& parameter,
                                                     int count) const {
    (void)count;
    if (!parameter.IsParameterSpecialized() ||
        parameter.ParameterSpeciality() != FlowSpeciality::None)
        return parameter.ParameterSpeciality();
    return WorksOnStock() ? NextSpeciality() : FlowSpeciality::None;
}

void FlowParameterList::Follow(IFlowParameter& parameter, std::vector<Base::Subscription>& group) {
    group.push_back(parameter.ParameterSpecialityChanged(
        [this](void*, const FlowParameterRespecializeArgs& e) {
            // The cast settles which base address goes into the void pointer; a handler must cast
            // it back to IParameterCollection.
            specialityChanged_.Raise(static_cast<Parameters::IParameterCollection*>(this), e);
            OnItemSpecialityChanged();
        }));
}

void FlowParameterList::OnParameterAdded(const ParameterPtr& parameter, int index) {
    std::vector<Base::Subscription> group;
    Follow(Flow(*parameter), group);
    follows_.Add(parameter.get(), std::move(group));
    PrioritizedParameterList::OnParameterAdded(parameter, index);
}

// The subscriptions end first, so the changes made to the departing flow below are no longer
// reported by this list.
void FlowParameterList::OnParameterRemoved(const ParameterPtr& parameter, int index) {
    follows_.RemoveOne(parameter.get());
    if (WorksOnStock() && IsStockInteractive()) {
        {
            Step step(*this, Texts().Text("unspecializing"), true);
            Flow(*parameter).SetParameterSpecialized(false);
        }
        // The index now belongs to the flow that followed the removed one; if the last was
        // removed, there is no gap to close. The inner scope above has already completed its step,
        // so this one is separate.
        if (index < Count() && IsPrioritized()) Prioritize(index);
    }
    PrioritizedParameterList::OnParameterRemoved(parameter, index);
}

void FlowParameterList::Prioritize() {
    Step step(*this, Texts().Text("prioritizing"), true);
    int n = Count();
    // Raising from the back first keeps the priorities strictly increasing
    // at every moment, so the list never moves an item; then the forward
    // pass can lower each to its place number.
    for (int a = n - 1; a >= 1; --a) {
        IFlowParameter& item = FlowAt(a);
        std::int64_t before = FlowAt(a - 1).ParameterPriority();
        std::int64_t raised = std::max<std::int64_t>(
            item.ParameterPriority(), std::max<std::int64_t>(a, before) + 1);
        item.SetParameterPriority(
            static_cast<int>(std::min<std::int64_t>(raised, std::numeric_limits<int>::max())));
    }
    // From 4, 7, 9 this pass goes through 1, 7, 9 and 1, 2, 9 to 1, 2, 3. Working from the front,
    // each lowered flow still stays above the one before it.
    for (int i = 0; i < Count(); ++i) FlowAt(i).SetParameterPriority(i + 1);
}

void FlowParameterList::Prioritize(int start) {
    Step step(*this, Texts().Text("prioritizingTail"), true);
    for (int i = std::max(start, 0); i < Count(); ++i) {
        IFlowParameter& item = FlowAt(i);
        if (i == 0) {
            item.SetParameterPriority(1);
            continue;
        }
        // For priorities 1, 2, 5, 6 and start 2, the limits are 3 and then 4, giving 1, 2, 3, 4.
        // Each limit uses the predecessor's new value, so the order of the loop matters.
        std::int64_t limit =
            std::max<std::int64_t>(i, FlowAt(i - 1).ParameterPriority()) + 1;
        item.SetParameterPriority(
            static_cast<int>(std::min<std::int64_t>(item.ParameterPriority(), limit)));
    }
}

void FlowParameterList::Specialize() {
    Step step(*this, Texts().Text("specializing"), true);
    for (int i = 0; i < Count(); ++i) {
        IFlowParameter& item = FlowAt(i);
        if (!item.IsParameterSpecialized() || item.ParameterSpeciality() != FlowSpeciality::None)
            continue;
        // Asked anew for each flow, after the previous one has its value. Under the
        // FirstFreeSpeciality rule three open flows get Outflow, LeakageFlow and Overflow, and a
        // fourth stays at None.
        item.SetParameterSpeciality(WorksOnStock() ? NextSpeciality() : FlowSpeciality::None);
    }
}

// An end item has one neighbour to compare with, and a single item none. In 1, 2, 2 only the first
// is isolated.
bool FlowParameterList::IsParameterIsolated(int index) const {
    CheckPosition(index);
    int priority = FlowAt(index).ParameterPriority();
    if (index > 0 && FlowAt(index - 1).ParameterPriority() >= priority) return false;
    if (index < Count() - 1 && FlowAt(index + 1).ParameterPriority() <= priority) return false;
    return true;
}

void FlowParameterList::Move(int from, int to) {
    CheckPosition(from);
    CheckPosition(to);
    Step step(*this, Texts().Text("moving"), false);
    // Exchanging priorities moves nothing if they are equal, so ties are first resolved by
    // renumbering. That inner step is appended to this one.
    if (!IsParameterIsolated(from) || !IsParameterIsolated(to)) Prioritize();
    // Held by value: the first change moves the items under the indices.
    ParameterPtr first = At(from);
    ParameterPtr second = At(to);
    IFlowParameter& a = Flow(*first);
    IFlowParameter& b = Flow(*second);
    int old = a.ParameterPriority();
    a.SetParameterPriority(b.ParameterPriority());
    b.SetParameterPriority(old);
}

// The items are touched only while the user edits, but the event is raised in any case, after the
// step has closed. Losing the rule clears the flags and leaves the priority numbers as they are.
void FlowParameterList::OnPrioritizedChanged() {
    if (WorksOnStock() && IsStockInteractive()) {
        bool prioritized = IsPrioritized();
        Step step(*this, Texts().Text("updatingPrioritization"), true);
        for (int i = 0; i < Count(); ++i) FlowAt(i).SetParameterPrioritized(prioritized);
        if (prioritized) Prioritize();
    }
    RaisePrioritizedChanged();
}

void FlowParameterList::OnSpecializedChanged() {
    if (WorksOnStock() && IsStockInteractive()) {
        bool specialized = IsSpecialized();
        Step step(*this, Texts().Text("updatingSpecialization"), true);
        // The flags must be set before Specialize, which skips flows that are not marked
        // specialized.
        for (int i = 0; i < Count(); ++i) FlowAt(i).SetParameterSpecialized(specialized);
        if (specialized) Specialize();
    }
    RaiseSpecializedChanged();
}

}  // namespace Corvanta::SFM
