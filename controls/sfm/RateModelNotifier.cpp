/*
 * Tracks the rate models behind the flows of one parameter list and passes their changes to the
 * OnRateModel hooks. List events register and unregister flows, and each flow's own events
 * exchange its rate model. Subscriptions are kept in maps keyed by flow and by rate model, so
 * dropping an entry ends the listening.
 */
#include "controls/sfm/RateModelNotifier.h"

namespace Corvanta::SFM {

namespace {

// Erases a single entry through its iterator; if the map holds equal keys, the others stay.
template <class Map, class Key>
void DropOne(Map& map, Key key) {
    auto it = map.find(key);
    if (it != map.end()) map.erase(it);
}

}  // namespace

// Ends all listening without calling the unregistered hook.
RateModelNotifier::~RateModelNotifier() {
    listSubscriptions_.clear();
    flows_.clear();
    rates_.clear();
}

IFlowModel* RateModelNotifier::FlowOf(Parameters::IParameter* parameter) {
    auto* flow = dynamic_cast<IFlowParameter*>(parameter);
    // A parameter that is no flow end, or whose parent is no flow model, gives null, which
    // Register and Unregister ignore.
    return flow ? dynamic_cast<IFlowModel*>(flow->ParameterParent()) : nullptr;
}

void RateModelNotifier::SetFlowParameters(FlowParameterList* list) {
    if (list == list_) return;
    if (list_) {
        // Dropped first, so a removal that a hook makes in the old list cannot unregister the same
        // flow twice.
        listSubscriptions_.clear();
        // By value: the hooks may run arbitrary code.
        std::vector<Parameters::ParameterPtr> items = list_->Items();
        for (const auto& item : items) Unregister(FlowOf(item.get()));
    }
    changing_.Raise();
    list_ = list;
    if (list_) {
        listSubscriptions_.push_back(list_->ParameterAdded(
            [this](void*, const Parameters::IndexedParameterEventArgs& e) {
                Register(FlowOf(e.Parameter()));
            }));
        listSubscriptions_.push_back(list_->ParameterRemoved(
            [this](void*, const Parameters::IndexedParameterEventArgs& e) {
                Unregister(FlowOf(e.Parameter()));
            }));
        std::vector<Parameters::ParameterPtr> items = list_->Items();
        for (const auto& item : items) Register(FlowOf(item.get()));
    }
    changed_.Raise();
}

void RateModelNotifier::Register(IFlowModel* flow) {
    if (!flow) return;
    std::vector<Base::Subscription> group;
    // The exchange relies on RateModel() still giving the old model while changing is raised and
    // the new one at changed.
    group.push_back(flow->RateModelChanging([this, flow] { Unregister(flow->RateModel(), true); }));
    group.push_back(flow->RateModelChanged([this, flow] { Register(flow->RateModel(), true); }));
    flows_.emplace(flow, std::move(group));
    Register(flow->RateModel(), false);
}

void RateModelNotifier::Unregister(IFlowModel* flow) {
    if (!flow) return;
    DropOne(flows_, flow);
    Unregister(flow->RateModel(), false);
}

void RateModelNotifier::Register(IRateModel* rate, bool changed) {
    if (!rate) return;
    std::vector<Base::Subscription> group;
    group.push_back(rate->VariableChanged(
        [this, rate] { OnRateModelVariableChanged(RateModelEventArgs(rate, true)); }));
    group.push_back(rate->ExpressionChanged(
        [this, rate] { OnRateModelExpressionChanged(RateModelEventArgs(rate, true)); }));
    group.push_back(rate->ExpressionRecompiled(
        [this, rate] { OnRateModelExpressionRecompiled(RateModelEventArgs(rate, true)); }));
    rates_.emplace(rate, std::move(group));
    OnRateModelRegistered(RateModelEventArgs(rate, changed));
}

void RateModelNotifier::Unregister(IRateModel* rate, bool changed) {
    if (!rate) return;
    // The entry goes before the hook runs, so its subscriptions no longer report changes the hook
    // makes to the rate.
    DropOne(rates_, rate);
    OnRateModelUnregistered(RateModelEventArgs(rate, changed));
}

}  // namespace Corvanta::SFM
