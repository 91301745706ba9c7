#pragma once
// The spatial index of a diagram: rectangular elements grouped by depth (z
// order), each depth a binary space partition whose inner nodes are
// axis-aligned separating lines placed between element edges.  The trees
// are threaded (a node without a right child keeps its in-order successor),
// so every walk runs without a stack and without recursion, and the queries
// are allocation-free iterators.  Elements report their own moves and depth
// changes by events, and the index re-files them, in the order they came,
// before it is next read or changed (or when many have gathered): the moves
// of a drag then go in one pass, each tree staying in the cache for it
// rather than being walked between the nodes' other work.  Added elements
// wait the same way (checked, counted and followed at once), and those of
// one depth are then filed together: a graph being shown is built around
// medians in one pass rather than walked down element by element.
//
// Changing the index while one of its enumerations is under way makes the
// enumeration's next step fail with InvalidOperationException (a version
// check): it never walks a node that has moved or been freed.
//
// An indexed element must be removed before it is destroyed.  An index may
// be destroyed before the elements it still holds (in either order): it
// does not touch them then, and the key of its stale entries in their
// contexts stays reserved as long as those entries exist, so no later index
// can mistake them for its own.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/geometric/BasisGeometry.h"
#include "diagrams/geometric/GeometricInterfaces.h"

namespace Corvanta::Geometric::Locators {

using Utils::PointD;
using Utils::RectangleD;

class ILocatable;

// How an element tells its index of a move or a depth change directly,
// without a subscription to each of its two events (a subscription costs
// the event's handler list, and an index holds thousands of elements).
// The element passes itself, and the follower holds the index, so that a
// report need not read the index's entry (in a large diagram that is one
// cache miss per move; the entry is read when the move is applied).
// Calling it once the index is gone does nothing.
struct LocationFollower {
    void (*moved)(void* owner, void* entry, ILocatable& element, bool depthChanged) = nullptr;
    void* owner = nullptr;
    void* entry = nullptr;
    std::weak_ptr<const char> index;

    explicit operator bool() const noexcept { return moved != nullptr; }
    // element is the one that was given this follower.
    void operator()(ILocatable& element, bool depthChanged) const {
        if (moved == nullptr) return;
        if (const auto alive = index.lock()) moved(owner, entry, element, depthChanged);
    }
};

// A place in an element for the entry of one index, which then files
// nothing in the element's Context (a map entry and its heap block fewer
// per element).  While the slot holds an index's key the key stays
// reserved, as it does in a context entry, so a stale entry of an index
// that is gone is never taken for a later index's.
struct LocationSlot {
    std::shared_ptr<const char> key;
    void* entry = nullptr;
};

// An indexed element.  Context is the bag in which an index keeps its entry
// for the element, keyed by the index, unless the element offers a free
// Slot.
class ILocatable {
public:
    virtual ~ILocatable() = default;
    virtual Diagrams::Geometric::TagMap& Context() = 0;
    // The element's slot for one index's entry, or null (then every index
    // keeps its entry in Context).
    virtual LocationSlot* Slot() noexcept { return nullptr; }
    virtual std::int32_t Depth() const = 0;
    virtual Base::Event<ILocatable&>& DepthChanged() = 0;
    virtual RectangleD Bounds() const = 0;
    virtual Base::Event<ILocatable&>& BoundsChanged() = 0;
    // Takes the index's follower, called on every move and depth change
    // before the events are raised, in place of the index's subscriptions;
    // an empty follower ends it.  False (and the index subscribes to the
    // events) for an element that holds none, or one already held.
    virtual bool Follow(LocationFollower follower) {
        (void)follower;
        return false;
    }
};

// An element whose shape is not its whole bounding box: its own tests run
// after the bounding-box test.
class ILocatableIrregularly : public ILocatable {
public:
    virtual bool Intersects(const RectangleD& r) const = 0;
    virtual bool Intersects(PointD p) const = 0;
};

namespace Trees {

// Which edge of an element's bounds a separator compares with its position.
// None (4) stands for the absence of a separating line.
enum class SeparatorType : std::int8_t {
    LeftEdge = 0,
    RightEdge = 1,
    TopEdge = 2,
    BottomEdge = 3,
    None = 4
};

class Tree;

// A box as its four edges, exactly as the elements' bounds give them: the
// union of two boxes is then exact whatever the order, so that a box grows
// by a new element alone, without its neighbours being read again.
struct BoxEdges {
    double Left, Top, Right, Bottom;

    static BoxEdges Of(const RectangleD& r) noexcept {
        return {r.X, r.Y, r.X + r.Width, r.Y + r.Height};
    }
    RectangleD ToRectangle() const noexcept { return {Left, Top, Right - Left, Bottom - Top}; }
    std::string ToString() const { return ToRectangle().ToString(); }
    friend bool operator==(const BoxEdges&, const BoxEdges&) = default;
};

// One node of a tree.  Kind says which of the four node classes it is:
// the head (one per tree; its left child is the root, its right link is
// itself), an informative node (a leaf holding an element: a Leaf), a
// separator (its left subtree holds the elements whose compared edge is at
// most Position, its right subtree the others) or a connector (joins
// subtrees that no line could separate: its right child is the element that
// met it when it was made, its left subtree everything else that arrives
// there).
//
// A node is what a walk down, a refit or a query reads (links, kind,
// separator, box): 64 bytes, one cache line in the tree's slab.  A leaf's
// element and bounds follow in the Leaf.
struct Node {
    enum Kinds : std::int8_t { Head = 0, Informative = 1, Separator = 2, Connector = 3 };

    Node* Parent = nullptr;
    Node* Left = nullptr;
    // The right child, or the in-order successor while IsRightThread is set.
    Node* Right = nullptr;

    // Separator fields.
    std::int32_t Position = 0;
    SeparatorType Type = SeparatorType::LeftEdge;

    std::int8_t Kind = Head;
    bool IsLeftEmpty = false;
    bool IsRightThread = false;

    // The box of every element in the subtree (a leaf's own bounds, so that
    // a query tests a leaf without reading further).  The separators alone
    // cannot rule out the left side of a left-edge line (an element left of
    // it may reach across), so without the box a query walks most of a tree
    // built in reading order; with it every subtree that holds no hit is
    // skipped.  A separator or connector in its tree's free list (out of
    // every tree, Right null) holds its list links here instead.
    struct FreeLinks {
        Tree* owner;
        Node* next;
        Node* prev;
    };
    union {
        BoxEdges Box{};
        FreeLinks free_;
    };

    // "Head", "(Depth:2, Bounds:{(10; 30) x (5; 25)})", "(LeftEdge:50)",
    // "Connector".
    std::string ToString() const;

    // Attaches a fresh child on the free side of the parent; otherwise
    // InvalidOperationException.
    static void Add(Node& parent, Node& child, bool right);
    // Detaches the parent's child on that side, whose one subtree (if any)
    // takes its place; the child keeps its Parent.  A missing child or one
    // with two children fails with InvalidOperationException.
    static Node& Release(Node& parent, bool right);
};
static_assert(sizeof(Node) == 64, "a node is one cache line");

// An informative node: the element and its bounds when it was filed.
struct Leaf : Node {
    ILocatable* Element = nullptr;
    const ILocatableIrregularly* Irregular = nullptr;
    RectangleD Bounds;

    Leaf() { Kind = Informative; }
    // n is an informative node.
    static const Leaf& Of(const Node& n) noexcept { return static_cast<const Leaf&>(n); }
    static Leaf& Of(Node& n) noexcept { return static_cast<Leaf&>(n); }
};

struct Separation {
    SeparatorType Type;
    std::int32_t Position;
};

namespace SeparatorPlane {
// The line between the existing bounds a and the new bounds b along the
// pair of edges that lie farthest apart (ties prefer left, right, top,
// bottom); None when no pair lies more than 2 apart, or when the position,
// saturated to 32 bits, does not lie strictly between the two edges.
Separation Separate(const RectangleD& a, const RectangleD& b) noexcept;
// Position >= the compared edge of b.
bool GetIndicator(const Node& separator, const RectangleD& b);
bool IsAscendant(const Node& separator, const RectangleD& q);
bool IsDescendant(const Node& separator, const RectangleD& q);
}  // namespace SeparatorPlane

// One depth's tree.  Separators and connectors come from the tree's own
// slab, whose freed nodes stay valid and are reused: a removed element
// keeps its former separator as Parent, and re-filing it after a move
// reuses that separator when it can.
//
// Elements filed in reading order (the way a diagram is often built) make
// a tree whose depth grows with the square root of its size.  An insertion
// that lands deeper than three times the binary logarithm of the tree's size
// rebuilds the smallest subtree on its path that is too deep for its own
// size around median lines (a scapegoat tree), so insertions stay
// logarithmic, amortised.  A rebuild may change the order of the elements
// within the tree, which is a geometric order anyway.
class Tree {
public:
    explicit Tree(std::int32_t depth);
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree();

    std::int32_t Depth() const noexcept { return depth_; }
    Node& Head() noexcept { return head_; }
    const Node& Head() const noexcept { return head_; }
    bool IsEmpty() const noexcept { return head_.IsLeftEmpty; }
    // The number of elements filed.
    std::int32_t Count() const noexcept { return count_; }

    // Files a leaf (its Bounds set) into the tree.
    void Add(Leaf& node);
    // Files many leaves (their Bounds set, out of every tree) in one go:
    // when they are many against the tree's size the whole tree is built
    // again around median lines, in one pass over their edges laid side by
    // side, rather than each walked down from the root (a walk that misses
    // the cache at every level once the tree outgrows it); otherwise they
    // are added one by one, in order.  Either way the tree is as balanced
    // as Add leaves it, and a bulk build, like a rebuild, may change the
    // order of the elements within the tree.
    void AddRange(std::span<Leaf* const> leaves);
    // Takes a leaf out of the tree; its Parent stays set.
    Leaf& Remove(Leaf& node);

private:
    void Divide(Leaf& leaf, Leaf& node);
    // After an insertion at that depth (edges below the root): rebuilds the
    // subtree that has grown too deep, if any.
    void Balance(Node& node, std::int32_t depth);
    // A leaf and its edges, side by side with the others being built.
    struct Item {
        BoxEdges box;
        Leaf* leaf;
    };
    // An item with the edge that a build's pass compares.
    struct Keyed {
        double key;
        Item* item;
    };
    void Rebuild(Node& root);
    // keys and scratch: room for as many as first to last (the items move
    // between the two buffers from level to level).
    Node& Build(Node& parent, bool right, Item* first, Item* last, Keyed* keys, Item* scratch);
    // Makes sure that this many more separators or connectors can be handed
    // out without allocating: a build that has begun cannot fail halfway.
    void ReserveInner(std::int32_t count);
    // Recomputes the boxes from n up to the head, stopping where a box stays.
    void Refit(Node* n);
    // Widens the boxes from n up to the head by a box that has joined below
    // them, stopping where a box holds it already.
    void Widen(Node* n, const BoxEdges& box);
    Node& NewInner(std::int32_t kind);
    void PushFree(Node& n) noexcept;
    void UnlinkFree(Node& n) noexcept;

    // Separators and connectors, a cache line each.
    struct alignas(64) Chunk;
    struct ChunkDelete {
        void operator()(Chunk* c) const noexcept;
    };

    std::int32_t depth_;
    Node head_;
    std::vector<std::unique_ptr<Chunk, ChunkDelete>> chunks_;
    std::int32_t used_ = 0;  // nodes handed out of the last chunk
    Node* free_ = nullptr;
    std::int32_t freeCount_ = 0;
    std::int32_t count_ = 0;
};

}  // namespace Trees

class BinaryAllocation;

// A query over one allocation: every element, or those meeting a rectangle
// or a point, tree by tree in ascending (or descending) depth, within a
// tree in order.
class LocatableIterator {
public:
    using value_type = ILocatable*;
    using difference_type = std::ptrdiff_t;

    enum class Mode { All, Rect, Point };

    LocatableIterator() = default;
    ILocatable* operator*() const;
    LocatableIterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const LocatableIterator& a, const LocatableIterator& b) {
        return a.node_ == b.node_;
    }

private:
    friend class LocatableRange;
    LocatableIterator(const BinaryAllocation* owner, Mode mode, RectangleD query, bool descending);
    void Check() const;
    bool StartTree();
    void Advance();
    bool Passes(const Trees::Node& n) const;

    const BinaryAllocation* owner_ = nullptr;
    Mode mode_ = Mode::All;
    RectangleD query_;
    PointD point_;
    bool descending_ = false;
    std::map<std::int32_t, std::unique_ptr<Trees::Tree>>::const_iterator tree_;
    const Trees::Node* node_ = nullptr;  // null at the end
    std::uint64_t version_ = 0;
};

class LocatableRange {
public:
    LocatableIterator begin() const {
        return LocatableIterator(owner_, mode_, query_, descending_);
    }
    LocatableIterator end() const { return {}; }

private:
    friend class BinaryAllocation;
    LocatableRange(const BinaryAllocation* owner, LocatableIterator::Mode mode, RectangleD query,
                   bool descending)
        : owner_(owner), mode_(mode), query_(query), descending_(descending) {}
    const BinaryAllocation* owner_;
    LocatableIterator::Mode mode_;
    RectangleD query_;
    bool descending_;
};

class BinaryAllocation {
public:
    BinaryAllocation();
    BinaryAllocation(const BinaryAllocation&) = delete;
    BinaryAllocation& operator=(const BinaryAllocation&) = delete;
    ~BinaryAllocation();

    // Files the element in the tree of its depth and follows its moves and
    // depth changes.  An element already here, or bounds with a NaN
    // coordinate, fail with ArgumentException.
    void Add(ILocatable& element);
    // False (and nothing changes) for an element that is not here.
    bool Remove(ILocatable& element);
    bool Contains(ILocatable& element) const;
    std::int32_t Count() const noexcept { return count_; }

    // The tree of a depth, created (and kept) on first use, with every
    // addition and move so far filed (later ones reach it when the index
    // is next read).
    Trees::Tree& GetTree(std::int32_t depth) {
        Settle();
        return TreeAt(depth);
    }
    const std::map<std::int32_t, std::unique_ptr<Trees::Tree>>& Trees() const {
        Settle();
        return trees_;
    }

    // Every element, trees in ascending depth.
    LocatableRange Elements() const { return {this, LocatableIterator::Mode::All, {}, false}; }
    LocatableIterator begin() const { return Elements().begin(); }
    LocatableIterator end() const { return {}; }
    // The elements whose bounds meet the rectangle (edges included).
    LocatableRange RectIntersection(const RectangleD& q, bool descending) const {
        return {this, LocatableIterator::Mode::Rect, q, descending};
    }
    // The elements whose bounds hold the point (edges included).
    LocatableRange PointIntersection(PointD p, bool descending) const {
        return {this, LocatableIterator::Mode::Point, {p.X, p.Y, 0, 0}, descending};
    }
    // Writes the enumeration from index on; ArgumentException when it does
    // not fit.
    void CopyTo(std::vector<ILocatable*>& array, std::size_t index) const;

    // Changes with every change of the trees.
    std::uint64_t Version() const noexcept { return version_; }
    // The address that keys this index's entries in its elements' slots and
    // contexts; reserved while any entry holds it, even after the index.
    const void* Key() const noexcept { return key_.get(); }

    struct LocationEntry;

private:
    friend class LocatableIterator;
    // A move or depth change as it was when reported.
    struct PendingMove {
        LocationEntry* entry;
        RectangleD bounds;
        std::int32_t depth;
        bool depthChanged;
    };
    LocationEntry* EntryOf(ILocatable& element) const;
    Trees::Tree& TreeAt(std::int32_t depth);
    void Refile(LocationEntry& entry, ILocatable& element, bool depthChanged);
    // Files the entries that Add has made, tree by tree, in one go each.
    void FileAdded();
    static void Moved(void* owner, void* entry, ILocatable& element, bool depthChanged);
    // Files the added elements and applies the reported moves; the trees
    // are then as if each had been applied when it came.  (Only one of the
    // two waits at a time: an Add applies the moves before it, and a move
    // files the additions before it.)
    void Settle() const {
        if (!added_.empty()) const_cast<BinaryAllocation*>(this)->FileAdded();
        if (!pending_.empty()) const_cast<BinaryAllocation*>(this)->ApplyMoves();
    }
    void ApplyMoves();

    // The identity object whose address keys this index's entries; each
    // entry holds it.
    std::shared_ptr<const char> key_;
    // Expires with the index: the followers its elements hold check it.
    std::shared_ptr<const char> alive_;
    std::map<std::int32_t, std::unique_ptr<Trees::Tree>> trees_;
    std::int32_t count_ = 0;
    std::uint64_t version_ = 0;
    std::vector<PendingMove> pending_;
    // Entries made by Add (the element counted, its entry in its slot or
    // context, its moves followed) and not yet in their trees: they are
    // filed when the index is next read or changed otherwise, so that the
    // elements of a graph being shown, added one after another, are filed
    // together (Tree::AddRange).
    std::vector<LocationEntry*> added_;
};

}  // namespace Corvanta::Geometric::Locators
