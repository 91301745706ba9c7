/*
 * Turns the condition of the node's variable into entries of the solution's task list. Entering a
 * solution, getting another variable and the events of the variable's projector lead to
 * CheckComputable and CheckInconsistent, which read the current state afresh instead of relying on
 * what the event said. The entries the node owns are held in slot_ and inconsistent_, and
 * slotKind_ must change together with slot_. Both checks and ClearTasks do nothing while
 * inSolution_ is false, so the order in which that flag and the tasks change matters.
 */
#include "controls/modelnodes/ComputationalNode.h"

#include "basis/base/Errors.h"
#include "basis/projection/ProjectedLayers.h"
#include "basis/projection/VariableProjectors.h"
#include "basis/tasks/TaskList.h"
#include "controls/project/SolutionPort.h"

namespace Corvanta::Diagrams::Nodes {

using Tasks::TaskCategory;
using Tasks::TaskPriority;

const Base::StringTable& ComputationalNodeTexts::Texts() {
    // mismatchedNames and mismatchedTargets carry the same text, so the Unmatched and Ambiguous
    // states read alike in the task list.
    static const Base::StringTable table("ComputationalNodeTexts", {
        {"duplicatedNames", "There are duplicated arguments", "Имеются повторяющиеся аргументы"},
        {"mismatchedNames", "The variable equation is inconsistent", "Уравнение переменной несогласовано"},
        {"mismatchedTargets", "The variable equation is inconsistent", "Уравнение переменной несогласовано"},
        {"undefinedVariable", "The variable equation must be defined", "Уравнение переменной должно быть определено"},
        {"mistakenVariable", "There is a syntactical error in the variable equation",
         "В уравнении переменной имеется синтаксическая ошибка"},
        {"unresolvedVariable", "The variable cannot be resolved", "Переменная не может быть вычислена"},
        {"disconnectedVariable", "The variable has a reference to non-existent variable",
         "Переменная ссылается на несуществующую переменную"},
    });
    return table;
}

std::string ComputationalNode::Text(const char* key) { return ComputationalNodeTexts::Texts().Text(key); }

ComputationalNode::~ComputationalNode() = default;

// ---- the variable's state ----

Variables::VariableProjector* ComputationalNode::ProjectorOrNull() const {
    // The cast gives null both for a missing variable and for one of another kind, so callers need
    // a single null test.
    auto* projected = dynamic_cast<Variables::ProjectedVariable*>(Variable().get());
    return projected != nullptr ? &projected->Projector() : nullptr;
}

Variables::Variable* ComputationalNode::ProjectedOrNull() const {
    Variables::VariableProjector* projector = ProjectorOrNull();
    return projector != nullptr ? projector->ProjectedVariable() : nullptr;
}

bool ComputationalNode::IsObservable() const { return inSolution_ && ProjectedOrNull() != nullptr; }

// Undefined, disconnected and unresolved exclude each other: this one needs a defined projector,
// and IsUnresolved needs a defined and connected one. The shared entry therefore has one kind to
// show at a time.
bool ComputationalNode::IsDisconnected() const {
    Variables::VariableProjector* projector = ProjectorOrNull();
    return projector != nullptr && projector->IsDefined() && !projector->IsConnected();
}

bool ComputationalNode::IsUnresolved() const {
    Variables::VariableProjector* projector = ProjectorOrNull();
    return projector != nullptr && projector->IsDefined() && projector->IsConnected() && !projector->IsResolved();
}

bool ComputationalNode::IsInconsistent() const {
    Variables::VariableProjector* projector = ProjectorOrNull();
    // A mismatch counts only while the projector is defined, which is why a change of definedness
    // has to run CheckInconsistent too.
    return projector != nullptr && projector->IsDefined() && ConsistencyState() != State::Consistent;
}

// ---- the tasks ----

Tasks::TaskList* ComputationalNode::TaskListOrNull() const {
    auto* port = dynamic_cast<Projects::ISolutionPort*>(SolutionOrNull());
    return port != nullptr ? &port->TaskServer().GetTaskList() : nullptr;
}

Tasks::TaskSource ComputationalNode::GetTaskSource() const {
    const Variables::VariablePtr& variable = Variable();
    if (!variable) return nullptr;
    // The source is built from the name and path at the time of the call, so existing entries need
    // a new one after a rename.
    return std::make_shared<const Names::NameSource>(variable->Key().GetName(), variable->GetName());
}

std::string ComputationalNode::GetUndefinedTaskText() const {
    return Text(ExpressionException() ? "mistakenVariable" : "undefinedVariable");
}

std::string ComputationalNode::SpellConsistencyState() const {
    switch (ConsistencyState()) {
        case State::Duplicated: return Text("duplicatedNames");
        case State::Unmatched: return Text("mismatchedNames");
        case State::Ambiguous: return Text("mismatchedTargets");
        default: break;
    }
    throw Base::InvalidOperationException("A consistent state has no issue to spell");
}

void ComputationalNode::SetSlot(SlotKind kind, std::string text, TaskPriority priority) {
    // Reusing the entry changes its text and priority only; category and source stay as they were
    // when it was added.
    if (slot_) {
        // The same entry takes the new kind: the list shows one line moving.
        slotKind_ = kind;
        slot_->SetText(std::move(text));
        slot_->SetPriority(priority);
        return;
    }
    Tasks::TaskList* list = TaskListOrNull();
    // Without a task list slotKind_ stays None, so it never names a kind that has no entry behind
    // it.
    if (list == nullptr) return;
    slot_ = list->Add(TaskCategory::Error, priority, GetTaskSource(), std::move(text));
    slotKind_ = kind;
}

void ComputationalNode::RemoveSlot() {
    if (!slot_) return;
    // The members are emptied before the list is told, so code that runs during Remove finds the
    // node without an entry. The local pointer keeps the task alive until then.
    std::shared_ptr<Tasks::Task> task = std::exchange(slot_, nullptr);
    slotKind_ = SlotKind::None;
    if (Tasks::TaskList* list = TaskListOrNull()) list->Remove(task.get());
}

// Has no early return for an equal kind, unlike the two methods below: the text can switch between
// a missing equation and a syntax error while the kind stays Undefined.
void ComputationalNode::SetUndefinedTask() {
    SetSlot(SlotKind::Undefined, GetUndefinedTaskText(), TaskPriority::High);
}

void ComputationalNode::SetUnresolvedTask() {
    if (slotKind_ == SlotKind::Unresolved) return;
    SetSlot(SlotKind::Unresolved, Text("unresolvedVariable"), TaskPriority::Normal);
}

void ComputationalNode::SetDisconnectedTask() {
    if (slotKind_ == SlotKind::Disconnected) return;
    SetSlot(SlotKind::Disconnected, Text("disconnectedVariable"), TaskPriority::High);
}

void ComputationalNode::SetInconsistentTask() {
    // Spelled first, because it throws for a consistent state and must do so before any entry is
    // touched.
    std::string text = SpellConsistencyState();
    if (inconsistent_) {
        inconsistent_->SetText(std::move(text));
        return;
    }
    if (Tasks::TaskList* list = TaskListOrNull())
        inconsistent_ = list->Add(TaskCategory::Warning, TaskPriority::Normal, GetTaskSource(), std::move(text));
}

// A projector that goes from defined but unconnected, to connected but unresolved, to resolved
// moves the entry from Disconnected at high priority to Unresolved at normal priority and then
// removes it. A missing projector is treated like an undefined one.
void ComputationalNode::CheckComputable() {
    if (!inSolution_) return;
    Variables::VariableProjector* projector = ProjectorOrNull();
    if (projector != nullptr && projector->IsDefined()) {
        if (IsDisconnected())
            SetDisconnectedTask();
        else if (IsUnresolved())
            SetUnresolvedTask();
        else
            RemoveSlot();
        return;
    }
    SetUndefinedTask();
}

void ComputationalNode::CheckInconsistent() {
    if (!inSolution_) return;
    if (IsInconsistent()) {
        SetInconsistentTask();
        return;
    }
    // Reached when the parameters agree again, and also when the projector is no longer defined.
    if (!inconsistent_) return;
    std::shared_ptr<Tasks::Task> task = std::exchange(inconsistent_, nullptr);
    if (Tasks::TaskList* list = TaskListOrNull()) list->Remove(task.get());
}

void ComputationalNode::ClearTasks() {
    if (!inSolution_) return;
    RemoveSlot();
    if (!inconsistent_) return;
    std::shared_ptr<Tasks::Task> task = std::exchange(inconsistent_, nullptr);
    if (Tasks::TaskList* list = TaskListOrNull()) list->Remove(task.get());
}

// ---- reactions ----

void ComputationalNode::VariableNameChanged() {
    // Both entries are about the same variable, so both get the new source.
    if (slot_) slot_->SetSource(GetTaskSource());
    if (inconsistent_) inconsistent_->SetSource(GetTaskSource());
}

void ComputationalNode::ProjectorEnabledChanged() {
    // Decided by asking IsObservable again, since the event itself does not tell whether a
    // projected variable is there.
    if (IsObservable()) {
        CheckComputable();
        CheckInconsistent();
    } else {
        ClearTasks();
    }
}

void ComputationalNode::Subscribe() {
    const Variables::VariablePtr& variable = Variable();
    if (!variable) return;
    // Made before the projector is looked up, so a variable without one still reports its renames.
    nameChanged_ = variable->NameChanged().Subscribe([this](Variables::Variable&) { VariableNameChanged(); });
    Variables::VariableProjector* projector = ProjectorOrNull();
    if (projector == nullptr) return;
    // Resolution and connection play no part in IsInconsistent, so these two events need only the
    // computability check; definedness below needs both.
    auto computable = [this](Variables::VariableProjector&) {
        if (IsObservable()) CheckComputable();
    };
    resolvedChanged_ = projector->ResolvedChanged().Subscribe(computable);
    connectedChanged_ = projector->ConnectedChanged().Subscribe(computable);
    definedChanged_ = projector->DefinedChanged().Subscribe([this](Variables::VariableProjector&) {
        if (!IsObservable()) return;
        CheckComputable();
        CheckInconsistent();
    });
    // Not guarded by IsObservable like the others, because losing observability is what must clear
    // the tasks.
    enabledChanged_ =
        projector->EnabledChanged().Subscribe([this](Variables::VariableProjector&) { ProjectorEnabledChanged(); });
}

void ComputationalNode::Unsubscribe() {
    nameChanged_.Dispose();
    resolvedChanged_.Dispose();
    connectedChanged_.Dispose();
    definedChanged_.Dispose();
    enabledChanged_.Dispose();
}

void ComputationalNode::OnSolutionEnter(const Graphs::EventArgs& e) {
    ConsistentNode::OnSolutionEnter(e);
    // Set before the checks, which would return at once otherwise, as would IsObservable.
    inSolution_ = true;
    if (!IsObservable()) return;
    CheckComputable();
    CheckInconsistent();
}

void ComputationalNode::OnSolutionLeave(const Graphs::EventArgs& e) {
    ConsistentNode::OnSolutionLeave(e);
    // Must come before the flag is cleared, or ClearTasks would return and leave the entries in
    // the list.
    ClearTasks();
    inSolution_ = false;
}

void ComputationalNode::OnVariableChanging() {
    ConsistentNode::OnVariableChanging();
    // The handlers hang on the old variable and its projector, so they are dropped before the new
    // variable is in place.
    Unsubscribe();
}

void ComputationalNode::OnVariableChanged() {
    Subscribe();
    if (IsObservable()) {
        CheckComputable();
        CheckInconsistent();
    } else {
        // Entries written for the previous variable would otherwise stay when the new one is not
        // observable.
        ClearTasks();
    }
    ConsistentNode::OnVariableChanged();
}

}  // namespace Corvanta::Diagrams::Nodes
