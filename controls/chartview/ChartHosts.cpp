#include "controls/chartview/ChartHosts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "basis/base/Guarded.h"
#include "diagrams/controls/DiagramPanel.h"
#include "diagrams/diagram/Diagram.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"

namespace Corvanta::ChartView {

namespace Presentation = Simulation::Zelmora::Experiments::Presentation;

// ---- ChartDrawingHost

ChartDrawingHost::ChartDrawingHost(Diagrams::Controls::DiagramPanel& panel,
                                   const Geometric::Rect& bounds, int zIndex,
                                   const Diagrams::Controls::IDiagramNodeProvider& node)
    : bounds_(bounds), node_(&node) {
    Controls::Canvas& frame = *drawing_.Frame();
    // The tag names the node, as the header's does.
    frame.SetTag(static_cast<const Diagrams::Controls::IDiagramNodeProvider*>(&node));
    frame.SetZIndex(zIndex);
    frame.SetPlacement({bounds.X, bounds.Y});
    drawing_.Resize({bounds.Width, bounds.Height});
    panel.Model().DiagramContent().BasicContent().Add(drawing_.Frame());
    receiver_ = new QObject(&panel);
    result_ = std::make_shared<Presentation::QtResultPanel>(
        receiver_.data(),
        [this](const Presentation::PanelContent& content) { drawing_.Show(content); });
    input_ = &ChartInputFilter::Of(panel);
    input_->Add(*this);
}

ChartDrawingHost::~ChartDrawingHost() {
    Remove();
}

Diagrams::Controls::IDiagramNode* ChartDrawingHost::Node() const {
    return node_->DiagramNode();
}

void ChartDrawingHost::SetBounds(const Geometric::Rect& bounds) {
    bounds_ = bounds;
    drawing_.Frame()->SetPlacement({bounds.X, bounds.Y});
    drawing_.Resize({bounds.Width, bounds.Height});
}

void ChartDrawingHost::Remove() {
    // Deleting the receiver now drops what earlier renderers still post.
    delete receiver_.data();
    if (input_) input_->Remove(*this);
    input_ = nullptr;
    // The parent is null once the panel's content is gone.
    if (Controls::Canvas* parent = drawing_.Frame()->Parent())
        Controls::Control::removeProbablyLast(*drawing_.Frame(), *parent);
}

std::unique_ptr<Charts::IChartHost> ChartDrawingHostFactory::CreateHost(
    const Geometric::Rect& bounds, int zIndex,
    const Diagrams::Controls::IDiagramNodeProvider& node) {
    if (!panel_) return nullptr;
    return std::make_unique<ChartDrawingHost>(*panel_, bounds, zIndex, node);
}

// ---- ChartInputFilter

// A child of the viewport: it goes with the panel, and its pointer to the
// panel never outlives it.
ChartInputFilter::ChartInputFilter(Diagrams::Controls::DiagramPanel& panel)
    : QObject(panel.viewport()), panel_(&panel) {
    setObjectName("ChartInputFilter");
    // After the diagram's input filter, so that this one runs first.
    panel.viewport()->installEventFilter(this);
}

ChartInputFilter& ChartInputFilter::Of(Diagrams::Controls::DiagramPanel& panel) {
    if (auto* filter = panel.viewport()->findChild<ChartInputFilter*>("ChartInputFilter",
                                                                      Qt::FindDirectChildrenOnly))
        return *filter;
    return *new ChartInputFilter(panel);
}

void ChartInputFilter::Add(ChartDrawingHost& host) {
    hosts_.push_back(&host);
}

void ChartInputFilter::Remove(ChartDrawingHost& host) {
    std::erase(hosts_, &host);
    if (drag_ && drag_->host == &host) drag_.reset();
}

Geometric::Point ChartInputFilter::ToDiagram(QPointF viewport) const {
    const Diagrams::Controls::DiagramPanelModel& model = panel_->Model();
    return model.Transform().InverseApply(
        {viewport.x() + model.HorizontalOffset(), viewport.y() + model.VerticalOffset()});
}

ChartDrawingHost* ChartInputFilter::HostAt(QPointF viewport) const {
    if (hosts_.empty()) return nullptr;
    // The hit test of the diagram decides, as for every press: a node above
    // the chart takes the pointer there.
    const Diagrams::Controls::IDiagramNode* node =
        panel_->Model().Diagram().Nodes().HitTest(ToDiagram(viewport));
    if (!node) return nullptr;
    for (ChartDrawingHost* host : hosts_)
        if (host->Node() == node && host->IsShown()) return host;
    return nullptr;
}

bool ChartInputFilter::Wheel(QPointF at, QPoint angle, bool horizontal) {
    ChartDrawingHost* host = HostAt(at);
    if (!host) return false;
    const Geometric::Point frame = host->ToFrame(ToDiagram(at));
    if (host->Drawing().Area().PartAt(frame) == ScrollBox::Part::None) return false;
    // Lines as a scroll area counts them: three to a notch of 120.
    const double lines = QApplication::wheelScrollLines() / 120.0;
    double dx = -angle.x() * lines, dy = -angle.y() * lines;
    if (horizontal) std::swap(dx, dy);
    // The text box under the pointer first, then the chart's area; what
    // neither takes scrolls the diagram.
    if (ScrollBox* box = host->Drawing().TextBoxAt(frame);
        box && box->ScrollBy(dx * host->Drawing().TextLine(), dy * host->Drawing().TextLine()))
        return true;
    return host->Drawing().Area().ScrollBy(dx * ChartDrawing::AreaLine,
                                           dy * ChartDrawing::AreaLine);
}

bool ChartInputFilter::Press(QPointF at) {
    ChartDrawingHost* host = HostAt(at);
    if (!host) return false;
    const Geometric::Point point = ToDiagram(at);
    Geometric::Point frame = host->ToFrame(point);
    ScrollBox* box = &host->Drawing().Area();
    ScrollBox::Part part = box->PartAt(frame);
    if (part == ScrollBox::Part::Viewport) {
        // A text box's own bars, in the box's frame.
        ScrollBox* inner = host->Drawing().TextBoxAt(frame);
        if (!inner) return false;
        const Geometric::Point origin{inner->Frame()->Left() - box->Offset().X,
                                      inner->Frame()->Top() - box->Offset().Y};
        frame = {frame.X - origin.X, frame.Y - origin.Y};
        box = inner;
        part = box->PartAt(frame);
    }
    using Part = ScrollBox::Part;
    using Axis = ScrollBox::Axis;
    switch (part) {
        case Part::VerticalThumb:
            drag_ = Drag{host, box, Axis::Vertical, point.Y, box->Offset().Y};
            return true;
        case Part::HorizontalThumb:
            drag_ = Drag{host, box, Axis::Horizontal, point.X, box->Offset().X};
            return true;
        case Part::VerticalTrack: {
            const double page = box->Viewport().Height;
            box->ScrollBy(0, frame.Y < box->ThumbStart(Axis::Vertical) ? -page : page);
            return true;
        }
        case Part::HorizontalTrack: {
            const double page = box->Viewport().Width;
            box->ScrollBy(frame.X < box->ThumbStart(Axis::Horizontal) ? -page : page, 0);
            return true;
        }
        case Part::Viewport:
            return false;
        case Part::None:
            // The corner between two bars takes the press; beside the box nothing does.
            return box->HasBar(Axis::Vertical) && box->HasBar(Axis::Horizontal) && frame.X >= 0 &&
                   frame.Y >= 0 && frame.X < box->BoxSize().Width &&
                   frame.Y < box->BoxSize().Height;
    }
    return false;
}

bool ChartInputFilter::eventFilter(QObject*, QEvent* event) {
    // Only pointer events are looked at: others come also while the panel
    // is being destroyed, when it is no longer one.
    switch (event->type()) {
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
    }
    bool handled = false;
    Base::Guarded([&] {
        switch (event->type()) {
            case QEvent::Wheel: {
                const auto& wheel = *static_cast<QWheelEvent*>(event);
                handled = Wheel(
                    wheel.position(), wheel.angleDelta(),
                    wheel.modifiers().testFlag(Qt::ShiftModifier) && wheel.angleDelta().x() == 0);
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto& mouse = *static_cast<QMouseEvent*>(event);
                if (!pressTaken_ && mouse.button() == Qt::LeftButton)
                    pressTaken_ = Press(mouse.position());
                handled = pressTaken_;
                break;
            }
            case QEvent::MouseMove:
                // Until its release, what a press on a bar began is not the diagram's.
                handled = pressTaken_;
                if (drag_) {
                    const Geometric::Point p =
                        ToDiagram(static_cast<QMouseEvent*>(event)->position());
                    const bool vertical = drag_->axis == ScrollBox::Axis::Vertical;
                    const double to = drag_->box->OffsetForThumb(
                        drag_->axis, drag_->startOffset, (vertical ? p.Y : p.X) - drag_->start);
                    const Geometric::Point offset = drag_->box->Offset();
                    drag_->box->ScrollTo(vertical ? Geometric::Point{offset.X, to}
                                                  : Geometric::Point{to, offset.Y});
                }
                break;
            case QEvent::MouseButtonRelease:
                handled = pressTaken_;
                if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                    pressTaken_ = false;
                    drag_.reset();
                }
                break;
            default:
                break;
        }
    });
    return handled;
}

void InstallChartHosts(Diagrams::Controls::DiagramPanel& panel) {
    const Diagrams::Controls::IDiagramPanel* key = &panel.Model();
    Charts::ChartHosts::Install(*key, std::make_shared<ChartDrawingHostFactory>(panel));
    ChartInputFilter::Of(panel);
    QObject::connect(&panel, &QObject::destroyed, [key] {
        // Only the address is used: the model may be gone by now.
        Charts::ChartHosts::Uninstall(key);
    });
}

}  // namespace Corvanta::ChartView
