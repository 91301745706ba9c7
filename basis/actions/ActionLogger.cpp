/*
 * Records actions in one list split by current_: applied actions up to it, the redo tail after it.
 * Log adds or merges an action, then drops empty or broken groups, settles the redo tail and trims
 * the front; Undo and Redo move current_ across whole units. openDepth_ counts unclosed brackets,
 * and the tail, trimming and modified state are settled only at depth zero. groupStarts_ holds the
 * start of each top-level unit and must change in step with current_ and openDepth_. State changes
 * come first and the change events are raised last.
 */
#include "basis/actions/ActionLogger.h"

#include <exception>

#include "basis/base/Errors.h"

namespace Corvanta::Actions {

ActionLogger::ActionLogger() {
    actions_.reserve(256);
    groupStarts_.reserve(16);
    recovery_.reserve(16);
}

ActionLogger::~ActionLogger() {
    Dispose();
}

void ActionLogger::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const auto& a : Actions()) a->Dispose();
    for (auto& a : recovery_) a->Dispose();
}

void ActionLogger::SuspendLogging() {
    ++suspension_;
}

void ActionLogger::ResumeLogging() {
    if (suspension_ == 0) throw Base::InvalidOperationException("Logging is not suspended.");
    --suspension_;
}

void ActionLogger::Log(std::shared_ptr<IAction> action) {
    if (!action) throw Base::ArgumentNullException();
    // Tested before disposed_, so a suspended logger drops the action quietly even after its
    // disposal, where an unsuspended one throws.
    if (suspension_ != 0) {
        action->Dispose();
        return;
    }
    if (disposed_) {
        action->Dispose();
        throw Base::InvalidOperationException("The action logger is disposed.");
    }
    // Letting this through would take openDepth_ to -1, and the steps that wait for depth zero
    // would no longer run.
    if (openDepth_ == 0 && IsClosingBracket(*action)) {
        action->Dispose();
        throw Base::InvalidOperationException("There is no open group to close.");
    }
    Record(action);
    // A group whose break could not take back every action is still
    // removed; the rest of the steps keep the history consistent.
    std::exception_ptr error;
    try {
        Filter();
    } catch (...) {
        error = std::current_exception();
    }
    // Recover needs the position that Filter leaves behind, and Reduce must count the list after
    // the redo tail has been put back or discarded.
    Recover();
    Reduce();
    CheckRedo();
    CheckUndo();
    CheckModified();
    if (error) std::rethrow_exception(error);
}

void ActionLogger::Record(const std::shared_ptr<IAction>& action) {
    if (current_ + 1 < Count()) DemarkRange(current_ + 1, Count() - current_ - 1);
    // Set only at top level, so for a group it stays at the position before its opening bracket,
    // however many actions follow.
    if (openDepth_ == 0) recoveryIndex_ = current_;
    auto last = Last();
    if (last && last->CanInclude(*action)) {
        Include(action, last);
        return;
    }
    if (last && last->CanModify(*action)) last->Modify(*action);
    Add(action);
}

void ActionLogger::Include(const std::shared_ptr<IAction>& action,
                           const std::shared_ptr<IAction>& last) {
    // Merging changes an action that the redo tail was built on, so the tail cannot come back. If
    // recovery_ holds something, the last action belongs to the new recording and the old tail may
    // still be restored.
    if (recovery_.empty()) {
        DisposeTail();
        recoveryIndex_ = Never;
    }
    last->Include(*action);
    if (last->IsEmpty()) {
        DemarkAt(current_);
        RemoveAt(current_);
        --current_;
        DecreaseGroup();
        if (current_ < recoveryIndex_) recoveryIndex_ = Never;
    }
}

// A redo tail is overwritten slot by slot rather than cut off at once. Each displaced action moves
// to recovery_ in its old order, so Recover can put it back in front of whatever is left of the
// tail.
void ActionLogger::Add(const std::shared_ptr<IAction>& action) {
    if (current_ + 1 < Count()) {
        auto& slot = *Position(current_ + 1);
        recovery_.push_back(std::move(slot));
        slot = action;
    } else {
        actions_.push_back(action);
    }
    // Must run before current_ and openDepth_ move: it tests the depth before this action and
    // records the slot the action has just taken.
    IncreaseGroup();
    ++current_;
    if (IsOpeningBracket(*action))
        ++openDepth_;
    else if (IsClosingBracket(*action))
        --openDepth_;
    else if (IsCut(*action))
        cutPending_ = true;
}

// Looks again after each removal, because that exposes another last action. A group counts as
// empty when its closing bracket directly follows an opening one.
void ActionLogger::Filter() {
    for (;;) {
        auto last = Last();
        if (!last) return;
        bool broken = IsBreak(*last);
        bool empty = IsClosingBracket(*last) && HasPrev() && IsOpeningBracket(*Prev());
        if (!broken && !empty) return;
        Actions::LoggingSuspension guard(*this);
        DoFilter();
    }
}

// Walks backwards from the closing bracket, which raises the depth, to its opening bracket, which
// returns it to the starting value. Nested groups are passed over whole on the way, and each
// action is undone before it is erased.
void ActionLogger::DoFilter() {
    const int depth = openDepth_;
    std::exception_ptr error;
    do {
        auto a = At(current_);
        if (IsOpeningBracket(*a))
            --openDepth_;
        else if (IsClosingBracket(*a))
            ++openDepth_;
        // After a failed undo the rest of the group is discarded unchanged.
        if (!error) {
            try {
                a->Undo();
            } catch (...) {
                error = std::current_exception();
            }
        }
        a->Dispose();
        DemarkAt(current_);
        actions_.erase(Position(current_));
        --current_;
        DecreaseGroup();
    } while (current_ >= 0 && openDepth_ != depth);
    if (error) std::rethrow_exception(error);
}

// Example: with A applied and B, C undone, recoveryIndex_ is 0 when a group opens. Its two
// brackets displace B and C; Filter removes the empty group, current_ is 0 again, and B and C are
// inserted behind A. If anything of the recording stays, current_ differs and the old tail is
// disposed.
void ActionLogger::Recover() {
    if (openDepth_ != 0) return;
    if (current_ == recoveryIndex_) {
        actions_.insert(Position(current_ + 1), recovery_.begin(), recovery_.end());
    } else {
        DisposeTail();
        while (!recovery_.empty()) {
            recovery_.back()->Dispose();
            recovery_.pop_back();
        }
    }
    std::vector<std::shared_ptr<IAction>>().swap(recovery_);
}

void ActionLogger::Reduce() {
    if (openDepth_ != 0) return;
    while (Count() > 0) {
        // Without a cut, the newest unit is kept even if it alone exceeds the limit. A unit at the
        // front that starts with an append action goes too, since the unit it was chained to is
        // gone.
        if (!cutPending_ && !At(0)->IsAppend() &&
            (GroupCount() < 2 || limit_ <= 0 || Count() <= limit_))
            break;
        Actions::LoggingSuspension guard(*this);
        DoReduce();
    }
    cutPending_ = false;
}

void ActionLogger::DoReduce() {
    int balance = 0;
    int n = 0;
    do {
        const auto& a = At(n);
        if (IsOpeningBracket(*a))
            ++balance;
        else if (IsClosingBracket(*a))
            --balance;
        a->Dispose();
        ++n;
    } while (balance > 0 && n < Count());
    if (savedIndex_ >= 0) savedIndex_ = savedIndex_ < n ? Never : savedIndex_ - n;
    DropFront(n);
    // A saved mark at -1 meant the state before the first action; once units are dropped, -1
    // stands for a later state, so the mark is given up.
    if (savedIndex_ < 0) savedIndex_ = Never;
    current_ -= n;
}

void ActionLogger::DropFront(int n) {
    for (int i = 0; i < n; ++i) Position(i)->reset();
    head_ += static_cast<std::size_t>(n);
    if (groupHead_ < groupStarts_.size()) ++groupHead_;
    if (head_ > actions_.size() - head_) {
        actions_.erase(actions_.begin(), Position(0));
        // Starts count from the beginning of actions_, so they shift by the erased length: with
        // head_ 3, a start at 3 becomes 0. This has to happen before head_ is cleared.
        for (std::size_t g = groupHead_; g < groupStarts_.size(); ++g) groupStarts_[g] -= head_;
        head_ = 0;
    }
    if (groupHead_ > groupStarts_.size() - groupHead_) {
        groupStarts_.erase(groupStarts_.begin(),
                           groupStarts_.begin() + static_cast<std::ptrdiff_t>(groupHead_));
        groupHead_ = 0;
    }
}

void ActionLogger::Undo() {
    if (!canUndo_) Base::ThrowAssertion("CanUndo");
    std::exception_ptr error;
    {
        Actions::LoggingSuspension guard(*this);
        ++replaying_;
        try {
            DoUndo();
        } catch (...) {
            error = std::current_exception();
        }
        --replaying_;
    }
    // The flags are brought up to date even after a failure, because the rollback may have emptied
    // the history.
    CheckRedo();
    CheckUndo();
    CheckModified();
    if (error) std::rethrow_exception(error);
}

void ActionLogger::Redo() {
    if (!canRedo_) Base::ThrowAssertion("CanRedo");
    std::exception_ptr error;
    {
        Actions::LoggingSuspension guard(*this);
        ++replaying_;
        try {
            DoRedo();
        } catch (...) {
            error = std::current_exception();
        }
        --replaying_;
    }
    CheckUndo();
    CheckRedo();
    CheckModified();
    if (error) std::rethrow_exception(error);
}

namespace {
int DepthAfterUndo(const IAction& a, int depth) {
    if (IsOpeningBracket(a)) return depth - 1;
    if (IsClosingBracket(a)) return depth + 1;
    return depth;
}
int DepthAfterRedo(const IAction& a, int depth) {
    if (IsOpeningBracket(a)) return depth + 1;
    if (IsClosingBracket(a)) return depth - 1;
    return depth;
}
}  // namespace

// An undo step covers whole units.  When an action fails, the actions that
// this step took back are redone, so that no group is left half undone; if
// even that fails the history is dropped.
void ActionLogger::DoUndo() {
    if (!HasLast()) return;
    int done = 0;
    bool chain = false;
    do {
        auto a = Last();
        int depth = DepthAfterUndo(*a, openDepth_);
        // Undoing a closing bracket raises the depth and undoing an opening one lowers it, so for
        // Open, X, Close the depth runs 1, 1, 0 and the loop cannot stop inside the group. At
        // zero, an append action pulls in the unit before it.
        chain = depth == 0 ? a->IsAppend() : true;
        try {
            a->Undo();
        } catch (...) {
            try {
                for (; done > 0; --done) {
                    auto b = Next();
                    int d = DepthAfterRedo(*b, openDepth_);
                    b->Redo();
                    IncreaseGroup();
                    ++current_;
                    openDepth_ = d;
                }
            } catch (...) {
                Reset();
            }
            // Rethrows the error of the undo itself, even when the rollback failed as well.
            throw;
        }
        // The depth is set first, since DecreaseGroup removes a start only when the action just
        // undone began a top-level unit.
        openDepth_ = depth;
        --current_;
        DecreaseGroup();
        ++done;
    } while (HasLast() && (chain || Last()->IsPrepend()));
}

void ActionLogger::DoRedo() {
    if (!HasNext()) return;
    int done = 0;
    bool chain = false;
    do {
        auto a = Next();
        int depth = DepthAfterRedo(*a, openDepth_);
        // Mirrors DoUndo: at depth zero a prepend action pulls in the next unit, and the loop
        // condition also takes a following unit that begins with an append action.
        chain = depth == 0 ? a->IsPrepend() : true;
        try {
            a->Redo();
        } catch (...) {
            try {
                for (; done > 0; --done) {
                    auto b = Last();
                    int d = DepthAfterUndo(*b, openDepth_);
                    b->Undo();
                    openDepth_ = d;
                    --current_;
                    DecreaseGroup();
                }
            } catch (...) {
                Reset();
            }
            throw;
        }
        IncreaseGroup();
        ++current_;
        openDepth_ = depth;
        ++done;
    } while (HasNext() && (chain || Next()->IsAppend()));
}

void ActionLogger::Clear() {
    // The opening brackets of groups still open are kept.
    std::vector<std::shared_ptr<IAction>> open;
    if (openDepth_ > 0) {
        // Stops at current_, because brackets in the redo tail are not open. For Open, A, Open, B
        // both opening brackets are kept, so the new depth equals the new count, 2, and the outer
        // one is the single group start.
        for (int i = 0; i <= current_ && i < Count(); ++i) {
            const auto& a = At(i);
            if (IsOpeningBracket(*a))
                open.push_back(a);
            else if (IsClosingBracket(*a) && !open.empty())
                open.pop_back();
        }
    }
    for (int i = Count() - 1; i >= 0; --i) {
        const auto& a = At(i);
        bool kept = false;
        for (const auto& o : open) kept = kept || o == a;
        if (!kept) a->Dispose();
    }
    actions_ = std::move(open);
    head_ = 0;
    groupStarts_.clear();
    groupHead_ = 0;
    if (!actions_.empty()) groupStarts_.push_back(0);
    current_ = Count() - 1;
    savedIndex_ = -1;
    if (openDepth_ > 0) {
        openDepth_ = Count();
        for (auto& a : recovery_) a->Dispose();
        std::vector<std::shared_ptr<IAction>>().swap(recovery_);
        recoveryIndex_ = -1;
        cutPending_ = false;
    }
    CheckRedo();
    CheckUndo();
    CheckModified();
}

void ActionLogger::Reset() {
    for (const auto& a : Actions()) a->Dispose();
    for (auto& a : recovery_) a->Dispose();
    actions_.clear();
    head_ = 0;
    recovery_.clear();
    groupStarts_.clear();
    groupHead_ = 0;
    current_ = -1;
    openDepth_ = 0;
    recoveryIndex_ = -1;
    // Unlike Clear, which marks the emptied position as saved, this leaves no saved position:
    // after a failed rollback the project's state matches none.
    savedIndex_ = Never;
    cutPending_ = false;
}

void ActionLogger::ResetModified() {
    savedIndex_ = current_;
    CheckModified();
}

void ActionLogger::SuspendUndo() {
    if (undoSuspension_++ == 0) CheckUndo();
}
void ActionLogger::ResumeUndo() {
    if (undoSuspension_ == 0) throw Base::InvalidOperationException("Undo is not suspended.");
    if (--undoSuspension_ == 0) CheckUndo();
}
void ActionLogger::SuspendRedo() {
    if (redoSuspension_++ == 0) CheckRedo();
}
void ActionLogger::ResumeRedo() {
    if (redoSuspension_ == 0) throw Base::InvalidOperationException("Redo is not suspended.");
    if (--redoSuspension_ == 0) CheckRedo();
}

void ActionLogger::IncreaseGroup() {
    if (openDepth_ == 0) groupStarts_.push_back(head_ + static_cast<std::size_t>(current_ + 1));
}

// The reverse of IncreaseGroup, called after current_ and openDepth_ have stepped back. A mismatch
// means the starts and the list have drifted apart, so it throws instead of removing the wrong
// start.
void ActionLogger::DecreaseGroup() {
    if (openDepth_ != 0) return;
    if (GroupCount() == 0 ||
        groupStarts_.back() != head_ + static_cast<std::size_t>(current_ + 1))
        throw Base::InvalidOperationException(
            "The group start does not match the position vacated.");
    groupStarts_.pop_back();
}

void ActionLogger::DemarkAt(int p) {
    if (savedIndex_ == p)
        savedIndex_ = Never;
    else if (savedIndex_ > p)
        --savedIndex_;
}

// Example: removing 2 entries from position 3 loses a mark at 3 or 4, turns 5 into 3 and leaves 2
// alone.
void ActionLogger::DemarkRange(int p, int n) {
    if (savedIndex_ >= p && savedIndex_ < p + n)
        savedIndex_ = Never;
    else if (savedIndex_ >= p + n)
        savedIndex_ -= n;
}

void ActionLogger::RemoveAt(int p) {
    At(p)->Dispose();
    actions_.erase(Position(p));
}

void ActionLogger::DisposeTail() {
    while (Count() > current_ + 1) {
        actions_.back()->Dispose();
        actions_.pop_back();
    }
}

void ActionLogger::CheckUndo() {
    bool value = (openDepth_ != 0 || undoSuspension_ != 0) ? false : HasLast();
    if (value != canUndo_) {
        canUndo_ = value;
        canUndoChanged_.Raise(*this);
    }
}

void ActionLogger::CheckRedo() {
    bool value = (openDepth_ != 0 || redoSuspension_ != 0) ? false : HasNext();
    if (value != canRedo_) {
        canRedo_ = value;
        canRedoChanged_.Raise(*this);
    }
}

// Inside an open group the old value stands, so listeners are told once, when the outermost group
// has closed.
void ActionLogger::CheckModified() {
    if (openDepth_ != 0) return;
    bool value = savedIndex_ != current_;
    if (value != modified_) {
        modified_ = value;
        modifiedChanged_.Raise(*this);
    }
}

}  // namespace Corvanta::Actions
