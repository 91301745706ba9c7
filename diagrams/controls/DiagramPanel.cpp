/*
 * Keeps a scroll area and a toolkit-free model in step in both directions. Scroll, transform,
 * damage and cursor events of the model end in a scroll bar update, a viewport repaint or a new
 * cursor shape; resizes, bar moves and keys travel the other way as sizes, offsets and key
 * records. The syncing_ flag breaks the loop between the two, since setting a bar's value reports
 * a move as well. The destructor takes the label boxes and their host apart while the model is
 * still alive.
 */
#include "diagrams/controls/DiagramPanel.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "basis/base/Guarded.h"
#include "diagrams/canvas/CanvasInputFilter.h"
#include "diagrams/canvas/CanvasPainter.h"
#include "diagrams/controls/DiagramCursors.h"
#include "diagrams/controls/LabelBox.h"

namespace Corvanta::Diagrams::Controls {

QtDiagramDispatcher::QtDiagramDispatcher(DiagramPanel* panel) : panel_(panel) {}

// The call is queued even when the caller is already on the application's thread, so the action
// does not run inside Post. Without an application object, or with an empty action, it is dropped
// silently.
void QtDiagramDispatcher::Post(std::function<void()> action) {
    QObject* app = QCoreApplication::instance();
    if (app == nullptr || !action) return;
    QMetaObject::invokeMethod(
        app,
        [panel = panel_, action = std::move(action)] {
            if (panel) Base::Guarded(action);
        },
        Qt::QueuedConnection);
}

namespace {

int ToBar(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<int>(std::clamp(std::round(x), -1e9, 1e9));
}

}  // namespace

DiagramPanel::DiagramPanel(std::shared_ptr<DiagramPanelModel> model, std::shared_ptr<void> owner,
                           QWidget* parent)
    : QAbstractScrollArea(parent),
      owner_(std::move(owner)),
      model_(std::move(model)),
      dispatcher_(this) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The offsets are read at each event, not once here. With offsets (300, -40), a pointer at
    // (10, 20) in the viewport is reported as (310, -20).
    input_ = new CanvasInputFilter(viewport(), model_->Input(), [this](QPointF p) {
        return Geometric::Point{p.x() + model_->HorizontalOffset(),
                                p.y() + model_->VerticalOffset()};
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Base::Guarded([this] { OnScrollBarMoved(); }); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Base::Guarded([this] { OnScrollBarMoved(); }); });
    scrollSubscription_ = model_->ScrollChanged().Subscribe([this](IDiagramPanel&) {
        SyncScrollBars();
        viewport()->update();
    });
    transformSubscription_ =
        model_->TransformChanged().Subscribe([this](IDiagramPanel&) { viewport()->update(); });
    // Damage comes in canvas coordinates. With a horizontal offset of 100.5, a rectangle at X 110
    // and 20 wide maps to 9.5 to 29.5, is rounded outwards to 9 to 30 and then widened to 8 to 31.
    damageSubscription_ =
        model_->DiagramView().Canvas()->Damaged().Subscribe([this](const Geometric::Rect& r) {
            const QRectF area = ViewTransform().mapRect(QRectF(r.X, r.Y, r.Width, r.Height));
            viewport()->update(area.toAlignedRect().adjusted(-1, -1, 1, 1));
        });
    cursorSubscription_ = model_->DiagramView().CursorChanged().Subscribe([this](DiagramView& v) {
        if (v.Cursor() == DiagramCursor::None)
            viewport()->unsetCursor();
        else
            viewport()->setCursor(DiagramCursors::Get(v.Cursor()));
    });
    labelBoxHost_ = std::make_unique<QtLabelBoxHost>(viewport(), *model_);
    model_->SetLabelBoxHost(labelBoxHost_.get());
    model_->SetViewportSize(viewport()->width(), viewport()->height());
    SyncScrollBars();
}

DiagramPanel::~DiagramPanel() {
    // An open box goes with the panel, applying and cancelling nothing, while
    // the model it follows still lives.
    for (LabelBoxEdit* box : viewport()->findChildren<LabelBoxEdit*>()) {
        // The node may still hold its handle to this box; the handle's QPointer turns null with
        // the deletion, and from then on it answers with empty text and not visible.
        box->Detach();
        delete box;
    }
    // The model is shared and may outlive the panel, so it must let go of its plain pointer to the
    // host owned here.
    model_->SetLabelBoxHost(nullptr);
    damageSubscription_.Dispose();
    transformSubscription_.Dispose();
    scrollSubscription_.Dispose();
}

QTransform DiagramPanel::ViewTransform() const {
    return QTransform::fromTranslate(-model_->HorizontalOffset(), -model_->VerticalOffset());
}

QTransform DiagramPanel::DiagramToViewportTransform() const {
    const DiagramTransform& t = model_->Transform();
    return QTransform(t.Scale, 0, 0, t.Scale, -t.Offset.X - model_->HorizontalOffset(),
                      -t.Offset.Y - model_->VerticalOffset());
}

// setRange and setValue emit valueChanged at once, hence the flag. Suppose a bar stands at 500,
// the new maximum is 300 and the model's offset is 100: setRange alone moves the bar to 300, which
// would otherwise be taken for the user's move and written to the model.
void DiagramPanel::SyncScrollBars() {
    syncing_ = true;
    auto sync = [](QScrollBar* bar, double extent, double viewport, double offset) {
        // Rounding up keeps the last fraction of a pixel within reach: extent 1000.4 and viewport
        // 800 give a maximum of 201. A viewport as large as the extent gives 0, and the bar is not
        // needed.
        const int max = std::max(0, ToBar(std::ceil(extent - viewport)));
        bar->setRange(0, max);
        bar->setPageStep(std::max(1, ToBar(viewport)));
        bar->setSingleStep(20);
        bar->setValue(std::clamp(ToBar(offset), 0, max));
    };
    sync(horizontalScrollBar(), model_->ExtentWidth(), model_->ViewportWidth(),
         model_->HorizontalOffset());
    sync(verticalScrollBar(), model_->ExtentHeight(), model_->ViewportHeight(),
         model_->VerticalOffset());
    syncing_ = false;
}

void DiagramPanel::OnScrollBarMoved() {
    if (syncing_) return;
    // Only the axis whose bar moved takes the bar's position.
    double h = model_->HorizontalOffset();
    double v = model_->VerticalOffset();
    const int hv = horizontalScrollBar()->value();
    const int vv = verticalScrollBar()->value();
    // A bar that stands where the model's offset would put it has not moved, and its axis keeps
    // the exact offset. With offsets (-80, 120.4) and bars at 0 and 120, dragging the horizontal
    // bar to 30 sets (30, 120.4).
    if (hv != std::clamp(ToBar(h), horizontalScrollBar()->minimum(),
                         horizontalScrollBar()->maximum()))
        h = hv;
    if (vv != std::clamp(ToBar(v), verticalScrollBar()->minimum(), verticalScrollBar()->maximum()))
        v = vv;
    model_->SetOffsets(h, v);
}

void DiagramPanel::paintEvent(QPaintEvent* event) {
    Base::Guarded([&] {
        QPainter painter(viewport());
        const UiColor bg = DiagramView::BackgroundColor();
        painter.fillRect(event->rect(), QColor(bg.R, bg.G, bg.B, bg.A));
        painter.setClipRect(event->rect());
        // Set after the fill and the clip, because both take the event's rectangle in viewport
        // pixels.
        painter.setTransform(ViewTransform());
        CanvasPainter::Paint(painter, *model_->DiagramView().Canvas());
    });
}

void DiagramPanel::resizeEvent(QResizeEvent* event) {
    Base::Guarded([&] {
        QAbstractScrollArea::resizeEvent(event);
        model_->SetViewportSize(viewport()->width(), viewport()->height());
        SyncScrollBars();
    });
}

namespace {

KeyEvent ToRecord(const QKeyEvent& e) {
    KeyEvent k;
    k.Key = CanvasInputFilter::ToKey(e.key());
    k.Modifiers = CanvasInputFilter::ToModifiers(e.modifiers());
    k.IsRepeat = e.isAutoRepeat();
    return k;
}

}  // namespace

void DiagramPanel::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    Base::Guarded([&] { handled = model_->Input()->RaiseKeyDown(ToRecord(*event)); });
    if (handled)
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void DiagramPanel::keyReleaseEvent(QKeyEvent* event) {
    bool handled = false;
    Base::Guarded([&] { handled = model_->Input()->RaiseKeyUp(ToRecord(*event)); });
    if (handled)
        event->accept();
    else
        QAbstractScrollArea::keyReleaseEvent(event);
}

void DiagramPanel::scrollContentsBy(int, int) {
    // The model's offsets move the picture; ScrollChanged repaints.
}

}  // namespace Corvanta::Diagrams::Controls
