#pragma once
// The dependency tables of a variable (DependentVariable, VariableLayers.h):
// per pair of period indexes, the inputs with the number of unit links that
// report each, the phantom inputs by name, and the collections of inputs and
// outputs with their events.  The computation graph reports every link of a
// unit to a parameter unit of a space (ComputationSpaces.h); the parameter
// unit credits it to the variable that owns the dependent unit, recorded in
// that unit's annotation so that a removal credits the same variable.
//
// Collections hold their variables weakly: a variable goes with its named
// item, while the units that read it wait for the next collection.  A
// phantom variable is owned by its table entry.
#include <cstdint>
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/NamePath.h"
#include "basis/variables/VariableLayers.h"

namespace Corvanta::Variables {

class DependentVariable::SubData {
public:
    SubData(Variable& variable, std::shared_ptr<Variable> owned) noexcept
        : variable_(&variable), weak_(variable.weak_from_this()), owned_(std::move(owned)) {}
    Variable& GetVariable() const noexcept { return *variable_; }
    // Null once the variable went (never for a phantom).
    VariablePtr Lock() const noexcept { return owned_ ? owned_ : weak_.lock(); }
    std::int32_t Count() const noexcept { return count_; }
    std::int32_t& MutableCount() noexcept { return count_; }

private:
    Variable* variable_;
    std::weak_ptr<Variable> weak_;
    std::shared_ptr<Variable> owned_;
    std::int32_t count_ = 1;
};

// A read-only collection of variables with events; the set is made at the
// first addition.
class DependentVariable::SubCollection {
public:
    using Event = Base::Event<const VariableEventArgs&>;

    explicit SubCollection(Variable& owner) noexcept : owner_(owner) {}
    Variable& Owner() const noexcept { return owner_; }
    std::int32_t Count() const noexcept {
        return set_ ? static_cast<std::int32_t>(set_->size()) : 0;
    }
    bool Contains(const Variable& variable) const noexcept;
    // The live variables, in the order they came.
    std::vector<VariablePtr> Items() const;
    void CopyTo(std::vector<VariablePtr>& array, std::size_t index) const;

    Event& VariableAdding() noexcept { return adding_; }
    Event& VariableAdded() noexcept { return added_; }
    Event& VariableRemoving() noexcept { return removing_; }
    Event& VariableRemoved() noexcept { return removed_; }
    void OnVariableAdding(Variable& variable);
    void OnVariableAdded(Variable& variable);
    void OnVariableRemoving(Variable& variable);
    void OnVariableRemoved(Variable& variable);

    // Makes the set when missing and enters the variable.
    void PrepareAdd(Variable& variable);
    void Remove(const Variable& variable) noexcept;

private:
    struct Entry {
        Variable* variable;
        std::weak_ptr<Variable> weak;
    };
    Variable& owner_;
    std::unique_ptr<std::vector<Entry>> set_;
    Event adding_;
    Event added_;
    Event removing_;
    Event removed_;
};

// What the readers of dependencies see of a variable's inputs and outputs.
class DependentVariable::SubInput {
public:
    explicit SubInput(DependentVariable& variable) noexcept : variable_(variable) {}
    DependentVariable& GetVariable() const noexcept { return variable_; }
    SubCollection& At(std::int32_t input, std::int32_t output) const {
        return variable_.Inputs(input, output);
    }

private:
    DependentVariable& variable_;
};

class DependentVariable::SubOutput {
public:
    explicit SubOutput(DependentVariable& variable) noexcept : variable_(variable) {}
    DependentVariable& GetVariable() const noexcept { return variable_; }
    SubCollection& At(std::int32_t input, std::int32_t output) const {
        return variable_.Outputs(input, output);
    }

private:
    DependentVariable& variable_;
};

// The input that a name which denotes nothing stands for.  It is never added
// to a space or activated; it carries the reading variable's space and key
// only because every variable has them.  Its unit, activation, deactivation
// and argument are not supported.
class PhantomVariable final : public Variable {
public:
    // Incomplete (1) from birth.
    PhantomVariable(VariableSpace& space, Names::INamed& key, Names::NamePathPtr name)
        : Variable(space, key, 1), name_(std::move(name)) {}

    Names::NamePathPtr GetName() const override { return name_; }
    Lang::Computations::CompUnit* Unit() override;
    void OnActivated() override;
    void OnDeactivated() override;

protected:
    VariableArgumentPtr CreateArgument(Lang::Computations::CompUnit& unit) override;

private:
    Names::NamePathPtr name_;
};

}  // namespace Corvanta::Variables
