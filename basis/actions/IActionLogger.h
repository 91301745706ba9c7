#pragma once
// What code that records changes sees of the undo history, so that wrappers
// can stand between it and the logger.
#include <memory>

#include "basis/actions/IAction.h"

namespace Corvanta::Actions {

class IActionLogger {
public:
    virtual ~IActionLogger() = default;

    // The logger at the bottom of a chain of wrappers.
    virtual IActionLogger& RootLogger() = 0;
    virtual bool IsLogging() const = 0;
    // New actions should be built and logged now; false while logging is
    // suspended, which includes every undo and redo under way.
    virtual bool IsRecording() const = 0;
    // Changes come from the user, not from an undo or redo.
    virtual bool IsInteractive() const = 0;
    // Hands the action over.
    virtual void Log(std::shared_ptr<IAction> action) = 0;
    virtual void SuspendLogging() = 0;
    virtual void ResumeLogging() = 0;
};

// Suspends logging for the lifetime of the guard, errors included.
class [[nodiscard]] LoggingSuspension {
public:
    explicit LoggingSuspension(IActionLogger& logger) : logger_(&logger) {
        logger_->SuspendLogging();
    }
    LoggingSuspension(const LoggingSuspension&) = delete;
    LoggingSuspension& operator=(const LoggingSuspension&) = delete;
    ~LoggingSuspension() { logger_->ResumeLogging(); }

private:
    IActionLogger* logger_;
};

}  // namespace Corvanta::Actions
