/*
 * Tests how graph changes become undoable steps: the register reports operations, the logger turns
 * them into actions in the history, and the context finds graphs and nodes by id when a step is
 * replayed. The fixture connects one graph to all three and then empties the history, so a test's
 * first Undo meets the test's own last step. Most work goes through this graph, with Undo and Redo
 * on the history as the check. The last tests use the context and a single action alone, for
 * reference counts and disposal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/GraphOperations.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "diagrams/operation/OperationModel.h"

namespace Corvanta::Diagrams::Operations {
namespace {

using namespace Graphs;
using namespace Graphs::Testing;

// Returns the message of what f throws, or an empty string when it throws nothing, so comparing
// with "" asserts that f succeeds.
template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class OperationModelTest : public ::testing::Test {
protected:
    // Has to stay ahead of setup, which is created from it.
    Actions::ActionLogger history;
    OperationSetup setup = OperationSetup::Create(history);
    std::shared_ptr<Graph> graph = std::make_shared<Graph>("g");

    void SetUp() override {
        // The register goes in before the context, the same order in which the reopened graph is
        // connected further down.
        graph->SetOperationActionRegister(setup.Register);
        graph->SetActiveContext(setup.Context);
        history.Clear();  // opening is not a user step
    }

    // Closing and opening graphs is not recorded.
    template <class F>
    void Unrecorded(F f) {
        // Suspending the outer level suspends the inner one as well, so what f does is recorded at
        // neither level. The levels are counted, so each suspension needs its own resume.
        setup.Logger->SuspendLogging(OperationLevel::OuterLevel);
        f();
        setup.Logger->ResumeLogging(OperationLevel::OuterLevel);
    }

    int Count(const char* text) const {
        int n = 0;
        for (const auto& a : history.Actions()) n += a->ToString().rfind(text, 0) == 0;
        return n;
    }
};

TEST_F(OperationModelTest, AnOuterInsertionWeighsTwentyPerNodeAndOnePerRelation) {
    auto a = MakeNode("a"), b = MakeNode("b"), c = MakeNode("c");
    auto assoc = Desc(RelationType::Association);
    graph->Nodes().AddGraph({a, b, c}, {Relation(assoc, *a, *b), Relation(assoc, *b, *c)});
    std::shared_ptr<IUndoableOperation> heavy;
    int after = 0;
    const auto& actions = history.Actions();
    // Looks for the one action that weighs more than 1 and counts the empty post actions directly
    // behind it. The inner loop advances i, so those are not visited again.
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (auto* op = dynamic_cast<OperationAction*>(actions[i].get());
            op && op->Operation()->Weight() > 1) {
            ASSERT_FALSE(heavy);
            heavy = op->Operation();
            while (i + 1 < actions.size() &&
                   dynamic_cast<Actions::EmptyPostAction*>(actions[i + 1].get()) != nullptr) {
                ++after;
                ++i;
            }
        }
    ASSERT_TRUE(heavy);
    // Three nodes at 20 each and two relations at 1 each make 62.
    EXPECT_EQ(heavy->Weight(), 62);
    // The action itself is one entry and 61 empty ones fill up the rest, so the step takes as many
    // history entries as its weight.
    EXPECT_EQ(after, 61);
    // Undo has to pass over the empty entries and the insertion together; if it stopped among
    // them, the nodes would remain and CanUndo would still be true.
    history.Undo();  // the whole insertion is one step
    EXPECT_EQ(graph->Nodes().Count(), 0u);
    EXPECT_FALSE(history.CanUndo());
    history.Redo();
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "abc");
    EXPECT_TRUE(a->Relations().ContainsTarget(assoc, *b));
    EXPECT_TRUE(b->Relations().ContainsTarget(assoc, *c));
}

TEST_F(OperationModelTest, SuspendingTheOuterLevelSuspendsTheInnerOne) {
    OperationActionLogger& logger = *setup.Logger;
    logger.SuspendLogging(OperationLevel::OuterLevel);
    logger.SuspendLogging(OperationLevel::OuterLevel);
    logger.ResumeLogging(OperationLevel::OuterLevel);
    // Two suspensions less one resumption leave 1, and the inner count moves along with the outer
    // one.
    EXPECT_EQ(logger.OuterCount(), 1);
    EXPECT_EQ(logger.InnerCount(), 1);
    // Brings both counts back to 0, so that the next suspension shows the inner level alone: it
    // does not reach up to the outer one.
    logger.ResumeLogging(OperationLevel::OuterLevel);
    logger.SuspendLogging(OperationLevel::InnerLevel);
    EXPECT_TRUE(logger.IsLogging(OperationLevel::OuterLevel));
    EXPECT_FALSE(logger.IsLogging(OperationLevel::InnerLevel));
    logger.ResumeLogging(OperationLevel::InnerLevel);
}

TEST_F(OperationModelTest, RegisterTellsWhichOperationsOpenAndCloseAStep) {
    std::vector<std::string> seen;
    auto sub = setup.Register->OperationLogged().Subscribe(
        [&](SourceOperationRegister&, const SourceOperationEventArgs& e) {
            // Notes each logged event as a pair, with "-" where it does not open or does not close
            // a step.
            seen.push_back(std::string(e.IsOpening() ? "open" : "-") +
                           (e.IsClosing() ? "/close" : "/-"));
        });
    graph->SetIsPresentable(false);  // a lone operation
    setup.Register->BeginOperation("outer", false);
    setup.Register->BeginOperation("inner", false);
    graph->SetDescription("d");
    setup.Register->EndOperation(false);
    setup.Register->EndOperation(false);
    // The lone change opens and closes its own step. Of the five events after it, only the first
    // Begin opens and only the last End closes; the inner Begin, the description and the inner End
    // lie in between as "-/-".
    EXPECT_EQ(seen,
              (std::vector<std::string>{"open/close", "open/-", "-/-", "-/-", "-/-", "-/close"}));
    // Each Begin has met its End. A count left above 0 would make later operations part of a step
    // still open.
    EXPECT_EQ(setup.Register->Begins(), 0);
}

TEST_F(OperationModelTest, ActivityChecksAndReplayLevels) {
    // An id that is not active is an ordinary "no" at the outer level but an error at the inner
    // one, as the next check shows.
    EXPECT_FALSE(
        OperationContextModule::checkActivity(OperationLevel::OuterLevel, "nope", *setup.Context));
    EXPECT_EQ(ErrorOf([&] {
                  OperationContextModule::checkActivity(OperationLevel::InnerLevel, "nope",
                                                        *setup.Context);
              }),
              "There is no active element nope");
    auto a = MakeNode("a"), b = MakeNode("b");
    graph->Nodes().AddRange({a, b});
    Relation r(Desc(RelationType::Association), *a, *b);
    // The last two arguments choose the levels. With false, true the operation replays at the
    // inner level only and refuses the outer one.
    auto inner = RelationOpSourceOperation(r, RelationOp::AddRelation, false, true)
                     .CreateUndoable(*setup.Context);
    EXPECT_EQ(
        ErrorOf([&] { inner->Redo(OperationLevel::OuterLevel, OperationMode::ForegroundMode); }),
        "Illegal inner level");
    // With true, true the operation belongs to the outer level, so asking it to replay at the
    // inner level alone is refused.
    auto both = RelationOpSourceOperation(r, RelationOp::AddRelation, true, true)
                    .CreateUndoable(*setup.Context);
    EXPECT_EQ(
        ErrorOf([&] { both->Redo(OperationLevel::InnerLevel, OperationMode::ForegroundMode); }),
        "Illegal outer level");
    inner->Redo(OperationLevel::InnerLevel, OperationMode::ForegroundMode);
    EXPECT_TRUE(r.IsContained());
    inner->Undo(OperationLevel::InnerLevel, OperationMode::ForegroundMode);
    EXPECT_FALSE(r.IsContained());
    inner->Dispose();
    both->Dispose();
    // A second Dispose must pass without an exception, although the references were already given
    // back.
    inner->Dispose();  // once only
}

// A part placed on its own and joined to its whole in a later step: undoing
// the joining leaves the part as it stood after its own step, so redoing
// finds it again; the part only goes with its last owner relation when the
// user removes that relation, which is recorded and replayed in its place.
TEST_F(OperationModelTest, UndoingARelationKeepsThePartThatItsOwnStepPlaced) {
    for (const RelationType type : {RelationType::Composition, RelationType::Aggregation}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto part = MakeNode("part"), whole = MakeNode("whole");
        Relation owner(Desc(type, RelationCardinality::ManyToOne), *whole, *part);
        // Three separate calls make three steps: the part, the whole, and the relation between
        // them. The undo and redo counts below rest on this.
        graph->Nodes().AddRange({part});
        graph->Nodes().AddRange({whole});
        whole->AddTarget(owner.Descriptor, *part);
        // Takes back the relation only. The part now has no owner left, yet must stay, because a
        // step of its own placed it.
        history.Undo();
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "partwhole");
        history.Undo();
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "part");
        // The first Redo brings the whole back and the second the relation, which has to find the
        // part by then. An empty text means that neither threw.
        EXPECT_EQ(ErrorOf([&] {
                      history.Redo();
                      history.Redo();
                  }),
                  "");
        EXPECT_TRUE(owner.IsContained());

        // The user's removal takes the orphan along, undone and redone as one step.
        EXPECT_TRUE(owner.Remove());
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "whole");
        history.Undo();
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "partwhole");
        EXPECT_TRUE(owner.IsContained());
        history.Redo();
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "whole");
        while (history.CanUndo()) history.Undo();
        EXPECT_EQ(graph->Nodes().Count(), 0u);
        // Drops the entries that could still be redone, so the second relation type starts with an
        // empty history as well as an empty graph.
        history.Clear();
    }
}

TEST_F(OperationModelTest, UndoingAnInsertionIntoAnInactiveGraphDoesNothing) {
    auto a = MakeNode("a");
    graph->Nodes().AddRange({a});
    // Done unrecorded, so that the next Undo still addresses the insertion and not the
    // deactivation.
    Unrecorded([&] { graph->SetActiveContext(nullptr); });
    history.Undo();
    // The node is still in the graph: with no active graph to work on, the undo is passed over
    // without an exception.
    EXPECT_EQ(a->GraphOrNull(), graph.get());
}

TEST_F(OperationModelTest, UndoFindsAReopenedGraphByItsId) {
    graph->SetName(Names::Name::FromText("First"));
    // A different object with the same id "g". The recorded step has to reach the graph through
    // that id, not through a pointer to the first one.
    auto reopened = std::make_shared<Graph>("g");
    Unrecorded([&] {
        graph->SetActiveContext(nullptr);  // closed
        reopened->SetName(Names::Name::FromText("First"));
        reopened->SetOperationActionRegister(setup.Register);
        reopened->SetActiveContext(setup.Context);
    });
    history.Undo();
    // The name goes back to empty on the graph now active, while the closed one keeps "First".
    EXPECT_EQ(reopened->GetName().Text(), "");
    EXPECT_EQ(graph->GetName().Text(), "First");
}

// A bare element for the context tests, with an id and an owned parent that a test can exchange.
// SharedElement relies on shared_from_this, so instances have to be created through make_shared.
struct Element : IOperationElement, std::enable_shared_from_this<Element> {
    std::string id;
    std::shared_ptr<Element> parent;
    explicit Element(std::string i, std::shared_ptr<Element> p = nullptr)
        : id(std::move(i)), parent(std::move(p)) {}
    const std::string& Id() const override { return id; }
    IOperationElement* ParentElement() const override { return parent.get(); }
    std::shared_ptr<IOperationElement> SharedElement() override { return shared_from_this(); }
};

TEST(OperationContextTest, ReferencesCountParentsOnceAndReleaseThem) {
    OperationContext context("c");
    auto g = std::make_shared<Element>("g");
    auto n1 = std::make_shared<Element>("n1", g);
    auto n2 = std::make_shared<Element>("n2", g);
    context.AddReference("n1", n1);
    context.AddReference("n1", n1);
    context.AddReference("n2", n2);
    // g is counted once for n1 and once for n2. The second reference to n1 raises only n1's own
    // count, not its parent's.
    EXPECT_EQ(context.Info("g")->Counter, 2);
    EXPECT_EQ(context.Info("n1")->Counter, 2);
    context.RemoveReference("n1");
    // n1 reaches 0 here and gives back its one count on g; removing n2 then releases g too, which
    // leaves the context empty.
    context.RemoveReference("n1");
    context.RemoveReference("n2");
    EXPECT_TRUE(context.ReferencedElements().empty());
    EXPECT_THROW(context.RemoveReference("n1"), Base::KeyNotFoundException);
}

// A reference refused half-way gives back the counts it took on the way.
TEST(OperationContextTest, AFailedReferenceTakesNothing) {
    OperationContext context("c");
    auto q = std::make_shared<Element>("q");
    auto r = std::make_shared<Element>("r");
    auto p = std::make_shared<Element>("p", q);
    context.AddReference("p", p);
    // The context has learned q as p's parent, so the element and the record now disagree.
    p->parent = r;  // out of step with what the context learned
    auto x = std::make_shared<Element>("x", p);
    // Adding x goes up to p and finds the parent r where q is on record. The counts checked next
    // must read as they did before the call.
    EXPECT_EQ(ErrorOf([&] { context.AddReference("x", x); }), "Invalid parent element id.");
    EXPECT_EQ(context.Info("x"), nullptr);
    EXPECT_EQ(context.Info("p")->Counter, 1);
    EXPECT_EQ(context.Info("q")->Counter, 1);
    EXPECT_EQ(context.ReferencedElements().count("x"), 0u);
}

TEST(OperationActionTest, CannotMergeAndDisposesOnce) {
    struct Counting : IUndoableOperation {
        int disposed = 0;
        void Undo(OperationLevel, OperationMode) override {}
        void Redo(OperationLevel, OperationMode) override {}
        void Dispose() override { ++disposed; }
    };
    auto op = std::make_shared<Counting>();
    OperationAction action(op, true, false);
    // An action cannot take in even itself, so no two steps are merged into one.
    EXPECT_FALSE(action.CanInclude(action));
    EXPECT_EQ(ErrorOf([&] { action.Include(action); }), "Not Supported Operation");
    action.Dispose();
    action.Dispose();
    // Two calls on the action reach the operation once, so its references are not released twice.
    EXPECT_EQ(op->disposed, 1);
    EXPECT_EQ(ErrorOf([&] {
                  // The temporary context lives until the end of this full expression, long enough
                  // for the call that refuses it.
                  CancelSourceOperation().CreateUndoable(*std::make_shared<OperationContext>("c"));
              }),
              "Operation Cancel is not supported");
}

}  // namespace
}  // namespace Corvanta::Diagrams::Operations
