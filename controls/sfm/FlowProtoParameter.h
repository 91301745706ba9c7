#pragma once
// The editable copies of a stock's flow lists, which the equation editor
// edits: a FlowProtoParameterList copies one FlowParameterList, its items
// copy the flow ends, and each item belongs to the copy of its flow.  A copy
// follows its source while unmodified, is marked modified by the user's
// changes, is written back by Synchronize (through the source, which logs)
// and reloaded by ResetUnmodified.  The copies themselves log nothing.
//
// A source that changes under unsaved edits (an undo, another editor) never
// meets an error inside its own events, where the later subscribers would
// miss the change half-way: the copy keeps the user's edits and marks
// itself out of date.  Synchronize then writes what still has a source,
// and Synchronize, ResetUnmodified and rebinding all reload it from the
// source and clear the mark.
#include <memory>

#include "controls/sfm/FlowParameterList.h"

namespace Corvanta::SFM {

class FlowParentProtoParameter;

// A copy of one flow end.  The six values change through the list
// operations and the synchronisation only.
class FlowProtoParameter final : public FlowParameter {
public:
    explicit FlowProtoParameter(std::shared_ptr<FlowParentProtoParameter> parent);
    ~FlowProtoParameter() override;

    NamePathPtr ParameterName() const override;
    INamed* ParameterTarget() const override;
    IFlowParentParameter* ParameterParent() const override;
    FlowParentProtoParameter& Parent() const noexcept { return *parent_; }

    const std::shared_ptr<IFlowParameter>& SyncParameter() const noexcept { return sync_; }
    void SetSyncParameter(std::shared_ptr<IFlowParameter> sync);

    bool Modified() const noexcept { return modified_; }
    // A value of the source changed while this copy was modified.
    bool IsOutOfDate() const noexcept { return outOfDate_; }
    void Synchronize();
    void ResetUnmodified();

    Base::Subscription SyncParameterChanging(std::function<void()> h) {
        return syncChanging_.Subscribe(std::move(h));
    }
    Base::Subscription SyncParameterChanged(std::function<void()> h) {
        return syncChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ModifiedChanged(std::function<void()> h) {
        return modifiedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription OutOfDateChanged(std::function<void()> h) {
        return outOfDateChanged_.Subscribe(std::move(h));
    }

private:
    friend class FlowParentProtoParameter;

    void OnParameterPriorityChanged(int oldPriority, int newPriority) override;
    void OnParameterSpecialityChanged(FlowSpeciality oldSpeciality,
                                      FlowSpeciality newSpeciality) override;
    void OnParameterInvertedChanged() override;
    void OnParameterBidirectionalChanged() override;
    void OnParameterPrioritizedChanged() override;
    void OnParameterSpecializedChanged() override;

    void PassRenamed(const NamePathPtr& oldName, const NamePathPtr& newName) {
        OnParameterRenamed(oldName, newName);
    }
    void PassReTargeted(INamed* oldTarget, INamed* newTarget) {
        OnParameterReTargeted(oldTarget, newTarget);
    }
    void SetSynchronizable();
    void UnsetSynchronizable();
    void CopyFrom(const IFlowParameter& from);
    void BecomeModified();
    void BecomeUnmodified();
    void SetOutOfDate(bool value);
    // A value of the source changed: taken over while unmodified.
    template <class Take>
    void Follow(Take take);

    std::shared_ptr<FlowParentProtoParameter> parent_;
    std::shared_ptr<IFlowParameter> sync_;
    bool modified_ = false;
    bool outOfDate_ = false;
    int counter_ = 1;
    std::vector<Base::Subscription> syncSubscriptions_;
    Base::Event<> syncChanging_;
    Base::Event<> syncChanged_;
    Base::Event<> modifiedChanged_;
    Base::Event<> outOfDateChanged_;
};

// A copy of one flow: its name and target follow the flow, its two end
// copies are made on first access.
class FlowParentProtoParameter final : public IFlowParentParameter,
                                       public std::enable_shared_from_this<FlowParentProtoParameter> {
public:
    static std::shared_ptr<FlowParentProtoParameter> Create();
    FlowParentProtoParameter(const FlowParentProtoParameter&) = delete;
    FlowParentProtoParameter& operator=(const FlowParentProtoParameter&) = delete;
    ~FlowParentProtoParameter() override;

    ParameterContext& Context() override;
    NamePathPtr ParameterName() const override { return name_; }
    INamed* ParameterTarget() const override { return target_; }

    IFlowParentParameter* SyncParameter() const noexcept { return sync_; }
    // The flow (or another copy of a flow) this copies; the caller keeps it
    // alive while it is bound.
    void SetSyncParameter(IFlowParentParameter* sync);

    std::shared_ptr<IFlowParameter> SourceParameter() override { return SourceProto(); }
    std::shared_ptr<IFlowParameter> TargetParameter() override { return TargetProto(); }
    std::shared_ptr<FlowProtoParameter> SourceProto() { return End(sourceEnd_, true); }
    std::shared_ptr<FlowProtoParameter> TargetProto() { return End(targetEnd_, false); }

    bool Modified() const noexcept { return modified_; }
    void SetParameterName(const NamePathPtr& name);

    Base::Subscription ParameterRenamed(Parameters::ParameterRenameHandler h) override {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterReTargeted(Parameters::ParameterReTargetHandler h) override {
        return reTargeted_.Subscribe(std::move(h));
    }
    Base::Subscription SyncParameterChanging(std::function<void()> h) {
        return syncChanging_.Subscribe(std::move(h));
    }
    Base::Subscription SyncParameterChanged(std::function<void()> h) {
        return syncChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ModifiedChanged(std::function<void()> h) {
        return modifiedChanged_.Subscribe(std::move(h));
    }

private:
    friend class FlowProtoParameter;
    FlowParentProtoParameter() = default;

    std::shared_ptr<FlowProtoParameter> End(std::weak_ptr<FlowProtoParameter>& slot, bool source);
    void OnParameterModifiedChanged();
    void SetTarget(INamed* target);
    template <class F>
    void ForEachEnd(F f);

    IFlowParentParameter* sync_ = nullptr;
    NamePathPtr name_;
    INamed* target_ = nullptr;
    // The ends keep their parent alive, not the other way round.
    std::weak_ptr<FlowProtoParameter> sourceEnd_;
    std::weak_ptr<FlowProtoParameter> targetEnd_;
    bool modified_ = false;
    std::unique_ptr<ParameterContext> context_;
    std::vector<Base::Subscription> syncSubscriptions_;
    Base::Event<void*, const Parameters::ParameterRenameArgs&> renamed_;
    Base::Event<void*, const Parameters::ParameterReTargetArgs&> reTargeted_;
    Base::Event<> syncChanging_;
    Base::Event<> syncChanged_;
    Base::Event<> modifiedChanged_;
};

// The editable copy of a stock's flow list (or of another copy).
class FlowProtoParameterList final : public FlowParameterList {
public:
    FlowProtoParameterList() = default;
    ~FlowProtoParameterList() override;

    bool IsPrioritized() const override { return prioritized_; }
    bool IsSpecialized() const override { return specialized_; }

    FlowParameterList* SyncParameters() const noexcept { return sync_; }
    // Empties the copy, then copies the new source (or stays empty); the
    // copy is unmodified afterwards.  The caller keeps the source alive
    // while it is bound.
    void SetSyncParameters(FlowParameterList* sync);

    bool Modified() const noexcept { return modified_; }
    bool IsOutOfDate() const noexcept { return outOfDate_; }
    void Synchronize();
    void ResetUnmodified();

    // A copy of the item of the source list: the end copy of a new copy of
    // the item's flow.  An item that is neither end of its flow fails with an
    // invalid-operation error.
    static ParameterPtr CreatePrototype(IFlowParameter& item);

    FlowProtoParameter& ProtoAt(int index) const;

    Base::Subscription SyncParametersChanging(std::function<void()> h) {
        return syncChanging_.Subscribe(std::move(h));
    }
    Base::Subscription SyncParametersChanged(std::function<void()> h) {
        return syncChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ModifiedChanged(std::function<void()> h) {
        return modifiedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription OutOfDateChanged(std::function<void()> h) {
        return outOfDateChanged_.Subscribe(std::move(h));
    }

protected:
    void Follow(IFlowParameter& parameter, std::vector<Base::Subscription>& group) override;
    void OnParameterAdded(const ParameterPtr& parameter, int index) override;
    void OnParameterRemoved(const ParameterPtr& parameter, int index) override;

private:
    void OnSyncParametersChanging();
    void OnSyncParametersChanged();
    void SetSynchronizable();
    void UnsetSynchronizable();
    void Rebind();
    void SetPrioritized(bool value);
    void SetSpecialized(bool value);
    void BecomeModified();
    void BecomeUnmodified();
    void SetOutOfDate(bool value);
    // A change of the source: followed while unmodified, else marks the
    // copy out of date.
    template <class F>
    void FollowSource(F f);

    FlowParameterList* sync_ = nullptr;
    bool prioritized_ = false;
    bool specialized_ = false;
    bool modified_ = false;
    bool outOfDate_ = false;
    int counter_ = 1;
    std::vector<Base::Subscription> syncSubscriptions_;
    Base::Event<> syncChanging_;
    Base::Event<> syncChanged_;
    Base::Event<> modifiedChanged_;
    Base::Event<> outOfDateChanged_;
};

}  // namespace Corvanta::SFM
