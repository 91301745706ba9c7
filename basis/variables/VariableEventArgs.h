#pragma once
// The item types of the variable graph as the collections and events see
// them, and the arguments of the collections' events.  Every event has its
// own argument type; a range event carries the range that the operation was
// given, which stays unchanged while the operation runs.
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta::Variables {

class VariableGraph;
class VariableSystem;
class VariableDomain;
class VariableSpace;
class Variable;
class VariableArgument;

using VariableSpacePtr = std::shared_ptr<VariableSpace>;
using VariablePtr = std::shared_ptr<Variable>;
using VariableArgumentPtr = std::shared_ptr<VariableArgument>;
using VariableDomainPtr = std::shared_ptr<VariableDomain>;

using VariableSpaceRange = std::vector<VariableSpacePtr>;
using VariableRange = std::vector<VariablePtr>;
using VariableDomainRange = std::vector<VariableDomainPtr>;

// The period of a variable's values, on the scale of the timing level of a
// computation space: a code 0 to 3.
using VariablePeriod = std::int32_t;

template <class T>
class VariableItemEventArgs {
public:
    explicit VariableItemEventArgs(T& item) noexcept : item_(&item) {}
    T& Item() const noexcept { return *item_; }

private:
    T* item_;
};

template <class Range>
class VariableRangeEventArgsOf {
public:
    explicit VariableRangeEventArgsOf(const Range& items) noexcept : items_(&items) {}
    const Range& Items() const noexcept { return *items_; }

private:
    const Range* items_;
};

class VariableSpaceEventArgs : public VariableItemEventArgs<VariableSpace> {
    using VariableItemEventArgs::VariableItemEventArgs;
};
class VariableEventArgs : public VariableItemEventArgs<Variable> {
    using VariableItemEventArgs::VariableItemEventArgs;
};
class VariableArgumentEventArgs : public VariableItemEventArgs<VariableArgument> {
    using VariableItemEventArgs::VariableItemEventArgs;
};
class VariableDomainEventArgs : public VariableItemEventArgs<VariableDomain> {
    using VariableItemEventArgs::VariableItemEventArgs;
};
class VariableSpaceRangeEventArgs : public VariableRangeEventArgsOf<VariableSpaceRange> {
    using VariableRangeEventArgsOf::VariableRangeEventArgsOf;
};
class VariableRangeEventArgs : public VariableRangeEventArgsOf<VariableRange> {
    using VariableRangeEventArgsOf::VariableRangeEventArgsOf;
};
class VariableDomainRangeEventArgs : public VariableRangeEventArgsOf<VariableDomainRange> {
    using VariableRangeEventArgsOf::VariableRangeEventArgsOf;
};

class VariablePeriodEventArgs {
public:
    explicit VariablePeriodEventArgs(VariablePeriod period) noexcept : period_(period) {}
    VariablePeriod Period() const noexcept { return period_; }

private:
    VariablePeriod period_;
};

}  // namespace Corvanta::Variables
