#pragma once
// The base of the system's undoable actions and the control actions that
// bracket groups and steer the logger.
#include <string>

#include "basis/actions/IAction.h"

namespace Corvanta::Actions {

class Action : public IAction {
public:
    // Undo needs an applied, live action; subclasses call it first and then
    // reverse their change.
    void Undo() override;
    // Redo needs an undone, live action; subclasses call it first.
    void Redo() override;
    bool CanInclude(const IAction& next) const override;
    bool CanModify(const IAction& next) const final;
    void Include(IAction& next) override;
    void Modify(IAction& next) final;
    bool IsEmpty() const override { return false; }
    bool IsAppend() const override { return false; }
    bool IsPrepend() const override { return false; }
    void Dispose() final { alive_ = false; }
    // The text of actions that carry none of their own, such as the change
    // records of a property.
    std::string ToString() const override { return "Action"; }

    bool IsDone() const noexcept { return done_; }
    bool IsAlive() const noexcept { return alive_; }

private:
    bool done_ = true;
    bool alive_ = true;
};

// Opens a group.  Only this exact type opens one.
class OpenAction : public Action {
public:
    explicit OpenAction(std::string text, bool append = false)
        : text_(std::move(text)), append_(append) {}
    const std::string& Text() const noexcept { return text_; }
    bool IsAppend() const override { return append_; }
    std::string ToString() const override { return append_ ? text_ + " (append)" : text_; }

private:
    std::string text_;
    bool append_;
};

// Closes a group; so does every subclass.
class CloseAction : public Action {
public:
    explicit CloseAction(bool prepend = false) : prepend_(prepend) {}
    bool IsPrepend() const override { return prepend_; }
    std::string ToString() const override { return prepend_ ? "Closing (prepend)" : "Closing"; }

private:
    bool prepend_;
};

// Closes a group and takes the whole group back.
class BreakAction : public CloseAction {
public:
    BreakAction() : CloseAction(false) {}
    std::string ToString() const override { return "Breaking"; }
};

// Empties the history; it cannot be undone or redone.
class CutAction : public Action {
public:
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "Cutting"; }
};

// Always undone and redone together with the unit before it.
class EmptyPostAction : public Action {
public:
    bool IsAppend() const override { return true; }
    std::string ToString() const override { return "Empty Post-Action"; }
};

}  // namespace Corvanta::Actions

namespace Corvanta::Actions {

// Brackets are recognised by type: an opening bracket is exactly an
// OpenAction, a closing bracket any CloseAction (a break included).
bool IsOpeningBracket(const IAction& action) noexcept;
bool IsClosingBracket(const IAction& action) noexcept;
bool IsBreak(const IAction& action) noexcept;
bool IsCut(const IAction& action) noexcept;

}  // namespace Corvanta::Actions
