#pragma once
// The panel side of a shown diagram, without the toolkit.
//
// DiagramView is the root canvas a panel paints: its background canvas
// (the page grid) and its foreground canvas, which holds the DiagramContent.
// The content carries the zoom (DiagramTransform::RenderTransform), so
// nodes draw in diagram units into its BasicContent; OverlayContent lies
// above them (drag feedback).  The view's own coordinates are view pixels.
//
// DiagramPanelModel holds the arithmetic of the scrollable, zoomable panel
// (IDiagramPanel): the transform, the viewport size and the scroll offsets.
// The offsets are whole numbers of pixels, held as doubles, and may be
// negative (a diagram smaller than the viewport is centred); the toolkit's
// panel shows them with its scroll bars and reports viewport sizes and
// scroll-bar moves back.  The view's size
// (the scroll extent) is Scale times the size of the bounded element (the
// editor gives the paged bounding), and the offset of the transform is
// Scale times its top-left corner, so the bounds start at the view origin.
//
// Positions of the panel's input source are view pixels: a viewport
// position plus the scroll offsets.
#include <functional>
#include <memory>
#include <optional>

#include "basis/base/Event.h"
#include "diagrams/diagram/Diagram.h"
#include "diagrams/diagram/DiagramTransform.h"
#include "diagrams/diagram/LabelBoxHost.h"
#include "diagrams/rendering/Canvas.h"
#include "diagrams/rendering/InputSource.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Controls {

class DiagramCommander;

class DiagramContent {
public:
    DiagramContent();
    DiagramContent(const DiagramContent&) = delete;
    DiagramContent& operator=(const DiagramContent&) = delete;

    // The content canvas itself: BasicContent, then OverlayContent.
    const std::shared_ptr<Controls::Canvas>& Canvas() const noexcept { return canvas_; }
    Controls::Canvas& BasicContent() const noexcept { return *basic_; }
    Controls::Canvas& OverlayContent() const noexcept { return *overlay_; }

private:
    std::shared_ptr<Controls::Canvas> canvas_, basic_, overlay_;
};

class DiagramView {
public:
    DiagramView();
    DiagramView(const DiagramView&) = delete;
    DiagramView& operator=(const DiagramView&) = delete;

    // The root canvas: BackgroundContent, then ForegroundContent.
    const std::shared_ptr<Controls::Canvas>& Canvas() const noexcept { return canvas_; }
    Controls::Canvas& BackgroundContent() const noexcept { return *background_; }
    Controls::Canvas& ForegroundContent() const noexcept { return *foreground_; }
    // ColorModule::Background, opaque.
    static UiColor BackgroundColor();

    // The pointer shape the input routing asks for; None is the default.
    DiagramCursor Cursor() const noexcept { return cursor_; }
    void SetCursor(DiagramCursor cursor) {
        if (cursor == cursor_) return;
        cursor_ = cursor;
        cursorChanged_.Raise(*this);
    }
    Base::Event<DiagramView&>& CursorChanged() noexcept { return cursorChanged_; }

private:
    std::shared_ptr<Controls::Canvas> canvas_, background_, foreground_;
    DiagramCursor cursor_ = DiagramCursor::None;
    Base::Event<DiagramView&> cursorChanged_;
};

class IDiagramPanel {
public:
    using PanelEvent = Base::Event<IDiagramPanel&>;

    virtual ~IDiagramPanel() = default;

    virtual Controls::Diagram& Diagram() = 0;
    virtual Controls::DiagramContent& DiagramContent() = 0;
    virtual Controls::DiagramView& DiagramView() = 0;
    virtual const std::shared_ptr<InputSource>& Input() const = 0;

    virtual const DiagramTransform& Transform() const = 0;
    // Zooms: the scale clamped to [MinScale, MaxScale], the offset derived
    // from the bounds; the diagram point at the viewport's centre stays.
    virtual void SetTransform(const DiagramTransform& transform) = 0;
    virtual PanelEvent& TransformChanged() = 0;

    // The diagram point at the centre of the viewport.
    virtual Geometric::Point VisibleDiagramCenter() const = 0;
    virtual void SetVisibleDiagramCenter(Geometric::Point point) = 0;
    // Centres a content smaller than the viewport, else brings the offset
    // into [0, extent - viewport]; per axis.
    virtual void AlignVisibleDiagram() = 0;
    // Centres the view on a node that is an IDiagramNode.
    virtual void TryShowNode(Graphs::Node& node) = 0;

    virtual double ViewportWidth() const = 0;
    virtual double ViewportHeight() const = 0;
    virtual double HorizontalOffset() const = 0;
    virtual double VerticalOffset() const = 0;
    // The view's size in view pixels: Scale times the bounds' size.
    virtual double ExtentWidth() const = 0;
    virtual double ExtentHeight() const = 0;

    // Where a node opens its in-place label box; null when the panel shows none.
    virtual ILabelBoxHost* LabelBoxHost() const { return nullptr; }
    // The edit commands of an editor's panel, or null.
    virtual DiagramCommander* Commander() const { return nullptr; }
};

class DiagramPanelModel final : public IDiagramPanel {
public:
    // The parts must outlive the panel model.
    DiagramPanelModel(Controls::Diagram& diagram, Controls::DiagramContent& content,
                      Controls::DiagramView& view, Geometric::IBounded& bounded);
    DiagramPanelModel(const DiagramPanelModel&) = delete;
    DiagramPanelModel& operator=(const DiagramPanelModel&) = delete;

    Controls::Diagram& Diagram() override { return *diagram_; }
    Controls::DiagramContent& DiagramContent() override { return *content_; }
    Controls::DiagramView& DiagramView() override { return *view_; }
    const std::shared_ptr<InputSource>& Input() const override { return input_; }
    Geometric::IBounded& Bounded() const noexcept { return *bounded_; }

    const DiagramTransform& Transform() const override { return transform_; }
    void SetTransform(const DiagramTransform& transform) override;
    PanelEvent& TransformChanged() override { return transformChanged_; }

    Geometric::Point VisibleDiagramCenter() const override;
    void SetVisibleDiagramCenter(Geometric::Point point) override;
    void AlignVisibleDiagram() override;
    void TryShowNode(Graphs::Node& node) override;

    double ViewportWidth() const override { return viewportWidth_; }
    double ViewportHeight() const override { return viewportHeight_; }
    double HorizontalOffset() const override { return horizontal_; }
    double VerticalOffset() const override { return vertical_; }
    double ExtentWidth() const override { return extentWidth_; }
    double ExtentHeight() const override { return extentHeight_; }

    ILabelBoxHost* LabelBoxHost() const override { return labelBoxHost_; }
    // The toolkit's panel sets its host and clears it before it goes.
    void SetLabelBoxHost(ILabelBoxHost* host) noexcept { labelBoxHost_ = host; }
    DiagramCommander* Commander() const override { return commander_; }
    // Set by the editor that owns both.
    void SetCommander(DiagramCommander* commander) noexcept { commander_ = commander; }

    // The toolkit's side: the viewport's size and the scroll bars' moves.
    // The offsets are rounded to whole pixels.
    void SetViewportSize(double width, double height);
    void SetOffsets(double horizontal, double vertical);
    // Raised after the offsets, the viewport or the extent changed.
    PanelEvent& ScrollChanged() noexcept { return scrollChanged_; }

    // The view (view pixels) to the viewport: minus the scroll offsets.
    Controls::Transform ViewToViewport() const noexcept {
        return Controls::Transform::Translate(-horizontal_, -vertical_);
    }
    // A diagram point to the viewport: Apply, then minus the scroll offsets.
    Geometric::Point DiagramToViewport(Geometric::Point p) const noexcept {
        const Geometric::Point v = transform_.Apply(p);
        return {v.X - horizontal_, v.Y - vertical_};
    }

private:
    // The diagram point that the last zoom put at the viewport's centre,
    // with the offsets it gave.  The offsets are whole pixels, so the
    // centre they give back is that point rounded: until something else
    // scrolls, the next zoom, a change of the bounds and a change of the
    // viewport (the bars that a zoom shows or hides) keep the point itself,
    // and zooming back comes to the same offsets.
    struct KeptView {
        Geometric::Point Center;
        double Horizontal, Vertical;
    };

    void OnBoundsChanged();
    void Resize();
    void Store(const DiagramTransform& transform);
    // The kept point while the offsets are still the ones it gave.
    std::optional<Geometric::Point> KeptPoint() const;
    // Keeps the point with the offsets now.
    void Keep(Geometric::Point center);

    Controls::Diagram* diagram_;
    Controls::DiagramContent* content_;
    Controls::DiagramView* view_;
    Geometric::IBounded* bounded_;
    std::shared_ptr<InputSource> input_ = std::make_shared<InputSource>();
    DiagramTransform transform_;
    double viewportWidth_ = 0, viewportHeight_ = 0;
    double horizontal_ = 0, vertical_ = 0;
    double extentWidth_ = 0, extentHeight_ = 0;
    std::optional<KeptView> kept_;
    PanelEvent transformChanged_, scrollChanged_;
    Base::Subscription boundsSubscription_;
    ILabelBoxHost* labelBoxHost_ = nullptr;
    DiagramCommander* commander_ = nullptr;
};

}  // namespace Corvanta::Diagrams::Controls
