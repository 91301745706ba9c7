/*
 * Builds renderables from a delegate, from nothing, or from two others whose drawings are then
 * removed through one subscription.
 */
#include "diagrams/rendering/Renderable.h"

#include <utility>

namespace Corvanta::Diagrams::Controls::Rendering {

Renderable FromDelegate(RenderableDelegate show) { return Renderable(std::move(show)); }

Renderable Zero() { return Renderable(); }

Renderable Combine(Renderable a, Renderable b) {
    // A Zero side shows nothing and its subscription does nothing.
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    return Renderable([a = std::move(a), b = std::move(b)](Canvas& canvas) {
        Base::Subscription first = a.Show(canvas);
        Base::Subscription second = b.Show(canvas);
        // The two subscriptions are move-only, so they sit in one shared block, which leaves the
        // lambda that disposes them copyable.
        auto both = std::make_shared<std::pair<Base::Subscription, Base::Subscription>>(
            std::move(first), std::move(second));
        return Base::Subscription([both] {
            both->first.Dispose();
            both->second.Dispose();
        });
    });
}

}  // namespace Corvanta::Diagrams::Controls::Rendering
