/*
 * Holds the recursive work over translated values: a value passes each operation to its item or to
 * its array node, and a node passes it on to its items at rank 1 or to its rows above that.
 * Equality, ordering and hashing all take in the lower bound as well as the entries. The makers
 * check their input, since the later operations dereference rows and nodes without testing them.
 */
#include "translation/values/TranslationValue.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace {

// 32-bit wrap-around arithmetic of the hashes.
std::int32_t Wrap(std::uint32_t x) {
    // Keeps the low 32 bits as they are: 4294967295 becomes -1.
    return static_cast<std::int32_t>(x);
}

std::int32_t ShiftRight(std::int32_t h, int n) {
    // Arithmetic shift keeps the sign.
    return h >= 0 ? (h >> n) : ~((~h) >> n);
}

std::int32_t MixHash(std::int32_t h, std::int32_t tag) {
    // The sum is unsigned because signed overflow would be undefined. Tag 5 adds 320 + 1 to h
    // before the constant is taken off; tag 0 adds nothing.
    const std::uint32_t r = static_cast<std::uint32_t>(h) + (static_cast<std::uint32_t>(tag) << 6) +
                            static_cast<std::uint32_t>(ShiftRight(tag, 2)) -
                            static_cast<std::uint32_t>(1640531527);
    return Wrap(r);
}

// Indexed by Tag(), so the order must match the tags 0 to 5.
const char* const CaseNames[] = {"TranslationItem",   "TranslationArray1", "TranslationArray2",
                                 "TranslationArray3", "TranslationArray4", "TranslationArray5"};

}  // namespace

// Checks nothing itself; it is public because make_shared has to reach it. NewItems and NewRows
// are the way to build a node.
ArrayNode::ArrayNode(std::int32_t rank, std::int32_t startIndex, std::vector<Item> items,
                     std::vector<ArrayNodePtr> rows)
    : rank_(rank), startIndex_(startIndex), items_(std::move(items)), rows_(std::move(rows)) {}

ArrayNodePtr ArrayNode::NewItems(std::int32_t startIndex, std::vector<Item> items) {
    return std::make_shared<const ArrayNode>(1, startIndex, std::move(items),
                                             std::vector<ArrayNodePtr>{});
}

ArrayNodePtr ArrayNode::NewRows(std::int32_t rank, std::int32_t startIndex,
                                std::vector<ArrayNodePtr> rows) {
    CORVANTA_ASSERT(rank >= 2 && rank <= 5);
    // The null test comes first, since Rank() is read through the pointer. With rank 3 each row
    // must have rank 2; an empty list of rows passes.
    for (const auto& r : rows) CORVANTA_ASSERT(r && r->Rank() == rank - 1);
    return std::make_shared<const ArrayNode>(rank, startIndex, std::vector<Item>{},
                                             std::move(rows));
}

std::int32_t ArrayNode::Length() const noexcept {
    return static_cast<std::int32_t>(rank_ == 1 ? items_.size() : rows_.size());
}

bool ArrayNode::Equals(const ArrayNode& other) const {
    // Rows are shared between values, so this shortcut can save a whole subtree at every level.
    if (this == &other) return true;
    // Equal lengths here are what make indexing the other node's entries valid in the loops below.
    if (rank_ != other.rank_ || startIndex_ != other.startIndex_ || Length() != other.Length())
        return false;
    if (rank_ == 1) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!items_[i].Equals(other.items_[i])) return false;
        return true;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i]->Equals(*other.rows_[i])) return false;
    return true;
}

// Orders by rank, then lower bound, then the first differing entry, and last by length. A shorter
// array thus comes first only when its entries match the start of the longer one.
std::int32_t ArrayNode::CompareTo(const ArrayNode& other) const {
    if (rank_ != other.rank_) return rank_ < other.rank_ ? -1 : 1;
    if (startIndex_ != other.startIndex_) return startIndex_ < other.startIndex_ ? -1 : 1;
    const std::int32_t n = std::min(Length(), other.Length());
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t c = rank_ == 1 ? items_[i].CompareTo(other.items_[i])
                                          : rows_[i]->CompareTo(*other.rows_[i]);
        if (c != 0) return c;
    }
    if (Length() == other.Length()) return 0;
    return Length() < other.Length() ? -1 : 1;
}

std::int32_t ArrayNode::Hash() const {
    std::uint32_t entries = 0;
    const std::int32_t n = Length();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t e = rank_ == 1 ? items_[i].Hash() : rows_[i]->Hash();
        // Order counts: entry hashes 2 and 3 give 2 * 31 + 3 = 65, while 3 and 2 give 95. An empty
        // array leaves 0.
        entries = entries * 31u + static_cast<std::uint32_t>(e);
    }
    const std::int32_t h = Wrap(entries - static_cast<std::uint32_t>(1640531527));
    // For the same entries h is fixed, so a different lower bound always changes the result.
    const std::uint32_t r = static_cast<std::uint32_t>(startIndex_) +
                            (static_cast<std::uint32_t>(h) << 6) +
                            static_cast<std::uint32_t>(ShiftRight(h, 2)) -
                            static_cast<std::uint32_t>(1640531527);
    return Wrap(r);
}

// Rows print in the same form, each with its own bound; an empty array shows "Array = []".
std::string ArrayNode::ToString() const {
    std::string s = "{ StartIndex = " + Corvanta::Base::FormatInt(startIndex_) + "; Array = [";
    const std::int32_t n = Length();
    for (std::int32_t i = 0; i < n; ++i) {
        if (i > 0) s += "; ";
        s += rank_ == 1 ? items_[i].ToString() : rows_[i]->ToString();
    }
    return s + "] }";
}

// Leaves node_ null, which is what marks the value as an item.
TranslationValue TranslationValue::NewTranslationItem(Item item) {
    CORVANTA_ASSERT(static_cast<bool>(item));
    TranslationValue v;
    v.item_ = std::move(item);
    return v;
}

TranslationValue TranslationValue::NewTranslationArray(ArrayNodePtr node) {
    CORVANTA_ASSERT(node != nullptr);
    TranslationValue v;
    v.node_ = std::move(node);
    return v;
}

const Item& TranslationValue::ItemBox() const {
    CORVANTA_ASSERT(IsTranslationItem());
    return item_;
}

const ArrayNodePtr& TranslationValue::Array() const {
    CORVANTA_ASSERT(!IsTranslationItem());
    return node_;
}

bool TranslationValue::Equals(const TranslationValue& other) const {
    if (Tag() != other.Tag()) return false;
    if (IsTranslationItem()) return item_.Equals(other.item_);
    // Equal tags mean both sides hold a node, so both dereferences are valid.
    return node_->Equals(*other.node_);
}

std::int32_t TranslationValue::CompareTo(const TranslationValue& other) const {
    // The result may be any difference from -5 to 5, such as -3 for an item against a rank 3
    // array, so callers should test its sign and not compare with -1 or 1.
    if (Tag() != other.Tag()) return Tag() - other.Tag();
    if (IsTranslationItem()) return item_.CompareTo(other.item_);
    return node_->CompareTo(*other.node_);
}

std::int32_t TranslationValue::Hash() const {
    const std::int32_t h = IsTranslationItem() ? item_.Hash() : node_->Hash();
    return MixHash(h, Tag());
}

std::string TranslationValue::ToString() const {
    return std::string(CaseNames[Tag()]) + " " +
           (IsTranslationItem() ? item_.ToString() : node_->ToString());
}

namespace TranslationValueModule {

const Item& toItem(const TranslationValue& x) {
    // Tested before ItemBox(), so an array raises a translation error here instead of an internal
    // fault there.
    if (!x.IsTranslationItem()) ThrowTranslation("Expected to see a scalar item.");
    return x.ItemBox();
}

// Only the tags are compared: two rank 2 arrays with different bounds or lengths pass. The result
// refers to first itself and is valid only as long as first lives.
const TranslationValue& sift(const TranslationValue& first, const TranslationValue& other) {
    if (first.Tag() != other.Tag()) ThrowTranslation("Cannot combine values of different types.");
    return first;
}

}  // namespace TranslationValueModule

}  // namespace Corvanta::Lang::Translations
