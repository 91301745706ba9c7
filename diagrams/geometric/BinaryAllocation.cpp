#include "diagrams/geometric/BinaryAllocation.h"

#include <algorithm>
#include <any>
#include <bit>
#include <cmath>
#include <limits>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Geometric::Locators {

using Trees::BoxEdges;
using Trees::Leaf;
using Trees::Node;
using Trees::SeparatorType;
using Trees::Tree;

namespace {

// Bounds that no order holds: refused by Add, left out of a rebuild.
bool HasNaN(const RectangleD& b) {
    return std::isnan(b.X) || std::isnan(b.Y) || std::isnan(b.Width) || std::isnan(b.Height);
}

// How far ahead the walks over a range's entries ask for the next ones.
constexpr std::size_t EntryAhead = 8;
constexpr std::size_t LeafAhead = 8;

// What a query rectangle rules out by a separator's line, by the
// separator's type (index 4, None, rules out nothing): the left subtree
// holds no hit when Ascendant[type] > Position, the right subtree none when
// Position >= Descendant[type].  Left of a right-edge (bottom-edge) line
// every element ends at the line, and right of a left-edge (top-edge) line
// every element begins past it.  A table, so that a query's step down costs
// no call and no switch.
struct SeparatorLines {
    explicit SeparatorLines(const RectangleD& q) noexcept {
        constexpr double inf = std::numeric_limits<double>::infinity();
        const double right = q.X + q.Width, bottom = q.Y + q.Height;
        Ascendant[0] = -inf;
        Ascendant[1] = q.X;
        Ascendant[2] = -inf;
        Ascendant[3] = q.Y;
        Ascendant[4] = -inf;
        Descendant[0] = right;
        Descendant[1] = inf;
        Descendant[2] = bottom;
        Descendant[3] = inf;
        Descendant[4] = inf;
    }
    // The index of a separator's type, throwing for one the table does not know.
    static std::size_t KnownType(SeparatorType type) {
        const auto t = static_cast<std::size_t>(type);
        if (t >= static_cast<std::size_t>(SeparatorType::None)) throw Base::InvalidOperationException();
        return t;
    }
    double Ascendant[5];
    double Descendant[5];
};

}  // namespace

namespace Trees {

// ---- nodes ----

std::string Node::ToString() const {
    switch (Kind) {
        case Head:
            return "Head";
        case Informative: {
            const Leaf& leaf = Leaf::Of(*this);
            const RectangleD& bounds = leaf.Bounds;
            auto f = Base::NumberFormatInfo::CurrentInfo();
            const std::int32_t depth = leaf.Element != nullptr ? leaf.Element->Depth() : 0;
            return "(Depth:" + Base::FormatInt(depth, *f) + ", Bounds:{(" +
                   Base::FormatDouble(bounds.X, *f) + "; " +
                   Base::FormatDouble(bounds.Right(), *f) + ") x (" +
                   Base::FormatDouble(bounds.Y, *f) + "; " +
                   Base::FormatDouble(bounds.Bottom(), *f) + ")})";
        }
        case Separator: {
            static const char* const names[] = {"LeftEdge", "RightEdge", "TopEdge", "BottomEdge",
                                                "None"};
            const auto t = static_cast<std::int32_t>(Type);
            return std::string("(") + (t >= 0 && t <= 4 ? names[t] : "?") + ":" +
                   Base::FormatInt(Position) + ")";
        }
        default:
            return "Connector";
    }
}

void Node::Add(Node& parent, Node& child, bool right) {
    if (child.Left != nullptr || child.Right != nullptr) throw Base::InvalidOperationException();
    if (right) {
        if (!parent.IsRightThread) throw Base::InvalidOperationException();
        child.Right = parent.Right;  // the parent's successor becomes the child's
        parent.Right = &child;
        parent.IsRightThread = false;
    } else {
        if (!parent.IsLeftEmpty) throw Base::InvalidOperationException();
        child.Right = &parent;
        parent.Left = &child;
        parent.IsLeftEmpty = false;
    }
    child.Left = nullptr;
    child.IsLeftEmpty = true;
    child.IsRightThread = true;
    child.Parent = &parent;
}

Node& Node::Release(Node& parent, bool right) {
    if (right ? parent.IsRightThread : parent.IsLeftEmpty) throw Base::InvalidOperationException();
    Node& child = right ? *parent.Right : *parent.Left;
    const bool hasLeft = !child.IsLeftEmpty, hasRight = !child.IsRightThread;
    if (hasLeft && hasRight) throw Base::InvalidOperationException();
    if (hasLeft) {
        // The left subtree moves up; its last node threaded to the child and
        // now threads to the child's successor.
        Node* last = child.Left;
        while (!last->IsRightThread) last = last->Right;
        last->Right = child.Right;
        child.Left->Parent = &parent;
        (right ? parent.Right : parent.Left) = child.Left;
    } else if (hasRight) {
        child.Right->Parent = &parent;
        (right ? parent.Right : parent.Left) = child.Right;
    } else if (right) {
        parent.Right = child.Right;
        parent.IsRightThread = true;
    } else {
        parent.Left = nullptr;
        parent.IsLeftEmpty = true;
    }
    child.Left = nullptr;
    child.Right = nullptr;
    child.IsLeftEmpty = false;
    child.IsRightThread = false;
    return child;
}

namespace {

bool IsLeftChild(const Node& parent, const Node& child) {
    return !parent.IsLeftEmpty && parent.Left == &child;
}

double Edge(SeparatorType t, const RectangleD& b) {
    switch (t) {
        case SeparatorType::LeftEdge:
            return b.X;
        case SeparatorType::RightEdge:
            return b.X + b.Width;
        case SeparatorType::TopEdge:
            return b.Y;
        case SeparatorType::BottomEdge:
            return b.Y + b.Height;
        default:
            throw Base::InvalidOperationException();
    }
}

// The same edge of a box held as edges (a leaf's box: its bounds).
double Edge(SeparatorType t, const BoxEdges& b) {
    switch (t) {
        case SeparatorType::LeftEdge:
            return b.Left;
        case SeparatorType::RightEdge:
            return b.Right;
        case SeparatorType::TopEdge:
            return b.Top;
        case SeparatorType::BottomEdge:
            return b.Bottom;
        default:
            throw Base::InvalidOperationException();
    }
}

// Separate over boxes held as edges; a leaf's right edge is the X + Width
// that its bounds give, so the line is the one its bounds would give.
Separation SeparateEdges(const BoxEdges& a, const BoxEdges& b) noexcept {
    SeparatorType best = SeparatorType::LeftEdge;
    double gap = std::fabs(a.Left - b.Left);
    const SeparatorType others[] = {SeparatorType::RightEdge, SeparatorType::TopEdge,
                                    SeparatorType::BottomEdge};
    for (SeparatorType t : others) {
        const double g = std::fabs(Edge(t, a) - Edge(t, b));
        if (g > gap) {
            gap = g;
            best = t;
        }
    }
    if (!(gap > 2)) return {SeparatorType::None, 0};
    const double ea = Edge(best, a), eb = Edge(best, b);
    const std::int32_t position = Base::ToInt32Saturating((ea + eb) / 2);
    // Far from the origin the saturated position may no longer separate the
    // two edges; a separator that does not would hide elements from queries.
    const double lo = std::fmin(ea, eb), hi = std::fmax(ea, eb);
    if (!(lo < position && position < hi)) return {SeparatorType::None, 0};
    return {best, position};
}

}  // namespace

// ---- separating lines ----

namespace SeparatorPlane {

Separation Separate(const RectangleD& a, const RectangleD& b) noexcept {
    return SeparateEdges(BoxEdges::Of(a), BoxEdges::Of(b));
}

bool GetIndicator(const Node& s, const RectangleD& b) {
    return s.Position >= Edge(s.Type, b);
}

bool IsAscendant(const Node& s, const RectangleD& q) {
    return SeparatorLines(q).Ascendant[SeparatorLines::KnownType(s.Type)] > s.Position;
}

bool IsDescendant(const Node& s, const RectangleD& q) {
    return s.Position >= SeparatorLines(q).Descendant[SeparatorLines::KnownType(s.Type)];
}

}  // namespace SeparatorPlane

// ---- trees ----

namespace {
constexpr std::int32_t ChunkSize = 64;
}

// Raw storage: a node is constructed when it is handed out.
struct alignas(64) Tree::Chunk {
    unsigned char bytes[sizeof(Node) * ChunkSize];
};

void Tree::ChunkDelete::operator()(Chunk* c) const noexcept { delete c; }

Tree::Tree(std::int32_t depth) : depth_(depth) {
    head_.Kind = Node::Head;
    head_.IsLeftEmpty = true;
    head_.Right = &head_;
    head_.IsRightThread = false;
}

Tree::~Tree() = default;

// A free node is out of every tree (Right null, which no node in a tree
// has) and keeps its list links in place of its box.
void Tree::PushFree(Node& n) noexcept {
    n.Left = n.Right = nullptr;
    n.free_ = Node::FreeLinks{this, free_, nullptr};
    if (free_ != nullptr) free_->free_.prev = &n;
    free_ = &n;
    ++freeCount_;
}

void Tree::UnlinkFree(Node& n) noexcept {
    const Node::FreeLinks links = n.free_;
    if (links.prev != nullptr)
        links.prev->free_.next = links.next;
    else
        free_ = links.next;
    if (links.next != nullptr) links.next->free_.prev = links.prev;
    n.Box = BoxEdges{};
    --freeCount_;
}

void Tree::ReserveInner(std::int32_t count) {
    std::int32_t available = freeCount_ + (chunks_.empty() ? 0 : ChunkSize - used_);
    while (available < count) {
        std::unique_ptr<Chunk, ChunkDelete> chunk(new Chunk);
        chunks_.reserve(chunks_.size() + 1);
        // NewInner hands out of the last chunk only: what is left of the
        // current one goes to the free list first, the last node first, so
        // that the nodes come out in the order of the slab.
        if (!chunks_.empty()) {
            unsigned char* const bytes = chunks_.back()->bytes;
            for (std::int32_t i = ChunkSize - 1; i >= used_; --i)
                PushFree(*::new (bytes + sizeof(Node) * static_cast<std::size_t>(i)) Node());
            used_ = ChunkSize;
        }
        chunks_.push_back(std::move(chunk));
        used_ = 0;
        available += ChunkSize;
    }
}

Node& Tree::NewInner(std::int32_t kind) {
    Node* n;
    if (free_ != nullptr) {
        n = free_;
        UnlinkFree(*n);
    } else {
        if (chunks_.empty() || used_ == ChunkSize) {
            chunks_.emplace_back(new Chunk);
            used_ = 0;
        }
        n = ::new (chunks_.back()->bytes + sizeof(Node) * static_cast<std::size_t>(used_++)) Node();
    }
    n->Kind = static_cast<std::int8_t>(kind);
    n->Parent = nullptr;
    n->Left = n->Right = nullptr;
    n->IsLeftEmpty = n->IsRightThread = false;
    return *n;
}

namespace {

// The union of two boxes; a NaN coordinate (an element that no query can
// find) does not widen a box.
BoxEdges Hull(const BoxEdges& a, const BoxEdges& b) {
    return {std::fmin(a.Left, b.Left), std::fmin(a.Top, b.Top), std::fmax(a.Right, b.Right),
            std::fmax(a.Bottom, b.Bottom)};
}

}  // namespace

void Tree::Refit(Node* n) {
    while (n != nullptr && n != &head_) {
        BoxEdges box{};
        if (n->Kind == Node::Informative) {
            box = BoxEdges::Of(Leaf::Of(*n).Bounds);
        } else {
            const bool left = !n->IsLeftEmpty, right = !n->IsRightThread;
            if (left && right)
                box = Hull(n->Left->Box, n->Right->Box);
            else if (left)
                box = n->Left->Box;
            else if (right)
                box = n->Right->Box;
        }
        if (box == n->Box) return;
        n->Box = box;
        n = n->Parent;
    }
}

// Every box is the exact union of its leaves' boxes, so a box that holds
// the new leaf's needs no change, and neither does any above it.
void Tree::Widen(Node* n, const BoxEdges& box) {
    while (n != &head_) {
        const BoxEdges wider = Hull(n->Box, box);
        if (wider == n->Box) return;
        n->Box = wider;
        n = n->Parent;
    }
}

void Tree::Add(Leaf& node) {
    node.Box = BoxEdges::Of(node.Bounds);
    ++count_;
    if (head_.IsLeftEmpty) {
        Node::Add(head_, node, false);
        return;
    }
    Node* cur = head_.Left;
    std::int32_t depth = 1;  // of cur's children
    for (;; ++depth) {
        switch (cur->Kind) {
            case Node::Separator:
                if (!(cur->Position >= Edge(cur->Type, node.Box))) {
                    if (cur->IsRightThread) {
                        Node::Add(*cur, node, true);
                        Widen(cur, node.Box);
                        return Balance(node, depth);
                    }
                    cur = cur->Right;
                } else {
                    if (cur->IsLeftEmpty) {
                        Node::Add(*cur, node, false);
                        Widen(cur, node.Box);
                        return Balance(node, depth);
                    }
                    cur = cur->Left;
                }
                break;
            case Node::Connector:
                if (cur->IsLeftEmpty) {
                    Node::Add(*cur, node, false);
                    Widen(cur, node.Box);
                    return Balance(node, depth);
                }
                cur = cur->Left;
                break;
            case Node::Informative:
                // The leaf becomes a separator (or connector) over both.
                Divide(Leaf::Of(*cur), node);
                return Balance(node, depth);
            default:
                throw Base::InvalidOperationException();
        }
    }
}

namespace {

// The elements of a subtree: deeper than three times the logarithm of this
// many elements is too deep (a tree filed at random stays within it).
std::int32_t DepthLimit(std::int32_t elements) {
    return 3 * static_cast<std::int32_t>(std::bit_width(static_cast<std::uint32_t>(elements)));
}

template <class F>
void ForEachNode(Node& root, F&& f) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->IsRightThread) stack.push_back(n->Right);
        if (!n->IsLeftEmpty) stack.push_back(n->Left);
        f(*n);
    }
}

std::int32_t CountElements(Node& root) {
    std::int32_t n = 0;
    ForEachNode(root, [&n](Node& x) { n += x.Kind == Node::Informative; });
    return n;
}

}  // namespace

void Tree::Balance(Node& node, std::int32_t depth) {
    if (count_ < 8 || depth <= DepthLimit(count_)) return;
    // Up from the new leaf to the first subtree that is too deep for the
    // elements it holds; the whole tree is, so one is found.
    Node* u = &node;
    std::int32_t elements = 1;
    for (std::int32_t height = 1; u->Parent != &head_; ++height) {
        Node* p = u->Parent;
        const bool fromLeft = IsLeftChild(*p, *u);
        if (fromLeft ? !p->IsRightThread : !p->IsLeftEmpty)
            elements += CountElements(fromLeft ? *p->Right : *p->Left);
        u = p;
        if (height > DepthLimit(elements)) break;
    }
    Rebuild(*u);
}

namespace {

// Whether a whole position lies at or above `below` and strictly under
// `above` (so it separates the edges up to one from those from the other
// on); it is written to `position`.
bool SplitsBetween(double below, double above, std::int32_t& position) {
    const std::int32_t p = Base::ToInt32Saturating(std::ceil(below));
    if (!(below <= p && p < above)) return false;
    position = p;
    return true;
}

}  // namespace

void Tree::Rebuild(Node& root) {
    std::vector<Item> elements;
    std::vector<Node*> inner;
    ForEachNode(root, [&elements, &inner](Node& n) {
        if (n.Kind == Node::Informative)
            elements.push_back({BoxEdges::Of(Leaf::Of(n).Bounds), &Leaf::Of(n)});
        else
            inner.push_back(&n);
    });
    for (const Item& e : elements)
        if (HasNaN(e.leaf->Bounds)) return;  // cannot be ordered: left as it is
    std::vector<Keyed> keys(elements.size());
    std::vector<Item> scratch(elements.size());
    // Cut the subtree out: its parent's side becomes empty again (a right
    // side threads to the subtree's successor), then rebuild it there.
    Node& parent = *root.Parent;
    const bool right = !IsLeftChild(parent, root);
    if (right) {
        Node* last = &root;
        while (!last->IsRightThread) last = last->Right;
        parent.Right = last->Right;
        parent.IsRightThread = true;
    } else {
        parent.Left = nullptr;
        parent.IsLeftEmpty = true;
    }
    for (Node* n : inner) PushFree(*n);
    for (const Item& e : elements) e.leaf->Left = e.leaf->Right = nullptr;
    Build(parent, right, elements.data(), elements.data() + elements.size(), keys.data(),
          scratch.data());
}

void Tree::AddRange(std::span<Leaf* const> leaves) {
    // Below this many, or when the tree holds more than twice as many
    // already, a bulk build costs more than the walks down it saves.
    constexpr std::size_t BulkAdding = 64;
    const std::size_t k = leaves.size();
    bool bulk = k >= BulkAdding && 2 * k >= static_cast<std::size_t>(count_);
    std::vector<Item> items;
    std::vector<Node*> inner;
    if (bulk) {
        // Everything that may fail comes before the tree is cut up.
        items.reserve(static_cast<std::size_t>(count_) + k);
        if (!IsEmpty())
            ForEachNode(*head_.Left, [&items, &inner](Node& n) {
                if (n.Kind == Node::Informative)
                    items.push_back({BoxEdges::Of(Leaf::Of(n).Bounds), &Leaf::Of(n)});
                else
                    inner.push_back(&n);
            });
        // The new leaves were made one by one among much else and are out
        // of the caches on a large range: each is read once, for its box
        // and the NaN check together, with the one a few places on asked
        // for.  Bounds with NaN (an element moved there) cannot be ordered.
        for (std::size_t i = 0; i < k && bulk; ++i) {
            if (i + LeafAhead < k) __builtin_prefetch(&leaves[i + LeafAhead]->Bounds);
            Leaf* leaf = leaves[i];
            bulk = !HasNaN(leaf->Bounds);
            items.push_back({BoxEdges::Of(leaf->Bounds), leaf});
        }
        bulk = bulk && std::none_of(items.begin(), items.end() - static_cast<std::ptrdiff_t>(k),
                                    [](const Item& e) { return HasNaN(e.leaf->Bounds); });
    }
    if (!bulk) {
        ReserveInner(static_cast<std::int32_t>(k));  // at most one new node per leaf
        for (Leaf* leaf : leaves) Add(*leaf);
        return;
    }
    std::vector<Keyed> keys(items.size());
    std::vector<Item> scratch(items.size());
    ReserveInner(static_cast<std::int32_t>(items.size()) - 1 -
                 static_cast<std::int32_t>(inner.size()));
    head_.Left = nullptr;
    head_.IsLeftEmpty = true;
    for (Node* n : inner) PushFree(*n);
    for (const Item& e : items) e.leaf->Left = e.leaf->Right = nullptr;
    count_ += static_cast<std::int32_t>(k);
    Build(head_, false, items.data(), items.data() + items.size(), keys.data(), scratch.data());
}

Node& Tree::Build(Node& parent, bool right, Item* first, Item* last, Keyed* keys, Item* scratch) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n == 1) {
        Node::Add(parent, *first->leaf, right);
        first->leaf->Box = first->box;
        return *first->leaf;
    }
    // The line nearest the median of the coordinate that spreads widest
    // (left or top edges, then right or bottom); elements on one spot share
    // a connector, split in halves.  No NaN here: plain comparisons.
    double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow, yLow = xLow,
           yHigh = -xLow;
    for (const Item* e = first; e != last; ++e) {
        xLow = e->box.Left < xLow ? e->box.Left : xLow;
        xHigh = e->box.Left > xHigh ? e->box.Left : xHigh;
        yLow = e->box.Top < yLow ? e->box.Top : yLow;
        yHigh = e->box.Top > yHigh ? e->box.Top : yHigh;
    }
    const bool byX = xHigh - xLow >= yHigh - yLow;
    const SeparatorType order[] = {
        byX ? SeparatorType::LeftEdge : SeparatorType::TopEdge,
        byX ? SeparatorType::TopEdge : SeparatorType::LeftEdge,
        byX ? SeparatorType::RightEdge : SeparatorType::BottomEdge,
        byX ? SeparatorType::BottomEdge : SeparatorType::RightEdge};
    Node* split = nullptr;
    std::size_t at = n / 2;
    Keyed* const end = keys + n;
    const auto less = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
    for (SeparatorType t : order) {
        // The edges compared are copied out with their items' places, so
        // that the passes below move 16 bytes an item and read nothing else.
        for (std::size_t i = 0; i < n; ++i) keys[i] = {Edge(t, first[i].box), first + i};
        std::int32_t position = 0;
        // Mostly the median splits.
        std::nth_element(keys, keys + n / 2, end, less);
        const double median = keys[n / 2].key;
        if (SplitsBetween(std::max_element(keys, keys + n / 2, less)->key, median, position)) {
            at = n / 2;
        } else {
            // Ties at the median (a grid's rows or columns): the valid cuts
            // nearest the middle are those just below and just above the
            // edges equal to it, if they are valid.
            Keyed* const equal =
                std::partition(keys, end, [median](const Keyed& e) { return e.key < median; });
            Keyed* const above =
                std::partition(equal, end, [median](const Keyed& e) { return !(median < e.key); });
            if (equal == keys && above == end) continue;  // one edge for all: no line
            std::int32_t lowPosition = 0, highPosition = 0;
            const bool low =
                equal != keys &&
                SplitsBetween(std::max_element(keys, equal, less)->key, median, lowPosition);
            const bool high =
                above != end &&
                SplitsBetween(median, std::min_element(above, end, less)->key, highPosition);
            const std::size_t lowAt = static_cast<std::size_t>(equal - keys);
            const std::size_t highAt = static_cast<std::size_t>(above - keys);
            if ((low || equal == keys) && (high || above == end)) {
                // The nearer one (at equal distances the one above); past
                // either lies none nearer.
                if (low && (!high || n / 2 - lowAt < highAt - n / 2)) {
                    at = lowAt;
                    position = lowPosition;
                } else {
                    at = highAt;
                    position = highPosition;
                }
            } else {
                // Edges too close for a whole position between them: the
                // whole order, to find the valid cut nearest the middle
                // (farther out).
                std::sort(keys, end, less);
                at = 0;
                for (std::size_t d = 0; d <= n / 2 && at == 0; ++d) {
                    for (std::size_t c : {n / 2 + d, n / 2 - d}) {
                        if (c >= 1 && c < n &&
                            SplitsBetween(keys[c - 1].key, keys[c].key, position)) {
                            at = c;
                            break;
                        }
                    }
                }
                if (at == 0) continue;
            }
        }
        // The items follow into the other buffer in one pass, so that each
        // level below reads its items in the order they lie.
        for (std::size_t i = 0; i < n; ++i) scratch[i] = *keys[i].item;
        std::swap(first, scratch);
        last = first + n;
        split = &NewInner(Node::Separator);
        split->Type = t;
        split->Position = position;
        break;
    }
    if (split == nullptr) {
        split = &NewInner(Node::Connector);
        split->Type = SeparatorType::LeftEdge;
        split->Position = 0;
        at = n / 2;
    }
    Node::Add(parent, *split, right);
    Node& l = Build(*split, false, first, first + at, keys, scratch);
    Node& r = Build(*split, true, first + at, last, keys + at, scratch + at);
    split->Box = Hull(l.Box, r.Box);
    return *split;
}

void Tree::Divide(Leaf& leaf, Leaf& node) {
    // A filed leaf's box is its bounds, and it lies in the line the walk
    // down has just read (its Bounds field does not).
    const Separation s = SeparateEdges(leaf.Box, node.Box);
    const std::int32_t kind = s.Type == SeparatorType::None ? Node::Connector : Node::Separator;
    Node* former = node.Parent;
    Node* split;
    // Right null: the former separator is in a free list (this tree's?).
    if (former != nullptr && former->Kind == kind && former->Right == nullptr &&
        former->free_.owner == this) {
        UnlinkFree(*former);
        split = former;
    } else {
        split = &NewInner(kind);
    }
    split->Type = s.Type == SeparatorType::None ? SeparatorType::LeftEdge : s.Type;
    split->Position = s.Position;
    const bool newRight = kind == Node::Connector || !(split->Position >= Edge(s.Type, node.Box));
    Node& parent = *leaf.Parent;
    const bool leafRight = !IsLeftChild(parent, leaf);
    Node::Release(parent, leafRight);
    Node::Add(parent, *split, leafRight);
    Node::Add(*split, leaf, !newRight);
    Node::Add(*split, node, newRight);
    split->Box = Hull(leaf.Box, node.Box);
    Widen(&parent, node.Box);
}

Leaf& Tree::Remove(Leaf& node) {
    --count_;
    Node& parent = *node.Parent;
    Node::Release(parent, !IsLeftChild(parent, node));
    if (parent.Kind == Node::Separator || parent.Kind == Node::Connector) {
        Node& grand = *parent.Parent;
        Node::Release(grand, !IsLeftChild(grand, parent));
        PushFree(parent);
        // The parent's other subtree took its place, with a smaller box.
        Refit(&grand);
    }
    return node;
}

}  // namespace Trees

// ---- the allocation ----

// Only an element that holds no follower needs the two subscriptions: they
// sit in a block of their own, so that a followed element's entry stays small.
// Two cache lines: what a walk reads of the leaf in the first, the leaf's
// element and bounds and the entry's own fields in the second.  Every entry
// is a leaf of one of the index's trees, which is how the index finds them
// all when it goes.
struct alignas(64) BinaryAllocation::LocationEntry : Trees::Leaf {
    struct Subscriptions {
        Base::Subscription depthChanged;
        Base::Subscription boundsChanged;
    };
    Tree* tree = nullptr;
    std::unique_ptr<Subscriptions> subscriptions;  // none while followed

    // leaf is an entry's.
    static LocationEntry& Of(Leaf& leaf) noexcept { return static_cast<LocationEntry&>(leaf); }
};
static_assert(sizeof(BinaryAllocation::LocationEntry) == 128);

namespace {
// What an element's context holds for an index.
struct ContextEntry {
    std::shared_ptr<const char> key;
    BinaryAllocation::LocationEntry* entry;
};
}  // namespace

BinaryAllocation::BinaryAllocation()
    : key_(std::make_shared<const char>('\0')), alive_(std::make_shared<const char>('\0')) {}

BinaryAllocation::~BinaryAllocation() {
    alive_.reset();  // the followers still held by elements do nothing now
    // The elements may be gone already: only the entries are dropped (their
    // subscriptions end by themselves when the elements' events are gone).
    std::vector<LocationEntry*> entries;
    entries.reserve(static_cast<std::size_t>(count_));
    for (auto& [depth, tree] : trees_) {
        if (tree->IsEmpty()) continue;
        std::vector<Node*> stack{tree->Head().Left};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->Kind == Node::Informative) entries.push_back(&LocationEntry::Of(Leaf::Of(*n)));
            if (!n->IsRightThread) stack.push_back(n->Right);
            if (!n->IsLeftEmpty) stack.push_back(n->Left);
        }
    }
    for (LocationEntry* e : entries) delete e;
    for (LocationEntry* e : added_) delete e;
}

Tree& BinaryAllocation::TreeAt(std::int32_t depth) {
    auto it = trees_.find(depth);
    if (it == trees_.end()) {
        it = trees_.emplace(depth, std::make_unique<Tree>(depth)).first;
        ++version_;
    }
    return *it->second;
}

BinaryAllocation::LocationEntry* BinaryAllocation::EntryOf(ILocatable& element) const {
    if (const LocationSlot* slot = element.Slot(); slot != nullptr && slot->key == key_)
        return static_cast<LocationEntry*>(slot->entry);
    auto& context = element.Context();
    auto it = context.find(key_.get());
    if (it == context.end()) return nullptr;
    auto* entry = std::any_cast<ContextEntry>(&it->second);
    return entry != nullptr ? entry->entry : nullptr;
}

bool BinaryAllocation::Contains(ILocatable& element) const {
    return EntryOf(element) != nullptr;
}

void BinaryAllocation::Add(ILocatable& element) {
    // The moves reported so far come first; earlier additions wait on.
    if (!pending_.empty()) ApplyMoves();
    if (EntryOf(element) != nullptr)
        throw Base::ArgumentException("An item with the same key has already been added.");
    const RectangleD bounds = element.Bounds();
    if (HasNaN(bounds))
        throw Base::ArgumentException("The bounds of an indexed element must be numbers.");
    Tree& tree = TreeAt(element.Depth());
    auto entry = std::make_unique<LocationEntry>();
    entry->tree = &tree;
    entry->Kind = Node::Informative;
    entry->Element = &element;
    entry->Irregular = dynamic_cast<const ILocatableIrregularly*>(&element);
    entry->Bounds = bounds;
    added_.push_back(entry.get());
    if (LocationSlot* slot = element.Slot(); slot != nullptr && !slot->key) {
        slot->key = key_;
        slot->entry = entry.get();
    } else {
        try {
            element.Context().emplace(key_.get(), ContextEntry{key_, entry.get()});
        } catch (...) {
            added_.pop_back();
            throw;
        }
    }
    LocationEntry* e = entry.release();
    if (!element.Follow(LocationFollower{&BinaryAllocation::Moved, this, e, alive_})) {
        e->subscriptions = std::make_unique<LocationEntry::Subscriptions>();
        e->subscriptions->depthChanged = element.DepthChanged().Subscribe(
            [this, e](ILocatable&) { Refile(*e, *e->Element, true); });
        e->subscriptions->boundsChanged = element.BoundsChanged().Subscribe(
            [this, e](ILocatable&) { Refile(*e, *e->Element, false); });
    }
    ++count_;
    ++version_;
}

bool BinaryAllocation::Remove(ILocatable& element) {
    LocationEntry* e = EntryOf(element);
    if (e == nullptr) return false;
    Settle();
    if (e->subscriptions)
        e->subscriptions.reset();
    else
        element.Follow({});
    e->tree->Remove(*e);
    if (LocationSlot* slot = element.Slot(); slot != nullptr && slot->key == key_) {
        slot->key.reset();
        slot->entry = nullptr;
    } else {
        element.Context().erase(key_.get());
    }
    delete e;
    --count_;
    ++version_;
    return true;
}

void BinaryAllocation::Moved(void* owner, void* entry, ILocatable& element, bool depthChanged) {
    static_cast<BinaryAllocation*>(owner)->Refile(*static_cast<LocationEntry*>(entry), element,
                                                  depthChanged);
}

void BinaryAllocation::Refile(LocationEntry& e, ILocatable& element, bool depthChanged) {
    // The element (the entry's) is read now, as it is at its report; the
    // entry and the tree are not touched until the move is applied.  The
    // version changes now, so that an enumeration under way fails at its
    // next step as it would have.
    // A move of an element still waiting to be filed applies to it filed
    // (and so do the moves of the others, which keep their order).
    if (!added_.empty()) FileAdded();
    pending_.push_back({&e, element.Bounds(), depthChanged ? element.Depth() : 0, depthChanged});
    ++version_;
    if (pending_.size() >= std::max<std::size_t>(64, static_cast<std::size_t>(count_)))
        ApplyMoves();
}

void BinaryAllocation::FileAdded() {
    // Few trees (one per depth in use) take the range: each gets its leaves
    // in the order they came.
    std::vector<std::pair<Tree*, std::vector<Leaf*>>> byTree;
    std::size_t last = 0;
    const std::size_t n = added_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The entries of a large range are out of the caches by now.
        if (i + EntryAhead < n) __builtin_prefetch(&added_[i + EntryAhead]->tree);
        LocationEntry* e = added_[i];
        if (last >= byTree.size() || byTree[last].first != e->tree) {
            last = 0;
            while (last < byTree.size() && byTree[last].first != e->tree) ++last;
            if (last == byTree.size()) byTree.emplace_back(e->tree, std::vector<Leaf*>{});
        }
        byTree[last].second.push_back(e);
    }
    try {
        for (auto& [tree, leaves] : byTree) tree->AddRange(leaves);
    } catch (...) {
        // Out of memory: the entries filed so far (a filed leaf has a
        // parent) are done, the others wait for the next try.
        std::erase_if(added_, [](const LocationEntry* e) { return e->Parent != nullptr; });
        throw;
    }
    added_.clear();
}

void BinaryAllocation::ApplyMoves() {
    // The moves of a drag over a large diagram are applied long after they
    // were reported, with their entries out of the caches: each entry is
    // fetched a few moves ahead, and its tree parent once the entry is in.
    const std::size_t n = pending_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) Diagrams::Geometric::PrefetchLines(pending_[i + 8].entry, 0, 128);
        if (i + 4 < n) __builtin_prefetch(pending_[i + 4].entry->Parent);
        const PendingMove& m = pending_[i];
        LocationEntry& e = *m.entry;
        e.tree->Remove(e);
        e.Bounds = m.bounds;
        if (m.depthChanged) e.tree = &TreeAt(m.depth);
        e.tree->Add(e);
    }
    pending_.clear();
}

void BinaryAllocation::CopyTo(std::vector<ILocatable*>& array, std::size_t index) const {
    if (index > array.size() || array.size() - index < static_cast<std::size_t>(count_))
        throw Base::ArgumentException(
            "Destination array is not long enough to copy all the items in the collection.");
    for (ILocatable* l : *this) array[index++] = l;
}

// ---- queries ----

LocatableIterator::LocatableIterator(const BinaryAllocation* owner, Mode mode, RectangleD query,
                                     bool descending)
    : owner_(owner), mode_(mode), query_(query), point_(query.X, query.Y), descending_(descending) {
    owner->Settle();
    version_ = owner->version_;
    const auto& trees = owner->trees_;
    if (trees.empty()) return;
    tree_ = descending ? std::prev(trees.end()) : trees.begin();
    for (;;) {
        if (StartTree()) return;
        if (descending_) {
            if (tree_ == trees.begin()) break;
            --tree_;
        } else {
            if (++tree_ == trees.end()) break;
        }
    }
    node_ = nullptr;
}

void LocatableIterator::Check() const {
    if (owner_ == nullptr || owner_->version_ != version_)
        throw Base::InvalidOperationException("The collection was modified");
}

ILocatable* LocatableIterator::operator*() const {
    Check();
    return Leaf::Of(*node_).Element;
}

bool LocatableIterator::Passes(const Node& n) const {
    if (n.Kind != Node::Informative) return false;
    const BoxEdges& b = n.Box;  // a filed leaf's box is its bounds
    const ILocatableIrregularly* irregular;
    switch (mode_) {
        case Mode::All:
            return true;
        case Mode::Rect:
            if (!(b.Left <= query_.X + query_.Width && query_.X <= b.Right &&
                  b.Top <= query_.Y + query_.Height && query_.Y <= b.Bottom))
                return false;
            irregular = Leaf::Of(n).Irregular;
            return irregular == nullptr || irregular->Intersects(query_);
        case Mode::Point:
            if (!(b.Left <= point_.X && point_.X <= b.Right && b.Top <= point_.Y &&
                  point_.Y <= b.Bottom))
                return false;
            irregular = Leaf::Of(n).Irregular;
            return irregular == nullptr || irregular->Intersects(point_);
    }
    return false;
}

namespace {

// A query's tests of a node's two sides, set up once per step: which
// subtrees a separator's line (SeparatorLines; a connector's line, like
// None's, rules out nothing) or a child's box rules out.
class Pruning {
public:
    explicit Pruning(const RectangleD& q)
        : left_(q.X), top_(q.Y), right_(q.X + q.Width), bottom_(q.Y + q.Height), lines_(q) {}
    bool Misses(const BoxEdges& b) const noexcept {
        return !((b.Left <= right_) & (left_ <= b.Right) & (b.Top <= bottom_) & (top_ <= b.Bottom));
    }
    // n has a left child.
    bool LeftRuledOut(const Node& n) const noexcept {
        return lines_.Ascendant[Line(n)] > n.Position || Misses(n.Left->Box);
    }
    // n has a right child.
    bool RightRuledOut(const Node& n) const noexcept {
        return n.Position >= lines_.Descendant[Line(n)] || Misses(n.Right->Box);
    }

private:
    static std::size_t Line(const Node& n) noexcept {
        const auto t = static_cast<std::size_t>(n.Type);
        constexpr auto none = static_cast<std::size_t>(SeparatorType::None);
        return n.Kind == Node::Separator && t < none ? t : none;
    }
    double left_, top_, right_, bottom_;
    SeparatorLines lines_;
};

// Down the left links, stopping at a node whose left subtree cannot hold a
// hit (by its separator or by its box).
template <bool Prune>
const Node* DescendLeft(const Node* n, const Pruning& p) {
    while (!n->IsLeftEmpty) {
        // The walk comes back for the right side once the left is done.
        if (Prune && !n->IsRightThread) __builtin_prefetch(n->Right);
        if (Prune && p.LeftRuledOut(*n)) break;
        n = n->Left;
    }
    return n;
}

// The node after n's subtree in order: the first ancestor reached from
// its left side.  The ancestors are those the walk has just come down
// through, so this reads lines already in the cache; the thread at the end
// of the subtree's right spine, the same node, lies in lines a skipped
// subtree would otherwise have to bring in, one per level.
const Node* AfterSubtree(const Node* n) {
    for (;;) {
        const Node* p = n->Parent;
        if (!p->IsLeftEmpty && p->Left == n) return p;
        n = p;
    }
}

// The in-order successor, skipping a right subtree that cannot hold a hit.
template <bool Prune>
const Node* Successor(const Node* n, const Pruning& p) {
    if (n->IsRightThread) return n->Right;
    if (Prune && p.RightRuledOut(*n)) return AfterSubtree(n);
    return DescendLeft<Prune>(n->Right, p);
}

template <bool Prune, class Passes>
const Node* Next(const Node* n, const Node& head, const Pruning& p, Passes&& passes) {
    while (n != &head && !passes(*n)) n = Successor<Prune>(n, p);
    return n == &head ? nullptr : n;
}

}  // namespace

bool LocatableIterator::StartTree() {
    const Node& head = tree_->second->Head();
    const Pruning p(query_);
    auto passes = [this](const Node& n) { return Passes(n); };
    node_ = mode_ == Mode::All ? Next<false>(DescendLeft<false>(&head, p), head, p, passes)
                               : Next<true>(DescendLeft<true>(&head, p), head, p, passes);
    return node_ != nullptr;
}

void LocatableIterator::Advance() {
    const Node& head = tree_->second->Head();
    const Pruning p(query_);
    auto passes = [this](const Node& n) { return Passes(n); };
    node_ = mode_ == Mode::All ? Next<false>(Successor<false>(node_, p), head, p, passes)
                               : Next<true>(Successor<true>(node_, p), head, p, passes);
}

LocatableIterator& LocatableIterator::operator++() {
    Check();
    Advance();
    if (node_ != nullptr) return *this;
    const auto& trees = owner_->trees_;
    for (;;) {
        if (descending_) {
            if (tree_ == trees.begin()) break;
            --tree_;
        } else {
            if (++tree_ == trees.end()) break;
        }
        if (StartTree()) return *this;
    }
    node_ = nullptr;
    return *this;
}

}  // namespace Corvanta::Geometric::Locators
