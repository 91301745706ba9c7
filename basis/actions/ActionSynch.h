#pragma once
// Keeps two undo histories apart when objects logged in them become
// related: each history is cut, so that no undo reaches across.
#include "basis/actions/IActionLogger.h"

namespace Corvanta::Actions {

class ActionSynch {
public:
    // Nothing for two nulls or two loggers with one root.
    static void Synchronize(IActionLogger* first, IActionLogger* second);
};

}  // namespace Corvanta::Actions
