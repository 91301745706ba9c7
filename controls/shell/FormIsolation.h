#pragma once
// The input isolation of a project window: the set of its input-taking
// controls and windows, of which only the isolator is enabled while one is
// set.  A popup's window or an editor with unapplied edits becomes the
// isolator, so the user answers it before touching anything else.
//
// Invariant: whenever the isolator changes or a control is registered, every
// registered control is enabled exactly when there is no isolator or it is
// the isolator.  A control that leaves the set is enabled again.
//
// Disabling is not enough on its own: Qt keeps a disabled widget's own
// handlers from its input, but still shows that input to the event filters
// installed on it (the diagram canvas's pointer, a chart's scroll bars, a
// list's double click), which would act on a control the user sees switched
// off.  So while an isolator is set, the pointer, key and wheel input meant
// for a widget that the isolation switched off goes nowhere at all.
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "basis/base/Event.h"

namespace Corvanta::Shell {

class FormIsolation {
public:
    FormIsolation();
    ~FormIsolation();
    FormIsolation(const FormIsolation&) = delete;
    FormIsolation& operator=(const FormIsolation&) = delete;

    // Registers the control and returns its index; a registered control
    // keeps its index and nothing else happens.  A window (a top-level
    // widget) leaves the set by itself when it is closed.
    int Add(QWidget* control);
    // Nothing for a control that is not registered.
    void Remove(QWidget* control);
    bool Contains(const QWidget* control) const;
    int IndexOf(const QWidget* control) const;

    std::size_t Count() const { return Controls().size(); }
    // The registered controls in order of registration (a destroyed control
    // has already left the set).
    std::vector<QWidget*> Controls() const;

    // The isolator need not be registered itself.  Setting the current value
    // does nothing; otherwise IsolatorChanging, the change, the enabling of
    // every registered control, IsolatorChanged.
    QWidget* Isolator() const { return isolator_; }
    void SetIsolator(QWidget* isolator);
    void ClearIsolator() { SetIsolator(nullptr); }
    // An editor window with unapplied edits isolates the project window
    // until they are applied or dropped.  This runs inside the editor's
    // change notification, where nothing may fail: when another window
    // isolates already, the conflict is written to stderr and the isolation
    // stays as it is.
    void FollowEdits(QWidget* window, bool modified, std::string_view conflict);
    // Ends the window's isolation, when it is the isolator.
    void Release(const QWidget* window) {
        if (isolator_ && isolator_ == window) ClearIsolator();
    }

    Base::Event<QWidget*> FormAdded;
    Base::Event<QWidget*> FormRemoved;
    Base::Event<> IsolatorChanging;
    Base::Event<> IsolatorChanged;

private:
    class Watcher;
    class InputGuard;
    void FormClosed(QWidget* window);
    // Whether the widget lies in a registered control other than the isolator.
    bool SwitchedOff(const QWidget* widget) const;
    void GuardInput(bool on);
    void Forget(QObject* destroyed);
    void Apply(QWidget* control) const;

    struct Entry {
        QPointer<QWidget> control;
        QMetaObject::Connection destroyed;
    };
    std::vector<Entry> controls_;
    QPointer<QWidget> isolator_;
    std::unique_ptr<Watcher> watcher_;
    std::unique_ptr<InputGuard> guard_;
    bool guarding_ = false;
};

}  // namespace Corvanta::Shell
