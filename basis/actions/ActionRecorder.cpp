/*
 * Forwards actions to the inner logger and raises one started and one completed event for each
 * outermost group or lone action. depth_ counts open brackets, and state_ tells whether an
 * announced record is under way; while one is, further actions are passed on without events of
 * their own.
 */
#include "basis/actions/ActionRecorder.h"

#include "basis/actions/Action.h"
#include "basis/base/Errors.h"

namespace Corvanta::Actions {

namespace {
// Runs on every path out of a scope.
template <class F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    Finally(const Finally&) = delete;
    // Destructors are noexcept by default, so a callable that throws here ends the program.
    ~Finally() { f_(); }

private:
    F f_;
};
}  // namespace

void ActionRecorder::ResumeLogging() {
    if (suspension_ == 0) throw Base::InvalidOperationException("Logging is not suspended.");
    --suspension_;
}

void ActionRecorder::Log(std::shared_ptr<IAction> action) {
    if (!action) throw Base::ArgumentNullException();
    if (suspension_ != 0) {
        action->Dispose();
        return;
    }
    Record(action);
}

void ActionRecorder::Record(const std::shared_ptr<IAction>& action) {
    if (IsOpeningBracket(*action)) {
        // For open, open, close, close the depth runs 1, 2, 1, 0: the first open raises started
        // and the last close raises completed.
        ++depth_;
        if (depth_ == 1 && state_ == State::Idle) {
            state_ = State::Group;
            try {
                logger_->Log(action);
            } catch (...) {
                // The logger did not take the bracket, so state and depth go back; otherwise later
                // actions would count as nested and go unannounced.
                state_ = State::Idle;
                --depth_;
                throw;
            }
            started_.Raise(this, ActionEventArgs(action));
        } else {
            try {
                logger_->Log(action);
            } catch (...) {
                --depth_;
                throw;
            }
        }
        return;
    }
    if (IsClosingBracket(*action)) {
        // A close of a group that this recorder did not see open is the
        // inner logger's to judge.
        if (depth_ == 0) {
            logger_->Log(action);
            return;
        }
        // Runs after the close is logged, so actions logged by completed handlers still see the
        // group as open and raise no further events.
        Finally decrement([this] { --depth_; });
        if (depth_ == 1 && state_ == State::Group) {
            Finally idle([this] { state_ = State::Idle; });
            try {
                completed_.Raise(this, ActionEventArgs(action));
            } catch (...) {
                logger_->Log(action);  // the group is closed whatever a listener does
                throw;
            }
            logger_->Log(action);
        } else {
            logger_->Log(action);
        }
        return;
    }
    if (action->IsPrepend() || action->IsAppend() || depth_ != 0 || state_ != State::Idle) {
        logger_->Log(action);
        return;
    }
    // Set before the events, so that a handler which logs through this recorder does not start
    // another record. A group opened by such a handler reaches depth 1 in state Single and is
    // forwarded silently too.
    state_ = State::Single;
    Finally idle([this] { state_ = State::Idle; });
    ActionEventArgs args(action);
    started_.Raise(this, args);
    logger_->Log(action);
    completed_.Raise(this, args);
}

}  // namespace Corvanta::Actions
