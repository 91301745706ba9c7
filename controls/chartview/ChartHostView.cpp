#include "controls/chartview/ChartHostView.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "diagrams/controls/DiagramPanel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"

namespace Corvanta::ChartView {

namespace Presentation = Simulation::Zelmora::Experiments::Presentation;

namespace {

// Passes the pointer over a host on to the diagram's viewport, so that a
// press on a chart selects and drags its node as on any other node.  The
// wheel and the scroll bars stay the chart's own: a table longer than its
// box is read to its end by them.  Every widget in the host is watched, as
// the renderers' posts add them, and none of them takes the focus or shows
// a cursor of its own (the text of a table cannot be selected here).
class PointerRelay final : public QObject {
public:
    PointerRelay(QScrollArea& area, QWidget& viewport) : QObject(&area), viewport_(&viewport) {
        Watch(area);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* widget = static_cast<QWidget*>(watched);
        switch (e->type()) {
            case QEvent::ChildAdded:
                if (QObject* child = static_cast<QChildEvent*>(e)->child(); child->isWidgetType())
                    Watch(*static_cast<QWidget*>(child));
                return false;
            case QEvent::Polish:
                // Once built: its own filters (a scroll area's on its viewport)
                // came after this one, and the filter installed last runs first.
                widget->installEventFilter(this);
                widget->setFocusPolicy(Qt::NoFocus);
                return false;
            case QEvent::CursorChange:
                if (widget->testAttribute(Qt::WA_SetCursor) && !InScrollBar(widget)) widget->unsetCursor();
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                break;
            default:
                return false;
        }
        if (!viewport_ || InScrollBar(widget)) return false;
        const auto& mouse = *static_cast<QMouseEvent*>(e);
        const QPointF at = widget->mapTo(viewport_.data(), mouse.position());
        QMouseEvent relayed(mouse.type(), at, mouse.globalPosition(), mouse.button(), mouse.buttons(),
                            mouse.modifiers(), mouse.pointingDevice());
        // The device keeps the time of each point's last event, and Qt tells a
        // double click by it: an event of time 0 made every click a first one.
        relayed.setTimestamp(mouse.timestamp());
        QCoreApplication::sendEvent(viewport_.data(), &relayed);
        return true;
    }

private:
    void Watch(QWidget& widget) {
        widget.installEventFilter(this);
        // Moves without a button reach a widget only when it tracks them.
        widget.setMouseTracking(true);
        widget.setFocusPolicy(Qt::NoFocus);
        for (QObject* child : widget.children())
            if (child->isWidgetType()) Watch(*static_cast<QWidget*>(child));
    }
    static bool InScrollBar(const QWidget* widget) {
        for (; widget; widget = widget->parentWidget())
            if (qobject_cast<const QScrollBar*>(widget)) return true;
        return false;
    }

    QPointer<QWidget> viewport_;
};

}  // namespace

QtChartHost::QtChartHost(Diagrams::Controls::DiagramPanel& panel, const Geometric::Rect& bounds)
    : model_(panel.SharedModel()), bounds_(bounds) {
    area_ = new QScrollArea(panel.viewport());
    area_->setObjectName("ChartHost");
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setWidgetResizable(true);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    QPalette palette = content_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content_->setPalette(palette);
    new QVBoxLayout(content_);
    area_->setWidget(content_);
    area_->viewport()->setAutoFillBackground(true);
    area_->viewport()->setPalette(palette);
    // Before the content's widgets come: they are watched as they are added.
    new PointerRelay(*area_, *panel.viewport());
    result_ = std::make_shared<Presentation::QtResultPanel>(content_);
    transformChanged_ = model_->TransformChanged().Subscribe([this](auto&) { Place(); });
    scrollChanged_ = model_->ScrollChanged().Subscribe([this](auto&) { Place(); });
    Place();
    area_->show();
}

QtChartHost::~QtChartHost() { Remove(); }

void QtChartHost::SetBounds(const Geometric::Rect& bounds) {
    bounds_ = bounds;
    Place();
}

void QtChartHost::Place() {
    if (!area_) return;
    const Geometric::Point topLeft = model_->DiagramToViewport({bounds_.X, bounds_.Y});
    const Geometric::Point bottomRight =
        model_->DiagramToViewport({bounds_.X + bounds_.Width, bounds_.Y + bounds_.Height});
    const auto px = [](double v) { return static_cast<int>(std::lround(std::isfinite(v) ? v : 0)); };
    const int left = px(topLeft.X), top = px(topLeft.Y);
    area_->setGeometry(left, top, std::max(0, px(bottomRight.X) - left), std::max(0, px(bottomRight.Y) - top));
}

void QtChartHost::Remove() {
    transformChanged_.Dispose();
    scrollChanged_.Dispose();
    // Deleting the content now drops what earlier renderers still post.
    delete area_.data();
}

std::unique_ptr<Charts::IChartHost> QtChartHostFactory::CreateHost(const Geometric::Rect& bounds, int) {
    if (!panel_) return nullptr;
    return std::make_unique<QtChartHost>(*panel_, bounds);
}

void InstallChartHosts(Diagrams::Controls::DiagramPanel& panel) {
    const Diagrams::Controls::IDiagramPanel* key = &panel.Model();
    Charts::ChartHosts::Install(*key, std::make_shared<QtChartHostFactory>(panel));
    QObject::connect(&panel, &QObject::destroyed, [key] {
        // Only the address is used: the model may be gone by now.
        Charts::ChartHosts::Uninstall(key);
    });
}

}  // namespace Corvanta::ChartView
