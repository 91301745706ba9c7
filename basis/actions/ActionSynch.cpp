/*
 * Logs a cut into each given history unless both share a root; with one null logger, the other is
 * still cut.
 */
#include "basis/actions/ActionSynch.h"

#include <memory>

#include "basis/actions/Action.h"

namespace Corvanta::Actions {

void ActionSynch::Synchronize(IActionLogger* first, IActionLogger* second) {
    if (!first && !second) return;
    if (first && second && &first->RootLogger() == &second->RootLogger()) return;
    if (first) first->Log(std::make_shared<CutAction>());
    if (second) second->Log(std::make_shared<CutAction>());
}

}  // namespace Corvanta::Actions
