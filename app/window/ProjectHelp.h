#pragma once
// The three help commands of the project window: the PDF manual, a feedback
// mail to the team and the about text.  The manual and the mail go to the
// desktop's default handlers through an IDesktopLauncher; the about text and
// every failure are shown in the project window's popup.
#include <QUrl>

#include <filesystem>
#include <string>
#include <string_view>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"

namespace Corvanta::Shell {
class IProjectForm;
}

namespace Corvanta::App {

class IDesktopLauncher;
using Shell::IProjectForm;

class ProjectHelp {
public:
    // `applicationDirectory` is the folder of the executable: the manuals
    // lie in its parent folder.  `feedbackAddress` may be empty: the
    // feedback command then says that there is no one to write to.
    ProjectHelp(IDesktopLauncher& launcher, std::filesystem::path applicationDirectory,
                std::string feedbackAddress = DefaultFeedbackAddress());

    // What the build was configured with (CORVANTA_FEEDBACK_ADDRESS), and the
    // project's four-part version.
    static std::string DefaultFeedbackAddress();
    static std::string Version();
    // The folder of the running executable.
    static std::filesystem::path ApplicationDirectory();

    static const Base::StringTable& Texts();
    // The allocator the application links, as the build found it:
    // "mimalloc", "jemalloc" or "system".
    static std::string_view LinkedAllocator();
    // The notices of the libraries that a build linking `allocator` uses
    // (the system's allocator brings none of its own).
    static std::string LibraryNotices(std::string_view allocator);

    IProjectForm* ProjectForm() const noexcept { return form_; }
    // Raises ProjectFormChanging before and ProjectFormChanged after a change.
    void SetProjectForm(IProjectForm* form);
    Base::Event<> ProjectFormChanging;
    Base::Event<> ProjectFormChanged;

    // The manual of the user-interface language ("docFileName").
    std::string ManualFileName() const;
    // The parent folder of the application's folder, joined with the name.
    std::filesystem::path ManualPath(std::string_view fileName) const;
    // Opens the manual; a missing file or no viewer is shown as a message.
    void ShowHelp(std::string_view fileName);

    bool CanSendFeedback() const noexcept { return !feedbackAddress_.empty(); }
    const std::string& FeedbackAddress() const noexcept { return feedbackAddress_; }
    // "mailto:" + address + "?subject=Corvanta%20v" + version: the subject is
    // percent-encoded, so the link is a valid URI.
    QUrl FeedbackLink() const;
    // Opens a new mail in the user's mail program; without an address, or
    // when nothing can open the link, the popup says so.
    void SendFeedback();

    // The legal notices with the version and the rights notice.
    static std::string GetAboutText();
    // The about text in a large message; nothing without a project window.
    void ShowAbout();

private:
    void Fail(const std::string& message) const;

    IDesktopLauncher* launcher_;
    std::filesystem::path applicationDirectory_;
    std::string feedbackAddress_;
    IProjectForm* form_ = nullptr;
};

}  // namespace Corvanta::App
