// Arrays of one to five dimensions with lower bounds: structural equality,
// ordering and hashing, plain and with comparers, and the text form.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "ResultTestSupport.h"
#include "basis/base/InvalidCastException.h"
#include "simulation/Simulation.Zelmora.Results/ResultsArray.h"
#include "simulation/Simulation.Zelmora/Ref.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Zelmora = Simulation::Zelmora;
using Zelmora::Results::Array1;
using Zelmora::Results::Array2;
using Zelmora::Results::Array3;
using Zelmora::Results::Array5;

namespace {

using A1 = Array1<int>;

TEST(ResultsArrayTest, EqualityAndOrderingOfOneDimension) {
    struct Case {
        A1 a;
        A1 b;
        int order;  // sign of a compared with b
    };
    // The third row shows that length beats content: three elements against two gives 1, although
    // 1 is less than 9.
    const Case cases[] = {
        {A1(1, {5, 6}), A1(1, {5, 6}), 0},
        {A1(0, {5, 6}), A1(1, {5, 6}), -1},    // the lower start index first
        {A1(1, {1, 2, 3}), A1(1, {9, 9}), 1},  // then the shorter array first
        {A1(1, {5, 6}), A1(1, {5, 7}), -1},    // then the first unequal pair
        {A1(3, {}), A1(3, {}), 0},             // empty arrays are allowed
        {A1(3, {}), A1(-3, {}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a == c.b, c.order == 0);
        EXPECT_EQ(c.a != c.b, c.order != 0);
        // CompareTo must give exactly -1, 0 or 1, since the result is checked for equality and not
        // just for its sign.
        EXPECT_EQ(c.a.CompareTo(std::any(c.b)), c.order);
        EXPECT_EQ(c.b.CompareTo(std::any(c.a)), -c.order);
        EXPECT_EQ(c.a < c.b, c.order < 0);
        if (c.order == 0) {
            EXPECT_EQ(c.a.Hash(), c.b.Hash());
        }
    }
}

TEST(ResultsArrayTest, RowsCompareInOrderEachByItsOwnStartIndexFirst) {
    // The first rows of all four arrays are equal, so the second row has to decide: against
    // lowerRow the start 0 is above -1 although 3 is below 9, and against laterRow the starts tie
    // and 3 is below 4.
    const Array2<int> a(1, {A1(0, {1, 2}), A1(0, {3})});
    const Array2<int> same(1, {A1(0, {1, 2}), A1(0, {3})});
    const Array2<int> lowerRow(1, {A1(0, {1, 2}), A1(-1, {9})});
    const Array2<int> laterRow(1, {A1(0, {1, 2}), A1(0, {4})});
    EXPECT_EQ(a, same);
    EXPECT_EQ(std::hash<Array2<int>>{}(a), std::hash<Array2<int>>{}(same));
    EXPECT_GT(a, lowerRow);  // the second row's start index decides before its elements
    EXPECT_LT(a, laterRow);
    // The outer start index decides before any row.
    EXPECT_LT(Array2<int>(0, {A1(9, {9})}), Array2<int>(1, {A1(0, {0})}));
}

// The built-in comparison holds NaN unequal to itself, so an array with one would differ from its
// own copy and could not be found again as a key.
TEST(ResultsArrayTest, NanEqualsNanAndOrdersFirst) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Array1<double> a(0, {nan, 1.0});
    const Array1<double> b(0, {nan, 1.0});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_EQ(a <=> b, std::weak_ordering::equivalent);
    // NaN comes before every number here, even one as low as -1e300.
    EXPECT_LT(Array1<double>(0, {nan}), Array1<double>(0, {-1e300}));
    // Both zeros are the same number.
    EXPECT_EQ(Array1<double>(0, {0.0}), Array1<double>(0, {-0.0}));
    // The two zeros differ in their bits but compare equal, so the hash must not depend on the
    // sign of a zero.
    EXPECT_EQ(Array1<double>(0, {0.0}).Hash(), Array1<double>(0, {-0.0}).Hash());
}

TEST(ResultsArrayTest, ObjectFormsTreatAbsentAndOtherTypes) {
    const A1 a(1, {5, 6});
    EXPECT_TRUE(a.Equals(std::any(A1(1, {5, 6}))));
    EXPECT_FALSE(a.Equals(std::any()));                         // absent
    // The numbers are the same, but an array of long is another type than an array of int, and no
    // conversion is tried.
    EXPECT_FALSE(a.Equals(std::any(Array1<long>(1, {5, 6}))));  // another type
    EXPECT_FALSE(a.Equals(std::any(5)));
    EXPECT_EQ(a.CompareTo(std::any()), 1);  // a present record orders after an absent one
    // Another type is simply unequal for Equals, but it has no place in the order, so CompareTo
    // throws.
    EXPECT_THROW(a.CompareTo(std::any(std::string("x"))), Corvanta::Base::InvalidCastException);
}

TEST(ResultsArrayTest, ComparersDecideForTheInnermostElements) {
    // Texts compared without regard to case, through two dimensions.
    auto lower = [](std::string s) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, and char may be signed.
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    auto eq = [&](const std::string& x, const std::string& y) { return lower(x) == lower(y); };
    // The comparer may return any negative or positive number, as string compare does; the array
    // still has to answer with -1 or 1.
    auto cmp = [&](const std::string& x, const std::string& y) {
        return lower(x).compare(lower(y));
    };
    // The hash must ignore case just as eq does, or arrays that are equal under eq would hash
    // differently.
    auto hash = [&](const std::string& x) { return std::hash<std::string>{}(lower(x)); };
    using S1 = Array1<std::string>;
    const Array2<std::string> a(0, {S1(1, {"Ab", "c"})});
    const Array2<std::string> b(0, {S1(1, {"aB", "C"})});
    const Array2<std::string> c(0, {S1(1, {"ab", "d"})});
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.Equals(b, eq));
    EXPECT_EQ(a.Hash(hash), b.Hash(hash));
    EXPECT_EQ(a.CompareTo(b, cmp), 0);
    EXPECT_EQ(a.CompareTo(c, cmp), -1);
    EXPECT_EQ(c.CompareTo(a, cmp), 1);
    // The comparer decides only about elements: the texts match, but the outer start indexes 0 and
    // 1 differ.
    EXPECT_FALSE(a.Equals(Array2<std::string>(1, {S1(1, {"Ab", "c"})}), eq));
}

TEST(ResultsArrayTest, ElementsWithoutEqualityUseComparers) {
    // References compare by identity through a comparer of the caller's.
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, ResultTestSupport::MakeSpecs());
    const auto r1 = Zelmora::Ref<int>::Create(0)(run);
    const auto r2 = Zelmora::Ref<int>::Create(0)(run);
    // Both references hold 0, so comparing contents would make the swapped arrays below equal.
    // Comparing the read computations tells the references apart.
    auto same = [](const Zelmora::Ref<int>& x, const Zelmora::Ref<int>& y) {
        return x.Read() == y.Read();
    };
    const Array1<Zelmora::Ref<int>> a(0, {r1, r2});
    EXPECT_TRUE(a.Equals(Array1<Zelmora::Ref<int>>(0, {r1, r2}), same));
    EXPECT_FALSE(a.Equals(Array1<Zelmora::Ref<int>>(0, {r2, r1}), same));
    EXPECT_EQ(a.StartIndex(), 0);
    EXPECT_EQ(a.Array().size(), 2u);
}

// Plain forms exist where the elements have them; entities held by pointer
// compare by identity but are not ordered by address.
static_assert(std::equality_comparable<Array1<std::shared_ptr<int>>>);
// A shared pointer does have an order of its own, by address. The array must leave it out, or its
// order would vary from one execution to the next.
static_assert(!std::three_way_comparable<Array1<std::shared_ptr<int>>>);
// A reference has no equality, and its lack has to show through both dimensions instead of failing
// only when two arrays are compared.
static_assert(!std::equality_comparable<Array2<Zelmora::Ref<int>>>);
static_assert(std::three_way_comparable<Array3<std::string>>);

TEST(ResultsArrayTest, FiveDimensionsNestAndHashAsASetKey) {
    auto make = [](int x) {
        // From the outside in, the start indexes are 1, 0, 2, -1 and 4, with one element at each
        // level down to the pair x, x + 1. Only that pair differs between calls, so comparing and
        // hashing must reach the innermost level.
        return Array5<int>(1, {Array5<int>::ElementType(
                                  0, {Array3<int>(2, {Array2<int>(-1, {A1(4, {x, x + 1})})})})});
    };
    EXPECT_EQ(make(1), make(1));
    EXPECT_LT(make(1), make(2));
    std::unordered_set<Array5<int>> set{make(1), make(1), make(2)};
    EXPECT_EQ(set.size(), 2u);
    // Four steps inwards lead from five dimensions to one, whose start index is 4.
    EXPECT_EQ(make(7).Array()[0].Array()[0].Array()[0].Array()[0].StartIndex(), 4);
}

TEST(ResultsArrayTest, TextListsStartIndexAndArrayNested) {
    EXPECT_EQ(A1(1, {5, 6}).ToString(), "{ StartIndex = 1; Array = [|5; 6|] }");
    EXPECT_EQ(Array1<double>(0, {}).ToString(), "{ StartIndex = 0; Array = [||] }");
    // Texts are quoted inside the array form, and an inner array is written out in full with its
    // own start index.
    EXPECT_EQ(Array2<std::string>(-1, {Array1<std::string>(0, {"a"})}).ToString(),
              "{ StartIndex = -1; Array = [|{ StartIndex = 0; Array = [|\"a\"|] }|] }");
    EXPECT_EQ(Array1<bool>(0, {true, false}).ToString(),
              "{ StartIndex = 0; Array = [|true; false|] }");
}

TEST(ResultsArrayTest, CopiesShareTheirElements) {
    const A1 a(0, std::vector<int>(1000, 3));
    const A1 b = a;
    // Equal addresses show that a copy refers to the same storage, so copying does not copy the
    // thousand elements.
    EXPECT_EQ(&a.Array(), &b.Array());
}

}  // namespace
