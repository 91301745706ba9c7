/*
 * Passes the URL to QDesktopServices and returns its result unchanged.
 */
#include "app/window/DesktopLauncher.h"

#include <QDesktopServices>

namespace Corvanta::App {

bool DesktopLauncher::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace Corvanta::App
