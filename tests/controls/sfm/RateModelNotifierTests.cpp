/*
 * Checks that a notifier given a stock's outflow list registers the rates of the flows in it,
 * passes on those rates' events, and lets go of a rate once its flow leaves the list or takes
 * another rate. The test rate and flow raise their events by hand, and one ordered log of tags
 * records what the notifier reports.
 */
#include <gtest/gtest.h>

#include "controls/sfm/RateModelNotifier.h"
#include "tests/controls/sfm/FlowFixtures.h"

namespace Corvanta::SFM {
namespace {

using Testing::TestChannel;
using Testing::TestFlow;
using Testing::TestStock;

class TestRate final : public IRateModel {
public:
    Base::Subscription VariableChanged(std::function<void()> h) override { return variable.Subscribe(std::move(h)); }
    Base::Subscription ExpressionChanged(std::function<void()> h) override { return expression.Subscribe(std::move(h)); }
    Base::Subscription ExpressionRecompiled(std::function<void()> h) override { return recompiled.Subscribe(std::move(h)); }
    Base::Event<> variable, expression, recompiled;
};

class RatedFlow final : public TestFlow, public IFlowModel {
public:
    using TestFlow::TestFlow;
    IRateModel* RateModel() const override { return rate; }
    Base::Subscription RateModelChanging(std::function<void()> h) override { return changing.Subscribe(std::move(h)); }
    Base::Subscription RateModelChanged(std::function<void()> h) override { return changed.Subscribe(std::move(h)); }
    // Changing is raised while the old rate is still readable, changed once the new one is in
    // place, so a listener can drop the one and take up the other.
    void SetRate(IRateModel* r) {
        changing.Raise();
        rate = r;
        changed.Raise();
    }
    IRateModel* rate = nullptr;
    Base::Event<> changing, changed;
};

TEST(RateModelNotifierTest, FollowsTheRatesOfTheListsFlows) {
    TestStock stock;
    TestChannel channel(stock);
    TestRate r1, r2;
    RatedFlow a("a"), b("b");
    a.rate = &r1;
    channel.Add(FlowParameterType::Outflow, a.SourceParameter());

    RateModelNotifier notifier;
    std::vector<std::string> seen;
    auto tag = [&](const char* what) {
        return [&seen, what](const RateModelEventArgs& e) {
            seen.push_back(std::string(what) + (e.IsChanged() ? "!" : ""));
        };
    };
    auto s1 = notifier.RateModelRegistered(tag("reg"));
    auto s2 = notifier.RateModelUnregistered(tag("unreg"));
    auto s3 = notifier.RateModelExpressionRecompiled(tag("recompiled"));
    auto s4 = notifier.RateModelVariableChanged(tag("variable"));
    notifier.SetFlowParameters(&channel.Outflows());
    r1.recompiled.Raise();
    // Assigned directly, without events, so the second "reg" can only come from the flow joining
    // the list.
    b.rate = &r2;
    channel.Add(FlowParameterType::Outflow, b.SourceParameter());
    a.SetRate(nullptr);
    r1.recompiled.Raise();  // no longer followed
    r2.variable.Raise();
    channel.Remove(FlowParameterType::Outflow, b.SourceParameter().get());
    r2.variable.Raise();
    // No flow left in the list has a rate by now, so this adds no entry, and the SetRate after it
    // must go unheard.
    notifier.SetFlowParameters(nullptr);
    a.SetRate(&r1);
    // The mark stands for IsChanged: a losing its rate gives "unreg!", b leaving the list a plain
    // "unreg".
    EXPECT_EQ(seen, (std::vector<std::string>{"reg", "recompiled!", "reg", "unreg!", "variable!",
                                              "unreg"}));
}

}  // namespace
}  // namespace Corvanta::SFM
