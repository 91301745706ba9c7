#pragma once
// The undo actions with which a page puts its own state (the tab, the
// sub-tab, the scroll position, the selected line) into the undo history
// around a change, so that undo and redo bring the user back to where the
// change happened.  A Start goes before the change's group and restores its
// state on undo; a Complete goes after it and restores its state on redo.
#include <memory>
#include <string>

#include "basis/actions/Action.h"

namespace Corvanta::Shell {

// The remembered state of a page.
class DocumentPageState {
public:
    virtual ~DocumentPageState() = default;
    // Puts the page back into this state.
    virtual void Restore() = 0;
    // Whether another state may be merged into this one.
    virtual bool CanInclude(const DocumentPageState& other) const = 0;
    // Names the state for diagnostics.
    virtual std::string ToString() const = 0;
};

class DocumentPageAction : public Actions::Action {
public:
    class Start;
    class Complete;

    const std::shared_ptr<DocumentPageState>& State() const { return state_; }
    // The opening or closing action of the group this one goes with, or none.
    const std::shared_ptr<Actions::IAction>& Record() const { return record_; }
    void SetRecord(std::shared_ptr<Actions::IAction> record) { record_ = std::move(record); }

    // An included action leaves this one empty.
    bool IsEmpty() const override { return empty_; }
    void Include(Actions::IAction& next) override;

protected:
    DocumentPageAction(std::shared_ptr<DocumentPageState> state, std::shared_ptr<Actions::IAction> record);

private:
    std::shared_ptr<DocumentPageState> state_;
    std::shared_ptr<Actions::IAction> record_;
    bool empty_ = false;
};

class DocumentPageAction::Start final : public DocumentPageAction {
public:
    explicit Start(std::shared_ptr<DocumentPageState> state,
                   std::shared_ptr<Actions::IAction> record = nullptr)
        : DocumentPageAction(std::move(state), std::move(record)) {}
    void Undo() override;
    void Redo() override;
    bool IsPrepend() const override { return true; }
    bool IsAppend() const override;
    // Another Start or Complete whose state this state accepts.
    bool CanInclude(const Actions::IAction& next) const override;
    std::string ToString() const override;
};

class DocumentPageAction::Complete final : public DocumentPageAction {
public:
    explicit Complete(std::shared_ptr<DocumentPageState> state,
                      std::shared_ptr<Actions::IAction> record = nullptr)
        : DocumentPageAction(std::move(state), std::move(record)) {}
    void Undo() override;
    void Redo() override;
    bool IsPrepend() const override;
    bool IsAppend() const override { return true; }
    // A Start whose record this action's record accepts.
    bool CanInclude(const Actions::IAction& next) const override;
    std::string ToString() const override;
};

// A change of selection only: restores its state on undo and on redo.
class DocumentPageSelection final : public Actions::Action {
public:
    explicit DocumentPageSelection(std::shared_ptr<DocumentPageState> state) : state_(std::move(state)) {}
    const std::shared_ptr<DocumentPageState>& State() const { return state_; }
    void Undo() override;
    void Redo() override;
    bool IsPrepend() const override { return true; }
    bool IsAppend() const override { return false; }
    bool CanInclude(const Actions::IAction&) const override { return false; }
    std::string ToString() const override;

private:
    std::shared_ptr<DocumentPageState> state_;
};

}  // namespace Corvanta::Shell
