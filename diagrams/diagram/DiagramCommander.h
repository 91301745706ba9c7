#pragma once
// The edit commands of one diagram: cut, copy, paste, delete and select
// all, over the shared clipboard (DiagramBuffer).
//
// Each command is a Base::ICommand whose CanExecute is the commander's flag
// for it and whose CanExecuteChanged is raised only when that flag flips.
// Cut, copy and delete need a selection, select all a node left unselected,
// paste a non-empty clipboard; none of them while editing is blocked
// (SuspendEdit, nested; while blocked, the shown graph's undo and redo are
// held back too).  The selection flags follow the shown graph; without one
// they are off; the paste flag follows the clipboard's nodes.
//
// The history held back is the one the commander suspended, kept with it:
// a resume gives back that one, whatever graph is shown by then.  While
// blocked, showing a graph of another history hands the hold over to it,
// and a commander that goes while blocked gives its hold back.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "basis/base/Command.h"
#include "basis/base/Event.h"
#include "diagrams/diagram/Diagram.h"
#include "diagrams/diagram/DiagramBuffer.h"

namespace Corvanta::Actions {
class ActionLogger;
}

namespace Corvanta::Diagrams::Operations {
class IOperationActionRegister;
}

namespace Corvanta::Diagrams::Controls {

class DiagramCommander;

// One command of the commander.
class DiagramCommand final : public Base::ICommand {
public:
    DiagramCommand(const bool& flag, std::function<void()> operation)
        : flag_(&flag), operation_(std::move(operation)) {}
    bool CanExecute() const override { return *flag_; }

protected:
    void ExecuteCore() override { operation_(); }

private:
    friend class DiagramCommander;
    void Changed() const { RaiseCanExecuteChanged(); }

    const bool* flag_;
    std::function<void()> operation_;
};

class DiagramCommander {
public:
    using CommanderEvent = Base::Event<DiagramCommander&>;

    // The buffer defaults to DiagramBuffer::Instance(); both must outlive
    // the commander.
    explicit DiagramCommander(Controls::Diagram& diagram);
    DiagramCommander(Controls::Diagram& diagram, DiagramBuffer& buffer);
    DiagramCommander(const DiagramCommander&) = delete;
    DiagramCommander& operator=(const DiagramCommander&) = delete;
    ~DiagramCommander();

    DiagramCommand& Cut() noexcept { return cut_; }
    DiagramCommand& Copy() noexcept { return copy_; }
    DiagramCommand& Paste() noexcept { return paste_; }
    DiagramCommand& Delete() noexcept { return delete_; }
    DiagramCommand& SelectAll() noexcept { return selectAll_; }

    bool BlocksEdit() const noexcept { return suspension_ != 0; }
    // Expires with the commander.
    std::weak_ptr<void> Life() const noexcept { return life_; }
    CommanderEvent& BlocksEditChanged() noexcept { return blocksEditChanged_; }
    // Recomputes every flag (the selection flags only while a graph is shown).
    void Update();
    void SuspendEdit();
    // A resume without a matching suspend is written to stderr and ignored.
    void ResumeEdit();
    // Ends the subscription to the diagram and gives back a held history.
    void Dispose();

    // The operations behind the commands, run whatever the flags say.
    // Without a shown graph they fail (InvalidOperationException) and
    // change nothing.
    void CutSelection();
    void CopySelection();
    void PasteBuffer();
    void DeleteSelection();
    void SelectAllNodes();

    // The offset that centres a group with bounds on the visible centre, on
    // the 5-unit grid (halves to even).
    static Geometric::Point PasteOffset(Geometric::Point visibleCenter,
                                        const Geometric::Rect& bounds);
    // The moving protocol of a paste: every node that is an IDiagramNode
    // with a movable geometric component, phase by phase over all of them.
    static void MoveNodes(const Graphs::NodeRange& nodes, Geometric::Point offset);

private:
    Graphs::Graph& ShownGraph() const;
    void CopyToBuffer(Graphs::Graph& graph);
    void Set(bool& flag, bool value, const DiagramCommand& command);
    void UpdateSelectionFlags();
    void UpdatePasteFlag();
    void FollowGraph();
    void HoldHistory();
    void ReleaseHistory();

    Controls::Diagram* diagram_;
    DiagramBuffer* buffer_;
    std::int32_t suspension_ = 0;
    // The history suspended while editing is blocked, and the register it
    // was reached through: the log is resumed only while that still lives.
    Actions::ActionLogger* heldLog_ = nullptr;
    std::weak_ptr<Operations::IOperationActionRegister> heldOwner_;
    bool canCut_ = false, canCopy_ = false, canPaste_ = false, canDelete_ = false,
         canSelectAll_ = false;
    DiagramCommand cut_, copy_, paste_, delete_, selectAll_;
    CommanderEvent blocksEditChanged_;
    Base::Subscription diagramSubscription_;
    Base::Subscription bufferSubscriptions_[2];
    std::vector<Base::Subscription> graphSubscriptions_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// SuspendEdit while it lives, ResumeEdit when it goes (nothing once the
// commander has gone), so a holder that dies cannot block the commands.
class EditSuspension {
public:
    EditSuspension() = default;
    explicit EditSuspension(DiagramCommander& commander);
    EditSuspension(EditSuspension&& other) noexcept
        : commander_(std::exchange(other.commander_, nullptr)), life_(std::move(other.life_)) {}
    EditSuspension& operator=(EditSuspension&& other) noexcept;
    EditSuspension(const EditSuspension&) = delete;
    EditSuspension& operator=(const EditSuspension&) = delete;
    ~EditSuspension() { Release(); }

    bool IsHeld() const noexcept { return commander_ != nullptr; }
    void Release() noexcept;

private:
    DiagramCommander* commander_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace Corvanta::Diagrams::Controls
