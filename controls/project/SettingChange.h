#pragma once
// The undo record of one setting of the project (a simulation or a run
// setting).  The before hook logs a record with the old value, the after
// hook one with the new value, and the undo log merges the second into the
// first; a record whose two values are equal is empty and dropped.  Undo
// and redo go through the owner's setter with the logger suspended, so the
// change events run (and the project's built-ins follow) but nothing is
// logged.
#include <memory>
#include <string>
#include <typeinfo>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"

namespace Corvanta::Projects::Detail {

template <class Owner, class Value, Value (Owner::*Get)() const, void (Owner::*Set)(Value)>
class SettingChangeAction : public Actions::Action {
public:
    // The record of the current value as the old one (before the change) or
    // as the new one (after it).
    static std::shared_ptr<SettingChangeAction> Changing(Owner& owner,
                                                         Actions::IActionLogger& logger,
                                                         const char* text) {
        auto a = std::make_shared<SettingChangeAction>(owner, logger, text);
        a->hasOld_ = true;
        a->old_ = (owner.*Get)();
        return a;
    }
    static std::shared_ptr<SettingChangeAction> Changed(Owner& owner,
                                                        Actions::IActionLogger& logger,
                                                        const char* text) {
        auto a = std::make_shared<SettingChangeAction>(owner, logger, text);
        a->hasNew_ = true;
        a->new_ = (owner.*Get)();
        return a;
    }

    SettingChangeAction(Owner& owner, Actions::IActionLogger& logger, const char* text)
        : owner_(&owner), logger_(&logger), text_(text) {}

    bool HasOld() const noexcept { return hasOld_; }
    bool HasNew() const noexcept { return hasNew_; }
    const Value& OldValue() const noexcept { return old_; }
    const Value& NewValue() const noexcept { return new_; }

    void Undo() override {
        Action::Undo();
        if (hasOld_) Apply(old_);
    }
    void Redo() override {
        Action::Redo();
        if (hasNew_) Apply(new_);
    }
    bool CanInclude(const IAction& next) const override {
        if (hasNew_ || typeid(next) != typeid(*this)) return false;
        const auto& other = static_cast<const SettingChangeAction&>(next);
        return other.owner_ == owner_ && other.logger_ == logger_;
    }
    void Include(IAction& next) override {
        const auto& other = static_cast<const SettingChangeAction&>(next);
        hasNew_ = other.hasNew_;
        new_ = other.new_;
    }
    // Doubles compare numerically: a NaN never makes an empty record.
    bool IsEmpty() const override { return hasOld_ && hasNew_ && old_ == new_; }
    std::string ToString() const override { return text_; }

private:
    void Apply(const Value& value) {
        Actions::LoggingSuspension suspended(*logger_);
        (owner_->*Set)(value);
    }

    Owner* owner_;
    Actions::IActionLogger* logger_;
    const char* text_;
    bool hasOld_ = false;
    bool hasNew_ = false;
    Value old_{};
    Value new_{};
};

// The group that a logged reset opens; it is closed at the reset's end
// whatever the logger's state then.
class ResetGroup {
public:
    void Open(Actions::IActionLogger& logger, const std::string& text);
    void Close(Actions::IActionLogger& logger);

private:
    bool open_ = false;
};

}  // namespace Corvanta::Projects::Detail
