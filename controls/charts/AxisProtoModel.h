#pragma once
// The editable copies of an axis and of an axis list: bound to a source,
// they follow it while unedited, record the first edit (Modified) and write
// themselves back (Synchronize) or reload (ResetUnmodified).  While a copy
// holds edits a change of its source does not reach it: it is marked out of
// date instead, because the change arrives inside the source's own events,
// where nothing may fail.  Synchronize, ResetUnmodified and binding again
// clear the mark.
#include <functional>
#include <unordered_map>
#include <vector>

#include "controls/charts/AxisModel.h"

namespace Corvanta::Charts {

class AxisProtoModel : public AxisModelBase {
public:
    using ProtoHandler = std::function<void(AxisProtoModel& sender)>;

    AxisProtoModel() = default;
    ~AxisProtoModel() override;

    const AxisModelPtr& SyncAxisModel() const noexcept { return sync_; }
    // Discards the edits; a source gives its values.
    void SetSyncAxisModel(AxisModelPtr source);
    bool Modified() const noexcept { return modified_; }
    bool IsOutOfDate() const noexcept { return outOfDate_; }
    // Writes the values into the source (nothing when unmodified).
    void Synchronize();
    // Reloads the values from the source (nothing when unmodified).
    void ResetUnmodified();

    Base::Subscription SyncAxisModelChanging(ProtoHandler h) { return syncChanging_.Subscribe(std::move(h)); }
    Base::Subscription SyncAxisModelChanged(ProtoHandler h) { return syncChanged_.Subscribe(std::move(h)); }
    Base::Subscription ModifiedChanged(ProtoHandler h) { return modifiedChanged_.Subscribe(std::move(h)); }
    Base::Subscription OutOfDateChanged(ProtoHandler h) { return outOfDateChanged_.Subscribe(std::move(h)); }

protected:
    void OnAutoScaleChanged() override;
    void OnMinValueChanged() override;
    void OnMaxValueChanged() override;

private:
    void Edited();
    void Follow(const std::function<void()>& take);
    void Subscribe();
    void Take(const AxisModel& from);
    void SetModified(bool value);
    void SetOutOfDate(bool value);

    AxisModelPtr sync_;
    int tracking_ = 1;
    bool modified_ = false;
    bool outOfDate_ = false;
    std::vector<Base::Subscription> follow_;
    Base::Event<AxisProtoModel&> syncChanging_, syncChanged_, modifiedChanged_, outOfDateChanged_;
};

class AxisProtoModelBuilder : public AxisModelBuilder {
public:
    AxisModelPtr CreateAxisModel() const override { return std::make_shared<AxisProtoModel>(); }
};

class AxisProtoModelList : public AxisModelListBase {
public:
    using ProtoHandler = std::function<void(AxisProtoModelList& sender)>;

    AxisProtoModelList();
    ~AxisProtoModelList() override;

    // The source (not owned: unbind before it goes), or null.
    AxisModelList* SyncAxisModels() const noexcept { return sync_; }
    // Discards the copy; a source gives one bound copy per item.
    void SetSyncAxisModels(AxisModelList* source);
    bool Modified() const noexcept { return modified_; }
    bool IsOutOfDate() const noexcept { return outOfDate_; }
    // Makes the source match the copy: axes no copy refers to go, the others
    // are written and put in the copy's order, new copies get new axes.
    void Synchronize();
    void ResetUnmodified();

    AxisProtoModel& ProtoAt(int index) const;
    // Only editable axes (AxisProtoModel) are taken; an argument error
    // otherwise, before anything changes.
    void Insert(int index, AxisModelPtr item) override;

    Base::Subscription SyncAxisModelsChanging(ProtoHandler h) { return syncChanging_.Subscribe(std::move(h)); }
    Base::Subscription SyncAxisModelsChanged(ProtoHandler h) { return syncChanged_.Subscribe(std::move(h)); }
    Base::Subscription ModifiedChanged(ProtoHandler h) { return modifiedChanged_.Subscribe(std::move(h)); }
    Base::Subscription OutOfDateChanged(ProtoHandler h) { return outOfDateChanged_.Subscribe(std::move(h)); }

protected:
    void OnItemAdded(const AxisModelPtr& item, int index) override;
    void OnItemRemoved(const AxisModelPtr& item, int index) override;
    void OnItemMoved(const AxisModelPtr& item, int oldIndex, int newIndex) override;

private:
    void Edited();
    bool Follows();
    void Subscribe();
    void Refill();
    void InsertBound(int index, const AxisModelPtr& source);
    void SetModified(bool value);
    void SetOutOfDate(bool value);

    AxisModelList* sync_ = nullptr;
    int tracking_ = 1;
    bool modified_ = false;
    bool outOfDate_ = false;
    std::vector<Base::Subscription> follow_;
    std::unordered_multimap<const AxisModel*, std::vector<Base::Subscription>> items_;
    Base::Event<AxisProtoModelList&> syncChanging_, syncChanged_, modifiedChanged_, outOfDateChanged_;
};

}  // namespace Corvanta::Charts
