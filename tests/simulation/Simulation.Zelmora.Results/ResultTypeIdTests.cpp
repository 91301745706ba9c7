/*
 * Checks the ids of result types: their numbers and texts, the element type of an array id, their
 * order and their use as keys of a hash set. An array id holds another id, so the tests nest
 * arrays to see that printing, comparing and hashing go down through the levels. PrintTo makes
 * failed checks show an id as text, and GoogleTest finds it only because it is in the namespace of
 * the type.
 */
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

namespace Simulation::Zelmora::Results {
void PrintTo(const ResultTypeId& id, std::ostream* os) {
    *os << id.ToString();
}
}  // namespace Simulation::Zelmora::Results

using namespace Simulation::Zelmora::Results;
using T = ResultTypeId;

// Numbers and texts are written out by hand, so moving or renaming a case fails here; both the
// order and the hashes below rest on these numbers.
TEST(ResultTypeId, CasesKeepTheirNumbersAndNames) {
    struct Case {
        ResultTypeId id;
        std::int32_t tag;
        const char* text;
    };
    const Case cases[] = {
        {T::NewEmptyId(), 0, "EmptyId"},
        {T::NewIntId(), 1, "IntId"},
        {T::NewIntListId(), 2, "IntListId"},
        {T::NewIntSamplingStatsId(), 3, "IntSamplingStatsId"},
        {T::NewIntTimingStatsId(), 4, "IntTimingStatsId"},
        {T::NewDoubleId(), 5, "DoubleId"},
        {T::NewDoubleListId(), 6, "DoubleListId"},
        {T::NewDoubleSamplingStatsId(), 7, "DoubleSamplingStatsId"},
        {T::NewDoubleTimingStatsId(), 8, "DoubleTimingStatsId"},
        {T::NewStringId(), 9, "StringId"},
        {T::NewArrayId(T::NewDoubleId()), 10, "ArrayId DoubleId"},
        {T::NewSeparatorId(), 11, "SeparatorId"},
        {T::NewFiniteQueueId(), 12, "FiniteQueueId"},
        {T::NewInfiniteQueueId(), 13, "InfiniteQueueId"},
        {T::NewServerId(), 14, "ServerId"},
        {T::NewArrivalTimerId(), 15, "ArrivalTimerId"},
        {T::NewResourceId(), 16, "ResourceId"},
        {T::NewBlockQueueId(), 17, "BlockQueueId"},
        {T::NewFacilityId(), 18, "FacilityId"},
        {T::NewStorageId(), 19, "StorageId"},
        {T::NewLinkChainId(), 20, "LinkChainId"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(c.id.Tag()), c.tag);
        EXPECT_EQ(c.id.ToString(), c.text);
        // The hash of a plain id is its case number. An array id is left out because its element
        // type has a part in the hash too.
        if (!c.id.IsArrayId()) {
            EXPECT_EQ(c.id.Hash(), static_cast<std::size_t>(c.tag));
        }
    }
    // Only an element that is an array itself gets parentheses: "ArrayId DoubleId" has none, while
    // each further level adds a pair.
    EXPECT_EQ(T::NewArrayId(T::NewArrayId(T::NewIntId())).ToString(), "ArrayId (ArrayId IntId)");
    EXPECT_EQ(T::NewArrayId(T::NewArrayId(T::NewArrayId(T::NewEmptyId()))).ToString(),
              "ArrayId (ArrayId (ArrayId EmptyId))");
}

// Each call of ElementTypeId takes off one level, so two calls on an array of arrays of doubles
// reach the double id.
TEST(ResultTypeId, ArrayCarriesItsElementType) {
    const auto nested = T::NewArrayId(T::NewArrayId(T::NewDoubleId()));
    EXPECT_TRUE(nested.IsArrayId());
    EXPECT_EQ(nested.ElementTypeId(), T::NewArrayId(T::NewDoubleId()));
    EXPECT_TRUE(nested.ElementTypeId().ElementTypeId().IsDoubleId());
    // An id that is no array has no element to give and throws. The cast to void marks the result
    // as unused on purpose.
    EXPECT_THROW((void)T::NewDoubleId().ElementTypeId(), Corvanta::Base::InvalidOperationException);
}

TEST(ResultTypeId, ComparesStructurallyThroughNestedArrays) {
    struct Case {
        ResultTypeId a, b;
        std::strong_ordering expected;
    };
    const auto array = [](ResultTypeId e) { return T::NewArrayId(std::move(e)); };
    // ArrayId has the number 10, so an array of LinkChainId (20) is still below SeparatorId (11),
    // and an array of EmptyId (0) is above StringId (9). Only between two arrays do the elements
    // decide.
    const Case cases[] = {
        {T::NewIntId(), T::NewIntId(), std::strong_ordering::equal},
        {T::NewIntId(), T::NewDoubleId(), std::strong_ordering::less},
        {array(array(T::NewIntId())), array(array(T::NewIntId())), std::strong_ordering::equal},
        {array(array(T::NewIntId())), array(array(T::NewDoubleId())), std::strong_ordering::less},
        // The case number decides before the element type does.
        {array(T::NewLinkChainId()), T::NewSeparatorId(), std::strong_ordering::less},
        {array(T::NewEmptyId()), T::NewStringId(), std::strong_ordering::greater},
        {array(T::NewStringId()), array(array(T::NewEmptyId())), std::strong_ordering::less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a <=> c.b, c.expected);
        // Comparing 0 with an ordering turns it round, so this demands that swapping the operands
        // swaps less and greater and leaves equal as it is.
        EXPECT_EQ(c.b <=> c.a, 0 <=> (c.a <=> c.b));
        EXPECT_EQ(c.a == c.b, c.expected == 0);
        // Equal ids must have equal hashes; nothing is asked of unequal ones, which may collide.
        if (c.expected == 0) {
            EXPECT_EQ(c.a.Hash(), c.b.Hash());
        }
    }
    const auto shared = array(T::NewIntId());
    const auto copy = shared;
    EXPECT_EQ(shared, copy);
}

TEST(ResultTypeId, HashSeparatesArraysByElementAndDepth) {
    std::unordered_set<ResultTypeId> set;
    set.insert(T::NewDoubleId());
    set.insert(T::NewArrayId(T::NewDoubleId()));
    set.insert(T::NewArrayId(T::NewIntId()));
    set.insert(T::NewArrayId(T::NewArrayId(T::NewDoubleId())));
    set.insert(T::NewArrayId(T::NewArrayId(T::NewDoubleId())));
    // Five insertions leave four keys, because the last two are built separately but have the same
    // structure.
    EXPECT_EQ(set.size(), 4u);
    // The key looked up is a new object, so it can be found only by structure and not by identity.
    EXPECT_TRUE(set.contains(T::NewArrayId(T::NewArrayId(T::NewDoubleId()))));
    EXPECT_FALSE(set.contains(T::NewArrayId(T::NewArrayId(T::NewIntId()))));
}
