#pragma once
// The toolkit's side of the in-place label box: a frameless QPlainTextEdit
// child of the panel's viewport, placed through the panel's transform (and
// again when the view scrolls or zooms), in the label's font with its pixel
// size in diagram units times the scale.  Enter applies, Ctrl+Enter breaks
// the line, Escape cancels, and losing the focus applies (not to the box's
// own context menu).  Dropping the handle detaches the callbacks, hides the
// box and deletes it later: the box may be dropped inside its own handlers.
#include <functional>
#include <memory>
#include <string>

#include <QPlainTextEdit>
#include <QPointer>

#include "basis/base/Event.h"
#include "diagrams/diagram/DiagramPanelModel.h"
#include "diagrams/diagram/LabelBoxHost.h"

namespace Corvanta::Diagrams::Controls {

class LabelBoxEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    // The panel deletes its boxes while the model still lives.
    LabelBoxEdit(QWidget* viewport, DiagramPanelModel& model, LabelBoxRequest request);
    ~LabelBoxEdit() override;

    // The callbacks are not called any more.
    void Detach();
    void Place(const Geometric::Rect& bounds);
    std::string Text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Reposition();

    DiagramPanelModel* model_;
    LabelBoxRequest request_;
    bool detached_ = false;
    Base::Subscription scrolled_, zoomed_;
};

class QtLabelBoxHost final : public ILabelBoxHost {
public:
    // viewport: the parent of the boxes; the model places them.
    QtLabelBoxHost(QWidget* viewport, DiagramPanelModel& model)
        : viewport_(viewport), model_(&model) {}
    std::unique_ptr<ILabelBox> OpenLabelBox(LabelBoxRequest request) override;

private:
    QPointer<QWidget> viewport_;
    DiagramPanelModel* model_;
};

}  // namespace Corvanta::Diagrams::Controls
