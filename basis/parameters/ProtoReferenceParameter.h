#pragma once
// The editable copies that dialogs work on.  A ProtoReferenceParameterList
// is bound to a source list (SyncParameters): it holds one copy per source
// item, each bound to its source item (SyncParameter), follows the source
// while the user has not edited it, records the first edit (Modified), and
// on Synchronize writes the copy back into the source as ordinary edits of
// that list (logged when it logs); ResetUnmodified throws the edits away.
//
// While the copy holds edits it does not follow the source: a change of the
// source (an undo among them) only marks it out of date (IsOutOfDate),
// because the change runs inside the source's own events, where nothing may
// fail.  Synchronize then writes the copy as the user sees it: a copy whose
// source item has gone meanwhile becomes a new source item.  Synchronize,
// ResetUnmodified and binding again clear the mark.
#include <functional>
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/parameters/ReferenceParameterList.h"

namespace Corvanta::Parameters {

class ProtoReferenceParameter : public ReferenceParameter {
public:
    using Handler = std::function<void(void* sender)>;

    ~ProtoReferenceParameter() override;

    // The source item that this copy edits, or null for an item that the
    // user added to the copy.  The copy's reference is suspended and resumed
    // together with its source's.
    const std::shared_ptr<ReferenceParameter>& SyncParameter() const noexcept { return sync_; }
    void SetSyncParameter(std::shared_ptr<ReferenceParameter> source);

    Base::Subscription SyncParameterChanging(Handler h) {
        return syncChanging_.Subscribe(std::move(h));
    }
    Base::Subscription SyncParameterChanged(Handler h) {
        return syncChanged_.Subscribe(std::move(h));
    }

protected:
    // A suspended reference is resumed before it is dropped.
    void OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry) override;

private:
    std::shared_ptr<ReferenceParameter> sync_;
    Base::Event<void*> syncChanging_, syncChanged_;
    std::vector<Base::Subscription> follow_;
    int suspended_ = 0;
};

class ProtoReferenceParameterBuilder : public ReferenceParameterBuilder {
public:
    std::shared_ptr<ReferenceParameter> CreateParameter() const override {
        return std::make_shared<ProtoReferenceParameter>();
    }
};

class ProtoReferenceParameterList : public ReferenceParameterList {
public:
    using Handler = std::function<void(void* sender)>;

    ProtoReferenceParameterList();
    ~ProtoReferenceParameterList() override;

    // The bound source (not owned: unbind before it goes), or null.
    IReferenceParameterList* SyncParameters() const noexcept { return source_; }
    // Discards the copy; a new source gives its entry and one copy per item.
    void SetSyncParameters(IReferenceParameterList* source);

    bool Modified() const noexcept { return modified_; }
    // The source changed while the copy held edits.
    bool IsOutOfDate() const noexcept { return outOfDate_; }
    // Refills the copy from the source (nothing when unmodified).
    void ResetUnmodified();
    // Writes the copy into the source (nothing when unmodified or unbound).
    void Synchronize();

    using ReferenceParameterList::Insert;
    // Inserts a copy named path bound to source (null: a new item).
    void Insert(int index, NamePathPtr path, std::shared_ptr<ReferenceParameter> source);

    Base::Subscription SyncParametersChanging(Handler h) {
        return syncChanging_.Subscribe(std::move(h));
    }
    Base::Subscription SyncParametersChanged(Handler h) {
        return syncChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ModifiedChanged(Handler h) { return modifiedChanged_.Subscribe(std::move(h)); }
    Base::Subscription OutOfDateChanged(Handler h) {
        return outOfDateChanged_.Subscribe(std::move(h));
    }

protected:
    // Changes made now are the user's edits (bound, and not loading from or
    // writing to the source).
    bool IsTracking() const noexcept { return sync_ == 0; }
    // Raises ModifiedChanged; lists of an owning model also tell the model.
    virtual void OnModifiedChanged();
    // The item must be a ProtoReferenceParameter (and pass the base checks).
    void CheckItem(const ParameterPtr& parameter) const override;
    void OnParameterAdded(const ParameterPtr& parameter, int index) override;
    void OnParameterRemoved(const ParameterPtr& parameter, int index) override;
    void OnParameterRenamed(IParameter* parameter, const NamePathPtr& oldName,
                            const NamePathPtr& newName, int oldIndex, int newIndex) override;
    void OnParameterMoved(const ParameterPtr& parameter, int oldIndex, int newIndex) override;

private:
    // Changes made while the counter is raised are not edits.
    class Tracking;

    void Mirror();
    void Refill();
    // Whether a change of the source is followed; false, with the copy
    // marked out of date, while the copy holds edits.
    bool Follows();
    void Edited();
    void ClearModified();
    void SetOutOfDate(bool value);

    int sync_ = 1;
    IReferenceParameterList* source_ = nullptr;
    // Its address marks the source items that a copy refers to.
    const char token_ = 0;
    bool modified_ = false;
    bool outOfDate_ = false;
    Base::Event<void*> syncChanging_, syncChanged_, modifiedChanged_, outOfDateChanged_;
    std::vector<Base::Subscription> mirror_;
    ItemSubscriptions bindings_;
};

}  // namespace Corvanta::Parameters
