#pragma once
// The logging forms of the reference parameter and of its list: every change
// is recorded as an undoable action in an action logger (only while it
// records), so that renaming, re-entering, inserting, removing and moving
// the parameters of a node is undone and redone with the diagram operation
// that caused it.  Beyond logging they behave as the plain forms.
//
// Every undo and redo first flips the action's done state (Actions::Action),
// then makes the reverse change with the logger suspended.  An action whose
// parameter or list is gone only flips its state.
#include <memory>
#include <string>
#include <typeinfo>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"
#include "basis/parameters/ReferenceParameterList.h"

namespace Corvanta::Parameters {

// The change of one value logged in two halves: the old value before the
// change, the new one after it; the logger merges the second half into the
// first.  A merged action whose two values are equal is empty and dropped.
template <class Target, class Value>
class HalvedAction : public Actions::Action {
public:
    // newHalf false: the old half (value is the old value); true: the new.
    HalvedAction(Target& target, std::weak_ptr<int> life, Actions::IActionLogger& logger,
                 bool newHalf, Value value)
        : hasOld_(!newHalf),
          hasNew_(newHalf),
          target_(&target),
          life_(std::move(life)),
          logger_(&logger),
          oldValue_(newHalf ? Value() : value),
          newValue_(newHalf ? value : Value()) {}

    void Undo() override {
        Action::Undo();
        if (hasOld_) Apply(oldValue_);
    }
    void Redo() override {
        Action::Redo();
        if (hasNew_) Apply(newValue_);
    }
    // The new half of the same change: same class, target and logger, and
    // this one has no new half yet.
    bool CanInclude(const Actions::IAction& next) const override {
        if (hasNew_ || typeid(next) != typeid(*this)) return false;
        const auto& n = static_cast<const HalvedAction&>(next);
        return n.target_ == target_ && n.logger_ == logger_;
    }
    void Include(Actions::IAction& next) override {
        const auto& n = static_cast<const HalvedAction&>(next);
        hasNew_ = n.hasNew_;
        newValue_ = n.newValue_;
    }
    bool IsEmpty() const override { return hasOld_ && hasNew_ && Same(oldValue_, newValue_); }

    bool HasOld() const noexcept { return hasOld_; }
    bool HasNew() const noexcept { return hasNew_; }
    const Value& OldValue() const noexcept { return oldValue_; }
    const Value& NewValue() const noexcept { return newValue_; }

protected:
    virtual void Set(Target& target, const Value& value) = 0;
    virtual bool Same(const Value& a, const Value& b) const = 0;

private:
    void Apply(const Value& value) {
        if (life_.expired()) return;
        Actions::LoggingSuspension suspension(*logger_);
        Set(*target_, value);
    }

    bool hasOld_;
    bool hasNew_;
    Target* target_;
    std::weak_ptr<int> life_;
    Actions::IActionLogger* logger_;
    Value oldValue_;
    Value newValue_;
};

class LoggingReferenceParameter : public ReferenceParameter {
public:
    class ParameterAssignAction;
    class ParameterFollowAction;
    class ParameterEntryChangeAction;
    class ParameterReactivateAction;
    class ParameterInactivateAction;

    explicit LoggingReferenceParameter(Actions::IActionLogger& logger) : logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

protected:
    void OnParameterAssigning(const NamePathPtr& oldName, const NamePathPtr& newName) override;
    void OnParameterAssigned(const NamePathPtr& oldName, const NamePathPtr& newName) override;
    void OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry) override;
    void OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry) override;
    void SimulateParameterReactivated() override;
    // Logs the inactivation, then keeps the two histories apart when the
    // renamed item is a logger of another history (ActionSynch; an item
    // that is no logger counts as none).
    void SimulateParameterInactivated(INamed* item) override;
    // A path that the reference took by following a rename is recorded, so
    // that undo and redo give back what the rename made.  While the history
    // replays, the name is left to those records: the reference may have
    // come to follow other spaces than it did when the change was made (a
    // space that left its name space without telling keeps it looking
    // there), and its own following would then write another path.
    void FollowParameterName(NamePathPtr path) override;

private:
    void Log(std::shared_ptr<Actions::IAction> action);

    Actions::IActionLogger* logger_;
    // Actions that outlive the parameter do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class LoggingReferenceParameter::ParameterAssignAction final
    : public HalvedAction<ReferenceParameter, NamePathPtr> {
public:
    ParameterAssignAction(LoggingReferenceParameter& parameter, bool newHalf, NamePathPtr name)
        : HalvedAction(parameter, parameter.life_, parameter.Logger(), newHalf, std::move(name)) {}
    std::string ToString() const override;

protected:
    void Set(ReferenceParameter& parameter, const NamePathPtr& name) override {
        parameter.AssignParameterName(name);
    }
    bool Same(const NamePathPtr& a, const NamePathPtr& b) const override {
        return NamePath::Equals(a.get(), b.get());
    }
};

// The name that a parameter's reference took by itself; replaying it stores
// the name without pointing the reference anew.
class LoggingReferenceParameter::ParameterFollowAction final
    : public HalvedAction<ReferenceParameter, NamePathPtr> {
public:
    ParameterFollowAction(LoggingReferenceParameter& parameter, bool newHalf, NamePathPtr name)
        : HalvedAction(parameter, parameter.life_, parameter.Logger(), newHalf, std::move(name)) {}
    std::string ToString() const override;

protected:
    void Set(ReferenceParameter& parameter, const NamePathPtr& name) override {
        parameter.SetParameterName(name);
    }
    bool Same(const NamePathPtr& a, const NamePathPtr& b) const override {
        return NamePath::Equals(a.get(), b.get());
    }
};

class LoggingReferenceParameter::ParameterEntryChangeAction final
    : public HalvedAction<IReferenceParameter, INamed*> {
public:
    ParameterEntryChangeAction(LoggingReferenceParameter& parameter, bool newHalf, INamed* entry)
        : HalvedAction(parameter, parameter.life_, parameter.Logger(), newHalf, entry) {}
    std::string ToString() const override { return "Change the entry of a reference parameter"; }

protected:
    void Set(IReferenceParameter& parameter, INamed* const& entry) override {
        parameter.SetParameterEntry(entry);
    }
    bool Same(INamed* const& a, INamed* const& b) const override { return a == b; }
};

// Belongs to the step after it (IsPrepend); absorbs an inactivation of the
// same parameter that follows at once, and is then empty.
class LoggingReferenceParameter::ParameterReactivateAction final : public Actions::Action {
public:
    explicit ParameterReactivateAction(LoggingReferenceParameter& parameter)
        : parameter_(&parameter), life_(parameter.life_) {}
    void Undo() override;
    bool IsPrepend() const override { return true; }
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override { return parameter_ == nullptr; }
    std::string ToString() const override;

private:
    LoggingReferenceParameter* parameter_;
    std::weak_ptr<int> life_;
};

// Belongs to the step before it (IsAppend).
class LoggingReferenceParameter::ParameterInactivateAction final : public Actions::Action {
public:
    explicit ParameterInactivateAction(LoggingReferenceParameter& parameter)
        : parameter_(&parameter), life_(parameter.life_) {}
    void Undo() override;
    bool IsAppend() const override { return true; }
    std::string ToString() const override;
    LoggingReferenceParameter* Parameter() const noexcept { return parameter_; }

private:
    LoggingReferenceParameter* parameter_;
    std::weak_ptr<int> life_;
};

class LoggingReferenceParameterBuilder : public ReferenceParameterBuilder {
public:
    explicit LoggingReferenceParameterBuilder(Actions::IActionLogger& logger) : logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }
    std::shared_ptr<ReferenceParameter> CreateParameter() const override {
        return std::make_shared<LoggingReferenceParameter>(*logger_);
    }

private:
    Actions::IActionLogger* logger_;
};

// The home of the actions of logged parameter lists.
class LoggingParameterList {
public:
    class ParameterInsertAction;
    class ParameterRemoveAction;
    class ParameterMoveAction;
    LoggingParameterList() = delete;
};

// What the three list actions share: the list (with its life token), the
// logger and the parameter.
class LoggingParameterListAction : public Actions::Action {
protected:
    LoggingParameterListAction(IParameterList& list, std::weak_ptr<int> life,
                               Actions::IActionLogger& logger, ParameterPtr parameter)
        : list_(&list), life_(std::move(life)), logger_(&logger), parameter_(std::move(parameter)) {}
    // Runs the change on the list with logging suspended, unless it is gone.
    template <class F>
    void Apply(F change) {
        if (life_.expired()) return;
        Actions::LoggingSuspension suspension(*logger_);
        change(*list_);
    }
    std::string Name() const { return NamePath::ToString(parameter_->ParameterName().get()); }

    IParameterList* list_;
    std::weak_ptr<int> life_;
    Actions::IActionLogger* logger_;
    ParameterPtr parameter_;
};

class LoggingParameterList::ParameterInsertAction final : public LoggingParameterListAction {
public:
    ParameterInsertAction(IParameterList& list, std::weak_ptr<int> life,
                          Actions::IActionLogger& logger, ParameterPtr parameter, int index)
        : LoggingParameterListAction(list, std::move(life), logger, std::move(parameter)),
          index_(index) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    int index_;
};

class LoggingParameterList::ParameterRemoveAction final : public LoggingParameterListAction {
public:
    ParameterRemoveAction(IParameterList& list, std::weak_ptr<int> life,
                          Actions::IActionLogger& logger, ParameterPtr parameter, int index)
        : LoggingParameterListAction(list, std::move(life), logger, std::move(parameter)),
          index_(index) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    int index_;
};

class LoggingParameterList::ParameterMoveAction final : public LoggingParameterListAction {
public:
    ParameterMoveAction(IParameterList& list, std::weak_ptr<int> life,
                        Actions::IActionLogger& logger, ParameterPtr parameter, int oldIndex,
                        int newIndex)
        : LoggingParameterListAction(list, std::move(life), logger, std::move(parameter)),
          oldIndex_(oldIndex),
          newIndex_(newIndex) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    int oldIndex_;
    int newIndex_;
};

// Its items are LoggingReferenceParameters over the same logger (made by a
// LoggingReferenceParameterBuilder); any other item is refused with an
// invalid-cast error before anything is logged.  StartAction and
// CompleteAction bracket Clear, Reduce and Import as one undo group.
class LoggingReferenceParameterList : public ReferenceParameterList {
public:
    class ParameterEntryChangeAction;

    explicit LoggingReferenceParameterList(Actions::IActionLogger& logger);
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

protected:
    void CheckItem(const ParameterPtr& parameter) const override;
    void OnParameterAdded(const ParameterPtr& parameter, int index) override;
    void OnParameterRemoved(const ParameterPtr& parameter, int index) override;
    void StartAction(const std::string& text) override;
    void CompleteAction() override;
    void OnParameterMoved(const ParameterPtr& parameter, int oldIndex, int newIndex) override;
    void OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry) override;
    void OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry) override;

private:
    void Log(std::shared_ptr<Actions::IAction> action);

    Actions::IActionLogger* logger_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class LoggingReferenceParameterList::ParameterEntryChangeAction final
    : public HalvedAction<IReferenceParameterList, INamed*> {
public:
    ParameterEntryChangeAction(LoggingReferenceParameterList& list, bool newHalf, INamed* entry)
        : HalvedAction(list, list.life_, list.Logger(), newHalf, entry) {}
    std::string ToString() const override { return "Change the entry of a parameter list"; }

protected:
    void Set(IReferenceParameterList& list, INamed* const& entry) override {
        list.SetParameterEntry(entry);
    }
    bool Same(INamed* const& a, INamed* const& b) const override { return a == b; }
};

}  // namespace Corvanta::Parameters
