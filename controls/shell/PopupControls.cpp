/*
 * Builds the framed widgets that the popup shows and one dialog that carries such a widget in a
 * window of its own. Each constructor stacks a plain-text label above a centred row of buttons,
 * and each click leaves the control as a signal of its own, emitted inside Guarded. Helper
 * functions make labels, buttons and rows without a parent; adding them to a control's layout
 * gives them one, so the control ends up owning its content. Captions come from a string table per
 * class, built on first use.
 */
#include "controls/shell/PopupControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "basis/base/Guarded.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Shell {

namespace {

using Ui::Tr;

QLabel* MakeTextBlock(const std::string& text, int margin) {
    auto* label = new QLabel(DisplayText(text));
    // Plain text keeps Qt from detecting rich text: a message with "<b>" in it shows those
    // characters instead of turning bold.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);  // a long line widens the popup
    label->setContentsMargins(margin, margin, margin, margin);
    return label;
}

QPushButton* MakeButton(const QString& text) {
    auto* button = new QPushButton(text);
    // Inside a QDialog, such as MessageControlBox, a push button is auto-default unless told
    // otherwise, and Enter could then press it.
    button->setAutoDefault(false);
    return button;
}

// A centred row of buttons, each with margin 5.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    // The row has no parent yet; the addLayout call that receives it takes it over together with
    // its buttons.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(10);
    row->addStretch(1);
    for (auto* b : buttons) row->addWidget(b);
    row->addStretch(1);
    return row;
}

// The control is the context object, so the connection ends with it and the captured pointer
// cannot outlive its target. Slots connected directly to the signal run within the same Guarded
// call.
template <class Control, class Signal>
void ConnectClick(QPushButton* button, Control* control, Signal signal) {
    QObject::connect(button, &QPushButton::clicked, control, [control, signal] {
        Base::Guarded([&] { Q_EMIT(control->*signal)(); });
    });
}

}  // namespace

QString DisplayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // "a\r\nb" becomes "a\nb"; a "\r" that stands alone is kept.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Does nothing when either widget is null. The brush is looked up under the window's own
// background role but stored under the target's Window role. It is a copy taken once, so a later
// palette change of the window needs another call.
void CopyWindowBackground(QWidget* target, const QWidget* visual) {
    if (target == nullptr || visual == nullptr) return;
    const QWidget* window = visual->window();
    QPalette p = target->palette();
    p.setBrush(QPalette::Window, window->palette().brush(window->backgroundRole()));
    target->setPalette(p);
    // Needed because PopupControl switches the automatic fill off; without it the copied brush
    // would not be painted.
    target->setAutoFillBackground(true);
}

PopupControl::PopupControl(QWidget* parent) : QFrame(parent), stack_(new QVBoxLayout(this)) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    QPalette p = palette();
    // A plain frame is drawn in the WindowText colour, so this is what makes the border black.
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setAutoFillBackground(false);
    stack_->setContentsMargins(1, 1, 1, 1);
    stack_->setSpacing(0);
}

void PopupControl::InitBackground(const QWidget* visual) {
    CopyWindowBackground(this, visual);
}

const Base::StringTable& MessageControl::Texts() {
    static const Base::StringTable table("MessageControl", {{"okText", "OK", "OK"}});
    return table;
}

MessageControl::MessageControl(const std::string& text, QWidget* parent)
    : PopupControl(parent), text_(MakeTextBlock(text, 3)), ok_(MakeButton(Tr(Texts(), "okText"))) {
    // The alignment keeps the label at its preferred width in the middle; without it the label
    // would be stretched over the full width.
    Stack()->addWidget(text_, 0, Qt::AlignHCenter);
    Stack()->addLayout(ButtonRow({ok_}));
    ConnectClick(ok_, this, &MessageControl::OKClick);
}

const Base::StringTable& LargeMessageControl::Texts() {
    static const Base::StringTable table("LargeMessageControl", {{"okText", "OK", "OK"}});
    return table;
}

LargeMessageControl::LargeMessageControl(const std::string& text, QWidget* parent)
    : PopupControl(parent), text_(MakeTextBlock(text, 3)), ok_(MakeButton(Tr(Texts(), "okText"))) {
    auto* scroll = new QScrollArea;
    scroll->setFixedSize(800, 600);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The scroll area takes the label over. Its widgetResizable setting stays off, so the label
    // keeps the size of its text and scroll bars appear once that exceeds the viewport.
    scroll->setWidget(text_);
    Stack()->addWidget(scroll);
    Stack()->addLayout(ButtonRow({ok_}));
    ConnectClick(ok_, this, &LargeMessageControl::OKClick);
}

const Base::StringTable& YesNoControl::Texts() {
    // Each row holds the key, the English text and the Russian text, in that order.
    static const Base::StringTable table("YesNoControl", {
        {"yesText", "Yes", "Да"},
        {"noText", "No", "Нет"},
    });
    return table;
}

YesNoControl::YesNoControl(const std::string& question, QWidget* parent)
    : PopupControl(parent),
      text_(MakeTextBlock(question, 15)),
      yes_(MakeButton(Tr(Texts(), "yesText"))),
      no_(MakeButton(Tr(Texts(), "noText"))) {
    Stack()->addWidget(text_, 0, Qt::AlignHCenter);
    Stack()->addLayout(ButtonRow({yes_, no_}));
    ConnectClick(yes_, this, &YesNoControl::YesClick);
    ConnectClick(no_, this, &YesNoControl::NoClick);
}

const Base::StringTable& TextPromptControl::Texts() {
    static const Base::StringTable table("TextPromptControl", {
        {"okText", "OK", "OK"},
        {"cancelText", "Cancel", "Отмена"},
    });
    return table;
}

TextPromptControl::TextPromptControl(const std::string& prompt, QWidget* parent)
    : PopupControl(parent),
      text_(MakeTextBlock(prompt, 3)),
      box_(new QLineEdit),
      ok_(MakeButton(Tr(Texts(), "okText"))),
      cancel_(MakeButton(Tr(Texts(), "cancelText"))) {
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(15, 15, 15, 15);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch of 1 gives spare height to the prompt, so the text box keeps its own. Both
    // widgets get their parent only when the inner layout joins the stack below.
    inner->addWidget(text_, 1);
    inner->addWidget(box_);
    Stack()->addLayout(inner);
    Stack()->addLayout(ButtonRow({ok_, cancel_}));
    ConnectClick(ok_, this, &TextPromptControl::OKClick);
    ConnectClick(cancel_, this, &TextPromptControl::CancelClick);
}

void TextPromptControl::Activate() {
    // An empty box gives the range 0, 0, which selects nothing. The focus reason matters too: this
    // one leaves the selection as it was set.
    box_->setSelection(0, static_cast<int>(box_->text().size()));
    box_->setFocus(Qt::OtherFocusReason);
}

void TextPromptControl::showEvent(QShowEvent* event) {
    PopupControl::showEvent(event);
    // The window may not be active yet at this point; Qt then remembers the box and hands it the
    // focus on activation.
    Base::Guarded([this] { Activate(); });
}

MessageControlBox::MessageControlBox(const std::string& text, QWidget* owner)
    : QDialog(owner), message_(new MessageControl(text)) {
    resize(875, 150);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    connect(message_, &MessageControl::OKClick, this, [this] { Base::Guarded([this] { close(); }); });
}

MessageControlBox* MessageControlBox::Show(QWidget* owner, const std::string& text,
                                           const std::string& title) {
    auto* box = new MessageControlBox(text, owner);
    // Must be set before the box can close. open() returns at once rather than waiting for the
    // answer, so the returned pointer is valid only until the box is closed and deleted.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromStdString(title));
    box->open();
    return box;
}

}  // namespace Corvanta::Shell
