/*
 * Supplies a hand-driven parameter and two helpers for tests that need parameters without a real
 * reference behind them. Name and priority can be changed after construction, each change storing
 * the new value and then raising its event; target and implicit flag keep what the constructor was
 * given. Param makes shared items ready to be put in a collection, and Names reads a collection
 * back as plain texts for comparison.
 */
#pragma once
// A parameter for the collection tests: a name, a priority, a target and an
// implicit flag, each changed by hand with its event.
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/parameters/IParameterCollection.h"

namespace Corvanta::Parameters::Testing {

class TestParameter final : public IFunctionalParameter, public IPrioritizedParameter {
public:
    explicit TestParameter(const std::string& name, int priority = 0, INamed* target = nullptr,
                           bool implicit = false)
        : name_(NamePath::FromString(name)),
          target_(target),
          priority_(priority),
          implicit_(implicit) {}

    ParameterContext& Context() override { return context_; }
    NamePathPtr ParameterName() const override { return name_; }
    INamed* ParameterTarget() const override { return target_; }
    bool IsImplicit() const override { return implicit_; }
    int ParameterPriority() const override { return priority_; }

    Base::Subscription ParameterRenamed(ParameterRenameHandler h) override {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterReTargeted(ParameterReTargetHandler h) override {
        return reTargeted_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterPriorityChanged(ParameterReprioritizeHandler h) override {
        return priorityChanged_.Subscribe(std::move(h));
    }

    // The new name is stored before the event is raised, so a handler that reads ParameterName
    // sees the new one and finds the old one in the arguments. Equal names are not filtered out:
    // each call raises the event.
    void Rename(const std::string& name) {
        NamePathPtr old = std::exchange(name_, NamePath::FromString(name));
        // The sender travels as void*, so it is first converted to IParameter*. With two base
        // interfaces the address may differ by base, and a handler can cast back only to the type
        // that was put in.
        renamed_.Raise(static_cast<IParameter*>(this), ParameterRenameArgs(this, old, name_));
    }
    void SetPriority(int priority) {
        int old = std::exchange(priority_, priority);
        priorityChanged_.Raise(static_cast<IParameter*>(this),
                               ParameterReprioritizeArgs(this, old, priority));
    }
    // Lets a test see whether a collection attached its handler and let it go again.
    std::size_t RenameHandlers() const { return renamed_.HandlerCount(); }

private:
    ParameterContext context_;
    NamePathPtr name_;
    // Not owned: the item must outlive the parameter's use of it.
    INamed* target_;
    int priority_;
    bool implicit_;
    Base::Event<void*, const ParameterRenameArgs&> renamed_;
    Base::Event<void*, const ParameterReTargetArgs&> reTargeted_;
    Base::Event<void*, const ParameterReprioritizeArgs&> priorityChanged_;
};

inline std::shared_ptr<TestParameter> Param(const std::string& name, int priority = 0,
                                            INamed* target = nullptr, bool implicit = false) {
    return std::make_shared<TestParameter>(name, priority, target, implicit);
}

// The names of a collection's items in order.
inline std::vector<std::string> Names(const IParameterCollection& c) {
    std::vector<std::string> names;
    for (const auto& p : c) names.push_back(NamePath::ToString(p->ParameterName().get()));
    return names;
}

}  // namespace Corvanta::Parameters::Testing
