#pragma once
// The kinds of spaces and their unit maps.  A domain's root space is a
// SimpleSpace; every other space is opened by a construct while it is
// resolved: sub-spaces hold hidden units (names in parentheses) that only
// their construct reaches, and look ordinary names up in their scope, as if
// they were not there; transact spaces also hold the transact attributes
// ("transact." and, in a pair space, "that." names), created on first
// reference.
//
// A space's own table is ordered by the ordinal order of the names.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/computations/spaces/CompSpace.h"

namespace Corvanta::Lang::Computations {

// The table of units a space holds, by name.
class UnitTable {
public:
    CompUnit* Find(std::string_view name) const;
    // InvalidOperationException "An item with the same key has already been
    // added." for a duplicate.
    void Insert(const std::string& name, CompUnit& unit);
    void Erase(const std::string& name) noexcept;
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(units_.size()); }
    bool Empty() const noexcept { return units_.empty(); }
    std::unique_ptr<CompUnitEnumerator> Enumerate() const;

private:
    std::map<std::string, CompUnit*, std::less<>> units_;
};

// A unit held by a table: it enters the table when it is created and leaves
// it when it is removed.  `defaultPartial` units use their default
// expression as their partial expression.
class TableUnit : public CompSpace::Unit {
public:
    TableUnit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table,
              bool defaultPartial);
    void Create() override;
    void Remove() override;
    CompExprPtr GetPartialExpr(bool activated) const override;

private:
    UnitTable* table_;
    bool defaultPartial_;
};

// Constructs a unit of kind U in `space`, registers it in its table and
// lists, and hands it to the system, which owns it from then on.
template <class U, class... Args>
U* CreateUnit(Args&&... args) {
    auto unit = std::make_unique<U>(std::forward<Args>(args)...);
    try {
        unit->Create();
    } catch (...) {
        // Once in the lists (a listener of Created failed), the unit is the
        // system's; it is collected like any other.
        if (unit->IsCreated()) unit.release();
        throw;
    }
    return unit.release();
}

// The scope a sub-space takes: the given one, else its parent's.
CompSpace* SubSpaceScope(const std::shared_ptr<CompSpace>& parent, CompSpace* scope);

// ---- simple space ------------------------------------------------------------

class SimpleSpace : public CompSpace {
public:
    explicit SimpleSpace(CompDomain& domain);
    CompUnitMap& Units() override { return map_; }
    std::string Name() const override { return std::string(); }

    class Unit final : public TableUnit {
    public:
        Unit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table)
            : TableUnit(std::move(space), std::move(name), table, true) {}
    };

    class UnitMap final : public CompUnitMap {
    public:
        explicit UnitMap(SimpleSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override;
        CompUnit* Item(std::string_view name) const override;
        CompUnit* Resolve(std::string_view name) override;
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override;
        CompSpace& Owner() const override { return space_; }

    private:
        SimpleSpace& space_;
    };

protected:
    // The variable spaces of the model: ordinary spaces under a parent.
    explicit SimpleSpace(std::shared_ptr<CompSpace> parent);

private:
    UnitTable table_;
    UnitMap map_;
};

// ---- appendant spaces ----------------------------------------------------------

class AppendantSpace : public CompSubSpace {
public:
    // `scope` null means the parent's scope.
    AppendantSpace(std::shared_ptr<CompSpace> parent, std::string name, CompSpace* scope = nullptr);
    CompUnitMap& Units() override { return units_; }
    CompUnitMap& HiddenUnits() override { return hidden_; }
    std::string Name() const override { return name_; }
    void AppendName(std::string& text) const override { text += name_; }

    class HiddenUnit final : public TableUnit {
    public:
        HiddenUnit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table)
            : TableUnit(std::move(space), std::move(name), table, false) {}
    };

    // Ordinary names go to the scope; the own units are the hidden ones.
    class UnitMap final : public CompUnitMap {
    public:
        explicit UnitMap(AppendantSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override;
        CompUnit* Item(std::string_view name) const override;
        CompUnit* Resolve(std::string_view name) override;
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override;
        CompSpace& Owner() const override { return space_; }

    private:
        AppendantSpace& space_;
    };

    class HiddenUnitMap final : public CompUnitMap {
    public:
        explicit HiddenUnitMap(AppendantSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override { return space_.table_.Count(); }
        CompUnit* Item(std::string_view name) const override { return space_.table_.Find(name); }
        CompUnit* Resolve(std::string_view name) override { return Allocate(name); }
        // "Hidden unit " name " cannot be allocated or resolved twice!"
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override;
        CompSpace& Owner() const override { return space_; }

    private:
        AppendantSpace& space_;
    };

private:
    std::string name_;
    UnitTable table_;
    UnitMap units_;
    HiddenUnitMap hidden_;
};

class DependentSpace : public AppendantSpace {
public:
    using AppendantSpace::AppendantSpace;
};

class CalculableSpace : public DependentSpace {
public:
    using DependentSpace::DependentSpace;
    std::int32_t GetCaching() const override { return 0; }
};

class TransformSpace : public DependentSpace {
public:
    using DependentSpace::DependentSpace;
};

class DelayedSpace : public AppendantSpace {
public:
    using AppendantSpace::AppendantSpace;
    std::int32_t GetTiming() const override { return 1; }
};

class DiscreteSpace : public AppendantSpace {
public:
    using AppendantSpace::AppendantSpace;
};

// The space of a unit's initial twin: caching and transact as its parent's.
class InitSpace : public AppendantSpace {
public:
    using AppendantSpace::AppendantSpace;
    std::int32_t GetCaching() const override;
    std::int32_t GetTiming() const override { return 2; }
    bool IsTransactSpace() const override;
};

class PartialSpace : public AppendantSpace {
public:
    using AppendantSpace::AppendantSpace;
};

class SingularSpace : public AppendantSpace {
public:
    using AppendantSpace::AppendantSpace;
    std::int32_t GetTiming() const override { return 3; }
};

// ---- substitute space ----------------------------------------------------------

// The base of an array's index space; `initial` chooses the twin of each
// hidden unit for its tag.
class SubstituteSpace : public CompSubSpace {
public:
    SubstituteSpace(std::shared_ptr<CompSpace> parent, std::string name, bool initial,
                    CompSpace* scope = nullptr);
    CompUnitMap& Units() override { return units_; }
    CompUnitMap& HiddenUnits() override { return hidden_; }
    std::string Name() const override { return name_; }
    void AppendName(std::string& text) const override { text += name_; }
    bool Initial() const noexcept { return initial_; }

    // "(substitute-" number ")".
    static std::string EncodeName(const CompUnit& unit);

    class HiddenUnit final : public TableUnit {
    public:
        HiddenUnit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table,
                   bool initial)
            : TableUnit(std::move(space), std::move(name), table, false), initial_(initial) {}
        // The common tag of the chosen unit's inputs (inputs in an index
        // space skipped); null when none or when they differ.
        const void* GetTag(const void* key) const override;

    protected:
        // Follows the tag changes of its inputs (of its twin's inputs with
        // the initial flag) and announces them as its own.
        void OnNotification(const UnitNotice& notice) override;

    private:
        void Watch(CompUnit& input);
        void Unwatch(CompUnit& input);
        bool initial_;
        std::vector<std::pair<CompUnit*, Base::Subscription>> watched_;
    };

    class HiddenUnitMap final : public CompUnitMap {
    public:
        explicit HiddenUnitMap(SubstituteSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override { return space_.table_.Count(); }
        CompUnit* Item(std::string_view name) const override { return space_.table_.Find(name); }
        CompUnit* Resolve(std::string_view name) override;
        // "Unit " name " cannot be allocated twice!"
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override;
        CompSpace& Owner() const override { return space_; }

    private:
        SubstituteSpace& space_;
    };

private:
    class ScopeMap final : public CompUnitMap {
    public:
        explicit ScopeMap(SubstituteSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override;
        CompUnit* Item(std::string_view name) const override;
        CompUnit* Resolve(std::string_view name) override;
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override;
        CompSpace& Owner() const override { return space_; }

    private:
        SubstituteSpace& space_;
    };

    std::string name_;
    bool initial_;
    UnitTable table_;
    ScopeMap units_;
    HiddenUnitMap hidden_;
};

// ---- transact spaces ------------------------------------------------------------

class TransactSpace : public CompSubSpace {
public:
    TransactSpace(std::shared_ptr<CompSpace> parent, std::string name, CompSpace* scope = nullptr);
    CompUnitMap& Units() override { return units_; }
    CompUnitMap& HiddenUnits() override { return hidden_; }
    std::string Name() const override { return name_; }
    void AppendName(std::string& text) const override { text += name_; }
    bool IsTransactSpace() const override { return true; }
    // Whether "that." names are attributes too (the pair spaces).
    virtual bool IsPairSpace() const { return false; }

    class Unit final : public TableUnit {
    public:
        Unit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table)
            : TableUnit(std::move(space), std::move(name), table, true) {}
    };
    class HiddenUnit final : public TableUnit {
    public:
        HiddenUnit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table)
            : TableUnit(std::move(space), std::move(name), table, false) {}
    };

    // Attribute names are held here; other names go to the scope.  Count
    // adds the hidden units, and so does the own enumeration.
    class UnitMap final : public CompUnitMap {
    public:
        explicit UnitMap(TransactSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override;
        CompUnit* Item(std::string_view name) const override;
        CompUnit* Resolve(std::string_view name) override;
        // "The transact attribute " name " cannot be allocated twice".
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override;
        CompSpace& Owner() const override { return space_; }

    private:
        TransactSpace& space_;
    };

    class HiddenUnitMap final : public CompUnitMap {
    public:
        explicit HiddenUnitMap(TransactSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override { return space_.hiddenTable_.Count(); }
        CompUnit* Item(std::string_view name) const override {
            return space_.hiddenTable_.Find(name);
        }
        CompUnit* Resolve(std::string_view name) override { return Allocate(name); }
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override;
        CompSpace& Owner() const override { return space_; }

    private:
        TransactSpace& space_;
    };

private:
    // 0: not an attribute; 1: "transact."; 2: "that.".  An attribute without
    // a sub-level name fails.
    int AttributeKind(std::string_view name) const;
    CompUnit* AllocateAttribute(std::string_view name, int kind);

    std::string name_;
    UnitTable attributeTable_;
    UnitTable hiddenTable_;
    UnitMap units_;
    HiddenUnitMap hidden_;
};

class CalculableTransactSpace : public TransactSpace {
public:
    using TransactSpace::TransactSpace;
    std::int32_t GetCaching() const override { return 0; }
};

class DelayedTransactSpace : public TransactSpace {
public:
    using TransactSpace::TransactSpace;
    std::int32_t GetTiming() const override { return 1; }
};

class TransactPairSpace : public TransactSpace {
public:
    using TransactSpace::TransactSpace;
    bool IsPairSpace() const override { return true; }
};

class CalculableTransactPairSpace : public TransactPairSpace {
public:
    using TransactPairSpace::TransactPairSpace;
    std::int32_t GetCaching() const override { return 0; }
};

// ---- unhidden space ---------------------------------------------------------------

// A proxy over a sub-space whose hidden units become visible by name before
// the names of the scope.
class UnhiddenSpace : public CompSpace {
public:
    UnhiddenSpace(std::shared_ptr<CompSubSpace> wrapped, std::string name);
    CompUnitMap& Units() override { return map_; }
    std::string Name() const override { return name_; }
    void AppendName(std::string& text) const override { text += name_; }

    class UnitMap final : public CompUnitMap {
    public:
        explicit UnitMap(UnhiddenSpace& space) noexcept : space_(space) {}
        std::int32_t Count() const override;
        CompUnit* Item(std::string_view name) const override;
        CompUnit* Resolve(std::string_view name) override;
        // "There is already allocated unit " name.
        CompUnit* Allocate(std::string_view name) override;
        std::unique_ptr<CompUnitEnumerator> GetSubEnumerator() const override { return nullptr; }
        CompSpace& Owner() const override { return space_; }

    private:
        UnhiddenSpace& space_;
    };

private:
    CompSubSpace& wrapped_;
    std::string name_;
    UnitMap map_;
};

}  // namespace Corvanta::Lang::Computations
