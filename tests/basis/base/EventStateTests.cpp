// An event before, during and after its first subscription: nothing to raise
// before it, handlers in group and subscription order from a snapshot, and
// handles that outlive their event.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "basis/base/Event.h"

using Corvanta::Base::Event;
using Corvanta::Base::Subscription;

TEST(EventState, AnEventWithoutHandlersRaisesNothing) {
    Event<int> e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.HandlerCount(), 0u);
    e.Raise(1);
    Subscription none = e.Subscribe(nullptr);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(e.IsEmpty());
}

TEST(EventState, HandlersRunByGroupFromASnapshot) {
    Event<int> e;
    std::vector<int> seen;
    Subscription late;
    Subscription second = e.Subscribe([&](int x) { seen.push_back(10 * x + 2); }, 1);
    Subscription first = e.Subscribe([&](int x) {
        seen.push_back(10 * x + 1);
        second.Dispose();  // still runs in this raise
        late = e.Subscribe([&](int y) { seen.push_back(10 * y + 3); });
    });
    e.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{11, 12}));
    first.Dispose();
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{11, 12, 23}));
    EXPECT_EQ(e.HandlerCount(), 1u);
}

TEST(EventState, AHandleMayOutliveItsEvent) {
    Subscription kept;
    {
        auto e = std::make_unique<Event<>>();
        kept = e->Subscribe([] {});
        EXPECT_FALSE(e->IsEmpty());
    }
    EXPECT_TRUE(kept.IsActive());
    kept.Dispose();
    EXPECT_FALSE(kept.IsActive());
}

TEST(EventState, AHandlerWhoseCapturesDisposeAnotherSubscriptionLeavesTheListWhole) {
    Event<int> e;
    std::vector<int> seen;
    auto other = std::make_shared<Subscription>();
    *other = e.Subscribe([&](int x) { seen.push_back(x); });
    // The first handler owns the other handle: removing the first disposes
    // the other while the first is being taken out.
    struct Owner {
        std::shared_ptr<Subscription> held;
        ~Owner() { held->Dispose(); }
    };
    auto owner = std::make_shared<Owner>();
    owner->held = other;
    Subscription first = e.Subscribe([owner](int) {}, -1);
    owner.reset();
    Subscription third = e.Subscribe([&](int x) { seen.push_back(100 + x); });
    other.reset();
    first.Dispose();
    EXPECT_EQ(e.HandlerCount(), 1u);
    e.Raise(5);
    EXPECT_EQ(seen, (std::vector<int>{105}));
}

// A handle's disposer runs exactly once, whether it is kept inline or (too
// large for the handle) on the heap, through moves, move assignment and the
// handle's end; a disposer may end the object that holds the handle.
TEST(EventState, AHandleDisposesOnceWhereverItsDisposerLives) {
    struct Big {
        int* count;
        char padding[64] = {};
        void operator()() const { ++*count; }
    };
    auto small = [](int& count) { return Subscription([&count] { ++count; }); };
    auto big = [](int& count) { return Subscription(Big{&count}); };
    for (auto make : {+small, +big}) {
        int count = 0;
        {
            Subscription a = make(count);
            Subscription b = std::move(a);
            EXPECT_FALSE(a.IsActive());
            EXPECT_TRUE(b.IsActive());
            Subscription c;
            c = std::move(b);
            EXPECT_EQ(count, 0);
            c = make(count);  // the old disposer runs on assignment
            EXPECT_EQ(count, 1);
        }
        EXPECT_EQ(count, 2);
        Subscription d = make(count);
        d.Dispose();
        d.Dispose();
        EXPECT_EQ(count, 3);
    }
    EXPECT_FALSE(Subscription(std::function<void()>()).IsActive());
    EXPECT_FALSE(Subscription(static_cast<void (*)()>(nullptr)).IsActive());

    struct Holder {
        Subscription handle;
    };
    auto holder = std::make_unique<Holder>();
    bool ran = false;
    holder->handle = Subscription([&holder, &ran] {
        holder.reset();
        ran = true;
    });
    holder->handle.Dispose();
    EXPECT_TRUE(ran);
    EXPECT_EQ(holder, nullptr);
}

// Handlers join their group behind the ones already in it, whatever order
// the groups arrive in.
TEST(EventState, HandlersJoinTheEndOfTheirGroup) {
    Event<> e;
    std::vector<int> seen;
    std::vector<Subscription> handles;
    for (int group : {2, 0, 1, 0, 2, -1, 1})
        handles.push_back(e.Subscribe([&seen, group, n = handles.size()] { seen.push_back(group * 10 + int(n)); }, group));
    e.Raise();
    EXPECT_EQ(seen, (std::vector<int>{-5, 1, 3, 12, 16, 20, 24}));
}

// An event may end inside its own raise (a handler ends the object that owns
// it): the raise finishes on its snapshot, and handles kept elsewhere and the
// captures of the dying handlers may still dispose afterwards.
TEST(EventState, AnEventMayEndInsideItsOwnRaise) {
    auto e = std::make_unique<Event<int>>();
    std::vector<int> seen;
    Subscription outside;
    auto captured = std::make_shared<Subscription>();
    Subscription a = e->Subscribe([&](int x) {
        seen.push_back(x);
        e.reset();
    });
    Subscription b = e->Subscribe([&, captured](int x) { seen.push_back(x + 1); });
    *captured = e->Subscribe([&](int x) { seen.push_back(x + 2); });
    outside = e->Subscribe([&](int x) { seen.push_back(x + 3); });
    captured.reset();  // now owned by b's handler alone
    e->Raise(10);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 12, 13}));
    a.Dispose();
    b.Dispose();
    outside.Dispose();
}

// A list that grows past the first block, inside a raise and outside it,
// keeps group and subscription order through removals from its middle.
TEST(EventState, AGrowingListKeepsItsOrderThroughRaisesAndRemovals) {
    Event<> e;
    std::vector<int> seen;
    std::vector<Subscription> handles;
    Subscription grower = e.Subscribe([&] {
        if (handles.size() < 40)
            for (int i = 0; i < 20; ++i) {
                int n = int(handles.size());
                handles.push_back(e.Subscribe([&seen, n] { seen.push_back(n); }, n % 3));
            }
    }, -1);
    e.Raise();  // the raise under way sees only the grower
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(e.HandlerCount(), 21u);
    for (std::size_t i = 0; i < handles.size(); i += 2) handles[i].Dispose();
    e.Raise();
    std::vector<int> expected;
    for (int group = 0; group < 3; ++group)
        for (int n = 1; n < 20; n += 2)
            if (n % 3 == group) expected.push_back(n);
    // the grower added twenty more, after this raise's snapshot
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(e.HandlerCount(), 1u + 10u + 20u);
    grower.Dispose();
    handles.clear();
    EXPECT_TRUE(e.IsEmpty());
}
