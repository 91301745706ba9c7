#pragma once
// Shows what escapes Guarded in the project window's popup.  Installed for
// the lifetime of this object (the previous reporter comes back after it).
// A report may come from any thread; it is posted to the UI thread, and
// reports that arrive after this object is gone are dropped.
#include <QObject>

#include <memory>

#include "basis/base/Guarded.h"

namespace Corvanta::Shell {

class IProjectForm;

class PopupErrorReporter {
public:
    explicit PopupErrorReporter(IProjectForm& form);
    ~PopupErrorReporter();
    PopupErrorReporter(const PopupErrorReporter&) = delete;
    PopupErrorReporter& operator=(const PopupErrorReporter&) = delete;

private:
    IProjectForm& form_;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<Base::ErrorReporterScope> scope_;
};

}  // namespace Corvanta::Shell
