#pragma once
// The chart hosts of a diagram panel.  A host is a drawing in the panel's
// content canvas (ChartDrawing): a frame at the node's rectangle below its
// header, at the Z index of the node's level and tagged with the node, so
// the panel's zoom scales it and the nodes above it cover it, as they cover
// any other node.  Nothing of it is a widget; what the renderers post is
// laid out into the drawing on the user-interface thread.
//
// The pointer reaches the diagram as on any node: a press on a chart
// selects and drags it.  Only where the chart is the node under the
// pointer, the wheel scrolls its text boxes and its own area before the
// diagram, and a press on one of its scroll bars drags or pages that bar.
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "controls/charts/ChartHost.h"
#include "controls/chartview/ChartDrawing.h"

namespace Corvanta::Diagrams::Controls {
class DiagramPanel;
class IDiagramNode;
class IDiagramNodeProvider;
}  // namespace Corvanta::Diagrams::Controls

namespace Corvanta::ChartView {

namespace Charts = Corvanta::Charts;

class ChartInputFilter;

// One chart's host on one panel: its drawing in the panel's content and the
// result panel that the renderers post to.
class ChartDrawingHost final : public Charts::IChartHost {
public:
    ChartDrawingHost(Diagrams::Controls::DiagramPanel& panel, const Geometric::Rect& bounds,
                     int zIndex, const Diagrams::Controls::IDiagramNodeProvider& node);
    ~ChartDrawingHost() override;

    const Charts::Presentation::ResultPanelPtr& Panel() const override { return result_; }
    void SetBounds(const Geometric::Rect& bounds) override;
    void Remove() override;

    const Geometric::Rect& Bounds() const noexcept { return bounds_; }
    // What the renderers' posts are drawn in; its frame lies in the panel's
    // content canvas until the host is removed.
    ChartDrawing& Drawing() noexcept { return drawing_; }
    bool IsShown() const noexcept { return drawing_.Frame()->Parent() != nullptr; }
    Diagrams::Controls::IDiagramNode* Node() const;

    // A diagram point in the frame's coordinates.
    Geometric::Point ToFrame(Geometric::Point diagram) const noexcept {
        return {diagram.X - bounds_.X, diagram.Y - bounds_.Y};
    }

private:
    ChartDrawing drawing_;
    Geometric::Rect bounds_;
    const Diagrams::Controls::IDiagramNodeProvider* node_;
    // Lives while the host shows: posts that arrive later go nowhere.
    QPointer<QObject> receiver_;
    QPointer<ChartInputFilter> input_;
    Charts::Presentation::ResultPanelPtr result_;
};

class ChartDrawingHostFactory final : public Charts::IChartHostFactory {
public:
    explicit ChartDrawingHostFactory(Diagrams::Controls::DiagramPanel& panel) : panel_(&panel) {}
    // None once the panel is gone.
    std::unique_ptr<Charts::IChartHost> CreateHost(
        const Geometric::Rect& bounds, int zIndex,
        const Diagrams::Controls::IDiagramNodeProvider& node) override;

private:
    QPointer<Diagrams::Controls::DiagramPanel> panel_;
};

// The wheel and the scroll bars of a panel's charts: an event filter on the
// panel's viewport, ahead of the diagram's own input.
class ChartInputFilter final : public QObject {
public:
    explicit ChartInputFilter(Diagrams::Controls::DiagramPanel& panel);

    // The filter of the panel, made on first use.
    static ChartInputFilter& Of(Diagrams::Controls::DiagramPanel& panel);
    void Add(ChartDrawingHost& host);
    void Remove(ChartDrawingHost& host);

    // The host whose chart is the node under a viewport point, or null.
    ChartDrawingHost* HostAt(QPointF viewport) const;
    Geometric::Point ToDiagram(QPointF viewport) const;
    // A wheel turn (Qt's angle) at a viewport point: true when a chart's
    // text box or area scrolled; else the diagram scrolls.
    bool Wheel(QPointF at, QPoint angle, bool horizontal);
    // A left press at a viewport point: true when it fell on a chart's bar.
    bool Press(QPointF at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        ChartDrawingHost* host;
        ScrollBox* box;
        ScrollBox::Axis axis;
        double start;        // the pointer along the axis, diagram units
        double startOffset;  // the box's offset then
    };

    Diagrams::Controls::DiagramPanel* panel_;
    std::vector<ChartDrawingHost*> hosts_;
    std::optional<Drag> drag_;
    // A press on a bar was taken here: its moves and release are too.
    bool pressTaken_ = false;
};

// Gives the panel's charts their hosts until the panel is destroyed.  The
// charts already on its diagram get theirs the next time they attach or a
// run starts.
void InstallChartHosts(Diagrams::Controls::DiagramPanel& panel);

}  // namespace Corvanta::ChartView
