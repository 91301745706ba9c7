/*
 * Compares, reduces and converts the types that hold a further datum beside their kind mask. Array
 * and reference types work by structure: they recurse into the item or value type, and leave
 * operands of another class to ReduceBase. The Discrete bit of array, index and range types is
 * fixed at construction, so a conversion either returns the object itself or builds a second one
 * and caches it in the first. Such conversions need the object to be owned by a shared_ptr
 * already, because they call shared_from_this.
 */
#include "lang/computations/types/DerivedTypes.h"

#include <typeinfo>

#include "basis/base/NumberText.h"

namespace Corvanta::Lang::Computations::Types {

namespace {
// Adds the one bit and keeps the rest: Integer 0x6 becomes 0x26, which still passes the integer
// and scalar tests.
CompTypeId DiscreteIf(CompTypeId kind, bool discrete) {
    return discrete ? kind | CompTypeId::Discrete : kind;
}
}  // namespace

// The base class is initialized before the members, so the item is inspected here before it is
// moved into item_. A null item gives a type that is not discrete.
ArrayType::ArrayType(CompTypePtr item, std::shared_ptr<const CompIndex> index)
    : CompType(DiscreteIf(CompTypeId::Array, CompType::IsDiscrete(item.get())), nullptr),
      item_(std::move(item)),
      index_(std::move(index)) {}

std::string ArrayType::ToString() const {
    const std::int64_t rank = index_ ? index_->Rank() : 0;
    return "Array x " + Base::FormatInt(rank) + " of " +
           (item_ ? item_->ToString() : std::string());
}

bool ArrayType::Equals(const CompType* other) const noexcept {
    if (other == this) return true;
    // The exact class check must precede the static_cast below.
    if (!other || typeid(*other) != typeid(ArrayType)) return false;
    const auto& o = static_cast<const ArrayType&>(*other);
    const bool items = item_ ? item_->Equals(o.item_.get()) : !o.item_;
    if (!items) return false;
    // Two missing indexes count as equal; one missing index does not match a present one.
    if (!index_ || !o.index_) return !index_ && !o.index_;
    return index_->Equals(o.index_.get());
}

// Mixes only the two members that Equals compares; an array without an index hashes like its item.
std::int32_t ArrayType::GetHashCode() const noexcept {
    std::int32_t h = item_ ? item_->GetHashCode() : 0;
    if (index_) h ^= index_->GetHashCode();
    return h;
}

CompTypePtr ArrayType::Reduce(const CompType& other) const {
    if (typeid(other) == typeid(ArrayType) && other.Has(CompTypeId::Array)) {
        const auto& o = static_cast<const ArrayType&>(other);
        // With an item missing on either side there is nothing to reduce, so the result is the
        // Error type.
        if (!item_ || !o.item_) return InstructionType::Error();
        return std::make_shared<const ArrayType>(item_->Reduce(o.item_), index_);
    }
    return ReduceBase(other);
}

CompTypePtr ArrayType::Discrete() const {
    if (Has(CompTypeId::Discrete)) return shared_from_this();
    // One flag and one slot serve both conversions, since an object is either discrete or not and
    // only the opposite conversion gets this far. The variant keeps no link back: converting it
    // again makes a third object, and no ownership cycle arises.
    std::call_once(variantOnce_, [this] {
        variant_ = std::make_shared<const ArrayType>(item_ ? item_->Discrete() : item_, index_);
    });
    // Readable without a lock, because call_once returns only after the stored variant is visible
    // to this thread. If building it throws, the flag stays unset and the next call tries again.
    return variant_;
}

CompTypePtr ArrayType::Continuous() const {
    if (!Has(CompTypeId::Discrete)) return shared_from_this();
    std::call_once(variantOnce_, [this] {
        variant_ = std::make_shared<const ArrayType>(item_ ? item_->Continuous() : item_, index_);
    });
    return variant_;
}

IndexType::IndexType(std::shared_ptr<const CompIndex> index, bool discrete,
                     std::shared_ptr<const void> range)
    : CompType(DiscreteIf(CompTypeId::Integer, discrete), nullptr),
      index_(std::move(index)),
      range_(std::move(range)) {}

CompTypePtr IndexType::Discrete() const {
    if (Has(CompTypeId::Discrete)) return shared_from_this();
    // The variant shares the index and range handles, so both forms refer to the same objects.
    std::call_once(variantOnce_,
                   [this] { variant_ = std::make_shared<const IndexType>(index_, true, range_); });
    return variant_;
}

CompTypePtr IndexType::Continuous() const {
    if (!Has(CompTypeId::Discrete)) return shared_from_this();
    std::call_once(variantOnce_,
                   [this] { variant_ = std::make_shared<const IndexType>(index_, false, range_); });
    return variant_;
}

RangeType::RangeType(std::shared_ptr<const void> range, bool discrete)
    : CompType(DiscreteIf(CompTypeId::Range, discrete), nullptr), range_(std::move(range)) {}

CompTypePtr RangeType::Discrete() const {
    if (Has(CompTypeId::Discrete)) return shared_from_this();
    std::call_once(variantOnce_,
                   [this] { variant_ = std::make_shared<const RangeType>(range_, true); });
    return variant_;
}

CompTypePtr RangeType::Continuous() const {
    if (!Has(CompTypeId::Discrete)) return shared_from_this();
    std::call_once(variantOnce_,
                   [this] { variant_ = std::make_shared<const RangeType>(range_, false); });
    return variant_;
}

// The Discrete bit is set whatever the value type is, which is why both conversions can return the
// object itself.
ReferenceComputationType::ReferenceComputationType(CompTypePtr value)
    : CompType(CompTypeId::ReferenceComputation | CompTypeId::Discrete, nullptr),
      value_(std::move(value)) {}

std::string ReferenceComputationType::ToString() const {
    return "Ref<" + (value_ ? value_->ToString() : std::string()) + ">";
}

bool ReferenceComputationType::Equals(const CompType* other) const noexcept {
    if (other == this) return true;
    if (!other || typeid(*other) != typeid(ReferenceComputationType)) return false;
    const auto& o = static_cast<const ReferenceComputationType&>(*other);
    return value_ ? value_->Equals(o.value_.get()) : !o.value_;
}

// A reference hashes like its value type; the class check in Equals tells the two apart.
std::int32_t ReferenceComputationType::GetHashCode() const noexcept {
    return value_ ? value_->GetHashCode() : 0;
}

CompTypePtr ReferenceComputationType::Reduce(const CompType& other) const {
    if (typeid(other) == typeid(ReferenceComputationType) &&
        other.Has(CompTypeId::ReferenceComputation)) {
        const auto& o = static_cast<const ReferenceComputationType&>(other);
        if (!value_ || !o.value_) return InstructionType::Error();
        // Unwraps both sides, reduces the value types and wraps the result in a new reference.
        return std::make_shared<const ReferenceComputationType>(value_->Reduce(o.value_));
    }
    return ReduceBase(other);
}

std::string ModuleInstanceType::ToString() const {
    return "Module instance of " +
           (instance_ ? instance_->Definition().ClassName() : std::string());
}

std::string ModuleInstanceDefinitionType::ToString() const {
    if (!definition_) return "Module instance definition of ";
    // The parentheses matter: + binds tighter than ?:, so without them the initial form would lose
    // its class name.
    return (definition_->IsInitialForm() ? "Initial module instance definition of "
                                         : "Module instance definition of ") +
           definition_->ClassName();
}

}  // namespace Corvanta::Lang::Computations::Types
