#pragma once
// The small contracts through which diagram elements take part in geometry
// and in dragging, and the phases of a drag and the z orders of an area
// query.  Events carry their sender; the "empty event arguments" of the
// contracts are left out.
#include <any>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "basis/base/Event.h"
#include "diagrams/geometric/Geometric.h"

namespace Corvanta::Diagrams::Geometric {

// A property bag in which any object keeps a value under a key object of
// its own (compared by identity); the same form as a named item's context.
using TagMap = std::unordered_map<const void*, std::any>;

// The phase of a drag: Zero (idle) -> Init -> Prepare -> Update ... ->
// Commit or Rollback -> Zero.  Compared, ordered and hashed by the tag.
class MovingPhase {
public:
    enum Tags : std::int32_t {
        TagZero = 0,
        TagInit = 1,
        TagPrepare = 2,
        TagUpdate = 3,
        TagCommit = 4,
        TagRollback = 5
    };

    constexpr MovingPhase() = default;
    static constexpr MovingPhase Zero() { return MovingPhase(TagZero); }
    static constexpr MovingPhase Init() { return MovingPhase(TagInit); }
    static constexpr MovingPhase Prepare() { return MovingPhase(TagPrepare); }
    static constexpr MovingPhase Update() { return MovingPhase(TagUpdate); }
    static constexpr MovingPhase Commit() { return MovingPhase(TagCommit); }
    static constexpr MovingPhase Rollback() { return MovingPhase(TagRollback); }

    constexpr std::int32_t Tag() const noexcept { return tag_; }
    constexpr bool IsZero() const noexcept { return tag_ == TagZero; }
    constexpr bool IsInit() const noexcept { return tag_ == TagInit; }
    constexpr bool IsPrepare() const noexcept { return tag_ == TagPrepare; }
    constexpr bool IsUpdate() const noexcept { return tag_ == TagUpdate; }
    constexpr bool IsCommit() const noexcept { return tag_ == TagCommit; }
    constexpr bool IsRollback() const noexcept { return tag_ == TagRollback; }

    friend constexpr bool operator==(MovingPhase a, MovingPhase b) { return a.tag_ == b.tag_; }
    constexpr int CompareTo(MovingPhase o) const noexcept {
        return tag_ < o.tag_ ? -1 : tag_ > o.tag_ ? 1 : 0;
    }
    friend constexpr bool operator<(MovingPhase a, MovingPhase b) { return a.tag_ < b.tag_; }
    constexpr std::int32_t GetHashCode() const noexcept { return tag_; }
    // The case name: "Commit".
    std::string ToString() const;

private:
    explicit constexpr MovingPhase(std::int32_t tag) : tag_(tag) {}
    std::int32_t tag_ = TagZero;
};

// In which z order an area query of a geometric collection returns hits.
class SelectOrder {
public:
    enum Tags : std::int32_t { TagAscendingByZ = 0, TagDescendingByZ = 1 };

    constexpr SelectOrder() = default;
    static constexpr SelectOrder AscendingByZ() { return SelectOrder(TagAscendingByZ); }
    static constexpr SelectOrder DescendingByZ() { return SelectOrder(TagDescendingByZ); }

    constexpr std::int32_t Tag() const noexcept { return tag_; }
    constexpr bool IsAscendingByZ() const noexcept { return tag_ == TagAscendingByZ; }
    constexpr bool IsDescendingByZ() const noexcept { return tag_ == TagDescendingByZ; }

    friend constexpr bool operator==(SelectOrder a, SelectOrder b) { return a.tag_ == b.tag_; }
    constexpr int CompareTo(SelectOrder o) const noexcept {
        return tag_ < o.tag_ ? -1 : tag_ > o.tag_ ? 1 : 0;
    }
    friend constexpr bool operator<(SelectOrder a, SelectOrder b) { return a.tag_ < b.tag_; }
    constexpr std::int32_t GetHashCode() const noexcept { return tag_; }
    std::string ToString() const;

private:
    explicit constexpr SelectOrder(std::int32_t tag) : tag_(tag) {}
    std::int32_t tag_ = TagAscendingByZ;
};

// An element with bounds.
class IBounded {
public:
    virtual ~IBounded() = default;
    virtual Rect Bounds() const = 0;
    virtual Base::Event<IBounded&>& BoundsChanged() = 0;
};

// An element of a geometric collection: its bounds, tags, z order and
// shape.
// A direct watch of an element's bounds, for the one collection that follows
// every element's bounds (the diagram's bounded one): a third subscription
// to an event costs it a heap list per element.
// An element keeps one direct watch of a kind: takes next into held unless
// another is held already (then false); an empty next ends the one held.
template <class Watch>
bool TakeDirectWatch(Watch& held, Watch next) {
    if (next && held) return false;
    held = std::move(next);
    return true;
}

// Asks for the cache lines of [at + from, at + to) ahead of their use (a
// walk over elements spread through memory, whose misses would otherwise
// come one after another).  Reads nothing; any address is harmless.
inline void PrefetchLines(const void* at, std::ptrdiff_t from, std::ptrdiff_t to) noexcept {
    // As addresses, not pointer arithmetic: the range may reach past the object.
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(at);
    for (std::ptrdiff_t offset = from; offset < to; offset += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(offset)));
}

struct BoundsWatch {
    void (*notify)(void* owner, void* item) = nullptr;
    void* owner = nullptr;
    void* item = nullptr;

    explicit operator bool() const noexcept { return notify != nullptr; }
};

class IGeometric : public IBounded {
public:
    // Takes the element's one bounds watch, called after the BoundsChanged
    // handlers; an empty watch ends it.  False (subscribe to BoundsChanged
    // instead) where the element offers none or holds one already.
    virtual bool WatchBounds(BoundsWatch watch) {
        (void)watch;
        return false;
    }
    virtual TagMap& Tags() = 0;
    virtual std::int32_t Z() const = 0;
    virtual Base::Event<IGeometric&>& ZChanged() = 0;
    virtual bool Intersects(const Rect& r) const = 0;
    virtual bool Intersects(Point p) const = 0;
};

// The target that receives a drag.
class IMovingTarget {
public:
    virtual ~IMovingTarget() = default;
    virtual MovingPhase Phase() const = 0;
    virtual void SetPhase(MovingPhase phase) = 0;
    virtual Base::Event<IMovingTarget&>& PhaseChanged() = 0;
    virtual Point Location() const = 0;
    virtual void SetLocation(Point location) = 0;
    virtual Base::Event<IMovingTarget&>& LocationChanged() = 0;
};

// An element that can be dragged.
class IMovable {
public:
    virtual ~IMovable() = default;
    virtual IMovingTarget& Mover() = 0;
};

}  // namespace Corvanta::Diagrams::Geometric
