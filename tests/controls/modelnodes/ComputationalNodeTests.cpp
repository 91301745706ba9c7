// The upper bases of the equation-bearing nodes: the consistency of the
// equation with the links drawn, the task entries of a node in a solution,
// the description and the model writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/tasks/TaskList.h"
#include "basis/xml/XmlReader.h"
#include "support/StringTableCheck.h"
#include "tests/support/EnUsCulture.h"
#include "ModelNodeFixture.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;

// The task list as the user sees it: one line per entry, and what changed.
struct TaskLog {
    // The handlers keep a pointer to this object, so a log must stay where it was made and not be
    // copied or moved. Entries that are in the list before the log is made raise no event here,
    // though Lines shows them.
    explicit TaskLog(Tasks::TaskList& list) : list(list) {
        // Each event has its own subscribing method, so the caller passes a small function that
        // hands the handler on to one of them. The name is captured by value because the handler
        // outlives this call.
        auto on = [this](auto subscribe, std::string name) {
            subs.push_back(subscribe([this, name](Tasks::TaskCollection&, const Tasks::TaskEventArgs& e) {
                events.push_back(name + " " + e.GetTask()->Text());
            }));
        };
        on([&](auto h) { return list.TaskAdded(h); }, "added");
        on([&](auto h) { return list.TaskRemoved(h); }, "removed");
        on([&](auto h) { return list.TaskTextChanged(h); }, "text");
        on([&](auto h) { return list.TaskPriorityChanged(h); }, "priority");
        on([&](auto h) { return list.TaskSourceChanged(h); }, "source");
    }
    // Formats an entry as category/priority, text and source in brackets, for example "0/1 The
    // variable equation must be defined (...)". It reads the list anew at each call, so it shows
    // the present state, while events holds the history.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& t : list.CopyTo())
            out.push_back(std::to_string(static_cast<int>(t->Category())) + "/" +
                          std::to_string(static_cast<int>(t->Priority())) + " " + t->Text() + " (" +
                          t->Source()->ToString() + ")");
        return out;
    }
    Tasks::TaskList& list;
    std::vector<std::string> events;
    std::vector<Base::Subscription> subs;
};

struct ComputationalNodeTest : EquationNodeTest {
    Tasks::TaskList& Tasks() { return solution->tasks.GetTaskList(); }
};

TEST(ComputationalNodeTextsTest, TheTaskTextsHaveBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(ComputationalNodeTexts::Texts(),
                                        {"duplicatedNames", "mismatchedNames", "mismatchedTargets",
                                         "undefinedVariable", "mistakenVariable", "unresolvedVariable",
                                         "disconnectedVariable"}));
}

TEST_F(ComputationalNodeTest, AnUndefinedVariableHasOneEntryWhoseTextFollowsTheEquation) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    // Made before the node enters the solution, since entering is what adds the entry.
    TaskLog log(Tasks());
    EnterSolution(*n, *tree.stock);
    ASSERT_TRUE(n->IsObservable());
    // The source of the entry is the variable the node was given, not the node or its label.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"0/1 The variable equation must be defined (" +
                                                     VariableOf(*tree.stock)->ToString() + ")"}));
    log.events.clear();
    n->SetExpression("2 *");
    // The existing entry gets a new text. A single "text" event, with no removal or addition,
    // shows that the entry was not replaced by another.
    EXPECT_EQ(log.events, (std::vector<std::string>{"text There is a syntactical error in the variable equation"}));
    EXPECT_EQ(log.list.Count(), 1u);

    // Leaving the solution removes the entry.
    log.events.clear();
    // Leaving must also clear the node's own pointer to the task, or the node would hold on to an
    // entry the list no longer has.
    SetSolution(nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"removed There is a syntactical error in the variable equation"}));
    EXPECT_EQ(n->UndefinedTask(), nullptr);
}

TEST_F(ComputationalNodeTest, ADescriptionIsWrittenUnlessEmptyReadBackAndCopied) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    EXPECT_EQ(Write(*n).find("description"), std::string::npos);
    // A single blank is not empty, so it is written and has to survive reading and copying
    // untrimmed.
    n->SetDescription(" ");
    const std::string written = Write(*n);
    EXPECT_NE(written.find("<description> </description>"), std::string::npos);

    auto read = Make<TestAuxiliaryNode>(AuxiliaryKind());
    int changes = 0;
    auto s = read->DescriptionChanged().Subscribe([&](DescriptiveNode&) { ++changes; });
    Xml::XmlReader reader = Xml::XmlReader::FromString("<description> </description>");
    // Puts the reader on the element itself, where ReadInnerContents expects it.
    reader.MoveToContent();
    EXPECT_TRUE(read->ReadInnerContents(reader));
    EXPECT_EQ(read->Description(), " ");
    EXPECT_EQ(changes, 0);  // read, not set

    auto copy = Make<TestAuxiliaryNode>(AuxiliaryKind());
    // The target belongs to no graph; copying contents needs none.
    copy->UnsafeCopyContents(*n);
    EXPECT_EQ(copy->Description(), " ");
}

TEST_F(ComputationalNodeTest, EveryDescriptionEditIsOneUndoGroup) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    std::vector<std::string> seen;
    auto s = n->DescriptionChanged().Subscribe([&](DescriptiveNode& d) { seen.push_back(d.Description()); });
    // Adding the node has already put entries into the history, so the edits are counted from
    // here.
    const std::size_t before = history.Actions().size();
    n->SetDescription("first");
    n->SetDescription("second");
    n->SetDescription("second");  // equal: nothing
    // Each real edit leaves two kinds of entries: the group with the text shown to the user and,
    // inside it, the change itself. Two edits and one repetition therefore give two of each.
    const std::vector<std::string> entries = Entries();
    EXPECT_EQ(static_cast<int>(std::count(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end(),
                                          "Changing the description")),
              2);
    EXPECT_EQ(static_cast<int>(std::count(entries.begin(), entries.end(), "DescriptiveNodeChange")), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    // One undo takes back a whole group, so the description goes from "second" to "first" and then
    // to empty.
    history.Undo();
    EXPECT_EQ(n->Description(), "first");
    history.Undo();
    EXPECT_EQ(n->Description(), "");
    history.Redo();
    history.Redo();
    EXPECT_EQ(n->Description(), "second");
}

TEST_F(ComputationalNodeTest, AnInvalidConsistencyStateIsRefusedBeforeAnythingChanges) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    EnterSolution(*n, *tree.stock);
    int events = 0;
    auto s = n->ConsistencyStateChanged().Subscribe([&](ConsistentNode&) { ++events; });
    auto i = n->ConsistencyIssueChanged().Subscribe([&](ConsistentNode&) { ++events; });
    // 7 is no state. The check has to come before the assignment, the events and the task, because
    // a later one would leave the node half changed; the lines below look at all three.
    EXPECT_THROW(n->SetConsistencyState(static_cast<ConsistentNode::State>(7)), Base::ArgumentException);
    EXPECT_EQ(n->ConsistencyState(), ConsistentNode::State::Consistent);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(n->InconsistentTask(), nullptr);
    // A consistent state has nothing to spell.
    EXPECT_THROW(n->SpellConsistencyState(), Base::InvalidOperationException);
}

TEST_F(ComputationalNodeTest, TheModelWritersAreTheKinds) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    n->SetExpression("2");
    const VariableModel& model = *n;
    // The text names the node "variable" although its label is Speed, and ends with a carriage
    // return and a line feed. It is read through the base interface, as a writer of models would
    // see it.
    EXPECT_EQ(model.ModelText(), "variable = 2\r\n");
    int changes = 0;
    auto s = n->VariableTypeChanged().Subscribe([&](SystemNode&) { ++changes; });
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
