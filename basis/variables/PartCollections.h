#pragma once
// The part collections of the principal items: the parts of one space,
// variable or argument in the sub-models' domains, at most one per domain.
// A part is in its principal's collection exactly while it is active in its
// domain; the collection carries the principal's completeness to its parts
// (a part is complete only while its principal is).  The table is made at
// the first addition; the parts are owned by their domains.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/InvalidCastException.h"
#include "basis/variables/VariableEventArgs.h"

namespace Corvanta::Variables {

namespace Detail {

// Item is the part's base (VariableSpace, Variable, VariableArgument), Args
// the event arguments over it.
template <class Item, class Args>
class PartTable {
    using Entry = std::pair<const VariableDomain*, Item*>;

public:
    using Event = Base::Event<const Args&>;

    std::int32_t Count() const noexcept {
        return (first_.first ? 1 : 0) + static_cast<std::int32_t>(more_.size());
    }
    // The parts, in the order they came.
    std::vector<Item*> Parts() const {
        std::vector<Item*> parts;
        if (!first_.first) return parts;
        parts.reserve(1 + more_.size());
        parts.push_back(first_.second);
        for (const auto& [domain, part] : more_) parts.push_back(part);
        return parts;
    }
    void CopyTo(std::vector<Item*>& array, std::size_t index) const {
        const std::vector<Item*> parts = Parts();
        if (array.size() < index + parts.size()) throw Base::ArgumentException();
        std::copy(parts.begin(), parts.end(), array.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // The part of the domain, or null.
    Item* Find(const VariableDomain& domain) const noexcept {
        if (first_.first == &domain) return first_.second;
        for (const auto& [d, part] : more_)
            if (d == &domain) return part;
        return nullptr;
    }
    // The part of the domain as the collection's part class, or null;
    // another class fails the cast.
    template <class Part>
    Part* ItemAs(const VariableDomain& domain) const {
        Item* item = Find(domain);
        if (!item) return nullptr;
        Part* part = nullptr;
        // A final class is told by its type alone: a switch of the projected
        // domain asks this of every variable, and the cast's walk of the
        // part's deep bases dominated it.
        if constexpr (std::is_final_v<Part> && requires(Item* i) { static_cast<Part*>(i); }) {
            if (typeid(*item) == typeid(Part)) part = static_cast<Part*>(item);
        } else {
            part = dynamic_cast<Part*>(item);
        }
        if (!part) throw Base::InvalidCastException();
        return part;
    }

    // Each part's counter, with its notification on a flip.
    void SetComplete() {
        for (Item* part : Parts()) part->SetComplete();
    }
    void UnsetComplete() {
        for (Item* part : Parts()) part->UnsetComplete();
    }

    // The adding event, then the part enters (complete when its principal
    // is: its initial count goes).
    void CallAdding(const VariableDomain& domain, Item& part, bool ownerComplete) {
        Raise(adding_, part);
        if (ownerComplete) part.SetComplete();
        if (!first_.first)
            first_ = Entry(&domain, &part);
        else
            more_.emplace_back(&domain, &part);
    }
    // The part leaves (incomplete again), then the removed event.
    void CallRemoved(const VariableDomain& domain, Item& part, bool ownerComplete) {
        if (first_.first == &domain) {
            if (ownerComplete) part.UnsetComplete();
            // The next part moves up: the order stays the one they came in.
            if (more_.empty()) {
                first_ = Entry(nullptr, nullptr);
            } else {
                first_ = more_.front();
                more_.erase(more_.begin());
            }
        } else {
            for (auto it = more_.begin(); it != more_.end(); ++it) {
                if (it->first != &domain) continue;
                if (ownerComplete) part.UnsetComplete();
                more_.erase(it);
                break;
            }
        }
        Raise(removed_, part);
    }
    void CallAdded(Item& part) { Raise(added_, part); }
    void CallRemoving(Item& part) { Raise(removing_, part); }

private:
    // The first part sits in the table itself, ahead of the events: most
    // principal items have one part or two, and a switch of the projected
    // domain asks every principal item for its part.
    Entry first_{nullptr, nullptr};
    std::vector<Entry> more_;

protected:
    Event adding_;
    Event added_;
    Event removing_;
    Event removed_;

private:
    static void Raise(const Event& event, Item& part) {
        if (!event.IsEmpty()) event.Raise(Args(part));
    }
};

}  // namespace Detail

}  // namespace Corvanta::Variables
