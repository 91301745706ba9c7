#pragma once
// A project window for tests of what stands on IProjectForm: a real popup,
// input isolation, document table and undo log around a plain top-level
// widget, with the popups it was asked for recorded.  It shows popups the
// way the project window does (close, fill, open, isolate; closing clears
// the isolator and runs the pending finalization) and answers the document
// table's PopupCalled with a popup.  Needs a QApplication (QtTestMain.h).
// It has no project until a test gives it one, and only counts the
// requests to open the sub-model editor.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/FormIsolation.h"
#include "controls/shell/IProjectForm.h"
#include "controls/shell/PopupSession.h"
#include "controls/shell/ProjectPopup.h"

namespace TestSupport {

namespace Shell = Corvanta::Shell;
namespace Actions = Corvanta::Actions;
namespace Base = Corvanta::Base;

class RecordingProjectForm final : public Corvanta::Shell::IProjectForm {
public:
    RecordingProjectForm()
        : window_(std::make_unique<QWidget>()), popup_(window_.get()), session_(popup_, isolation_) {
        // Registered as the project window registers them.
        isolation_.Add(documents_.TabControl());
        isolation_.Add(popup_.Control());
        popupCalled_ = documents_.PopupCalled.Subscribe(
            [this](const Shell::DocumentCallEventArgs& a) { Popup(a.Fill); });
    }

    void Popup(const Shell::PopupFiller& filler) override {
        session_.Popup(filler);
        Shown.push_back(popup_.Child());
    }
    void PopupWithFinalization(const Shell::PopupFiller& filler, std::function<void()> finalization) override {
        session_.PopupWithFinalization(filler, std::move(finalization));
        Shown.push_back(popup_.Child());
    }

    Shell::ProjectPopup& PopupArea() override { return popup_; }
    Shell::FormIsolation& Isolation() override { return isolation_; }
    Shell::EditableTable& Documents() override { return documents_; }
    Actions::ActionLogger& Logger() override { return logger_; }
    QWidget* TopLevel() override { return window_.get(); }
    Corvanta::Projects::LoggingProject* Project() override { return project_; }
    void SetProject(Corvanta::Projects::LoggingProject* project) { project_ = project; }
    // Counts the requests; a test opens its own window.
    void ActivateSubdomainEditor() override { ++SubdomainEditorActivations; }
    Corvanta::Names::Adapters::AdapterServer* NameAdapters() override { return Adapters; }
    Corvanta::Results::ResultSystem* ResultSystem() override { return Results; }

    Shell::PopupSession& Session() { return session_; }

    // The control shown now, when it is a T.
    template <class T>
    T* Current() const {
        return popup_.IsOpen() ? qobject_cast<T*>(popup_.Child()) : nullptr;
    }

    // Runs what was posted to the event loop and deletes what was dropped
    // with deleteLater.
    static void Flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every control a popup showed, in order (none once it was dropped).
    std::vector<QPointer<QWidget>> Shown;
    int SubdomainEditorActivations = 0;
    // What NameAdapters and ResultSystem answer.
    Corvanta::Names::Adapters::AdapterServer* Adapters = nullptr;
    Corvanta::Results::ResultSystem* Results = nullptr;

private:
    std::unique_ptr<QWidget> window_;
    Actions::ActionLogger logger_;
    Shell::FormIsolation isolation_;
    Shell::ProjectPopup popup_;
    Shell::PopupSession session_;
    Shell::EditableTable documents_;
    Base::Subscription popupCalled_;
    Corvanta::Projects::LoggingProject* project_ = nullptr;
};

}  // namespace TestSupport
