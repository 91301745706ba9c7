#pragma once
// The desktop's default handlers (the PDF viewer, the mail program), behind
// a port so that the help commands can be tested without a desktop.
#include <QUrl>

namespace Corvanta::App {

class IDesktopLauncher {
public:
    virtual ~IDesktopLauncher() = default;
    // Hands the link to the handler registered for its scheme or file type;
    // false when none took it.  Throws nothing.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

// QDesktopServices::openUrl.
class DesktopLauncher final : public IDesktopLauncher {
public:
    bool OpenUrl(const QUrl& url) override;
};

}  // namespace Corvanta::App
