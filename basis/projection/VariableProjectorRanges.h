#pragma once
// The ranges of projectors and the data of the projectors' and projections'
// events.  A range holds a list of items (spaces, variables or arguments:
// the range of a hook, or a list that a switch of the projected domain
// builds) and presents each item's projector; it copies nothing and reads
// the list afresh on every enumeration, so it lives no longer than the list.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "basis/variables/VariableEventArgs.h"

namespace Corvanta::Variables {

class VariableSpaceProjector;
class VariableProjector;
class VariableArgumentProjector;

using VariableArgumentRange = std::vector<VariableArgumentPtr>;

// The projector of an item.  A space or argument of a class without the
// projected layer fails with an invalid-cast error; a variable without it (a
// phantom) with a not-supported error.
VariableSpaceProjector& SpaceProjectorOf(VariableSpace& space);
VariableProjector& VariableProjectorOf(Variable& variable);
VariableArgumentProjector& ArgumentProjectorOf(VariableArgument& argument);

namespace Detail {

inline VariableSpaceProjector& ProjectorOf(VariableSpace& space) {
    return SpaceProjectorOf(space);
}
inline VariableProjector& ProjectorOf(Variable& variable) {
    return VariableProjectorOf(variable);
}
inline VariableArgumentProjector& ProjectorOf(VariableArgument& argument) {
    return ArgumentProjectorOf(argument);
}

// A range-for over anything with MoveNext and Current.
template <class E>
class EnumeratorIterator {
public:
    using difference_type = std::ptrdiff_t;
    explicit EnumeratorIterator(E e) : e_(std::move(e)) { done_ = !e_.MoveNext(); }
    decltype(auto) operator*() const { return e_.Current(); }
    EnumeratorIterator& operator++() {
        done_ = !e_.MoveNext();
        return *this;
    }
    bool operator==(std::default_sentinel_t) const noexcept { return done_; }

private:
    E e_;
    bool done_ = true;
};

// Writes what the enumerator yields into target from index on; a target
// without room for count projectors fails with an argument error before
// anything is stored.
void CheckProjectorRoom(std::size_t size, std::size_t index, std::size_t count);
template <class E, class P>
void CopyProjectors(E enumerator, std::size_t count, std::span<P*> target, std::size_t index) {
    CheckProjectorRoom(target.size(), index, count);
    while (enumerator.MoveNext()) target[index++] = &enumerator.Current();
}

}  // namespace Detail

// A read-only collection of the projectors of a list of items.
template <class Item, class Projector>
class ProjectorRangeOf {
public:
    using Items = std::vector<std::shared_ptr<Item>>;

    class SubEnumerator {
    public:
        explicit SubEnumerator(const Items& items) noexcept : items_(&items) {}
        bool MoveNext() noexcept {
            if (next_ >= items_->size()) return false;
            current_ = (*items_)[next_++].get();
            return true;
        }
        Projector& Current() const { return Detail::ProjectorOf(*current_); }

    private:
        const Items* items_;
        std::size_t next_ = 0;
        Item* current_ = nullptr;
    };

    explicit ProjectorRangeOf(const Items& items) noexcept : items_(&items) {}

    std::size_t Count() const noexcept { return items_->size(); }
    SubEnumerator GetEnumerator() const noexcept { return SubEnumerator(*items_); }
    void CopyTo(std::span<Projector*> target, std::size_t index) const {
        Detail::CopyProjectors(GetEnumerator(), Count(), target, index);
    }
    // The underlying list.
    const Items& ItemList() const noexcept { return *items_; }

    Detail::EnumeratorIterator<SubEnumerator> begin() const {
        return Detail::EnumeratorIterator<SubEnumerator>(GetEnumerator());
    }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    const Items* items_;
};

using VariableSpaceProjectorRange = ProjectorRangeOf<VariableSpace, VariableSpaceProjector>;
using VariableProjectorRange = ProjectorRangeOf<Variable, VariableProjector>;
using VariableArgumentProjectorRange = ProjectorRangeOf<VariableArgument, VariableArgumentProjector>;

// The data of a projection's single events: the projector concerned.
template <class Projector>
class ProjectorEventArgsOf {
public:
    explicit ProjectorEventArgsOf(Projector& projector) noexcept : projector_(&projector) {}
    Projector& GetProjector() const noexcept { return *projector_; }

private:
    Projector* projector_;
};

// The data of a projection's range events: a range over the items concerned.
template <class Range>
class ProjectorRangeEventArgsOf {
public:
    explicit ProjectorRangeEventArgsOf(const typename Range::Items& items) noexcept
        : projectors_(items) {}
    const Range& Projectors() const noexcept { return projectors_; }

private:
    Range projectors_;
};

class VariableSpaceProjectorEventArgs : public ProjectorEventArgsOf<VariableSpaceProjector> {
    using ProjectorEventArgsOf::ProjectorEventArgsOf;
};
class VariableProjectorEventArgs : public ProjectorEventArgsOf<VariableProjector> {
    using ProjectorEventArgsOf::ProjectorEventArgsOf;
};
class VariableArgumentProjectorEventArgs : public ProjectorEventArgsOf<VariableArgumentProjector> {
    using ProjectorEventArgsOf::ProjectorEventArgsOf;
};
class VariableSpaceProjectorRangeEventArgs
    : public ProjectorRangeEventArgsOf<VariableSpaceProjectorRange> {
    using ProjectorRangeEventArgsOf::ProjectorRangeEventArgsOf;
};
class VariableProjectorRangeEventArgs : public ProjectorRangeEventArgsOf<VariableProjectorRange> {
    using ProjectorRangeEventArgsOf::ProjectorRangeEventArgsOf;
};
class VariableArgumentProjectorRangeEventArgs
    : public ProjectorRangeEventArgsOf<VariableArgumentProjectorRange> {
    using ProjectorRangeEventArgsOf::ProjectorRangeEventArgsOf;
};

}  // namespace Corvanta::Variables
