/*
 * Gives the flow list tests a fake surrounding whose effects can be read back as plain data.
 * TestStock counts and records the steps and invalidations it is asked for, TestChannel switches
 * its rules with one flag, and TestFlow owns a source and a target end. A setter on an end runs
 * the base class's change hook, and the override then appends to the Log shared by both ends of
 * that flow. The ends hold no name of their own but ask their flow, so a rename has to change the
 * flow before it notifies anyone. Priorities and Names turn a list into vectors that a test can
 * compare in one assertion.
 */
#pragma once
// A stock port, a channel with the stock types' rules and flows with two
// ends, for the flow list tests.  The ends record every value they store,
// standing in for the flow's layer with its logged changes.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "basis/names/NamePath.h"
#include "controls/sfm/FlowParameterChannel.h"

namespace Corvanta::SFM::Testing {

// Equality lets a test compare the whole sequence of steps at once, and GoogleTest finds PrintTo
// by argument-dependent lookup to show text and flag when a comparison fails.
struct Step {
    std::string Text;
    bool Append;
    bool operator==(const Step&) const = default;
    friend void PrintTo(const Step& s, std::ostream* os) { *os << '"' << s.Text << "\" " << s.Append; }
};

class TestStock final : public IFlowStock {
public:
    bool Interactive = true;
    bool Registered = true;
    std::vector<Step> Started;
    int Completed = 0;
    // Goes up with each start and down with each completion, so 0 after an operation means that as
    // many steps were completed as started, nested ones included.
    int Depth = 0;
    int Invalidated = 0;

    bool IsInteractive() const override { return Interactive; }
    bool AreFlowsRegistered() const override { return Registered; }
    void StartAction(const std::string& text, bool append) override {
        Started.push_back({text, append});
        ++Depth;
    }
    void CompleteAction() override {
        ++Completed;
        --Depth;
    }
    void InvalidateEquation() override { ++Invalidated; }
};

// Reservoir: no rules; any other type: prioritized inflows, specialized
// outflows with the first free speciality next.
class TestChannel final : public FlowParameterChannel {
public:
    explicit TestChannel(IFlowStock& stock) : FlowParameterChannel(stock) {}
    bool Conveyor = false;

    void SetConveyor(bool value) {
        // The flag has to change before the two notifications, so that a rule asked for while they
        // run already gets the new answer. Tests that assign Conveyor directly skip the
        // notifications and do so while the lists are still empty.
        Conveyor = value;
        OnParameterPrioritizedChanged(FlowParameterFlags::Inflow | FlowParameterFlags::Outflow);
        OnParameterSpecializedChanged(FlowParameterFlags::Inflow | FlowParameterFlags::Outflow);
    }
    bool IsParameterPrioritized(FlowParameterType type) const override {
        // The base class runs first but its result is dropped; the answer depends on Conveyor and
        // the type alone.
        FlowParameterChannel::IsParameterPrioritized(type);
        return Conveyor && type == FlowParameterType::Inflow;
    }
    bool IsParameterSpecialized(FlowParameterType type) const override {
        FlowParameterChannel::IsParameterSpecialized(type);
        return Conveyor && type == FlowParameterType::Outflow;
    }
    FlowSpeciality NextSpeciality(FlowParameterType type) const override {
        FlowParameterChannel::NextSpeciality(type);
        if (!Conveyor || type != FlowParameterType::Outflow) return FlowSpeciality::None;
        // Depends on the flows already in the outflow list, so the answer changes as flows are
        // added: four plain ones get Outflow, LeakageFlow, Overflow and then None.
        return FirstFreeSpeciality(Outflows());
    }
};

struct Stored {
    std::string End;
    std::string What;
    int Value;
    bool operator==(const Stored&) const = default;
};

// Declared ahead because an end points to its flow while the flow creates its ends; the end's
// members that use the flow are defined below, once TestFlow is complete.
class TestFlow;

class TestFlowEnd final : public FlowParameter {
public:
    // Keeps a plain pointer to the flow, so asking for the name or parent, or changing a value,
    // needs the flow to be alive even if someone else shares the end.
    TestFlowEnd(TestFlow& flow, std::string end) : flow_(&flow), end_(std::move(end)) {}
    NamePathPtr ParameterName() const override;
    INamed* ParameterTarget() const override { return nullptr; }
    IFlowParentParameter* ParameterParent() const override;
    void Rename(const NamePathPtr& oldName, const NamePathPtr& newName) {
        OnParameterRenamed(oldName, newName);
    }

protected:
    void OnParameterPriorityChanged(int oldPriority, int newPriority) override {
        // The base class handles the change before it is logged, so a change made from within that
        // handling would appear earlier in the Log.
        FlowParameter::OnParameterPriorityChanged(oldPriority, newPriority);
        Store("priority", newPriority);
    }
    void OnParameterSpecialityChanged(FlowSpeciality o, FlowSpeciality n) override {
        FlowParameter::OnParameterSpecialityChanged(o, n);
        Store("speciality", static_cast<int>(n));
    }
    void OnParameterInvertedChanged() override {
        FlowParameter::OnParameterInvertedChanged();
        Store("inverted", IsParameterInverted());
    }
    void OnParameterBidirectionalChanged() override {
        FlowParameter::OnParameterBidirectionalChanged();
        Store("bidirectional", IsParameterBidirectional());
    }

private:
    void Store(const std::string& what, int value);
    TestFlow* flow_;
    std::string end_;
};

class TestFlow : public IFlowParentParameter {
public:
    // An empty name becomes a null path, which gives a flow that is not named yet. Both ends keep
    // the address of this object; tests hold flows through unique_ptr, so a growing vector leaves
    // those addresses valid.
    explicit TestFlow(const std::string& name)
        : name_(name.empty() ? nullptr : Names::NamePath::FromString(name)),
          source_(std::make_shared<TestFlowEnd>(*this, "source")),
          target_(std::make_shared<TestFlowEnd>(*this, "target")) {}

    ParameterContext& Context() override { return context_; }
    NamePathPtr ParameterName() const override { return name_; }
    INamed* ParameterTarget() const override { return nullptr; }
    Base::Subscription ParameterRenamed(Parameters::ParameterRenameHandler h) override {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterReTargeted(Parameters::ParameterReTargetHandler h) override {
        return reTargeted_.Subscribe(std::move(h));
    }
    std::shared_ptr<IFlowParameter> SourceParameter() override { return source_; }
    std::shared_ptr<IFlowParameter> TargetParameter() override { return target_; }
    TestFlowEnd& Source() { return *source_; }
    TestFlowEnd& Target() { return *target_; }

    void Rename(const std::string& name) {
        // The new name is in place before the first notification, because the ends answer
        // ParameterName through this flow. Source hears of it first, then target, then the flow's
        // own subscribers. Unlike in the constructor, an empty string is not turned into null
        // here.
        NamePathPtr old = std::exchange(name_, Names::NamePath::FromString(name));
        source_->Rename(old, name_);
        target_->Rename(old, name_);
        // The sender travels as void*, so the cast fixes which base class address a handler
        // receives.
        renamed_.Raise(static_cast<Parameters::IParameter*>(this),
                       Parameters::ParameterRenameArgs(this, old, name_));
    }

    std::vector<Stored> Log;

private:
    ParameterContext context_;
    NamePathPtr name_;
    std::shared_ptr<TestFlowEnd> source_;
    std::shared_ptr<TestFlowEnd> target_;
    Base::Event<void*, const Parameters::ParameterRenameArgs&> renamed_;
    // Can be subscribed to, but TestFlow never raises it.
    Base::Event<void*, const Parameters::ParameterReTargetArgs&> reTargeted_;
};

inline NamePathPtr TestFlowEnd::ParameterName() const { return flow_->ParameterName(); }
inline IFlowParentParameter* TestFlowEnd::ParameterParent() const { return flow_; }
inline void TestFlowEnd::Store(const std::string& what, int value) {
    flow_->Log.push_back({end_, what, value});
}

// Reads in list order without sorting, so a comparison checks positions as well as values.
inline std::vector<int> Priorities(const FlowParameterList& list) {
    std::vector<int> p;
    for (int i = 0; i < list.Count(); ++i) p.push_back(list.FlowAt(i).ParameterPriority());
    return p;
}

inline std::vector<std::string> Names(const FlowParameterList& list) {
    std::vector<std::string> n;
    for (int i = 0; i < list.Count(); ++i)
        n.push_back(Names::NamePath::ToString(list.At(i)->ParameterName().get()));
    return n;
}

}  // namespace Corvanta::SFM::Testing
