/*
 * Checks a set that files named items by family and number and keeps their names unique. An added
 * duplicate is renamed to a free number, and later renames of held items are probed against the
 * set and refiled, so that lookup and enumeration match the current names. Events are raised after
 * the filing is done, and a failed range leaves the set as it was. The last test checks on its own
 * the sector that keeps the largest number of a family.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestItem.h"
#include "basis/base/Errors.h"
#include "basis/names/Culture.h"
#include "basis/names/NameSet.h"

using namespace Corvanta::Names;
using Corvanta::Base::InvalidOperationException;
using Corvanta::Base::Subscription;
using Corvanta::Names::Testing::Item;
using Strings = std::vector<std::string>;

namespace {

// Lists the names in the order in which the set enumerates them, so comparing the result checks
// contents and order together.
Strings Texts(const NameSet& set) {
    Strings s;
    for (const auto& i : set.Items()) s.push_back(i->GetName().Text());
    return s;
}

// Makes a separate item for each text, so repeated texts give distinct items with equal names.
std::vector<std::shared_ptr<INamed>> Items(const Strings& texts) {
    std::vector<std::shared_ptr<INamed>> out;
    for (const auto& t : texts) out.push_back(Item(t));
    return out;
}

// One example: the names already in the set, the name of the item added next, and the name that
// item must end up with.
struct DuplicateCase {
    Strings held;
    std::string added;
    std::string expected;
};

class NameSetDuplicates : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(NameSetDuplicates, DuplicateTakesTheNextNumberAboveTheFamilysLargest) {
    NameSet set;
    // The held names go in as a range of their own, so the family's largest number is known before
    // the item under test arrives.
    set.AddRange(Items(GetParam().held));
    auto item = Item(GetParam().added);
    set.AddRange({item});
    EXPECT_EQ(item->GetName().Text(), GetParam().expected);
    EXPECT_EQ(set.Find(item->GetName()), item);
    EXPECT_EQ(set.Count(), GetParam().held.size() + 1);
}

// The new number is the largest plus one, but at least 2: an unnumbered "Tank" is followed by
// "Tank 2", not "Tank 1". With 5 and 2 held the result is 6. A name that does not clash is left
// alone.
INSTANTIATE_TEST_SUITE_P(Examples, NameSetDuplicates,
                         ::testing::Values(DuplicateCase{{"Tank"}, "Tank", "Tank 2"},
                                           DuplicateCase{{"Tank", "Tank 2"}, "Tank", "Tank 3"},
                                           DuplicateCase{{"Tank 5", "Tank 2"}, "Tank 5", "Tank 6"},
                                           DuplicateCase{{"Tank 1"}, "Tank 1", "Tank 2"},
                                           DuplicateCase{{"Valve"}, "Tank", "Tank"}));

TEST(NameSet, OneRangeNumbersItsOwnDuplicatesInTurn) {
    NameSet set;
    auto items = Items({"Tank", "Tank", "Tank"});
    set.AddRange(items);
    // An item is filed before the next one is checked, so the second Tank becomes 2 and the third
    // sees 2 as the largest and becomes 3.
    EXPECT_EQ(Texts(set), (Strings{"Tank", "Tank 2", "Tank 3"}));
}

TEST(NameSet, HolesAreNotRefilled) {
    NameSet set;
    auto items = Items({"Tank", "Tank 2", "Tank 3"});
    set.AddRange(items);
    set.RemoveRange({items[1]});
    auto next = Item("Tank");
    set.AddRange({next});
    // Number 2 is free, but the largest is still 3, so the next is 4.
    EXPECT_EQ(next->GetName().Text(), "Tank 4");
    // Once the largest goes, the next number comes from what is left.
    set.RemoveRange({next, items[2]});
    auto again = Item("Tank");
    set.AddRange({again});
    // Just the unnumbered Tank remains, so numbering starts at 2 again.
    EXPECT_EQ(again->GetName().Text(), "Tank 2");
}

TEST(NameSet, EnumeratesByFamilyThenNumber) {
    NameSet set;
    set.AddRange(Items({"Valve", "Tank 10", "Tank", "Tank 2"}));
    // Within a family the numbers sort by value, and the unnumbered name comes first.
    EXPECT_EQ(Texts(set), (Strings{"Tank", "Tank 2", "Tank 10", "Valve"}));
}

TEST(NameSet, EmptiedFamilyGoesAndComesBackUnchanged) {
    NameSet set;
    auto tank = Item("Tank");
    set.AddRange({tank});
    set.RemoveRange({tank});
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_FALSE(set.Contains(Name::FromText("Tank")));
    auto again = Item("Tank");
    set.AddRange({again});
    EXPECT_EQ(again->GetName().Text(), "Tank");
}

TEST(NameSet, RangeEventsCarryTheCollectionAfterEveryItemWasFiled) {
    NameSet set;
    auto items = Items({"a", "b"});
    Strings log;
    auto s1 = set.RangeAdded([&](void* sender, const NameRangeEventArgs& e) {
        EXPECT_EQ(sender, &set);
        // The count is read inside the handler: 2 after adding and 0 after removing show that the
        // event comes once for the whole range, not between items.
        log.push_back("added " + std::to_string(e.Range().size()) + " count " +
                      std::to_string(set.Count()));
        EXPECT_EQ(e.Range()[0], items[0].get());
    });
    auto s2 = set.RangeRemoved([&](void*, const NameRangeEventArgs& e) {
        log.push_back("removed " + std::to_string(e.Range().size()) + " count " +
                      std::to_string(set.Count()));
    });
    set.AddRange(items);
    set.RemoveRange(items);
    EXPECT_EQ(log, (Strings{"added 2 count 2", "removed 2 count 0"}));
}

TEST(NameSet, RenamesAreProbedAgainstTheOtherItemsAndRefiled) {
    NameSet set;
    auto tank = Item("Tank");
    auto valve = Item("Valve");
    set.AddRange({tank, valve});
    Strings log;
    auto p = set.NameProbing([&](void* sender, NameProbeArgs& e) {
        EXPECT_EQ(sender, &set);
        log.push_back("probing " + e.NewName().Text());
    });
    auto c = set.NameChanged([&](void*, const NameChangeArgs& e) {
        log.push_back("changed " + e.NewName().Text() + " found " +
                      std::to_string(set.Find(e.NewName()) != nullptr));
    });

    // Valve is taken, so the set refuses the rename. The item silently keeps its name, and the set
    // raises no probing event for the refused name, as the log below shows.
    tank->SetName(Name::FromText("Valve"));
    EXPECT_EQ(tank->GetName().Text(), "Tank");
    tank->SetName(Name::FromText("Valve 2"));
    // "found 1" means that the item can already be found under its new name when the change is
    // announced.
    EXPECT_EQ(log, (Strings{"probing Valve 2", "changed Valve 2 found 1"}));
    EXPECT_EQ(Texts(set), (Strings{"Valve", "Valve 2"}));
    EXPECT_EQ(set.Find(Name::FromText("Tank")), nullptr);
    // The refiled item leaves the set under its new name.
    set.RemoveRange({tank});
    EXPECT_EQ(Texts(set), (Strings{"Valve"}));
}

TEST(NameSet, ItemThatRefusesItsFreeNumberIsNotFiledUnderIt) {
    NameSet set;
    auto first = Item("Tank");
    set.AddRange({first});
    auto other = Item("Pump");
    auto stubborn = Item("Tank");
    // Refuses whatever name is proposed, including the free number that the set would give this
    // item.
    auto refuse = stubborn->NameProbing([](void*, NameProbeArgs& e) { e.SetIsAccepted(false); });
    int ranges = 0;
    auto r = set.RangeAdded([&](void*, const NameRangeEventArgs&) { ++ranges; });

    // Pump could be filed, but the second item needs "Tank 2" and refuses it. The whole range then
    // fails: Pump is not left in the set and no range event is raised.
    EXPECT_THROW(set.AddRange({other, stubborn}), InvalidOperationException);
    EXPECT_EQ(ranges, 0);
    EXPECT_EQ(Texts(set), (Strings{"Tank"}));
    EXPECT_EQ(stubborn->GetName().Text(), "Tank");
    // The item that kept the name is still the one filed under it.
    set.RemoveRange({stubborn});
    EXPECT_EQ(set.Find(Name::FromText("Tank")), first);
    set.RemoveRange({first});
    EXPECT_EQ(set.Count(), 0u);
}

TEST(NameSet, FamiliesThatCollateAsEqualStayApart) {
    // The tatweel is a letter that the collation ignores: "A\u0640B" and "AB"
    // compare as equal in the culture but are different names.
    const std::string stretched =
        "A\xD9\x80"
        "B";
    // A precondition for the rest: if the collation told the two apart, the test would show
    // nothing.
    ASSERT_EQ(Culture::Compare(Name::FromText(stretched).EncodedBase(),
                               Name::FromText("AB").EncodedBase()),
              0);
    NameSet set;
    auto a = Item(stretched);
    auto b = Item("AB");
    set.AddRange({a, b});
    // The names are different, so no number is added, although an order by collation alone would
    // take them for one family.
    EXPECT_EQ(b->GetName().Text(), "AB");
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.Find(Name::FromText("AB")), b);
    EXPECT_EQ(set.Find(Name::FromText(stretched)), a);
    set.RemoveRange({a});
    EXPECT_EQ(set.Find(Name::FromText("AB")), b);
}

TEST(NameSet, SectorMaxOfAnUnnumberedFamilyIsZero) {
    NameSet::NameSector sector;
    // The index -1 marks an unnumbered name. It must not lower the maximum below 0.
    sector.Add(-1, Item("Tank"));
    EXPECT_EQ(sector.MaxIndex(), 0);
    sector.Add(7, Item("Tank 7"));
    EXPECT_EQ(sector.MaxIndex(), 7);
    sector.Remove(7);
    EXPECT_EQ(sector.MaxIndex(), 0);
    // An occupied index throws instead of replacing the item that holds it.
    EXPECT_THROW(sector.Add(-1, Item("Tank")), Corvanta::Base::ArgumentException);
}

}  // namespace
