/*
 * Puts up to two border-styled polylines on a canvas and takes them off again in reverse order.
 * The frame is measured once at construction, while colour and Z index are read at each draw.
 */
#include "controls/sfm/ShapeOverlay.h"

#include "basis/base/Errors.h"
#include "diagrams/rendering/Layering.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::SFM {

namespace Controls = Diagrams::Controls;

ShapeOverlay::ShapeOverlay(const Diagrams::Nodes::ShapeNode& node, Controls::Canvas& panel,
                           const Controls::IDiagramNodeProvider& provider)
    : node_(&node),
      panel_(&panel),
      provider_(&provider),
      frame_{node.Left(), node.Top(), node.Width(), node.Height(),
             static_cast<double>(node.ShapeLayer().BorderWeight())} {}

ShapeOverlay::~ShapeOverlay() {
    // The last drawn goes first, so that each is still the panel's last child.
    while (count_ > 0) {
        // Decremented first, so count_ indexes the line being removed: with two lines, slot 1
        // goes, then slot 0.
        --count_;
        Controls::Control::removeProbablyLast(*lines_[count_], *panel_);
        lines_[count_].reset();
    }
}

void ShapeOverlay::Draw(std::vector<Diagrams::Geometric::Point> points) {
    const Diagrams::Layers::ShapeLayer& layer = node_->ShapeLayer();
    // A fill alone is enough for the strokes to be drawn.
    if (!layer.IsBordered() && !layer.IsFilled()) return;
    CORVANTA_ASSERT(count_ < lines_.size());
    auto line = Controls::PointsShape::CreatePolyline(std::move(points));
    line->SetZIndex(Controls::RenderingZOrderModule::ZIndex(node_->Geometry().Z(),
                                                            Controls::RenderingZOrder::BasicZOrder));
    line->SetStroke(Controls::ColorModule::toUiColor(*layer.BorderColor()));
    line->SetStrokeThickness(frame_.Border);
    line->SetTag(provider_);
    // Added before the move below, which leaves the local pointer empty.
    panel_->Add(line);
    lines_[count_++] = std::move(line);
}

}  // namespace Corvanta::SFM
