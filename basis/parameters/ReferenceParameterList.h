#pragma once
// A plain list of reference parameters that share one entry: setting the
// list's entry gives it to every item, activating the list activates every
// item, and the list re-raises its items' re-targeting.  Every item must be
// a ReferenceParameter whose entry is the list's (an invalid-cast or an
// invalid-operation error otherwise, before anything changes).  The result
// charts keep the names of their plotted variables in these lists.
#include <memory>
#include <string>

#include "basis/parameters/ParameterCollection.h"
#include "basis/parameters/ReferenceParameter.h"

namespace Corvanta::Parameters {

class IReferenceParameterList : public virtual IParameterList {
public:
    virtual const std::shared_ptr<ReferenceParameterBuilder>& ParameterBuilder() const = 0;
    virtual INamed* ParameterEntry() const = 0;
    virtual void SetParameterEntry(INamed* entry) = 0;
    virtual Base::Subscription ParameterReTargeted(ParameterReTargetHandler handler) = 0;
    // Makes an item of the list's kind named path, gives it the list's
    // entry and files it; Add returns the position.
    virtual int Add(NamePathPtr path) = 0;
    virtual void Insert(int index, NamePathPtr path) = 0;
    using IParameterList::Insert;
};

class ReferenceParameterList : public ParameterList, public virtual IReferenceParameterList {
public:
    // Items are made by the builder (a plain ReferenceParameterBuilder when
    // none is given).
    explicit ReferenceParameterList(std::shared_ptr<ReferenceParameterBuilder> builder = nullptr);
    ~ReferenceParameterList() override;

    const std::shared_ptr<ReferenceParameterBuilder>& ParameterBuilder() const override {
        return builder_;
    }
    INamed* ParameterEntry() const override { return entry_; }
    void SetParameterEntry(INamed* entry) override;

    void SetActivated();
    void UnsetActivated();
    bool IsActivated() const noexcept { return activation_ > 0; }
    int ActivationCount() const noexcept { return activation_; }

    using ParameterList::Add;
    using ParameterList::Insert;
    int Add(NamePathPtr path) override;
    void Insert(int index, NamePathPtr path) override;
    // Every name becomes its shortest form relative to the entry, as one
    // group "Reducing the reference parameter list"; nothing when empty.
    void Reduce();
    // Appends the items of the other list with their names made absolute,
    // as one group "Importing the reference parameter list"; nothing when
    // the other list is empty.
    void Import(const IReferenceParameterList& other);

    Base::Subscription ParameterReTargeted(ParameterReTargetHandler h) override {
        return reTargeted_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterEntryChanged(ParameterEntryChangeHandler h) {
        return entryChanged_.Subscribe(std::move(h));
    }

    // The item as a reference parameter; an invalid-cast error otherwise.
    static ReferenceParameter& AsReference(IParameter& parameter);

protected:
    // Raises ParameterReTargeted with the item as its parameter.
    virtual void OnParameterReTargeted(IParameter* parameter, INamed* oldTarget,
                                       INamed* newTarget);
    virtual void OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry);
    // Raises ParameterEntryChanged.
    virtual void OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry);
    // The item must be a ReferenceParameter with the list's entry.
    void CheckItem(const ParameterPtr& parameter) const override;
    // Activates the item when the list is activated and follows it.
    void OnParameterAdded(const ParameterPtr& parameter, int index) override;
    // Leaves the item and deactivates it when the list is activated.
    void OnParameterRemoved(const ParameterPtr& parameter, int index) override;
    // Makes an item named path with the list's entry.
    std::shared_ptr<ReferenceParameter> MakeItem(const NamePathPtr& path);

private:
    std::shared_ptr<ReferenceParameterBuilder> builder_;
    INamed* entry_ = nullptr;
    Base::Event<void*, const ParameterReTargetArgs&> reTargeted_;
    Base::Event<void*, const ParameterEntryChangeArgs&> entryChanged_;
    int activation_ = 0;
    ItemSubscriptions follow_;
};

}  // namespace Corvanta::Parameters
