/*
 * Threads units into the lists of their system and domain through links stored in the units
 * themselves, and moves them on as they are created, collected and removed. Create enters both
 * lists; OnCollected moves the unit to the system's collected units; Remove, which needs a
 * utilized unit, takes it out of those and of the domain's list. A link's list pointer names the
 * list that holds it, and a version count in each list stops an enumerator whose list has changed.
 */
#include "lang/computations/SystemUnit.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompSystem.h"

namespace Corvanta::Lang::Computations {

namespace {
// The number indexes systemLinks_, so 0 and 1 are the whole range.
void CheckNumber(int number) {
    if (number != 0 && number != 1) throw Base::ArgumentException();
}
}  // namespace

SystemUnitList* SystemUnit::GetList(int number) const {
    CheckNumber(number);
    return static_cast<SystemUnitList*>(systemLinks_[number].list);
}

CompUnit* SystemUnit::GetPrecedent(int number) const {
    CheckNumber(number);
    return systemLinks_[number].prev;
}

CompUnit* SystemUnit::GetSuccedent(int number) const {
    CheckNumber(number);
    return systemLinks_[number].next;
}

void SystemUnit::OnCollected() {
    collected_ = true;
    if (system_) {
        // Leaving comes before joining: where both lists use the same link number, Add throws
        // while that link still names another list.
        system_->UnitList().Remove(*this);
        system_->GarbageUnits().Add(*this);
    }
}

void SystemUnit::OnForegroundComputing() {
    if (system_) system_->SetForegroundComputing();
}
void SystemUnit::OnForegroundComputed() {
    if (system_) system_->SetForegroundComputed();
}
void SystemUnit::OnBackgroundComputing() {
    if (system_) system_->SetBackgroundComputing();
}
void SystemUnit::OnBackgroundComputed() {
    if (system_) system_->SetBackgroundComputed();
}

DomainUnitList* DomainUnit::GetDomainList() const noexcept {
    return static_cast<DomainUnitList*>(domainLinks_.list);
}

void DomainUnit::Create() {
    domain_->UnitList().Add(*this);
    system_->UnitList().Add(*this);
    SetCreated(true);
    // Created goes out last, so its handlers find the unit in both lists and marked as created.
    Notify(CompUnitKey::Created);
}

// The unit must have passed through OnCollected and utilization before this call; OnCollected is
// what puts it among the collected units that it leaves here.
void DomainUnit::Remove() {
    if (!IsUtilized()) throw Base::InvalidOperationException();
    domain_->UnitList().Remove(*this);
    system_->GarbageUnits().Remove(*this);
    CompUnit::Remove();
}

// ---- system lists ------------------------------------------------------------------

SystemUnitList::SystemUnitList(int number) : number_(number) {
    CheckNumber(number);
}

bool SystemUnitList::Contains(const CompUnit& unit) const noexcept {
    return unit.systemLinks_[number_].list == this;
}

void SystemUnitList::Add(CompUnit& unit) {
    auto& l = unit.systemLinks_[number_];
    // A repeated Add returns before the version rises, so running enumerators stay valid.
    if (l.list == this) return;
    if (l.list) throw Base::InvalidOperationException();
    l.prev = last_;
    l.next = nullptr;
    l.list = this;
    if (last_) {
        last_->systemLinks_[number_].next = &unit;
    } else {
        first_ = &unit;
    }
    last_ = &unit;
    ++count_;
    ++version_;
}

void SystemUnitList::Remove(CompUnit& unit) {
    auto& l = unit.systemLinks_[number_];
    if (l.list != this) throw Base::InvalidOperationException();
    if (l.prev) {
        l.prev->systemLinks_[number_].next = l.next;
    } else {
        first_ = l.next;
    }
    if (l.next) {
        l.next->systemLinks_[number_].prev = l.prev;
    } else {
        last_ = l.prev;
    }
    // Done only now, since the relinking above reads prev and next through l. The null list
    // pointer lets the unit join another list later.
    l = {};
    --count_;
    ++version_;
}

void SystemUnitList::Clear() {
    while (first_) Remove(*first_);
}

bool SystemUnitList::Enumerator::MoveNext() {
    // Checked before next_ is used, as the links of a removed unit have been reset.
    if (version_ != list_.version_) Base::ThrowAssertion("version == list.Version");
    current_ = next_;
    if (!current_) return false;
    next_ = current_->systemLinks_[list_.number_].next;
    return true;
}

namespace {
template <class List>
class ListEnumerator final : public CompUnitEnumerator {
public:
    explicit ListEnumerator(const List& list) : e_(list.Enumerate()) {}
    bool MoveNext() override {
        // False before the first step and after the last, so Current throws there, where the value
        // enumerator would give null.
        valid_ = e_.MoveNext();
        return valid_;
    }
    CompUnit* Current() const override {
        if (!valid_) throw Base::InvalidOperationException();
        return e_.Current();
    }

private:
    typename List::Enumerator e_;
    bool valid_ = false;
};
}  // namespace

std::unique_ptr<CompUnitEnumerator> SystemUnitList::GetEnumerator() const {
    return std::make_unique<ListEnumerator<SystemUnitList>>(*this);
}

// ---- domain list -------------------------------------------------------------------

void DomainUnitList::Add(CompUnit& unit) {
    // These links are separate from systemLinks_, so a unit can be in a domain list and in system
    // lists at once.
    auto& l = unit.domainLinks_;
    if (l.list == this) return;
    if (l.list) throw Base::InvalidOperationException();
    l.prev = last_;
    l.next = nullptr;
    l.list = this;
    if (last_) {
        last_->domainLinks_.next = &unit;
    } else {
        first_ = &unit;
    }
    last_ = &unit;
    ++count_;
    ++version_;
}

void DomainUnitList::Remove(CompUnit& unit) {
    auto& l = unit.domainLinks_;
    if (l.list != this) throw Base::InvalidOperationException();
    if (l.prev) {
        l.prev->domainLinks_.next = l.next;
    } else {
        first_ = l.next;
    }
    if (l.next) {
        l.next->domainLinks_.prev = l.prev;
    } else {
        last_ = l.prev;
    }
    l = {};
    --count_;
    ++version_;
}

bool DomainUnitList::Enumerator::MoveNext() {
    if (version_ != list_.version_) Base::ThrowAssertion("version == list.Version");
    // started_ tells the start from the end, where current_ is null too; without it a call after
    // the end would begin the list again.
    if (!started_) {
        started_ = true;
        current_ = list_.first_;
    } else if (current_) {
        current_ = current_->domainLinks_.next;
    }
    // The link the next step reads is asked for now: a walk does the work
    // of one unit between two steps, and the list's units lie all over the
    // model, each found only from the one before.
    if (current_) __builtin_prefetch(&current_->domainLinks_);
    return current_ != nullptr;
}

std::unique_ptr<CompUnitEnumerator> DomainUnitList::GetEnumerator() const {
    return std::make_unique<ListEnumerator<DomainUnitList>>(*this);
}

}  // namespace Corvanta::Lang::Computations
