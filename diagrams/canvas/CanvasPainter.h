#pragma once
// Paints a display list (Canvas) with QPainter, in one pass, onto any paint
// device: a view's viewport, a QImage, a printer.
//
// The painter's current transform maps the canvas's coordinates onto the
// device (a view sets its diagram transform first).  Elements whose bounds
// lie outside the painter's clip (or, without a clip, outside the device)
// are skipped, and so are those with coordinates that are not finite.
//
// Shapes follow the toolkit rules the node classes are written for:
// rectangle and ellipse outlines lie inside their box (the box is deflated
// by half the thickness); thickness 0 (or no stroke brush) draws no outline;
// dash lengths are in units of the thickness and an odd dash list is
// repeated once to make pairs; ends are flat, corners mitred (limit 10);
// polygons and paths fill even-odd; texts are drawn from the top left of
// their box in their Fill colour, font sizes in diagram pixels.
#include <cstddef>

#include <QPainter>
#include <QTransform>

#include "diagrams/rendering/Canvas.h"

class QPaintDevice;

namespace Corvanta::Diagrams::Controls {

class CanvasPainter {
public:
    // Returns the number of shapes drawn (culled and skipped ones not
    // counted).  The painter's state is the same afterwards.
    static std::size_t Paint(QPainter& painter, const Canvas& canvas);
    // Opens a painter on device with transform (canvas to device) and paints.
    static std::size_t Paint(QPaintDevice& device, const Canvas& canvas,
                             const QTransform& transform = QTransform());
};

}  // namespace Corvanta::Diagrams::Controls
