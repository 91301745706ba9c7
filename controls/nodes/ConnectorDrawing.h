#pragma once
// What the node classes share in drawing: a renderable that shows the
// elements a function makes and removes them when disposed, and (for the
// connectors) the look of a solid brush of a layer colour.
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "diagrams/geometric/GeometricInterfaces.h"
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
    for (const auto& e : shown) Geometric::PrefetchLines(e.get(), 0, 128);
    for (const auto& e : shown) Controls::Control::removeProbablyLast(*e, canvas);
}

// Asks for the points of the line, polyline and polygon elements: a kept
// drawing is set up again right after its removal, copying into them.
inline void PrefetchPoints(const Elements& elements) {
    for (const auto& e : elements)
        if (const Controls::ElementKind k = e->Kind(); k == Controls::ElementKind::Line ||
            k == Controls::ElementKind::Polyline || k == Controls::ElementKind::Polygon) {
            const auto& points = static_cast<const Controls::PointsShape&>(*e).Points();
            const std::size_t bytes = std::min<std::size_t>(points.size() * sizeof(Geometric::Point), 256);
            Geometric::PrefetchLines(points.data(), 0, static_cast<std::ptrdiff_t>(bytes));
        }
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

// As Show, for a drawing of at most one element: make() gives it or null.
// The subscription holds the element in place (no list, no heap block): a
// drag draws every moved node and link again at each commit, and its move
// preview once more.
template <class Make>
Controls::Renderable ShowOne(Make make) {
    return Controls::Rendering::FromDelegate([make](Controls::Canvas& canvas) {
        std::shared_ptr<Controls::Element> shown = make();
        if (!shown) return Base::Subscription();
        canvas.Add(shown);
        return Base::Subscription([&canvas, shown = std::move(shown)] {
            Controls::Control::removeProbablyLast(*shown, canvas);
        });
    });
}

// The elements of a component's drawing, kept once the drawing is removed
// so that its next drawing sets them up again instead of making new ones: a
// drag redraws every moved node and connector at each commit, and each new
// element would be a fresh heap block.
struct KeptElements {
    Elements elements;
    bool shown = false;

    // The kept elements to draw into: the component's own, or new ones while
    // its own are still shown (a second view).
    static std::shared_ptr<KeptElements> For(std::shared_ptr<KeptElements>& own) {
        if (!own) own = std::make_shared<KeptElements>();
        return own->shown ? std::make_shared<KeptElements>() : own;
    }
    // Element i when nothing else holds it (so it is out of every canvas and
    // was set up by its drawing alone) and it is a T of the given kind; null
    // otherwise.  Setting every property a new one gets makes it what a new
    // one would be.
    template <class T>
    std::shared_ptr<T> Reusable(std::size_t i, Controls::ElementKind kind) const {
        if (i >= elements.size() || elements[i].use_count() != 1 || elements[i]->Kind() != kind)
            return nullptr;
        return std::static_pointer_cast<T>(elements[i]);
    }
    // Takes e as element i (the elements are set up in order).
    void Put(std::size_t i, std::shared_ptr<Controls::Element> e) {
        if (i < elements.size())
            elements[i] = std::move(e);
        else
            elements.push_back(std::move(e));
    }
};

// Kept element i set up with the points as a new line, polyline or polygon of
// the kind would be (its stroke solid), or a new one; the caller sets the
// rest of what a new one gets.  A kept element's points are copied into the
// storage it has.
inline std::shared_ptr<Controls::PointsShape> PointsElement(const KeptElements& kept,
                                                            std::size_t i,
                                                            Controls::ElementKind kind,
                                                            std::span<const Geometric::Point> at) {
    if (auto e = kept.Reusable<Controls::PointsShape>(i, kind)) {
        e->AssignPoints(at);
        e->SetStrokeDashArray({});
        return e;
    }
    std::vector<Geometric::Point> points(at.begin(), at.end());
    return kind == Controls::ElementKind::Polygon
               ? Controls::PointsShape::CreatePolygon(std::move(points))
               : Controls::PointsShape::CreatePolyline(std::move(points));
}

// Shows the first count kept elements (the rest are dropped); the
// subscription removes them and keeps them for the next drawing.
inline Base::Subscription ShowKept(std::shared_ptr<KeptElements> kept, std::size_t count,
                                   Controls::Canvas& canvas) {
    kept->elements.resize(count);
    for (const auto& e : kept->elements) canvas.Add(e);
    kept->shown = true;
    return Base::Subscription([&canvas, kept = std::move(kept)] {
        RemoveShown(kept->elements, canvas);
        PrefetchPoints(kept->elements);
        kept->shown = false;
    });
}

// A drawing whose elements keep their places relative to one point (a
// node's selection squares around its box): they stand in a canvas of their
// own, placed at that point, so that drawing it again where the node has
// moved places one element and leaves the squares alone.  A drag redraws
// every moved node at each commit; in a large diagram the squares have left
// the caches by then, and each would be fetched, filed out and filed in
// again.  The painter draws the canvas's children where they stood as
// elements of their own (same order: they are added together, at one Z).
struct KeptGroup {
    std::shared_ptr<Controls::Canvas> canvas;
    bool shown = false;
    // What the children were laid out for (the drawing's own choice of
    // sizes, flags and Z): equal values mean they still stand.
    std::array<double, 4> layout{};

    // The group to draw into: the component's own, or a new one while its
    // own is still shown (a second view) or held by anybody else.
    static std::shared_ptr<KeptGroup> For(std::shared_ptr<KeptGroup>& own) {
        if (!own) own = std::make_shared<KeptGroup>();
        if (own->shown) return Fresh();
        if (!own->canvas || own->canvas.use_count() != 1) own->canvas = Controls::Canvas::Create();
        return own;
    }
    // Whether the children stand for the layout; else they are cleared and
    // the layout taken, and the caller adds them anew.
    bool Stands(const std::array<double, 4>& wanted) {
        if (canvas->Count() > 0 && layout == wanted) return true;
        canvas->Clear();
        layout = wanted;
        return false;
    }

private:
    static std::shared_ptr<KeptGroup> Fresh() {
        auto g = std::make_shared<KeptGroup>();
        g->canvas = Controls::Canvas::Create();
        return g;
    }
};

// Shows the group's canvas placed at the point, at the Z of its children;
// the subscription removes it and keeps it for the next drawing.
inline Base::Subscription ShowGroup(std::shared_ptr<KeptGroup> kept, Geometric::Point at, int z,
                                    Controls::Canvas& canvas) {
    Controls::Canvas& group = *kept->canvas;
    group.SetPlacement(at);
    group.SetZIndex(z);
    canvas.Add(kept->canvas);
    kept->shown = true;
    return Base::Subscription([&canvas, kept = std::move(kept)] {
        Controls::Control::removeProbablyLast(*kept->canvas, canvas);
        kept->shown = false;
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
