/*
 * Lays an editable text box over a label and reports the edit through the callbacks in its
 * request. OpenLabelBox creates the widget as a child of the viewport and returns a handle that
 * watches it through a QPointer, so either of the two may go first. The key and focus handlers
 * turn input into Apply or Cancel until detached_ silences them. Opening, Place, scrolling and
 * zooming all end in Reposition, which works from the stored bounds and the model's current
 * transform.
 */
#include "diagrams/controls/LabelBox.h"

#include <algorithm>
#include <cmath>

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTextOption>

#include "basis/base/Guarded.h"

namespace Corvanta::Diagrams::Controls {

namespace {

Qt::Alignment ToQt(LabelTextAlignment a) {
    switch (a) {
        case LabelTextAlignment::Left: return Qt::AlignLeft;
        case LabelTextAlignment::Right: return Qt::AlignRight;
        case LabelTextAlignment::Center: break;
    }
    return Qt::AlignHCenter;
}

// The handle the node keeps.
class QtLabelBox final : public ILabelBox {
public:
    explicit QtLabelBox(LabelBoxEdit* edit) : edit_(edit) {}
    ~QtLabelBox() override {
        if (!edit_) return;
        // Detached before hide(), which takes the focus from the box: the focus-out that follows
        // must not call Apply for an edit being dropped.
        edit_->Detach();
        edit_->hide();
        edit_->deleteLater();
    }
    std::string Text() const override { return edit_ ? edit_->Text() : std::string(); }
    void SetText(const std::string& text) override {
        if (!edit_) return;
        edit_->setPlainText(QString::fromStdString(text));
        edit_->selectAll();
        edit_->setFocus(Qt::OtherFocusReason);
    }
    void Place(const Geometric::Rect& bounds) override {
        if (edit_) edit_->Place(bounds);
    }
    // isHidden() tells whether the box itself was hidden; isVisible() would also be false while a
    // parent is not shown.
    bool IsVisible() const override { return edit_ && !edit_->isHidden(); }

private:
    QPointer<LabelBoxEdit> edit_;
};

}  // namespace

LabelBoxEdit::LabelBoxEdit(QWidget* viewport, DiagramPanelModel& model, LabelBoxRequest request)
    : QPlainTextEdit(viewport), model_(&model), request_(std::move(request)) {
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without a margin of its own, the text's height is just its lines, as Reposition reckons it.
    document()->setDocumentMargin(0);
    QTextOption option(ToQt(request_.Alignment));
    option.setWrapMode(QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    // Filled before textChanged is connected, so the opening text is not reported as an edit. Text
    // set later through the handle is reported.
    setPlainText(QString::fromStdString(request_.Text));
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        Base::Guarded([this] {
            if (!detached_ && request_.TextChanged) request_.TextChanged(Text());
        });
    });
    scrolled_ = model_->ScrollChanged().Subscribe([this](IDiagramPanel&) { Reposition(); });
    zoomed_ = model_->TransformChanged().Subscribe([this](IDiagramPanel&) { Reposition(); });
    Reposition();
}

LabelBoxEdit::~LabelBoxEdit() {
    scrolled_.Dispose();
    zoomed_.Dispose();
}

void LabelBoxEdit::Detach() { detached_ = true; }

std::string LabelBoxEdit::Text() const { return toPlainText().toStdString(); }

void LabelBoxEdit::Place(const Geometric::Rect& bounds) {
    request_.Bounds = bounds;
    Reposition();
}

void LabelBoxEdit::Reposition() {
    const double scale = model_->Transform().Scale;
    const Geometric::Rect& b = request_.Bounds;
    const Geometric::Point at = model_->DiagramToViewport({b.X, b.Y});
    // A FontPixelSize of 12 at scale 1.5 gives 18 pixels. At scale 0.02 the result rounds to 0 and
    // is raised to 1, since Qt accepts only pixel sizes above zero.
    QFont f(QString::fromStdString(request_.FontFamily));
    // Diagram units are pixels: a point size would come out a third larger.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(request_.FontPixelSize * scale))));
    setFont(f);
    // The lines sit in the middle of the box, as the node draws them.
    const int lines = std::max(1, document()->blockCount());
    // Wrapping is off, so blocks and lines are the same count. A box 40 high at scale 1.5 is 60
    // pixels; two lines of 21 take 42 and leave a top margin of 9. Text taller than the box gets
    // margin 0.
    const double textHeight = QFontMetricsF(f).lineSpacing() * lines;
    const int margin = static_cast<int>(std::max(0.0, (b.Height * scale - textHeight) / 2));
    setViewportMargins(0, margin, 0, 0);
    const auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    // Room for the cursor after the last character.
    setGeometry(clamp(std::floor(at.X)), clamp(std::floor(at.Y)),
                std::max(4, clamp(std::ceil(b.Width * scale)) + 2),
                std::max(4, clamp(std::ceil(b.Height * scale))));
}

void LabelBoxEdit::keyPressEvent(QKeyEvent* event) {
    Base::Guarded([&] {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & Qt::ControlModifier)) {
            insertPlainText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        // Enter with Shift applies too, as only Control was sorted out above. Once detached, Enter
        // and Escape fall through to the plain text edit.
        if (enter && !detached_) {
            event->accept();
            if (request_.Apply) request_.Apply(Text());
            return;
        }
        if (event->key() == Qt::Key_Escape && !detached_) {
            event->accept();
            if (request_.Cancel) request_.Cancel();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    });
}

void LabelBoxEdit::focusOutEvent(QFocusEvent* event) {
    Base::Guarded([&] {
        QPlainTextEdit::focusOutEvent(event);
        // If Apply or Cancel has already dropped the handle, detached_ is set and the loss of
        // focus does not apply a second time.
        if (detached_ || isHidden() || event->reason() == Qt::PopupFocusReason) return;
        if (request_.Apply) request_.Apply(Text());
    });
}

std::unique_ptr<ILabelBox> QtLabelBoxHost::OpenLabelBox(LabelBoxRequest request) {
    // A box made without a parent would become a window of its own, so a viewport that is gone
    // yields no box.
    if (!viewport_) return nullptr;
    auto* edit = new LabelBoxEdit(viewport_, *model_, std::move(request));
    edit->show();
    edit->raise();
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
    return std::make_unique<QtLabelBox>(edit);
}

}  // namespace Corvanta::Diagrams::Controls
