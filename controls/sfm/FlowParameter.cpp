/*
 * Stores the settings of one flow end and tells subscribers when they change. A setter drops an
 * equal value, writes the field, then calls the matching virtual notification, which raises the
 * event. The events are private to the class, so an override that leaves out the base call
 * silences its subscribers.
 */
#include "controls/sfm/FlowParameter.h"

namespace Corvanta::SFM {

// Keeps the pointer in its flow type as well, since a static_cast cannot lead back down from a
// virtual base.
FlowParameterEventArgs::FlowParameterEventArgs(IFlowParameter* parameter)
    : Parameters::ParameterEventArgs(parameter), flow_(parameter) {}

ParameterContext& FlowParameter::Context() {
    // Built on the first call and kept, so the reference holds as long as this object.
    if (!context_) context_ = std::make_unique<ParameterContext>();
    return *context_;
}

void FlowParameter::SetParameterPriority(int priority) {
    if (priority == priority_) return;
    // The field is written before the notification, so a handler reading the priority gets the new
    // one. Going from 0 to 3 stores 3 and reports (0, 3); setting 3 again inside a handler stops
    // at the check above.
    int old = std::exchange(priority_, priority);
    OnParameterPriorityChanged(old, priority);
}

void FlowParameter::SetParameterSpeciality(FlowSpeciality speciality) {
    if (speciality == speciality_) return;
    FlowSpeciality old = std::exchange(speciality_, speciality);
    OnParameterSpecialityChanged(old, speciality);
}

void FlowParameter::SetParameterInverted(bool value) {
    if (value == inverted_) return;
    inverted_ = value;
    // No old value is passed, as it can only be the opposite.
    OnParameterInvertedChanged();
}

void FlowParameter::SetParameterBidirectional(bool value) {
    if (value == bidirectional_) return;
    bidirectional_ = value;
    OnParameterBidirectionalChanged();
}

void FlowParameter::SetParameterPrioritized(bool value) {
    if (value == prioritized_) return;
    prioritized_ = value;
    OnParameterPrioritizedChanged();
}

void FlowParameter::SetParameterSpecialized(bool value) {
    if (value == specialized_) return;
    specialized_ = value;
    OnParameterSpecializedChanged();
}

void FlowParameter::OnParameterRenamed(const NamePathPtr& oldName, const NamePathPtr& newName) {
    if (renamed_.IsEmpty()) return;
    // The sender is an IParameter pointer held as void*, so a handler must cast it back to exactly
    // that type.
    renamed_.Raise(Sender(), Parameters::ParameterRenameArgs(this, oldName, newName));
}

void FlowParameter::OnParameterReTargeted(INamed* oldTarget, INamed* newTarget) {
    if (reTargeted_.IsEmpty()) return;
    reTargeted_.Raise(Sender(), Parameters::ParameterReTargetArgs(this, oldTarget, newTarget));
}

void FlowParameter::OnParameterPriorityChanged(int oldPriority, int newPriority) {
    if (priorityChanged_.IsEmpty()) return;
    priorityChanged_.Raise(Sender(),
                           Parameters::ParameterReprioritizeArgs(this, oldPriority, newPriority));
}

void FlowParameter::OnParameterSpecialityChanged(FlowSpeciality oldSpeciality,
                                                 FlowSpeciality newSpeciality) {
    if (specialityChanged_.IsEmpty()) return;
    specialityChanged_.Raise(Sender(),
                             FlowParameterRespecializeArgs(this, oldSpeciality, newSpeciality));
}

void FlowParameter::OnParameterInvertedChanged() {
    if (!invertedChanged_.IsEmpty()) invertedChanged_.Raise(Sender(), FlowParameterEventArgs(this));
}

void FlowParameter::OnParameterBidirectionalChanged() {
    if (!bidirectionalChanged_.IsEmpty())
        bidirectionalChanged_.Raise(Sender(), FlowParameterEventArgs(this));
}

void FlowParameter::OnParameterPrioritizedChanged() {
    if (!prioritizedChanged_.IsEmpty())
        prioritizedChanged_.Raise(Sender(), FlowParameterEventArgs(this));
}

void FlowParameter::OnParameterSpecializedChanged() {
    // The arguments die with this statement; a handler copies what it keeps.
    if (!specializedChanged_.IsEmpty())
        specializedChanged_.Raise(Sender(), FlowParameterEventArgs(this));
}

}  // namespace Corvanta::SFM
