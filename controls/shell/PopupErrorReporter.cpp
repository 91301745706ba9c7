#include "controls/shell/PopupErrorReporter.h"

#include "controls/shell/IProjectForm.h"
#include "controls/shell/UiPost.h"

namespace Corvanta::Shell {

PopupErrorReporter::PopupErrorReporter(IProjectForm& form)
    : form_(form), context_(std::make_unique<QObject>()) {
    QObject* context = context_.get();
    scope_ = std::make_unique<Base::ErrorReporterScope>([this, context](const Base::ErrorReport& r) {
        Ui::Post(context, [this, message = r.Message] { ShowMessage(form_, message); });
    });
}

// The reporter goes first, so no new report can be posted to a context that
// is about to be destroyed.
PopupErrorReporter::~PopupErrorReporter() {
    scope_.reset();
    context_.reset();
}

}  // namespace Corvanta::Shell
