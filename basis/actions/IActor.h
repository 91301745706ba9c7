#pragma once
// Something that hands the undoable actions it makes to whoever listens,
// instead of logging them itself: an owner subscribes and logs them where
// they belong.  Disposing the subscription removes the handler.
#include "basis/actions/ActionRecorder.h"
#include "basis/base/Event.h"

namespace Corvanta::Actions {

class IActor {
public:
    virtual ~IActor() = default;
    virtual Base::Subscription ActionHappened(ActionEventHandler handler) = 0;
};

}  // namespace Corvanta::Actions
