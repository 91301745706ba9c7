/*
 * Represents a type as a tag plus, for arrays, a shared pointer to the type of the elements, so
 * arrays of arrays form a chain. Values are made by the static New functions, which pair each tag
 * with the right element, then tested with the Is functions or Tag and taken apart with
 * ElementTypeId. Ordering, equality and hash rest on the same tags and elements, which lets ids
 * serve as keys in both ordered and hashed containers.
 */
#pragma once
// The kind of a result source: a number, a list, statistics, a text, an array
// of some element kind, a separator or one of the resources.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Simulation::Zelmora::Results {

// Copies are cheap: an array id shares its element with its copies instead of duplicating the
// chain.
class ResultTypeId {
public:
    // The numbers matter: they set the sort order, feed the hash and index the table of case names
    // in ToString, so they must run from 0 without gaps and in the order of that table.
    enum class Tags : std::int32_t {
        EmptyId = 0,
        IntId = 1,
        IntListId = 2,
        IntSamplingStatsId = 3,
        IntTimingStatsId = 4,
        DoubleId = 5,
        DoubleListId = 6,
        DoubleSamplingStatsId = 7,
        DoubleTimingStatsId = 8,
        StringId = 9,
        ArrayId = 10,
        SeparatorId = 11,
        FiniteQueueId = 12,
        InfiniteQueueId = 13,
        ServerId = 14,
        ArrivalTimerId = 15,
        ResourceId = 16,
        BlockQueueId = 17,
        FacilityId = 18,
        StorageId = 19,
        LinkChainId = 20,
    };

    // Cases without data pass a null element and allocate nothing, which is why they can be
    // noexcept.
    static ResultTypeId NewEmptyId() noexcept { return ResultTypeId(Tags::EmptyId, nullptr); }
    static ResultTypeId NewIntId() noexcept { return ResultTypeId(Tags::IntId, nullptr); }
    static ResultTypeId NewIntListId() noexcept { return ResultTypeId(Tags::IntListId, nullptr); }
    static ResultTypeId NewIntSamplingStatsId() noexcept {
        return ResultTypeId(Tags::IntSamplingStatsId, nullptr);
    }
    static ResultTypeId NewIntTimingStatsId() noexcept {
        return ResultTypeId(Tags::IntTimingStatsId, nullptr);
    }
    static ResultTypeId NewDoubleId() noexcept { return ResultTypeId(Tags::DoubleId, nullptr); }
    static ResultTypeId NewDoubleListId() noexcept {
        return ResultTypeId(Tags::DoubleListId, nullptr);
    }
    static ResultTypeId NewDoubleSamplingStatsId() noexcept {
        return ResultTypeId(Tags::DoubleSamplingStatsId, nullptr);
    }
    static ResultTypeId NewDoubleTimingStatsId() noexcept {
        return ResultTypeId(Tags::DoubleTimingStatsId, nullptr);
    }
    static ResultTypeId NewStringId() noexcept { return ResultTypeId(Tags::StringId, nullptr); }
    // An array whose elements are of `elementTypeId`.
    static ResultTypeId NewArrayId(ResultTypeId elementTypeId) {
        // Allocates the element and so, unlike the other New functions, may throw. The private
        // constructor is no obstacle to make_shared, which here uses the implicit move
        // constructor, and that one is public.
        return ResultTypeId(Tags::ArrayId,
                            std::make_shared<const ResultTypeId>(std::move(elementTypeId)));
    }
    static ResultTypeId NewSeparatorId() noexcept {
        return ResultTypeId(Tags::SeparatorId, nullptr);
    }
    static ResultTypeId NewFiniteQueueId() noexcept {
        return ResultTypeId(Tags::FiniteQueueId, nullptr);
    }
    static ResultTypeId NewInfiniteQueueId() noexcept {
        return ResultTypeId(Tags::InfiniteQueueId, nullptr);
    }
    static ResultTypeId NewServerId() noexcept { return ResultTypeId(Tags::ServerId, nullptr); }
    static ResultTypeId NewArrivalTimerId() noexcept {
        return ResultTypeId(Tags::ArrivalTimerId, nullptr);
    }
    static ResultTypeId NewResourceId() noexcept { return ResultTypeId(Tags::ResourceId, nullptr); }
    static ResultTypeId NewBlockQueueId() noexcept {
        return ResultTypeId(Tags::BlockQueueId, nullptr);
    }
    static ResultTypeId NewFacilityId() noexcept { return ResultTypeId(Tags::FacilityId, nullptr); }
    static ResultTypeId NewStorageId() noexcept { return ResultTypeId(Tags::StorageId, nullptr); }
    static ResultTypeId NewLinkChainId() noexcept {
        return ResultTypeId(Tags::LinkChainId, nullptr);
    }

    // Each of these tests looks at the outer tag alone: an array of IntId answers true to
    // IsArrayId and false to IsIntId.
    bool IsEmptyId() const noexcept { return tag_ == Tags::EmptyId; }
    bool IsIntId() const noexcept { return tag_ == Tags::IntId; }
    bool IsIntListId() const noexcept { return tag_ == Tags::IntListId; }
    bool IsIntSamplingStatsId() const noexcept { return tag_ == Tags::IntSamplingStatsId; }
    bool IsIntTimingStatsId() const noexcept { return tag_ == Tags::IntTimingStatsId; }
    bool IsDoubleId() const noexcept { return tag_ == Tags::DoubleId; }
    bool IsDoubleListId() const noexcept { return tag_ == Tags::DoubleListId; }
    bool IsDoubleSamplingStatsId() const noexcept { return tag_ == Tags::DoubleSamplingStatsId; }
    bool IsDoubleTimingStatsId() const noexcept { return tag_ == Tags::DoubleTimingStatsId; }
    bool IsStringId() const noexcept { return tag_ == Tags::StringId; }
    bool IsArrayId() const noexcept { return tag_ == Tags::ArrayId; }
    bool IsSeparatorId() const noexcept { return tag_ == Tags::SeparatorId; }
    bool IsFiniteQueueId() const noexcept { return tag_ == Tags::FiniteQueueId; }
    bool IsInfiniteQueueId() const noexcept { return tag_ == Tags::InfiniteQueueId; }
    bool IsServerId() const noexcept { return tag_ == Tags::ServerId; }
    bool IsArrivalTimerId() const noexcept { return tag_ == Tags::ArrivalTimerId; }
    bool IsResourceId() const noexcept { return tag_ == Tags::ResourceId; }
    bool IsBlockQueueId() const noexcept { return tag_ == Tags::BlockQueueId; }
    bool IsFacilityId() const noexcept { return tag_ == Tags::FacilityId; }
    bool IsStorageId() const noexcept { return tag_ == Tags::StorageId; }
    bool IsLinkChainId() const noexcept { return tag_ == Tags::LinkChainId; }

    Tags Tag() const noexcept { return tag_; }
    // The element type of ArrayId; other cases fail with an invalid-operation error.
    const ResultTypeId& ElementTypeId() const;

    // By tag, then (ArrayId only) by the element types, recursively.
    friend bool operator==(const ResultTypeId& a, const ResultTypeId& b) noexcept {
        // Built on the ordering so that the two cannot disagree. It has to be written out, since a
        // <=> that is not defaulted does not supply ==; != then follows from it.
        return (a <=> b) == 0;
    }
    friend std::strong_ordering operator<=>(const ResultTypeId& a, const ResultTypeId& b) noexcept;

    // The tag number for a case without data; the tag combined with the
    // element's hash for ArrayId.
    std::size_t Hash() const noexcept;

    // The case name, an array followed by its element type in structured
    // form: "DoubleId", "ArrayId DoubleId", "ArrayId (ArrayId IntId)".
    std::string ToString() const;

private:
    // Private, because nothing here checks that the element is set for ArrayId and null otherwise.
    // The New functions keep that rule, and the comparison depends on it when it follows both
    // chains at once.
    ResultTypeId(Tags tag, std::shared_ptr<const ResultTypeId> element) noexcept
        : tag_(tag), element_(std::move(element)) {}

    // Moving from an array id leaves its tag but empties its element, so a moved-from id must be
    // given a new value before it is used again.
    Tags tag_;
    // Set exactly for ArrayId; shared, since the value is immutable.
    std::shared_ptr<const ResultTypeId> element_;
};

}  // namespace Simulation::Zelmora::Results

// Lets ids be keys of std::unordered_map and std::unordered_set without naming a hasher. Equal ids
// must give equal hashes, so whatever Hash takes in must also count in the comparison.
template <>
struct std::hash<Simulation::Zelmora::Results::ResultTypeId> {
    std::size_t operator()(const Simulation::Zelmora::Results::ResultTypeId& id) const noexcept {
        return id.Hash();
    }
};
