#pragma once
// The list layers of the unit class chain (CompUnit > SystemUnit >
// DomainUnit > CompSpace::Unit) and the intrusive lists they are threaded
// into: the system's live, collected and candidate units and each domain's
// own units.  Adding and removing take constant time and allocate nothing.
#include <cstdint>

#include "lang/computations/CompUnit.h"

namespace Corvanta::Lang::Computations {

class SystemUnitList;
class DomainUnitList;

class SystemUnit : public CompUnit {
public:
    // Number 0 or 1; any other number fails with ArgumentException.
    SystemUnitList* GetList(int number) const;
    CompUnit* GetPrecedent(int number) const;
    CompUnit* GetSuccedent(int number) const;

protected:
    using CompUnit::CompUnit;
    // Marks the unit collected and moves it from the system's units to its
    // collected units.
    void OnCollected() override;
    void OnForegroundComputing() override;
    void OnForegroundComputed() override;
    void OnBackgroundComputing() override;
    void OnBackgroundComputed() override;
};

class DomainUnit : public SystemUnit {
public:
    DomainUnitList* GetDomainList() const noexcept;
    // Appends the unit to its domain's list and the system's units, marks it
    // created and raises Created.
    void Create() override;
    // Leaves the domain's list and the system's collected units, then the
    // common removal.
    void Remove() override;

protected:
    using SystemUnit::SystemUnit;
};

// A list of units threaded through the units' own links of one number (0 or
// 1).  Every addition and removal raises the version; enumerating a list
// that changed fails the assertion "version == list.Version".
class SystemUnitList final : public CompUnitEnumeration {
public:
    explicit SystemUnitList(int number);
    SystemUnitList(const SystemUnitList&) = delete;
    SystemUnitList& operator=(const SystemUnitList&) = delete;

    int Number() const noexcept { return number_; }
    std::int32_t Count() const override { return count_; }
    std::int32_t Version() const noexcept { return version_; }
    CompUnit* First() const noexcept { return first_; }
    CompUnit* Last() const noexcept { return last_; }
    bool Contains(const CompUnit& unit) const noexcept;
    // Nothing when the unit is already here; InvalidOperationException when
    // it is in another list of this number.
    void Add(CompUnit& unit);
    // InvalidOperationException when the unit is not here.
    void Remove(CompUnit& unit);
    void Clear();
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;

    // The value enumerator: keeps the current and the next unit, so the
    // current unit may leave the list (only through the list's own version
    // check; any change fails the next MoveNext).
    class Enumerator {
    public:
        explicit Enumerator(const SystemUnitList& list) noexcept
            : list_(list), version_(list.version_), next_(list.first_) {}
        bool MoveNext();
        CompUnit* Current() const noexcept { return current_; }

    private:
        const SystemUnitList& list_;
        std::int32_t version_;
        CompUnit* current_ = nullptr;
        CompUnit* next_;
    };
    Enumerator Enumerate() const noexcept { return Enumerator(*this); }

private:
    CompUnit* first_ = nullptr;
    CompUnit* last_ = nullptr;
    int number_;
    std::int32_t count_ = 0;
    std::int32_t version_ = 0;
};

class DomainUnitList final : public CompUnitEnumeration {
public:
    DomainUnitList() = default;
    DomainUnitList(const DomainUnitList&) = delete;
    DomainUnitList& operator=(const DomainUnitList&) = delete;

    std::int32_t Count() const override { return count_; }
    std::int32_t Version() const noexcept { return version_; }
    CompUnit* First() const noexcept { return first_; }
    CompUnit* Last() const noexcept { return last_; }
    void Add(CompUnit& unit);
    // The unit must be in this list.
    void Remove(CompUnit& unit);
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;

    class Enumerator {
    public:
        explicit Enumerator(const DomainUnitList& list) noexcept
            : list_(list), version_(list.version_) {}
        bool MoveNext();
        CompUnit* Current() const noexcept { return current_; }

    private:
        const DomainUnitList& list_;
        std::int32_t version_;
        CompUnit* current_ = nullptr;
        bool started_ = false;
    };
    Enumerator Enumerate() const noexcept { return Enumerator(*this); }

private:
    CompUnit* first_ = nullptr;
    CompUnit* last_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace Corvanta::Lang::Computations
