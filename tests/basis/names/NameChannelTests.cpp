/*
 * Pins down the order in which the name event channels call their handlers. A handler is
 * subscribed together with a group, which GroupOf works out from the interfaces of the listening
 * object; a raise goes through the groups in a fixed order and, within one group, in order of
 * subscription. The later tests change a channel from inside a raise and dispose a handle after
 * its channel has been destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestItem.h"
#include "basis/names/NameChannels.h"
#include "basis/names/NameList.h"

using namespace Corvanta::Names;
using Corvanta::Base::Subscription;
using Corvanta::Names::Testing::TestItem;
using Strings = std::vector<std::string>;

namespace {

// Stand-ins for the result system's agents, which follow domains as they
// are added (after everyone else) and removed (before everyone else).
struct SubAddAgent : INamePostEventAgent, INameRangePostEventAgent, IIndexedNamePostEventAgent {};
struct SubRemoveAgent : INamePreEventAgent, INameRangePreEventAgent, IIndexedNamePreEventAgent {};
// An empty type is enough, since GroupOf goes by the interface; this one ranks after collections
// and before other listeners.
struct ReferenceAgent : INameChangeAgent {};
// Implements no agent interface, so GroupOf puts it among the ordinary listeners.
struct View {};

TEST(NameChannels, AgentsRunAfterAdditionsAndBeforeRemovals) {
    Strings calls;
    TestItem item("x");
    NameEventArgs args(&item);
    SubAddAgent add;
    SubRemoveAgent remove;
    View view;

    NamePostEventChannel post;
    auto a = post.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("A"); },
                            NamePostEventChannel::GroupOf(&view));
    // G goes in between A and B, so the expected A, B, G can't come from subscription order alone.
    auto g = post.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("G"); },
                            NamePostEventChannel::GroupOf(&add));
    auto b = post.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("B"); });
    post.Invoke(nullptr, args);
    EXPECT_EQ(calls, (Strings{"A", "B", "G"}));

    calls.clear();
    NamePreEventChannel pre;
    auto a2 = pre.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("A"); });
    auto g2 = pre.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("G"); },
                            NamePreEventChannel::GroupOf(&remove));
    // A null listener has no object to look at and nullptr has no class, so the type is spelled
    // out; it counts as ordinary and B runs after A.
    auto b2 = pre.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("B"); },
                            NamePreEventChannel::GroupOf<View>(nullptr));
    pre.Invoke(nullptr, args);
    EXPECT_EQ(calls, (Strings{"G", "A", "B"}));

    // An agent of one kind is an ordinary listener of the other.
    EXPECT_EQ(NamePreEventChannel::GroupOf(&add), NamePreEventChannel::Group::Ordinary);
    EXPECT_EQ(NameRangePostEventChannel::GroupOf(&add), NameRangePostEventChannel::Group::Agent);
    EXPECT_EQ(IndexedNamePreEventChannel::GroupOf(&remove),
              IndexedNamePreEventChannel::Group::Agent);
    // Recognised through a base pointer too.
    INamePostEventAgent* asBase = &add;
    // asBase is declared as a different agent interface from the one this channel looks for, so
    // the group has to be found from the object behind the pointer.
    EXPECT_EQ(IndexedNamePostEventChannel::GroupOf(asBase),
              IndexedNamePostEventChannel::Group::Agent);
}

TEST(NameChannels, RenamesReachCollectionsThenReferenceAgentsThenOthers) {
    NameList list;
    ReferenceAgent reference;
    View view;
    EXPECT_EQ(NameChangeChannel::GroupOf(&list), NameChangeChannel::Group::Collection);
    EXPECT_EQ(NameChangeChannel::GroupOf(&reference), NameChangeChannel::Group::ReferenceAgent);
    EXPECT_EQ(NameChangeChannel::GroupOf(&view), NameChangeChannel::Group::Other);

    Strings calls;
    NameChangeChannel channel;
    // Subscribed in the reverse of the expected order; the view names no group, which leaves it in
    // the last one.
    auto v = channel.Subscribe([&](void*, const NameChangeArgs&) { calls.push_back("view"); });
    auto r = channel.Subscribe([&](void*, const NameChangeArgs&) { calls.push_back("reference"); },
                               NameChangeChannel::GroupOf(&reference));
    auto l = channel.Subscribe([&](void*, const NameChangeArgs&) { calls.push_back("list"); },
                               NameChangeChannel::GroupOf(&list));
    TestItem item("x");
    channel.Invoke(nullptr, NameChangeArgs(&item, Name::FromText("x"), Name::FromText("y")));
    EXPECT_EQ(calls, (Strings{"list", "reference", "view"}));
}

TEST(NameChannels, RaiseWorksOnTheChannelAsItWasWhenItBegan) {
    NamePostEventChannel channel;
    EXPECT_TRUE(channel.IsEmpty());
    Strings calls;
    // Both handles are declared ahead of the first handler, which captures them by reference and
    // disposes or assigns them while it runs.
    Subscription late;
    Subscription second;
    auto first = channel.Subscribe([&](void*, const NameEventArgs&) {
        calls.push_back("first");
        second.Dispose();  // still called in this raise
        late = channel.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("late"); });
    });
    second = channel.Subscribe([&](void*, const NameEventArgs&) { calls.push_back("second"); });
    TestItem item("x");
    channel.Invoke(nullptr, NameEventArgs(&item));
    EXPECT_EQ(calls, (Strings{"first", "second"}));
    calls.clear();
    // Otherwise the next raise would run first again and subscribe another late handler. second
    // was dropped during the first raise, so late is all that remains.
    first.Dispose();
    channel.Invoke(nullptr, NameEventArgs(&item));
    EXPECT_EQ(calls, (Strings{"late"}));
    late.Dispose();
    EXPECT_TRUE(channel.IsEmpty());  // removing the only handler empties the channel
    late.Dispose();                  // twice: nothing
}

TEST(NameChannels, HandleOutlivingItsChannelIsHarmless) {
    Subscription s;
    {
        NamePostEventChannel channel;
        s = channel.Subscribe([](void*, const NameEventArgs&) {});
    }
    // The channel is already destroyed here, so Dispose must manage without it and still leave the
    // handle inactive.
    s.Dispose();
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
