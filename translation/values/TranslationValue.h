#pragma once
// The shape of every translated value: one item, or an array of rank 1 to 5
// whose every dimension has its own lower bound.  The value is not a
// template: its items are boxes (ItemBox.h), and one array node serves every
// rank (its rows for rank 2 to 5, its items for rank 1).  Rows are shared
// between values and never copied; nothing is changed once built.
//
// The operations over values that walk or build arrays (arr, nth, map,
// folds, ...) are the module functions of translation/arrays
// (TranslationValueModule.h); this header holds the type, its makers and
// its structural equality, ordering and hash.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "translation/values/ItemBox.h"

namespace Corvanta::Lang::Translations {

class ArrayNode;
using ArrayNodePtr = std::shared_ptr<const ArrayNode>;

// The record of an array of rank 1 to 5: the lower bound of its outer
// dimension and its entries (items for rank 1, rows of rank - 1 otherwise).
// The entry with index i is at position i - StartIndex.
class ArrayNode {
public:
    static ArrayNodePtr NewItems(std::int32_t startIndex, std::vector<Item> items);
    // Every row must have rank - 1 (an internal fault otherwise).
    static ArrayNodePtr NewRows(std::int32_t rank, std::int32_t startIndex,
                                std::vector<ArrayNodePtr> rows);

    std::int32_t Rank() const noexcept { return rank_; }
    std::int32_t StartIndex() const noexcept { return startIndex_; }
    // The number of entries of the outer dimension.
    std::int32_t Length() const noexcept;
    // Rank 1 only.
    const std::vector<Item>& Items() const noexcept { return items_; }
    // Rank 2 to 5 only.
    const std::vector<ArrayNodePtr>& Rows() const noexcept { return rows_; }

    bool Equals(const ArrayNode& other) const;
    std::int32_t CompareTo(const ArrayNode& other) const;
    std::int32_t Hash() const;
    std::string ToString() const;

    ArrayNode(std::int32_t rank, std::int32_t startIndex, std::vector<Item> items,
              std::vector<ArrayNodePtr> rows);

private:
    std::int32_t rank_;
    std::int32_t startIndex_;
    std::vector<Item> items_;
    std::vector<ArrayNodePtr> rows_;
};

class TranslationValue {
public:
    enum class Tags : std::int32_t {
        TranslationItem = 0,
        TranslationArray1 = 1,
        TranslationArray2 = 2,
        TranslationArray3 = 3,
        TranslationArray4 = 4,
        TranslationArray5 = 5,
    };

    static TranslationValue NewTranslationItem(Item item);
    template <class T>
    static TranslationValue NewTranslationItem(T value) {
        return NewTranslationItem(Item::Of<T>(std::move(value)));
    }
    // The array case of the node's rank.
    static TranslationValue NewTranslationArray(ArrayNodePtr node);

    // The rank: 0 for an item, N for an array of rank N.
    std::int32_t Tag() const noexcept { return node_ ? node_->Rank() : 0; }
    std::int32_t Rank() const noexcept { return Tag(); }
    bool IsTranslationItem() const noexcept { return !node_; }
    bool IsTranslationArray1() const noexcept { return Tag() == 1; }
    bool IsTranslationArray2() const noexcept { return Tag() == 2; }
    bool IsTranslationArray3() const noexcept { return Tag() == 3; }
    bool IsTranslationArray4() const noexcept { return Tag() == 4; }
    bool IsTranslationArray5() const noexcept { return Tag() == 5; }

    // The payload of the case at hand; the other case is an internal fault.
    const Item& ItemBox() const;
    const ArrayNodePtr& Array() const;

    template <class T>
    const T& ItemAs() const {
        return ItemBox().As<T>();
    }

    bool Equals(const TranslationValue& other) const;
    // Different cases order by tag (the difference of the tags).
    std::int32_t CompareTo(const TranslationValue& other) const;
    std::int32_t Hash() const;
    std::string ToString() const;

    friend bool operator==(const TranslationValue& a, const TranslationValue& b) {
        return a.Equals(b);
    }

private:
    Item item_;
    ArrayNodePtr node_;
};

namespace TranslationValueModule {

// The item of an item; "Expected to see a scalar item." for an array.
const Item& toItem(const TranslationValue& x);
template <class T>
const T& toItemAs(const TranslationValue& x) {
    return toItem(x).As<T>();
}
// first, when other has its case; "Cannot combine values of different types."
const TranslationValue& sift(const TranslationValue& first, const TranslationValue& other);

}  // namespace TranslationValueModule

}  // namespace Corvanta::Lang::Translations
