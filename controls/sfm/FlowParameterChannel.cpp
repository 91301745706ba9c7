/*
 * Holds a stock's inflow and outflow lists and turns what happens in them into channel events and
 * requests to recompile the stock's equation. A change travels upward: a flow raises its event,
 * the list holding it reacts, and the channel raises its own event and calls the stock. Questions
 * travel the same way, since the lists ask the channel for the rules and for undoable steps.
 * Structural changes are reported first and invalidate the equation last; renaming a flow that
 * already had a name does not invalidate it.
 */
#include "controls/sfm/FlowParameterChannel.h"

#include "basis/base/Errors.h"

namespace Corvanta::SFM {

// The lists receive the channel before it is fully built. Their constructors only store its
// address and reserve room, and must not call back into it.
FlowParameterChannel::FlowParameterChannel(IFlowStock& stock)
    : stock_(&stock),
      inflows_(std::make_unique<SubInflowList>(*this)),
      outflows_(std::make_unique<SubOutflowList>(*this)) {}

// Defaulted here because the list types are still incomplete inside the class body, and unique_ptr
// must see the whole type to delete it.
FlowParameterChannel::~FlowParameterChannel() = default;

FlowParameterChannel::SubParameterList& FlowParameterChannel::Inflows() const noexcept {
    return *inflows_;
}

FlowParameterChannel::SubParameterList& FlowParameterChannel::Outflows() const noexcept {
    return *outflows_;
}

// An enum variable can hold a number that names no enumerator; a type cast from 3, say, is refused
// with that number in the message.
void FlowParameterChannel::CheckType(FlowParameterType type) {
    if (type != FlowParameterType::Inflow && type != FlowParameterType::Outflow)
        throw Base::ArgumentException("Invalid flow parameter type: " +
                                      std::to_string(static_cast<int>(type)));
}

FlowParameterChannel::SubParameterList& FlowParameterChannel::Item(FlowParameterType type) const {
    CheckType(type);
    return type == FlowParameterType::Inflow ? *inflows_ : *outflows_;
}

FlowParameterFlags FlowParameterChannel::ToFlag(FlowParameterType type) {
    CheckType(type);
    // Relies on the two list flags having the same numbers as the types, 1 and 2. Renumbering one
    // enum alone would make events name the wrong list.
    return static_cast<FlowParameterFlags>(static_cast<int>(type));
}

bool FlowParameterChannel::IsParameterPrioritized(FlowParameterType type) const {
    CheckType(type);
    return false;
}

bool FlowParameterChannel::IsParameterSpecialized(FlowParameterType type) const {
    CheckType(type);
    return false;
}

FlowSpeciality FlowParameterChannel::NextSpeciality(FlowParameterType type) const {
    CheckType(type);
    return FlowSpeciality::None;
}

// Marks the specialities in use, then takes the first free one in a fixed order: with Outflow and
// Overflow taken, the answer is LeakageFlow. None is not a candidate, so several flows may have
// it.
FlowSpeciality FlowParameterChannel::FirstFreeSpeciality(const FlowParameterList& list) {
    bool used[4] = {false, false, false, false};
    for (int i = 0; i < list.Count(); ++i) {
        int s = static_cast<int>(list.FlowAt(i).ParameterSpeciality());
        if (s >= 0 && s < 4) used[s] = true;
    }
    for (FlowSpeciality s : {FlowSpeciality::Outflow, FlowSpeciality::LeakageFlow,
                             FlowSpeciality::Overflow})
        if (!used[static_cast<int>(s)]) return s;
    return FlowSpeciality::None;
}

// Item rejects a bad type before the list changes. Listeners run once the flow is filed, so they
// can look it up.
void FlowParameterChannel::Add(FlowParameterType type, ParameterPtr parameter) {
    Item(type).Add(std::move(parameter));
    OnParameterRestructured(ToFlag(type) | FlowParameterFlags::Added);
    InvalidateEquation();
}

void FlowParameterChannel::Remove(FlowParameterType type, const Parameters::IParameter* parameter) {
    Item(type).Remove(parameter);
    OnParameterRestructured(ToFlag(type) | FlowParameterFlags::Removed);
    InvalidateEquation();
}

// Reports one change that names both lists instead of a removal and an addition. A flow that is
// not in the source list is ignored, with no event.
void FlowParameterChannel::MoveAcross(SubParameterList& from, SubParameterList& to,
                                      const FlowParameterEventArgs& e) {
    int index = from.IndexOf(e.Parameter());
    if (index < 0) return;
    // This shared copy keeps the flow alive between leaving one list and entering the other.
    ParameterPtr item = from.At(index);
    // Removal must precede Add: on an interactive stock removal clears the specialized flag, and
    // Add then sets it by the new list's rule. In the other order the flow would stay
    // unspecialized.
    from.RemoveAt(index);
    to.Add(item);
    OnParameterRestructured(FlowParameterFlags::Inflow | FlowParameterFlags::Outflow |
                            FlowParameterFlags::Inverted);
    InvalidateEquation();
}

void FlowParameterChannel::InflowInvertedChanged(const FlowParameterEventArgs& e) {
    MoveAcross(*inflows_, *outflows_, e);
}

void FlowParameterChannel::OutflowInvertedChanged(const FlowParameterEventArgs& e) {
    MoveAcross(*outflows_, *inflows_, e);
}

void FlowParameterChannel::OnParameterRestructured(FlowParameterFlags flags) {
    restructured_.Raise(this, FlowParameterFlagArgs(flags));
}

void FlowParameterChannel::OnParameterRenamed(FlowParameterFlags flags) {
    renamed_.Raise(this, FlowParameterFlagArgs(flags));
}

// The lists ask IsParameterPrioritized again while adjusting, so a derived channel must already
// answer by the new rule when this is called.
void FlowParameterChannel::OnParameterPrioritizedChanged(FlowParameterFlags flags) {
    if (HasFlag(flags, FlowParameterFlags::Inflow)) inflows_->OnPrioritizedChanged();
    if (HasFlag(flags, FlowParameterFlags::Outflow)) outflows_->OnPrioritizedChanged();
    prioritizedChanged_.Raise(this, FlowParameterFlagArgs(flags));
}

void FlowParameterChannel::OnParameterSpecializedChanged(FlowParameterFlags flags) {
    if (HasFlag(flags, FlowParameterFlags::Inflow)) inflows_->OnSpecializedChanged();
    if (HasFlag(flags, FlowParameterFlags::Outflow)) outflows_->OnSpecializedChanged();
    specializedChanged_.Raise(this, FlowParameterFlagArgs(flags));
}

// Records for each step whether it reached the stock. If the flows get registered or unregistered
// before the step ends, CompleteAction still closes exactly what was opened, also with nested
// steps.
void FlowParameterChannel::StartAction(const std::string& text, bool append) {
    bool open = stock_->AreFlowsRegistered();
    opened_.push_back(open);
    if (open) stock_->StartAction(text, append);
}

void FlowParameterChannel::CompleteAction() {
    if (opened_.empty()) return;
    bool open = opened_.back();
    // Popped before the stock is called, so a step begun or ended from within that call finds its
    // own entry on top.
    opened_.pop_back();
    if (open) stock_->CompleteAction();
}

void FlowParameterChannel::InvalidateEquation() {
    if (stock_->AreFlowsRegistered()) stock_->InvalidateEquation();
}

FlowParameterChannel::SubParameterList::SubParameterList(FlowParameterChannel& channel,
                                                         FlowParameterType type)
    : channel_(&channel), type_(type) {
    MutableItems().reserve(3);
}

// The extra subscriptions join the base's group, so they end together with it when the flow leaves
// the list.
void FlowParameterChannel::SubParameterList::Follow(IFlowParameter& parameter,
                                                    std::vector<Base::Subscription>& group) {
    FlowParameterList::Follow(parameter, group);
    group.push_back(parameter.ParameterInvertedChanged(
        [this](void*, const FlowParameterEventArgs& e) { ItemInvertedChanged(e); }));
    group.push_back(parameter.ParameterBidirectionalChanged(
        [this](void*, const FlowParameterEventArgs& e) { ItemBidirectionalChanged(e); }));
}

void FlowParameterChannel::SubParameterList::OnItemSpecialityChanged() {
    channel_->OnParameterRestructured(Flag() | FlowParameterFlags::Speciality);
    channel_->InvalidateEquation();
}

void FlowParameterChannel::SubParameterList::OnParameterRenamed(Parameters::IParameter* parameter,
                                                                const NamePathPtr& oldName,
                                                                const NamePathPtr& newName,
                                                                int oldIndex, int newIndex) {
    FlowParameterList::OnParameterRenamed(parameter, oldName, newName, oldIndex, newIndex);
    channel_->OnParameterRenamed(Flag() | FlowParameterFlags::Renamed);
    if (!oldName) {
        // The flow has just received its rate: the stock's equation gains a term.
        channel_->OnParameterRestructured(Flag() | FlowParameterFlags::Renamed);
        channel_->InvalidateEquation();
    }
}

// The base call comes first, so the list has handled the change before listeners hear of it. Each
// priority change reports separately; renumbering a list can come here several times.
void FlowParameterChannel::SubParameterList::OnParameterPriorityChanged(
    Parameters::IParameter* parameter, int oldPriority, int newPriority, int oldIndex,
    int newIndex) {
    FlowParameterList::OnParameterPriorityChanged(parameter, oldPriority, newPriority, oldIndex,
                                                  newIndex);
    channel_->OnParameterRestructured(Flag() | FlowParameterFlags::Priority);
    channel_->InvalidateEquation();
}

void FlowParameterChannel::SubParameterList::ItemBidirectionalChanged(
    const FlowParameterEventArgs& e) {
    (void)e;
    channel_->OnParameterRestructured(Flag() | FlowParameterFlags::Bidirectional);
    channel_->InvalidateEquation();
}

}  // namespace Corvanta::SFM
