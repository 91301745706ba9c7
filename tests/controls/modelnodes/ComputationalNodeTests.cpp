// The upper bases of the equation-bearing nodes: the consistency of the
// equation with the links drawn, the task entries of a node in a solution,
// the description and the model writers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/tasks/TaskList.h"
#include "support/StringTableCheck.h"
#include "tests/support/EnUsCulture.h"
#include "ModelNodeFixture.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;

// The task list as the user sees it: one line per entry, and what changed.
struct TaskLog {
    explicit TaskLog(Tasks::TaskList& list) : list(list) {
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
    TaskLog log(Tasks());
    EnterSolution(*n, *tree.stock);
    ASSERT_TRUE(n->IsObservable());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"0/1 The variable equation must be defined (" +
                                                     VariableOf(*tree.stock)->ToString() + ")"}));
    log.events.clear();
    n->SetExpression("2 *");
    EXPECT_EQ(log.events, (std::vector<std::string>{"text There is a syntactical error in the variable equation"}));
    EXPECT_EQ(log.list.Count(), 1u);

    // Leaving the solution removes the entry.
    log.events.clear();
    SetSolution(nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"removed There is a syntactical error in the variable equation"}));
    EXPECT_EQ(n->UndefinedTask(), nullptr);
}

TEST_F(ComputationalNodeTest, ADescriptionIsWrittenUnlessEmptyAndReadBack) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    EXPECT_EQ(Write(*n).find("<description>"), std::string::npos);
    n->SetDescription(" ");
    EXPECT_NE(Write(*n).find("<description> </description>"), std::string::npos);
    std::string text;
    n->WriteModel(text);
    EXPECT_EQ(text, "variable = \r\n");
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
