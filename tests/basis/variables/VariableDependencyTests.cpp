// The dependencies between variables that the computation graph's links to
// parameter units produce: counted input references with the input and
// output collections' events, phantom inputs of names that denote nothing,
// their replacement and removal, the period indexes and links of periods
// without a slot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/variables/ComputationSpaces.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableDependencies.h"
#include "basis/variables/VariableEquation.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/terms/CoreTerms.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Variables::Testing {
namespace {

namespace LC = Lang::Computations;

// A space below a variable's own at a timing level of its choice.
class TimedSpace final : public LC::SimpleSpace {
public:
    TimedSpace(std::shared_ptr<LC::CompSpace> parent, std::int32_t timing)
        : SimpleSpace(std::move(parent)), timing_(timing) {}
    std::int32_t GetTiming() const override { return timing_; }

private:
    std::int32_t timing_;
};

// Writes a collection's events as "adding x" ... while it lives.
struct CollectionLog {
    // The stored handlers run after this constructor has returned, so prefix and what are captured
    // by value. out is captured by reference and must outlive the log; logs that share one vector
    // show the order of events across collections.
    CollectionLog(DependentVariable::SubCollection& c, std::string prefix, std::vector<std::string>& out) {
        auto on = [&](DependentVariable::SubCollection::Event& e, const std::string& what) {
            subs.push_back(e.Subscribe([&out, prefix, what](const VariableEventArgs& a) {
                out.push_back(prefix + " " + what + " " + a.Item().ToString());
            }));
        };
        on(c.VariableAdding(), "adding");
        on(c.VariableAdded(), "added");
        on(c.VariableRemoving(), "removing");
        on(c.VariableRemoved(), "removed");
    }
    std::vector<Base::Subscription> subs;
};

// The slots of period 0 read at period 0.
constexpr std::int32_t I = 1;
// Both are 1 because GetPeriodIndex maps period 0 to index 1; index 0 belongs to period 2.
constexpr std::int32_t O = 1;

class VariableDependencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        diagram = project->AddDiagram("D");
        a = diagram->AddNode("A");
        b = diagram->AddNode("B");
        system = MakeVariableItem<ResultantSystem>(*project);
        system->Activate();
        // Made after activation, since Of needs the variable that activation creates for A.
        equation = std::make_unique<VariableEquation>(Of(*a));
        equation->Activate();
    }

    ResultantVariable& Of(Names::INamed& key) {
        return dynamic_cast<ResultantVariable&>(*system->Variables().Item(&key));
    }
    // A second unit of A, in a space of the timing below A's own, reading name.
    LC::CompUnit& SecondUnit(const std::string& name, std::int32_t timing = 0) {
        // The fixture's vector keeps the space, and with it the returned unit, alive for the test.
        // Its size also numbers the units: second1, then second2.
        spaces.push_back(std::make_shared<TimedSpace>(Of(*a).CompSpaceOrNull()->shared_from_this(), timing));
        LC::CompUnit* unit = spaces.back()->Units().Allocate("second" + std::to_string(spaces.size()));
        unit->SetCounter(1);
        unit->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(
            nullptr, Lang::Terms::CompTerm::New<Lang::Terms::VariableTerm>(Names::NamePath::FromString(name), name)));
        return *unit;
    }

    // Declared first: the items below go before the project.
    std::shared_ptr<Project> project = std::make_shared<Project>("Model");
    std::shared_ptr<Diagram> diagram;
    std::shared_ptr<TreeNode> a, b;
    std::shared_ptr<ResultantSystem> system;
    std::unique_ptr<VariableEquation> equation;
    // Destroyed first, as the last member, then the equation, the system and the nodes, with the
    // project last.
    std::vector<std::shared_ptr<TimedSpace>> spaces;
};

// The reference count between A and B runs 1, 2, 1, 0, but the collections hold each other's
// variable once. Events come when the count leaves or reaches 0; dropping the second link is
// silent. Both adding events precede both added events, and removal keeps the same pairing.
TEST_F(VariableDependencyTest, TwoLinksToOneInputAreOneCountedEntry) {
    std::vector<std::string> events;
    CollectionLog in(Of(*a).Inputs(I, O), "A in", events);
    CollectionLog out(Of(*b).Outputs(I, O), "B out", events);
    equation->SetText("B + 1");
    EXPECT_EQ(events, (std::vector<std::string>{"A in adding D.B", "B out adding D.A", "A in added D.B",
                                                "B out added D.A"}));
    LC::CompUnit& second = SecondUnit("B");
    EXPECT_EQ(Of(*a).InputRefCount(I, O, Of(*b)), 2);
    EXPECT_EQ(Of(*a).Inputs(I, O).Count(), 1);
    EXPECT_TRUE(Of(*a).IsConnected());

    events.clear();
    second.SetRawExpr(nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Of(*a).InputRefCount(I, O, Of(*b)), 1);
    EXPECT_TRUE(Of(*a).Inputs(I, O).Contains(Of(*b)));

    equation->SetText("1");
    EXPECT_EQ(events, (std::vector<std::string>{"A in removing D.B", "B out removing D.A",
                                                "A in removed D.B", "B out removed D.A"}));
    EXPECT_EQ(Of(*a).Inputs(I, O).Count(), 0);
    EXPECT_EQ(Of(*b).Outputs(I, O).Count(), 0);
}

TEST_F(VariableDependencyTest, ANameOfNothingIsAPhantomUntilANodeTakesIt) {
    int flips = 0;
    Base::Subscription s = Of(*a).ConnectedChanged().Subscribe([&](Variable&) { ++flips; });
    equation->SetText("x + 1");
    EXPECT_FALSE(Of(*a).IsConnected());
    EXPECT_EQ(flips, 1);
    std::vector<VariablePtr> inputs = Of(*a).Inputs(I, O).Items();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_NE(dynamic_cast<PhantomVariable*>(inputs[0].get()), nullptr);
    EXPECT_EQ(inputs[0]->ToString(), "x");
    // A phantom stands for a bare name, so it has neither a unit nor an activation of its own and
    // refuses both calls.
    EXPECT_THROW(inputs[0]->Unit(), Base::NotSupportedException);
    EXPECT_THROW(inputs[0]->OnActivated(), Base::NotSupportedException);

    // A second link to the same name raises the phantom's reference count to 2, while
    // DisconnectionCount stays 1: it counts names, not links.
    SecondUnit("x");
    EXPECT_EQ(Of(*a).PhantomRefCount(I, O, Names::NamePath::FromString("x")), 2);
    EXPECT_EQ(Of(*a).DisconnectionCount(), 1);
    EXPECT_EQ(Of(*a).Inputs(I, O).Count(), 1);

    // The new node's variable replaces the phantom and takes over both references, so its count
    // starts at 2. With the only unknown name found, A is connected again, which is the second
    // flip.
    auto x = diagram->AddNode("x");
    EXPECT_TRUE(Of(*a).IsConnected());
    EXPECT_EQ(flips, 2);
    EXPECT_EQ(Of(*a).Inputs(I, O).Items(), std::vector<VariablePtr>{Of(*x).shared_from_this()});
    EXPECT_EQ(Of(*a).InputRefCount(I, O, Of(*x)), 2);
    EXPECT_EQ(Of(*x).Outputs(I, O).Items(), std::vector<VariablePtr>{Of(*a).shared_from_this()});

    // The node goes: the name is a phantom again.
    diagram->Remove(x);
    EXPECT_FALSE(Of(*a).IsConnected());
    EXPECT_EQ(Of(*a).PhantomRefCount(I, O, Names::NamePath::FromString("x")), 2);
}

TEST_F(VariableDependencyTest, DeactivationDropsEveryPhantomOnce) {
    equation->SetText("y + z");
    ResultantVariable& v = Of(*a);
    EXPECT_EQ(v.DisconnectionCount(), 2);
    std::vector<std::string> events;
    CollectionLog in(v.Inputs(I, O), "in", events);
    // Removing the node takes the variable out of the system, and v is still read afterwards; this
    // pointer keeps it alive.
    const VariablePtr keep = v.shared_from_this();
    equation->Deactivate();
    diagram->Remove(a);
    EXPECT_EQ(events, (std::vector<std::string>{"in removing y", "in removed y", "in removing z",
                                                "in removed z"}));
    // With no phantoms tracked any longer, nothing counts as disconnected.
    EXPECT_TRUE(v.IsConnected());
    EXPECT_FALSE(v.TracksPhantoms());
}

TEST(VariableDependencies, PeriodIndexes) {
    // The slots 0 to 2 hold the periods 2, 0 and 1. Period 3 maps to 3, one past the last slot,
    // and the input variant below refuses it instead of returning that index.
    for (auto [period, index] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}, {3, 3}})
        EXPECT_EQ(DependentVariable::GetPeriodIndex(period), index);
    EXPECT_EQ(DependentVariable::GetOutputPeriodIndex(2), 0);
    EXPECT_THROW(DependentVariable::GetInputPeriodIndex(3), Base::ArgumentException);
    EXPECT_THROW(DependentVariable::GetOutputPeriodIndex(-1), Base::ArgumentException);
}

TEST_F(VariableDependencyTest, ALinkAtAPeriodWithoutSlotIsCreditedNowhere) {
    EXPECT_EQ(Of(*a).Inputs(0, 2).Count(), 0);
    EXPECT_TRUE(Of(*a).Inputs(0, 2).Items().empty());
    EXPECT_THROW(Of(*a).Inputs(3, 0), Base::IndexOutOfRangeException);

    // Units of A in spaces of timing 3 and 1 that read B's parameter unit.
    LC::CompUnit& b_unit = *dynamic_cast<ComputableSpace&>(*system->Spaces().Item(diagram.get()))
                                .CompSpace()
                                .Units()
                                .Resolve("B");
    // Links are edited under an EditGuard. The guard ends when the lambda returns, so the caller's
    // checks see a finished edit.
    auto link = [&](std::int32_t timing) -> LC::CompUnit& {
        spaces.push_back(std::make_shared<TimedSpace>(Of(*a).CompSpaceOrNull()->shared_from_this(), timing));
        LC::CompUnit& unit = *spaces.back()->Units().Allocate("reader" + std::to_string(timing));
        LC::CompUnit::EditGuard edit(unit);
        unit.Inputs().Add(b_unit);
        return unit;
    };
    LC::CompUnit* slow = nullptr;
    EXPECT_NO_THROW(slow = &link(3));
    EXPECT_EQ(slow->InputCount(), 1);
    // The computation link exists, as InputCount shows, but timing 3 has no slot, so none of the
    // nine index pairs may show a reference.
    for (int i = 0; i < 3; ++i)
        for (int o = 0; o < 3; ++o) EXPECT_EQ(Of(*a).InputRefCount(i, o, Of(*b)), 0);
    {
        // Clearing must cope with a link that was never credited: there is no count to take back.
        // The block ends this guard before the next link is made.
        LC::CompUnit::EditGuard edit(*slow);
        EXPECT_NO_THROW(slow->Inputs().Clear());
    }

    // Period 0 read at period 1.
    LC::CompUnit& late = link(1);
    // B's period 0 gives index 1, the reader's timing 1 gives index 2.
    EXPECT_EQ(Of(*a).InputRefCount(1, 2, Of(*b)), 1);
    // This guard stays open until the test ends, so the count read below falls with Clear itself
    // and not with the end of the edit.
    LC::CompUnit::EditGuard edit(late);
    late.Inputs().Clear();
    EXPECT_EQ(Of(*a).InputRefCount(1, 2, Of(*b)), 0);
    // Equations that read B in delayed and integral constructs resolve.
    for (const char* text : {"integ(B, 1)", "delay(B, 2)", "B + init(B)"})
        EXPECT_NO_THROW(equation->SetText(text)) << text;
}

}  // namespace
}  // namespace Corvanta::Variables::Testing
