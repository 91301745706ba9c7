// Building arrays from values, selecting entries, shape queries and item
// counts, with their refusals; map and lift2 with kept bounds; result
// source names.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "tests/translation/TranslationTestSupport.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/values/TranslationException.h"

namespace TranslationTests {
namespace {

namespace TV = T::TranslationValueModule;
using Corvanta::Base::IndexOutOfRangeException;
using S = std::string;

// Expects the translation error with exactly that message.
template <class F>
void ExpectTranslationError(F f, const std::string& message) {
    // An exception of another type is not caught here and fails the test by itself. Comparing
    // what() with a std::string compares the text, not the pointers.
    try {
        f();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const T::TranslationException& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// arr(-3, [A1(1,[x,y]), A1(5,[p,q,r,s])])
T::TranslationValue Ragged() {
    // Row -3 has two entries at indices 1 to 2 and row -2 has four at 5 to 8, so rows differ in
    // both length and bounds.
    return TV::arr(-3, {Array1<S>(1, {"x", "y"}), Array1<S>(5, {"p", "q", "r", "s"})});
}

TEST(ShapeTest, RowsKeepTheirOwnBounds) {
    const auto v = Ragged();
    ASSERT_TRUE(v.IsTranslationArray2());
    EXPECT_EQ(v.Array()->StartIndex(), -3);
    EXPECT_EQ(TV::lengthByDim(v, 0).ItemAs<std::int32_t>(), 2);
    // Queries for dimension 1 answer from the first row: length 2 and bounds 1 to 2, although the
    // other row has four entries.
    EXPECT_EQ(TV::lengthByDim(v, 1).ItemAs<std::int32_t>(), 2);
    EXPECT_EQ(TV::lowByDim(v, 1).ItemAs<std::int32_t>(), 1);
    EXPECT_EQ(TV::highByDim(v, 1).ItemAs<std::int32_t>(), 2);
    // The high bound is start + length - 1, here -3 + 2 - 1 = -2.
    EXPECT_EQ(TV::highByDim(v, 0).ItemAs<std::int32_t>(), -2);
    EXPECT_EQ(TV::card(v), 6);
    EXPECT_EQ(TV::nths(v, {-2, 5}).ItemAs<S>(), "p");
    EXPECT_EQ(TV::nths(v, {-3, 2}).ItemAs<S>(), "y");
    // Column 1 exists in row -3 but not in row -2, so an index is checked against the bounds of
    // the row it lands in.
    EXPECT_THROW(TV::nths(v, {-2, 1}), IndexOutOfRangeException);
    EXPECT_THROW(TV::nth(v, -4), IndexOutOfRangeException);
    // The row is shared, not copied.
    EXPECT_EQ(TV::nth(v, -2).Array().get(), v.Array()->Rows()[1].get());
    ExpectTranslationError([&] { TV::length(v); }, "Multi-dimensional array.");
    ExpectTranslationError([&] { TV::lengthByDim(v, 2); }, "Illegal array dimension.");
    ExpectTranslationError([&] { TV::lengthByDim(v, -1); }, "Illegal array dimension.");
    // The third index would have to go below a scalar, which is refused as a missing array, not as
    // a bad index.
    ExpectTranslationError([&] { TV::nths(v, {-2, 5, 0}); }, "Expected to see an array.");
    // With no indices there is nothing to descend into and the value itself is the answer.
    EXPECT_TRUE(TV::nths(v, {}) == v);
}

TEST(ShapeTest, RankOneQueries) {
    const auto v = TV::arr(-2, {Item(10), Item(20), Item(30)});
    EXPECT_EQ(TV::nth(v, -2).ItemAs<int>(), 10);
    EXPECT_EQ(TV::length(v).ItemAs<std::int32_t>(), 3);
    EXPECT_EQ(TV::low(v).ItemAs<std::int32_t>(), -2);
    // -2 + 3 - 1 = 0.
    EXPECT_EQ(TV::high(v).ItemAs<std::int32_t>(), 0);
    EXPECT_EQ(TV::card(v), 3);
    EXPECT_EQ(TV::card(Item(1)), 1);
    const auto empty = Array1<int>(4, {});
    EXPECT_EQ(TV::length(empty).ItemAs<std::int32_t>(), 0);
    // An empty array still has bounds: its high is 4 + 0 - 1 = 3, one below its low.
    EXPECT_EQ(TV::high(empty).ItemAs<std::int32_t>(), 3);
    ExpectTranslationError([&] { TV::lengthByDim(empty, 1); }, "Illegal array dimension.");
    for (auto q : {&TV::length, &TV::low, &TV::high})
        ExpectTranslationError([&] { q(Item(1)); }, "Expected to see an array.");
    ExpectTranslationError([&] { TV::nth(Item(1), 0); }, "Expected to see an array.");
    ExpectTranslationError([&] { TV::lowByDim(Item(1), 0); }, "Expected to see an array.");
}

// To answer for dimension 1 a query must step into a first row, and hollow has none. Dimension 0
// needs no such step, so its bounds 7 and 6 are still known.
TEST(ShapeTest, ZeroLengthIsSeenBeforeTheSignOfTheDimension) {
    const auto emptyRank3 = TV::arr(0, {TV::arr(0, {Array1<int>(0, {})})});
    const auto hollow = Rows(7, {});  // a rank-2 record without rows
    EXPECT_EQ(TV::lowByDim(hollow, 0).ItemAs<std::int32_t>(), 7);
    EXPECT_EQ(TV::highByDim(hollow, 0).ItemAs<std::int32_t>(), 6);
    ExpectTranslationError([&] { TV::lengthByDim(hollow, 1); }, "The array has zero length.");
    // The same -1 is an illegal dimension for an array that has rows. Here the missing row is
    // noticed first, and the test fixes that order.
    ExpectTranslationError([&] { TV::lengthByDim(hollow, -1); }, "The array has zero length.");
    // The two outer levels have one row each, so the query reaches the innermost array and reports
    // its length, 0. Dimension 3 would have to go one level further.
    EXPECT_EQ(TV::lengthByDim(emptyRank3, 2).ItemAs<std::int32_t>(), 0);
    ExpectTranslationError([&] { TV::lengthByDim(emptyRank3, 3); }, "Illegal array dimension.");
}

TEST(ShapeTest, IndexMinusStartIsComputedWithoutWrapping) {
    // In 32 bits, -2147483648 - 2147483646 wraps to 2: inside a length of 3.
    const auto v = TV::arr(2147483646, {Item(1), Item(2), Item(3)});
    EXPECT_THROW(TV::nth(v, INT_MIN), IndexOutOfRangeException);
    // 2147483647 - 2147483646 = 1, the second entry.
    EXPECT_EQ(TV::nth(v, 2147483647).ItemAs<int>(), 2);
    // The high bound, unlike the index check, does wrap: 2147483647 + 2 - 1 doesn't fit in 32 bits
    // and comes out as INT_MIN.
    EXPECT_EQ(TV::high(TV::arr(INT_MAX, {Item(1), Item(2)})).ItemAs<std::int32_t>(), INT_MIN);
}

TEST(ShapeTest, ArrRefusals) {
    ExpectTranslationError([] { TV::arr(0, {}); }, "The array has zero length.");
    ExpectTranslationError([] { TV::arr(0, {Item(1), Array1<int>(0, {1})}); },
                           "Cannot combine values of different types.");
    T::TranslationValue r4 = Array1<int>(0, {1});
    // Each pass wraps the value in one more dimension, so rank 1 becomes rank 4 after three
    // passes. r5 adds the last supported one.
    for (int i = 0; i < 3; ++i) r4 = TV::arr(0, {r4});
    const auto r5 = TV::arr(0, {r4});
    ASSERT_TRUE(r5.IsTranslationArray5());
    // The case check comes before the rank limit.
    ExpectTranslationError([&] { TV::arr(0, {r5, r4}); }, "Cannot combine values of different types.");
    // One row of rank 5 agrees with itself, so the type check passes and the rank limit is what
    // refuses it.
    ExpectTranslationError([&] { TV::arr(0, {r5}); }, "Unsupported array dimension.");
    ExpectTranslationError([] { TV::toItem(Array1<int>(0, {1})); }, "Expected to see a scalar item.");
    EXPECT_EQ(TV::toItemAs<int>(Item(5)), 5);
    // The record builders refuse a value of the wrong rank.
    ExpectTranslationError([&] { T::ArrayModule::arr(5, 0, {Rows(0, {Array1<int>(0, {})})}); },
                           "Expected to see a 4D-array.");
    ExpectTranslationError([&] { T::ArrayModule::arr(2, 0, {Array1<int>(0, {}), Item(1)}); },
                           "Expected to see an array.");
}

TEST(ShapeTest, StructuralEqualityOrderAndHash) {
    EXPECT_TRUE(Array1<int>(1, {1, 2}) == Array1<int>(1, {1, 2}));
    EXPECT_EQ(Array1<int>(1, {1, 2}).Hash(), Array1<int>(1, {1, 2}).Hash());
    // The bounds take part in equality, so the same items from another start index make a
    // different value.
    EXPECT_FALSE(Array1<int>(0, {1, 2}) == Array1<int>(1, {1, 2}));
    // NaN counts as equal to itself here, unlike with the == of doubles, so a value that contains
    // it still equals its own copy.
    EXPECT_TRUE(Item(std::nan("")) == Item(std::nan("")));
    // The order looks at the kind first: a scalar comes before an array whatever it holds. Next a
    // lower rank comes before a higher one, even when its start index and items are larger. Within
    // one rank the start index decides before the items, so 5 at index 0 precedes 0 at index 1.
    EXPECT_LT(Item(99).CompareTo(Array1<int>(0, {})), 0);
    EXPECT_GT(Rows(0, {Array1<int>(0, {})}).CompareTo(Array1<int>(5, {9})), 0);
    EXPECT_LT(Array1<int>(0, {5}).CompareTo(Array1<int>(1, {0})), 0);
}

TEST(ShapeTest, MapKeepsEveryBoundAndVisitsRowMajor) {
    const auto v = Ragged();
    std::vector<S> seen;
    const auto m = TV::mapOf<S>(
        [&](const S& s) {
            seen.push_back(s);
            return static_cast<std::int32_t>(s[0]);
        },
        v);
    // The function records what it sees, so this shows the order of the calls and also that each
    // item is visited once.
    EXPECT_EQ(seen, (std::vector<S>{"x", "y", "p", "q", "r", "s"}));
    EXPECT_EQ(m.Array()->StartIndex(), -3);
    EXPECT_EQ(m.Array()->Rows()[1]->StartIndex(), 5);
    // The result has row nodes of its own, while its bounds are those of the source. Index 8 in
    // the row that starts at 5 is the fourth entry, s.
    EXPECT_NE(m.Array()->Rows()[0].get(), v.Array()->Rows()[0].get());
    EXPECT_EQ(TV::nths(m, {-2, 8}).ItemAs<std::int32_t>(), 's');
    int calls = 0;
    const auto e = TV::mapOf<int>([&](int x) { return ++calls + x; }, Array1<int>(3, {}));
    // An empty array has no item to map, so the function isn't called, yet the start index 3 is
    // kept.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.Array()->StartIndex(), 3);
}

TEST(ShapeTest, Lift2ChecksShapesAsItGoes) {
    auto sub = [](int a, int b) { return a - b; };
    // Subtraction shows which argument comes first: 2 - 5 = -3, where swapped arguments would give
    // 3.
    EXPECT_EQ((TV::lift2Of<int, int>(sub, Item(2), Item(5)).ItemAs<int>()), -3);
    ExpectTranslationError([&] { TV::lift2Of<int, int>(sub, Item(1), Array1<int>(0, {1})); },
                           "Expected to see the both arguments of the same dimension.");
    ExpectTranslationError([&] { TV::lift2Of<int, int>(sub, Array1<int>(0, {1}), Item(1)); },
                           "Expected to see the both arguments of the same dimension.");
    // Both arrays have two items, but one starts at 0 and the other at 1. Equal lengths aren't
    // enough; the bounds must agree too.
    ExpectTranslationError([&] { TV::lift2Of<int, int>(sub, Array1<int>(0, {1, 2}), Array1<int>(1, {1, 2})); },
                           "Expected to see two arrays of the same dimension.");
    ExpectTranslationError([&] { TV::lift2Of<int, int>(sub, Array1<int>(0, {1, 2, 3}), Array1<int>(0, {1, 2})); },
                           "Expected to see two arrays of the same dimension.");
    int calls = 0;
    auto counted = [&](int a, int b) {
        ++calls;
        return a - b;
    };
    // The first rows of x and y match, while the second have one and two items. Shapes are
    // compared row by row during the work, so the mismatch comes to light after the first rows
    // have been combined.
    const auto x = Rows(0, {Array1<int>(0, {1, 2}), Array1<int>(0, {3})});
    const auto y = Rows(0, {Array1<int>(0, {1, 1}), Array1<int>(0, {3, 4})});
    ExpectTranslationError([&] { TV::lift2Of<int, int>(counted, x, y); },
                           "Expected to see two arrays of the same dimension.");
    EXPECT_EQ(calls, 2);  // the first rows were combined before the mismatch
    const auto ok = TV::lift2Of<int, int>(sub, x, Rows(0, {Array1<int>(0, {1, 1}), Array1<int>(0, {1})}));
    // Item by item: 1 - 1 = 0, 2 - 1 = 1 and 3 - 1 = 2.
    EXPECT_TRUE(ok == Rows(0, {Array1<int>(0, {0, 1}), Array1<int>(0, {2})}));
}

TEST(ShapeTest, ResultSourcesAreNamedByIndex) {
    namespace R = Simulation::Zelmora::Results;
    std::vector<S> names;
    // Called for scalar items and not for rows, so names collects one full path per item, in
    // row-major order.
    auto itemSource = [&](const S& name, const T::Item&, const R::ResultId& id) {
        names.push_back(name);
        return R::ResultSourceModule::Empty(name, id);
    };
    const auto v = TV::arr(1, {Array1<int>(5, {1, 2}), Array1<int>(-2, {3})});
    const auto id = R::ResultId::NewTimeId();
    const auto source = TV::resultSource("x", v, id, itemSource);
    // Each level adds its real index, not its position: the second row is .[2] because the outer
    // array starts at 1, and its one item is .[-2].
    EXPECT_EQ(names, (std::vector<S>{"x.[1].[5]", "x.[1].[6]", "x.[2].[-2]"}));
    ASSERT_TRUE(source.IsResultArraySource());
    const auto* array = dynamic_cast<const R::BasicResultArray*>(source.Array().get());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Name(), "x");
    // An array source keeps the subscripts of its own level only. The rows hold theirs, as the
    // check of the second row shows below.
    EXPECT_EQ(*array->Subscript(), (std::vector<S>{".[1]", ".[2]"}));
    EXPECT_TRUE(array->Id() == id);
    const auto items = array->Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Array()->Name(), "x.[1]");
    const auto* row = dynamic_cast<const R::BasicResultArray*>(items[1].Array().get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(*row->Subscript(), (std::vector<S>{".[-2]"}));
    names.clear();
    TV::resultSource("y", Item(1), id, itemSource);
    // A scalar adds no subscript, so its source has the plain name.
    EXPECT_EQ(names, (std::vector<S>{"y"}));
}

}  // namespace
}  // namespace TranslationTests
