/*
 * Checks the numbered lists that chain units together, and the channel that keeps handlers under a
 * key and calls them. Units made through GraphTest already sit in the system's list 0, so the list
 * tests mostly use number 1 for lists of their own. The channel tests work on a bare handler
 * store, except the last, which goes through a unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GraphFakes.h"
#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "lang/computations/CompUnitChannel.h"
#include "lang/computations/SystemUnit.h"

namespace Corvanta::Lang::Computations {
namespace {

using Testing::GraphTest;

TEST(SystemUnitListTest, AddTwiceKeepsOneAndASecondListOfTheSameNumberFails) {
    GraphTest g;
    CompUnit& a = g.Unit("a");
    CompUnit& b = g.Unit("b");
    // Created units are in the system's list of number 0 already.
    SystemUnitList other0(0);
    // `other0` is empty, yet it refuses the unit: what counts is whether the unit is in some list
    // of that number.
    EXPECT_THROW(other0.Add(a), Base::InvalidOperationException);
    SystemUnitList list1(1);
    SystemUnitList other1(1);
    list1.Add(a);
    list1.Add(a);
    EXPECT_EQ(list1.Count(), 1);
    EXPECT_THROW(other1.Add(a), Base::InvalidOperationException);
    EXPECT_TRUE(g.system.UnitList().Contains(a));  // one list of each number at a time
    // `b` is in list 0 only. Removing a unit the list does not hold is an error, not a silent
    // no-op.
    EXPECT_THROW(list1.Remove(b), Base::InvalidOperationException);
    list1.Remove(a);
    EXPECT_EQ(list1.Count(), 0);
    EXPECT_EQ(list1.First(), nullptr);
    EXPECT_EQ(list1.Last(), nullptr);
    // The numbers used here are 0 and 1; 2 is refused on construction, as it is by GetList.
    EXPECT_THROW(SystemUnitList(2), Base::ArgumentException);
}

TEST(SystemUnitListTest, EnumeratingAChangedListFailsTheVersionAssertion) {
    GraphTest g;
    CompUnit& a = g.Unit("a");
    CompUnit& b = g.Unit("b");
    SystemUnitList list(1);
    list.Add(a);
    // The enumerator remembers the list's version. The Add below changes it, so the next MoveNext
    // throws rather than walk a changed list.
    auto e = list.Enumerate();
    ASSERT_TRUE(e.MoveNext());
    list.Add(b);
    try {
        e.MoveNext();
        FAIL() << "no assertion";
    } catch (const Base::AssertionException& ex) {
        // The message is the text of the asserted condition, so renaming its parts would change
        // it.
        EXPECT_STREQ(ex.what(), "version == list.Version");
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(SystemUnitListTest, SystemAndDomainListsHoldTheCreatedUnitsInOrder) {
    GraphTest g;
    CompUnit& a = g.Unit("a");
    CompUnit& b = g.Unit("b");
    const auto sys = g.system.Units().ToVector();
    ASSERT_EQ(sys.size(), 2u);
    EXPECT_EQ(sys[0], &a);
    EXPECT_EQ(sys[1], &b);
    EXPECT_EQ(g.system.RootDomain().Units().ToVector(), sys);
    // The links are reached through SystemUnit, while the graph hands out CompUnit references,
    // hence the cast.
    auto* su = dynamic_cast<SystemUnit*>(&a);
    ASSERT_NE(su, nullptr);
    // The argument is the number of the list: in list 0 the unit after `a` is `b`.
    EXPECT_EQ(su->GetSuccedent(0), &b);
    EXPECT_THROW(su->GetList(2), Base::ArgumentException);
}

TEST(CompUnitChannelTest, HandlersUnderOneKeyRunInOrderAndKindsDoNotMix) {
    GraphTest g;
    CompUnit& a = g.Unit("a");
    CompUnit& b = g.Unit("b");
    // The store starts as null and is passed by reference, so the first Add creates it.
    std::unique_ptr<CompUnitHandlerStore> store;
    std::vector<std::string> log;
    CompUnitChannel::Add(store, CompUnitKey::OutputAdded,
                         CompUnitLinker([&](CompObject&, CompUnit& i, CompUnit& u) {
                             log.push_back("1:" + i.Name() + u.Name());
                         }));
    CompUnitChannel::Add(store, CompUnitKey::OutputAdded,
                         CompUnitLinker([&](CompObject&, CompUnit& i, CompUnit& u) {
                             log.push_back("2:" + i.Name() + u.Name());
                         }));
    // The first `a` is the sender, which the handlers ignore; the next two arguments are their i
    // and u, giving "ab".
    CompUnitChannel::Invoke(store.get(), CompUnitKey::OutputAdded, a, a, b);
    EXPECT_EQ(log, (std::vector<std::string>{"1:ab", "2:ab"}));
    // The first Add fixes the kind of handler for a key, so a one-unit handler is refused under a
    // key that holds linkers.
    EXPECT_THROW(CompUnitChannel::Add(store, CompUnitKey::OutputAdded,
                                      CompUnitHandler([](CompObject&, CompUnit&) {})),
                 Base::InvalidCastException);
    // A unit handler under a linker key is not called by the other form.
    CompUnitChannel::Invoke(store.get(), CompUnitKey::OutputAdded, a, a);
    EXPECT_EQ(log.size(), 2u);
}

TEST(CompUnitChannelTest, InvokingAMissingKeyAllocatesNothing) {
    GraphTest g;
    CompUnit& a = g.Unit("a");
    std::unique_ptr<CompUnitHandlerStore> store;
    CompUnitChannel::Add(store, CompUnitKey::Created,
                         CompUnitHandler([](CompObject&, CompUnit&) {}));
    // Counting starts after the Add above, which allocates. The four calls below cover a null
    // store, an absent key and a key whose handler does run.
    Testing::AllocationCounter counter;
    CompUnitChannel::Invoke(nullptr, CompUnitKey::Removed, a, a, a);
    CompUnitChannel::Invoke(nullptr, CompUnitKey::Removed, a, a);
    CompUnitChannel::Invoke(store.get(), CompUnitKey::Removed, a, a);
    CompUnitChannel::Invoke(store.get(), CompUnitKey::Created, a, a);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(CompUnitChannelTest, UnitHandlersRunInTheFanOutOfNotifications) {
    // The built-in units rely on their unit handlers: the fan-out calls them.
    GraphTest g;
    CompUnit& a = g.Unit("a");
    int calls = 0;
    a.AddHandler(CompUnitKey::LevelChanging, CompUnitHandler([&](CompObject&, CompUnit& u) {
                     EXPECT_EQ(&u, &a);
                     ++calls;
                 }));
    // Changing the level must call the handler exactly once, with the unit itself as its argument.
    a.SetLevel(CompLevel::Iterant);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
