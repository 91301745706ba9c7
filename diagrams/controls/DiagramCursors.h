#pragma once
// The toolkit's cursors for the diagram cursor kinds: the eight standard
// shapes, made once on first use (the UI thread).
#include <QCursor>

#include "diagrams/diagram/DiagramComponent.h"

namespace Corvanta::Diagrams::Controls {

namespace DiagramCursors {
// The standard cursor of a kind; None gives the arrow.
const QCursor& Get(DiagramCursor kind);
}  // namespace DiagramCursors

}  // namespace Corvanta::Diagrams::Controls
