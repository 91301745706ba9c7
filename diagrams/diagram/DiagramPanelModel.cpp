/*
 * Keeps a zoomed diagram's transform, extent, viewport size and scroll offsets consistent, and
 * tells listeners when they change. SetTransform and OnBoundsChanged share one sequence: read the
 * diagram point at the viewport's centre, Store the new transform, Resize the extent, then scroll
 * until that point is central again. Offsets change only in SetOffsets, which rounds them; since
 * rounding loses the exact centre, Keep records it and KeptPoint returns it while the offsets
 * still match.
 */
#include "diagrams/diagram/DiagramPanelModel.h"

#include <algorithm>
#include <cmath>

namespace Corvanta::Diagrams::Controls {

DiagramContent::DiagramContent()
    : canvas_(Controls::Canvas::Create()),
      basic_(Controls::Canvas::Create()),
      overlay_(Controls::Canvas::Create()) {
    canvas_->Add(basic_);
    canvas_->Add(overlay_);
}

DiagramView::DiagramView()
    : canvas_(Controls::Canvas::Create()),
      background_(Controls::Canvas::Create()),
      foreground_(Controls::Canvas::Create()) {
    canvas_->Add(background_);
    canvas_->Add(foreground_);
}

UiColor DiagramView::BackgroundColor() {
    UiColor c = ColorModule::toUiColor(*Primitives::ColorModule::Background());
    c.A = 255;
    return c;
}

DiagramPanelModel::DiagramPanelModel(Controls::Diagram& diagram, Controls::DiagramContent& content,
                                     Controls::DiagramView& view, Geometric::IBounded& bounded)
    : diagram_(&diagram), content_(&content), view_(&view), bounded_(&bounded) {
    content.Canvas()->SetRenderTransform(transform_.RenderTransform());
    view.ForegroundContent().Add(content.Canvas());
    Resize();
    boundsSubscription_ =
        bounded.BoundsChanged().Subscribe([this](Geometric::IBounded&) { OnBoundsChanged(); });
}

void DiagramPanelModel::Resize() {
    const Geometric::Rect b = bounded_->Bounds();
    const double w = transform_.Scale * b.Width;
    const double h = transform_.Scale * b.Height;
    if (w == extentWidth_ && h == extentHeight_) return;
    extentWidth_ = w;
    extentHeight_ = h;
    scrollChanged_.Raise(*this);
}

// The field and the canvas must change together, or nodes would be drawn at one zoom while Apply
// and InverseApply calculate with another.
void DiagramPanelModel::Store(const DiagramTransform& transform) {
    transform_ = transform;
    content_->Canvas()->SetRenderTransform(transform_.RenderTransform());
}

void DiagramPanelModel::OnBoundsChanged() {
    const Geometric::Rect b = bounded_->Bounds();
    const double s = transform_.Scale;
    // This and the centre below are read before Store, because the centre has to be calculated
    // with the old transform.
    const std::optional<Geometric::Point> kept = KeptPoint();
    const Geometric::Point center = kept ? *kept : VisibleDiagramCenter();
    // True when the top-left corner moved. At scale 2, a corner going from X = 0 to -50 makes
    // Offset.X -100, so a diagram point lies 100 view pixels further right and the scroll offset
    // grows by 100 to follow it.
    const bool replace = transform_.Offset.X != s * b.X || transform_.Offset.Y != s * b.Y;
    if (replace) Store({s, {s * b.X, s * b.Y}});
    Resize();
    SetVisibleDiagramCenter(center);
    if (kept) Keep(center);
    if (replace) transformChanged_.Raise(*this);
}

void DiagramPanelModel::SetTransform(const DiagramTransform& transform) {
    if (transform == transform_) return;
    const double scale =
        std::clamp(transform.Scale, DiagramTransform::MinScale, DiagramTransform::MaxScale);
    const Geometric::Rect b = bounded_->Bounds();
    // The caller's offset is ignored. A request for scale 10 while already at 6 is clamped to 6;
    // if nothing else differs, only TransformChanged is raised.
    const DiagramTransform next{scale, {scale * b.X, scale * b.Y}};
    if (!(next == transform_)) {
        const Geometric::Point center = KeptPoint().value_or(VisibleDiagramCenter());
        Store(next);
        Resize();
        SetVisibleDiagramCenter(center);
        // Must follow the scroll: the record pairs the exact point with the rounded offsets.
        Keep(center);
    }
    transformChanged_.Raise(*this);
}

Geometric::Point DiagramPanelModel::VisibleDiagramCenter() const {
    return transform_.InverseApply(
        {horizontal_ + viewportWidth_ * 0.5, vertical_ + viewportHeight_ * 0.5});
}

void DiagramPanelModel::SetVisibleDiagramCenter(Geometric::Point point) {
    const Geometric::Point v = transform_.Apply(point);
    SetOffsets(v.X - viewportWidth_ * 0.5, v.Y - viewportHeight_ * 0.5);
}

std::optional<Geometric::Point> DiagramPanelModel::KeptPoint() const {
    // Exact comparison works because SetOffsets stores whole numbers. The record is not cleared by
    // scrolling, so returning to the same offsets makes it valid again.
    if (kept_ && kept_->Horizontal == horizontal_ && kept_->Vertical == vertical_)
        return kept_->Center;
    return std::nullopt;
}

void DiagramPanelModel::Keep(Geometric::Point center) {
    kept_ = KeptView{center, horizontal_, vertical_};
}

void DiagramPanelModel::AlignVisibleDiagram() {
    auto align = [](double extent, double viewport, double offset) {
        // An extent of 300 in a viewport of 500 gives -100, a margin of 100 on both sides. This
        // branch also keeps the upper limit of the clamp below from being negative.
        if (viewport >= extent) return (extent - viewport) * 0.5;
        return std::clamp(offset, 0.0, extent - viewport);
    };
    const double h = align(extentWidth_, viewportWidth_, horizontal_);
    const double v = align(extentHeight_, viewportHeight_, vertical_);
    if (h == horizontal_ && v == vertical_) return;
    SetOffsets(h, v);
}

void DiagramPanelModel::TryShowNode(Graphs::Node& node) {
    if (IDiagramNode* d = IDiagramNode::Of(node))
        SetVisibleDiagramCenter(d->GeometricComponent().Bounds().Center());
}

void DiagramPanelModel::SetViewportSize(double width, double height) {
    width = std::max(0.0, width);
    height = std::max(0.0, height);
    if (width == viewportWidth_ && height == viewportHeight_) return;
    // A zoom that shows or hides the scroll bars resizes the viewport after
    // it: the point it kept at the centre stays there.
    const std::optional<Geometric::Point> kept = KeptPoint();
    viewportWidth_ = width;
    viewportHeight_ = height;
    // With the kept point at view X 400, narrowing the viewport from 500 to 480 moves the offset
    // from 150 to 160. Without a kept point the offsets stay and the centre shifts.
    if (kept) {
        const double horizontal = horizontal_, vertical = vertical_;
        SetVisibleDiagramCenter(*kept);
        Keep(*kept);
        // SetOffsets has told of the new viewport with the new offsets.
        if (horizontal != horizontal_ || vertical != vertical_) return;
    }
    scrollChanged_.Raise(*this);
}

void DiagramPanelModel::SetOffsets(double horizontal, double vertical) {
    // Whole pixels: a one-pixel line stays on one row of pixels.
    horizontal = std::round(horizontal);
    vertical = std::round(vertical);
    if (horizontal == horizontal_ && vertical == vertical_) return;
    horizontal_ = horizontal;
    vertical_ = vertical;
    scrollChanged_.Raise(*this);
}

}  // namespace Corvanta::Diagrams::Controls
