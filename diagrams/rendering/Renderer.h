#pragma once
// The two drag renderers: the rubber-band selection frame and the moving
// preview of a selection.  Each starts at once and returns; a small state
// object, kept alive by its own subscriptions to the pointer's moves, exit
// and cancel, follows the drag until exit or cancel fires, then cleans up
// (releases the capture, removes what it drew) and calls back.  If it is
// dropped before that (its sources are gone), it cleans up without calling
// back.
//
// Pointer positions are those of the InputSource: the coordinates of the
// canvas drawn into.  The canvas and the pointer are held weakly.
#include <functional>
#include <memory>
#include <vector>

#include "diagrams/rendering/Canvas.h"
#include "diagrams/rendering/InputSource.h"
#include "diagrams/rendering/Observable.h"
#include "diagrams/rendering/Renderable.h"

namespace Corvanta::Diagrams::Controls::Renderer {

// (min(x0, x), min(y0, y), |x - x0|, |y - y0|)
Rect FrameRectangle(Point start, Point pointer) noexcept;

// Draws a black frame dashed (3, 4), thickness 1, from start to the pointer
// and captures the pointer.  Exit: release the capture, remove the frame,
// onSelect(the frame from the exit event's position).  Cancel: the same
// clean-up, then onCancel().
void showSelectionFrame(const std::shared_ptr<Canvas>& canvas, Point start,
                        const std::shared_ptr<InputSource>& pointer,
                        const Observable<PointerEvent>& exit,
                        const Observable<PointerEvent>& cancel,
                        std::function<void(const Rect&)> onSelect, std::function<void()> onCancel);

// Shows the renderables, in list order, on one new child canvas of canvas
// and captures the pointer.  Each move sets the child's translation to the
// snapped offset (Stepper::Step of the pointer minus start) and calls
// onMove(dx, dy) when that offset differs from the last (which starts at
// (0, 0)); nothing is drawn again.  Exit: release the capture, remove the
// child canvas, dispose the renderables' subscriptions in list order, then
// onComplete().  Cancel: the same clean-up, then onCancel().
void moveSelection(std::vector<Renderable> renderables, const std::shared_ptr<Canvas>& canvas,
                   Point start, const std::shared_ptr<InputSource>& pointer,
                   const Observable<PointerEvent>& exit, const Observable<PointerEvent>& cancel,
                   std::function<void(double dx, double dy)> onMove,
                   std::function<void()> onComplete, std::function<void()> onCancel);

}  // namespace Corvanta::Diagrams::Controls::Renderer
