// The resultant variable graph over a project's name tree: activation, the
// names that come, go and are renamed, sub-models, ranges under the
// system's incompleteness bracket, definition, resolution and generation
// counts, the computation spaces' unit maps and parameter units, the
// principal refusals, the translator, built-ins and converters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/names/NameSet.h"
#include "basis/variables/ComputationSpaces.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableConverters.h"
#include "basis/variables/VariableTranslator.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/computations/types/CompType.h"
#include "lang/exprs/CompExprs.h"
#include "lang/terms/CoreTerms.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Variables::Testing {
namespace {

namespace LC = Lang::Computations;
using ParameterUnit = ComputableSpace::SubSpace::Unit;

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

// A space of timing level 2 (a delayed construct's, say) below a variable.
class SlowSpace final : public LC::SimpleSpace {
public:
    explicit SlowSpace(std::shared_ptr<LC::CompSpace> parent) : SimpleSpace(std::move(parent)) {}
    std::int32_t GetTiming() const override { return 2; }
};

// Activation is the last step of SetUp, so the tree's names and the added Third.Level are mirrored
// by activation itself, while names that a test adds later arrive in a running system.
class ResultantSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        third = tree.project->AddDiagram("Third");
        third->AddNode("Level");
        system = MakeVariableItem<ResultantSystem>(*tree.project);
        system->Activate();
    }

    ResultantSpace& SpaceOf(Names::INameSpace& key) {
        return dynamic_cast<ResultantSpace&>(*system->Spaces().Item(&key));
    }
    // Gives null for a key without a variable, because a pointer cast of null stays null; tests
    // use this to check that a variable is gone. The raw pointer does not keep the variable alive.
    ResultantVariable* VariableOf(Names::INamed& key) {
        return dynamic_cast<ResultantVariable*>(system->Variables().Item(&key).get());
    }
    ParameterUnit& Resolve(Names::INameSpace& space, const std::string& name) {
        return dynamic_cast<ParameterUnit&>(*SpaceOf(space).CompSpace().Units().Resolve(name));
    }
    Names::NameSet& SetOf(Folder& folder) { return dynamic_cast<Names::NameSet&>(*folder.Subnames()); }
    // Adds fresh nodes to a diagram in one range.
    std::vector<std::shared_ptr<TreeNode>> AddNodes(Diagram& diagram, std::vector<std::string> texts) {
        std::vector<std::shared_ptr<TreeNode>> nodes;
        std::vector<std::shared_ptr<Names::INamed>> items;
        for (const auto& t : texts) {
            nodes.push_back(std::make_shared<TreeNode>(t));
            // The parent is set before the range goes into the name set, so a listener that runs
            // during AddRange can already build the node's full path.
            nodes.back()->SetParent(&diagram);
            items.push_back(nodes.back());
        }
        SetOf(diagram).AddRange(items);
        return nodes;
    }

    // Members are destroyed in reverse order, so the system goes before the diagram and the tree
    // whose names it was built on.
    NameTree tree;
    std::shared_ptr<Diagram> third;
    std::shared_ptr<ResultantSystem> system;
};

TEST_F(ResultantSystemTest, ActivationMirrorsTheTreeWithAUnitPerVariable) {
    // The root, three diagrams and the module inside Main.
    EXPECT_EQ(system->Spaces().Count(), 5u);
    ResultantSpace& root = SpaceOf(*tree.project);
    EXPECT_EQ(root.GetName(), nullptr);
    EXPECT_EQ(root.CompSpace().Name(), ".(section)");
    EXPECT_EQ(SpaceOf(*tree.main).CompSpace().Name(), "Main.(section)");
    EXPECT_EQ(SpaceOf(*tree.other).CompSpace().Name(), "Other.(section)");
    EXPECT_EQ(SpaceOf(*third).CompSpace().Name(), "Third.(section)");
    EXPECT_EQ(SpaceOf(*tree.sector).ToString(), "Main.Sector");

    EXPECT_EQ(system->Variables().Count(), 6u);
    for (Names::INamed* node : std::vector<Names::INamed*>{tree.stock.get(), tree.flow.get(),
                                                           tree.inner.get(), tree.outer.get(),
                                                           tree.rate.get()}) {
        ResultantVariable* v = VariableOf(*node);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->Unit(), nullptr);
        EXPECT_EQ(v->Unit()->Name(), "(var)");
        // The count of 1 is the hold that the active variable has on its own unit; it falls to 0
        // when the variable is removed, as the next two tests check.
        EXPECT_EQ(v->Unit()->Counter(), 1);
        EXPECT_EQ(v->Unit()->GetEncodedName(), v->ToString());
    }
    EXPECT_EQ(VariableOf(*tree.inner)->ToString(), "Main.Sector.Inner");
    EXPECT_EQ(VariableOf(*tree.inner)->CompSpaceOrNull()->Name(), "Inner");
    // Both sub-models have their domain.
    EXPECT_EQ(system->Domains().Count(), 2u);
    EXPECT_TRUE(system->IsComplete());
    EXPECT_EQ(system->CompSystem().SuspendCount(), 0);
    EXPECT_EQ(system->GenerationCount(), 6);
}

// The unit outlives its variable for a while: removing the node drops the counter from 1 to 0, and
// the collection then removes the unit. So unit may still be read after Remove, but not after
// ForceGC.
TEST_F(ResultantSystemTest, ANodeComesWithItsUnitAndGoesToTheCollection) {
    auto node = tree.other->AddNode("Extra");
    ResultantVariable* v = VariableOf(*node);
    ASSERT_NE(v, nullptr);
    LC::CompUnit* unit = v->Unit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Counter(), 1);
    EXPECT_EQ(system->Variables().Count(), 7u);

    int removed = 0;
    Base::Subscription s = unit->Removed().Subscribe([&](LC::CompUnit&) { ++removed; });
    tree.other->Remove(node);
    EXPECT_EQ(unit->Counter(), 0);
    EXPECT_EQ(VariableOf(*node), nullptr);
    EXPECT_EQ(system->Variables().Count(), 6u);
    system->CompSystem().ForceGC();
    EXPECT_EQ(removed, 1);
}

TEST_F(ResultantSystemTest, AReactivatedVariableHoldsItsUnitAgainstTheCollection) {
    ResultantSpace& space = SpaceOf(*tree.other);
    // The shared pointer keeps the variable alive between RemoveVariable and AddVariable, when the
    // space no longer holds it.
    VariablePtr rate = system->Variables().Item(tree.rate.get());
    LC::CompUnit* unit = rate->Unit();
    {
        // The scope keeps the system incomplete across both steps, and an incomplete system has
        // its computation system suspended, as the range test below shows. The unit can thus sit
        // at counter 0 for a moment and be taken up again by the same variable.
        VariableGraph::IncompleteScope held(*system);
        space.RemoveVariable(rate);
        EXPECT_EQ(unit->Counter(), 0);
        space.AddVariable(rate);
    }
    EXPECT_EQ(rate->Unit(), unit);
    EXPECT_EQ(unit->Counter(), 1);
    EXPECT_FALSE(unit->IsRemoved());
}

TEST_F(ResultantSystemTest, SubModelsComeAreRenamedAndGo) {
    std::vector<VariableDomain*> renamed;
    Base::Subscription s = system->Domains().DomainRenamed().Subscribe(
        [&](const VariableDomainEventArgs& e) { renamed.push_back(&e.Item()); });
    auto part = tree.project->AddSubmodel("Part C");
    ASSERT_EQ(system->Domains().Count(), 3u);
    VariableDomainPtr domain = system->Domains().Item(part.get());
    ASSERT_NE(domain, nullptr);
    EXPECT_TRUE(domain->IsActive());
    VariableTranslator translator(*system);
    // The translator reads the live graph, so this same call gives null once the sub-model is
    // removed. The next check goes the opposite way, from the computation domain back to the
    // variable domain.
    EXPECT_EQ(translator.ToCompDomain(*part),
              &dynamic_cast<ComputableDomain&>(*domain).CompDomain());
    EXPECT_EQ(BasicDomain::SubDomain::VariableDomainOf(translator.ToCompDomain(*part)), domain.get());

    part->SetName(Names::Name::FromText("Part D"));
    EXPECT_EQ(renamed, std::vector<VariableDomain*>{domain.get()});

    tree.project->Submodels().RemoveRange({part});
    EXPECT_EQ(system->Domains().Count(), 2u);
    EXPECT_FALSE(domain->IsActive());
    EXPECT_EQ(translator.ToCompDomain(*part), nullptr);
}

// Three nodes give one range event and no single ones. Completeness and suspension are sampled
// inside the handler, because both are back to normal by the time AddNodes returns.
TEST_F(ResultantSystemTest, ARangeOfNamesIsAddedOnceUnderTheBracket) {
    int ranges = 0;
    int singles = 0;
    bool incomplete = false;
    bool suspended = false;
    Base::Subscription a = system->Variables().VariableRangeAdding().Subscribe(
        [&](const VariableRangeEventArgs& e) {
            ++ranges;
            EXPECT_EQ(e.Items().size(), 3u);
            incomplete = !system->IsComplete();
            suspended = system->CompSystem().SuspendCount() > 0;
        });
    Base::Subscription b = system->Variables().VariableAdding().Subscribe(
        [&](const VariableEventArgs&) { ++singles; });
    int completeChanges = 0;
    Base::Subscription c = system->CompleteChanged().Subscribe([&](VariableGraph&) { ++completeChanges; });
    AddNodes(*tree.main, {"A", "B", "C"});
    EXPECT_EQ(ranges, 1);
    EXPECT_EQ(singles, 0);
    EXPECT_TRUE(incomplete);
    EXPECT_TRUE(suspended);
    // One change to incomplete when the bracket opens and one back to complete when it closes.
    EXPECT_EQ(completeChanges, 2);
    EXPECT_TRUE(system->IsComplete());
    EXPECT_EQ(system->CompSystem().SuspendCount(), 0);
    EXPECT_EQ(system->Variables().Count(), 9u);
}

// The handler's exception reaches the caller of AddRange with its text unchanged, and the bracket
// is closed on the way. Left open, it would keep the computation system suspended for later
// changes.
TEST_F(ResultantSystemTest, AFailingHookLeavesTheSystemComplete) {
    Base::Subscription a = system->Variables().VariableRangeAdding().Subscribe(
        [&](const VariableRangeEventArgs&) { throw Base::InvalidOperationException("refused"); });
    EXPECT_EQ(Message([&] { AddNodes(*tree.main, {"A", "B"}); }), "refused");
    EXPECT_TRUE(system->IsComplete());
    EXPECT_EQ(system->CompSystem().SuspendCount(), 0);
}

TEST_F(ResultantSystemTest, RenamesPropagateAndNotifyOnlyRealChanges) {
    std::vector<std::string> changed;
    std::vector<Base::Subscription> subs;
    for (const VariableSpacePtr& s : system->Spaces())
        subs.push_back(s->NameChanged().Subscribe([&](VariableSpace& x) { changed.push_back(x.ToString()); }));
    // The loop above covers the spaces, but of the variables just Stock, Inner and Rate are
    // listened to; Flow, Outer and Level could be renamed without leaving an entry in changed.
    for (Names::INamed* node : std::vector<Names::INamed*>{tree.stock.get(), tree.inner.get(), tree.rate.get()})
        subs.push_back(VariableOf(*node)->NameChanged().Subscribe(
            [&](Variable& x) { changed.push_back(x.ToString()); }));

    // The project's name is not part of any name below it.
    int rootRenamed = 0;
    // The collection's event reports the root although its own NameChanged stays silent: the
    // root's name is null before and after the project is renamed.
    subs.push_back(system->Spaces().SpaceRenamed().Subscribe([&](const VariableSpaceEventArgs& e) {
        if (&e.Item() == system->RootSpace().get()) ++rootRenamed;
    }));
    tree.project->SetName(Names::Name::FromText("Renamed"));
    EXPECT_EQ(rootRenamed, 1);
    EXPECT_EQ(system->RootSpace()->GetName(), nullptr);
    EXPECT_TRUE(changed.empty());

    // The handlers see the new text in ToString, so the new path is in place before they run. Rate
    // is listened to as well, but lies in Other and stays silent.
    tree.main->SetName(Names::Name::FromText("Core"));
    // In the order of the diagram's name set.
    EXPECT_EQ(changed, (std::vector<std::string>{"Core", "Core.Sector", "Core.Sector.Inner", "Core.Stock"}));
    EXPECT_EQ(SpaceOf(*tree.main).CompSpace().Name(), "Core.(section)");
    EXPECT_EQ(SpaceOf(*tree.sector).CompSpace().Name(), "Core.Sector.(section)");
    EXPECT_EQ(VariableOf(*tree.stock)->Unit()->GetEncodedName(), "Core.Stock");

    changed.clear();
    tree.stock->SetName(Names::Name::FromText("Tank"));
    EXPECT_EQ(changed, (std::vector<std::string>{"Core.Tank"}));
    EXPECT_EQ(VariableOf(*tree.stock)->CompSpaceOrNull()->Name(), "Tank");
}

// Traced as defined out of total: the empty space is 0 of 0 and counts as defined; First makes it
// 0 of 1, the first flip; Second makes it 0 of 2, no change; defining First gives 1 of 2, still no
// change; removing Second leaves 1 of 1, the second flip. Listeners hear of a changed state, not
// of each changed count.
TEST_F(ResultantSystemTest, DefinitionCountsNotifyOnTheFlips) {
    auto diagram = tree.project->AddDiagram("Empty");
    ResultantSpace& space = SpaceOf(*diagram);
    EXPECT_TRUE(space.IsDefined());
    int flips = 0;
    Base::Subscription s = space.DefinedChanged().Subscribe([&](VariableSpace&) { ++flips; });
    auto first = diagram->AddNode("First");
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(space.IsDefined());
    auto second = diagram->AddNode("Second");
    EXPECT_EQ(flips, 1);

    // Defining a variable's unit defines it; the space follows once both are.
    ResultantVariable& v = *VariableOf(*first);
    v.Unit()->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(
        nullptr, Lang::Terms::CompTerm::New<Lang::Terms::DoubleTerm>(2.0)));
    EXPECT_TRUE(v.IsDefined());
    EXPECT_EQ(space.DefinedCount(), 1);
    EXPECT_EQ(flips, 1);
    diagram->Remove(second);
    EXPECT_EQ(flips, 2);
    EXPECT_TRUE(space.IsDefined());
}

// A period is defined once a unit exists at that timing, even one without an expression.
// Resolution is separate: it is lost when a bare unit appears and regained when that unit gets an
// expression and a counter.
TEST_F(ResultantSystemTest, PeriodsFollowTheTimingOfTheUnitsSpaces) {
    ResultantVariable& v = *VariableOf(*tree.rate);
    // The undefined unit "(var)" sits at timing 0.
    EXPECT_FALSE(v.IsResolved());
    EXPECT_TRUE(v.IsPeriodDefined(0));
    EXPECT_FALSE(v.IsPeriodDefined(2));
    std::vector<std::string> events;
    Base::Subscription a = v.PeriodDefinedChanged().Subscribe(
        [&](Variable&, const VariablePeriodEventArgs& e) { events.push_back("defined " + std::to_string(e.Period())); });
    Base::Subscription b = v.PeriodResolvedChanged().Subscribe(
        [&](Variable&, const VariablePeriodEventArgs& e) { events.push_back("resolved " + std::to_string(e.Period())); });

    auto slow = std::make_shared<SlowSpace>(v.CompSpaceOrNull()->shared_from_this());
    LC::CompUnit* unit = slow->Units().Allocate("late");
    // Allocating is enough for both events: period 2 becomes defined, and it stops being resolved
    // because the new unit has no expression yet.
    EXPECT_EQ(events, (std::vector<std::string>{"defined 2", "resolved 2"}));
    EXPECT_TRUE(v.IsPeriodDefined(2));
    EXPECT_FALSE(v.IsPeriodResolved(2));

    events.clear();
    unit->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(
        nullptr, Lang::Terms::CompTerm::New<Lang::Terms::DoubleTerm>(1.0)));
    unit->SetCounter(1);
    EXPECT_TRUE(unit->IsTraced() || unit->IsBranchRoot());
    // Just the resolved event: period 2 was already defined, so giving the unit an expression and
    // a counter raises no second "defined 2".
    EXPECT_EQ(events, (std::vector<std::string>{"resolved 2"}));
    EXPECT_TRUE(v.IsPeriodResolved(2));
}

TEST_F(ResultantSystemTest, RemovingAllVariablesInOneRangeDegeneratesOnce) {
    auto diagram = tree.project->AddDiagram("Five");
    auto nodes = AddNodes(*diagram, {"N1", "N2", "N3", "N4", "N5"});
    ResultantSpace& space = SpaceOf(*diagram);
    EXPECT_EQ(space.GenerationCount(), 5);
    int flips = 0;
    Base::Subscription s = space.DegeneratedChanged().Subscribe([&](VariableSpace&) { ++flips; });
    // The five go as one range, so listeners hear the step from a generation count of 5 to
    // degenerated once and not at intermediate counts.
    SetOf(*diagram).RemoveRange({nodes.begin(), nodes.end()});
    EXPECT_EQ(flips, 1);
    EXPECT_TRUE(space.IsDegenerated());
    EXPECT_EQ(system->GenerationCount(), 6);
}

TEST_F(ResultantSystemTest, UnitMapsResolveAllocateAndCount) {
    LC::CompUnitMap& map = SpaceOf(*tree.main).CompSpace().Units();
    const std::int32_t before = map.Count();
    ParameterUnit& x = Resolve(*tree.main, "x");
    EXPECT_EQ(&Resolve(*tree.main, "x"), &x);
    EXPECT_EQ(map.Count(), before + 1);
    EXPECT_EQ(Message([&] { map.Allocate("x"); }), "Unit x is already allocated");

    // A name that denotes nothing: no variable, target or expression.
    EXPECT_EQ(x.GetVariable(), nullptr);
    EXPECT_EQ(x.ParameterTarget(), nullptr);
    EXPECT_EQ(x.RawExpr(), nullptr);
    EXPECT_EQ(x.GetTag(&VariableTag::ParameterName()), x.ParameterName().get());

    // From here Resolve no longer hands out x but makes another unit for the same name. The count
    // grows again, yet Item still finds the first unit, so the two lookups differ.
    x.Reference().SimulateReactivation();
    ParameterUnit& second = Resolve(*tree.main, "x");
    EXPECT_NE(&second, &x);
    EXPECT_EQ(map.Count(), before + 2);
    EXPECT_EQ(map.Item("x"), &x);
    x.Reference().SimulateInactivation(nullptr);

    // The variable map sees its space's names and adds its own unit.
    ResultantVariable& stock = *VariableOf(*tree.stock);
    EXPECT_EQ(stock.CompSpaceOrNull()->Units().Count(), map.Count() + 1);
    EXPECT_EQ(stock.CompSpaceOrNull()->Units().Item("x"), &x);
}

// Unlike "x" above, a name that denotes a variable gives its unit an expression and a target, and
// resolving it marks the variable and its space as referenced.
TEST_F(ResultantSystemTest, AParameterUnitFollowsItsTargetsName) {
    ParameterUnit& unit = Resolve(*tree.main, "Stock");
    ResultantVariable& stock = *VariableOf(*tree.stock);
    EXPECT_EQ(unit.GetVariable().get(), &stock);
    EXPECT_EQ(unit.ParameterTarget(), tree.stock.get());
    ASSERT_NE(unit.RawExpr(), nullptr);
    EXPECT_TRUE(stock.IsReferenced());
    EXPECT_TRUE(SpaceOf(*tree.main).IsReferenced());

    // The unit object stays the same and moves to the new key. The old key has to go, or a later
    // lookup of Stock would find the unit that now stands for Tank.
    tree.stock->SetName(Names::Name::FromText("Tank"));
    EXPECT_EQ(unit.Name(), "Tank");
    LC::CompUnitMap& map = SpaceOf(*tree.main).CompSpace().Units();
    EXPECT_EQ(map.Item("Tank"), &unit);
    EXPECT_EQ(map.Item("Stock"), nullptr);
}

TEST_F(ResultantSystemTest, RenamingADiagramThatAnEquationNamesDoesNotStopHalfWay) {
    // The root space's unit for Main denotes a name space: no variable.
    ParameterUnit& unit = Resolve(*tree.project, "Main");
    EXPECT_EQ(unit.GetVariable(), nullptr);
    // A rename that took the variable for granted would meet null for this unit. The Sector check
    // below shows that the rename also reached the names under Main.
    EXPECT_EQ(Message([&] { tree.main->SetName(Names::Name::FromText("Core")); }), "<none>");
    EXPECT_EQ(unit.Name(), "Core");
    EXPECT_EQ(SpaceOf(*tree.sector).ToString(), "Core.Sector");
}

// These items are included already, so the hooks for a change of inclusion reject the call. The
// final check makes sure that the failed call has not altered the flag.
TEST_F(ResultantSystemTest, PrincipalItemsRefuseInclusion) {
    ResultantVariable& v = *VariableOf(*tree.stock);
    EXPECT_THROW(v.OnIncluding(), Base::InvalidOperationException);
    EXPECT_THROW(SpaceOf(*tree.main).OnExcluded(), Base::InvalidOperationException);
    EXPECT_TRUE(v.IsIncluded());
}

TEST(VariableServices, ConvertersTranslatorAndBuiltIns) {
    EXPECT_EQ(VariablePeriodConverter::FromTiming(3), 3);
    EXPECT_THROW(VariablePeriodConverter::FromTiming(4), Base::ArgumentException);
    EXPECT_EQ(VariableTypeConverter::ToString(VariableType::Oven), "Oven");
    EXPECT_THROW(VariableTypeConverter::ToString(static_cast<VariableType>(6)),
                 Base::InvalidOperationException);
    EXPECT_EQ(GetPeriodIndex(2), 0);

    NameTree tree;
    auto system = MakeVariableItem<ResultantSystem>(*tree.project);
    system->Activate();
    LC::CompSystem& comp = system->CompSystem();
    // The argument's type picks the built-in's type: 50.0 is a double and gives a scalar signal
    // that is not an integer, while the explicit std::int32_t{3} gives an integer one.
    VariableBuiltIns::SetBuiltIn(comp, "stoptime", 50.0);
    VariableBuiltIns::SetBuiltIn(comp, "runCount", std::int32_t{3});
    LC::CompUnit* stop = LC::CompDomains::GetUnit(comp.RootDomain(), "stoptime");
    LC::CompUnit* runs = LC::CompDomains::GetUnit(comp.RootDomain(), "runCount");
    EXPECT_EQ(stop->Parameter(), LC::CompParameter::FromDouble(50.0));
    EXPECT_EQ(runs->Parameter(), LC::CompParameter::FromInt(3));
    EXPECT_TRUE(LC::Types::CompType::IsScalar(stop->Signal().Type.get()));
    EXPECT_FALSE(LC::Types::CompType::IsInteger(stop->Signal().Type.get()));
    EXPECT_TRUE(LC::Types::CompType::IsInteger(runs->Signal().Type.get()));
    EXPECT_NE(Message([&] { VariableBuiltIns::SetBuiltIn(comp, "nosuch", 1.0); }).find("nosuch"),
              std::string::npos);

    VariableTranslator translator(*system);
    EXPECT_EQ(translator.ToCompUnit(*tree.stock), system->Variables().Item(tree.stock.get())->Unit());
    EXPECT_EQ(translator.ToCompUnit(*tree.stock, nullptr), translator.ToCompUnit(*tree.stock));
    // Main is a name space without a variable, so there is no unit to give; Stock has one, but not
    // in the domain of partA.
    EXPECT_EQ(translator.ToCompUnit(*tree.main), nullptr);
    EXPECT_EQ(translator.ToCompUnit(*tree.stock, tree.partA.get()), nullptr);
}

}  // namespace
}  // namespace Corvanta::Variables::Testing
