// The equation-bearing nodes in a project over the real model solution: the
// task entries as the variable graph decides what is defined, connected and
// resolved, the consistency with the links drawn, renames of the labels,
// and the references and reflections standing for a variable's model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "basis/tasks/TaskList.h"
#include "tests/support/EnUsCulture.h"
#include "RealSolutionFixture.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;
using Names::Name;
using Names::NamePath;

// The task list as the user sees it: its lines, and each change it reports
// ("added", "removed", "text", "priority", "source") with the task's source,
// priority and text.
struct TaskLog {
    // The handlers capture this, so a log must stay where it was constructed; a copy or a move
    // would leave them writing to the old object.
    explicit TaskLog(Tasks::TaskList& list) : list(list) {
        auto on = [this](auto subscribe, std::string name) {
            // The line is built while the event is being raised, so it records the task as it was
            // at that moment and not as it ends up.
            subs.push_back(subscribe([this, name](Tasks::TaskCollection&, const Tasks::TaskEventArgs& e) {
                events.push_back(name + " " + Line(*e.GetTask()));
            }));
        };
        // Each list event is a different member function, so a small lambda wraps it and lets one
        // helper subscribe to them all.
        on([&](auto h) { return list.TaskAdded(h); }, "added");
        on([&](auto h) { return list.TaskRemoved(h); }, "removed");
        on([&](auto h) { return list.TaskTextChanged(h); }, "text");
        on([&](auto h) { return list.TaskPriorityChanged(h); }, "priority");
        on([&](auto h) { return list.TaskSourceChanged(h); }, "source");
    }
    // Gives source, category/priority and text, for example "Main.B 0/2 The variable cannot be
    // resolved". The expected strings in the tests depend on this format.
    static std::string Line(const Tasks::Task& t) {
        return t.Source()->ToString() + " " + std::to_string(static_cast<int>(t.Category())) + "/" +
               std::to_string(static_cast<int>(t.Priority())) + " " + t.Text();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& t : list.CopyTo()) out.push_back(Line(*t));
        return out;
    }
    // The events since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Held by reference: the list belongs to the solution and has to outlive the log.
    Tasks::TaskList& list;
    std::vector<std::string> events;
    // Declared last and so destroyed first, which ends the subscriptions before the events vector
    // they write to is gone.
    std::vector<Base::Subscription> subs;
};

// RealSolution is a base and not a member, so the project and its task list exist before the log
// member asks for them.
struct RealSolutionTest : ::testing::Test, RealSolution {
    RealSolutionTest() { Activate(); }
    // Initialised before the constructor body, so the log is already listening when Activate()
    // runs. It is also destroyed before the base lets go of the project.
    TaskLog log{Tasks()};
};

// The entries are compared by their English wording. Once settled, an undefined, mistaken or
// disconnected variable shows as 0/1, an unresolved one as 0/2 and an inconsistent one as 1/2.
const std::string kUndefined = "The variable equation must be defined";
const std::string kMistaken = "There is a syntactical error in the variable equation";
const std::string kUnresolved = "The variable cannot be resolved";
const std::string kDisconnected = "The variable has a reference to non-existent variable";
const std::string kInconsistent = "The variable equation is inconsistent";

// A variable has one entry for whatever keeps it from being computed, and a change of reason
// alters that entry. The test tells this both from the events and from the identity of the task
// object.
TEST_F(RealSolutionTest, OneEntryMovesThroughTheComputabilityKindsInPlace) {
    auto d = Add<TestAuxiliaryNode>(AuxiliaryKind(), "D");
    auto b = Add<TestAuxiliaryNode>(AuxiliaryKind(), "B");
    // Drawn links keep the inconsistency out of the way.
    auto link = Link(*d, *b);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Main.D 0/1 " + kUndefined, "Main.B 0/1 " + kUndefined}));
    // Holding the shared pointer keeps the task alive, so a new task could not turn up at the same
    // address and pass for the old one.
    std::shared_ptr<Tasks::Task> slot = b->UndefinedTask();
    ASSERT_NE(slot, nullptr);
    log.Take();

    struct Step {
        const char* expression;
        std::vector<std::string> events;
    };
    // Text is reported before priority, so a change of both shows one line with the new text and
    // the old priority. Going to "D + 1" gives the unresolved text at 0/1 and then at 0/2; going
    // back to "2 *" gives the mistaken text at 0/2 and then at 0/1. "D + 2" changes neither and
    // reports nothing.
    const Step steps[] = {
        {"2 *", {"text Main.B 0/1 " + kMistaken}},
        // The syntax error goes with the compilation, before the variable
        // is defined: the entry passes through its plain text.
        {"Missing + 1", {"text Main.B 0/1 " + kUndefined, "text Main.B 0/1 " + kDisconnected}},
        {"D + 1", {"text Main.B 0/1 " + kUnresolved, "priority Main.B 0/2 " + kUnresolved}},
        {"D + 2", {}},
        {"2 *", {"text Main.B 0/2 " + kMistaken, "priority Main.B 0/1 " + kMistaken}},
    };
    for (const Step& step : steps) {
        b->SetExpression(step.expression);
        std::vector<std::string> events;
        // The link declares D as an argument of B, so an equation such as "Missing + 1" also
        // disagrees with the links. Those lines are dropped to leave the computability entry
        // alone.
        for (const std::string& e : log.Take())
            if (e.find(kInconsistent) == std::string::npos) events.push_back(e);
        EXPECT_EQ(events, step.events) << step.expression;
        // Never an add and a remove: the same entry throughout.
        EXPECT_EQ(b->UndefinedTask() ? b->UndefinedTask() : b->UnresolvedTask() ? b->UnresolvedTask()
                                                                                 : b->DisconnectedTask(),
                  slot)
            << step.expression;
    }
    // The last step was a syntax error, so this also shows that a mistaken equation is kept as the
    // undefined task and has no accessor of its own.
    EXPECT_EQ(b->UndefinedTask(), slot);

    // Computable once its input is: the entry goes.
    b->SetExpression("D + 1");
    log.Take();
    // Only D is edited, yet B's entry has to go as well, since B was waiting for D. D's own
    // removal is in the log too, which is why the lines are filtered by source.
    d->SetExpression("1");
    std::vector<std::string> ofB;
    for (const std::string& e : log.Take())
        if (e.find("Main.B") != std::string::npos) ofB.push_back(e);
    EXPECT_EQ(ofB, (std::vector<std::string>{"removed Main.B 0/2 " + kUnresolved}));
    EXPECT_EQ(b->UnresolvedTask(), nullptr);
    // Nothing is left for D either, and the drawn link matches "D + 1", so no inconsistency
    // remains.
    EXPECT_EQ(log.list.Count(), 0u);
}

TEST_F(RealSolutionTest, TheInconsistencyComesAndGoesWithTheLinksDrawn) {
    auto a = Add<TestAuxiliaryNode>(AuxiliaryKind(), "A", "1");
    auto b = Add<TestAuxiliaryNode>(AuxiliaryKind(), "B", "A + 1");
    // Both equations can be computed, so there is no entry of category 0. What is left is that B
    // uses A while no link is drawn from A to B.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Main.B 1/2 " + kInconsistent}));
    EXPECT_EQ(b->ConsistencyState(), ConsistentNode::State::Unmatched);
    ASSERT_TRUE(b->ConsistencyIssue().has_value());
    // The issue has to name the variable concerned; its full wording is left open.
    EXPECT_NE(b->ConsistencyIssue()->find("A"), std::string::npos);

    int issues = 0;
    auto s = b->ConsistencyIssueChanged().Subscribe([&](ConsistentNode&) { ++issues; });
    auto link = Link(*a, *b);
    EXPECT_EQ(log.list.Count(), 0u);
    EXPECT_EQ(b->ConsistencyIssue(), std::nullopt);
    // One link settles the matter with a single notification, with no intermediate state reported.
    EXPECT_EQ(issues, 1);

    // The same name declared twice.
    auto again = Link(*a, *b);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Main.B 1/2 There are duplicated arguments"}));
    // Both links go in one call, so B falls back to the first inconsistency and not to the state
    // with one link, which would be consistent.
    graph->Nodes().RemoveRange({again, link});
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Main.B 1/2 " + kInconsistent}));
}

TEST_F(RealSolutionTest, ALabelRenameKeepsTheTasksHoldsTheModelIncompleteOnceAndRewritesTheUsers) {
    auto a = Add<TestAuxiliaryNode>(AuxiliaryKind(), "A", "1");
    // B gets two entries from one equation: no variable is called Missing, and no link is drawn
    // for it.
    auto b = Add<TestAuxiliaryNode>(AuxiliaryKind(), "B", "Missing + 1");
    auto c = Add<TestAuxiliaryNode>(AuxiliaryKind(), "C", "A * 2");
    // Makes C consistent from the start, so that the last part of the test can show that renaming
    // A leaves it so.
    auto link = Link(*a, *c);
    std::shared_ptr<Tasks::Task> disconnected = b->DisconnectedTask();
    std::shared_ptr<Tasks::Task> inconsistent = b->InconsistentTask();
    ASSERT_NE(disconnected, nullptr);
    ASSERT_NE(inconsistent, nullptr);
    log.Take();

    auto& system = Port().GetSolution().VariableSystem();
    int completions = 0;
    auto s = system.CompleteChanged().Subscribe([&](auto&&...) { ++completions; });
    std::vector<bool> completeDuringRename;
    auto label = b->GetNamedNode();
    // Samples the system from inside the rename, since by the time SetText returns it is complete
    // again. The result is kept in a variable so that the subscription lasts through the rename.
    auto r = label->NameChanged([&](void*, const Names::NameChangeArgs&) {
        completeDuringRename.push_back(system.IsComplete());
    });
    label->LabelLayer().SetText("Beta");
    // A single false means that the name change was raised once and that the model was incomplete
    // at that point.
    EXPECT_EQ(completeDuringRename, std::vector<bool>{false});
    EXPECT_TRUE(system.IsComplete());
    EXPECT_EQ(completions, 2);  // incomplete once, complete again
    EXPECT_EQ(b->DisconnectedTask(), disconnected);
    EXPECT_EQ(b->InconsistentTask(), inconsistent);
    // Source events alone: the entries are neither removed and added again nor given another text
    // or priority.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"source Main.Beta 0/1 " + kDisconnected,
                                                    "source Main.Beta 1/2 " + kInconsistent}));

    // The equation follows the rename of the variable it uses by itself,
    // and the link's parameter is renamed with it: still consistent.
    a->GetNamedNode()->LabelLayer().SetText("Alpha");
    EXPECT_EQ(c->Expression(), "Alpha * 2");
    EXPECT_EQ(c->ConsistencyState(), ConsistentNode::State::Consistent);
    EXPECT_EQ(c->InconsistentTask(), nullptr);
}

TEST_F(RealSolutionTest, LeavingTheSolutionRemovesEveryTaskAndEnteringRecreatesThem) {
    auto a = Add<TestAuxiliaryNode>(AuxiliaryKind(), "A");
    auto b = Add<TestAuxiliaryNode>(AuxiliaryKind(), "B", "A + 1");
    EXPECT_EQ(log.list.Count(), 3u);  // A undefined; B unresolved and inconsistent
    // The test still holds the graph through its shared pointer, so the nodes and their equations
    // survive the removal and can be entered again below.
    project->Graphs().Remove(graph.get());
    EXPECT_EQ(log.list.Count(), 0u);
    // The nodes have to drop their tasks too; an empty list alone would not show that.
    EXPECT_EQ(b->UnresolvedTask(), nullptr);
    EXPECT_EQ(b->InconsistentTask(), nullptr);
    project->Graphs().Add(graph);
    EXPECT_EQ(log.list.Count(), 3u);
}

TEST_F(RealSolutionTest, ANodeOutsideTheProjectedSubModelHasNoTasks) {
    auto a = Add<TestAuxiliaryNode>(AuxiliaryKind(), "A");
    auto subdomain = project->Subdomains().Builder()->CreateSubdomain();
    subdomain->SetName(Names::Name::FromText("Part"));
    project->Subdomains().Add(subdomain);
    // Merely adding a subdomain hides nothing; A's entry goes when the projection is set.
    ASSERT_EQ(log.list.Count(), 1u);

    // Node A is on the Main graph and not in the new subdomain, so projecting onto it takes A out
    // of view together with its entry.
    Port().SystemProjector()->SetProjectedSubdomain(subdomain.get());
    EXPECT_FALSE(a->IsObservable());
    EXPECT_EQ(log.list.Count(), 0u);
    // Null lifts the restriction, and the entry comes back with the same source, priority and
    // text.
    Port().SystemProjector()->SetProjectedSubdomain(nullptr);
    EXPECT_TRUE(a->IsObservable());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Main.A 0/1 " + kUndefined}));
}

TEST_F(RealSolutionTest, UnderARussianCultureTheEntriesShowTheRussianTexts) {
    // Set before the nodes are added and kept to the end of the test, so the entries are both
    // created and read under this culture.
    Base::CurrentUICultureScope ru(Base::CultureInfo::GetCultureInfo("ru-RU"));
    auto a = Add<TestAuxiliaryNode>(AuxiliaryKind(), "A");
    auto b = Add<TestAuxiliaryNode>(AuxiliaryKind(), "B", "A +");
    auto c = Add<TestAuxiliaryNode>(AuxiliaryKind(), "C", "A + 1");
    // B has one line although it mentions A without a link: an equation with a syntax error is not
    // also reported as inconsistent. C does compile, so it gets both the unresolved and the
    // inconsistent line.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Main.A 0/1 Уравнение переменной должно быть определено",
                               "Main.B 0/1 В уравнении переменной имеется синтаксическая ошибка",
                               "Main.C 0/2 Переменная не может быть вычислена",
                               "Main.C 1/2 Уравнение переменной несогласовано",
                           }));
}

// ---- the models behind labels, references and reflections ----

TEST_F(RealSolutionTest, ReferencesAndReflectionsStandForTheModelOfTheirVariable) {
    auto stock = Add<TestStockNode>(StockKind(), "Stock", "10");
    auto rate = Add<TestRateNode>(RateKind(), "Rate", "1");
    auto* label = dynamic_cast<DenominateNode*>(stock->GetNamedNode());
    ASSERT_NE(label, nullptr);
    // The label's model is the stock node itself. The cast turns the node pointer into a
    // VariableModel pointer, so that both sides of the comparison have the same type.
    EXPECT_EQ(label->GetVariableModel(), static_cast<VariableModel*>(stock.get()));

    // The graph's model writers reach the variable through its label.
    auto* node = dynamic_cast<const Graphs::IModelNode*>(static_cast<Names::INamed*>(label));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ModelOrNull()->ModelText(), "variable = 10\r\n");

    // The path is resolved from the graph, so the plain name "Stock" is enough to reach the label.
    Names::NameReference toStock(graph.get());
    toStock.SetPath(NamePath::FromName(Name::FromText("Stock")));
    ASSERT_EQ(toStock.Target(), static_cast<Names::INamed*>(label));
    // Create makes the reflection and its reference together and returns a more general pointer,
    // hence the cast to the test class.
    auto reflection = std::static_pointer_cast<TestReflectionModelNode>(
        ReferenceNodeCreator::Create(*graph, toStock, {300, 300}, ReferenceModelKind(), ReflectionModelKind()));
    auto* reference = dynamic_cast<ReferenceModelNode*>(reflection->GetReferenceNode());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetVariableModel(), static_cast<VariableModel*>(stock.get()));
    EXPECT_EQ(reflection->GetVariableModel(), static_cast<VariableModel*>(stock.get()));
    // The parameter target is the label, which carries the name, while the model is the node
    // behind that label.
    EXPECT_EQ(reflection->ParameterTarget(), static_cast<Names::INamed*>(label));
    EXPECT_EQ(NamePath::ToText(reflection->ParameterName().get()), "Stock");

    // Re-pointed, the reflection follows the reference's target (which lets
    // the old one go before it resolves the new path), then is renamed.
    std::vector<std::string> events;
    // A dash stands for no target, so "retargeted ->Rate" below reads as a change from nothing to
    // Rate.
    auto nameOf = [](Names::INamed* item) { return item != nullptr ? item->GetName().Text() : std::string("-"); };
    auto t = reflection->ParameterReTargeted([&](void*, const Parameters::ParameterReTargetArgs& e) {
        events.push_back("retargeted " + nameOf(e.OldTarget()) + ">" + nameOf(e.NewTarget()));
    });
    auto n = reflection->ParameterRenamed([&](void*, const Parameters::ParameterRenameArgs& e) {
        events.push_back("renamed " + NamePath::ToText(e.NewName().get()));
    });
    reference->AssignPath(NamePath::FromName(Name::FromText("Rate")));
    EXPECT_EQ(events, (std::vector<std::string>{"retargeted Stock>-", "retargeted ->Rate", "renamed Rate"}));
    EXPECT_EQ(reflection->GetVariableModel(), static_cast<VariableModel*>(rate.get()));

    // A reflection drawn into an equation is its parameter.
    auto user = Add<TestAuxiliaryNode>(AuxiliaryKind(), "User", "Rate * 2");
    // The link starts at the reflection and not at the rate node. The equation still matches,
    // because the reflection supplies the parameter name "Rate".
    auto link = Link(*reflection, *user);
    EXPECT_EQ(user->ConsistencyState(), ConsistentNode::State::Consistent);

    // A reference to nothing stands for nothing.
    reference->AssignPath(NamePath::FromName(Name::FromText("Nowhere")));
    // A path that leads to no item gives a null model, both on the reference and on the reflection
    // that follows it.
    EXPECT_EQ(reference->GetVariableModel(), nullptr);
    EXPECT_EQ(reflection->GetVariableModel(), nullptr);
}

TEST(ReflectionParameterTest, OnAPlainGraphAReflectionFollowsNoReference) {
    // This test has no fixture, so it opens its own measurer scope, and does so first so that the
    // scope outlives the graph and the node.
    MeasurerScope measure;
    Graphs::Graph plain("plain");
    auto reflection = Make<TestReflectionModelNode>(ReflectionModelKind());
    plain.Nodes().AddRange({reflection});
    // The reference node does get created here, so the null results below come from the graph
    // having no project behind it and not from a reflection without a reference.
    reflection->CreateReferenceNode();
    EXPECT_NE(reflection->GetReferenceNode(), nullptr);
    EXPECT_EQ(reflection->ParameterReference(), nullptr);
    EXPECT_EQ(reflection->ParameterName(), nullptr);
    EXPECT_EQ(reflection->ParameterTarget(), nullptr);
    EXPECT_EQ(reflection->GetVariableModel(), nullptr);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
