#pragma once
// The names of the undo steps that diagram input opens, as the undo menu
// shows them.
#include "basis/base/StringTable.h"

namespace Corvanta::Diagrams::Controls {

// Keys: "moving" (a drag of the selection), "prototyping" (the toolbox's
// node placed on the diagram).
const Base::StringTable& InteractionTexts();

}  // namespace Corvanta::Diagrams::Controls
