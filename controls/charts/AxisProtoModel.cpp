/*
 * Keeps editable copies in step with their sources with the help of a counter, tracking_: a change
 * made while it is above zero is not an edit. It starts at one and comes down to zero only when a
 * source is bound, so an unbound copy does not become modified. Source events pass through Follow
 * or Follows, which let the change in or, once there are edits, only mark the copy out of date.
 * The list binds one copy to each source axis when it is filled, and counts an edit of a copy as
 * its own.
 */
#include "controls/charts/AxisProtoModel.h"

#include <limits>
#include <unordered_set>

#include "basis/base/Errors.h"
#include "controls/charts/CounterScope.h"

namespace Corvanta::Charts {

AxisProtoModel::~AxisProtoModel() { follow_.clear(); }

void AxisProtoModel::Take(const AxisModel& from) {
    SetAutoScale(from.AutoScale());
    SetMinValue(from.MinValue());
    SetMaxValue(from.MaxValue());
}

void AxisProtoModel::Subscribe() {
    follow_.push_back(sync_->AutoScaleChanged([this](AxisModel& s) { Follow([&] { SetAutoScale(s.AutoScale()); }); }));
    follow_.push_back(sync_->MinValueChanged([this](AxisModel& s) { Follow([&] { SetMinValue(s.MinValue()); }); }));
    follow_.push_back(sync_->MaxValueChanged([this](AxisModel& s) { Follow([&] { SetMaxValue(s.MaxValue()); }); }));
}

void AxisProtoModel::Follow(const std::function<void()>& take) {
    if (modified_) {
        SetOutOfDate(true);
        return;
    }
    // The raised counter keeps the setter's change callback, which ends in Edited, from counting
    // as an edit.
    CounterScope tracking(tracking_);
    take();
}

void AxisProtoModel::SetSyncAxisModel(AxisModelPtr source) {
    // Binding the same source again changes nothing, so the edits stay; ResetUnmodified is the way
    // to drop them.
    if (source == sync_) return;
    if (sync_) {
        follow_.clear();
        // This increment stays in force if the new source is null; otherwise the decrement below
        // cancels it. Going from one source to another thus runs 0, 1, 0, and the defaults and new
        // values set in between are not taken for edits.
        ++tracking_;
        SetAutoScale(DefaultAutoScale());
        SetMinValue(DefaultMinValue());
        SetMaxValue(DefaultMaxValue());
    }
    syncChanging_.Raise(*this);
    sync_ = std::move(source);
    if (sync_) {
        Take(*sync_);
        Subscribe();
        --tracking_;
    }
    SetModified(false);
    SetOutOfDate(false);
    syncChanged_.Raise(*this);
}

void AxisProtoModel::Synchronize() {
    if (!modified_) return;
    if (sync_) {
        // Unsubscribed while writing, because modified_ is still true and a changed value would
        // come back through Follow and mark the copy out of date.
        follow_.clear();
        {
            CounterScope tracking(tracking_);
            sync_->SetAutoScale(AutoScale());
            sync_->SetMinValue(MinValue());
            sync_->SetMaxValue(MaxValue());
        }
        Subscribe();
    }
    SetModified(false);
    SetOutOfDate(false);
}

void AxisProtoModel::ResetUnmodified() {
    if (!modified_) return;
    if (sync_) {
        CounterScope tracking(tracking_);
        Take(*sync_);
    }
    SetModified(false);
    SetOutOfDate(false);
}

void AxisProtoModel::Edited() {
    if (tracking_ == 0 && !modified_) SetModified(true);
}

void AxisProtoModel::OnAutoScaleChanged() {
    AxisModelBase::OnAutoScaleChanged();
    Edited();
}

void AxisProtoModel::OnMinValueChanged() {
    AxisModelBase::OnMinValueChanged();
    Edited();
}

void AxisProtoModel::OnMaxValueChanged() {
    AxisModelBase::OnMaxValueChanged();
    Edited();
}

void AxisProtoModel::SetModified(bool value) {
    if (modified_ == value) return;
    modified_ = value;
    modifiedChanged_.Raise(*this);
}

void AxisProtoModel::SetOutOfDate(bool value) {
    if (outOfDate_ == value) return;
    outOfDate_ = value;
    outOfDateChanged_.Raise(*this);
}

AxisProtoModelList::AxisProtoModelList() : AxisModelListBase(std::make_shared<AxisProtoModelBuilder>()) {}

AxisProtoModelList::~AxisProtoModelList() {
    follow_.clear();
    items_.clear();
}

// The cast holds because Insert refuses any other kind of axis.
AxisProtoModel& AxisProtoModelList::ProtoAt(int index) const { return static_cast<AxisProtoModel&>(*At(index)); }

void AxisProtoModelList::InsertBound(int index, const AxisModelPtr& source) {
    auto copy = std::make_shared<AxisProtoModel>();
    copy->SetSyncAxisModel(source);
    Insert(index, std::move(copy));
}

void AxisProtoModelList::Refill() {
    for (int i = 0; i < sync_->Count(); ++i) InsertBound(i, sync_->At(i));
}

bool AxisProtoModelList::Follows() {
    if (!modified_) return true;
    SetOutOfDate(true);
    return false;
}

// While unmodified the copy has the same order as the source, so the indexes in the source's
// events apply to it unchanged.
void AxisProtoModelList::Subscribe() {
    follow_.push_back(sync_->ItemAdded([this](AxisModelList&, const AxisModelPtr& item, int index) {
        if (!Follows()) return;
        CounterScope tracking(tracking_);
        InsertBound(index, item);
    }));
    follow_.push_back(sync_->ItemRemoved([this](AxisModelList&, const AxisModelPtr&, int index) {
        if (!Follows()) return;
        CounterScope tracking(tracking_);
        RemoveAt(index);
    }));
    follow_.push_back(sync_->ItemMoved([this](AxisModelList&, const AxisModelPtr&, int oldIndex, int newIndex) {
        if (!Follows()) return;
        CounterScope tracking(tracking_);
        Move(oldIndex, newIndex);
    }));
}

void AxisProtoModelList::SetSyncAxisModels(AxisModelList* source) {
    if (source == sync_) return;
    if (sync_) {
        follow_.clear();
        ++tracking_;
    }
    {
        CounterScope tracking(tracking_);
        Clear();
    }
    syncChanging_.Raise(*this);
    sync_ = source;
    if (sync_) {
        {
            CounterScope tracking(tracking_);
            Refill();
        }
        Subscribe();
        // Edits count only from here on: binding a first source takes the counter from 1 to 0,
        // after Refill is done.
        --tracking_;
    }
    SetModified(false);
    SetOutOfDate(false);
    syncChanged_.Raise(*this);
}

// Take a source [A, B, C] and copies of C and A, in that order. B goes first, leaving [A, C]; at j
// = 0 C is found at 1 and moved to 0, and at j = 1 A already stands in place. Positions before j
// are final, so an index below j means the axis is missing (-1) or already used by an earlier
// copy.
void AxisProtoModelList::Synchronize() {
    if (!modified_ || !sync_) return;
    follow_.clear();
    {
        CounterScope tracking(tracking_);
        std::unordered_set<const AxisModel*> kept;
        for (int j = 0; j < Count(); ++j) {
            if (const auto& s = ProtoAt(j).SyncAxisModel()) kept.insert(s.get());
        }
        // Backwards, so that a removal does not shift the indexes still to be visited.
        for (int i = sync_->Count() - 1; i >= 0; --i) {
            if (!kept.contains(sync_->At(i).get())) sync_->RemoveAt(i);
        }
        for (int j = 0; j < Count(); ++j) {
            AxisProtoModel& copy = ProtoAt(j);
            int c = copy.SyncAxisModel() ? sync_->IndexOf(copy.SyncAxisModel().get()) : -1;
            // A copy whose axis has gone (or stands before, bound twice) gets a new one.
            if (c >= j) {
                copy.Synchronize();
                if (c != j) sync_->Move(c, j);
            } else {
                AxisModelPtr axis = sync_->Builder()->CreateAxisModel();
                // The values must be in the new axis before the copy is bound to it, because
                // binding overwrites the copy with the values of its source.
                axis->SetAutoScale(copy.AutoScale());
                axis->SetMinValue(copy.MinValue());
                axis->SetMaxValue(copy.MaxValue());
                copy.SetSyncAxisModel(axis);
                sync_->Insert(j, axis);
            }
        }
    }
    Subscribe();
    SetModified(false);
    SetOutOfDate(false);
}

void AxisProtoModelList::ResetUnmodified() {
    if (!modified_) return;
    {
        CounterScope tracking(tracking_);
        Clear();
        if (sync_) Refill();
    }
    SetModified(false);
    SetOutOfDate(false);
}

void AxisProtoModelList::Edited() {
    if (tracking_ == 0 && !modified_) SetModified(true);
}

void AxisProtoModelList::Insert(int index, AxisModelPtr item) {
    if (item && !dynamic_cast<AxisProtoModel*>(item.get())) throw Base::ArgumentException();
    AxisModelListBase::Insert(index, std::move(item));
}

void AxisProtoModelList::OnItemAdded(const AxisModelPtr& item, int index) {
    AxisModelListBase::OnItemAdded(item, index);
    auto* copy = static_cast<AxisProtoModel*>(item.get());
    std::vector<Base::Subscription> group;
    // Only the turn to modified counts; Synchronize and ResetUnmodified turn a copy back, which is
    // no edit of the list.
    group.push_back(copy->ModifiedChanged([this](AxisProtoModel& s) {
        if (s.Modified()) Edited();
    }));
    // Binding a copy to another axis changes what Synchronize would do to the source, so it counts
    // as an edit.
    group.push_back(copy->SyncAxisModelChanged([this](AxisProtoModel&) { Edited(); }));
    items_.emplace(item.get(), std::move(group));
    Edited();
}

void AxisProtoModelList::OnItemRemoved(const AxisModelPtr& item, int index) {
    AxisModelListBase::OnItemRemoved(item, index);
    auto at = items_.find(item.get());
    if (at != items_.end()) items_.erase(at);
    // The list's handlers were dropped first, so this unbinding is not reported back to it; a
    // removed copy that is still held elsewhere stops following its source.
    static_cast<AxisProtoModel&>(*item).SetSyncAxisModel(nullptr);
    Edited();
}

void AxisProtoModelList::OnItemMoved(const AxisModelPtr& item, int oldIndex, int newIndex) {
    AxisModelListBase::OnItemMoved(item, oldIndex, newIndex);
    Edited();
}

void AxisProtoModelList::SetModified(bool value) {
    if (modified_ == value) return;
    modified_ = value;
    modifiedChanged_.Raise(*this);
}

void AxisProtoModelList::SetOutOfDate(bool value) {
    if (outOfDate_ == value) return;
    outOfDate_ = value;
    outOfDateChanged_.Raise(*this);
}

}  // namespace Corvanta::Charts
