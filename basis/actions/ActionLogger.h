#pragma once
// The undo/redo history of a project.  One user command is one group: an
// opening bracket, the command's actions and a closing bracket; whole groups
// are undone and redone.  Actions that absorb their successors are merged,
// groups that came to nothing or were broken off are thrown away, the redo
// history is restored when a new recording left nothing behind, at most
// 20000 actions are kept, and the saved position is tracked.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"

namespace Corvanta::Actions {

class ActionLogger : public IActionLogger {
public:
    using Handler = std::function<void(ActionLogger& sender)>;
    static constexpr int DefaultLimit = 20000;

    ActionLogger();
    ~ActionLogger() override;
    ActionLogger(const ActionLogger&) = delete;
    ActionLogger& operator=(const ActionLogger&) = delete;

    IActionLogger& RootLogger() override { return *this; }
    bool IsLogging() const override { return true; }
    bool IsRecording() const override { return suspension_ == 0; }
    bool IsInteractive() const override { return suspension_ == 0; }
    // While logging is suspended the action is disposed.  A closing bracket
    // without an open group is refused with an invalid-operation error.
    void Log(std::shared_ptr<IAction> action) override;
    void SuspendLogging() override;
    // A resume without a suspension is refused.
    void ResumeLogging() override;
    int SuspensionCount() const noexcept { return suspension_; }

    // Take back or repeat one top-level unit and the units chained to it.
    // Without anything to undo or redo they fail ("CanUndo", "CanRedo") and
    // change nothing.
    void Undo();
    void Redo();
    // True while Undo or Redo replays the history.  Not the same as logging
    // being suspended: an editor that suspends its own tracking must still
    // tell an undo of its operation from its own work.
    bool IsReplaying() const noexcept { return replaying_ > 0; }
    // Empties the history.  A group that is open stays open, so that its
    // later actions and its closing bracket or break still work.
    void Clear();

    bool CanUndo() const noexcept { return canUndo_; }
    bool CanRedo() const noexcept { return canRedo_; }
    bool Modified() const noexcept { return modified_; }
    Base::Subscription CanUndoChanged(Handler h) { return canUndoChanged_.Subscribe(std::move(h)); }
    Base::Subscription CanRedoChanged(Handler h) { return canRedoChanged_.Subscribe(std::move(h)); }
    Base::Subscription ModifiedChanged(Handler h) {
        return modifiedChanged_.Subscribe(std::move(h));
    }
    // The current position is the saved one.
    void ResetModified();

    void SuspendUndo();
    void ResumeUndo();
    void SuspendRedo();
    void ResumeRedo();

    bool HasLast() const noexcept { return current_ >= 0 && current_ < Count(); }
    bool HasNext() const noexcept { return current_ + 1 >= 0 && current_ + 1 < Count(); }
    bool HasPrev() const noexcept { return current_ >= 1 && current_ < Count(); }
    std::shared_ptr<IAction> Last() const { return HasLast() ? At(current_) : nullptr; }
    std::shared_ptr<IAction> Next() const { return HasNext() ? At(current_ + 1) : nullptr; }
    std::shared_ptr<IAction> Prev() const { return HasPrev() ? At(current_ - 1) : nullptr; }

    // The history as it stands: applied actions, then the redo tail.  The
    // view is valid until the next change of the history.
    std::span<const std::shared_ptr<IAction>> Actions() const noexcept {
        return {actions_.data() + head_, actions_.size() - head_};
    }
    int CurrentIndex() const noexcept { return current_; }
    int OpenDepth() const noexcept { return openDepth_; }

    void Dispose();

private:
    static constexpr int Never = std::numeric_limits<std::int32_t>::min();

    int Count() const noexcept { return static_cast<int>(actions_.size() - head_); }
    const std::shared_ptr<IAction>& At(int i) const {
        return actions_[head_ + static_cast<std::size_t>(i)];
    }
    auto Position(int i) { return actions_.begin() + static_cast<std::ptrdiff_t>(head_ + i); }
    int GroupCount() const noexcept {
        return static_cast<int>(groupStarts_.size() - groupHead_);
    }

    void Record(const std::shared_ptr<IAction>& action);
    void Include(const std::shared_ptr<IAction>& action, const std::shared_ptr<IAction>& last);
    void Add(const std::shared_ptr<IAction>& action);
    void Filter();
    void DoFilter();
    void Recover();
    void Reduce();
    void DoReduce();
    void DoUndo();
    void DoRedo();
    void IncreaseGroup();
    void DecreaseGroup();
    void DropFront(int n);
    void DemarkAt(int p);
    void DemarkRange(int p, int n);
    void CheckUndo();
    void CheckRedo();
    void CheckModified();
    void RemoveAt(int p);
    void DisposeTail();
    void Reset();

    // A full history drops its oldest unit with every new one, so the front
    // is dropped by moving head_ past it (the slots are emptied), and the
    // vectors are compacted only once the dropped part outgrows the kept
    // one: constant time per action.  Group starts are positions in
    // actions_ (head_ included), so dropping the front leaves them valid.
    std::vector<std::shared_ptr<IAction>> actions_;
    std::size_t head_ = 0;
    std::vector<std::size_t> groupStarts_;
    std::size_t groupHead_ = 0;
    std::vector<std::shared_ptr<IAction>> recovery_;
    Base::Event<ActionLogger&> canRedoChanged_;
    Base::Event<ActionLogger&> canUndoChanged_;
    Base::Event<ActionLogger&> modifiedChanged_;
    int limit_ = DefaultLimit;
    int openDepth_ = 0;
    int suspension_ = 0;
    int replaying_ = 0;
    int current_ = -1;
    int recoveryIndex_ = -1;
    int savedIndex_ = -1;
    int redoSuspension_ = 0;
    int undoSuspension_ = 0;
    bool disposed_ = false;
    bool cutPending_ = false;
    bool canRedo_ = false;
    bool canUndo_ = false;
    bool modified_ = false;
};

// Whether the history that `logger` logs into (its root) is undoing or
// redoing a step; false for a root that is no history.
inline bool IsReplaying(IActionLogger& logger) {
    const auto* history = dynamic_cast<const ActionLogger*>(&logger.RootLogger());
    return history != nullptr && history->IsReplaying();
}

}  // namespace Corvanta::Actions
