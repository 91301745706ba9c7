#include "diagrams/operation/OperationModel.h"

#include "basis/actions/Action.h"
#include "basis/base/Errors.h"
#include "diagrams/id/Id.h"

namespace Corvanta::Diagrams::Operations {

using Base::Exception;

namespace {

class BeginUndoableOperation : public IUndoableOperation {
public:
    BeginUndoableOperation(bool append, std::string text)
        : append_(append), text_(std::move(text)) {}
    void Undo(OperationLevel, OperationMode) override {}
    void Redo(OperationLevel, OperationMode) override {}
    bool IsAppended() const override { return append_; }
    void Dispose() override {}
    std::string ToString() const override { return append_ ? text_ + " (append)" : text_; }

private:
    bool append_;
    std::string text_;
};

class EndUndoableOperation : public IUndoableOperation {
public:
    explicit EndUndoableOperation(bool prepend) : prepend_(prepend) {}
    void Undo(OperationLevel, OperationMode) override {}
    void Redo(OperationLevel, OperationMode) override {}
    bool IsPrepended() const override { return prepend_; }
    void Dispose() override {}
    std::string ToString() const override { return prepend_ ? "End (prepend)" : "End"; }

private:
    bool prepend_;
};

}  // namespace

std::shared_ptr<IUndoableOperation> BeginSourceOperation::CreateUndoable(IOperationContext&) {
    return std::make_shared<BeginUndoableOperation>(append_, text_);
}

std::shared_ptr<IUndoableOperation> EndSourceOperation::CreateUndoable(IOperationContext&) {
    return std::make_shared<EndUndoableOperation>(prepend_);
}

std::shared_ptr<IUndoableOperation> CancelSourceOperation::CreateUndoable(IOperationContext&) {
    throw Exception("Operation Cancel is not supported");
}

bool OperationActionLogger::IsLogging(OperationLevel level) const {
    if (!root_->IsLogging()) return false;
    return level == OperationLevel::OuterLevel ? outerCount_ == 0 : innerCount_ == 0;
}

void OperationActionLogger::SuspendLogging(OperationLevel level) {
    if (level == OperationLevel::OuterLevel) ++outerCount_;
    ++innerCount_;
}

void OperationActionLogger::ResumeLogging(OperationLevel level) {
    if (level == OperationLevel::OuterLevel) --outerCount_;
    --innerCount_;
}

void OperationActionLogger::Log(std::shared_ptr<Actions::IAction> action) {
    if (innerCount_ == 0) root_->Log(std::move(action));
}

void OperationActionLogger::Log(std::shared_ptr<ISourceOperation> operation) {
    if (!operation || !root_->IsLogging()) return;
    if (!((operation->IsInner() && innerCount_ == 0) || (operation->IsOuter() && outerCount_ == 0)))
        return;
    if (auto* begin = dynamic_cast<BeginSourceOperation*>(operation.get())) {
        Log(std::shared_ptr<Actions::IAction>(
            std::make_shared<Actions::OpenAction>(begin->Text(), begin->IsAppend())));
        return;
    }
    if (auto* end = dynamic_cast<EndSourceOperation*>(operation.get())) {
        Log(std::shared_ptr<Actions::IAction>(
            std::make_shared<Actions::CloseAction>(end->IsPrepend())));
        return;
    }
    if (dynamic_cast<CancelSourceOperation*>(operation.get()) != nullptr) {
        Log(std::shared_ptr<Actions::IAction>(std::make_shared<Actions::BreakAction>()));
        return;
    }
    std::shared_ptr<IUndoableOperation> undoable = operation->CreateUndoable(*context_);
    auto action =
        std::make_shared<OperationAction>(undoable, operation->IsInner(), operation->IsOuter());
    root_->Log(action);
    // An operation of weight w takes w places in the history: the empty
    // post-actions go with it as one step.
    const int weight = undoable->Weight();
    for (int i = 1; i < weight; ++i) root_->Log(std::make_shared<Actions::EmptyPostAction>());
}

void SourceOperationRegister::Log(std::shared_ptr<ISourceOperation> operation) {
    bool opening;
    bool closing;
    ISourceOperation* op = operation.get();
    if (dynamic_cast<BeginSourceOperation*>(op) != nullptr) {
        ++begins_;
        opening = begins_ == 1;
        closing = false;
    } else if (dynamic_cast<EndSourceOperation*>(op) != nullptr ||
               dynamic_cast<CancelSourceOperation*>(op) != nullptr) {
        --begins_;
        opening = false;
        closing = begins_ == 0;
    } else {
        opening = closing = begins_ == 0;
    }
    SourceOperationEventArgs args(op, opening, closing);
    // Operations logged by the handlers count as nested.
    struct Nesting {
        int& begins;
        explicit Nesting(int& b) : begins(b) { ++begins; }
        ~Nesting() { --begins; }
    } nesting(begins_);
    logging_.Raise(*this, args);
    logger_->Log(std::move(operation));
    logged_.Raise(*this, args);
}

void SourceOperationRegister::BeginOperation(const std::string& text, bool append) {
    Log(std::make_shared<BeginSourceOperation>(text, append));
}

void SourceOperationRegister::EndOperation(bool prepend) {
    Log(std::make_shared<EndSourceOperation>(prepend));
}

void SourceOperationRegister::CancelOperation() {
    Log(std::make_shared<CancelSourceOperation>());
}

void OperationActionRegister::LogAction(std::shared_ptr<Actions::IAction> action) {
    if (IsLogging(OperationLevel::InnerLevel)) actionLogger_->Log(std::move(action));
}

void OperationAction::Undo() {
    if (inner_)
        operation_->Undo(OperationLevel::InnerLevel, OperationMode::ForegroundMode);
    else if (outer_)
        operation_->Undo(OperationLevel::OuterLevel, OperationMode::ForegroundMode);
}

void OperationAction::Redo() {
    if (inner_)
        operation_->Redo(OperationLevel::InnerLevel, OperationMode::ForegroundMode);
    else if (outer_)
        operation_->Redo(OperationLevel::OuterLevel, OperationMode::ForegroundMode);
}

void OperationAction::Include(IAction&) {
    throw Exception("Not Supported Operation");
}
void OperationAction::Modify(IAction&) {
    throw Exception("Not Supported Operation");
}

void OperationAction::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    operation_->Dispose();
}

OperationSetup OperationSetup::Create(Actions::IActionLogger& actionLogger) {
    OperationSetup setup;
    setup.Context = std::make_shared<OperationContext>(Id::Gen());
    setup.Logger = std::make_shared<OperationActionLogger>(actionLogger, setup.Context);
    setup.Register = std::make_shared<OperationActionRegister>(setup.Logger, actionLogger);
    return setup;
}

}  // namespace Corvanta::Diagrams::Operations
