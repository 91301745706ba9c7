#include "diagrams/geometric/GeometricCollections.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Geometric {

// ---- sequences ----

IGeometric* BinaryGeometricEnumerable::Iterator::operator*() const {
    // Every locatable of a collection's allocation is one of its wrappers.
    return &static_cast<BinaryGeometricLocatable*>(*it_)->Element();
}

std::vector<IGeometric*> BinaryGeometricEnumerable::ToVector() const {
    std::vector<IGeometric*> v;
    for (IGeometric* e : *this) v.push_back(e);
    return v;
}

// ---- the wrapper ----

void BinaryGeometricLocatable::Activate() {
    zSubscription_ = element_->ZChanged().Subscribe([this](IGeometric&) {
        follower_(*this, true);
        if (events_) events_->depthChanged.Raise(*this);
    });
    boundsSubscription_ = element_->BoundsChanged().Subscribe([this](IBounded&) {
        follower_(*this, false);
        if (events_) events_->boundsChanged.Raise(*this);
    });
}

bool BinaryGeometricLocatable::Follow(Locators::LocationFollower follower) {
    return TakeDirectWatch(follower_, std::move(follower));
}

void BinaryGeometricLocatable::Deactivate() {
    zSubscription_.Dispose();
    boundsSubscription_.Dispose();
}

// ---- the indexing collection ----

// One tag per element and collection: a counted handle of the element's
// wrapper, small enough for std::any to hold in place, so that the tag
// costs its map entry and nothing more.  The wrapper holds the collection's
// key: stale tags of elements that outlive the collection keep it reserved.
class BinaryGeometricCollection::ElementTag {
public:
    explicit ElementTag(BinaryGeometricLocatable* wrapper) noexcept : wrapper_(wrapper) {
        ++wrapper_->tags_;
    }
    ElementTag(const ElementTag& other) noexcept : wrapper_(other.wrapper_) {
        if (wrapper_ != nullptr) ++wrapper_->tags_;
    }
    ElementTag(ElementTag&& other) noexcept : wrapper_(std::exchange(other.wrapper_, nullptr)) {}
    ElementTag& operator=(const ElementTag&) = delete;
    ~ElementTag() {
        if (wrapper_ != nullptr && --wrapper_->tags_ == 0) delete wrapper_;
    }
    BinaryGeometricLocatable& Wrapper() const noexcept { return *wrapper_; }

private:
    BinaryGeometricLocatable* wrapper_;
};

BinaryGeometricCollection::BinaryGeometricCollection() = default;

void BinaryGeometricCollection::Add(IGeometric& e) {
    TagMap& tags = e.Tags();
    const void* elementKey = Key();
    // One look-up: the slot is taken first and given back on failure.
    const auto [elementSlot, elementFree] = tags.try_emplace(elementKey);
    if (!elementFree)
        throw Base::ArgumentException("An item with the same key has already been added.");
    BinaryGeometricLocatable* wrapper = nullptr;
    try {
        ElementTag tag(new BinaryGeometricLocatable(e));
        wrapper = &tag.Wrapper();
        elementSlot->second = std::move(tag);
    } catch (...) {
        tags.erase(elementKey);
        throw;
    }
    wrapper->Activate();
    try {
        allocation_.Add(*wrapper);
    } catch (...) {
        // Refused by the index (bounds with NaN): the element is not in.
        wrapper->Deactivate();
        tags.erase(elementKey);
        throw;
    }
}

bool BinaryGeometricCollection::Remove(IGeometric& e) {
    TagMap& tags = e.Tags();
    const void* elementKey = Key();
    const auto it = tags.find(elementKey);
    if (it == tags.end()) return false;
    const ElementTag held = std::any_cast<const ElementTag&>(it->second);
    BinaryGeometricLocatable& wrapper = held.Wrapper();
    wrapper.Deactivate();
    tags.erase(it);
    allocation_.Remove(wrapper);
    return true;
}

bool BinaryGeometricCollection::Contains(IGeometric& e) const {
    return e.Tags().contains(Key());
}

void BinaryGeometricCollection::Clear() {
    const std::vector<IGeometric*> all = Elements().ToVector();
    RemoveRange(all);
}

void BinaryGeometricCollection::CopyTo(std::vector<IGeometric*>& array, std::size_t index) const {
    const std::vector<IGeometric*> all = Elements().ToVector();
    if (index > array.size() || array.size() - index < all.size())
        throw Base::ArgumentException(
            "Destination array is not long enough to copy all the items in the collection.");
    std::copy(all.begin(), all.end(), array.begin() + static_cast<std::ptrdiff_t>(index));
}

void BinaryGeometricCollection::AddRange(std::span<IGeometric* const> es) {
    for (IGeometric* e : es) Add(*e);
}

void BinaryGeometricCollection::RemoveRange(std::span<IGeometric* const> es) {
    for (IGeometric* e : es) Remove(*e);
}

BinaryGeometricEnumerable BinaryGeometricCollection::Intersect(const Rect& r,
                                                               SelectOrder order) const {
    return BinaryGeometricEnumerable(
        allocation_.RectIntersection(r.ToRectangle(), order.IsDescendingByZ()));
}

BinaryGeometricEnumerable BinaryGeometricCollection::Intersect(Point p, SelectOrder order) const {
    return BinaryGeometricEnumerable(
        allocation_.PointIntersection(p.ToPoint(), order.IsDescendingByZ()));
}

// ---- the bounded collection ----

namespace {
bool IsZeroSize(const Rect& r) {
    return r.Width == 0 && r.Height == 0;
}

// Bounds that count and whose four edges are numbers: those the edge sets
// can hold.
bool IsOrderable(const Rect& r) {
    return !IsZeroSize(r) && !std::isnan(r.X) && !std::isnan(r.Y) && !std::isnan(r.X + r.Width) &&
           !std::isnan(r.Y + r.Height);
}

// Elements of a large range lie all over memory, and filing one takes long
// enough that the processor never reaches the next one's misses by itself:
// the lines of an element a few places ahead are asked for early (the
// element's own object, then its tags), so that their misses overlap the
// filing of the elements before it.  Reads nothing that filing does not.
constexpr std::size_t ObjectAhead = 8;
constexpr std::size_t TagsAhead = 4;

void PrefetchAhead(std::span<IGeometric* const> es, std::size_t i) {
    // The element's object, with the fields around it that its component
    // keeps (bounds, z and their events).
    if (i + ObjectAhead < es.size()) PrefetchLines(es[i + ObjectAhead], -64, 256);
    if (i + TagsAhead < es.size()) __builtin_prefetch(&es[i + TagsAhead]->Tags());
}
}  // namespace

BoundedGeometricCollection::BoundedGeometricCollection(std::unique_ptr<IGeometricCollection> inner)
    : inner_(std::move(inner)) {
    if (!inner_) throw Base::ArgumentNullException();
    // The elements already inside count as one range added.
    bool taken = false, rebuild = false;
    for (IGeometric* e : inner_->Elements().ToVector()) {
        Follow(*e);
        const Rect r = e->Bounds();
        if (IsZeroSize(r)) continue;
        if (!defined_) {
            bounds_ = r;
            defined_ = true;
            boundary_.insert(e);
            taken = true;
        } else if (IsTerminal(r)) {
            bounds_ = bounds_.Union(r);
            rebuild = taken = true;
        }
    }
    if (rebuild) RecalculateBoundary();
}

bool BoundedGeometricCollection::IsTerminalOf(const Rect& bounds, const Rect& r) {
    if (IsZeroSize(r)) return false;
    return r.X <= bounds.X || r.Y <= bounds.Y || r.X + r.Width >= bounds.X + bounds.Width ||
           r.Y + r.Height >= bounds.Y + bounds.Height;
}

void BoundedGeometricCollection::Settle() {
    if (!stale_.empty()) TrackStale();
    if (pending_.empty()) return;
    // After a drag over a large diagram the moved elements and their watches
    // are out of the caches: each is fetched a few elements ahead.
    struct Moved {
        Watch* watch;
        double left, top, right, bottom;
    };
    std::vector<Moved> moved;
    moved.reserve(pending_.size());
    const std::size_t n = pending_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) {
            __builtin_prefetch(pending_[i + 8].first);
            __builtin_prefetch(pending_[i + 8].second);
        }
        auto [e, w] = pending_[i];
        w->pending = false;
        const Rect r = e->Bounds();
        if (w->ordered && IsOrderable(r))
            moved.push_back({w, r.X, r.Y, r.X + r.Width, r.Y + r.Height});
        else
            Track(*e, *w);  // enters, leaves or becomes unordered: one at a time
    }
    pending_.clear();
    // A drag moves its elements by one offset, which keeps their order and
    // their ties (broken by the element, which stays): the moved entries
    // take their new coordinates where they are.  A set is in order when
    // every pair of neighbours is, and only pairs with a changed entry can
    // be out of order; an entry that does not fit between its neighbours (it
    // passed an element that moves later, the last one of the drag, or one
    // that does not move) is taken out, which makes its two neighbours
    // neighbours to be checked in turn.  What was taken out goes back sorted.
    // So a drag costs a look at each changed entry and a search for each one
    // out of place, however few or many the set holds.
    // Each entry to check goes with its address, taken while it is in the
    // set: an entry taken out may still be listed behind.
    std::vector<std::pair<Edges::iterator, const Edge*>> check;
    std::vector<std::pair<Edges::node_type, Watch*>> out;
    std::vector<const Edge*> gone;  // sorted
    auto place = [&](Edges& edges, Edges::iterator Watch::*entry, double Moved::*at) {
        check.clear();
        for (std::size_t i = 0; i < moved.size(); ++i) {
            if (i + 4 < moved.size()) __builtin_prefetch(&*(moved[i + 4].watch->*entry));
            const Edges::iterator it = moved[i].watch->*entry;
            if (it->at == moved[i].*at) continue;
            it->at = moved[i].*at;  // nothing searches this set until it is in order again
            check.emplace_back(it, &*it);
        }
        out.clear();
        gone.clear();
        while (!check.empty()) {
            const auto [it, address] = check.back();
            check.pop_back();
            if (std::binary_search(gone.begin(), gone.end(), address)) continue;
            const auto next = std::next(it);
            const bool after = it == edges.begin() || EdgeOrder{}(*std::prev(it), *it);
            if (after && (next == edges.end() || EdgeOrder{}(*it, *next))) continue;
            if (it != edges.begin()) check.emplace_back(std::prev(it), &*std::prev(it));
            if (next != edges.end()) check.emplace_back(next, &*next);
            gone.insert(std::upper_bound(gone.begin(), gone.end(), address), address);
            Watch* w = &watches_.find(it->element)->second;
            out.emplace_back(edges.extract(it), w);
        }
        if (out.empty()) return;
        std::sort(out.begin(), out.end(), [](const auto& x, const auto& y) {
            return EdgeOrder{}(x.first.value(), y.first.value());
        });
        auto hint = edges.lower_bound(out.front().first.value());
        for (auto& [node, w] : out) {
            hint = edges.insert(hint, std::move(node));
            w->*entry = hint;
            ++hint;
        }
    };
    place(left_, &Watch::left, &Moved::left);
    place(top_, &Watch::top, &Moved::top);
    place(right_, &Watch::right, &Moved::right);
    place(bottom_, &Watch::bottom, &Moved::bottom);
}

void BoundedGeometricCollection::Recalculate() {
    Settle();
    if (unordered_ > 0) {
        RecalculateByScan();
        return;
    }
    if (left_.empty()) {
        bounds_ = Rect();
        defined_ = false;
        boundary_.clear();
        return;
    }
    const Edge& l = *left_.begin();
    const Edge& t = *top_.begin();
    const Edge& r = *right_.rbegin();
    const Edge& b = *bottom_.rbegin();
    if (l.element == t.element && l.element == r.element && l.element == b.element)
        bounds_ = l.element->Bounds();  // one element holds every edge: its own bounds
    else
        bounds_ = {l.at, t.at, r.at - l.at, b.at - t.at};
    defined_ = true;
    RecalculateBoundary();
}

void BoundedGeometricCollection::RecalculateBoundary() {
    Settle();
    if (unordered_ > 0) {
        RecalculateBoundaryByScan();
        return;
    }
    // The terminal elements are the ends of the edge sets.
    boundary_.clear();
    const double right = bounds_.X + bounds_.Width;
    const double bottom = bounds_.Y + bounds_.Height;
    for (auto it = left_.begin(); it != left_.end() && it->at <= bounds_.X; ++it)
        boundary_.insert(it->element);
    for (auto it = top_.begin(); it != top_.end() && it->at <= bounds_.Y; ++it)
        boundary_.insert(it->element);
    for (auto it = right_.rbegin(); it != right_.rend() && it->at >= right; ++it)
        boundary_.insert(it->element);
    for (auto it = bottom_.rbegin(); it != bottom_.rend() && it->at >= bottom; ++it)
        boundary_.insert(it->element);
}

// While any element has a NaN coordinate the edge sets cannot order it:
// then the bounds are folded over every element as they are.
void BoundedGeometricCollection::RecalculateByScan() {
    bounds_ = Rect();
    defined_ = false;
    for (IGeometric* e : inner_->Elements()) {
        const Rect r = e->Bounds();
        if (IsZeroSize(r)) continue;
        bounds_ = defined_ ? bounds_.Union(r) : r;
        defined_ = true;
    }
    RecalculateBoundaryByScan();
}

void BoundedGeometricCollection::RecalculateBoundaryByScan() {
    boundary_.clear();
    for (IGeometric* e : inner_->Elements())
        if (IsTerminal(e->Bounds())) boundary_.insert(e);
}

void BoundedGeometricCollection::Track(IGeometric& e, Watch& w) {
    const Rect r = e.Bounds();
    const double right = r.X + r.Width, bottom = r.Y + r.Height;
    const bool counted = !IsZeroSize(r);
    const bool ordered = IsOrderable(r);
    if (!ordered) {
        Untrack(w);
        if (counted) {
            w.unordered = true;
            ++unordered_;
        }
        return;
    }
    if (w.unordered) {
        w.unordered = false;
        --unordered_;
    }
    // Moving an entry reuses its set node (no allocation per move), and a
    // small move mostly keeps its place between its neighbours, which the
    // hint then finds without a search.
    auto place = [&e, had = w.ordered](Edges& edges, Edges::iterator& it, double at) {
        if (!had) {
            it = edges.insert(Edge{at, &e}).first;
            return;
        }
        if (it->at == at) return;
        const auto next = std::next(it);
        auto node = edges.extract(it);
        node.value().at = at;
        it = edges.insert(next, std::move(node));
    };
    place(left_, w.left, r.X);
    place(top_, w.top, r.Y);
    place(right_, w.right, right);
    place(bottom_, w.bottom, bottom);
    w.ordered = true;
}

void BoundedGeometricCollection::Untrack(Watch& w) {
    if (w.ordered) {
        left_.erase(w.left);
        top_.erase(w.top);
        right_.erase(w.right);
        bottom_.erase(w.bottom);
        w.ordered = false;
    }
    if (w.unordered) {
        w.unordered = false;
        --unordered_;
    }
}

void BoundedGeometricCollection::TrackAll(std::span<IGeometric* const> es) {
    Settle();
    struct Fresh {
        IGeometric* element;
        Watch* watch;
        Rect bounds;
    };
    std::vector<Fresh> fresh;
    fresh.reserve(es.size());
    for (IGeometric* e : es) {
        Watch& w = watches_.at(e);
        const Rect r = e->Bounds();
        if (IsOrderable(r) && !w.ordered && !w.unordered)
            fresh.push_back({e, &w, r});
        else
            Track(*e, w);
    }
    // Inserting each set's entries in its own order, every insertion next
    // to the last, touches the tree where it has just been.
    std::vector<std::pair<Edge, Watch*>> entries(fresh.size());
    auto fill = [&](Edges& edges, Edges::iterator Watch::*place, auto edgeOf) {
        for (std::size_t i = 0; i < fresh.size(); ++i)
            entries[i] = {Edge{edgeOf(fresh[i].bounds), fresh[i].element}, fresh[i].watch};
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return EdgeOrder{}(a.first, b.first); });
        auto hint = entries.empty() ? edges.end() : edges.lower_bound(entries.front().first);
        for (const auto& [edge, w] : entries) {
            hint = edges.insert(hint, edge);
            w->*place = hint;
            ++hint;
        }
    };
    fill(left_, &Watch::left, [](const Rect& r) { return r.X; });
    fill(top_, &Watch::top, [](const Rect& r) { return r.Y; });
    fill(right_, &Watch::right, [](const Rect& r) { return r.X + r.Width; });
    fill(bottom_, &Watch::bottom, [](const Rect& r) { return r.Y + r.Height; });
    for (const Fresh& f : fresh) f.watch->ordered = true;
}

void BoundedGeometricCollection::TrackStale() {
    std::vector<IGeometric*> fresh;
    fresh.reserve(stale_.size());
    for (IGeometric* e : stale_) {
        const auto it = watches_.find(e);
        if (it == watches_.end() || !it->second.stale) continue;
        it->second.stale = false;
        fresh.push_back(e);
    }
    stale_.clear();
    TrackAll(fresh);
}

BoundedGeometricCollection::~BoundedGeometricCollection() {
    for (auto& [e, w] : watches_)
        if (w.boundsDirect) (void)e->WatchBounds({});
}

BoundedGeometricCollection::Watch& BoundedGeometricCollection::Follow(IGeometric& e, bool track) {
    Watches::value_type& entry = *watches_.try_emplace(&e).first;
    Watch& w = entry.second;
    // The map's entries stay where they are until erased (which ends the
    // watches first), so the handlers hold their entry directly (two
    // pointers: the handler needs no heap block).
    w.boundsDirect = e.WatchBounds({&BoundedGeometricCollection::WatchedBounds, this, &entry});
    if (!w.boundsDirect)
        w.boundsEvent = std::make_unique<Base::Subscription>(e.BoundsChanged().Subscribe(
            [this, at = &entry](IBounded&) { OnItemBoundsChanged(*at->first, at->second); }));
    if (auto* movable = dynamic_cast<IMovable*>(&e))
        w.mover = movable->Mover().PhaseChanged().Subscribe(
            [this, updating = &w.updating](IMovingTarget& m) { OnMoverPhaseChanged(*updating, m); });
    if (track) Track(e, w);
    return w;
}

void BoundedGeometricCollection::WatchedBounds(void* owner, void* item) {
    auto& entry = *static_cast<Watches::value_type*>(item);
    static_cast<BoundedGeometricCollection*>(owner)->OnItemBoundsChanged(*entry.first, entry.second);
}

void BoundedGeometricCollection::Unfollow(IGeometric& e) {
    auto it = watches_.find(&e);
    if (it == watches_.end()) return;
    if (it->second.pending) Settle();
    // A mover that leaves mid-drag must not keep the bounds deferred.
    const bool updating = it->second.updating;
    Untrack(it->second);
    if (it->second.boundsDirect) (void)e.WatchBounds({});
    watches_.erase(it);
    if (updating) EndUpdate();
}

void BoundedGeometricCollection::OnMoverPhaseChanged(bool& updating, IMovingTarget& mover) {
    const MovingPhase phase = mover.Phase();
    if (phase.IsUpdate()) {
        if (updating) return;
        updating = true;
        ++updating_;
    } else if (updating_ > 0 && updating) {
        // Commit, or a rollback or reset after a failed pass.  updating_
        // counts the flags that are set: while none is, the passes before
        // and after a drag's updates do not read the watch.
        updating = false;
        EndUpdate();
    }
}

void BoundedGeometricCollection::EndUpdate() {
    // A Commit without its Update (a mover that joined mid-drag) does not
    // count below zero.
    if (updating_ == 0) return;
    --updating_;
    if (updating_ == 0) Settle();
    if (updating_ == 0 && deferred_) {
        Recalculate();
        deferred_ = false;
        boundsChanged_.Raise(*this);
    }
}

void BoundedGeometricCollection::Add(IGeometric& e) {
    inner_->Add(e);
    Follow(e);
    if (deferred_) return;
    const Rect r = e.Bounds();
    if (IsZeroSize(r)) return;
    if (defined_) {
        if (!IsTerminal(r)) return;
        boundary_.insert(&e);
        bounds_ = bounds_.Union(r);
    } else {
        bounds_ = r;
        defined_ = true;
        boundary_.insert(&e);
    }
    boundsChanged_.Raise(*this);
}

void BoundedGeometricCollection::AddRange(std::span<IGeometric* const> es) {
    watches_.reserve(watches_.size() + es.size());
    // Only the elements that the edge sets cannot order are tracked now;
    // the others wait in stale_ (growth below needs no edge set).
    if (stale_.size() > 2 * watches_.size() + 64) TrackStale();  // drop removed ones
    stale_.reserve(stale_.size() + es.size());
    // Each element is filed, followed and folded into the bounds in one
    // visit, while it is in the cache.  The bounds change only once every
    // element is in: a refused one leaves them as they were.
    Rect bounds = bounds_;
    bool defined = defined_, taken = false, rebuild = false;
    IGeometric* first = nullptr;  // the element that defined empty bounds
    // The range's elements that were on the bounds when folded: only they
    // can be on the final bounds, which contain the bounds at every step.
    std::vector<std::pair<IGeometric*, Rect>> terminal;
    for (std::size_t i = 0; i < es.size(); ++i) {
        IGeometric* e = es[i];
        PrefetchAhead(es, i);
        // A refused element ends the range; those taken before it are in
        // and followed, so that they count in later bounds.
        inner_->Add(*e);
        Watch& w = Follow(*e, false);
        const Rect r = e->Bounds();
        const bool plain = !IsZeroSize(r) && !std::isnan(r.X) && !std::isnan(r.Y) &&
                           !std::isnan(r.X + r.Width) && !std::isnan(r.Y + r.Height);
        if (plain && !w.ordered && !w.unordered && !w.stale) {
            w.stale = true;
            stale_.push_back(e);
        } else if (!plain) {
            Track(*e, w);
        }
        if (deferred_ || IsZeroSize(r)) continue;
        if (defined) {
            if (!IsTerminalOf(bounds, r)) continue;
            bounds = bounds.Union(r);
            rebuild = taken = true;
            terminal.emplace_back(e, r);
        } else {
            bounds = r;
            defined = true;
            first = e;
            taken = true;
        }
    }
    bounds_ = bounds;
    defined_ = defined;
    if (first != nullptr) boundary_.insert(first);
    if (rebuild) GrowBoundary(terminal);
    if (taken) boundsChanged_.Raise(*this);
}

// The bounds only grew: an element inside them before is inside them now,
// so the terminal elements are among the former boundary and the range's
// elements that were terminal when they came.
void BoundedGeometricCollection::GrowBoundary(
    std::span<const std::pair<IGeometric*, Rect>> candidates) {
    if (unordered_ > 0) {
        RecalculateBoundary();
        return;
    }
    std::vector<IGeometric*> former(boundary_.begin(), boundary_.end());
    boundary_.clear();
    for (IGeometric* e : former)
        if (IsTerminal(e->Bounds())) boundary_.insert(e);
    for (const auto& [e, r] : candidates)
        if (IsTerminal(r)) boundary_.insert(e);
}

bool BoundedGeometricCollection::Remove(IGeometric& e) {
    if (!inner_->Remove(e)) return false;
    Unfollow(e);
    const bool onEdge = boundary_.erase(&e) > 0;
    if (!deferred_ && onEdge) {
        Recalculate();
        boundsChanged_.Raise(*this);
    }
    return true;
}

void BoundedGeometricCollection::AfterRemoving(std::span<IGeometric* const> es, bool countKnown) {
    bool onEdge = false;
    for (IGeometric* e : es) {
        Unfollow(*e);
        onEdge = boundary_.erase(e) > 0 || onEdge;
    }
    if (deferred_) return;
    const bool large = countKnown && static_cast<std::int64_t>(es.size()) * 4 >= inner_->Count();
    if (large || onEdge) {
        Recalculate();
        boundsChanged_.Raise(*this);
    }
}

void BoundedGeometricCollection::RemoveRange(std::span<IGeometric* const> es) {
    inner_->RemoveRange(es);
    AfterRemoving(es, true);
}

void BoundedGeometricCollection::Clear() {
    const std::vector<IGeometric*> all = inner_->Elements().ToVector();
    inner_->Clear();
    AfterRemoving(all, false);
}

void BoundedGeometricCollection::OnItemBoundsChanged(IGeometric& e, Watch& w) {
    if (updating_ == 0) {
        Track(e, w);
    } else if (!w.pending) {
        w.pending = true;
        pending_.push_back({&e, &w});
    }
    if (deferred_) return;
    if (boundary_.contains(&e)) {
        if (updating_ > 0) {
            deferred_ = true;
            return;
        }
        Recalculate();
        boundsChanged_.Raise(*this);
        return;
    }
    const Rect r = e.Bounds();
    if (!IsTerminal(r)) return;
    boundary_.insert(&e);
    bounds_ = defined_ ? bounds_.Union(r) : r;
    defined_ = true;
    boundsChanged_.Raise(*this);
}

// ---- the connecting collection ----

ConnectingGeometricCollection::ConnectingGeometricCollection(
    std::unique_ptr<IGeometricCollection> inner)
    : inner_(std::move(inner)) {
    if (!inner_) throw Base::ArgumentNullException();
    for (IGeometric* e : inner_->Elements().ToVector()) Follow(*e);
}

void ConnectingGeometricCollection::Follow(IGeometric& e) {
    auto* component = dynamic_cast<Connecting::IConnectingComponent*>(&e);
    if (component == nullptr) return;
    Connecting::IConnecting& c = component->Connecting();
    Watch& w = watches_[&e];
    w.closed = c.ConnectionClosed().Subscribe([this](Connecting::IConnecting&) { Disconnect(); });
    w.verified =
        c.ConnectionVerified().Subscribe([this](Connecting::IConnecting& s) { OnVerified(s); });
    w.requested =
        c.ConnectionRequested().Subscribe([this](Connecting::IConnecting& s) { OnRequested(s); });
}

void ConnectingGeometricCollection::Unfollow(IGeometric& e) {
    watches_.erase(&e);
    // An element that leaves takes its part of the recorded connection with
    // it, while both sides can still be told.
    bool recorded = connectable_ != nullptr &&
                    dynamic_cast<Connecting::IConnectableComponent*>(&e) == connectable_;
    if (auto* component = dynamic_cast<Connecting::IConnectingComponent*>(&e))
        recorded = recorded || (connecting_ != nullptr && &component->Connecting() == connecting_);
    if (recorded) Disconnect();
}

void ConnectingGeometricCollection::Add(IGeometric& e) {
    inner_->Add(e);
    Follow(e);
}

void ConnectingGeometricCollection::AddRange(std::span<IGeometric* const> es) {
    inner_->AddRange(es);
    for (IGeometric* e : es) Follow(*e);
}

bool ConnectingGeometricCollection::Remove(IGeometric& e) {
    if (!inner_->Remove(e)) return false;
    Unfollow(e);
    return true;
}

void ConnectingGeometricCollection::RemoveRange(std::span<IGeometric* const> es) {
    inner_->RemoveRange(es);
    for (IGeometric* e : es) Unfollow(*e);
}

void ConnectingGeometricCollection::Clear() {
    const std::vector<IGeometric*> all = inner_->Elements().ToVector();
    inner_->Clear();
    for (IGeometric* e : all) Unfollow(*e);
}

void ConnectingGeometricCollection::Disconnect() {
    Connecting::IConnecting* c = connecting_;
    Connecting::IConnectableComponent* k = connectable_;
    connecting_ = nullptr;
    connectable_ = nullptr;
    if (c != nullptr && k != nullptr) {
        k->Connectable().Disconnect(*c);
        c->Disconnect(k->Connectable());
    }
}

bool ConnectingGeometricCollection::TryConnect(Connecting::IConnecting& c,
                                               Connecting::IConnectableComponent& k) {
    Connecting::IConnectable& target = k.Connectable();
    if (c.Connect(target)) {
        if (target.Connect(c)) {
            connecting_ = &c;
            connectable_ = &k;
            return true;
        }
        // The connector accepted and remembers the target: tell it to
        // forget, since nothing is recorded.
        c.Disconnect(target);
    }
    Disconnect();
    return false;
}

void ConnectingGeometricCollection::OnRequested(Connecting::IConnecting& c) {
    Disconnect();
    // The candidates are taken first: accepting a connection may change an
    // element (its look, its bounds) and so the index under a running query.
    const std::vector<IGeometric*> candidates =
        inner_->Intersect(c.Connector(), SelectOrder::DescendingByZ()).ToVector();
    for (IGeometric* e : candidates) {
        auto* k = dynamic_cast<Connecting::IConnectableComponent*>(e);
        if (k == nullptr) continue;
        if (auto* movable = dynamic_cast<IMovable*>(&k->Connectable()))
            if (!movable->Mover().Phase().IsZero()) continue;
        if (TryConnect(c, *k)) return;
    }
}

void ConnectingGeometricCollection::OnVerified(Connecting::IConnecting& c) {
    if (connecting_ == nullptr || connectable_ == nullptr) return;
    auto* geometric = dynamic_cast<IGeometric*>(connectable_);
    if (geometric == nullptr) return;
    if (!geometric->Intersects(c.Connector())) Disconnect();
}

}  // namespace Corvanta::Diagrams::Geometric
