/*
 * Keeps one content widget and shows it in a window that is replaced after each close. A close
 * from code and one from the title bar take the same path: closeEvent emits the window's signal,
 * WindowClosed detaches the content and forgets the window, and the handlers are raised last. The
 * handlers are stored in the popup itself, which is why they outlast its windows.
 */
#include "controls/shell/ProjectPopup.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "basis/base/Guarded.h"

namespace Corvanta::Shell {

// The Dialog flag makes this a top-level window even with a parent. The parent still owns it and
// may delete it first, which the popup's QPointer notices.
PopupWindow::PopupWindow(QWidget* transientParent)
    : QWidget(transientParent, Qt::Dialog), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    // Sized to its content and not resizable.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

void PopupWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) Base::Guarded([this] { Q_EMIT Closed(); });
}

const Base::StringTable& ProjectPopup::Texts() {
    static const Base::StringTable table("ProjectPopup", {
        {"windowTitle", "Corvanta", "Corvanta"},
    });
    return table;
}

ProjectPopup::ProjectPopup(QWidget* transientParent) : transientParent_(transientParent) {}

ProjectPopup::~ProjectPopup() {
    if (window_) {
        // Disconnected first, so that destroying the popup cannot run the Closed handlers.
        QObject::disconnect(window_, &PopupWindow::Closed, nullptr, nullptr);
        delete window_.data();
    }
    // Content still inside the window was deleted with it, and the QPointer is then null; this
    // deletes content that a close had detached.
    delete child_.data();
}

void ProjectPopup::CreateWindow() {
    window_ = new PopupWindow(transientParent_);
    window_->setWindowTitle(QString::fromStdString(Texts().Text("windowTitle")));
    QObject::connect(window_, &PopupWindow::Closed, window_, [this] { WindowClosed(); });
}

void ProjectPopup::RequireControl() {
    if (!window_) CreateWindow();
}

QWidget* ProjectPopup::Control() {
    RequireControl();
    return window_;
}

// The window is forgotten before the handlers run, so that a handler that
// opens the next popup gets a new window.  The content is taken out of the
// closed window first: it belongs to the popup, not to the window.
void ProjectPopup::WindowClosed() {
    PopupWindow* closed = window_;
    window_ = nullptr;
    if (child_ && child_->parentWidget() == closed) {
        child_->hide();
        child_->setParent(nullptr);
    }
    // Deferred, because this runs from within the window's own closeEvent.
    if (closed) closed->deleteLater();
    closed_.Raise();
}

void ProjectPopup::Place(QWidget* child) {
    if (!window_ || child == nullptr) return;
    window_->ContentLayout()->addWidget(child);
    child->show();
}

void ProjectPopup::SetChild(QWidget* child) {
    if (child != nullptr) RequireControl();
    if (child == child_) return;
    QWidget* old = child_;
    child_ = child;
    if (old) {
        old->hide();
        // The old control lives on until the event loop deletes it, so it leaves the layout now
        // and no longer counts towards the window's size.
        if (window_) window_->ContentLayout()->removeWidget(old);
        old->deleteLater();
    }
    Place(child);
}

bool ProjectPopup::IsOpen() const {
    // A window that has been made but never shown is hidden, so it counts as closed.
    return window_ && !window_->isHidden();
}

void ProjectPopup::SetIsOpen(bool open) {
    if (open) RequireControl();
    if (!window_ || open == IsOpen()) return;
    if (open) {
        // The size must be final before centring. A 400 by 200 frame on an available area of 1920
        // by 1040 at the origin is moved to (760, 420).
        window_->adjustSize();
        if (QScreen* screen = transientParent_ ? transientParent_->screen()
                                               : QGuiApplication::primaryScreen()) {
            QRect frame = window_->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
        window_->show();
    } else {
        window_->close();
    }
}

Base::Subscription ProjectPopup::Closed(std::function<void()> handler) {
    RequireControl();
    return closed_.Subscribe(std::move(handler));
}

}  // namespace Corvanta::Shell
