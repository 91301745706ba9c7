#pragma once
// Types that carry a datum beside their kind: which array, index, range,
// conveyor, reference or module instance a value belongs to.  They are made
// per use; those with a discrete and a continuous variant make the other
// variant once (thread-safely, since runs read types on worker threads) and
// hand out the same object afterwards.
#include <memory>
#include <mutex>
#include <string>

#include "lang/computations/CompIndex.h"
#include "lang/computations/types/CompType.h"

namespace Corvanta::Lang::Computations {
class CompUnit;
}

namespace Corvanta::Lang::Computations::Types {

// An array over an item type and the index that gives it its rank.
class ArrayType final : public CompType {
public:
    ArrayType(CompTypePtr item, std::shared_ptr<const CompIndex> index);

    const CompTypePtr& Item() const noexcept { return item_; }
    const std::shared_ptr<const CompIndex>& Index() const noexcept { return index_; }

    // "Array x " rank " of " item.
    std::string ToString() const override;
    // Another array type (exactly) with equal items and equal indexes.
    bool Equals(const CompType* other) const noexcept override;
    std::int32_t GetHashCode() const noexcept override;
    using CompType::Reduce;
    // With another array: an array over the reduced items and this index.
    CompTypePtr Reduce(const CompType& other) const override;
    CompTypePtr Discrete() const override;
    CompTypePtr Continuous() const override;

private:
    CompTypePtr item_;
    std::shared_ptr<const CompIndex> index_;
    mutable std::once_flag variantOnce_;
    mutable CompTypePtr variant_;
};

// The value of a conveyor: a discrete scalar that names its conveyor's unit
// (not owned: the unit belongs to its system).
class ConveyerType final : public CompType {
public:
    explicit ConveyerType(const CompUnit* conveyer) noexcept
        : CompType(CompTypeId::Scalar | CompTypeId::Discrete, nullptr), conveyer_(conveyer) {}
    const CompUnit* Conveyer() const noexcept { return conveyer_; }
    std::string ToString() const override { return "Conveyer"; }

private:
    const CompUnit* conveyer_;
};

// An array index variable: an integer over the index object and the
// identity of the range it runs over (the variants keep both).
class IndexType final : public CompType {
public:
    IndexType(std::shared_ptr<const CompIndex> index, bool discrete,
              std::shared_ptr<const void> range = nullptr);
    const std::shared_ptr<const CompIndex>& Index() const noexcept { return index_; }
    const std::shared_ptr<const void>& Range() const noexcept { return range_; }
    CompTypePtr Discrete() const override;
    CompTypePtr Continuous() const override;

private:
    std::shared_ptr<const CompIndex> index_;
    std::shared_ptr<const void> range_;
    mutable std::once_flag variantOnce_;
    mutable CompTypePtr variant_;
};

// A range of integers.  The range object is the identity that the range
// expression gives (any object; the variants keep the same one).
class RangeType final : public CompType {
public:
    RangeType(std::shared_ptr<const void> range, bool discrete);
    const std::shared_ptr<const void>& Range() const noexcept { return range_; }
    CompTypePtr Discrete() const override;
    CompTypePtr Continuous() const override;

private:
    std::shared_ptr<const void> range_;
    mutable std::once_flag variantOnce_;
    mutable CompTypePtr variant_;
};

// A mutable reference to a value of the given type; always discrete.
class ReferenceComputationType final : public CompType {
public:
    explicit ReferenceComputationType(CompTypePtr value);
    const CompTypePtr& Value() const noexcept { return value_; }
    // "Ref<" value ">".
    std::string ToString() const override;
    bool Equals(const CompType* other) const noexcept override;
    std::int32_t GetHashCode() const noexcept override;
    using CompType::Reduce;
    CompTypePtr Reduce(const CompType& other) const override;
    CompTypePtr Discrete() const override { return shared_from_this(); }
    CompTypePtr Continuous() const override { return shared_from_this(); }

private:
    CompTypePtr value_;
};

// What the module-instance types need of an external module's definition and
// of an instance; the definitions and the instance descriptors implement it.
class ModuleInstanceDefinitionInfo {
public:
    virtual ~ModuleInstanceDefinitionInfo() = default;
    virtual const std::string& ClassName() const = 0;
    // The definition is its own initial form.
    virtual bool IsInitialForm() const = 0;
};

class ModuleInstanceInfo {
public:
    virtual ~ModuleInstanceInfo() = default;
    virtual const ModuleInstanceDefinitionInfo& Definition() const = 0;
};

class ModuleInstanceType final : public CompType {
public:
    explicit ModuleInstanceType(std::shared_ptr<const ModuleInstanceInfo> instance)
        : CompType(CompTypeId::ModuleInstance, nullptr), instance_(std::move(instance)) {}
    const std::shared_ptr<const ModuleInstanceInfo>& Instance() const noexcept { return instance_; }
    // "Module instance of " class name.
    std::string ToString() const override;

private:
    std::shared_ptr<const ModuleInstanceInfo> instance_;
};

class ModuleInstanceDefinitionType final : public CompType {
public:
    explicit ModuleInstanceDefinitionType(
        std::shared_ptr<const ModuleInstanceDefinitionInfo> definition)
        : CompType(CompTypeId::ModuleInstanceDefinition, nullptr),
          definition_(std::move(definition)) {}
    const std::shared_ptr<const ModuleInstanceDefinitionInfo>& Definition() const noexcept {
        return definition_;
    }
    // "Initial module instance definition of " or "Module instance
    // definition of " class name.
    std::string ToString() const override;

private:
    std::shared_ptr<const ModuleInstanceDefinitionInfo> definition_;
};

}  // namespace Corvanta::Lang::Computations::Types
