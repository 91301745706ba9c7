#pragma once
// The two flow lists of a stock, inflows (type 1) and outflows (type 2),
// and what the stock is told when they change.  The stock node derives the
// channel with its rules (which lists are prioritized and specialized, which
// speciality comes next) and reaches the channel through IFlowStock.
#include <memory>
#include <string>
#include <vector>

#include "controls/sfm/FlowParameterList.h"

namespace Corvanta::SFM {

// What a channel needs of its stock node.
class IFlowStock {
public:
    virtual ~IFlowStock() = default;
    // The user edits the node (list adjustments happen only then).
    virtual bool IsInteractive() const = 0;
    // The stock has registered its flows in the channel (on activation).
    virtual bool AreFlowsRegistered() const = 0;
    // Opens and closes an undoable step of the stock; an appended step joins
    // the user operation that caused it.
    virtual void StartAction(const std::string& text, bool append) = 0;
    virtual void CompleteAction() = 0;
    // The stock's equation must be recompiled.
    virtual void InvalidateEquation() = 0;
};

class FlowParameterChannel {
public:
    class SubParameterList;
    class SubInflowList;
    class SubOutflowList;

    explicit FlowParameterChannel(IFlowStock& stock);
    FlowParameterChannel(const FlowParameterChannel&) = delete;
    FlowParameterChannel& operator=(const FlowParameterChannel&) = delete;
    virtual ~FlowParameterChannel();

    IFlowStock& Stock() const noexcept { return *stock_; }
    SubParameterList& Inflows() const noexcept;
    SubParameterList& Outflows() const noexcept;
    // Type 1 or 2; any other fails with an argument error.
    SubParameterList& Item(FlowParameterType type) const;

    // Files the flow in the list of the type and reports it.
    void Add(FlowParameterType type, ParameterPtr parameter);
    void Remove(FlowParameterType type, const Parameters::IParameter* parameter);

    // The rules; by default no list is prioritized or specialized and no
    // speciality comes next.  Each fails with an argument error for a type
    // other than 1 and 2.
    virtual bool IsParameterPrioritized(FlowParameterType type) const;
    virtual bool IsParameterSpecialized(FlowParameterType type) const;
    virtual FlowSpeciality NextSpeciality(FlowParameterType type) const;
    static FlowParameterFlags ToFlag(FlowParameterType type);

    // A flow was inverted: it changes lists.
    void InflowInvertedChanged(const FlowParameterEventArgs& e);
    void OutflowInvertedChanged(const FlowParameterEventArgs& e);

    virtual void OnParameterRestructured(FlowParameterFlags flags);
    virtual void OnParameterRenamed(FlowParameterFlags flags);
    // The stock's type changed: the lists of the flags adjust, then the event.
    virtual void OnParameterPrioritizedChanged(FlowParameterFlags flags);
    virtual void OnParameterSpecializedChanged(FlowParameterFlags flags);

    // Steps and invalidation reach the stock only while its flows are
    // registered; a step that was not opened is not closed either.
    void StartAction(const std::string& text, bool append);
    void CompleteAction();
    void InvalidateEquation();

    Base::Subscription ParameterRestructured(FlowParameterFlagHandler h) {
        return restructured_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterRenamed(FlowParameterFlagHandler h) {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterPrioritizedChanged(FlowParameterFlagHandler h) {
        return prioritizedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterSpecializedChanged(FlowParameterFlagHandler h) {
        return specializedChanged_.Subscribe(std::move(h));
    }

protected:
    // The first of Outflow, LeakageFlow, Overflow that no item of the list
    // uses, else None: the outflow rule of the conveyor-like stocks.
    static FlowSpeciality FirstFreeSpeciality(const FlowParameterList& list);

private:
    static void CheckType(FlowParameterType type);
    void MoveAcross(SubParameterList& from, SubParameterList& to,
                    const FlowParameterEventArgs& e);

    IFlowStock* stock_;
    std::unique_ptr<SubParameterList> inflows_;
    std::unique_ptr<SubParameterList> outflows_;
    std::vector<bool> opened_;
    Base::Event<void*, const FlowParameterFlagArgs&> restructured_;
    Base::Event<void*, const FlowParameterFlagArgs&> renamed_;
    Base::Event<void*, const FlowParameterFlagArgs&> prioritizedChanged_;
    Base::Event<void*, const FlowParameterFlagArgs&> specializedChanged_;
};

class FlowParameterChannel::SubParameterList : public FlowParameterList {
public:
    SubParameterList(FlowParameterChannel& channel, FlowParameterType type);

    FlowParameterChannel& Channel() const noexcept { return *channel_; }
    FlowParameterType Type() const noexcept { return type_; }
    FlowParameterFlags Flag() const noexcept { return ToFlag(type_); }

    bool IsPrioritized() const override { return channel_->IsParameterPrioritized(type_); }
    bool IsSpecialized() const override { return channel_->IsParameterSpecialized(type_); }

protected:
    bool WorksOnStock() const override { return true; }
    bool IsStockInteractive() const override { return channel_->Stock().IsInteractive(); }
    FlowSpeciality NextSpeciality() const override { return channel_->NextSpeciality(type_); }
    void StartStep(const std::string& text, bool append) override {
        channel_->StartAction(text, append);
    }
    void CompleteStep() override { channel_->CompleteAction(); }
    void OnItemSpecialityChanged() override;
    void Follow(IFlowParameter& parameter, std::vector<Base::Subscription>& group) override;
    void OnParameterRenamed(Parameters::IParameter* parameter, const NamePathPtr& oldName,
                            const NamePathPtr& newName, int oldIndex, int newIndex) override;
    void OnParameterPriorityChanged(Parameters::IParameter* parameter, int oldPriority,
                                    int newPriority, int oldIndex, int newIndex) override;

    virtual void ItemInvertedChanged(const FlowParameterEventArgs& e) = 0;
    virtual void ItemBidirectionalChanged(const FlowParameterEventArgs& e);

private:
    FlowParameterChannel* channel_;
    FlowParameterType type_;
};

class FlowParameterChannel::SubInflowList final : public SubParameterList {
public:
    explicit SubInflowList(FlowParameterChannel& channel)
        : SubParameterList(channel, FlowParameterType::Inflow) {}

protected:
    void ItemInvertedChanged(const FlowParameterEventArgs& e) override {
        Channel().InflowInvertedChanged(e);
    }
};

class FlowParameterChannel::SubOutflowList final : public SubParameterList {
public:
    explicit SubOutflowList(FlowParameterChannel& channel)
        : SubParameterList(channel, FlowParameterType::Outflow) {}

protected:
    void ItemInvertedChanged(const FlowParameterEventArgs& e) override {
        Channel().OutflowInvertedChanged(e);
    }
};

}  // namespace Corvanta::SFM
