#pragma once
// The one popup of a project window, in which every short dialog of the shell
// is shown (prompts, questions, messages, the specs dialog).  Its window is a
// small top-level window, centred on the screen, sized to its content and not
// resizable; it is made on demand and made anew after every close (a closed
// window is never reused), and the registered Closed handlers follow every
// new window.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"

class QVBoxLayout;

namespace Corvanta::Shell {

// The window of the popup.  Closed is emitted once the window has accepted a
// close, whether it came from IsOpen or from the title bar.
class PopupWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PopupWindow(QWidget* transientParent);
    QVBoxLayout* ContentLayout() const { return layout_; }

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* layout_;
};

class ProjectPopup {
public:
    // The main window, when given, is the transient parent of every popup
    // window, so a popup stays above it and cannot hide behind it.
    explicit ProjectPopup(QWidget* transientParent = nullptr);
    ~ProjectPopup();
    ProjectPopup(const ProjectPopup&) = delete;
    ProjectPopup& operator=(const ProjectPopup&) = delete;

    static const Base::StringTable& Texts();

    // The control shown.  Setting one that is not none creates the window
    // when there is none; the popup takes the control over and drops the one
    // it replaces (deferred, since a control is often replaced from inside
    // its own click).  Setting the current child again does nothing; none
    // does not create a window.
    QWidget* Child() const { return child_; }
    void SetChild(QWidget* child);

    // Opening creates the window when there is none and shows it; closing
    // closes and forgets it.  Asking for the state it is in does nothing.
    bool IsOpen() const;
    void SetIsOpen(bool open);

    // The current window, made when there is none.  The project window
    // isolates input to it while the popup is open.
    QWidget* Control();
    // The current window or none; never makes one.
    QWidget* Window() const { return window_; }
    void RequireControl();

    // Runs after each window of the popup has closed, in registration order;
    // registering makes the window when there is none.  The handle removes
    // the handler.
    Base::Subscription Closed(std::function<void()> handler);

private:
    void CreateWindow();
    void WindowClosed();
    void Place(QWidget* child);

    QPointer<QWidget> transientParent_;
    QPointer<PopupWindow> window_;
    QPointer<QWidget> child_;
    Base::Event<> closed_;
};

}  // namespace Corvanta::Shell
