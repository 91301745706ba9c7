/*
 * Provides editable copies of flows and of flow lists that follow a source until the user changes
 * them, and can then write the changes back or drop them. A flow copy consists of a parent with
 * the name and target and up to two ends with the other properties; the list holds one end per
 * source flow. An unmodified copy takes over source changes at once, while a modified one keeps
 * its values and is only marked out of date. In ends and lists counter_ separates the two kinds of
 * change: above zero, a change does not count as the user's. SetSynchronizable and
 * UnsetSynchronizable lower and raise it, so they must alternate.
 */
#include "controls/sfm/FlowProtoParameter.h"

#include "basis/base/Errors.h"

namespace Corvanta::SFM {

// ---- FlowProtoParameter -------------------------------------------------

FlowProtoParameter::FlowProtoParameter(std::shared_ptr<FlowParentProtoParameter> parent)
    : parent_(std::move(parent)) {}

FlowProtoParameter::~FlowProtoParameter() = default;

// Name and target belong to the whole flow, so both ends read them from the parent, which an end
// keeps alive through its shared pointer.
NamePathPtr FlowProtoParameter::ParameterName() const {
    return parent_->ParameterName();
}

INamed* FlowProtoParameter::ParameterTarget() const {
    return parent_->ParameterTarget();
}

IFlowParentParameter* FlowProtoParameter::ParameterParent() const {
    return parent_.get();
}

// Rebinding to the same source does nothing, not even a refresh. Binding to null keeps the last
// values and leaves counter_ raised, so later edits of an unbound end do not mark it modified.
void FlowProtoParameter::SetSyncParameter(std::shared_ptr<IFlowParameter> sync) {
    if (sync == sync_) return;
    if (sync_) UnsetSynchronizable();
    // Raised while sync_ still holds the old source; the closing event comes only after both state
    // flags are reset.
    syncChanging_.Raise();
    sync_ = std::move(sync);
    if (sync_) {
        // Must run before SetSynchronizable lowers counter_, or the copied values would count as
        // edits.
        CopyFrom(*sync_);
        SetSynchronizable();
    }
    SetOutOfDate(false);
    BecomeUnmodified();
    syncChanged_.Raise();
}

// The setters run the ordinary change handlers, so the caller must hold counter_ above zero. A new
// property needs a line here, a subscription in SetSynchronizable and a write in Synchronize.
void FlowProtoParameter::CopyFrom(const IFlowParameter& from) {
    SetParameterInverted(from.IsParameterInverted());
    SetParameterBidirectional(from.IsParameterBidirectional());
    SetParameterPrioritized(from.IsParameterPrioritized());
    SetParameterSpecialized(from.IsParameterSpecialized());
    SetParameterPriority(from.ParameterPriority());
    SetParameterSpeciality(from.ParameterSpeciality());
}

// Applies one source change to the end. If the source's priority goes from 2 to 3, an untouched
// copy takes 3 and stays unmodified; a copy the user has set to 5 keeps 5 and becomes out of date.
// The catch restores counter_, without which later edits would go unnoticed.
template <class Take>
void FlowProtoParameter::Follow(Take take) {
    if (modified_) {
        SetOutOfDate(true);
        return;
    }
    ++counter_;
    try {
        take(*sync_);
    } catch (...) {
        --counter_;
        throw;
    }
    --counter_;
}

// Needs a source. Each handler reads the current value from the source and not from the event's
// arguments.
void FlowProtoParameter::SetSynchronizable() {
    IFlowParameter& s = *sync_;
    syncSubscriptions_.push_back(s.ParameterInvertedChanged([this](void*, const auto&) {
        Follow([this](IFlowParameter& p) { SetParameterInverted(p.IsParameterInverted()); });
    }));
    syncSubscriptions_.push_back(s.ParameterBidirectionalChanged([this](void*, const auto&) {
        Follow([this](IFlowParameter& p) { SetParameterBidirectional(p.IsParameterBidirectional()); });
    }));
    syncSubscriptions_.push_back(s.ParameterPrioritizedChanged([this](void*, const auto&) {
        Follow([this](IFlowParameter& p) { SetParameterPrioritized(p.IsParameterPrioritized()); });
    }));
    syncSubscriptions_.push_back(s.ParameterSpecializedChanged([this](void*, const auto&) {
        Follow([this](IFlowParameter& p) { SetParameterSpecialized(p.IsParameterSpecialized()); });
    }));
    syncSubscriptions_.push_back(s.ParameterPriorityChanged([this](void*, const auto&) {
        Follow([this](IFlowParameter& p) { SetParameterPriority(p.ParameterPriority()); });
    }));
    syncSubscriptions_.push_back(s.ParameterSpecialityChanged([this](void*, const auto&) {
        Follow([this](IFlowParameter& p) { SetParameterSpeciality(p.ParameterSpeciality()); });
    }));
    // From here on a change made directly to this end counts as the user's.
    --counter_;
}

void FlowProtoParameter::UnsetSynchronizable() {
    syncSubscriptions_.clear();
    ++counter_;
}

void FlowProtoParameter::Synchronize() {
    if (!modified_ || !sync_) return;
    // The source's events must be off while writing: modified_ is still true, so the end's own
    // writes would come back through Follow and mark it out of date.
    UnsetSynchronizable();
    // The source of a flow stores each value on the flow's layer as a logged
    // change; a copy of a copy becomes modified in its turn.
    IFlowParameter& s = *sync_;
    // Inversion goes first because it can make a stock's flow change lists, and Add there may set
    // new flags, priority and speciality. The writes below then put the copy's values in place.
    s.SetParameterInverted(IsParameterInverted());
    s.SetParameterBidirectional(IsParameterBidirectional());
    s.SetParameterPrioritized(IsParameterPrioritized());
    s.SetParameterSpecialized(IsParameterSpecialized());
    s.SetParameterPriority(ParameterPriority());
    s.SetParameterSpeciality(ParameterSpeciality());
    SetSynchronizable();
    // The source now has this end's values, even where it had changed meanwhile: a source at 3 and
    // a copy at 5 both end at 5.
    SetOutOfDate(false);
    BecomeUnmodified();
}

// Returns to the source's current values, not to those at the time of the first edit. Without a
// source the values stay and only the state is cleared.
void FlowProtoParameter::ResetUnmodified() {
    if (!modified_) return;
    if (sync_) {
        ++counter_;
        CopyFrom(*sync_);
        --counter_;
    }
    SetOutOfDate(false);
    BecomeUnmodified();
}

// Only the first edit raises the event. The flag is set beforehand, so handlers and the parent,
// which asks its ends again, read the new state.
void FlowProtoParameter::BecomeModified() {
    if (counter_ > 0 || modified_) return;
    modified_ = true;
    modifiedChanged_.Raise();
    parent_->OnParameterModifiedChanged();
}

// Unlike BecomeModified this ignores counter_, since it is also called while the end is unbound.
void FlowProtoParameter::BecomeUnmodified() {
    if (!modified_) return;
    modified_ = false;
    modifiedChanged_.Raise();
    parent_->OnParameterModifiedChanged();
}

void FlowProtoParameter::SetOutOfDate(bool value) {
    if (value == outOfDate_) return;
    outOfDate_ = value;
    outOfDateChanged_.Raise();
}

// Marking comes before the base handler, so whoever reacts to a user's change there already finds
// Modified() true. The handlers below keep the same order.
void FlowProtoParameter::OnParameterPriorityChanged(int oldPriority, int newPriority) {
    BecomeModified();
    FlowParameter::OnParameterPriorityChanged(oldPriority, newPriority);
}

void FlowProtoParameter::OnParameterSpecialityChanged(FlowSpeciality oldSpeciality,
                                                      FlowSpeciality newSpeciality) {
    BecomeModified();
    FlowParameter::OnParameterSpecialityChanged(oldSpeciality, newSpeciality);
}

void FlowProtoParameter::OnParameterInvertedChanged() {
    BecomeModified();
    FlowParameter::OnParameterInvertedChanged();
}

void FlowProtoParameter::OnParameterBidirectionalChanged() {
    BecomeModified();
    FlowParameter::OnParameterBidirectionalChanged();
}

void FlowProtoParameter::OnParameterPrioritizedChanged() {
    BecomeModified();
    FlowParameter::OnParameterPrioritizedChanged();
}

void FlowProtoParameter::OnParameterSpecializedChanged() {
    BecomeModified();
    FlowParameter::OnParameterSpecializedChanged();
}

// ---- FlowParentProtoParameter -------------------------------------------

std::shared_ptr<FlowParentProtoParameter> FlowParentProtoParameter::Create() {
    // The object must belong to a shared_ptr from the start, because End calls shared_from_this.
    return std::shared_ptr<FlowParentProtoParameter>(new FlowParentProtoParameter());
}

FlowParentProtoParameter::~FlowParentProtoParameter() = default;

ParameterContext& FlowParentProtoParameter::Context() {
    if (!context_) context_ = std::make_unique<ParameterContext>();
    return *context_;
}

// Visits the ends that still exist, source end first. The locked pointer keeps an end alive during
// the call even if its last other owner lets go.
template <class F>
void FlowParentProtoParameter::ForEachEnd(F f) {
    if (auto s = sourceEnd_.lock()) f(*s);
    if (auto t = targetEnd_.lock()) f(*t);
}

// The source is held by plain pointer and not owned, so the copy has to be unbound with null
// before the source is destroyed. Ends that do not exist yet are bound later, in End.
void FlowParentProtoParameter::SetSyncParameter(IFlowParentParameter* sync) {
    if (sync == sync_) return;
    syncSubscriptions_.clear();
    syncChanging_.Raise();
    sync_ = sync;
    if (sync_) {
        syncSubscriptions_.push_back(sync_->ParameterRenamed(
            [this](void*, const Parameters::ParameterRenameArgs& e) { SetParameterName(e.NewName()); }));
        syncSubscriptions_.push_back(sync_->ParameterReTargeted(
            [this](void*, const Parameters::ParameterReTargetArgs& e) { SetTarget(e.NewTarget()); }));
        // Sets the starting values after subscribing; the setters do nothing if name or target is
        // unchanged.
        SetParameterName(sync_->ParameterName());
        SetTarget(sync_->ParameterTarget());
        if (auto s = sourceEnd_.lock()) s->SetSyncParameter(sync_->SourceParameter());
        if (auto t = targetEnd_.lock()) t->SetSyncParameter(sync_->TargetParameter());
    } else {
        SetParameterName(nullptr);
        SetTarget(nullptr);
        ForEachEnd([](FlowProtoParameter& end) { end.SetSyncParameter(nullptr); });
    }
    syncChanged_.Raise();
}

// Names are compared by content, and either may be null. The new name is stored before the ends
// and then the parent's own listeners are told, so all of them read the same value.
void FlowParentProtoParameter::SetParameterName(const NamePathPtr& name) {
    if (Names::NamePath::Equals(name.get(), name_.get())) return;
    NamePathPtr old = std::exchange(name_, name);
    ForEachEnd([&](FlowProtoParameter& end) { end.PassRenamed(old, name_); });
    if (!renamed_.IsEmpty())
        renamed_.Raise(static_cast<Parameters::IParameter*>(this),
                       Parameters::ParameterRenameArgs(this, old, name_));
}

// Targets are compared by address. The notifications run in the same order as for a rename.
void FlowParentProtoParameter::SetTarget(INamed* target) {
    if (target == target_) return;
    INamed* old = std::exchange(target_, target);
    ForEachEnd([&](FlowProtoParameter& end) { end.PassReTargeted(old, target_); });
    if (!reTargeted_.IsEmpty())
        reTargeted_.Raise(static_cast<Parameters::IParameter*>(this),
                          Parameters::ParameterReTargetArgs(this, old, target_));
}

// Returns the living end or makes a new one. The parent keeps only a weak pointer while the end
// owns the parent, which avoids an ownership cycle; an end that everyone has released is later
// replaced by a fresh copy of the source's.
std::shared_ptr<FlowProtoParameter> FlowParentProtoParameter::End(
    std::weak_ptr<FlowProtoParameter>& slot, bool source) {
    if (auto end = slot.lock()) return end;
    auto end = std::make_shared<FlowProtoParameter>(shared_from_this());
    // Stored before binding, so that ForEachEnd already finds the end if binding leads back to the
    // parent.
    slot = end;
    if (sync_) end->SetSyncParameter(source ? sync_->SourceParameter() : sync_->TargetParameter());
    return end;
}

// The flow counts as modified while at least one living end is. If both are modified and one is
// reset, the result stays true and no event is raised.
void FlowParentProtoParameter::OnParameterModifiedChanged() {
    bool modified = false;
    ForEachEnd([&](FlowProtoParameter& end) { modified = modified || end.Modified(); });
    if (modified == modified_) return;
    modified_ = modified;
    modifiedChanged_.Raise();
}

// ---- FlowProtoParameterList ---------------------------------------------

FlowProtoParameterList::~FlowProtoParameterList() {
    // The handlers capture this list, so they are dropped before its members start to go.
    syncSubscriptions_.clear();
}

// An item that is not a proto end makes the reference cast throw std::bad_cast.
FlowProtoParameter& FlowProtoParameterList::ProtoAt(int index) const {
    return dynamic_cast<FlowProtoParameter&>(FlowAt(index));
}

// Copies the whole flow and returns the end that matches the item, found by address. The returned
// end keeps the new parent alive after the local pointer goes.
ParameterPtr FlowProtoParameterList::CreatePrototype(IFlowParameter& item) {
    IFlowParentParameter* parent = item.ParameterParent();
    if (!parent) throw Base::InvalidOperationException();
    auto copy = FlowParentProtoParameter::Create();
    copy->SetSyncParameter(parent);
    if (parent->SourceParameter().get() == &item) return copy->SourceProto();
    if (parent->TargetParameter().get() == &item) return copy->TargetProto();
    // Detaches the copy from its source before failing, since neither end turned out to be the
    // item.
    copy->SetSyncParameter(nullptr);
    throw Base::InvalidOperationException();
}

void FlowProtoParameterList::SetSyncParameters(FlowParameterList* sync) {
    if (sync == sync_) return;
    OnSyncParametersChanging();
    sync_ = sync;
    OnSyncParametersChanged();
}

// Empties the list while sync_ still names the old source. On return the subscriptions are off and
// counter_ is raised, which OnSyncParametersChanged needs to fill the list without counting it as
// edits.
void FlowProtoParameterList::OnSyncParametersChanging() {
    if (sync_) {
        SetPrioritized(false);
        SetSpecialized(false);
        UnsetSynchronizable();
    }
    // From the back, so no remaining item changes its index.
    for (int i = Count() - 1; i >= 0; --i) RemoveAt(i);
    syncChanging_.Raise();
}

void FlowProtoParameterList::OnSyncParametersChanged() {
    if (sync_) {
        SetPrioritized(sync_->IsPrioritized());
        SetSpecialized(sync_->IsSpecialized());
        // Inserts by the source's index and not through Add, which would set the flags again. The
        // copies already have the source's flags and values.
        for (int i = 0; i < sync_->Count(); ++i) Insert(i, CreatePrototype(sync_->FlowAt(i)));
        SetSynchronizable();
    }
    SetOutOfDate(false);
    BecomeUnmodified();
    syncChanged_.Raise();
}

// Rebuilds the list from the same source. The item objects are replaced, so pointers to earlier
// items no longer refer to members of the list.
void FlowProtoParameterList::Rebind() {
    OnSyncParametersChanging();
    OnSyncParametersChanged();
}

// An unmodified list has the same places as its source, so the source's indices can be used
// directly. After a user's change they may not match, so the source's change is only noted as out
// of date.
template <class F>
void FlowProtoParameterList::FollowSource(F f) {
    if (modified_) {
        SetOutOfDate(true);
        return;
    }
    ++counter_;
    try {
        f();
    } catch (...) {
        --counter_;
        throw;
    }
    --counter_;
}

void FlowProtoParameterList::SetSynchronizable() {
    FlowParameterList& s = *sync_;
    syncSubscriptions_.push_back(
        s.ParameterAdded([this](void*, const Parameters::IndexedParameterEventArgs& e) {
            FollowSource([&] { Insert(e.Index(), CreatePrototype(Flow(*e.Item()))); });
        }));
    syncSubscriptions_.push_back(
        s.ParameterRemoved([this](void*, const Parameters::IndexedParameterEventArgs& e) {
            // Done ahead of FollowSource, which in this state only sets the mark. Unbinding the
            // parent detaches both of its ends, and Synchronize then skips the item.
            if (modified_) {
                // The item keeps the user's values but has nothing to write to.
                for (int i = 0; i < Count(); ++i) {
                    FlowProtoParameter& item = ProtoAt(i);
                    if (item.SyncParameter().get() == e.Parameter()) item.Parent().SetSyncParameter(nullptr);
                }
            }
            FollowSource([&] { RemoveAt(e.Index()); });
        }));
    syncSubscriptions_.push_back(s.PrioritizedChanged(
        [this] { FollowSource([this] { SetPrioritized(sync_->IsPrioritized()); }); }));
    syncSubscriptions_.push_back(s.SpecializedChanged(
        [this] { FollowSource([this] { SetSpecialized(sync_->IsSpecialized()); }); }));
    --counter_;
}

void FlowProtoParameterList::UnsetSynchronizable() {
    syncSubscriptions_.clear();
    ++counter_;
}

void FlowProtoParameterList::SetPrioritized(bool value) {
    if (value == prioritized_) return;
    prioritized_ = value;
    // The flag is stored first because this handler asks the list for its current rule.
    OnPrioritizedChanged();
    BecomeModified();
}

void FlowProtoParameterList::SetSpecialized(bool value) {
    if (value == specialized_) return;
    specialized_ = value;
    OnSpecializedChanged();
    BecomeModified();
}

void FlowProtoParameterList::Follow(IFlowParameter& parameter,
                                    std::vector<Base::Subscription>& group) {
    FlowParameterList::Follow(parameter, group);
    auto* proto = dynamic_cast<FlowProtoParameter*>(&parameter);
    if (!proto) return;
    // Passes only the change to modified upward. One item becoming unmodified says nothing about
    // the others, so the list's state is cleared only by the list itself.
    group.push_back(proto->ModifiedChanged([this, proto] {
        if (proto->Modified()) BecomeModified();
    }));
    group.push_back(proto->SyncParameterChanged([this] { BecomeModified(); }));
    // The mark is likewise only set here; an item that catches up again does not clear it on the
    // list.
    group.push_back(proto->OutOfDateChanged([this, proto] {
        if (proto->IsOutOfDate()) SetOutOfDate(true);
    }));
}

// An insertion by the user marks the list modified, while one made during a rebuild or from the
// source does not, because counter_ is raised then.
void FlowProtoParameterList::OnParameterAdded(const ParameterPtr& parameter, int index) {
    FlowParameterList::OnParameterAdded(parameter, index);
    BecomeModified();
}

void FlowProtoParameterList::OnParameterRemoved(const ParameterPtr& parameter, int index) {
    // Unbinds the whole flow copy, so an end still held elsewhere stops following the source; its
    // name and target become null.
    if (auto* proto = dynamic_cast<FlowProtoParameter*>(parameter.get()))
        proto->Parent().SetSyncParameter(nullptr);
    FlowParameterList::OnParameterRemoved(parameter, index);
    BecomeModified();
}

void FlowProtoParameterList::Synchronize() {
    if (!modified_ || !sync_) return;
    // Silences the list's own subscriptions while the items write. The items stay bound
    // individually and handle their own sources.
    UnsetSynchronizable();
    // By value: writing into the source may move items of this copy too.
    std::vector<ParameterPtr> items = Items();
    for (const auto& item : items)
        if (auto* proto = dynamic_cast<FlowProtoParameter*>(item.get())) proto->Synchronize();
    // Restored even if a rebuild follows, because Rebind raises counter_ itself; skipping this
    // would leave it one too high and hide later edits.
    SetSynchronizable();
    // The mark may also have been set during the loop, when writing one item changed the source of
    // another modified one. The rebuild then shows what the source really holds.
    if (outOfDate_) {
        Rebind();
        return;
    }
    BecomeUnmodified();
}

void FlowProtoParameterList::ResetUnmodified() {
    if (!modified_) return;
    // Resetting single items cannot bring in flows the source has gained or drop those it has
    // lost, so an outdated list is built anew.
    if (outOfDate_ && sync_) {
        Rebind();
        return;
    }
    ++counter_;
    // Copied because resetting a priority can move items within the list during the loop.
    std::vector<ParameterPtr> items = Items();
    for (const auto& item : items)
        if (auto* proto = dynamic_cast<FlowProtoParameter*>(item.get())) proto->ResetUnmodified();
    --counter_;
    SetOutOfDate(false);
    BecomeUnmodified();
}

// Raises one event for the first change and stays silent until the state is cleared again.
void FlowProtoParameterList::BecomeModified() {
    if (counter_ > 0 || modified_) return;
    modified_ = true;
    modifiedChanged_.Raise();
}

void FlowProtoParameterList::BecomeUnmodified() {
    if (!modified_) return;
    modified_ = false;
    modifiedChanged_.Raise();
}

void FlowProtoParameterList::SetOutOfDate(bool value) {
    if (value == outOfDate_) return;
    outOfDate_ = value;
    outOfDateChanged_.Raise();
}

}  // namespace Corvanta::SFM
