/*
 * Keeps an editable copy of a reference parameter list in step with its source, in both
 * directions. Binding fills the copy and subscribes to the source through Mirror, whose handlers
 * repeat source changes on the copy until it is edited; Synchronize then plays the edited copy
 * back into the source. The copy's own change hooks end in Edited, which records an edit only
 * while the counter sync_ is zero. Code that loads or writes back therefore has to keep that
 * counter raised.
 */
#include "basis/parameters/ProtoReferenceParameter.h"

#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"

namespace Corvanta::Parameters {

ProtoReferenceParameter::~ProtoReferenceParameter() = default;

void ProtoReferenceParameter::SetSyncParameter(std::shared_ptr<ReferenceParameter> source) {
    if (source == sync_) return;
    // The old source's subscriptions go first, so its events no longer reach this copy while the
    // handlers of the change run.
    follow_.clear();
    syncChanging_.Raise(Sender());
    sync_ = std::move(source);
    if (sync_) {
        follow_.push_back(sync_->ParameterReactivated([this](void*, const ParameterEventArgs&) {
            // Only suspensions passed on by this object are undone. If the copy was bound while
            // its source was already suspended, the source's reactivation finds a count of 0 and
            // is ignored, which keeps the reference's nesting balanced.
            if (suspended_ == 0 || !Reference()) return;
            --suspended_;
            Reference()->Reactivate();
        }));
        follow_.push_back(sync_->ParameterInactivated([this](void*, const ParameterEventArgs&) {
            if (!Reference()) return;
            ++suspended_;
            Reference()->Inactivate();
        }));
    }
    syncChanged_.Raise(Sender());
}

void ProtoReferenceParameter::OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry) {
    for (; suspended_ > 0 && Reference(); --suspended_) Reference()->Reactivate();
    // Without a reference the loop does not run, and a leftover count would be charged to the next
    // reference, which starts unsuspended.
    suspended_ = 0;
    ReferenceParameter::OnParameterEntryChanging(oldEntry, newEntry);
}

// Holds the counter up for a scope and lowers it on exceptions too; otherwise a failed insertion
// would leave the list unable to record edits. Guards may nest.
class ProtoReferenceParameterList::Tracking {
public:
    explicit Tracking(ProtoReferenceParameterList& list) : list_(list) { ++list_.sync_; }
    ~Tracking() { --list_.sync_; }
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;

private:
    ProtoReferenceParameterList& list_;
};

namespace {

ProtoReferenceParameter& AsProto(IParameter& parameter) {
    auto* p = dynamic_cast<ProtoReferenceParameter*>(&parameter);
    if (!p) throw Base::InvalidCastException();
    return *p;
}

std::shared_ptr<ReferenceParameter> AsReferencePtr(const ParameterPtr& parameter) {
    auto p = std::dynamic_pointer_cast<ReferenceParameter>(parameter);
    if (!p) throw Base::InvalidCastException();
    return p;
}

}  // namespace

ProtoReferenceParameterList::ProtoReferenceParameterList()
    : ReferenceParameterList(std::make_shared<ProtoReferenceParameterBuilder>()) {}

ProtoReferenceParameterList::~ProtoReferenceParameterList() {
    // The handlers capture this list, so they are dropped before its members start to go.
    mirror_.clear();
}

// The counter starts at 1 and falls to 0 once a source is bound. Binding another source raises it
// to 1 again, so that clearing and refilling are not taken for edits, and then returns it to 0.
// With a null source it stays at 1, and changes to an unbound list are not recorded.
void ProtoReferenceParameterList::SetSyncParameters(IReferenceParameterList* source) {
    if (source == source_) return;
    if (source_) {
        mirror_.clear();
        ++sync_;
    }
    Clear();
    syncChanging_.Raise(this);
    source_ = source;
    if (source_) {
        SetParameterEntry(source_->ParameterEntry());
        Refill();
        Mirror();
        --sync_;
    }
    ClearModified();
    SetOutOfDate(false);
    syncChanged_.Raise(this);
}

void ProtoReferenceParameterList::Refill() {
    for (int i = 0; i < source_->Count(); ++i) {
        auto item = AsReferencePtr(source_->At(i));
        Insert(i, item->ParameterName(), item);
    }
}

void ProtoReferenceParameterList::Insert(int index, NamePathPtr path,
                                         std::shared_ptr<ReferenceParameter> source) {
    if (index < 0 || index > Count()) throw Base::ArgumentOutOfRangeException();
    auto item = MakeItem(path);
    // The source item is bound before the insertion because OnParameterAdded subscribes to
    // SyncParameterChanged only then; the binding is thus no separate edit.
    AsProto(*item).SetSyncParameter(std::move(source));
    ParameterList::Insert(index, item);
}

void ProtoReferenceParameterList::Mirror() {
    mirror_.clear();
    mirror_.push_back(source_->ParameterAdded([this](void*, const IndexedParameterEventArgs& e) {
        if (!Follows()) return;
        auto item = std::dynamic_pointer_cast<ReferenceParameter>(e.Item());
        // A position that the copy does not have means that the lists have drifted apart, so the
        // copy is marked instead of throwing into the source's event. With three copies an
        // addition at 3 still appends, while a removal at 3 has nothing to remove.
        if (!item || e.Index() > Count()) return SetOutOfDate(true);
        Tracking tracking(*this);
        Insert(e.Index(), item->ParameterName(), item);
    }));
    mirror_.push_back(
        source_->ParameterRemoved([this](void*, const IndexedParameterEventArgs& e) {
            if (!Follows()) return;
            if (e.Index() >= Count()) return SetOutOfDate(true);
            Tracking tracking(*this);
            RemoveAt(e.Index());
        }));
    mirror_.push_back(
        source_->ParameterRenamed([this](void*, const IndexedParameterRenameArgs& e) {
            if (!Follows()) return;
            if (e.OldIndex() < 0 || e.OldIndex() >= Count()) return SetOutOfDate(true);
            Tracking tracking(*this);
            AsReference(*At(e.OldIndex())).AssignParameterName(e.NewName());
        }));
    mirror_.push_back(source_->ParameterMoved([this](void*, const IndexedParameterMoveArgs& e) {
        if (!Follows()) return;
        if (e.OldIndex() >= Count() || e.NewIndex() >= Count()) return SetOutOfDate(true);
        Tracking tracking(*this);
        Move(e.OldIndex(), e.NewIndex());
    }));
}

bool ProtoReferenceParameterList::Follows() {
    if (!modified_) return true;
    SetOutOfDate(true);
    return false;
}

void ProtoReferenceParameterList::ResetUnmodified() {
    if (!modified_) return;
    {
        // The guard ends before the flags are cleared, so handlers of ModifiedChanged find the
        // list recording edits again.
        Tracking tracking(*this);
        Clear();
        if (source_) Refill();
    }
    ClearModified();
    SetOutOfDate(false);
}

void ProtoReferenceParameterList::Synchronize() {
    if (!modified_ || !source_) return;
    IReferenceParameterList& source = *source_;
    {
        // Were the mirror left in place, the writes below would return as source changes and mark
        // the still modified copy out of date.
        mirror_.clear();
        Tracking tracking(*this);
        // Subscribes again when the scope ends, also after an exception. Being declared after the
        // guard, it runs while the counter is still raised.
        struct Remirror {
            ProtoReferenceParameterList& list;
            ~Remirror() { list.Mirror(); }
        } remirror{*this};

        const void* token = &token_;
        const std::vector<ParameterPtr> copies = Items();
        for (const auto& copy : copies)
            if (const auto& sync = AsProto(*copy).SyncParameter()) sync->Context()[token] = token;
        // Removes the source items that no copy refers to, and takes the marks off the others.
        // With source A, B, C and copies of A and C, only B lacks a mark and goes. The backward
        // order keeps the remaining indexes valid.
        for (int i = source.Count() - 1; i >= 0; --i)
            if (source.At(i)->Context().erase(token) == 0) source.RemoveAt(i);

        // Pass i puts the item for copy i at source position i, leaving the earlier positions
        // settled. With source A, C and copies in the order C, A, the first pass moves C from 1 to
        // 0 and the second finds A already at 1.
        for (int i = 0; i < static_cast<int>(copies.size()); ++i) {
            auto& copy = AsProto(*copies[static_cast<std::size_t>(i)]);
            std::shared_ptr<ReferenceParameter> sync = copy.SyncParameter();
            int at = sync ? source.IndexOf(sync.get()) : -1;
            if (at >= 0) {
                sync->AssignParameterName(copy.ParameterName());
                // The position is looked up again because renaming can make a source that sorts
                // its items move this one.
                at = source.IndexOf(sync.get());
                if (at != i) source.Move(at, i);
                continue;
            }
            // A new item, or one whose source item has gone since the copy
            // was edited.
            if (sync) sync->Context().erase(token);
            // The new item gets its name and entry before it is inserted, so handlers of the
            // source's addition see it complete.
            auto made = source.ParameterBuilder()->CreateParameter();
            copy.SetSyncParameter(made);
            made->AssignParameterName(copy.ParameterName());
            made->SetParameterEntry(source.ParameterEntry());
            source.Insert(i, made);
        }
        // A throw here leaves modified_ set, so the edits still count as unwritten, while the
        // scope objects restore the mirror and the counter.
        if (source.Count() != Count()) Base::ThrowAssertion("parameters.Count == this.Count");
    }
    ClearModified();
    SetOutOfDate(false);
}

void ProtoReferenceParameterList::OnModifiedChanged() {
    modifiedChanged_.Raise(this);
}

// Later edits find modified_ set and raise nothing, so ModifiedChanged comes once per change of
// state.
void ProtoReferenceParameterList::Edited() {
    if (sync_ != 0 || modified_) return;
    modified_ = true;
    OnModifiedChanged();
}

void ProtoReferenceParameterList::ClearModified() {
    if (!modified_) return;
    modified_ = false;
    OnModifiedChanged();
}

void ProtoReferenceParameterList::SetOutOfDate(bool value) {
    if (outOfDate_ == value) return;
    outOfDate_ = value;
    outOfDateChanged_.Raise(this);
}

void ProtoReferenceParameterList::CheckItem(const ParameterPtr& parameter) const {
    // Called only for its exception; the hooks for added and removed items make the same cast.
    AsProto(*parameter);
    ReferenceParameterList::CheckItem(parameter);
}

void ProtoReferenceParameterList::OnParameterAdded(const ParameterPtr& parameter, int index) {
    ReferenceParameterList::OnParameterAdded(parameter, index);
    std::vector<Base::Subscription> group;
    group.push_back(AsProto(*parameter).SyncParameterChanged([this](void*) { Edited(); }));
    // One binding is added per insertion, so an object that is in the list twice has two, and a
    // removal takes off one.
    bindings_.Add(parameter.get(), std::move(group));
    Edited();
}

void ProtoReferenceParameterList::OnParameterRemoved(const ParameterPtr& parameter, int index) {
    // The binding goes before the source item is released, so releasing the last occurrence does
    // not reach Edited through it. The removal is recorded at the end, after the base class has
    // dealt with it.
    bindings_.RemoveOne(parameter.get());
    // Another copy of the same object still in the list keeps its binding.
    if (IndexOf(parameter.get()) < 0) AsProto(*parameter).SetSyncParameter(nullptr);
    ReferenceParameterList::OnParameterRemoved(parameter, index);
    Edited();
}

void ProtoReferenceParameterList::OnParameterRenamed(IParameter* parameter,
                                                     const NamePathPtr& oldName,
                                                     const NamePathPtr& newName, int oldIndex,
                                                     int newIndex) {
    ReferenceParameterList::OnParameterRenamed(parameter, oldName, newName, oldIndex, newIndex);
    Edited();
}

void ProtoReferenceParameterList::OnParameterMoved(const ParameterPtr& parameter, int oldIndex,
                                                   int newIndex) {
    ReferenceParameterList::OnParameterMoved(parameter, oldIndex, newIndex);
    Edited();
}

}  // namespace Corvanta::Parameters
