#pragma once
// What the node classes share in drawing: a renderable that shows the
// elements a function makes and removes them when disposed, and (for the
// connectors) the look of a solid brush of a layer colour.
#include <memory>
#include <utility>
#include <vector>

#include "diagrams/primitives/Color.h"
#include "diagrams/rendering/Renderable.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Nodes::ConnectorDrawing {

using Elements = std::vector<std::shared_ptr<Controls::Element>>;

// Removes shown elements from the canvas.  A drawing is removed when its
// node is drawn again, usually long after it was made: in a large diagram its
// elements have left the caches by then, so all of them are fetched before
// the first is removed, and their misses overlap instead of coming one by one.
inline void RemoveShown(const Elements& shown, Controls::Canvas& canvas) {
    for (const auto& e : shown) {
        const char* at = reinterpret_cast<const char*>(e.get());
        __builtin_prefetch(at);
        __builtin_prefetch(at + 64);
    }
    for (const auto& e : shown) Controls::Control::removeProbablyLast(*e, canvas);
}

// make() runs at each showing and gives the elements to add.
template <class Make>
Controls::Renderable Show(Make make) {
    return Controls::Rendering::FromDelegate([make](Controls::Canvas& canvas) {
        Elements shown = make();
        for (const auto& e : shown) canvas.Add(e);
        return Base::Subscription(
            [&canvas, shown = std::move(shown)] { RemoveShown(shown, canvas); });
    });
}

inline Controls::Brush BrushOf(const Primitives::ColorPtr& color) {
    return Controls::ColorModule::toUiColor(color ? *color : *Primitives::ColorModule::Black());
}

// A dash style's lengths, in units of the thickness; none for solid.
inline std::vector<double> DashOf(const Primitives::DashStylePtr& style) {
    std::vector<double> dash;
    if (style)
        for (std::int32_t len : style->Dash()) dash.push_back(len);
    return dash;
}

}  // namespace Corvanta::Diagrams::Nodes::ConnectorDrawing
