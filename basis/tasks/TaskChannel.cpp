/*
 * Counts nested suspensions, so that only the outermost Suspend raises suspended_ and only the
 * matching last Resume calls OnResumed.
 */
#include "basis/tasks/TaskChannel.h"

#include "basis/base/Errors.h"

namespace Corvanta::Tasks {

void TaskChannel::Suspend() {
    if (suspension_++ == 0) suspended_.Raise(*this);
}

void TaskChannel::Resume() {
    if (suspension_ == 0)
        throw Base::InvalidOperationException("The task channel is not suspended.");
    if (suspension_-- == 1) OnResumed();
}

}  // namespace Corvanta::Tasks
