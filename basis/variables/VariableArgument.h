#pragma once
// The stand-in of a variable's unit parameter in the variable graph.  Its
// variable attaches it (Variable::SetArgument), which copies the variable's
// name into it and completes it: an argument is incomplete (counter 1) from
// construction until it is attached.
#include <cstdint>
#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "basis/names/NamePath.h"
#include "basis/variables/VariableEventArgs.h"
#include "basis/variables/VariableItem.h"

namespace Corvanta::Variables {

class VariableArgument : public std::enable_shared_from_this<VariableArgument> {
public:
    using Event = Base::Event<VariableArgument&>;

    VariableArgument(const VariableArgument&) = delete;
    VariableArgument& operator=(const VariableArgument&) = delete;
    virtual ~VariableArgument();

    // The name path of the variable, as copied at attachment and renames.
    const Names::NamePathPtr& Name() const noexcept { return name_; }
    Variable& GetVariable() const noexcept { return variable_; }
    std::string ToString() const { return Names::NamePath::ToString(name_.get()); }

    std::int32_t IncompleteCount() const noexcept { return incompleteCount_; }
    bool IsComplete() const noexcept { return incompleteCount_ == 0; }
    // True while registered in the graph's argument collection.
    bool IsIntegrated() const noexcept { return integrated_; }
    bool IsActive() const noexcept { return active_; }
    bool IsIncluded() const noexcept { return included_; }

    void UnsetComplete();
    void SetComplete();

    Event& ActiveChanged() noexcept { return activeChanged_; }
    Event& IncludedChanged() noexcept { return includedChanged_; }
    Event& CompleteChanged() noexcept { return completeChanged_; }
    Event& NameChanged() noexcept { return nameChanged_; }

    // ---- hooks ---------------------------------------------------------
    // Raises CompleteChanged, then, while integrated, the variable's
    // OnArgumentCompleteChanged.
    virtual void OnCompleteChanged();
    // Before the active flag is set on attachment.
    virtual void OnActivating() {}
    // After the flag changed: raise ActiveChanged; the layers' work follows.
    virtual void OnActivated();
    virtual void OnDeactivated();
    // Before the included flag changes.
    virtual void OnIncluding() {}
    virtual void OnExcluding() {}
    // Raise IncludedChanged.
    virtual void OnIncluded();
    virtual void OnExcluded();
    // Raises NameChanged.
    virtual void OnNameChanged();

protected:
    explicit VariableArgument(Variable& variable);

    // Runs once the leaf is complete (MakeVariableItem).
    virtual void Initialize() {}

private:
    friend struct Detail::ItemAccess;
    friend class Variable;

    Names::NamePathPtr name_;
    Variable& variable_;
    Event activeChanged_;
    Event includedChanged_;
    Event completeChanged_;
    Event nameChanged_;
    std::int32_t incompleteCount_ = 1;
    bool integrated_ = false;
    bool active_ = false;
    bool included_ = false;
};

}  // namespace Corvanta::Variables
