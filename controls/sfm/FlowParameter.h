#pragma once
// The flow parameters of stocks: what a stock sees of each flow attached to
// it.  A flow end is a prioritized parameter (its name is the flow's rate)
// with a direction, an inversion, a priority and a speciality; the flow's
// ends store these on the flow's layer, the editable copies keep their own.
#include <memory>

#include "basis/base/Event.h"
#include "basis/parameters/IParameter.h"
#include "controls/sfm/FlowSpeciality.h"

namespace Corvanta::SFM {

using Parameters::INamed;
using Parameters::NamePathPtr;
using Parameters::ParameterContext;

// What happened in a channel; the values combine.
enum class FlowParameterFlags : int {
    None = 0,
    Inflow = 1,
    Outflow = 2,
    Added = 4,
    Removed = 8,
    Renamed = 16,
    Inverted = 32,
    Bidirectional = 64,
    Priority = 128,
    Speciality = 256,
};

constexpr FlowParameterFlags operator|(FlowParameterFlags a, FlowParameterFlags b) {
    return static_cast<FlowParameterFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(FlowParameterFlags set, FlowParameterFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class IFlowParameter;

class FlowParameterEventArgs : public Parameters::ParameterEventArgs {
public:
    explicit FlowParameterEventArgs(IFlowParameter* parameter);
    IFlowParameter* FlowParameter() const noexcept { return flow_; }

private:
    IFlowParameter* flow_;
};

class FlowParameterRespecializeArgs : public FlowParameterEventArgs {
public:
    FlowParameterRespecializeArgs(IFlowParameter* parameter, FlowSpeciality oldSpeciality,
                                  FlowSpeciality newSpeciality)
        : FlowParameterEventArgs(parameter), old_(oldSpeciality), new_(newSpeciality) {}
    FlowSpeciality OldSpeciality() const noexcept { return old_; }
    FlowSpeciality NewSpeciality() const noexcept { return new_; }

private:
    FlowSpeciality old_;
    FlowSpeciality new_;
};

class FlowParameterFlagArgs {
public:
    explicit FlowParameterFlagArgs(FlowParameterFlags flags) : flags_(flags) {}
    FlowParameterFlags Flags() const noexcept { return flags_; }

private:
    FlowParameterFlags flags_;
};

using FlowParameterEventHandler = std::function<void(void* sender, const FlowParameterEventArgs&)>;
using FlowParameterRespecializeHandler =
    std::function<void(void* sender, const FlowParameterRespecializeArgs&)>;
using FlowParameterFlagHandler = std::function<void(void* sender, const FlowParameterFlagArgs&)>;

// A flow seen as a whole: the parameter whose ends are the flow parameters.
// Implemented by the flow node and by its editable copy.
class IFlowParentParameter : public virtual Parameters::IParameter {
public:
    // The end at the flow's source node and the one at its target node.
    virtual std::shared_ptr<IFlowParameter> SourceParameter() = 0;
    virtual std::shared_ptr<IFlowParameter> TargetParameter() = 0;
};

// One end of a flow as a list item.  The setters store a different value
// and raise its event; the same value does nothing.
class IFlowParameter : public virtual Parameters::IPrioritizedParameter {
public:
    // The flow this end belongs to, or null.
    virtual IFlowParentParameter* ParameterParent() const = 0;

    virtual FlowSpeciality ParameterSpeciality() const = 0;
    virtual bool IsParameterInverted() const = 0;
    virtual bool IsParameterBidirectional() const = 0;
    virtual bool IsParameterPrioritized() const = 0;
    virtual bool IsParameterSpecialized() const = 0;

    virtual void SetParameterPriority(int priority) = 0;
    virtual void SetParameterSpeciality(FlowSpeciality speciality) = 0;
    virtual void SetParameterInverted(bool value) = 0;
    virtual void SetParameterBidirectional(bool value) = 0;
    virtual void SetParameterPrioritized(bool value) = 0;
    virtual void SetParameterSpecialized(bool value) = 0;

    virtual Base::Subscription ParameterSpecialityChanged(FlowParameterRespecializeHandler h) = 0;
    virtual Base::Subscription ParameterInvertedChanged(FlowParameterEventHandler h) = 0;
    virtual Base::Subscription ParameterBidirectionalChanged(FlowParameterEventHandler h) = 0;
    virtual Base::Subscription ParameterPrioritizedChanged(FlowParameterEventHandler h) = 0;
    virtual Base::Subscription ParameterSpecializedChanged(FlowParameterEventHandler h) = 0;
};

// The values and events of a flow end.  Name, target and parent are the
// deriving class's; each notification raises its event and may be
// overridden (a flow's end then stores the value on its layer).
class FlowParameter : public virtual IFlowParameter {
public:
    FlowParameter() = default;
    FlowParameter(const FlowParameter&) = delete;
    FlowParameter& operator=(const FlowParameter&) = delete;

    ParameterContext& Context() override;

    int ParameterPriority() const override { return priority_; }
    FlowSpeciality ParameterSpeciality() const override { return speciality_; }
    bool IsParameterInverted() const override { return inverted_; }
    bool IsParameterBidirectional() const override { return bidirectional_; }
    bool IsParameterPrioritized() const override { return prioritized_; }
    bool IsParameterSpecialized() const override { return specialized_; }

    void SetParameterPriority(int priority) override;
    void SetParameterSpeciality(FlowSpeciality speciality) override;
    void SetParameterInverted(bool value) override;
    void SetParameterBidirectional(bool value) override;
    void SetParameterPrioritized(bool value) override;
    void SetParameterSpecialized(bool value) override;

    Base::Subscription ParameterRenamed(Parameters::ParameterRenameHandler h) override {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterReTargeted(Parameters::ParameterReTargetHandler h) override {
        return reTargeted_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterPriorityChanged(Parameters::ParameterReprioritizeHandler h) override {
        return priorityChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterSpecialityChanged(FlowParameterRespecializeHandler h) override {
        return specialityChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterInvertedChanged(FlowParameterEventHandler h) override {
        return invertedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterBidirectionalChanged(FlowParameterEventHandler h) override {
        return bidirectionalChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterPrioritizedChanged(FlowParameterEventHandler h) override {
        return prioritizedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterSpecializedChanged(FlowParameterEventHandler h) override {
        return specializedChanged_.Subscribe(std::move(h));
    }

protected:
    virtual void OnParameterRenamed(const NamePathPtr& oldName, const NamePathPtr& newName);
    virtual void OnParameterReTargeted(INamed* oldTarget, INamed* newTarget);
    virtual void OnParameterPriorityChanged(int oldPriority, int newPriority);
    virtual void OnParameterSpecialityChanged(FlowSpeciality oldSpeciality,
                                              FlowSpeciality newSpeciality);
    virtual void OnParameterInvertedChanged();
    virtual void OnParameterBidirectionalChanged();
    virtual void OnParameterPrioritizedChanged();
    virtual void OnParameterSpecializedChanged();

    void* Sender() noexcept { return static_cast<Parameters::IParameter*>(this); }

private:
    std::unique_ptr<ParameterContext> context_;
    int priority_ = 0;
    FlowSpeciality speciality_ = FlowSpeciality::None;
    bool inverted_ = false;
    bool bidirectional_ = false;
    bool prioritized_ = false;
    bool specialized_ = false;
    Base::Event<void*, const Parameters::ParameterRenameArgs&> renamed_;
    Base::Event<void*, const Parameters::ParameterReTargetArgs&> reTargeted_;
    Base::Event<void*, const Parameters::ParameterReprioritizeArgs&> priorityChanged_;
    Base::Event<void*, const FlowParameterRespecializeArgs&> specialityChanged_;
    Base::Event<void*, const FlowParameterEventArgs&> invertedChanged_;
    Base::Event<void*, const FlowParameterEventArgs&> bidirectionalChanged_;
    Base::Event<void*, const FlowParameterEventArgs&> prioritizedChanged_;
    Base::Event<void*, const FlowParameterEventArgs&> specializedChanged_;
};

}  // namespace Corvanta::SFM
