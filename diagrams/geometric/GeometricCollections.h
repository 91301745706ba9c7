#pragma once
// Collections of the elements a diagram shows, answering which elements
// meet a rectangle or lie under a point, in z order: the indexing
// collection over a BinaryAllocation and two decorators, one that keeps the
// union of its elements' bounds and one that joins connectors to the
// elements under them.  Elements are compared by identity and must be
// removed before they are destroyed.
#include <cstdint>
#include <memory>
#include <functional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/geometric/BinaryAllocation.h"
#include "diagrams/geometric/ConnectingCurve.h"
#include "diagrams/geometric/GeometricInterfaces.h"

namespace Corvanta::Diagrams::Geometric {

namespace Locators = ::Corvanta::Geometric::Locators;
namespace Connecting = ::Corvanta::Geometric::Connecting;

class BinaryGeometricLocatable;

// A lazy sequence of elements over the index: evaluated when enumerated,
// against the index as it is then; changing the index while enumerating
// fails with InvalidOperationException.
class BinaryGeometricEnumerable {
public:
    class Iterator {
    public:
        using value_type = IGeometric*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        IGeometric* operator*() const;
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        void operator++(int) { ++it_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.it_ == b.it_; }

    private:
        friend class BinaryGeometricEnumerable;
        explicit Iterator(Locators::LocatableIterator it) : it_(it) {}
        Locators::LocatableIterator it_;
    };

    explicit BinaryGeometricEnumerable(Locators::LocatableRange range) : range_(range) {}
    Iterator begin() const { return Iterator(range_.begin()); }
    Iterator end() const { return Iterator(); }
    std::vector<IGeometric*> ToVector() const;

private:
    Locators::LocatableRange range_;
};

class IGeometricCollection {
public:
    virtual ~IGeometricCollection() = default;
    bool IsReadOnly() const noexcept { return false; }
    virtual std::int32_t Count() const = 0;
    // Ascending z; within one z, the order of the index.
    virtual BinaryGeometricEnumerable Elements() const = 0;
    BinaryGeometricEnumerable::Iterator begin() const { return Elements().begin(); }
    BinaryGeometricEnumerable::Iterator end() const { return {}; }
    virtual void Add(IGeometric& e) = 0;
    // False (and nothing changes) for an element that is not in.
    virtual bool Remove(IGeometric& e) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(IGeometric& e) const = 0;
    // ArgumentException when the elements do not fit from index on.
    virtual void CopyTo(std::vector<IGeometric*>& array, std::size_t index) const = 0;
    virtual void AddRange(std::span<IGeometric* const> es) = 0;
    virtual void RemoveRange(std::span<IGeometric* const> es) = 0;
    // The elements whose bounds and own shape meet the rectangle (the
    // point), edges included.
    virtual BinaryGeometricEnumerable Intersect(const Rect& r, SelectOrder order) const = 0;
    virtual BinaryGeometricEnumerable Intersect(Point p, SelectOrder order) const = 0;
};

// The index's view of one element: its tags, its z as depth, its bounds,
// and its own intersection tests.  Active (relaying the element's z and
// bounds changes) from Activate to Deactivate.
class BinaryGeometricLocatable final : public Locators::ILocatableIrregularly {
public:
    explicit BinaryGeometricLocatable(IGeometric& element) : element_(&element) {}
    IGeometric& Element() const noexcept { return *element_; }
    void Activate();
    void Deactivate();

    TagMap& Context() override { return element_->Tags(); }
    std::int32_t Depth() const override { return element_->Z(); }
    Base::Event<ILocatable&>& DepthChanged() override { return Events().depthChanged; }
    Utils::RectangleD Bounds() const override { return element_->Bounds().ToRectangle(); }
    Base::Event<ILocatable&>& BoundsChanged() override { return Events().boundsChanged; }
    bool Intersects(const Utils::RectangleD& r) const override {
        return element_->Intersects(Rect::FromRectangle(r));
    }
    bool Intersects(Utils::PointD p) const override {
        return element_->Intersects(Point::FromPoint(p));
    }
    bool Follow(Locators::LocationFollower follower) override;
    Locators::LocationSlot* Slot() noexcept override { return &slot_; }

private:
    friend class BinaryGeometricCollection;
    // The index follows the wrapper and never needs these: they are made
    // when someone first asks for them.
    struct RelayedEvents {
        Base::Event<ILocatable&> depthChanged;
        Base::Event<ILocatable&> boundsChanged;
    };
    RelayedEvents& Events() {
        if (!events_) events_ = std::make_unique<RelayedEvents>();
        return *events_;
    }

    IGeometric* element_;
    Locators::LocationFollower follower_;
    std::unique_ptr<RelayedEvents> events_;
    Base::Subscription zSubscription_;
    Base::Subscription boundsSubscription_;
    // Its key (the index's) is also the collection's key in the element's
    // tags: while the slot holds it, no later collection can take it.
    Locators::LocationSlot slot_;
    // The collection's tags in the element (BinaryGeometricCollection::
    // ElementTag) that hold the wrapper.
    std::uint32_t tags_ = 0;
};

class BinaryGeometricCollection final : public IGeometricCollection {
public:
    BinaryGeometricCollection();
    BinaryGeometricCollection(const BinaryGeometricCollection&) = delete;
    BinaryGeometricCollection& operator=(const BinaryGeometricCollection&) = delete;

    std::int32_t Count() const override { return allocation_.Count(); }
    BinaryGeometricEnumerable Elements() const override {
        return BinaryGeometricEnumerable(allocation_.Elements());
    }
    // An element already in fails with ArgumentException; so do bounds with
    // a NaN coordinate (and then nothing of the element changes).
    void Add(IGeometric& e) override;
    bool Remove(IGeometric& e) override;
    void Clear() override;
    bool Contains(IGeometric& e) const override;
    void CopyTo(std::vector<IGeometric*>& array, std::size_t index) const override;
    void AddRange(std::span<IGeometric* const> es) override;
    void RemoveRange(std::span<IGeometric* const> es) override;
    BinaryGeometricEnumerable Intersect(const Rect& r, SelectOrder order) const override;
    BinaryGeometricEnumerable Intersect(Point p, SelectOrder order) const override;

    const Locators::BinaryAllocation& Allocation() const noexcept { return allocation_; }

private:
    // The key of this collection in its elements' tags is its index's key,
    // which every tagged element's wrapper holds in its slot, so that stale
    // tags of elements that outlive the collection keep the key reserved.
    const void* Key() const noexcept { return allocation_.Key(); }
    class ElementTag;
    Locators::BinaryAllocation allocation_;
};

// Keeps Bounds, the union of its elements' bounds (elements of zero width
// and height left out), and raises BoundsChanged when it changes.  While
// elements are dragged (their movers in Update) a shrink waits for the
// last Commit and is then computed once; growth applies at once.
class BoundedGeometricCollection final : public IGeometricCollection, public IBounded {
public:
    explicit BoundedGeometricCollection(std::unique_ptr<IGeometricCollection> inner);
    // Ends the watches of the elements still in (they must be alive).
    ~BoundedGeometricCollection() override;
    BoundedGeometricCollection(const BoundedGeometricCollection&) = delete;
    BoundedGeometricCollection& operator=(const BoundedGeometricCollection&) = delete;

    IGeometricCollection& Inner() noexcept { return *inner_; }

    Rect Bounds() const override { return bounds_; }
    Base::Event<IBounded&>& BoundsChanged() override { return boundsChanged_; }
    bool IsDefined() const noexcept { return defined_; }

    std::int32_t Count() const override { return inner_->Count(); }
    BinaryGeometricEnumerable Elements() const override { return inner_->Elements(); }
    void Add(IGeometric& e) override;
    bool Remove(IGeometric& e) override;
    void Clear() override;
    bool Contains(IGeometric& e) const override { return inner_->Contains(e); }
    void CopyTo(std::vector<IGeometric*>& array, std::size_t index) const override {
        inner_->CopyTo(array, index);
    }
    void AddRange(std::span<IGeometric* const> es) override;
    void RemoveRange(std::span<IGeometric* const> es) override;
    BinaryGeometricEnumerable Intersect(const Rect& r, SelectOrder order) const override {
        return inner_->Intersect(r, order);
    }
    BinaryGeometricEnumerable Intersect(Point p, SelectOrder order) const override {
        return inner_->Intersect(p, order);
    }

private:
    // One edge coordinate of an element; the element breaks ties, so that
    // each element's entry can be found and taken out again.  The coordinate
    // of an entry in a set may change in place (Settle), as long as the set
    // is in order again before it is searched.
    struct Edge {
        mutable double at;
        IGeometric* element;
    };
    struct EdgeOrder {
        bool operator()(const Edge& a, const Edge& b) const noexcept {
            if (a.at != b.at) return a.at < b.at;
            return std::less<IGeometric*>{}(a.element, b.element);
        }
    };
    using Edges = std::set<Edge, EdgeOrder>;
    // 80 bytes (a map node of 96): a large diagram has one per element.
    struct Watch {
        Base::Subscription mover;
        // The element's bounds are watched directly (ended by Unfollow and
        // the destructor), or else through this subscription.
        std::unique_ptr<Base::Subscription> boundsEvent;
        bool boundsDirect = false;
        bool updating = false;  // the mover passed Update and not yet on
        // Where the element's bounds sit in the edge sets: only for bounds
        // of non-zero size with ordered (non-NaN) coordinates.
        bool ordered = false;
        bool unordered = false;  // a NaN coordinate: counted in unordered_
        bool pending = false;    // in pending_: its entries are not yet moved
        bool stale = false;      // in stale_: its entries are not yet made
        Edges::iterator left, top, right, bottom;
    };
    bool IsTerminal(const Rect& r) const { return IsTerminalOf(bounds_, r); }
    static bool IsTerminalOf(const Rect& bounds, const Rect& r);
    void Recalculate();
    void RecalculateBoundary();
    void RecalculateByScan();
    void RecalculateBoundaryByScan();
    void GrowBoundary(std::span<const std::pair<IGeometric*, Rect>> candidates);
    // Brings the element's entries in the edge sets up to its bounds.
    void Track(IGeometric& e, Watch& w);
    void Untrack(Watch& w);
    // Brings the entries of the elements that moved during a drag up to
    // their bounds, before anything reads the edge sets.
    void Settle();
    // Tracks many elements not yet tracked, each edge set filled in order.
    void TrackAll(std::span<IGeometric* const> es);
    // Tracks the elements of added ranges whose entries wait in stale_.
    void TrackStale();
    Watch& Follow(IGeometric& e, bool track = true);
    void Unfollow(IGeometric& e);
    void OnItemBoundsChanged(IGeometric& e, Watch& w);
    static void WatchedBounds(void* owner, void* item);
    void OnMoverPhaseChanged(bool& updating, IMovingTarget& mover);
    void EndUpdate();
    void AfterRemoving(std::span<IGeometric* const> es, bool countKnown);

    std::unique_ptr<IGeometricCollection> inner_;
    Rect bounds_;
    bool defined_ = false;
    std::unordered_set<IGeometric*> boundary_;
    bool deferred_ = false;
    std::int32_t updating_ = 0;
    using Watches = std::unordered_map<IGeometric*, Watch>;
    Watches watches_;
    // The left, top, right and bottom edges of every counted element in
    // order, so that the union and the elements on it are found without
    // visiting every element when one on the edge moves.
    Edges left_, top_, right_, bottom_;
    // While a drag updates its movers every element moves, so their entries
    // are moved in one pass at the end (the sets stay in the cache for it)
    // rather than each between the node's other work.
    std::vector<std::pair<IGeometric*, Watch*>> pending_;
    // The elements of added ranges, in order, whose edge entries are made
    // only when the sets are first read (Settle): a diagram that is shown
    // and not edited never needs them.  Elements removed meanwhile are
    // skipped (their watch is gone or no longer stale).
    std::vector<IGeometric*> stale_;
    std::int32_t unordered_ = 0;
    Base::Event<IBounded&> boundsChanged_;
};

// Joins connectors among its elements to the topmost element under them
// that accepts: at most one connection in progress at a time.
class ConnectingGeometricCollection final : public IGeometricCollection {
public:
    explicit ConnectingGeometricCollection(std::unique_ptr<IGeometricCollection> inner);
    ConnectingGeometricCollection(const ConnectingGeometricCollection&) = delete;
    ConnectingGeometricCollection& operator=(const ConnectingGeometricCollection&) = delete;

    IGeometricCollection& Inner() noexcept { return *inner_; }
    Connecting::IConnecting* RecordedConnecting() const noexcept { return connecting_; }
    Connecting::IConnectableComponent* RecordedConnectable() const noexcept { return connectable_; }

    std::int32_t Count() const override { return inner_->Count(); }
    BinaryGeometricEnumerable Elements() const override { return inner_->Elements(); }
    void Add(IGeometric& e) override;
    bool Remove(IGeometric& e) override;
    void Clear() override;
    bool Contains(IGeometric& e) const override { return inner_->Contains(e); }
    void CopyTo(std::vector<IGeometric*>& array, std::size_t index) const override {
        inner_->CopyTo(array, index);
    }
    void AddRange(std::span<IGeometric* const> es) override;
    void RemoveRange(std::span<IGeometric* const> es) override;
    BinaryGeometricEnumerable Intersect(const Rect& r, SelectOrder order) const override {
        return inner_->Intersect(r, order);
    }
    BinaryGeometricEnumerable Intersect(Point p, SelectOrder order) const override {
        return inner_->Intersect(p, order);
    }

private:
    struct Watch {
        Base::Subscription requested, verified, closed;
    };
    void Follow(IGeometric& e);
    void Unfollow(IGeometric& e);
    void Disconnect();
    bool TryConnect(Connecting::IConnecting& c, Connecting::IConnectableComponent& k);
    void OnRequested(Connecting::IConnecting& c);
    void OnVerified(Connecting::IConnecting& c);

    std::unique_ptr<IGeometricCollection> inner_;
    Connecting::IConnecting* connecting_ = nullptr;
    Connecting::IConnectableComponent* connectable_ = nullptr;
    std::unordered_map<IGeometric*, Watch> watches_;
};

}  // namespace Corvanta::Diagrams::Geometric
