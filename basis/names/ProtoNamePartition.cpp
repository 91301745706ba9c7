/*
 * Keeps a copy and its bound partition in step, in both directions. Events of the source arrive
 * through the subscriptions in handlers_, pass Follows and are raised again here while a Depth
 * guard holds replication_ above 0. Changes raised here without that guard count as edits and set
 * modified_. Synchronize copies outward with the subscriptions dropped, and MakeUnmodified copies
 * inward with the guard held, so neither copy is mistaken for a change from the other side.
 */
#include "basis/names/ProtoNamePartition.h"

#include "basis/base/Errors.h"

namespace Corvanta::Names {

ProtoNamePartition::~ProtoNamePartition() = default;

bool ProtoNamePartition::IsInteractive() const {
    return sync_ ? IsNamePartitionInteractive(*sync_) : true;
}

void ProtoNamePartition::AssertSynchronizable(NamePartition* partition) const {
    if (partition && partition->Root() != Root())
        throw Base::ArgumentException("The partitions are over different name trees.");
}

// Binding the same partition again does nothing, so edits survive it. The root is checked before
// the first event, so a refused partition leaves the old binding and its subscriptions as they
// were.
void ProtoNamePartition::SetSyncNamePartition(NamePartition* partition) {
    if (partition == sync_) return;
    AssertSynchronizable(partition);
    syncChanging_.Raise(this);
    UnmakeSynchronizable();
    sync_ = partition;
    MakeSynchronizable();
    MakeUnmodified();
    syncChanged_.Raise(this);
}

void ProtoNamePartition::MakeSynchronizable() {
    if (!sync_) return;
    for (int i = 0; i < PartitionStateEventCount; ++i) {
        handlers_.push_back(
            sync_->OnName(static_cast<PartitionEvent>(i),
                          [this, i](void*, const NameEventArgs& e) { ReplicateNameAction(i, e); }));
    }
    for (int i = 0; i < PartitionStateEventCount; ++i) {
        // The offset marks the event group: with i = 1 the code is 9, and FireSubnameAction gets
        // the step back as 9 - 8 = 1.
        handlers_.push_back(sync_->OnSubname(
            static_cast<PartitionEvent>(i),
            [this, i](void*, const SubnameEventArgs& e) { ReplicateSubnameAction(8 + i, e); }));
    }
    for (int i = 0; i < PartitionStateEventCount; ++i) {
        handlers_.push_back(sync_->OnSubrange(static_cast<PartitionEvent>(i),
                                              [this, i](void*, const SubnameRangeEventArgs& e) {
                                                  ReplicateSubrangeAction(16 + i, e);
                                              }));
    }
}

void ProtoNamePartition::UnmakeSynchronizable() {
    handlers_.clear();
}

void ProtoNamePartition::Synchronize() {
    if (!modified_ || !sync_) return;
    // Copying raises events on the source while modified_ is still true. If they arrived here,
    // Follows would mark the copy out of date because of its own edits.
    UnmakeSynchronizable();
    try {
        Copy(*sync_);
    } catch (...) {
        // After a failure the copy listens again and modified_ stays set, so the edits can be
        // applied once more.
        MakeSynchronizable();
        throw;
    }
    MakeSynchronizable();
    SetOutOfDate(false);
    ClearModified();
}

void ProtoNamePartition::Synchronize(NamePartition* target) {
    if (!target || target == this)
        throw Base::ArgumentException("There is no partition to apply to.");
    // For the partition already bound, no binding events are raised, and an unmodified copy
    // applies nothing.
    if (target == sync_) {
        Synchronize();
        return;
    }
    AssertSynchronizable(target);
    syncChanging_.Raise(this);
    UnmakeSynchronizable();
    Copy(*target);
    sync_ = target;
    MakeSynchronizable();
    ClearModified();
    SetOutOfDate(false);
    syncChanged_.Raise(this);
}

void ProtoNamePartition::MakeUnmodified() {
    {
        // Loading raises events on this copy too; with the depth above 0, CheckModified does not
        // take them for edits.
        Depth depth(replication_);
        if (sync_)
            sync_->Copy(*this);
        else
            Deactivate(Root());
    }
    SetOutOfDate(false);
    ClearModified();
}

// Runs only from handlers on the source, so sync_ is set. Being out of date lasts: later events
// are refused as well until MakeUnmodified or Synchronize clears the flag. A false caused by the
// source's ReplicaCount leaves the flag alone.
bool ProtoNamePartition::Follows() {
    if (modified_ || outOfDate_) {
        SetOutOfDate(true);
        return false;
    }
    NamePartition& b = *sync_;
    return b.ReplicaCount() <= 0 || !IsNamePartitionInteractive(b);
}

void ProtoNamePartition::ReplicateNameAction(int code, const NameEventArgs& e) {
    if (!Follows()) return;
    Depth depth(replication_);
    FireNameAction(code, e);
}

void ProtoNamePartition::ReplicateSubnameAction(int code, const SubnameEventArgs& e) {
    if (!Follows()) return;
    Depth depth(replication_);
    FireSubnameAction(code, e);
}

void ProtoNamePartition::ReplicateSubrangeAction(int code, const SubnameRangeEventArgs& e) {
    if (!Follows()) return;
    Depth depth(replication_);
    FireSubrangeAction(code, e);
}

void ProtoNamePartition::FireNameAction(int code, const NameEventArgs& e) {
    if (code < 0 || code >= 8) throw Base::InvalidOperationException("Unknown event code.");
    FireName(static_cast<PartitionEvent>(code), e);
}

void ProtoNamePartition::FireSubnameAction(int code, const SubnameEventArgs& e) {
    if (code < 8 || code >= 16) throw Base::InvalidOperationException("Unknown event code.");
    FireSubname(static_cast<PartitionEvent>(code - 8), e);
}

void ProtoNamePartition::FireSubrangeAction(int code, const SubnameRangeEventArgs& e) {
    if (code < 16 || code >= 24) throw Base::InvalidOperationException("Unknown event code.");
    FireSubrange(static_cast<PartitionEvent>(code - 16), e);
}

void ProtoNamePartition::RaiseName(PartitionEvent step, const NameEventArgs& e) {
    NamePartition::RaiseName(step, e);
    CheckModified();
}

void ProtoNamePartition::RaiseSubname(PartitionEvent step, const SubnameEventArgs& e) {
    NamePartition::RaiseSubname(step, e);
    CheckModified();
}

void ProtoNamePartition::RaiseSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) {
    NamePartition::RaiseSubrange(step, e);
    CheckModified();
}

void ProtoNamePartition::CheckModified() {
    // Only the first edit after a clean state gets past this line, so a run of edits raises
    // modifiedChanged_ once.
    if (replication_ != 0 || modified_ || ReplicaCount() > 0) return;
    modified_ = true;
    modifiedChanged_.Raise(this);
}

void ProtoNamePartition::ClearModified() {
    if (!modified_) return;
    modified_ = false;
    modifiedChanged_.Raise(this);
}

void ProtoNamePartition::SetOutOfDate(bool value) {
    if (outOfDate_ == value) return;
    outOfDate_ = value;
    outOfDateChanged_.Raise(this);
}

}  // namespace Corvanta::Names
