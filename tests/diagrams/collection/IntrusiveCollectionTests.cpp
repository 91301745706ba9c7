/*
 * Exercises a doubly linked collection whose links and membership tag live inside the elements,
 * reached through virtual accessors. Two subclasses map those accessors to separate sets of fields
 * in Item, so one item can belong to both kinds at once. The fixture owns the items and the
 * collection only points at them. A version number changes with the contents, and enumerations
 * compare it to detect changes made under them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/collection/IntrusiveCollection.h"

namespace Corvanta::Diagrams::Collections {
namespace {

struct Item {
    std::string name;
    Item* succ = nullptr;
    Item* prev = nullptr;
    bool tag = false;
    // A second set of links, for a second kind of collection.
    Item* succ2 = nullptr;
    Item* prev2 = nullptr;
    bool tag2 = false;
};

class Items : public IntrusiveCollection<Item> {
protected:
    Item* Succ(const Item& e) const override { return e.succ; }
    Item* Prev(const Item& e) const override { return e.prev; }
    bool Tag(const Item& e) const override { return e.tag; }
    void SetSucc(Item& e, Item* s) const override { e.succ = s; }
    void SetPrev(Item& e, Item* p) const override { e.prev = p; }
    // The setters are const because they write to the element and leave the collection object
    // itself untouched.
    void SetTag(Item& e, bool t) const override { e.tag = t; }
};

class OtherItems : public IntrusiveCollection<Item> {
protected:
    Item* Succ(const Item& e) const override { return e.succ2; }
    Item* Prev(const Item& e) const override { return e.prev2; }
    bool Tag(const Item& e) const override { return e.tag2; }
    void SetSucc(Item& e, Item* s) const override { e.succ2 = s; }
    void SetPrev(Item& e, Item* p) const override { e.prev2 = p; }
    void SetTag(Item& e, bool t) const override { e.tag2 = t; }
};

std::string Names(const Items& items) {
    std::string out;
    for (Item* e : items) out += e->name;
    return out;
}

class IntrusiveCollectionTest : public ::testing::Test {
protected:
    // The items are declared before the collection, so they are destroyed after it and outlive the
    // pointers it holds.
    Item a{"a"}, b{"b"}, c{"c"};
    Items items;
};

TEST_F(IntrusiveCollectionTest, AddAndRemoveKeepTheLinksBothWays) {
    items.AddRange(std::vector<Item*>{&a, &b, &c});
    EXPECT_EQ(Names(items), "abc");
    EXPECT_TRUE(items.Remove(b));
    EXPECT_EQ(a.succ, &c);
    EXPECT_EQ(c.prev, &a);
    EXPECT_EQ(b.succ, nullptr);
    EXPECT_EQ(b.prev, nullptr);
    EXPECT_FALSE(items.Contains(b));
    // A removal that finds nothing must leave the version alone, since a changed version makes
    // running enumerations fail.
    std::uint32_t version = items.Version();
    EXPECT_FALSE(items.Remove(b));
    EXPECT_EQ(items.Version(), version);
    EXPECT_TRUE(items.Remove(a));
    EXPECT_EQ(items.First(), &c);
    EXPECT_EQ(items.Last(), &c);
    EXPECT_EQ(c.prev, nullptr);
    EXPECT_TRUE(items.Remove(c));
    EXPECT_EQ(items.First(), nullptr);
    EXPECT_EQ(items.Last(), nullptr);
    EXPECT_EQ(items.Count(), 0u);
}

TEST_F(IntrusiveCollectionTest, TwoKindsOfCollectionUseTheirOwnLinks) {
    OtherItems other;
    items.AddRange(std::vector<Item*>{&a, &b});
    // The opposite order makes any sharing of links between the two collections visible.
    other.AddRange(std::vector<Item*>{&b, &a});
    items.Remove(a);
    EXPECT_EQ(Names(items), "b");
    EXPECT_TRUE(other.Contains(a));
    EXPECT_EQ(other.First(), &b);
    EXPECT_EQ(other.Last(), &a);
}

TEST_F(IntrusiveCollectionTest, ModifyingDuringAnEnumerationFailsOnItsNextStep) {
    items.AddRange(std::vector<Item*>{&a, &b, &c});
    try {
        // The collection is both the source and the target here. Removing a changes the version,
        // the next step of the enumeration throws, and b and c stay.
        items.RemoveRange(items);
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The collection was modified");
    }
    EXPECT_EQ(Names(items), "bc");

    auto later = items.Enumerate();
    // The enumeration took its version before this, so it fails as soon as begin is called. The
    // order is now b, c, a.
    items.Add(a);
    EXPECT_THROW(later.begin(), Base::InvalidOperationException);

    // An enumeration that has reached its end is not checked again.
    auto it = items.begin();
    ++it;
    ++it;
    // Two steps have brought the iterator to a, the last item. Its removal changes the version,
    // yet the next step reaches the end without throwing.
    items.Remove(a);
    ++it;
    EXPECT_TRUE(it == items.end());
}

TEST_F(IntrusiveCollectionTest, ClearUnlinksEverythingAndCopyToWritesInOrder) {
    items.AddRange(std::vector<Item*>{&a, &b, &c});
    std::vector<Item*> out(5, nullptr);
    items.CopyTo(out, 1);
    EXPECT_EQ(out, (std::vector<Item*>{nullptr, &a, &b, &c, nullptr}));
    // Three items from index 3 need six places, and the vector has five.
    EXPECT_THROW(items.CopyTo(out, 3), Base::ArgumentException);
    items.Clear();
    EXPECT_EQ(items.Count(), 0u);
    // The items in the middle must be unlinked too, not only the ends of the chain.
    for (Item* e : {&a, &b, &c}) {
        EXPECT_FALSE(e->tag);
        EXPECT_EQ(e->succ, nullptr);
        EXPECT_EQ(e->prev, nullptr);
    }
}

TEST(CollectionExtensionsTest, RemoveRangeRemovesFirstOccurrences) {
    std::vector<std::string> list{"x", "y", "x"};
    // Only one of the two "x" entries goes, and "z", which is not in the list, is passed over.
    Extensions::RemoveRange(list, std::vector<std::string>{"x", "z"});
    EXPECT_EQ(list, (std::vector<std::string>{"y", "x"}));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Collections
