#pragma once
// Follows the rates of a list's flows, so that a stock can rebuild its
// equation when one of them changes.  The model-side views of the node
// kinds that it needs: a flow offers its rate, a rate its changes.
#include <memory>
#include <unordered_map>
#include <vector>

#include "basis/base/Event.h"
#include "controls/sfm/FlowParameterList.h"

namespace Corvanta::SFM {

class IRateModel {
public:
    virtual ~IRateModel() = default;
    virtual Base::Subscription VariableChanged(std::function<void()> h) = 0;
    virtual Base::Subscription ExpressionChanged(std::function<void()> h) = 0;
    virtual Base::Subscription ExpressionRecompiled(std::function<void()> h) = 0;
};

// Offered by a flow (the parent of its flow parameters).
class IFlowModel {
public:
    virtual ~IFlowModel() = default;
    // The flow's rate, or null.
    virtual IRateModel* RateModel() const = 0;
    virtual Base::Subscription RateModelChanging(std::function<void()> h) = 0;
    virtual Base::Subscription RateModelChanged(std::function<void()> h) = 0;
};

class RateModelEventArgs {
public:
    RateModelEventArgs(IRateModel* rate, bool changed) : rate_(rate), changed_(changed) {}
    IRateModel* Rate() const noexcept { return rate_; }
    // From a change rather than from a plain registration.
    bool IsChanged() const noexcept { return changed_; }

private:
    IRateModel* rate_;
    bool changed_;
};

class RateModelNotifier {
public:
    using Handler = std::function<void(const RateModelEventArgs&)>;

    RateModelNotifier() = default;
    RateModelNotifier(const RateModelNotifier&) = delete;
    RateModelNotifier& operator=(const RateModelNotifier&) = delete;
    virtual ~RateModelNotifier();

    FlowParameterList* FlowParameters() const noexcept { return list_; }
    // Releases every subscription of the old list, then follows the new
    // one; the caller keeps the list alive while it is set.
    void SetFlowParameters(FlowParameterList* list);

    Base::Subscription FlowParametersChanging(std::function<void()> h) {
        return changing_.Subscribe(std::move(h));
    }
    Base::Subscription FlowParametersChanged(std::function<void()> h) {
        return changed_.Subscribe(std::move(h));
    }
    Base::Subscription RateModelRegistered(Handler h) { return registered_.Subscribe(std::move(h)); }
    Base::Subscription RateModelUnregistered(Handler h) {
        return unregistered_.Subscribe(std::move(h));
    }
    Base::Subscription RateModelVariableChanged(Handler h) { return variable_.Subscribe(std::move(h)); }
    Base::Subscription RateModelExpressionChanged(Handler h) {
        return expression_.Subscribe(std::move(h));
    }
    Base::Subscription RateModelExpressionRecompiled(Handler h) {
        return recompiled_.Subscribe(std::move(h));
    }

protected:
    virtual void OnRateModelRegistered(const RateModelEventArgs& e) { registered_.Raise(e); }
    virtual void OnRateModelUnregistered(const RateModelEventArgs& e) { unregistered_.Raise(e); }
    virtual void OnRateModelVariableChanged(const RateModelEventArgs& e) { variable_.Raise(e); }
    virtual void OnRateModelExpressionChanged(const RateModelEventArgs& e) { expression_.Raise(e); }
    virtual void OnRateModelExpressionRecompiled(const RateModelEventArgs& e) {
        recompiled_.Raise(e);
    }

private:
    static IFlowModel* FlowOf(Parameters::IParameter* parameter);
    void Register(IFlowModel* flow);
    void Unregister(IFlowModel* flow);
    void Register(IRateModel* rate, bool changed);
    void Unregister(IRateModel* rate, bool changed);

    FlowParameterList* list_ = nullptr;
    std::vector<Base::Subscription> listSubscriptions_;
    std::unordered_multimap<IFlowModel*, std::vector<Base::Subscription>> flows_;
    std::unordered_multimap<IRateModel*, std::vector<Base::Subscription>> rates_;
    Base::Event<> changing_;
    Base::Event<> changed_;
    Base::Event<const RateModelEventArgs&> registered_;
    Base::Event<const RateModelEventArgs&> unregistered_;
    Base::Event<const RateModelEventArgs&> variable_;
    Base::Event<const RateModelEventArgs&> expression_;
    Base::Event<const RateModelEventArgs&> recompiled_;
};

}  // namespace Corvanta::SFM
