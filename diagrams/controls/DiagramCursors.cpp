#include "diagrams/controls/DiagramCursors.h"

#include <array>

namespace Corvanta::Diagrams::Controls::DiagramCursors {

const QCursor& Get(DiagramCursor kind) {
    // In the order of DiagramCursor; Qt's two diagonal sizing shapes serve
    // the four corners (top-left and bottom-right share one).
    static const std::array<QCursor, 9> cursors{
        QCursor(Qt::ArrowCursor),    QCursor(Qt::SizeVerCursor),   QCursor(Qt::SizeHorCursor),
        QCursor(Qt::SizeAllCursor),  QCursor(Qt::SizeBDiagCursor), QCursor(Qt::SizeFDiagCursor),
        QCursor(Qt::SizeFDiagCursor), QCursor(Qt::SizeBDiagCursor), QCursor(Qt::CrossCursor),
    };
    const auto index = static_cast<std::size_t>(kind);
    return index < cursors.size() ? cursors[index] : cursors[0];
}

}  // namespace Corvanta::Diagrams::Controls::DiagramCursors
