#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/geometric/GeometricCollections.h"
#include "diagrams/geometric/MovingTarget.h"

namespace {

using namespace Corvanta::Diagrams::Geometric;
namespace Cn = Corvanta::Geometric::Connecting;
using Corvanta::Base::Event;

struct GeoItem : IGeometric {
    TagMap tags;
    std::int32_t z = 0;
    Rect bounds;
    Event<IBounded&> boundsChanged;
    Event<IGeometric&> zChanged;

    explicit GeoItem(Rect r, std::int32_t zz = 0) : z(zz), bounds(r) {}
    Rect Bounds() const override { return bounds; }
    Event<IBounded&>& BoundsChanged() override { return boundsChanged; }
    TagMap& Tags() override { return tags; }
    std::int32_t Z() const override { return z; }
    Event<IGeometric&>& ZChanged() override { return zChanged; }
    bool Intersects(const Rect& r) const override { return bounds.IntersectsWith(r); }
    bool Intersects(Point p) const override { return bounds.Contains(p); }
    void SetBounds(Rect r) {
        bounds = r;
        boundsChanged.Raise(*this);
    }
    void SetZ(std::int32_t v) {
        z = v;
        zChanged.Raise(*this);
    }
};

struct MovableItem : GeoItem, IMovable {
    MovingTarget mover;
    using GeoItem::GeoItem;
    IMovingTarget& Mover() override { return mover; }
};

struct NullEntry : Cn::IConnectableEntry {
    Corvanta::Utils::PointD Center() const override { return {}; }
};

// A connectable node: its connectable side is itself, movable.
struct Target : GeoItem, IMovable, Cn::IConnectableComponent, Cn::IConnectable {
    MovingTarget mover;
    NullEntry entry;
    bool accepts = true;
    std::vector<std::string>* log;
    std::string name;
    Target(Rect r, std::int32_t z, std::string n, std::vector<std::string>* l)
        : GeoItem(r, z), log(l), name(n) {}
    IMovingTarget& Mover() override { return mover; }
    Cn::IConnectable& Connectable() override { return *this; }
    Cn::IConnectableEntry& Entry() override { return entry; }
    bool Connect(Cn::IConnecting&) override {
        log->push_back(name + " connect");
        return accepts;
    }
    void Disconnect(Cn::IConnecting&) override { log->push_back(name + " disconnect"); }
};

struct Link : GeoItem, Cn::IConnectingComponent, Cn::IConnecting {
    Event<Cn::IConnecting&> requested, verified, closed;
    Rect end;
    std::vector<std::string>* log;
    Link(Rect r, std::vector<std::string>* l) : GeoItem(r, 5), end(r), log(l) {}
    Cn::IConnecting& Connecting() override { return *this; }
    Event<Cn::IConnecting&>& ConnectionRequested() override { return requested; }
    Event<Cn::IConnecting&>& ConnectionVerified() override { return verified; }
    Event<Cn::IConnecting&>& ConnectionClosed() override { return closed; }
    Rect Connector() const override { return end; }
    bool Connect(Cn::IConnectable& c) override {
        log->push_back("connector connect " + static_cast<Target&>(c).name);
        return true;
    }
    void Disconnect(Cn::IConnectable& c) override {
        log->push_back("connector disconnect " + static_cast<Target&>(c).name);
    }
};

using V = std::vector<IGeometric*>;

TEST(BinaryGeometricCollectionTest, AddRemoveAndQueries) {
    BinaryGeometricCollection c;
    GeoItem a({0, 0, 10, 10}, 1), b({5, 5, 10, 10}, 2), far({100, 100, 1, 1}, 0);
    c.Add(a);
    c.Add(b);
    c.Add(far);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_TRUE(c.Contains(a));
    EXPECT_THROW(c.Add(a), Corvanta::Base::ArgumentException);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Intersect(Point(6, 6), SelectOrder::DescendingByZ()).ToVector(), (V{&b, &a}));
    EXPECT_EQ(c.Intersect(Rect(0, 0, 6, 6), SelectOrder::AscendingByZ()).ToVector(), (V{&a, &b}));
    EXPECT_EQ(c.Elements().ToVector(), (V{&far, &a, &b}));
    // A change of z moves the element in the order without re-adding it.
    a.SetZ(3);
    EXPECT_EQ(c.Intersect(Point(6, 6), SelectOrder::DescendingByZ()).ToVector(), (V{&a, &b}));
    b.SetBounds({50, 50, 5, 5});
    EXPECT_EQ(c.Intersect(Point(6, 6), SelectOrder::AscendingByZ()).ToVector(), (V{&a}));
    std::vector<IGeometric*> copy(4);
    c.CopyTo(copy, 1);
    EXPECT_EQ(copy[0], nullptr);
    EXPECT_EQ(copy[1], &far);
    EXPECT_TRUE(c.Remove(b));
    EXPECT_FALSE(c.Remove(b));
    EXPECT_FALSE(c.Contains(b));
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_TRUE(a.tags.empty());
}

TEST(BinaryGeometricCollectionTest, ReaddedElementsGetAFreshWrapperAndCollectionsAreIndependent) {
    BinaryGeometricCollection one, two;
    GeoItem a({0, 0, 10, 10});
    one.Add(a);
    two.Add(a);
    one.Remove(a);
    one.Add(a);
    a.SetZ(4);
    a.SetBounds({20, 0, 10, 10});
    EXPECT_EQ(one.Intersect(Point(25, 5), SelectOrder::AscendingByZ()).ToVector(), V{&a});
    EXPECT_EQ(two.Intersect(Point(25, 5), SelectOrder::AscendingByZ()).ToVector(), V{&a});
    EXPECT_EQ(one.Allocation().Trees().count(4), 1u);
    two.Remove(a);
    EXPECT_TRUE(one.Contains(a));
}

// The index follows its wrappers without subscribing to them; others still
// can, and hear of a move after the index has refiled the element.  Elements
// that outlive the collection may move and be destroyed without touching it.
TEST(BinaryGeometricCollectionTest, WrappersTellTheIndexFirstAndOutliveIt) {
    GeoItem a({0, 0, 10, 10}), b({0, 0, 10, 10});
    {
        BinaryGeometricCollection c;
        c.Add(a);
        c.Add(b);
        auto& wrapper = static_cast<BinaryGeometricLocatable&>(
            *static_cast<Corvanta::Geometric::Locators::ILocatable*>(
                *c.Allocation().Elements().begin()));
        std::vector<V> seen;
        auto watch = wrapper.BoundsChanged().Subscribe([&](auto&) {
            seen.push_back(c.Intersect(Point(35, 5), SelectOrder::AscendingByZ()).ToVector());
        });
        static_cast<GeoItem&>(wrapper.Element()).SetBounds({30, 0, 10, 10});
        EXPECT_EQ(seen, std::vector<V>{V{&wrapper.Element()}});
        a.SetBounds({30, 0, 10, 10});
        b.SetBounds({30, 0, 10, 10});
        EXPECT_EQ(c.Intersect(Point(35, 5), SelectOrder::AscendingByZ()).ToVector().size(), 2u);
        c.Remove(b);
        b.SetBounds({0, 0, 10, 10});
        EXPECT_EQ(c.Intersect(Point(5, 5), SelectOrder::AscendingByZ()).ToVector(), V{});
        watch.Dispose();
    }
    a.SetBounds({60, 0, 10, 10});
    a.SetZ(2);
    b.SetZ(2);
}

TEST(BinaryGeometricCollectionTest, RefusesNaNBoundsAndChangesDuringEnumeration) {
    BinaryGeometricCollection c;
    GeoItem n({std::numeric_limits<double>::quiet_NaN(), 0, 1, 1});
    EXPECT_THROW(c.Add(n), Corvanta::Base::ArgumentException);
    EXPECT_FALSE(c.Contains(n));
    EXPECT_TRUE(n.tags.empty());
    GeoItem a({0, 0, 1, 1}), b({10, 0, 1, 1});
    c.Add(a);
    c.Add(b);
    EXPECT_THROW(
        {
            for (IGeometric* e : c)
                static_cast<GeoItem*>(e)->SetBounds({e->Bounds().X + 100, 0, 1, 1});
        },
        Corvanta::Base::InvalidOperationException);
}

// Elements added together are filed together when the index is next read
// (large ranges built around medians at once); the answers must be those
// of elements filed one by one (the index read after each), through a
// refused element in the middle of the range and later moves and removals.
TEST(BinaryGeometricCollectionTest, ARangeFiledTogetherAnswersAsOneByOne) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int count;
        std::function<Rect(int)> at;
        std::function<std::int32_t(int)> z;
        int refused;  // the index of a NaN element, or -1
        int twice;    // an element given again at that index, or -1
    };
    auto grid = [](int i) { return Rect(i % 20 * 30.0, i / 20 * 30.0, 20, 20); };
    const Case cases[] = {
        {"grid", 400, grid, [](int) { return 0; }, -1, -1},
        {"grid, mixed depths", 400, grid, [](int i) { return i % 4 - 1; }, -1, -1},
        {"all on one spot", 300, [](int) { return Rect(50, 50, 10, 10); }, [](int) { return 0; },
         -1, -1},
        {"spots close together", 300, [](int i) { return Rect(50 + i % 3 * 0.5, 50, 10, 10); },
         [](int) { return 0; }, -1, -1},
        {"few to a depth", 200, grid, [](int i) { return i % 10; }, -1, -1},
        {"NaN refused", 400, [grid](int i) { return i == 150 ? Rect(NaN, 0, 1, 1) : grid(i); },
         [](int) { return 0; }, 150, -1},
        {"given twice", 400, grid, [](int i) { return i % 2; }, -1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<GeoItem>> items;
        std::vector<IGeometric*> range;
        for (int i = 0; i < c.count; ++i) {
            items.push_back(std::make_unique<GeoItem>(c.at(i), c.z(i)));
            range.push_back(i == c.twice ? items[10].get() : items.back().get());
        }
        BinaryGeometricCollection together, oneByOne;
        const bool fails = c.refused >= 0 || c.twice >= 0;
        if (fails)
            EXPECT_THROW(together.AddRange(range), Corvanta::Base::ArgumentException);
        else
            together.AddRange(range);
        for (IGeometric* e : range) {
            try {
                oneByOne.Add(*e);
            } catch (const Corvanta::Base::ArgumentException&) {
                break;  // as AddRange stops
            }
            (void)oneByOne.Intersect(Point(0, 0), SelectOrder::AscendingByZ()).ToVector();
        }
        const int stop = c.refused >= 0 ? c.refused : c.twice >= 0 ? c.twice : c.count;
        ASSERT_EQ(together.Count(), stop);
        ASSERT_EQ(oneByOne.Count(), stop);
        // The same elements, and within each z the same set, in z order.
        auto same = [](V a, V b) {
            auto byZ = [](const V& v) {
                std::vector<std::pair<std::int32_t, IGeometric*>> out;
                for (IGeometric* e : v) out.emplace_back(e->Z(), e);
                for (std::size_t k = 1; k < out.size(); ++k)
                    EXPECT_LE(out[k - 1].first, out[k].first) << "out of z order";
                std::sort(out.begin(), out.end());
                return out;
            };
            return byZ(a) == byZ(b);
        };
        auto reversed = [](V v) { return V(v.rbegin(), v.rend()); };
        auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_TRUE(same(together.Elements().ToVector(), oneByOne.Elements().ToVector()));
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(together.Contains(*items[i]), oneByOne.Contains(*items[i])) << i;
            for (int q = 0; q < 40; ++q) {
                const Rect r(q * 17.0 - 40, (q * 13 % 600) - 20.0, q % 5 * 35.0, q % 3 * 25.0);
                const Point p(q * 15.0 + 3, (q * 11 % 600) + 5.0);
                EXPECT_TRUE(same(together.Intersect(r, SelectOrder::AscendingByZ()).ToVector(),
                                 oneByOne.Intersect(r, SelectOrder::AscendingByZ()).ToVector()))
                    << r.ToString();
                EXPECT_TRUE(
                    same(reversed(together.Intersect(p, SelectOrder::DescendingByZ()).ToVector()),
                         oneByOne.Intersect(p, SelectOrder::AscendingByZ()).ToVector()))
                    << p.X << ", " << p.Y;
                // And every hit is one that a scan finds.
                std::size_t expected = 0;
                for (int i = 0; i < c.count; ++i)
                    expected += oneByOne.Contains(*items[i]) && items[i]->bounds.Contains(p);
                EXPECT_EQ(together.Intersect(p, SelectOrder::AscendingByZ()).ToVector().size(),
                          expected);
            }
        };
        check("added");
        // Moves, depth changes and removals on the tree built together.
        for (int i = 0; i < stop; i += 3) {
            if (i == c.refused) continue;
            items[i]->SetBounds({items[i]->bounds.X + 45, items[i]->bounds.Y + 7, 20, 20});
            if (i % 2 == 0) items[i]->SetZ(items[i]->z + 1);
        }
        check("moved");
        for (int i = 1; i < stop; i += 4) {
            EXPECT_EQ(together.Remove(*items[i]), oneByOne.Remove(*items[i]));
        }
        check("removed");
        together.Clear();
        oneByOne.Clear();
        EXPECT_EQ(together.Count(), 0);
    }
}

struct BoundedTest : ::testing::Test {
    BoundedGeometricCollection c{std::make_unique<BinaryGeometricCollection>()};
    int raised = 0;
    Corvanta::Base::Subscription s = c.BoundsChanged().Subscribe([this](IBounded&) { ++raised; });
};

TEST_F(BoundedTest, GrowsWithItsElements) {
    EXPECT_EQ(c.Bounds(), Rect());
    EXPECT_FALSE(c.IsDefined());
    GeoItem zero({50, 50, 0, 0}), thin({-5, 0, 0, 5}), first({10, 20, 30, 40}),
        inside({20, 30, 5, 5}), edge({10, 30, 5, 5});
    c.Add(zero);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(c.IsDefined());
    c.Add(first);
    EXPECT_EQ(c.Bounds(), Rect(10, 20, 30, 40));
    EXPECT_EQ(raised, 1);
    c.Add(inside);
    EXPECT_EQ(raised, 1);
    c.Add(edge);  // touches the left edge: raised although the bounds stay
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(c.Bounds(), Rect(10, 20, 30, 40));
    c.Add(thin);  // zero width but a height: counts
    EXPECT_EQ(c.Bounds(), Rect(-5, 0, 45, 60));
    EXPECT_EQ(raised, 3);
    c.Remove(inside);
    EXPECT_EQ(raised, 3);
    c.Remove(thin);
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(c.Bounds(), Rect(10, 20, 30, 40));
    c.Clear();
    EXPECT_EQ(c.Bounds(), Rect());
    EXPECT_FALSE(c.IsDefined());
}

// A range refused midway (an element with a NaN coordinate): the elements
// before it are in and followed, and the bounds stay as they were until a
// later change counts them.
TEST_F(BoundedTest, RangeRefusedMidwayKeepsTheBoundsUntilALaterChange) {
    GeoItem first({0, 0, 10, 10}), wide({-20, 0, 5, 5}),
        refused({std::numeric_limits<double>::quiet_NaN(), 0, 1, 1}), after({50, 50, 5, 5});
    c.Add(first);
    const int before = raised;
    const std::vector<IGeometric*> range{&wide, &refused, &after};
    EXPECT_THROW(c.AddRange(range), Corvanta::Base::ArgumentException);
    EXPECT_EQ(raised, before);
    EXPECT_EQ(c.Bounds(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(c.Contains(wide));
    EXPECT_FALSE(c.Contains(refused));
    EXPECT_FALSE(c.Contains(after));
    wide.SetBounds({-30, 0, 5, 5});
    EXPECT_EQ(c.Bounds(), Rect(-30, 0, 40, 10));
    EXPECT_EQ(raised, before + 1);
    c.Remove(first);
    EXPECT_EQ(c.Bounds(), Rect(-30, 0, 5, 5));
}

TEST_F(BoundedTest, BatchRemovalRecomputesWhenLarge) {
    std::vector<std::unique_ptr<GeoItem>> items;
    items.push_back(std::make_unique<GeoItem>(Rect(0, 0, 100, 100)));
    for (int i = 0; i < 25; ++i)
        items.push_back(std::make_unique<GeoItem>(Rect(10 + i, 10 + i, 5, 5)));
    std::vector<IGeometric*> all;
    for (auto& i : items) all.push_back(i.get());
    c.AddRange(all);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(c.Count(), 26);
    // 5 interior elements of 26: 21 are left, 5 * 4 < 21, none on the edge.
    std::vector<IGeometric*> five(all.begin() + 1, all.begin() + 6);
    c.RemoveRange(five);
    EXPECT_EQ(raised, 1);
    // 5 more of 21: 16 left, 5 * 4 >= 16, recomputed regardless.
    std::vector<IGeometric*> next(all.begin() + 6, all.begin() + 11);
    c.RemoveRange(next);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(c.Bounds(), Rect(0, 0, 100, 100));
}

TEST_F(BoundedTest, ShrinkingWaitsForTheEndOfADrag) {
    MovableItem left({0, 0, 10, 10}), right({90, 0, 10, 10}), other({40, 2, 5, 5});
    std::vector<IGeometric*> all{&left, &right, &other};
    c.AddRange(all);
    EXPECT_EQ(c.Bounds(), Rect(0, 0, 100, 10));
    raised = 0;
    for (MovableItem* m : {&left, &other}) m->mover.SetPhase(MovingPhase::Prepare());
    for (MovableItem* m : {&left, &other}) m->mover.SetPhase(MovingPhase::Update());
    left.SetBounds({30, 0, 10, 10});  // an edge element shrinks the union: later
    EXPECT_EQ(c.Bounds(), Rect(0, 0, 100, 10));
    EXPECT_EQ(raised, 0);
    right.SetBounds({190, 0, 10, 10});  // deferred: ignored until the recalculation
    left.mover.SetPhase(MovingPhase::Commit());
    EXPECT_EQ(raised, 0);
    other.mover.SetPhase(MovingPhase::Commit());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(c.Bounds(), Rect(30, 0, 170, 10));
    for (MovableItem* m : {&left, &other}) m->mover.SetPhase(MovingPhase::Zero());
    // Growth during a drag applies at once.
    other.mover.SetPhase(MovingPhase::Update());
    other.SetBounds({300, 2, 5, 5});
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(c.Bounds(), Rect(30, 0, 275, 10));
    other.mover.SetPhase(MovingPhase::Commit());
    EXPECT_EQ(raised, 2);
}

TEST(BoundedGeometricCollectionTest, TakesTheElementsAlreadyInside) {
    auto inner = std::make_unique<BinaryGeometricCollection>();
    GeoItem a({0, 0, 10, 10}), b({20, 20, 10, 10});
    inner->Add(a);
    inner->Add(b);
    BoundedGeometricCollection c(std::move(inner));
    EXPECT_EQ(c.Bounds(), Rect(0, 0, 30, 30));
    int raised = 0;
    auto s = c.BoundsChanged().Subscribe([&](IBounded&) { ++raised; });
    b.SetBounds({20, 20, 5, 5});  // b is on the edge: recomputed
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(c.Bounds(), Rect(0, 0, 25, 25));
}

// What a fresh union of the held items' bounds gives; an item of zero width
// and height counts for nothing.
Rect UnionOfHeld(BoundedGeometricCollection& c, const std::vector<std::unique_ptr<GeoItem>>& items) {
    Rect u;
    bool any = false;
    for (const auto& e : items) {
        if (!c.Contains(*e) || (e->bounds.Width == 0 && e->bounds.Height == 0)) continue;
        u = any ? u.Union(e->bounds) : e->bounds;
        any = true;
    }
    return u;
}

// The bounds follow many elements moving, growing to nothing and leaving
// one by one as a fresh union of what is left would.
TEST(BoundedGeometricCollectionTest, BoundsMatchTheUnionThroughManyChanges) {
    BoundedGeometricCollection c(std::make_unique<BinaryGeometricCollection>());
    std::vector<std::unique_ptr<GeoItem>> items;
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> at(0, 40), size(0, 6);
    std::vector<IGeometric*> range;
    for (int i = 0; i < 30; ++i) {
        items.push_back(std::make_unique<GeoItem>(Rect(at(gen), at(gen), 1 + size(gen), 1 + size(gen))));
        if (i < 10)
            c.Add(*items.back());
        else
            range.push_back(items.back().get());  // these in one range, amid the first
    }
    c.AddRange(range);
    auto expected = [&] { return UnionOfHeld(c, items); };
    for (int step = 0; step < 300; ++step) {
        GeoItem& e = *items[gen() % items.size()];
        if (!c.Contains(e)) continue;
        const int size0 = size(gen);
        if (step % 37 == 5)
            c.Remove(e);
        else  // now and then a point: zero width and height count for nothing
            e.SetBounds({static_cast<double>(at(gen)), static_cast<double>(at(gen)),
                         static_cast<double>(size0), static_cast<double>(size0)});
        ASSERT_EQ(c.Bounds(), expected()) << "step " << step;
    }
    GeoItem far({100, 100, 5, 5});
    c.Add(far);
    EXPECT_EQ(c.Bounds().X + c.Bounds().Width, 105);
    items.front()->SetBounds({-10, -10, 2, 2});
    c.Remove(far);
    EXPECT_EQ(c.Bounds(), expected());
    EXPECT_EQ(c.Bounds().X, -10);
}

// Ranges added to a large collection (whose edge entries are made only
// when first needed), removed again before anything shrinks, re-added,
// moved and emptied at random: the bounds are always the union of what is in.
TEST(BoundedGeometricCollectionTest, BoundsAfterRangesMatchTheUnion) {
    BoundedGeometricCollection c(std::make_unique<BinaryGeometricCollection>());
    std::vector<std::unique_ptr<GeoItem>> items;
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> at(0, 60), size(0, 5);
    for (int i = 0; i < 120; ++i)
        items.push_back(std::make_unique<GeoItem>(Rect(at(gen), at(gen), size(gen), size(gen))));
    auto expected = [&] { return UnionOfHeld(c, items); };
    for (int step = 0; step < 400; ++step) {
        std::vector<IGeometric*> in, out;
        for (const auto& e : items) (c.Contains(*e) ? in : out).push_back(e.get());
        const int what = static_cast<int>(gen() % 6);
        if (what <= 1 && !out.empty()) {
            std::vector<IGeometric*> range;
            for (IGeometric* e : out)
                if (gen() % 3 == 0) range.push_back(e);
            c.AddRange(range);
        } else if (what == 2 && !in.empty()) {
            std::vector<IGeometric*> range;
            for (IGeometric* e : in)
                if (gen() % 4 == 0) range.push_back(e);
            c.RemoveRange(range);
        } else if (what == 3 && !in.empty()) {
            c.Remove(*in[gen() % in.size()]);
        } else if (!in.empty()) {
            auto& e = static_cast<GeoItem&>(*in[gen() % in.size()]);
            const int s = size(gen);  // now and then a point, which counts for nothing
            e.SetBounds({static_cast<double>(at(gen)), static_cast<double>(at(gen)),
                         static_cast<double>(s), static_cast<double>(s)});
        }
        ASSERT_EQ(c.Bounds(), expected()) << "step " << step;
    }
    c.Clear();
    EXPECT_FALSE(c.IsDefined());
}

// The bounds a collection should have: the union of the items in it.
Rect UnionOfContained(const BoundedGeometricCollection& c,
                      const std::vector<std::unique_ptr<MovableItem>>& items) {
    Rect u;
    bool any = false;
    for (const auto& e : items) {
        if (!c.Contains(*e)) continue;
        u = any ? u.Union(e->bounds) : e->bounds;
        any = true;
    }
    return u;
}

// Elements moved during drags (whose entries are brought up to date only
// at the end), removed or given NaN bounds in the middle of one: after each
// drag the bounds are the union of what is left.
TEST(BoundedGeometricCollectionTest, BoundsAfterDragsMatchTheUnion) {
    BoundedGeometricCollection c(std::make_unique<BinaryGeometricCollection>());
    std::vector<std::unique_ptr<MovableItem>> items;
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> at(0, 60), size(1, 8);
    std::vector<IGeometric*> range;
    for (int i = 0; i < 120; ++i) {
        items.push_back(std::make_unique<MovableItem>(
            Rect(at(gen), at(gen), size(gen), size(gen))));
        range.push_back(items.back().get());
    }
    c.AddRange(range);
    auto expected = [&] { return UnionOfContained(c, items); };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int drag = 0; drag < 30; ++drag) {
        std::vector<MovableItem*> moved;
        for (auto& e : items)
            if (c.Contains(*e) && gen() % 3 != 0) moved.push_back(e.get());
        for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Prepare());
        for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Update());
        for (MovableItem* m : moved) {
            const Rect b = m->bounds;
            m->SetBounds({b.X + at(gen) / 6 - 5, b.Y + at(gen) / 6 - 5, b.Width, b.Height});
        }
        if (drag % 4 == 1 && !moved.empty()) c.Remove(*moved.front());  // a moved one leaves
        if (drag % 5 == 2 && moved.size() > 1) {
            MovableItem& odd = *moved.back();  // unordered until it is whole again
            const Rect b = odd.bounds;
            odd.SetBounds({nan, b.Y, b.Width, b.Height});
            odd.SetBounds(b);
        }
        for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Commit());
        for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Zero());
        ASSERT_EQ(c.Bounds(), expected()) << "drag " << drag;
        // Between drags a move applies at once.
        MovableItem& one = *items[gen() % items.size()];
        if (c.Contains(one)) {
            one.SetBounds({static_cast<double>(at(gen)), static_cast<double>(at(gen)), 3, 3});
            ASSERT_EQ(c.Bounds(), expected()) << "after drag " << drag;
        }
    }
    // Taking the elements out one by one recomputes the bounds from the
    // edge sets whenever an edge element goes: every entry must still be
    // in its place.
    for (auto& e : items) {
        c.Remove(*e);
        ASSERT_EQ(c.Bounds(), expected());
    }
}

// Elements on a grid, whose edges tie, dragged together by one offset (each
// entry keeps its place among its neighbours) or in bands that pass the
// elements left behind (the entries must be put in a new order): after each
// drag, after single moves and while the elements leave one by one, the
// bounds are the union of what is in.
TEST(BoundedGeometricCollectionTest, BoundsAfterDragsOfManyByOneOffsetMatchTheUnion) {
    struct Case {
        const char* name;
        bool (*moves)(int column, int row);
        double dx, dy;
    };
    const Case cases[] = {
        {"all, along x", [](int, int) { return true; }, 10, 0},
        {"all, both ways", [](int, int) { return true; }, -3, 7},
        {"all, by a fraction", [](int, int) { return true; }, 0.1, -0.3},
        {"every other column, past the rest", [](int column, int) { return column % 2 == 0; }, 20, 0},
        {"the lower half, onto the upper", [](int, int row) { return row >= 4; }, 5, -40},
        {"the first alone, past all the rest", [](int column, int row) { return column + row == 0; }, 1000, 1000},
        {"one in the middle, before all the rest", [](int column, int row) { return column == 3 && row == 3; }, -1000, -1000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BoundedGeometricCollection c(std::make_unique<BinaryGeometricCollection>());
        std::vector<std::unique_ptr<MovableItem>> items;
        std::vector<MovableItem*> moved;
        std::vector<IGeometric*> range;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                items.push_back(std::make_unique<MovableItem>(Rect(column * 10, row * 10, 10, 10)));
                range.push_back(items.back().get());
                if (k.moves(column, row)) moved.push_back(items.back().get());
            }
        c.AddRange(range);
        auto expected = [&] { return UnionOfContained(c, items); };
        std::mt19937 gen(5);
        for (int drag = 0; drag < 6; ++drag) {
            const double sign = drag % 3 == 2 ? -1 : 1;  // mostly onwards, now and then back
            for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Prepare());
            for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Update());
            for (MovableItem* m : moved) {
                const Rect b = m->bounds;
                m->SetBounds({b.X + sign * k.dx, b.Y + sign * k.dy, b.Width, b.Height});
            }
            for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Commit());
            for (MovableItem* m : moved) m->mover.SetPhase(MovingPhase::Zero());
            ASSERT_EQ(c.Bounds(), expected()) << "drag " << drag;
            // Single moves search the sets for their new places.
            MovableItem& one = *items[gen() % items.size()];
            const Rect b = one.bounds;
            one.SetBounds({b.X + 500, b.Y - 500, b.Width, b.Height});
            ASSERT_EQ(c.Bounds(), expected()) << "drag " << drag;
            one.SetBounds(b);
            ASSERT_EQ(c.Bounds(), expected()) << "drag " << drag;
        }
        std::shuffle(items.begin(), items.end(), gen);
        while (!items.empty()) {
            c.Remove(*items.back());
            items.pop_back();
            ASSERT_EQ(c.Bounds(), expected()) << items.size() << " left";
        }
    }
}

struct ConnectingTest : ::testing::Test {
    std::vector<std::string> log;
    ConnectingGeometricCollection c{std::make_unique<BinaryGeometricCollection>()};
    Target low{{0, 0, 20, 20}, 1, "low", &log}, high{{5, 5, 20, 20}, 2, "high", &log};
    Link link{{8, 8, 2, 2}, &log};
    ConnectingTest() {
        std::vector<IGeometric*> all{&low, &high, &link};
        c.AddRange(all);
    }
};

TEST_F(ConnectingTest, ConnectsToTheTopmostAcceptingElement) {
    link.requested.Raise(link);
    EXPECT_EQ(log, (std::vector<std::string>{"connector connect high", "high connect"}));
    EXPECT_EQ(c.RecordedConnectable(), &high);
    EXPECT_EQ(c.RecordedConnecting(), &link);
    log.clear();
    link.closed.Raise(link);
    EXPECT_EQ(log, (std::vector<std::string>{"high disconnect", "connector disconnect high"}));
    EXPECT_EQ(c.RecordedConnectable(), nullptr);
}

TEST_F(ConnectingTest, PassesOverDraggedAndRefusingElements) {
    high.mover.SetPhase(MovingPhase::Update());
    link.requested.Raise(link);
    EXPECT_EQ(c.RecordedConnectable(), &low);
    high.mover.SetPhase(MovingPhase::Zero());
    log.clear();
    high.accepts = false;
    link.requested.Raise(link);  // the request first ends the connection to low
    EXPECT_EQ(log, (std::vector<std::string>{"low disconnect", "connector disconnect low",
                                             "connector connect high", "high connect",
                                             "connector disconnect high", "connector connect low",
                                             "low connect"}));
    EXPECT_EQ(c.RecordedConnectable(), &low);
}

TEST_F(ConnectingTest, VerificationDropsAConnectionThatNoLongerMeets) {
    link.requested.Raise(link);
    log.clear();
    link.verified.Raise(link);
    EXPECT_TRUE(log.empty());
    link.end = Rect(100, 100, 2, 2);
    link.verified.Raise(link);
    EXPECT_EQ(log, (std::vector<std::string>{"high disconnect", "connector disconnect high"}));
    EXPECT_EQ(c.RecordedConnecting(), nullptr);
    link.requested.Raise(link);  // nothing under it any more
    EXPECT_EQ(c.RecordedConnecting(), nullptr);
}

TEST_F(ConnectingTest, LeavingElementsStopBeingWatched) {
    link.requested.Raise(link);
    log.clear();
    EXPECT_TRUE(c.Remove(high));  // the recorded side leaves: both are told
    EXPECT_EQ(log, (std::vector<std::string>{"high disconnect", "connector disconnect high"}));
    EXPECT_TRUE(c.Remove(link));
    log.clear();
    link.requested.Raise(link);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c.Count(), 1);
}

}  // namespace
