/*
 * Checks a spatial index of rectangles kept in one binary tree per depth, both through its public
 * queries and by walking the nodes. The test elements change their own state and raise an event,
 * which is how the index learns of a move or a new depth; it files such changes when it is next
 * read or changed, so many tests call GetTree to bring a tree up to date before looking at nodes.
 * Smaller tests pin down single rules with worked coordinates. Larger ones use fixed random seeds
 * and compare the index with a linear scan, with a second tree changed step by step, or with boxes
 * recomputed from the leaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/geometric/BinaryAllocation.h"

namespace {

using namespace Corvanta::Geometric::Locators;
using Trees::Leaf;
using Trees::Node;
using Trees::SeparatorType;

// A regular element with its state open to the tests. The tests change it through Move and
// SetDepth, because writing the fields directly would raise no event and leave the index with the
// old place.
struct Item : ILocatable {
    Corvanta::Diagrams::Geometric::TagMap context;
    std::int32_t depth = 0;
    RectangleD bounds;
    Corvanta::Base::Event<ILocatable&> depthChanged, boundsChanged;

    Item(RectangleD r, std::int32_t d = 0) : depth(d), bounds(r) {}
    Corvanta::Diagrams::Geometric::TagMap& Context() override { return context; }
    std::int32_t Depth() const override { return depth; }
    Corvanta::Base::Event<ILocatable&>& DepthChanged() override { return depthChanged; }
    RectangleD Bounds() const override { return bounds; }
    Corvanta::Base::Event<ILocatable&>& BoundsChanged() override { return boundsChanged; }
    // Stores the new rectangle before raising, so a listener that asks for Bounds() gets the new
    // one. The former bounds can no longer be had from the element at that point.
    void Move(RectangleD r) {
        bounds = r;
        boundsChanged.Raise(*this);
    }
    // Follows the same order as Move: a listener already reads the new depth and has to know by
    // itself which depth the element was filed under.
    void SetDepth(std::int32_t d) {
        depth = d;
        depthChanged.Raise(*this);
    }
};

// An element that only answers at its left half.
struct HalfItem : ILocatableIrregularly {
    Corvanta::Diagrams::Geometric::TagMap context;
    RectangleD bounds;
    Corvanta::Base::Event<ILocatable&> depthChanged, boundsChanged;
    explicit HalfItem(RectangleD r) : bounds(r) {}
    Corvanta::Diagrams::Geometric::TagMap& Context() override { return context; }
    std::int32_t Depth() const override { return 0; }
    Corvanta::Base::Event<ILocatable&>& DepthChanged() override { return depthChanged; }
    RectangleD Bounds() const override { return bounds; }
    Corvanta::Base::Event<ILocatable&>& BoundsChanged() override { return boundsChanged; }
    // Compares only the left edge of the query with the middle of the element. For bounds {0, 0,
    // 10, 10} the middle is 5, so a query rectangle starting at x = 8 is refused although it
    // overlaps the bounds.
    bool Intersects(const RectangleD& r) const override {
        return r.X <= bounds.X + bounds.Width / 2;
    }
    bool Intersects(PointD p) const override { return p.X <= bounds.X + bounds.Width / 2; }
};

// Runs a query range or the index itself to its end and keeps the order of the hits, so that a
// comparison with a V checks order as well as content.
template <class Range>
std::vector<ILocatable*> All(const Range& range) {
    std::vector<ILocatable*> v;
    for (ILocatable* l : range) v.push_back(l);
    return v;
}

using V = std::vector<ILocatable*>;

TEST(BinaryAllocationTest, TheFirstElementIsTheRootAndTheSecondDividesIt) {
    BinaryAllocation index;
    Item first({100, 0, 10, 10}), second({0, 0, 10, 10});
    index.Add(first);
    // The reference to the head is kept across the second Add and compared again below, so the
    // head must stay the same node while the tree under it changes.
    const Node& head = index.GetTree(0).Head();
    ASSERT_FALSE(head.IsLeftEmpty);
    EXPECT_EQ(Leaf::Of(*head.Left).Element, &first);
    index.Add(second);
    // A tree is read as it is when asked for (additions and moves wait).
    const Node& root = *index.GetTree(0).Head().Left;
    EXPECT_EQ(root.Kind, Node::Separator);
    EXPECT_EQ(root.Type, SeparatorType::LeftEdge);
    // The left edges are 0 and 100, and the separator stands halfway at 50. The right edges 10 and
    // 110 are just as far apart, and the left edge wins the tie.
    EXPECT_EQ(root.Position, 50);
    EXPECT_EQ(root.ToString(), "(LeftEdge:50)");
    EXPECT_EQ(Leaf::Of(*root.Left).Element, &second);  // 50 >= 0: the indicator is true
    EXPECT_EQ(Leaf::Of(*root.Right).Element, &first);
    EXPECT_EQ(root.Right->Right, &head);  // the last node threads back to the head
    EXPECT_EQ(index.Count(), 2);
    EXPECT_EQ(head.ToString(), "Head");
    EXPECT_EQ(root.Left->ToString(), "(Depth:0, Bounds:{(0; 10) x (0; 10)})");
}

// All four pairs of edges are only 1 apart here, too close for a separator. A connector has no
// position to sort by, so the element filed first stays left and the newcomer goes right.
TEST(BinaryAllocationTest, CloseElementsAreJoinedByAConnector) {
    BinaryAllocation index;
    Item a({0, 0, 10, 10}), b({1, 1, 10, 10});
    index.Add(a);
    index.Add(b);
    const Node& root = *index.GetTree(0).Head().Left;
    EXPECT_EQ(root.Kind, Node::Connector);
    EXPECT_EQ(root.ToString(), "Connector");
    EXPECT_EQ(Leaf::Of(*root.Left).Element, &a);
    EXPECT_EQ(Leaf::Of(*root.Right).Element, &b);
}

TEST(SeparatorPlaneTest, ChoosesTheFarthestPairOfEdges) {
    using Trees::SeparatorPlane::Separate;
    // One pair of rectangles with the expected kind of edge and position. The position is the
    // middle of the two chosen edges: right edges at 10 and 30 give 20, top edges at 0 and 20 give
    // 10.
    struct Case {
        RectangleD a, b;
        SeparatorType type;
        std::int32_t position;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 10, 10, 10}, SeparatorType::LeftEdge, 5},  // equal gaps
        {{0, 0, 10, 10}, {0, 0, 30, 10}, SeparatorType::RightEdge, 20},
        {{0, 0, 10, 10}, {0, 20, 10, 10}, SeparatorType::TopEdge, 10},
        {{0, 0, 10, 10}, {0, 0, 10, 30}, SeparatorType::BottomEdge, 20},
        {{0, 0, 10, 10}, {2, 2, 10, 10}, SeparatorType::None, 0},  // gaps of 2 are not enough
        {{-9, 0, 1, 1}, {-3, 0, 1, 1}, SeparatorType::LeftEdge, -6},
        {{-10, 0, 1, 1}, {-5, 0, 1, 1}, SeparatorType::LeftEdge, -7},  // -7.5 truncated towards 0
        // Beyond 2^31 (either way) the saturated position separates nothing.
        {{3e9, 0, 10, 10}, {3e9 + 100, 0, 10, 10}, SeparatorType::None, 0},
        {{-3e9, 0, 10, 10}, {-3e9 + 100, 0, 10, 10}, SeparatorType::None, 0},
        // Saturated but still between the edges: a separator.
        {{2147483640.0, 0, 1, 1}, {2147483660.0, 0, 1, 1}, SeparatorType::LeftEdge, 2147483647},
    };
    // The last row traced: the left edges 2147483640 and 2147483660 have their middle at
    // 2147483650, which is cut to 2147483647. That still lies between the two edges, so it
    // separates them. At 3e9 the cut value lies below both edges, and the result is None.
    for (const auto& c : cases) {
        auto s = Separate(c.a, c.b);
        EXPECT_EQ(s.Type, c.type) << c.a.ToString() << c.b.ToString();
        EXPECT_EQ(s.Position, c.position) << c.a.ToString() << c.b.ToString();
    }
}

// Intersection is closed: sharing an edge or a single corner is a hit, for points and rectangles
// alike.
TEST(BinaryAllocationTest, EdgesCountForPointsAndRectangles) {
    BinaryAllocation index;
    Item a({0, 0, 10, 10}), b({100, 0, 10, 10});
    index.Add(a);
    index.Add(b);
    EXPECT_EQ(All(index.PointIntersection({10, 10}, false)), V{&a});
    EXPECT_EQ(All(index.PointIntersection({100, 5}, false)), V{&b});
    EXPECT_EQ(All(index.PointIntersection({50, 5}, false)), V{});
    EXPECT_EQ(All(index.RectIntersection({10, 10, 5, 5}, false)), V{&a});  // touches a corner
    // This rectangle ends exactly at (0, 0), the corner of a opposite to the one touched above.
    EXPECT_EQ(All(index.RectIntersection({-20, -20, 20, 20}, false)), V{&a});
    // Spans x from 10 to 100, so it touches the right edge of a and the left edge of b. The
    // parentheses around V keep the macro from splitting its argument at the comma, which braces
    // alone don't prevent.
    EXPECT_EQ(All(index.RectIntersection({10, 0, 90, 1}, false)), (V{&a, &b}));
    // Spans x from 10.5 to 99.5 and so falls into the gap between both elements.
    EXPECT_EQ(All(index.RectIntersection({10.5, 0, 89, 1}, false)), V{});
}

TEST(BinaryAllocationTest, IrregularElementsAnswerForThemselves) {
    BinaryAllocation index;
    HalfItem h({0, 0, 10, 10});
    index.Add(h);
    EXPECT_EQ(All(index.PointIntersection({4, 4}, false)), V{&h});
    // The point lies within the bounds but right of the middle, so the element's own Intersects
    // has to decide, not its rectangle.
    EXPECT_EQ(All(index.PointIntersection({8, 4}, false)), V{});
    EXPECT_EQ(All(index.RectIntersection({8, 0, 5, 5}, false)), V{});
    // A plain enumeration asks no Intersects, so the element is listed whatever it answers to
    // queries.
    EXPECT_EQ(All(index), V{&h});
}

TEST(BinaryAllocationTest, OrderWithinADepthFollowsTheTree) {
    BinaryAllocation index;
    Item a({0, 0, 10, 10}), b({100, 0, 10, 10}), c({0, 100, 10, 10});
    for (Item* i : {&a, &b, &c}) index.Add(*i);
    // The left edges of a and b part at x = 50. The left edge of c is 0, which puts it on the side
    // of a, and there the top edges 0 and 100 put it after a. Read from left to right this gives
    // a, c, b and not the order of insertion.
    EXPECT_EQ(All(index), (V{&a, &c, &b}));
    std::vector<ILocatable*> copy(5, nullptr);
    // The three elements go to places 1 to 3, and the places before and after them must keep their
    // null pointers.
    index.CopyTo(copy, 1);
    EXPECT_EQ(copy, (V{nullptr, &a, &c, &b, nullptr}));
    // Starting at 3, the elements would need places 3 to 5, one more than the vector of five has.
    EXPECT_THROW(index.CopyTo(copy, 3), Corvanta::Base::ArgumentException);
}

TEST(BinaryAllocationTest, DepthsAndTheirTrees) {
    BinaryAllocation index;
    // An index that never held an element has no tree at all, and enumerating or querying it must
    // give an empty range rather than fail.
    EXPECT_EQ(All(index), V{});
    EXPECT_EQ(All(index.PointIntersection({0, 0}, true)), V{});
    Item low({0, 0, 10, 10}, 1), high({5, 5, 10, 10}, 2);
    index.Add(high);
    index.Add(low);
    // The flag asks for descending depth. Without it the trees come in ascending order, so low at
    // depth 1 precedes high at depth 2, although high was added first.
    EXPECT_EQ(All(index.PointIntersection({6, 6}, false)), (V{&low, &high}));
    EXPECT_EQ(All(index.PointIntersection({6, 6}, true)), (V{&high, &low}));
    // The event takes low out of the tree of depth 1 and files it at depth 3, which reverses its
    // order against high.
    low.SetDepth(3);
    EXPECT_EQ(All(index.PointIntersection({6, 6}, true)), (V{&low, &high}));
    EXPECT_TRUE(index.GetTree(1).IsEmpty());
    EXPECT_TRUE(index.Remove(high));
    // Removing an element that isn't filed is reported by the result, not by an exception.
    EXPECT_FALSE(index.Remove(high));
    // The three trees are those of the depths 1, 2 and 3, of which only the last still holds an
    // element.
    EXPECT_EQ(index.Trees().size(), 3u);  // emptied trees stay
    EXPECT_TRUE(index.GetTree(2).IsEmpty());
    EXPECT_EQ(index.Count(), 1);
    // Removal also erases the entry that the index kept in the element's context.
    EXPECT_TRUE(high.context.empty());
}

TEST(BinaryAllocationTest, AMoveReusesTheFormerSeparator) {
    BinaryAllocation index;
    Item a({0, 0, 10, 10}), b({100, 0, 10, 10});
    index.Add(a);
    index.Add(b);
    // The address is remembered to tell a reused separator from a new one with equal values.
    const Node* separator = index.GetTree(0).Head().Left;
    // Makes 99 moves, the last to x = 199, without reading the index in between.
    for (double x = 101; x < 200; ++x) b.Move({x, 0, 10, 10});
    // Asking for the tree also files the waiting moves, so this has to come before the position is
    // read through the remembered pointer.
    EXPECT_EQ(index.GetTree(0).Head().Left, separator);
    EXPECT_EQ(separator->Position, 99);  // (0 + 199) / 2 truncated
    EXPECT_EQ(All(index.PointIntersection({200, 5}, false)), V{&b});
    // Moving close to the other element needs a connector instead.
    b.Move({1, 1, 10, 10});
    // The edges are now 1 apart, as in the connector test above, so the separator can't be kept.
    EXPECT_EQ(index.GetTree(0).Head().Left->Kind, Node::Connector);
    EXPECT_EQ(All(index.PointIntersection({5, 5}, false)), (V{&a, &b}));
}

TEST(BinaryAllocationTest, ChangingTheIndexDuringAnEnumerationFails) {
    BinaryAllocation index;
    Item a({0, 0, 10, 10}), b({100, 0, 10, 10}), c({200, 0, 10, 10});
    for (Item* i : {&a, &b, &c}) index.Add(*i);
    // The rectangle covers all three elements, before and after the move, so the enumeration is
    // not at its end when the index changes.
    auto range = index.RectIntersection({-1000, -1000, 5000, 5000}, false);
    auto it = range.begin();
    EXPECT_NE(it, range.end());
    b.Move({300, 0, 10, 10});
    // The iterator checks for changes when it advances, and the one below when it is dereferenced.
    // Both a move and a removal count as a change.
    EXPECT_THROW(++it, Corvanta::Base::InvalidOperationException);
    auto again = index.begin();
    index.Remove(c);
    EXPECT_THROW(*again, Corvanta::Base::InvalidOperationException);
}

TEST(BinaryAllocationTest, RefusesTwiceAndNaN) {
    BinaryAllocation index;
    Item a({0, 0, 10, 10});
    index.Add(a);
    EXPECT_THROW(index.Add(a), Corvanta::Base::ArgumentException);
    Item n({std::numeric_limits<double>::quiet_NaN(), 0, 1, 1});
    EXPECT_THROW(index.Add(n), Corvanta::Base::ArgumentException);
    // A refused Add must leave nothing behind: the element isn't filed, and the count stays at 1.
    EXPECT_FALSE(index.Contains(n));
    EXPECT_EQ(index.Count(), 1);
}

// Within each pair the elements are 100 apart, but their middle is beyond 2^31, so Separate gives
// None for them, as in the table above. The queries must then still tell the two apart by their
// bounds.
TEST(BinaryAllocationTest, FarElementsStayVisible) {
    BinaryAllocation index;
    Item a({3e9, 0, 10, 10}), b({3e9 + 100, 0, 10, 10}), c({-3e9, 0, 10, 10}),
        d({-3e9 + 100, 0, 10, 10});
    for (Item* i : {&a, &b, &c, &d}) index.Add(*i);
    EXPECT_EQ(All(index.PointIntersection({3e9 + 105, 5}, false)), V{&b});
    EXPECT_EQ(All(index.PointIntersection({3e9 + 5, 5}, false)), V{&a});
    EXPECT_EQ(All(index.PointIntersection({-3e9 + 105, 5}, false)), V{&d});
    EXPECT_EQ(All(index.PointIntersection({-3e9 + 5, 5}, false)), V{&c});
}

// An element with a slot: the first index keeps its entry there, a second
// one in the context; the slot of an index that is gone stays taken.
TEST(BinaryAllocationTest, TheSlotHoldsOneIndexAndOutlivesIt) {
    // Returning a slot gives one index a place for its entry inside the element, without the
    // context map.
    struct SlotItem : Item {
        using Item::Item;
        LocationSlot slot;
        LocationSlot* Slot() noexcept override { return &slot; }
    };
    SlotItem a({0, 0, 10, 10});
    // Declared outside the block, so that it outlives the index that holds the slot.
    BinaryAllocation second;
    {
        BinaryAllocation first;
        first.Add(a);
        EXPECT_TRUE(a.context.empty());
        second.Add(a);
        // The slot is taken by the first index, so the second one's entry is the single one in the
        // context.
        EXPECT_EQ(a.context.size(), 1u);
        // The duplicate has to be found through the slot, as the context holds nothing of the
        // first index.
        EXPECT_THROW(first.Add(a), Corvanta::Base::ArgumentException);
        // One event reaches both indexes, and each re-files its own entry.
        a.Move({20, 0, 10, 10});
        EXPECT_EQ(All(first.PointIntersection({25, 5}, false)), V{&a});
        EXPECT_EQ(All(second.PointIntersection({25, 5}, false)), V{&a});
        EXPECT_TRUE(first.Remove(a));
        EXPECT_FALSE(first.Contains(a));
        EXPECT_TRUE(second.Contains(a));
        first.Add(a);  // the slot is free again
        // The remaining entry is that of the second index. The first went back to the slot,
        // otherwise there would be two.
        EXPECT_EQ(a.context.size(), 1u);
    }
    EXPECT_NE(a.slot.key, nullptr);  // still reserved
    // The first index is gone but its key is still in the slot. The move must reach only the
    // second index.
    a.Move({40, 0, 10, 10});
    BinaryAllocation third;
    EXPECT_FALSE(third.Contains(a));
    third.Add(a);
    // The third index can't use the reserved slot, so its entry joins that of the second in the
    // context.
    EXPECT_EQ(a.context.size(), 2u);
    EXPECT_EQ(All(third.PointIntersection({45, 5}, false)), V{&a});
    EXPECT_EQ(All(second.PointIntersection({45, 5}, false)), V{&a});
    // Each index erases only its own entry, which leaves the context empty after both removals.
    EXPECT_TRUE(third.Remove(a));
    EXPECT_TRUE(second.Remove(a));
    EXPECT_TRUE(a.context.empty());
}

TEST(BinaryAllocationTest, EitherTheIndexOrItsElementsMayGoFirst) {
    Item a({0, 0, 10, 10});
    {
        BinaryAllocation index;
        index.Add(a);
        // This element has no slot of its own, so even a single index keeps its entry in the
        // context.
        EXPECT_EQ(a.context.size(), 1u);
    }
    a.Move({1, 1, 1, 1});  // nobody listens any more
    // A new index does not take the stale entry for its own.
    BinaryAllocation next;
    EXPECT_FALSE(next.Contains(a));
    next.Add(a);
    EXPECT_TRUE(next.Remove(a));
    {
        BinaryAllocation index;
        auto b = std::make_unique<Item>(RectangleD(0, 0, 1, 1));
        index.Add(*b);
        // The element dies while it is still filed, and the index is destroyed afterwards. Its
        // destructor must cope with an element that no longer exists.
        b.reset();
    }
}

TEST(TreeNodeTest, MisuseOfThePrimitivesFails) {
    Trees::Tree tree(0);
    Node a, b;
    // These are bare nodes marked as leaves for linking only. They are no Leaf objects, so
    // Leaf::Of must not be applied to them.
    a.Kind = b.Kind = Node::Informative;
    // The head of an empty tree has nothing on its left to release. The flag chooses the side:
    // false is left, true is right.
    EXPECT_THROW(Node::Release(tree.Head(), false), Corvanta::Base::InvalidOperationException);
    Node::Add(tree.Head(), a, false);
    EXPECT_THROW(Node::Add(tree.Head(), b, false),
                 Corvanta::Base::InvalidOperationException);  // occupied
    EXPECT_THROW(Node::Add(a, tree.Head(), true),
                 Corvanta::Base::InvalidOperationException);  // has links
    Node::Add(a, b, true);
    // A new right child takes over the thread of its parent: a pointed back to the head, and now b
    // does.
    EXPECT_EQ(b.Right, &tree.Head());
    // Release hands back the detached child and restores the thread from a to the head, so the
    // walk in order stays closed.
    EXPECT_EQ(&Node::Release(a, true), &b);
    EXPECT_TRUE(a.IsRightThread);
    EXPECT_EQ(a.Right, &tree.Head());
    // The released node keeps its old Parent pointer, so that pointer alone doesn't show that a
    // node is linked.
    EXPECT_EQ(b.Parent, &a);
    Node s;
    s.Kind = Node::Separator;
    s.Type = SeparatorType::None;
    // A separator of type None names no edge to compare, so both functions must refuse it instead
    // of choosing a side.
    EXPECT_THROW(Trees::SeparatorPlane::GetIndicator(s, {}),
                 Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(Trees::SeparatorPlane::IsAscendant(s, {}),
                 Corvanta::Base::InvalidOperationException);
}

// Every query agrees with a scan of all elements, through inserts in reading
// order and at random, moves, depth changes and removals.
// The depth of the deepest element below the tree's root (0 for a root
// leaf), walked with an explicit stack.
int MaxDepth(const Trees::Tree& tree) {
    // An empty tree gives -1, which keeps it apart from a tree with a single leaf at depth 0.
    if (tree.IsEmpty()) return -1;
    int deepest = 0;
    std::vector<std::pair<const Node*, int>> stack{{tree.Head().Left, 0}};
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        if (!n->IsLeftEmpty) stack.push_back({n->Left, d + 1});
        // A right thread leads back up the tree or to the head. Following it as if it were a child
        // would make the walk run in circles.
        if (!n->IsRightThread) stack.push_back({n->Right, d + 1});
    }
    return deepest;
}

TEST(BinaryAllocationTest, StaysShallowWhateverTheOrderOfInsertion) {
    // A grid in reading order, a grid column by column, and many elements
    // on one spot (pasted over one another): each keeps the tree within
    // three times the logarithm of its size, and every query still finds all,
    // filed one by one (the index read after each add: walks down and
    // rebuilds of subtrees grown too deep) or together (built at once).
    struct Case {
        const char* name;
        std::function<RectangleD(int)> at;
        bool together;
    };
    // Fills rows of 64: i = 65 gives column 1 and row 1, thus (20, 20). The next function swaps
    // the two coordinates.
    auto reading = [](int i) { return RectangleD(i % 64 * 20.0, i / 64 * 20.0, 15, 15); };
    auto columns = [](int i) { return RectangleD(i / 64 * 20.0, i % 64 * 20.0, 15, 15); };
    // The left edges are 100 or 100.5, too close for a separator, so this case rests on connectors
    // alone.
    auto spot = [](int i) { return RectangleD(100 + i % 2 * 0.5, 100, 15, 15); };
    const Case cases[] = {
        {"reading order", reading, false}, {"by columns", columns, false},
        {"one spot", spot, false},         {"reading order", reading, true},
        {"by columns", columns, true},     {"one spot", spot, true},
    };
    constexpr int n = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.together ? "together" : "one by one");
        std::vector<std::unique_ptr<Item>> items;
        BinaryAllocation index;
        for (int i = 0; i < n; ++i) {
            items.push_back(std::make_unique<Item>(c.at(i)));
            index.Add(*items.back());
            // Reading the tree files the waiting element, so each Add works on an up-to-date tree.
            // Without this the loop would only collect elements, and the call below would file all
            // 4096 at once.
            if (!c.together) (void)index.GetTree(0);
        }
        const Trees::Tree& tree = index.GetTree(0);
        EXPECT_EQ(tree.Count(), n);
        // 4096 is 2^12, so 13 is its logarithm plus one, and the limit comes to 40. A tree
        // degenerated into a chain would be thousands of levels deep.
        EXPECT_LE(MaxDepth(tree), 3 * 13 + 1);
        std::mt19937_64 random(3);
        std::uniform_real_distribution<double> coord(-10, 64 * 20 + 10);
        for (int q = 0; q < 200; ++q) {
            const PointD p(coord(random), coord(random));
            std::vector<ILocatable*> expected;
            for (auto& i : items) {
                const RectangleD& b = i->bounds;
                // The comparisons include the edges, matching the closed intersection of the
                // index.
                if (b.X <= p.X && p.X <= b.Right() && b.Y <= p.Y && p.Y <= b.Bottom())
                    expected.push_back(i.get());
            }
            auto actual = All(index.PointIntersection(p, q % 2 == 0));
            // Both lists are sorted by address, since only the set of hits matters here. The order
            // of hits is checked in the linear scan test.
            std::sort(actual.begin(), actual.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(actual, expected);
        }
        EXPECT_EQ(All(index).size(), static_cast<std::size_t>(n));
        // Taking elements out and filing them again after a move keeps the
        // tree whole.
        for (int i = 0; i < n; i += 2) items[i]->Move(c.at((i + 7) % n));
        for (int i = 0; i < n; i += 3) index.Remove(*items[i]);
        // Every third element from 0 on is removed, which is n / 3 rounded up: (4096 + 2) / 3 =
        // 1366, leaving 2730.
        EXPECT_EQ(tree.Count(), n - (n + 2) / 3);
        EXPECT_EQ(All(index).size(), static_cast<std::size_t>(tree.Count()));
        auto hits = All(index.RectIntersection({-1e9, -1e9, 2e9, 2e9}, false));
        EXPECT_EQ(hits.size(), static_cast<std::size_t>(tree.Count()));
    }
}

// The tree's shape as text: every node in pre-order with its kind, its
// separator, its box and, for a leaf, the number that `leaf` gives it.
template <class Leaf>
std::string Shape(const Trees::Tree& tree, Leaf leaf) {
    // Inside this function Leaf is the type of the callable and hides the tree's Leaf, so the
    // callers convert the node themselves.
    std::string out;
    if (tree.IsEmpty()) return out;
    std::vector<const Node*> stack{tree.Head().Left};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        out += std::to_string(n->Kind) + "/" + std::to_string(static_cast<int>(n->Type)) + "/" +
               std::to_string(n->Position) + "/" + n->Box.ToString();
        // The callable is asked for leaves only, as the callers apply Leaf::Of, which fits no
        // other kind of node.
        if (n->Kind == Node::Informative) out += "#" + std::to_string(leaf(n));
        // Marks the node whose parent is the head, so the text also depends on the Parent link of
        // the root.
        out += n->Parent->Kind == Node::Head ? "^ " : " ";
        // The right child is pushed first so that the left one is popped first, which gives the
        // pre-order.
        if (!n->IsRightThread) stack.push_back(n->Right);
        if (!n->IsLeftEmpty) stack.push_back(n->Left);
    }
    return out;
}

// A range files one by one into a tree that holds more than twice as many
// already, or when it is small: the tree is then the one that Add makes.
TEST(BinaryAllocationTest, ARangeSmallForTheTreeIsAddedOneByOne) {
    auto at = [](int i) { return RectangleD(i % 40 * 25.0, i / 40 * 25.0, 20, 20); };
    for (const int before : {0, 1000}) {
        // 499 is just under half of 1000, and 63 is the small range for an empty tree. Larger
        // numbers could have the range built at once, and the shapes need not agree then.
        const int added = before == 0 ? 63 : 499;
        std::vector<Leaf> leaves(static_cast<std::size_t>(before + added));
        Trees::Tree ranged(0), single(0);
        // A leaf holds its own links and can be in one tree only, so each tree needs its own set
        // with equal bounds.
        std::vector<Leaf> copies(leaves.size());
        std::vector<Leaf*> range;
        for (int i = 0; i < before + added; ++i) {
            leaves[i].Kind = copies[i].Kind = Node::Informative;
            // 37 shares no factor with 63 or 1499, so each place is used exactly once but in
            // scattered order: with 63 leaves, i = 2 gives 74 % 63 = 11.
            leaves[i].Bounds = copies[i].Bounds = at((i * 37) % (before + added));
            single.Add(copies[i]);
            if (i < before)
                ranged.Add(leaves[i]);
            else
                range.push_back(&leaves[i]);
        }
        ranged.AddRange(range);
        EXPECT_EQ(ranged.Count(), before + added);
        // Each leaf is numbered by its offset in its own vector, so equal texts mean that the same
        // element sits at the same spot in both trees.
        EXPECT_EQ(
            Shape(ranged,
                  [&](const Node* n) { return static_cast<int>(&Leaf::Of(*n) - leaves.data()); }),
            Shape(single,
                  [&](const Node* n) { return static_cast<int>(&Leaf::Of(*n) - copies.data()); }))
            << before;
    }
}

TEST(BinaryAllocationTest, MovesReportedTogetherLeaveTheTreeOfMovesAppliedAtOnce) {
    // The index re-files reported moves when it is next read or changed; a
    // tree of the same elements, each move applied as it comes (Remove,
    // then Add), must look the same whenever the index is read: small and
    // large steps, spots close enough for connectors, removals, elements
    // added again and rebuilds (a grid filed in reading order).
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> small(-12, 12), large(-400, 400);
    std::uniform_int_distribution<int> pick(0, 299), action(0, 99), batch(1, 400);
    auto at = [](int i) {
        // The first 200 elements form a grid of 20 columns and 10 rows, and the other 100 share
        // one spot.
        if (i < 200) return RectangleD(i % 20 * 50.0, i / 20 * 50.0, 30, 20);
        return RectangleD(500 + i % 3 * 0.5, 500, 10, 10);  // one spot
    };
    std::vector<std::unique_ptr<Item>> items;
    std::vector<Leaf> reference(300);
    std::vector<bool> filed(300, true);
    BinaryAllocation index;
    Trees::Tree tree(0);
    // The index files its first 300 elements together, as AddRange does.
    std::vector<Leaf*> first;
    for (int i = 0; i < 300; ++i) {
        items.push_back(std::make_unique<Item>(at(i)));
        index.Add(*items.back());
        reference[i].Kind = Node::Informative;
        reference[i].Bounds = at(i);
        first.push_back(&reference[i]);
    }
    tree.AddRange(first);
    // The index makes its own leaves, so an element is found through the leaf's Element pointer.
    // An unknown one gives -1, a number that the reference tree never produces.
    auto number = [&](const Node* n) {
        for (int i = 0; i < 300; ++i)
            if (Leaf::Of(*n).Element == items[i].get()) return i;
        return -1;
    };
    // GetTree files whatever is waiting before the shape is taken, so both texts describe the
    // state after the same changes.
    auto same = [&] {
        return Shape(index.GetTree(0), number) ==
               Shape(tree, [&](const Node* n) { return static_cast<int>(&Leaf::Of(*n) - reference.data()); });
    };
    ASSERT_TRUE(same());
    for (int round = 0; round < 40; ++round) {
        // Up to 400 changes pass before the index is read again, so the same element may be moved
        // several times within a round.
        const int moves = batch(random);
        for (int k = 0; k < moves; ++k) {
            const int i = pick(random);
            const int what = action(random);
            // An element that is out comes back whatever the action drawn, with the bounds it last
            // had. These are the same in both trees.
            if (!filed[i]) {
                index.Add(*items[i]);
                tree.Add(reference[i]);
                filed[i] = true;
            } else if (what < 2) {
                index.Remove(*items[i]);
                tree.Remove(reference[i]);
                filed[i] = false;
            } else {
                RectangleD r = items[i]->bounds;
                // Of the 100 actions, 0 and 1 remove, 2 to 19 make a large step and the remaining
                // 80 a small one.
                const bool far = what < 20;
                r.X += far ? large(random) : small(random);
                r.Y += far ? large(random) : small(random);
                // The width is kept from going negative but may become 0, so elements without
                // extent are covered too.
                if (what % 7 == 0) r.Width = std::max(0.0, r.Width + small(random));
                items[i]->Move(r);
                // The leaf is taken out while it still has the bounds it was filed under, and only
                // then gets the new ones.
                tree.Remove(reference[i]);
                reference[i].Bounds = r;
                tree.Add(reference[i]);
            }
        }
        ASSERT_TRUE(same()) << "round " << round;
        ASSERT_EQ(index.Count(), tree.Count());
    }
}

TEST(BinaryAllocationTest, AgreesWithALinearScan) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coord(-500, 500), size(0, 60);
    std::uniform_int_distribution<int> depth(0, 3);
    std::vector<std::unique_ptr<Item>> items;
    BinaryAllocation index;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            items.push_back(
                std::make_unique<Item>(RectangleD(col * 20.0, row * 20.0, 15, 15), depth(random)));
    for (int i = 0; i < 300; ++i)
        items.push_back(std::make_unique<Item>(
            RectangleD(coord(random), coord(random), size(random), size(random)), depth(random)));
    for (auto& i : items) index.Add(*i);
    // The hits in the order of the whole enumeration (trees in ascending
    // depth, each in its order), the trees reversed when descending: the
    // queries skip subtrees but never reorder what they find.
    auto inOrder = [&index](auto&& hit, bool descending) {
        std::vector<ILocatable*> out;
        for (ILocatable* l : index)
            if (hit(static_cast<Item*>(l)->bounds)) out.push_back(l);
        // A stable sort by falling depth reverses the trees but keeps the order within each of
        // them, just as a descending query does.
        if (descending)
            std::stable_sort(out.begin(), out.end(), [](ILocatable* a, ILocatable* b) {
                return a->Depth() > b->Depth();
            });
        return out;
    };
    // Compares each query twice: first in order with the filtered enumeration, then as a set with
    // the elements themselves. The second is needed because an element missing from the
    // enumeration would be missing from the first expectation too.
    auto check = [&] {
        for (int q = 0; q < 60; ++q) {
            const RectangleD r(coord(random), coord(random), size(random) * 2, size(random) * 2);
            for (bool descending : {false, true}) {
                std::vector<ILocatable*> expected;
                for (auto& i : items) {
                    if (!index.Contains(*i)) continue;
                    const RectangleD& b = i->bounds;
                    if (b.X <= r.Right() && r.X <= b.Right() && b.Y <= r.Bottom() &&
                        r.Y <= b.Bottom())
                        expected.push_back(i.get());
                }
                auto actual = All(index.RectIntersection(r, descending));
                ASSERT_EQ(actual, inOrder(
                                      [&r](const RectangleD& b) {
                                          return b.X <= r.Right() && r.X <= b.Right() &&
                                                 b.Y <= r.Bottom() && r.Y <= b.Bottom();
                                      },
                                      descending));
                std::sort(actual.begin(), actual.end());
                std::sort(expected.begin(), expected.end());
                ASSERT_EQ(actual, expected);
            }
            const PointD p(coord(random), coord(random));
            std::vector<ILocatable*> expected;
            for (auto& i : items) {
                const RectangleD& b = i->bounds;
                if (index.Contains(*i) && b.X <= p.X && p.X <= b.Right() && b.Y <= p.Y &&
                    p.Y <= b.Bottom())
                    expected.push_back(i.get());
            }
            for (bool descending : {false, true}) {
                auto actual = All(index.PointIntersection(p, descending));
                ASSERT_EQ(actual, inOrder(
                                      [&p](const RectangleD& b) {
                                          return b.X <= p.X && p.X <= b.Right() && b.Y <= p.Y &&
                                                 p.Y <= b.Bottom();
                                      },
                                      descending));
                std::sort(actual.begin(), actual.end());
                std::sort(expected.begin(), expected.end());
                ASSERT_EQ(actual, expected);
            }
        }
        std::size_t n = 0;
        // Counts by walking, so that Count() is compared with what can really be reached.
        for (ILocatable* l : index) n += l != nullptr;
        EXPECT_EQ(n, static_cast<std::size_t>(index.Count()));
    };
    check();
    for (int step = 0; step < 400; ++step) {
        Item& i = *items[random() % items.size()];
        if (!index.Contains(i)) continue;
        // Shifts by up to 50 in each direction and draws a new size, so the separators around the
        // element may no longer fit.
        i.Move({i.bounds.X + coord(random) / 10, i.bounds.Y + coord(random) / 10, size(random),
                size(random)});
        if (step % 7 == 0) i.SetDepth(depth(random));
    }
    check();
    for (std::size_t k = 0; k < items.size(); k += 3) index.Remove(*items[k]);
    check();
    // Files the removed elements again at the places they had moved to, which also shows that
    // removal left no entry that would make Add refuse them.
    for (std::size_t k = 0; k < items.size(); k += 3) index.Add(*items[k]);
    check();
}

// Every box is exactly the union of its subtree's leaves (a leaf's box its
// bounds) after inserts, moves, depth changes, removals and rebuilds: the
// boxes grow from the new leaf alone, so one that is left short would hide
// elements from the queries that prune by it, and one left wide would cost
// walks.  Bounds off the integer grid make the edges' sums inexact.
TEST(BinaryAllocationTest, EveryBoxIsTheUnionOfItsLeaves) {
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> coord(-700.3, 700.7), size(0.1, 40.9);
    std::uniform_int_distribution<int> depth(0, 2);
    std::vector<std::unique_ptr<Item>> items;
    BinaryAllocation index;
    for (int i = 0; i < 600; ++i) {
        // Every third element lies on a grid with steps of 20.1, the others are scattered.
        const double x = i % 3 == 0 ? i % 30 * 20.1 : coord(random);  // some in reading order
        items.push_back(std::make_unique<Item>(
            RectangleD(x, i % 3 == 0 ? i / 30 * 20.1 : coord(random), size(random), size(random)),
            depth(random)));
        index.Add(*items.back());
    }
    // The union below n, checked against n's box on the way back up.
    std::function<Trees::BoxEdges(const Node&)> check = [&](const Node& n) {
        Trees::BoxEdges box{};
        if (n.Kind == Node::Informative) {
            box = Trees::BoxEdges::Of(Leaf::Of(n).Bounds);
        } else {
            bool any = false;
            for (const bool right : {false, true}) {
                if (right ? n.IsRightThread : n.IsLeftEmpty) continue;
                const Trees::BoxEdges b = check(right ? *n.Right : *n.Left);
                // The first child's box is taken as it is. Joining it with the initial value of
                // box would draw that value into the union.
                box = !any ? b
                           : Trees::BoxEdges{std::fmin(box.Left, b.Left), std::fmin(box.Top, b.Top),
                                             std::fmax(box.Right, b.Right),
                                             std::fmax(box.Bottom, b.Bottom)};
                any = true;
            }
        }
        // The comparison is exact, without a tolerance: minimum and maximum pick one of their
        // arguments and add no rounding of their own.
        EXPECT_EQ(n.Box, box) << n.ToString();
        return box;
    };
    auto checkAll = [&] {
        // The root hangs on the left of the head, so an empty tree has nothing to check and is
        // skipped.
        for (const auto& [d, tree] : index.Trees())
            if (!tree->IsEmpty()) check(*tree->Head().Left);
    };
    checkAll();
    for (int round = 0; round < 6; ++round) {
        for (int step = 0; step < 300; ++step) {
            Item& i = *items[random() % items.size()];
            // Every eleventh step toggles an element: one that is filed is removed, one that is
            // out is added at its last bounds.
            if (step % 11 == 0) {
                if (index.Contains(i))
                    index.Remove(i);
                else
                    index.Add(i);
                continue;
            }
            if (!index.Contains(i)) continue;
            i.Move({i.bounds.X + coord(random) / 7, i.bounds.Y + coord(random) / 7, size(random),
                    size(random)});
            if (step % 5 == 0) i.SetDepth(depth(random));
        }
        checkAll();
    }
}

}  // namespace
