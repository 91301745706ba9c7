#pragma once
// A reference parameter: a parameter whose target is found by resolving its
// name in a name space, its entry, through a name reference.  While the
// parameter is activated the reference follows the target: a rename of the
// target or of a space on the way renames the parameter (ParameterRenamed),
// and a change of the resolved item re-targets it (ParameterReTargeted).
// The result charts keep the names of their plotted variables in lists of
// these (ReferenceParameterList.h); the editable and the logging forms are
// in ProtoReferenceParameter.h and LoggingReferenceParameter.h.
#include <memory>

#include "basis/base/Event.h"
#include "basis/names/NameReference.h"
#include "basis/parameters/IParameter.h"

namespace Corvanta::Parameters {

class ReferenceParameter : public virtual IReferenceParameter {
public:
    class SubReference;

    ReferenceParameter();
    ReferenceParameter(const ReferenceParameter&) = delete;
    ReferenceParameter& operator=(const ReferenceParameter&) = delete;
    ~ReferenceParameter() override;

    ParameterContext& Context() override;
    NamePathPtr ParameterName() const override { return name_; }
    INamed* ParameterTarget() const override { return target_; }
    // The name space held by the reference; null while there is none.
    INamed* ParameterEntry() const override;

    // Assigns the name (the ParameterName property's setter).  Nothing at
    // all for an equal path, not even OnParameterAssigning.  While activated
    // with an entry the reference takes the path and the name follows it;
    // otherwise the name is stored directly.
    void AssignParameterName(NamePathPtr path);
    // Stores the name without touching the reference and raises
    // ParameterRenamed (nothing for an equal path).
    void SetParameterName(NamePathPtr path);
    // Drops the old reference, makes one over the new entry (null: none) and
    // re-targets the parameter when the new reference resolves elsewhere.
    void SetParameterEntry(INamed* entry) override;

    // Nesting: on the first activation the reference takes the name and
    // starts following, on the last deactivation it lets go.
    void SetActivated();
    void UnsetActivated();
    bool IsActivated() const noexcept { return activation_ > 0; }
    int ActivationCount() const noexcept { return activation_; }

    // The reference over the entry, or null.
    SubReference* Reference() const noexcept { return reference_.get(); }

    Base::Subscription ParameterRenamed(ParameterRenameHandler h) override {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterReTargeted(ParameterReTargetHandler h) override {
        return reTargeted_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterEntryChanged(ParameterEntryChangeHandler h) {
        return entryChanged_.Subscribe(std::move(h));
    }
    // Raised after the reference was reactivated or inactivated (a
    // suspension around a change elsewhere, not an activation).
    Base::Subscription ParameterReactivated(ParameterEventHandler h) {
        return reactivated_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterInactivated(ParameterEventHandler h) {
        return inactivated_.Subscribe(std::move(h));
    }

    void OnParameterReactivated();
    void OnParameterInactivated();

protected:
    virtual void OnParameterAssigning(const NamePathPtr& oldName, const NamePathPtr& newName);
    virtual void OnParameterAssigned(const NamePathPtr& oldName, const NamePathPtr& newName);
    virtual void OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry);
    // Raises ParameterEntryChanged.
    virtual void OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry);
    // The name system is about to make the reference resolve through a
    // rename elsewhere, and has done so (item: the renamed item), so that a
    // logging parameter can record what an undo must suspend.  Nothing here.
    virtual void SimulateParameterReactivated();
    virtual void SimulateParameterInactivated(INamed* item);
    // The reference took a new path by itself, following a rename on its
    // way (not an assignment).  Stores it as the name.
    virtual void FollowParameterName(NamePathPtr path);

    void* Sender() noexcept { return static_cast<IParameter*>(this); }

private:
    friend class SubReference;
    void ReTarget(INamed* target);

    std::unique_ptr<SubReference> reference_;
    NamePathPtr name_;
    INamed* target_ = nullptr;
    std::unique_ptr<ParameterContext> context_;
    Base::Event<void*, const ParameterRenameArgs&> renamed_;
    Base::Event<void*, const ParameterReTargetArgs&> reTargeted_;
    Base::Event<void*, const ParameterEntryChangeArgs&> entryChanged_;
    Base::Event<void*, const ParameterEventArgs&> reactivated_;
    Base::Event<void*, const ParameterEventArgs&> inactivated_;
    int activation_ = 0;
};

// The reference of a parameter.  Every effect on its owner takes place only
// while the owner is activated and the reference attached (from the moment
// it got its first path until just before it is dropped).
class ReferenceParameter::SubReference final : public Names::NameReference {
public:
    SubReference(INamed* entry, ReferenceParameter& owner)
        : NameReference(entry), owner_(&owner) {}
    bool IsAttached() const noexcept { return attached_; }
    ReferenceParameter& Owner() const noexcept { return *owner_; }

    // The name reference's nesting step, then the owner's
    // OnParameterReactivated / OnParameterInactivated.
    void Reactivate();
    void Inactivate();

protected:
    void OnPathAssigning() override;
    void OnPathAssigned() override;
    void OnPathChanged() override;
    void OnTargetChanged() override;
    void SimulateReactivation() override;
    void SimulateInactivation(INamed* item) override;

private:
    friend class ReferenceParameter;
    bool Acts() const noexcept { return attached_ && owner_->IsActivated(); }

    bool attached_ = false;
    // Inside SetPath: a path change then is an assignment, not a follow.
    int assigning_ = 0;
    ReferenceParameter* owner_;
};

// Makes the empty parameters of a list's kind.
class ReferenceParameterBuilder {
public:
    virtual ~ReferenceParameterBuilder() = default;
    virtual std::shared_ptr<ReferenceParameter> CreateParameter() const {
        return std::make_shared<ReferenceParameter>();
    }
};

}  // namespace Corvanta::Parameters
