#include "controls/chartview/ChartHostView.h"

#include <QFrame>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "diagrams/controls/DiagramPanel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"

namespace Corvanta::ChartView {

namespace Presentation = Simulation::Zelmora::Experiments::Presentation;

QtChartHost::QtChartHost(Diagrams::Controls::DiagramPanel& panel, const Geometric::Rect& bounds)
    : model_(panel.SharedModel()), bounds_(bounds) {
    area_ = new QScrollArea(panel.viewport());
    area_->setObjectName("ChartHost");
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setWidgetResizable(true);
    // The pointer goes on to the viewport: the diagram selects and drags.
    area_->setAttribute(Qt::WA_TransparentForMouseEvents);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    QPalette palette = content_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content_->setPalette(palette);
    new QVBoxLayout(content_);
    area_->setWidget(content_);
    area_->viewport()->setAutoFillBackground(true);
    area_->viewport()->setPalette(palette);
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
