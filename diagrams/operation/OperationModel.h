#pragma once
// From source operations to the undo history: the markers that bracket one
// user step, the logger that turns operations into actions of the project's
// action logger, the register that graphs log through, and the action that
// carries one undoable operation.
#include <memory>
#include <string>

#include "basis/actions/IAction.h"
#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "diagrams/operation/OperationContext.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Operations {

class BeginSourceOperation : public ISourceOperation {
public:
    BeginSourceOperation(std::string text, bool append) : text_(std::move(text)), append_(append) {}
    bool IsInner() const override { return true; }
    bool IsOuter() const override { return true; }
    std::shared_ptr<IUndoableOperation> CreateUndoable(IOperationContext& context) override;
    const std::string& Text() const noexcept { return text_; }
    bool IsAppend() const noexcept { return append_; }
    std::string ToString() const { return append_ ? text_ + " (append)" : text_; }

private:
    std::string text_;
    bool append_;
};

class EndSourceOperation : public ISourceOperation {
public:
    explicit EndSourceOperation(bool prepend) : prepend_(prepend) {}
    bool IsInner() const override { return true; }
    bool IsOuter() const override { return true; }
    std::shared_ptr<IUndoableOperation> CreateUndoable(IOperationContext& context) override;
    bool IsPrepend() const noexcept { return prepend_; }
    std::string ToString() const { return prepend_ ? "End (prepend)" : "End"; }

private:
    bool prepend_;
};

class CancelSourceOperation : public ISourceOperation {
public:
    bool IsInner() const override { return true; }
    bool IsOuter() const override { return true; }
    // A cancel marker never becomes an undoable operation.
    std::shared_ptr<IUndoableOperation> CreateUndoable(IOperationContext& context) override;
};

class SourceOperationEventArgs {
public:
    SourceOperationEventArgs(ISourceOperation* operation, bool opening, bool closing)
        : operation_(operation), opening_(opening), closing_(closing) {}
    ISourceOperation* Operation() const noexcept { return operation_; }
    bool IsOpening() const noexcept { return opening_; }
    bool IsClosing() const noexcept { return closing_; }

private:
    ISourceOperation* operation_;
    bool opening_;
    bool closing_;
};

// The logger a project's register wraps.  Suspending the outer level also
// suspends the inner one; suspending the inner level leaves outer
// operations logged.
class OperationActionLogger : public ISourceOperationLogger, public Actions::IActionLogger {
public:
    OperationActionLogger(Actions::IActionLogger& root, std::shared_ptr<OperationContext> context)
        : root_(&root), context_(std::move(context)) {}

    bool IsLogging(OperationLevel level) const override;
    bool IsInteractive() const override { return root_->IsInteractive(); }
    void SuspendLogging(OperationLevel level) override;
    void ResumeLogging(OperationLevel level) override;
    void Log(std::shared_ptr<ISourceOperation> operation) override;

    Actions::IActionLogger& RootLogger() override { return root_->RootLogger(); }
    bool IsLogging() const override { return innerCount_ == 0; }
    bool IsRecording() const override { return root_->IsRecording(); }
    void Log(std::shared_ptr<Actions::IAction> action) override;
    void SuspendLogging() override { SuspendLogging(OperationLevel::InnerLevel); }
    void ResumeLogging() override { ResumeLogging(OperationLevel::InnerLevel); }

    int InnerCount() const noexcept { return innerCount_; }
    int OuterCount() const noexcept { return outerCount_; }
    const std::shared_ptr<OperationContext>& Context() const noexcept { return context_; }

private:
    Actions::IActionLogger* root_;
    std::shared_ptr<OperationContext> context_;
    int innerCount_ = 0;
    int outerCount_ = 0;
};

// Counts the nesting of begin markers and tells listeners whether an
// operation opens or closes a user step.
class SourceOperationRegister : public ISourceOperationLogger {
public:
    using Event = Base::Event<SourceOperationRegister&, const SourceOperationEventArgs&>;

    explicit SourceOperationRegister(std::shared_ptr<ISourceOperationLogger> logger)
        : logger_(std::move(logger)) {}

    bool IsLogging(OperationLevel level) const override { return logger_->IsLogging(level); }
    bool IsInteractive() const override { return logger_->IsInteractive(); }
    void SuspendLogging(OperationLevel level) override { logger_->SuspendLogging(level); }
    void ResumeLogging(OperationLevel level) override { logger_->ResumeLogging(level); }
    void Log(std::shared_ptr<ISourceOperation> operation) override;

    void BeginOperation(const std::string& text, bool append = false);
    void EndOperation(bool prepend = false);
    void CancelOperation();

    Event& OperationLogging() noexcept { return logging_; }
    Event& OperationLogged() noexcept { return logged_; }
    int Begins() const noexcept { return begins_; }

private:
    std::shared_ptr<ISourceOperationLogger> logger_;
    Event logging_, logged_;
    int begins_ = 0;
};

// The register that the graphs of a project window log through.
class OperationActionRegister : public SourceOperationRegister, public IOperationActionRegister {
public:
    OperationActionRegister(std::shared_ptr<ISourceOperationLogger> logger,
                            Actions::IActionLogger& actionLogger)
        : SourceOperationRegister(std::move(logger)), actionLogger_(&actionLogger) {}

    bool IsLogging(OperationLevel level) const override {
        return SourceOperationRegister::IsLogging(level);
    }
    bool IsInteractive() const override { return SourceOperationRegister::IsInteractive(); }
    void SuspendLogging(OperationLevel level) override {
        SourceOperationRegister::SuspendLogging(level);
    }
    void ResumeLogging(OperationLevel level) override {
        SourceOperationRegister::ResumeLogging(level);
    }
    void Log(std::shared_ptr<ISourceOperation> operation) override {
        SourceOperationRegister::Log(std::move(operation));
    }
    Actions::IActionLogger& ActionLogger() override { return *actionLogger_; }
    // Straight to the action logger while inner logging is on.
    void LogAction(std::shared_ptr<Actions::IAction> action) override;
    void BeginOperation(const std::string& text, bool append) override {
        SourceOperationRegister::BeginOperation(text, append);
    }
    void EndOperation(bool prepend) override { SourceOperationRegister::EndOperation(prepend); }
    void CancelOperation() override { SourceOperationRegister::CancelOperation(); }

private:
    Actions::IActionLogger* actionLogger_;
};

// The action that carries one undoable operation in the history.  When the
// action logger disposes it, it disposes the operation, which releases its
// context references; a second Dispose does nothing.
class OperationAction : public Actions::IAction {
public:
    OperationAction(std::shared_ptr<IUndoableOperation> operation, bool isInner, bool isOuter)
        : operation_(std::move(operation)), inner_(isInner), outer_(isOuter) {}

    void Undo() override;
    void Redo() override;
    bool CanInclude(const IAction&) const override { return false; }
    bool CanModify(const IAction&) const override { return false; }
    void Include(IAction&) override;
    void Modify(IAction&) override;
    bool IsEmpty() const override { return operation_->IsEmpty(); }
    bool IsAppend() const override { return operation_->IsAppended(); }
    bool IsPrepend() const override { return operation_->IsPrepended(); }
    void Dispose() override;
    std::string ToString() const override {
        return "OperationAction { " + operation_->ToString() + " }";
    }
    const std::shared_ptr<IUndoableOperation>& Operation() const noexcept { return operation_; }

private:
    std::shared_ptr<IUndoableOperation> operation_;
    bool inner_;
    bool outer_;
    bool disposed_ = false;
};

// The objects of one project window, made in their order: the context with
// a fresh id, the logger over the action logger, and the register.
struct OperationSetup {
    std::shared_ptr<OperationContext> Context;
    std::shared_ptr<OperationActionLogger> Logger;
    std::shared_ptr<OperationActionRegister> Register;
    static OperationSetup Create(Actions::IActionLogger& actionLogger);
};

}  // namespace Corvanta::Diagrams::Operations
