#pragma once
// What a kind draws over its shape: the cross of a cloud, the arrow of a
// valve.  One overlay lives for one rendering of the node: it adds at most
// two polylines to the panel when made and removes them when destroyed.
// The polylines are strokes of the shape's border colour and weight at the
// node's basic Z index and carry the node's provider as tag; like every
// drawn element they are not hit-tested (the geometric collections are).
#include <array>
#include <memory>
#include <vector>

#include "controls/nodes/ShapeNode.h"
#include "diagrams/rendering/Canvas.h"

namespace Corvanta::SFM {

class ShapeOverlay {
public:
    ShapeOverlay(const ShapeOverlay&) = delete;
    ShapeOverlay& operator=(const ShapeOverlay&) = delete;
    ~ShapeOverlay();

    // The polylines shown, in the order drawn.
    std::size_t Count() const noexcept { return count_; }
    const Diagrams::Controls::PointsShape& At(std::size_t i) const { return *lines_.at(i); }

protected:
    // The node's rectangle and shape layer, read once per rendering.
    struct Frame {
        double Left, Top, Width, Height, Border;
        double CenterX() const noexcept { return Left + Width / 2; }
        double CenterY() const noexcept { return Top + Height / 2; }
        // The rectangle inset by half the border on every side.
        double InnerLeft() const noexcept { return Left + Border / 2; }
        double InnerTop() const noexcept { return Top + Border / 2; }
        double InnerWidth() const noexcept { return Width - Border; }
        double InnerHeight() const noexcept { return Height - Border; }
    };

    ShapeOverlay(const Diagrams::Nodes::ShapeNode& node, Diagrams::Controls::Canvas& panel,
                 const Diagrams::Controls::IDiagramNodeProvider& provider);

    const Frame& Geometry() const noexcept { return frame_; }
    // Adds a polyline through the points, unless the shape is neither
    // bordered nor filled.
    void Draw(std::vector<Diagrams::Geometric::Point> points);

private:
    const Diagrams::Nodes::ShapeNode* node_;
    Diagrams::Controls::Canvas* panel_;
    const Diagrams::Controls::IDiagramNodeProvider* provider_;
    Frame frame_;
    std::array<std::shared_ptr<Diagrams::Controls::PointsShape>, 2> lines_;
    std::size_t count_ = 0;
};

// A rendering that shows an overlay of type O, made from (node, panel,
// provider), for as long as the rendering is shown.
template <class O, class N>
Diagrams::Controls::Renderable RenderOverlay(N& node, const Diagrams::Controls::IDiagramNodeProvider& provider) {
    return Diagrams::Controls::Rendering::FromDelegate([&node, &provider](Diagrams::Controls::Canvas& panel) {
        auto overlay = std::make_shared<O>(node, panel, provider);
        return Base::Subscription([overlay]() mutable { overlay.reset(); });
    });
}

}  // namespace Corvanta::SFM
