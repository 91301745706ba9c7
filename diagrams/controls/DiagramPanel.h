#pragma once
// The on-screen diagram control: a scroll area whose viewport paints the
// background colour and the view's canvases (page grid, nodes, drag
// feedback) in one CanvasPainter pass.  Everything it shows is decided by
// its DiagramPanelModel (Qt-free): the panel reports the viewport's size
// and the scroll bars' moves to it and follows its offsets, which are
// doubles and may lie where no scroll bar can (a centred small diagram);
// the bars show the nearest position they hold.
//
// Pointer input reaches the model's InputSource through a CanvasInputFilter
// on the viewport, in view pixels (viewport position plus scroll offsets);
// keys come from the panel itself, which holds the focus.  Every
// Qt handler runs through Base::Guarded.
#include <memory>

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTransform>

#include "basis/base/Event.h"
#include "diagrams/diagram/DiagramExpander.h"
#include "diagrams/diagram/DiagramPanelModel.h"

namespace Corvanta::Diagrams::Controls {

class CanvasInputFilter;
class DiagramPanel;
class QtLabelBoxHost;

// Posts to the UI thread through the application object; the work runs
// (inside Guarded) only while the panel still exists.
class QtDiagramDispatcher final : public IDiagramDispatcher {
public:
    explicit QtDiagramDispatcher(DiagramPanel* panel);
    void Post(std::function<void()> action) override;

private:
    QPointer<DiagramPanel> panel_;
};

class DiagramPanel : public QAbstractScrollArea {
    Q_OBJECT

public:
    // owner keeps alive what the model refers to (the diagram, content and
    // view); it is released after the model.
    DiagramPanel(std::shared_ptr<DiagramPanelModel> model, std::shared_ptr<void> owner,
                 QWidget* parent = nullptr);
    ~DiagramPanel() override;

    DiagramPanelModel& Model() const noexcept { return *model_; }
    const std::shared_ptr<DiagramPanelModel>& SharedModel() const noexcept { return model_; }
    IDiagramDispatcher& Dispatcher() noexcept { return dispatcher_; }

    // The view canvas onto the viewport: minus the scroll offsets.
    QTransform ViewTransform() const;
    // A diagram point onto the viewport: Scale * p - Offset - scroll offsets.
    QTransform DiagramToViewportTransform() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The focus stays on the scroll area, not its viewport: keys are raised
    // on the input source here; unhandled ones scroll as usual.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SyncScrollBars();
    void OnScrollBarMoved();

    std::shared_ptr<void> owner_;
    std::shared_ptr<DiagramPanelModel> model_;
    QtDiagramDispatcher dispatcher_;
    CanvasInputFilter* input_ = nullptr;
    std::unique_ptr<QtLabelBoxHost> labelBoxHost_;
    bool syncing_ = false;
    Base::Subscription scrollSubscription_, transformSubscription_, damageSubscription_,
        cursorSubscription_;
};

}  // namespace Corvanta::Diagrams::Controls
