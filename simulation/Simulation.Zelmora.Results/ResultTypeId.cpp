/*
 * Compares, hashes and prints type ids by following the chain of element pointers from the
 * outermost array type to the innermost type, which is the first id without an element. All three
 * work on the tags along the chain and not on the addresses of the elements, so ids built
 * separately but alike give the same results.
 */
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

#include <array>
#include <string_view>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Results {
namespace {

// Indexed by the tag number, so the order must match Tags exactly; a new tag needs its name at the
// same position and a larger array size.
constexpr std::array<std::string_view, 21> kCaseNames = {"EmptyId",
                                                         "IntId",
                                                         "IntListId",
                                                         "IntSamplingStatsId",
                                                         "IntTimingStatsId",
                                                         "DoubleId",
                                                         "DoubleListId",
                                                         "DoubleSamplingStatsId",
                                                         "DoubleTimingStatsId",
                                                         "StringId",
                                                         "ArrayId",
                                                         "SeparatorId",
                                                         "FiniteQueueId",
                                                         "InfiniteQueueId",
                                                         "ServerId",
                                                         "ArrivalTimerId",
                                                         "ResourceId",
                                                         "BlockQueueId",
                                                         "FacilityId",
                                                         "StorageId",
                                                         "LinkChainId"};

std::size_t CombineHash(std::size_t seed, std::size_t value) noexcept {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

const ResultTypeId& ResultTypeId::ElementTypeId() const {
    if (!element_) {
        throw Corvanta::Base::InvalidOperationException(
            "Only an array result type has an element type.");
    }
    // The reference points into the shared element and holds only while this id or another owner
    // keeps that element alive.
    return *element_;
}

// Nested arrays are walked in a loop, so no depth of nesting exhausts the stack.
std::strong_ordering operator<=>(const ResultTypeId& a, const ResultTypeId& b) noexcept {
    const ResultTypeId* x = &a;
    const ResultTypeId* y = &b;
    while (true) {
        if (auto c = x->tag_ <=> y->tag_; c != 0) return c;
        // Equal tags mean that both sides have an element or neither has, so testing x alone is
        // enough. An element shared by both is equal without a further walk. "ArrayId IntId" sorts
        // before "ArrayId DoubleId": the outer tags tie, then 1 is less than 5.
        if (!x->element_ || x->element_ == y->element_) return std::strong_ordering::equal;
        x = x->element_.get();
        y = y->element_.get();
    }
}

std::size_t ResultTypeId::Hash() const noexcept {
    // Innermost first: an array's hash folds in its element's hash.
    std::size_t depth = 0;
    const ResultTypeId* inner = this;
    while (inner->element_) {
        inner = inner->element_.get();
        ++depth;
    }
    // The links lead only inwards, so the walk counts the layers and the hash is then built
    // outwards: DoubleId gives 5, and an array of arrays of it gives CombineHash(10,
    // CombineHash(10, 5)).
    std::size_t hash = static_cast<std::size_t>(inner->tag_);
    for (; depth > 0; --depth) {
        hash = CombineHash(static_cast<std::size_t>(Tags::ArrayId), hash);
    }
    return hash;
}

std::string ResultTypeId::ToString() const {
    // An element that carries data itself is parenthesised.
    std::string text;
    std::size_t open = 0;
    const ResultTypeId* id = this;
    while (true) {
        text += kCaseNames[static_cast<std::size_t>(id->tag_)];
        if (!id->element_) break;
        text += ' ';
        id = id->element_.get();
        if (id->element_) {
            text += '(';
            ++open;
        }
    }
    // Each parenthesis opened runs to the end of the text, so all are closed together. For an
    // array of arrays of IntId the loop leaves "ArrayId (ArrayId IntId" with open at 1.
    text.append(open, ')');
    return text;
}

}  // namespace Simulation::Zelmora::Results
