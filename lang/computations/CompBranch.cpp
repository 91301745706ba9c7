/*
 * Builds branches, decides which units may continue or follow them, orders them, and keeps them in
 * intrusive doubly linked lists. A branch copies its root's system, domain and level when
 * constructed, and the level and domain tests use these copies. The links live in the branch
 * itself, so a branch is in one list at a time and a list never frees what it holds. Each change
 * to a list raises its version, which stops enumerators that are already running.
 */
#include "lang/computations/CompBranch.h"

#include <atomic>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"

namespace Corvanta::Lang::Computations {

namespace {
std::atomic<std::int64_t> g_branchIds{0};

void CheckLevel(std::int32_t level) {
    if (level != 1 && level != 2 && level != 4) throw Base::InvalidOperationException();
}

std::int32_t LevelOf(const CompUnit& unit) {
    return static_cast<std::int32_t>(unit.Level());
}

// Ids break ties only within one domain, so two branches of equal level from different domains
// cannot be compared. With different levels the domains may differ, since the level alone decides.
void CheckOrder(const CompBranch& a, const CompBranch& b) {
    if (a.System() != b.System()) throw Base::ArgumentException();
    if (a.Level() == b.Level() && a.Domain() != b.Domain()) throw Base::ArgumentException();
}
}  // namespace

std::int64_t CompBranch::PeekNextId() noexcept {
    return g_branchIds.load();
}

// The level is fixed here, so a later change of the root's level does not move the branch. Other
// root levels are not rejected until CanTrace or CanBranch is called.
CompBranch::CompBranch(CompUnit& root)
    : root_(&root),
      system_(root.System()),
      domain_(root.Domain()),
      id_(g_branchIds++),
      level_(LevelOf(root) == 3 ? 1 : LevelOf(root)) {}

// A unit of level 3 can continue any branch of its domain, a unit of level 1 only branches of
// level 1 or 2. Units of level 2 and 4 never continue one.
bool CompBranch::CanTrace(const CompUnit& unit) const {
    CheckLevel(level_);
    if (unit.Domain() != domain_) return false;
    const std::int32_t l = LevelOf(unit);
    if (level_ == 4) return l == 3;
    return l == 1 || l == 3;
}

bool CompBranch::CanBranch(const CompUnit& unit) const {
    CheckLevel(level_);
    if (unit.Domain() != domain_) return false;
    const std::int32_t l = LevelOf(unit);
    if (level_ == 1) return l == 2 || l == 4;
    return l == 4;
}

// Level outranks age: level 4 with id 3 is higher than level 2 with id 9. A branch is neither
// higher nor lower than itself.
bool CompBranch::Higher(const CompBranch& a, const CompBranch& b) {
    CheckOrder(a, b);
    if (a.level_ != b.level_) return a.level_ > b.level_;
    return a.id_ > b.id_;
}

bool CompBranch::Lower(const CompBranch& a, const CompBranch& b) {
    CheckOrder(a, b);
    if (a.level_ != b.level_) return a.level_ < b.level_;
    return a.id_ < b.id_;
}

std::string CompBranch::ToString() const {
    return "{root=" + root_->ToString() + ", level=" + Base::FormatInt(level_) + "}";
}

std::vector<CompUnit*> CompBranch::Trace() const {
    std::vector<CompUnit*> units;
    UnitTracer tracer(*root_);
    while (tracer.MoveNext()) units.push_back(tracer.Current());
    return units;
}

void DomainBranch::OnCreated() {
    System()->BranchCreated.Raise(*System(), *this);
    Domain()->BranchCreated.Raise(*Domain(), *this);
}

void DomainBranch::OnRemoved() {
    System()->BranchRemoved.Raise(*System(), *this);
    Domain()->BranchRemoved.Raise(*Domain(), *this);
}

void DomainBranchList::Add(DomainBranch& branch) {
    // Adding twice to the same list changes nothing, not even the version.
    if (branch.list_ == this) return;
    if (branch.list_) throw Base::InvalidOperationException();
    branch.list_ = this;
    branch.previous_ = last_;
    branch.next_ = nullptr;
    if (last_) {
        last_->next_ = &branch;
    } else {
        first_ = &branch;
    }
    last_ = &branch;
    ++count_;
    ++version_;
}

void DomainBranchList::Remove(DomainBranch& branch) {
    if (!branch.list_) return;
    if (branch.list_ != this) throw Base::InvalidOperationException();
    if (branch.previous_) {
        branch.previous_->next_ = branch.next_;
    } else {
        first_ = branch.next_;
    }
    if (branch.next_) {
        branch.next_->previous_ = branch.previous_;
    } else {
        last_ = branch.previous_;
    }
    branch.list_ = nullptr;
    // The links are cleared, so a loop that removes as it walks must read Next() first or walk the
    // copy from ToVector.
    branch.previous_ = branch.next_ = nullptr;
    --count_;
    ++version_;
}

std::vector<DomainBranch*> DomainBranchList::ToVector() const {
    std::vector<DomainBranch*> branches;
    for (DomainBranch* b = first_; b; b = b->Next()) branches.push_back(b);
    return branches;
}

bool DomainBranchList::Enumerator::MoveNext() {
    // Checked before the position is used, so even a finished enumerator fails once the list has
    // changed.
    if (version_ != list_.version_) Base::ThrowAssertion("version == list.Version");
    if (!started_) {
        started_ = true;
        current_ = list_.first_;
    } else if (current_) {
        current_ = current_->Next();
    }
    return current_ != nullptr;
}

DomainBranchList& DomainBranchSplitter::operator[](std::int32_t kind) const {
    switch (kind) {
        case 1:
            return l1_;
        case 2:
            return l2_;
        case 4:
            return l4_;
        default:
            throw Base::ArgumentException();
    }
}

}  // namespace Corvanta::Lang::Computations
