#pragma once
// The chart hosts of a diagram panel: each host is a QScrollArea on the
// panel's viewport with a white content widget that a QtResultPanel fills.
// The host is kept at its node's rectangle through the panel's transform on
// every scroll and zoom, but its content is not scaled, so it stays
// readable at every zoom.  It passes the pointer on to the viewport, so a
// click on a chart selects and drags the node as on any other; the wheel
// and the scroll bars scroll the chart's own content.
//
// Being a widget, a host lies above everything the panel paints, whatever
// the Z order of the nodes.
#include <QPointer>

#include <memory>

#include "basis/base/Event.h"
#include "controls/charts/ChartHost.h"

class QScrollArea;
class QWidget;

namespace Corvanta::Diagrams::Controls {
class DiagramPanel;
class DiagramPanelModel;
}  // namespace Corvanta::Diagrams::Controls

namespace Corvanta::ChartView {

namespace Charts = Corvanta::Charts;
namespace Geometric = Corvanta::Diagrams::Geometric;

class QtChartHost final : public Charts::IChartHost {
public:
    QtChartHost(Diagrams::Controls::DiagramPanel& panel, const Geometric::Rect& bounds);
    ~QtChartHost() override;

    const Charts::Presentation::ResultPanelPtr& Panel() const override { return result_; }
    void SetBounds(const Geometric::Rect& bounds) override;
    void Remove() override;

    // The scroll area, or null once removed (or once its panel is gone).
    QScrollArea* Area() const noexcept { return area_; }
    // What the renderers' widgets are placed in.
    QWidget* Content() const noexcept { return content_; }
    const Geometric::Rect& Bounds() const noexcept { return bounds_; }

private:
    void Place();

    std::shared_ptr<Diagrams::Controls::DiagramPanelModel> model_;
    QPointer<QScrollArea> area_;
    QPointer<QWidget> content_;
    Charts::Presentation::ResultPanelPtr result_;
    Geometric::Rect bounds_;
    Base::Subscription transformChanged_, scrollChanged_;
};

class QtChartHostFactory final : public Charts::IChartHostFactory {
public:
    explicit QtChartHostFactory(Diagrams::Controls::DiagramPanel& panel) : panel_(&panel) {}
    // None once the panel is gone.
    std::unique_ptr<Charts::IChartHost> CreateHost(const Geometric::Rect& bounds, int zIndex) override;

private:
    QPointer<Diagrams::Controls::DiagramPanel> panel_;
};

// Gives the panel's charts their hosts until the panel is destroyed.  The
// charts already on its diagram get theirs the next time they attach or a
// run starts.
void InstallChartHosts(Diagrams::Controls::DiagramPanel& panel);

}  // namespace Corvanta::ChartView
