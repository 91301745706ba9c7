#include "controls/shell/FormIsolation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <iostream>

#include "basis/base/Guarded.h"

namespace Corvanta::Shell {

// Sees the close events of the registered windows.  Whether a close goes
// through is only known after the window itself has answered the event, so
// the watcher delivers the event to the window first and then looks at the
// answer.
class FormIsolation::Watcher final : public QObject {
public:
    explicit Watcher(FormIsolation& owner) : owner_(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || delivering_) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !owner_.Contains(window)) return false;
        delivering_ = true;
        QPointer<QWidget> guard(window);
        QCoreApplication::sendEvent(window, event);
        delivering_ = false;
        if (event->isAccepted() && guard) {
            Base::Guarded([&] { owner_.FormClosed(guard); });
        }
        return true;
    }

private:
    FormIsolation& owner_;
    bool delivering_ = false;
};

// Sees every event of the application while an isolator is set, and drops
// the input that Qt would keep from a disabled widget's own handlers anyway,
// before any filter of that widget sees it.
class FormIsolation::InputGuard final : public QObject {
public:
    explicit InputGuard(const FormIsolation& owner) : owner_(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type()) || !watched->isWidgetType()) return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        return !widget->isEnabled() && owner_.SwitchedOff(widget);
    }

private:
    static bool IsInput(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ContextMenu:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::TabletMove:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
                return true;
            default:
                return false;
        }
    }

    const FormIsolation& owner_;
};

FormIsolation::FormIsolation()
    : watcher_(std::make_unique<Watcher>(*this)), guard_(std::make_unique<InputGuard>(*this)) {}

FormIsolation::~FormIsolation() {
    GuardInput(false);
    for (auto& e : controls_) {
        QObject::disconnect(e.destroyed);
        if (e.control) e.control->removeEventFilter(watcher_.get());
    }
}

int FormIsolation::IndexOf(const QWidget* control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].control == control) return static_cast<int>(i);
    return -1;
}

bool FormIsolation::Contains(const QWidget* control) const {
    return control != nullptr && IndexOf(control) >= 0;
}

std::vector<QWidget*> FormIsolation::Controls() const {
    std::vector<QWidget*> out;
    for (const auto& e : controls_)
        if (e.control) out.push_back(e.control);
    return out;
}

void FormIsolation::Apply(QWidget* control) const {
    control->setEnabled(isolator_ == nullptr || control == isolator_);
}

int FormIsolation::Add(QWidget* control) {
    if (control == nullptr) return -1;
    if (int at = IndexOf(control); at >= 0) return at;
    Entry e;
    e.control = control;
    e.destroyed = QObject::connect(control, &QObject::destroyed, watcher_.get(),
                                   [this](QObject* gone) { Forget(gone); });
    controls_.push_back(std::move(e));
    if (control->isWindow()) control->installEventFilter(watcher_.get());
    Apply(control);
    FormAdded.Raise(control);
    return static_cast<int>(controls_.size()) - 1;
}

void FormIsolation::Remove(QWidget* control) {
    const int at = IndexOf(control);
    if (control == nullptr || at < 0) return;
    QObject::disconnect(controls_[static_cast<std::size_t>(at)].destroyed);
    controls_.erase(controls_.begin() + at);
    control->removeEventFilter(watcher_.get());
    control->setEnabled(true);
    FormRemoved.Raise(control);
}

void FormIsolation::FormClosed(QWidget* window) {
    Remove(window);
}

// A destroyed control leaves the set quietly: there is nothing left to
// enable or to hand to a handler.
void FormIsolation::Forget(QObject* destroyed) {
    controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                   [&](const Entry& e) {
                                       return e.control == nullptr ||
                                              static_cast<QObject*>(e.control) == destroyed;
                                   }),
                    controls_.end());
}

bool FormIsolation::SwitchedOff(const QWidget* widget) const {
    // Up through the windows as well: an editor window is registered as a
    // whole, and what it holds may be a window of its own.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (Contains(w)) return w != isolator_;
    return false;
}

void FormIsolation::GuardInput(bool on) {
    QCoreApplication* app = QCoreApplication::instance();
    if (on == guarding_ || app == nullptr) return;
    guarding_ = on;
    if (on)
        app->installEventFilter(guard_.get());
    else
        app->removeEventFilter(guard_.get());
}

void FormIsolation::SetIsolator(QWidget* isolator) {
    if (isolator == isolator_) return;
    IsolatorChanging.Raise();
    isolator_ = isolator;
    for (auto* c : Controls()) Apply(c);
    GuardInput(isolator_ != nullptr);
    IsolatorChanged.Raise();
}

void FormIsolation::FollowEdits(QWidget* window, bool modified, std::string_view conflict) {
    if (!modified) {
        Release(window);
    } else if (!isolator_ || isolator_ == window) {
        SetIsolator(window);
    } else {
        std::cerr << conflict << "\n";
    }
}

}  // namespace Corvanta::Shell
