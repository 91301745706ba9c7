#pragma once
// A named scope of computation units.  Spaces form a tree under the root
// space of each domain; a space decides whether the values of the units
// below it are cached, their timing level and their array index, names them
// (a unit's text is its space's path and its name) and is told about the
// units inside it and below it.
//
// Units hold their space (shared), child spaces hold their parent, so a space
// lives as long as its units refer to it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basis/base/Errors.h"
#include "basis/names/NamePath.h"
#include "lang/computations/CompIndex.h"
#include "lang/computations/CompObject.h"
#include "lang/computations/CompOperationFwd.h"
#include "lang/computations/CompUnitEnumeration.h"
#include "lang/computations/SystemUnit.h"

namespace Corvanta::Lang::Computations {

class CompSystem;
class CompDomain;
class PartialSpace;

// An index that does not nest in its parent space's index.
class ArithmeticException : public Base::Exception {
public:
    ArithmeticException() : Base::Exception("Overflow or underflow in the arithmetic operation.") {}
};

// The unit map of a space: find, test, resolve (find or create) and allocate
// units by name or name path, and enumerate them (the space's own units,
// then those of each ancestor).
class CompUnitMap : public CompUnitEnumeration {
public:
    virtual CompUnit* Item(std::string_view name) const = 0;
    CompUnit* Item(const Names::NamePath& path) const { return Item(path.ToString()); }
    bool Contains(std::string_view name) const { return Item(name) != nullptr; }
    bool Contains(const Names::NamePath& path) const { return Item(path) != nullptr; }
    virtual CompUnit* Resolve(std::string_view name) = 0;
    CompUnit* Resolve(const Names::NamePath& path) { return Resolve(path.ToString()); }
    virtual CompUnit* Allocate(std::string_view name) = 0;
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;
    // The units that the space itself holds, or null when it holds none.
    virtual std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const = 0;
    virtual CompSpace& Owner() const = 0;
};

class CompSpace : public CompObject, public std::enable_shared_from_this<CompSpace> {
public:
    class Unit;
    class UnitEnumerator;

    CompDomain* Domain() const noexcept { return domain_; }
    CompSystem* System() const noexcept { return system_; }
    CompSpace* Parent() const noexcept { return parent_.get(); }
    const std::shared_ptr<CompSpace>& ParentPtr() const noexcept { return parent_; }
    CompSpace* Scope() const noexcept { return scope_ ? scope_ : const_cast<CompSpace*>(this); }

    std::int32_t Caching() { return EnsureInitialized().caching_; }
    std::int32_t Timing() { return EnsureInitialized().timing_; }
    const CompIndex* Index() { return EnsureInitialized().index_; }
    bool IsInitialized() const noexcept { return initialized_; }
    // Computes caching, timing and index once.
    void Initialize();

    virtual std::int32_t GetCaching() const { return 1; }
    virtual std::int32_t GetTiming() const { return 0; }
    virtual const CompIndex* GetIndex() const { return nullptr; }
    virtual bool IsIndexSpace() const { return false; }
    virtual bool IsTransactSpace() const { return false; }
    virtual CompUnitMap& Units() = 0;
    virtual std::string Name() const = 0;

    // Hooks for a unit of this space or of any space below it.
    virtual void OnUnitCreated(CompUnit&) {}
    virtual void OnUnitRemoved(CompUnit&) {}
    virtual void OnUnitSignalChanged(CompUnit&) {}
    virtual void OnUnitTraced(CompUnit&) {}
    virtual void OnUnitUntraced(CompUnit&) {}
    virtual void OnUnitBranched(CompUnit&) {}
    virtual void OnUnitUnbranched(CompUnit&) {}
    virtual void OnUnitLinkAdded(CompUnit& /*input*/, CompUnit& /*unit*/) {}
    virtual void OnUnitLinkRemoved(CompUnit& /*input*/, CompUnit& /*unit*/) {}

    // The given space is a proper ancestor.
    bool IsDescendantOf(const CompSpace* space) const noexcept;
    bool IsNestedTransactSubSpace() const;
    static const CompIndex* AggregateIndex(const CompIndex* outer, const CompIndex* inner);
    // The space of a unit's partial unit for a domain: "(partial-" number ")"
    // under the domain's root space.
    static std::shared_ptr<PartialSpace> GetPartial(CompUnit& unit, CompDomain& domain);

    // The parent's text, "." when not empty, the name; a root space reads as
    // its domain.
    std::string ToString() const;
    // Appends the text of ToString to `text`, in one string (a unit's text
    // is built from its space's for every unit).
    void AppendText(std::string& text) const;
    // Appends the name: Name() unless the space appends its own without a
    // copy.
    virtual void AppendName(std::string& text) const { text += Name(); }

    void CallNameChanging();
    void CallNameChanged();
    void CallOperationStarted();
    void CallOperationCreated(const std::shared_ptr<CompOperation>& operation);
    void CallOperationCompleted();

protected:
    // A domain's root space.
    explicit CompSpace(CompDomain& domain);
    // An ordinary space (its own scope) or a sub-space with a given scope.
    explicit CompSpace(std::shared_ptr<CompSpace> parent, CompSpace* scope = nullptr);

private:
    CompSpace& EnsureInitialized() {
        if (!initialized_) Initialize();
        return *this;
    }

    CompDomain* domain_;
    CompSystem* system_;
    std::shared_ptr<CompSpace> parent_;
    CompSpace* scope_;
    const CompIndex* index_ = nullptr;
    std::int32_t caching_ = 1;
    std::int32_t timing_ = 0;
    bool initialized_ = false;
};

// A space that holds hidden units.
class CompSubSpace : public CompSpace {
public:
    virtual CompUnitMap& HiddenUnits() = 0;

protected:
    using CompSpace::CompSpace;
};

// Tags the spaces that hold a model variable's own result.
class IResultSpace {
public:
    virtual ~IResultSpace() = default;
};

namespace ResultSpaces {
// The space itself or its nearest ancestor that is a result space, or null.
CompSpace* Find(CompSpace* space);
}  // namespace ResultSpaces

// The unit of a space: passes each notification to the unit's own handlers,
// the system, the domain and the spaces that enclose it.
class CompSpace::Unit : public DomainUnit {
public:
    std::string Name() const override { return name_; }
    std::string ToStringBuilder() const override;

protected:
    Unit(std::shared_ptr<CompSpace> space, std::string name);
    void OnNotification(const UnitNotice& notice) override;
    // For the unit kinds whose names can change (their maps are their
    // own): NameChanging, the new name, NameChanged.  A listener of
    // NameChanging may refuse.
    void Rename(std::string name);

private:
    std::string name_;
};

class CompSpace::UnitEnumerator final : public CompUnitEnumerator {
public:
    explicit UnitEnumerator(const CompSpace& space);
    bool MoveNext() override;
    CompUnit* Current() const override;

private:
    const CompSpace* space_;
    std::unique_ptr<CompUnitEnumerator> sub_;
    bool started_ = false;
};

}  // namespace Corvanta::Lang::Computations
