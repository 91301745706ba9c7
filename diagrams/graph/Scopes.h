#pragma once
// Guards for the brackets of graph changes.  An operation that is left by
// an error is cancelled, so the undo history does not stay open with a
// partial group in it; a suspension is always resumed.
#include <string>

#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Graphs {

// Works with graphs and nodes alike.
template <class Logger>
class [[nodiscard]] OperationScope {
public:
    template <class Message>
    OperationScope(Logger& logger, const Message& message) : logger_(&logger) {
        logger_->BeginOperation(message);
    }
    OperationScope(Logger& logger, const std::string& text, bool append) : logger_(&logger) {
        logger_->BeginOperation(text, append);
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;
    // Ends the operation normally.
    void End() {
        if (logger_ == nullptr) return;
        Logger* l = logger_;
        logger_ = nullptr;
        l->EndOperation();
    }
    // A destructor must not throw: a cancellation that fails (its undo
    // could not find an element again) is dropped, and the error that left
    // the scope goes on.
    ~OperationScope() {
        if (logger_ == nullptr) return;
        try {
            logger_->CancelOperation();
        } catch (...) {
        }
    }

private:
    Logger* logger_;
};

template <class Logger>
class [[nodiscard]] SuspensionScope {
public:
    SuspensionScope(Logger& logger, Operations::OperationLevel level)
        : logger_(&logger), level_(level) {
        logger_->SuspendLogging(level_);
    }
    SuspensionScope(const SuspensionScope&) = delete;
    SuspensionScope& operator=(const SuspensionScope&) = delete;
    ~SuspensionScope() { logger_->ResumeLogging(level_); }

private:
    Logger* logger_;
    Operations::OperationLevel level_;
};

}  // namespace Corvanta::Diagrams::Graphs
