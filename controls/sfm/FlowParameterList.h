#pragma once
// An ordered list of a stock's flows (its inflows or its outflows), or an
// editable copy of one.  The order is the priority order; the list keeps
// priorities and specialities consistent while flows come, go, move and
// change.  On a stock every adjustment is a step of the stock; a copy makes
// the same adjustments without steps (see FlowProtoParameter.h).
#include <string>
#include <vector>

#include "basis/base/StringTable.h"
#include "basis/parameters/ParameterCollectionCore.h"
#include "basis/parameters/PrioritizedParameterCollection.h"
#include "controls/sfm/FlowParameter.h"

namespace Corvanta::SFM {

using Parameters::ParameterPtr;

class FlowParameterList : public Parameters::PrioritizedParameterList {
public:
    // Whether the list orders its flows by priority and gives them
    // specialities: the channel's rule on a stock, own flags on a copy.
    virtual bool IsPrioritized() const = 0;
    virtual bool IsSpecialized() const = 0;

    // Sets the item's flags (and, on an interactive stock, a priority after
    // every present flow and the next free speciality), then files it.  An
    // item that is no flow parameter fails with an invalid-cast error before
    // anything changes.
    int Add(ParameterPtr parameter);

    // Renumbers to 1..n in list order without reordering.
    void Prioritize();
    // Closes the gaps from start on, only ever lowering a priority.
    void Prioritize(int start);
    // Gives every specialized flow without a speciality the next free one.
    void Specialize();
    // Exchanges the places of two items (one step of its own on a stock).
    void Move(int from, int to);
    // Strictly between its neighbours' priorities.
    bool IsParameterIsolated(int index) const;
    // 1 for an empty list, else after the last item and count; computed in
    // 64 bits and saturated, so a last priority of INT_MAX cannot wrap.
    int GetUpperPriority(const IFlowParameter& parameter, int count) const;
    FlowSpeciality GetUpperSpeciality(const IFlowParameter& parameter, int count) const;

    // The list's flag changed (on a stock: its type): adjusts the items on an
    // interactive stock, then raises the event.
    virtual void OnPrioritizedChanged();
    virtual void OnSpecializedChanged();

    IFlowParameter& FlowAt(int index) const;
    // The names of the steps on a stock: "settingUp", "unspecializing",
    // "prioritizing", "prioritizingTail", "specializing", "moving",
    // "updatingPrioritization", "updatingSpecialization".
    static const Base::StringTable& Texts();
    static IFlowParameter& Flow(Parameters::IParameter& parameter);

    Base::Subscription PrioritizedChanged(std::function<void()> h) {
        return prioritizedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription SpecializedChanged(std::function<void()> h) {
        return specializedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterSpecialityChanged(FlowParameterRespecializeHandler h) {
        return specialityChanged_.Subscribe(std::move(h));
    }

protected:
    // The hooks by which a stock's list differs from a copy.
    virtual bool WorksOnStock() const { return false; }
    virtual bool IsStockInteractive() const { return false; }
    virtual FlowSpeciality NextSpeciality() const { return FlowSpeciality::None; }
    virtual void StartStep(const std::string& text, bool append) {
        (void)text;
        (void)append;
    }
    virtual void CompleteStep() {}
    // After an item's speciality changed and the list's event was raised.
    virtual void OnItemSpecialityChanged() {}
    // The subscriptions held on an item while it is in the list.
    virtual void Follow(IFlowParameter& parameter, std::vector<Base::Subscription>& group);

    void StartAction(const std::string& text) override { StartStep(text, true); }
    void CompleteAction() override { CompleteStep(); }
    void OnParameterAdded(const ParameterPtr& parameter, int index) override;
    void OnParameterRemoved(const ParameterPtr& parameter, int index) override;

    void RaisePrioritizedChanged() { prioritizedChanged_.Raise(); }
    void RaiseSpecializedChanged() { specializedChanged_.Raise(); }

    // Opens a step on a stock and completes it however the scope is left.
    class Step {
    public:
        Step(FlowParameterList& list, const std::string& text, bool append);
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step();

    private:
        FlowParameterList* list_;
    };

private:
    void UpdateFlags(IFlowParameter& parameter);

    Base::Event<> prioritizedChanged_;
    Base::Event<> specializedChanged_;
    Base::Event<void*, const FlowParameterRespecializeArgs&> specialityChanged_;
    // Declared last: the list leaves its items' events first.
    Parameters::ItemSubscriptions follows_;
};

}  // namespace Corvanta::SFM
