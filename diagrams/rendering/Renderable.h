#pragma once
// A Renderable is a drawing that can be shown on a canvas: Show draws into
// the canvas and returns the subscription that removes what was drawn
// (disposing it, or dropping it, removes the drawing).  Node components
// return them from Render and RenderSelection; the diagram editor shows them
// in the view's content canvas.
//
// Base::Subscription is move-only, so it cannot sit in a std::any (a node's
// Tags dictionary) by itself: hold it in a shared or counted block.
#include <functional>
#include <memory>

#include "basis/base/Event.h"
#include "diagrams/rendering/Canvas.h"

namespace Corvanta::Diagrams::Controls {

using RenderableDelegate = std::function<Base::Subscription(Canvas&)>;

class Renderable {
public:
    // Shows nothing (Rendering::Zero).
    Renderable() = default;
    // The delegate is held by value: a node makes a renderable at every
    // drawing, and a delegate that captures a pointer or two is kept in
    // place, with no heap block of its own.
    explicit Renderable(RenderableDelegate show) : show_(std::move(show)) {}

    Base::Subscription Show(Canvas& canvas) const {
        if (!show_) return {};
        return show_(canvas);
    }
    // Whether it shows nothing (Rendering::Zero).
    bool IsZero() const noexcept { return !show_; }

private:
    RenderableDelegate show_;
};

namespace Rendering {
Renderable FromDelegate(RenderableDelegate show);
// Draws nothing; its subscription does nothing.
Renderable Zero();
// Shows a, then b, on the same canvas; the subscription disposes a's, then b's.
// With one of them Zero, the other itself.
Renderable Combine(Renderable a, Renderable b);
}  // namespace Rendering

}  // namespace Corvanta::Diagrams::Controls
