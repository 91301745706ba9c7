// The parts of the model's items in a sub-model: a domain that follows its
// partition, the partial units of included variables, the parts' units and
// maps, exclusions that wait for references, the pending exclusions and the
// parts' completeness.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/projection/VariableProjectors.h"
#include "basis/variables/DomainLayers.h"
#include "basis/variables/VariableEquation.h"
#include "basis/variables/VariableTranslator.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Variables::Testing {
namespace {

namespace LC = Lang::Computations;

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

// The tree exists from construction but the system only after Start(), so a test can set up the
// partition before activation or change it afterwards. The helpers look things up in the system
// and need Start() first. The members are public because the path steps further down reach them
// from plain functions.
class DomainPartTest : public ::testing::Test {
public:
    void Start() {
        system = MakeVariableItem<ResultantSystem>(*tree.project);
        system->Activate();
    }
    ResultantDomain& Domain() {
        return dynamic_cast<ResultantDomain&>(*system->Domains().Item(tree.partA.get()));
    }
    // Expects the key to have a variable, since the item is dereferenced unchecked. A variable of
    // another type makes the reference cast throw.
    ResultantVariable& Principal(Names::INamed& key) {
        return dynamic_cast<ResultantVariable&>(*system->Variables().Item(&key));
    }
    // Null when the domain has no part for the key, which tests use as the sign of absence. The
    // raw pointer keeps nothing alive, so it must not be used after a step that may drop the part.
    DomainVariable* Part(Names::INamed& key) {
        return dynamic_cast<DomainVariable*>(Domain().Variables().Item(&key).get());
    }
    // Looks up the domain's entry among the partial units of the principal's unit. A missing entry
    // reads as Detached, so a unit that has been collected and one that is merely detached give
    // the same answer.
    LC::PartialState StateOf(Names::INamed& key) {
        LC::UnitPart* entry = Principal(key).Unit()->Partials().PartOf(&Domain().CompDomain());
        return entry ? entry->state : LC::PartialState::Detached;
    }

    NameTree tree;
    std::shared_ptr<ResultantSystem> system;
};

TEST_F(DomainPartTest, ActivatingADomainIncludesWhatItsPartitionIncludes) {
    // Selected before Start(), so the parts come from activating the domain and not from a later
    // change of the partition. Main brings in Stock and Flow and, through Sector, Inner and Outer.
    tree.partA->Partition().Select(tree.main.get());
    Start();
    for (Names::INamed* key : std::vector<Names::INamed*>{tree.stock.get(), tree.flow.get(),
                                                          tree.inner.get(), tree.outer.get()}) {
        SCOPED_TRACE(key->GetName().Text());
        DomainVariable* part = Part(*key);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->IsIncluded());
        EXPECT_TRUE(part->IsActive());
        // The link is checked from both ends: the part names its principal, and the principal's
        // table gives back the same part for this domain.
        EXPECT_EQ(&part->Principal(), &Principal(*key));
        EXPECT_EQ(Principal(*key).Parts().Item(Domain()), part);
        EXPECT_EQ(StateOf(*key), LC::PartialState::Activated);
        // One partial unit must be reached by three routes: the principal's partials, the part
        // itself and the translator.
        LC::CompUnit* unit = Principal(*key).Unit()->Partials().PartOf(&Domain().CompDomain())->partial;
        EXPECT_EQ(unit, part->Unit());
        EXPECT_EQ(unit->Name(), "(part)");
        EXPECT_EQ(VariableTranslator(*system).ToCompUnit(*key, tree.partA.get()), unit);
    }
    // Rate sits in Other, which was not selected, so it has no part here.
    EXPECT_EQ(Part(*tree.rate), nullptr);
    EXPECT_EQ(Domain().PendingExclusions(), 0);
    EXPECT_TRUE(system->IsComplete());
}

TEST_F(DomainPartTest, SelectingLaterIncludesAndDeactivatingExcludes) {
    Start();
    EXPECT_EQ(Part(*tree.rate), nullptr);
    tree.partA->Partition().Select(tree.other.get());
    ASSERT_NE(Part(*tree.rate), nullptr);
    EXPECT_EQ(StateOf(*tree.rate), LC::PartialState::Activated);
    EXPECT_TRUE(system->IsComplete());

    int collections = 0;
    // Subscribed after the selection, so only collections caused by the deactivation are counted.
    Base::Subscription s = system->CompSystem().CollectionStarted.Subscribe([&](LC::CompSystem&) { ++collections; });
    tree.partA->Partition().Deactivate(tree.other.get());
    EXPECT_EQ(Part(*tree.rate), nullptr);
    // Deactivated, and then taken by the collection.
    EXPECT_NE(StateOf(*tree.rate), LC::PartialState::Activated);
    EXPECT_GE(collections, 1);
    EXPECT_EQ(Domain().PendingExclusions(), 0);
    EXPECT_TRUE(system->IsComplete());
}

TEST_F(DomainPartTest, OverlappingExclusionsCollectOnlyWhenTheLastEnds) {
    tree.partA->Partition().Select(tree.main.get());
    Start();
    int collections = 0;
    Base::Subscription s = system->CompSystem().CollectionStarted.Subscribe([&](LC::CompSystem&) { ++collections; });
    // Something for the collection to look at.
    Principal(*tree.rate).Unit()->SetCounter(2);
    Principal(*tree.rate).Unit()->SetCounter(1);
    ResultantDomain& domain = Domain();
    // The domain is called directly, without the partition, so that the two exclusions can
    // overlap. SubExcluding opens a bracket and SubExclude closes it: the count goes 2, 1, 0, and
    // the collection runs only at 0.
    domain.SubExcluding(*tree.stock, *tree.main);
    domain.SubExcluding(*tree.flow, *tree.main);
    EXPECT_EQ(domain.PendingExclusions(), 2);
    domain.SubExclude(*tree.stock, *tree.main);
    EXPECT_EQ(collections, 0);
    domain.SubExclude(*tree.flow, *tree.main);
    EXPECT_EQ(domain.PendingExclusions(), 0);
    EXPECT_EQ(collections, 1);
    EXPECT_TRUE(system->IsComplete());
}

TEST_F(DomainPartTest, APartStaysIncompleteUntilItsPrincipalCompletes) {
    tree.partA->Partition().Select(tree.other.get());
    Start();
    ResultantVariable& principal = Principal(*tree.rate);
    // Without this the next check would prove nothing: the part has to be incomplete because its
    // principal is.
    ASSERT_FALSE(principal.IsComplete());
    DomainVariable* part = Part(*tree.rate);
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->IsComplete());
    principal.SetComplete();
    EXPECT_TRUE(part->IsComplete());
    // Taking completeness back and giving it again shows that the part follows in both directions
    // and not just the first time.
    principal.UnsetComplete();
    EXPECT_FALSE(part->IsComplete());
    principal.SetComplete();
    EXPECT_TRUE(part->IsComplete());
}

TEST_F(DomainPartTest, PartMapsServeOnlyResolution) {
    tree.partA->Partition().Select(tree.other.get());
    Start();
    auto& space = dynamic_cast<DomainSpace&>(*Domain().Spaces().Item(tree.other.get()));
    // Compared as a whole, so it must match the exception's text character for character.
    const std::string optimized = "The requested feature is not supported due to an optimization applied";
    LC::CompUnitMap& map = space.CompSpace().Units();
    EXPECT_EQ(Message([&] { (void)map.Count(); }), optimized);
    EXPECT_EQ(Message([&] { map.Allocate("x"); }), optimized);
    EXPECT_EQ(Message([&] { (void)map.Item("x"); }), optimized);
    // In the space's map the name is no key: resolving "x" twice gives two different units, while
    // counting, allocating and looking up are refused. The variable's map below is the reverse: it
    // answers as empty and refuses to resolve.
    LC::CompUnit* x = map.Resolve("x");
    ASSERT_NE(x, nullptr);
    EXPECT_NE(map.Resolve("x"), x);
    LC::CompUnitMap& variableMap = Part(*tree.rate)->CompSpaceOrNull()->Units();
    EXPECT_EQ(variableMap.Count(), 0);
    EXPECT_FALSE(variableMap.Contains("x"));
    EXPECT_EQ(Message([&] { variableMap.Resolve("x"); }), optimized);
    EXPECT_EQ(Domain().Spaces().Item(tree.other.get())->Key().GetName().Text(), "Other");
    // Only Part A selected Other, so Rate has one part, and Stock, which lies in Main, has none.
    EXPECT_EQ(Principal(*tree.rate).Parts().Count(), 1);
    EXPECT_EQ(Principal(*tree.stock).Parts().Count(), 0);
    EXPECT_TRUE(Principal(*tree.stock).Parts().Parts().empty());
}

TEST_F(DomainPartTest, AnExcludedPartThatIsStillReadStaysUntilTheReadGoes) {
    tree.partA->Partition().Select(tree.main.get());
    Start();
    VariableEquation flow(Principal(*tree.flow));
    flow.Activate();
    flow.SetText("Stock + 1");
    ASSERT_NE(Part(*tree.stock), nullptr);
    // Flow's part reads the part of Stock through its partial unit.
    ASSERT_TRUE(Part(*tree.stock)->IsReferenced());

    // A weak pointer, so that the test itself does not keep the part alive and expired() tells
    // whether something else does.
    std::weak_ptr<Variable> stock = Part(*tree.stock)->shared_from_this();
    tree.partA->Partition().Deactivate(tree.stock.get());
    // Excluded and unallocated, but held by the part of Flow's reading.
    ASSERT_FALSE(stock.expired());
    EXPECT_FALSE(stock.lock()->IsIncluded());
    EXPECT_FALSE(stock.lock()->IsAllocated());
    // The domain still finds the part by its key, although it is neither included nor allocated.
    EXPECT_EQ(Part(*tree.stock), stock.lock().get());
    // The new text no longer mentions Stock, so the last read goes and the forced collection can
    // take the part.
    flow.SetText("1");
    system->CompSystem().ForceGC();
    EXPECT_EQ(Part(*tree.stock), nullptr);
    flow.Deactivate();
}

TEST_F(DomainPartTest, APartAddedToTheProjectedDomainEnablesItsProjector) {
    tree.partA->Partition().Select(tree.main.get());
    Start();
    VariableSystemProjector& projector = system->Projector();
    VariableProjector& stock = VariableProjectorOf(Principal(*tree.stock));
    // With no projected domain set, the projector shows the principal; once the domain is set, it
    // shows that domain's part.
    EXPECT_EQ(stock.ProjectedVariable(), &Principal(*tree.stock));
    projector.SetProjectedDomain(&Domain());
    EXPECT_EQ(stock.ProjectedVariable(), Part(*tree.stock));

    // A part of Rate, which the partition leaves out, made by resolution.
    auto& other = dynamic_cast<ResultantSpace&>(*system->Spaces().Item(tree.other.get()));
    VariableProjector& rate = VariableProjectorOf(Principal(*tree.rate));
    // The projected domain has no part for Rate yet, so its projector has nothing to show.
    EXPECT_FALSE(rate.IsEnabled());
    std::vector<std::string> log;
    std::vector<Base::Subscription> subs;
    subs.push_back(other.Projector().VariableProjectors().ProjectorEnabling().Subscribe(
        [&log](const VariableProjectorEventArgs&) { log.push_back("space enabling"); }));
    subs.push_back(projector.VariableProjectors().ProjectorEnabling().Subscribe(
        [&log](const VariableProjectorEventArgs&) { log.push_back("system enabling"); }));
    subs.push_back(rate.ProjectedVariableChanged().Subscribe([&log](VariableProjector&) { log.push_back("projected"); }));
    subs.push_back(rate.EnabledChanged().Subscribe([&log](VariableProjector&) { log.push_back("enabled"); }));
    // Resolving makes the part without the partition's consent. That is enough to enable the
    // projector, but the part stays neither included nor allocated.
    DomainVariable& part = Principal(*tree.rate).Parts().Resolve(Domain());
    // The order matters: the enabling notice rises from the space to the system before the
    // projector repoints, and only then does it report that it is enabled.
    EXPECT_EQ(log, (std::vector<std::string>{"space enabling", "system enabling", "projected", "enabled"}));
    EXPECT_EQ(rate.ProjectedVariable(), &part);
    EXPECT_TRUE(rate.IsEnabled());
    EXPECT_FALSE(part.IsIncluded());
    EXPECT_FALSE(part.IsAllocated());

    // In a domain that is not projected, a part reaches no projector.
    log.clear();
    // Part B is not the projected domain, so the handlers subscribed above must stay silent.
    auto& b = dynamic_cast<ResultantDomain&>(*system->Domains().Item(tree.partB.get()));
    Principal(*tree.rate).Parts().Resolve(b);
    EXPECT_TRUE(log.empty());
}

TEST_F(DomainPartTest, AFailingExclusionStillClosesItsBracketsAndCollects) {
    tree.partA->Partition().Select(tree.other.get());
    Start();
    int collections = 0;
    Base::Subscription c = system->CompSystem().CollectionStarted.Subscribe([&](LC::CompSystem&) { ++collections; });
    Principal(*tree.stock).Unit()->SetCounter(2);
    Principal(*tree.stock).Unit()->SetCounter(1);
    ResultantDomain& domain = Domain();
    // Throws from inside the exclusion, after SubExcluding has opened the bracket.
    Base::Subscription f = domain.Variables().VariableExcluded().Subscribe(
        [](const VariableEventArgs&) { throw Base::InvalidOperationException("refused"); });
    domain.SubExcluding(*tree.rate, *tree.other);
    // The exception reaches the caller, yet the pending count returns to 0, the collection runs
    // once and the system is complete again. A bracket left open would hold back later
    // collections.
    EXPECT_EQ(Message([&] { domain.SubExclude(*tree.rate, *tree.other); }), "refused");
    EXPECT_EQ(domain.PendingExclusions(), 0);
    EXPECT_EQ(collections, 1);
    EXPECT_TRUE(system->IsComplete());
}

TEST_F(DomainPartTest, SwitchingToADomainOfEveryItemInTheSameStatesOnlyRepoints) {
    // Selecting the project itself brings every item into the domain, so each projector finds a
    // part to move to.
    tree.partA->Partition().Select(tree.project.get());
    Start();
    VariableSystemProjector& projector = system->Projector();
    std::vector<std::string> log;
    std::vector<Base::Subscription> subs;
    // The line is taken by value because the handler outlives this call. The open parameter list
    // lets one helper serve events of different signatures.
    auto note = [&](auto& event, std::string line) {
        subs.push_back(event.Subscribe([&log, line](auto&&...) { log.push_back(line); }));
    };
    note(projector.ProjectedDomainChanged(), "domain");
    int spaces = 0;
    // Handlers go on the state events as well as the repointing ones, so any needless change of
    // state would add a line and break the comparison.
    for (VariableSpaceProjector& p : projector.SpaceProjectors()) {
        ++spaces;
        note(p.ProjectedSpaceChanged(), "space");
        for (auto* e : {&p.EnabledChanged(), &p.IncludedChanged(), &p.ResolvedChanged(), &p.DefinedChanged(),
                        &p.ReferencedChanged(), &p.CompleteChanged(), &p.DegeneratedChanged()})
            note(*e, "space state");
    }
    int variables = 0;
    for (VariableProjector& p : projector.VariableProjectors()) {
        ++variables;
        note(p.ProjectedVariableChanged(), "variable");
        for (auto* e : {&p.EnabledChanged(), &p.IncludedChanged(), &p.ResolvedChanged(), &p.DefinedChanged(),
                        &p.ConnectedChanged(), &p.ReferencedChanged(), &p.CompleteChanged()})
            note(*e, "variable state");
    }
    projector.SetProjectedDomain(&Domain());
    // One line for the domain and one for each space and variable projector: 3 spaces and 5
    // variables, for example, would give 1 + 3 + 5 = 9 lines.
    std::vector<std::string> expected{"domain"};
    expected.insert(expected.end(), static_cast<std::size_t>(spaces), "space");
    expected.insert(expected.end(), static_cast<std::size_t>(variables), "variable");
    // Both sides are sorted because the test fixes how often each line appears, not the order
    // among projectors.
    std::sort(log.begin(), log.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(log, expected);
    // Guards against passing on an empty set of projectors.
    EXPECT_GT(variables, 0);
}

// A part leaves its principal's collection after the principal has gone
// from its graph on several paths; the part must still find it.  Each path
// runs with Flow reading Stock, so Stock's principal is held by the reading
// unit and let go in the middle of the step.
struct PathCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // A plain function pointer, so the steps must be lambdas without captures; they get all they
    // need from the fixture.
    void (*step)(DomainPartTest&);
};

class DomainPartPathTest : public DomainPartTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DomainPartPathTest, NoPartOutlivesItsPrincipal) {
    tree.partA->Partition().Select(tree.main.get());
    Start();
    VariableEquation flow(Principal(*tree.flow));
    flow.Activate();
    flow.SetText("Stock + 1");
    ASSERT_NE(Part(*tree.stock), nullptr);
    GetParam().step(*this);
    // Collects whatever the step released, so a part found afterwards is one that something still
    // keeps.
    system->CompSystem().ForceGC();
    // Every part left stands for the active principal of its key.
    for (const VariableDomainPtr& domain : system->Domains()) {
        for (Names::INamed* key : std::vector<Names::INamed*>{tree.stock.get(), tree.flow.get(), tree.inner.get(),
                                                              tree.outer.get(), tree.rate.get()}) {
            auto* part = dynamic_cast<DomainVariable*>(domain->Variables().Item(key).get());
            // A missing part is fine: the rule is about the parts that are left.
            if (!part) continue;
            SCOPED_TRACE(key->GetName().Text());
            // Compares addresses, so a part bound to an earlier principal of the same key is
            // caught, as is a part whose key has no variable any more.
            EXPECT_EQ(system->Variables().Item(key).get(), &part->Principal());
            EXPECT_TRUE(part->Principal().IsActive());
        }
    }
    // Ends the reading of Stock before the equation is deactivated and destroyed.
    flow.SetText("1");
    flow.Deactivate();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DomainPartPathTest,
    ::testing::Values(
        PathCase{"Deleted", [](DomainPartTest& t) { t.tree.main->Remove(t.tree.stock); }},
        PathCase{"DeletedWhileProjected",
                 [](DomainPartTest& t) {
                     // The projectors now point at the parts too, so they must let go of Stock's
                     // part in the same step.
                     t.system->Projector().SetProjectedDomain(&t.Domain());
                     t.tree.main->Remove(t.tree.stock);
                 }},
        PathCase{"DeletedAndPutBack",
                 [](DomainPartTest& t) {
                     t.tree.main->Remove(t.tree.stock);
                     // Files the same node again, so the key is unchanged while Flow's equation
                     // still mentions Stock.
                     t.tree.main->Add(t.tree.stock);
                 }},
        PathCase{"LeftOutOfThePartition",
                 [](DomainPartTest& t) {
                     // Here the partition drops the parts first and the principal goes afterwards.
                     t.tree.partA->Partition().Deactivate(t.tree.main.get());
                     t.tree.main->Remove(t.tree.stock);
                 }},
        PathCase{"SubmodelRemoved",
                 [](DomainPartTest& t) {
                     // Here the whole domain goes before the principal does.
                     t.tree.project->Submodels().RemoveRange({t.tree.partA});
                     t.tree.main->Remove(t.tree.stock);
                 }}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// The same for arguments: the principal's argument goes when its unit loses
// its parameter, before the part's argument leaves.  And a part's argument
// follows its principal's completeness.
TEST_F(DomainPartTest, APartsArgumentFollowsItsPrincipalArgument) {
    namespace LCP = Lang::Computations;
    tree.partA->Partition().Select(tree.main.get());
    Start();
    ResultantVariable& principal = Principal(*tree.stock);
    DomainVariable* part = Part(*tree.stock);
    ASSERT_NE(part, nullptr);
    // Giving the unit a parameter is what creates the variable's argument; taking it away below
    // removes the argument again.
    principal.Unit()->SetParameter(LCP::CompParameter::FromInt(3));
    VariableArgumentPtr principalArgument = principal.Argument();
    ASSERT_NE(principalArgument, nullptr);

    // Joining while the principal is incomplete: the part waits for it.
    principalArgument->UnsetComplete();
    part->Unit()->SetParameter(LCP::CompParameter::FromInt(3));
    auto* partArgument = dynamic_cast<DomainArgument*>(part->Argument().get());
    ASSERT_NE(partArgument, nullptr);
    EXPECT_EQ(&partArgument->Principal(), principalArgument.get());
    // As with variables, the link is checked from both ends.
    EXPECT_EQ(dynamic_cast<ResultantArgument&>(*principalArgument).Parts().Item(Domain()), partArgument);
    EXPECT_FALSE(partArgument->IsComplete());
    principalArgument->SetComplete();
    EXPECT_TRUE(partArgument->IsComplete());
    // The wait taken on when joining must be fully settled, or the part's argument would be out of
    // step at the next change.
    EXPECT_EQ(partArgument->IncompleteCount(), 0);
    int flips = 0;
    // Subscribed once the argument is complete, so the two changes that follow give exactly two
    // reports.
    Base::Subscription s = partArgument->CompleteChanged().Subscribe([&](VariableArgument&) { ++flips; });
    principalArgument->UnsetComplete();
    EXPECT_FALSE(partArgument->IsComplete());
    principalArgument->SetComplete();
    EXPECT_TRUE(partArgument->IsComplete());
    EXPECT_EQ(flips, 2);
    // Ended before the argument whose event it listens to is removed.
    s.Dispose();

    // The principal's argument goes first (nothing here holds it), then
    // the part's, which still leaves its principal's table.
    principalArgument.reset();
    principal.Unit()->SetParameter(std::nullopt);
    EXPECT_EQ(principal.Argument(), nullptr);
    // The part's argument outlives the principal's until its own unit loses the parameter. Only
    // the address is compared here; from now on its principal must not be asked for.
    ASSERT_EQ(part->Argument().get(), partArgument);
    part->Unit()->SetParameter(std::nullopt);
    EXPECT_EQ(part->Argument(), nullptr);
}

}  // namespace
}  // namespace Corvanta::Variables::Testing
