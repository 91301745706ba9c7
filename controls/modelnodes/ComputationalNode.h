#pragma once
// A consistent node that reports, while it is in a solution, what keeps its
// variable from being computed as entries of the solution's task list.  The
// three computability problems (undefined, unresolved, disconnected) share
// one entry that changes kind, text and priority in place, so the user sees
// one line per variable moving; the inconsistency has its own entry.
#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/tasks/Task.h"
#include "controls/modelnodes/ConsistentNode.h"

namespace Corvanta::Tasks {
class TaskList;
}
namespace Corvanta::Variables {
class VariableProjector;
}

namespace Corvanta::Diagrams::Nodes {

namespace ComputationalNodeTexts {
// duplicatedNames, mismatchedNames, mismatchedTargets, undefinedVariable,
// mistakenVariable, unresolvedVariable, disconnectedVariable.
const Base::StringTable& Texts();
}  // namespace ComputationalNodeTexts

class ComputationalNode : public ConsistentNode {
public:
    using ConsistentNode::ConsistentNode;
    ~ComputationalNode() override;

    bool IsInSolution() const noexcept { return inSolution_; }
    // In a solution, with a variable whose projector has a projected
    // variable (the variable is part of the projected model).
    bool IsObservable() const override;
    bool IsUnresolved() const;
    bool IsDisconnected() const;
    bool IsInconsistent() const;

    // Re-evaluate the node's tasks; nothing outside a solution.  The stock
    // and rate kinds call CheckComputable when the inputs of their own
    // undefined-task text change.
    void CheckComputable() override;
    void CheckInconsistent() override;
    void ClearTasks();
    // Each reuses the computability entry when there is one.
    void SetUndefinedTask();
    void SetUnresolvedTask();
    void SetDisconnectedTask();
    void SetInconsistentTask();

    // The text of the inconsistency; never asked for a consistent state
    // (an invalid-operation error).
    std::string SpellConsistencyState() const;
    // The text of the undefined task: a syntax error or a missing equation.
    virtual std::string GetUndefinedTaskText() const;
    // What every task of the node is about: its variable's name and path.
    Tasks::TaskSource GetTaskSource() const;

    // Null when the node has none of that kind.
    std::shared_ptr<Tasks::Task> UndefinedTask() const { return SlotOf(SlotKind::Undefined); }
    std::shared_ptr<Tasks::Task> UnresolvedTask() const { return SlotOf(SlotKind::Unresolved); }
    std::shared_ptr<Tasks::Task> DisconnectedTask() const { return SlotOf(SlotKind::Disconnected); }
    const std::shared_ptr<Tasks::Task>& InconsistentTask() const noexcept { return inconsistent_; }

    // The texts in the user-interface culture.
    static std::string Text(const char* key);

protected:
    void OnSolutionEnter(const Graphs::EventArgs& e) override;
    void OnSolutionLeave(const Graphs::EventArgs& e) override;
    void OnVariableChanging() override;
    void OnVariableChanged() override;

    // The variable's rename gives every task a new source.
    void VariableNameChanged();
    void ProjectorEnabledChanged();

private:
    enum class SlotKind { None, Undefined, Unresolved, Disconnected };

    std::shared_ptr<Tasks::Task> SlotOf(SlotKind kind) const { return slotKind_ == kind ? slot_ : nullptr; }
    // The computability entry becomes the kind with its text and priority,
    // or a new entry is added.
    void SetSlot(SlotKind kind, std::string text, Tasks::TaskPriority priority);
    void RemoveSlot();
    Tasks::TaskList* TaskListOrNull() const;
    // Null for a variable without a projector (a phantom).
    Variables::VariableProjector* ProjectorOrNull() const;
    Variables::Variable* ProjectedOrNull() const;
    void Subscribe();
    void Unsubscribe();

    bool inSolution_ = false;
    std::shared_ptr<Tasks::Task> slot_;
    SlotKind slotKind_ = SlotKind::None;
    std::shared_ptr<Tasks::Task> inconsistent_;
    Base::Subscription nameChanged_, resolvedChanged_, connectedChanged_, definedChanged_, enabledChanged_;
};

}  // namespace Corvanta::Diagrams::Nodes
