#pragma once
// A branch of a domain's computation order: headed by one root unit whose
// value is set or iterated by itself, followed by the units computed from it
// (its trace).  Level 1 is the initialisation, 2 the parametrisation, 4 the
// iteration.  Branches are shared by the units that point at them (their
// own and candidate branch), so a closed branch is never mistaken for a new
// one at the same address.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lang/computations/CompUnitEnumeration.h"

namespace Corvanta::Lang::Computations {

class CompUnit;
class CompSystem;
class CompDomain;
class DomainBranchList;

class CompBranch {
public:
    explicit CompBranch(CompUnit& root);
    CompBranch(const CompBranch&) = delete;
    CompBranch& operator=(const CompBranch&) = delete;
    virtual ~CompBranch() = default;

    CompUnit& Root() const noexcept { return *root_; }
    CompSystem* System() const noexcept { return system_; }
    CompDomain* Domain() const noexcept { return domain_; }
    // Process-wide running number, from 0.
    std::int64_t Id() const noexcept { return id_; }
    // The root's level at construction, 3 counted as 1.
    std::int32_t Level() const noexcept { return level_; }

    // May the unit continue this branch / start a branch after it.
    bool CanTrace(const CompUnit& unit) const;
    bool CanBranch(const CompUnit& unit) const;
    // Whether a comes after b / before b: by level, then by Id in one domain.
    static bool Higher(const CompBranch& a, const CompBranch& b);
    static bool Lower(const CompBranch& a, const CompBranch& b);

    // "{root=" root ", level=" level "}".
    std::string ToString() const;

    // The units of the branch in computation order, the root first.
    std::vector<CompUnit*> Trace() const;

    virtual void OnCreated() {}
    virtual void OnRemoved() {}

    static std::int64_t PeekNextId() noexcept;

private:
    CompUnit* root_;
    CompSystem* system_;
    CompDomain* domain_;
    std::int64_t id_;
    std::int32_t level_;
};

// The kind of branch that the placement creates: kept in its domain's list of
// its level.
class DomainBranch final : public CompBranch {
public:
    explicit DomainBranch(CompUnit& root) : CompBranch(root) {}
    DomainBranchList* List() const noexcept { return list_; }
    DomainBranch* Previous() const noexcept { return previous_; }
    DomainBranch* Next() const noexcept { return next_; }
    // BranchCreated / BranchRemoved of the system, then of the domain.
    void OnCreated() override;
    void OnRemoved() override;

private:
    friend class DomainBranchList;
    DomainBranchList* list_ = nullptr;
    DomainBranch* previous_ = nullptr;
    DomainBranch* next_ = nullptr;
};

class DomainBranchList {
public:
    DomainBranchList() = default;
    DomainBranchList(const DomainBranchList&) = delete;
    DomainBranchList& operator=(const DomainBranchList&) = delete;

    DomainBranch* First() const noexcept { return first_; }
    DomainBranch* Last() const noexcept { return last_; }
    std::int32_t Count() const noexcept { return count_; }
    std::int32_t Version() const noexcept { return version_; }
    void Add(DomainBranch& branch);
    void Remove(DomainBranch& branch);
    std::vector<DomainBranch*> ToVector() const;

    class Enumerator {
    public:
        explicit Enumerator(const DomainBranchList& list) noexcept
            : list_(list), version_(list.version_) {}
        // Asserts "version == list.Version".
        bool MoveNext();
        DomainBranch* Current() const noexcept { return current_; }

    private:
        const DomainBranchList& list_;
        std::int32_t version_;
        DomainBranch* current_ = nullptr;
        bool started_ = false;
    };
    Enumerator GetEnumerator() const noexcept { return Enumerator(*this); }

private:
    DomainBranch* first_ = nullptr;
    DomainBranch* last_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t version_ = 0;
};

// The three lists of a domain, by level 1, 2 and 4.
class DomainBranchSplitter {
public:
    DomainBranchSplitter(DomainBranchList& l1, DomainBranchList& l2, DomainBranchList& l4) noexcept
        : l1_(l1), l2_(l2), l4_(l4) {}
    // Kind 1, 2 or 4; any other fails with ArgumentException.
    DomainBranchList& operator[](std::int32_t kind) const;

private:
    DomainBranchList& l1_;
    DomainBranchList& l2_;
    DomainBranchList& l4_;
};

}  // namespace Corvanta::Lang::Computations
