/*
 * Works on values that are either one item or an array node, and leaves the element work on arrays
 * to ArrayModule. Selections and shape queries go through ArrayOf or Rank1Of first, which turn
 * away shapes that have no answer, while counting, mapping and lifting treat a lone item directly.
 * Joining adds one rank and each selection step removes one, so nested literals and index lists
 * are handled one level at a time.
 */
#include "translation/arrays/TranslationValueModule.h"

#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::TranslationValueModule {

namespace {

// The result refers to the node held by x, so it must not be used after x is gone.
const ArrayNode& ArrayOf(const TranslationValue& x) {
    if (x.IsTranslationItem()) ThrowTranslation("Expected to see an array.");
    return *x.Array();
}

// The queries without a dimension number go through here, because one length or bound is ambiguous
// once there are several dimensions.
const ArrayNode& Rank1Of(const TranslationValue& x) {
    const ArrayNode& r = ArrayOf(x);
    if (r.Rank() != 1) ThrowTranslation("Multi-dimensional array.");
    return r;
}

TranslationValue IntItem(std::int32_t n) {
    return TranslationValue::NewTranslationItem(Item::Of<std::int32_t>(n));
}

}  // namespace

TranslationValue arr(std::int32_t startIndex, const std::vector<TranslationValue>& values) {
    if (values.empty()) ThrowTranslation("The array has zero length.");
    const TranslationValue* first = &values.front();
    // The loop is mainly a check: sift throws when two values do not match, so afterwards the rank
    // of the one kept stands for the rank of all.
    for (std::size_t i = 1; i < values.size(); ++i) first = &sift(*first, values[i]);
    const std::int32_t rank = first->Rank();
    // Rank 5 is the highest an array can have. Items (rank 0) join into rank 1 and rank 4 arrays
    // into rank 5, but joining rank 5 arrays would need rank 6.
    if (rank == 5) ThrowTranslation("Unsupported array dimension.");
    return TranslationValue::NewTranslationArray(ArrayModule::arr(rank + 1, startIndex, values));
}

TranslationValue nth(const TranslationValue& x, std::int32_t index) {
    return ArrayModule::nth(ArrayOf(x), index);
}

TranslationValue nths(const TranslationValue& x, const std::vector<std::int32_t>& indices) {
    TranslationValue v = x;
    // Each index applies to the entry found by the one before, so {2, 3} takes entry 2 and then
    // entry 3 of that. An empty list returns x itself, and one index too many meets an item and
    // fails in ArrayOf.
    for (const std::int32_t i : indices) v = nth(v, i);
    return v;
}

TranslationValue length(const TranslationValue& x) { return IntItem(ArrayModule::length(Rank1Of(x))); }
TranslationValue low(const TranslationValue& x) { return IntItem(ArrayModule::low(Rank1Of(x))); }
TranslationValue high(const TranslationValue& x) { return IntItem(ArrayModule::high(Rank1Of(x))); }

TranslationValue lengthByDim(const TranslationValue& x, std::int32_t dim) {
    return IntItem(ArrayModule::lengthByDim(ArrayOf(x), dim));
}
TranslationValue lowByDim(const TranslationValue& x, std::int32_t dim) {
    return IntItem(ArrayModule::lowByDim(ArrayOf(x), dim));
}
TranslationValue highByDim(const TranslationValue& x, std::int32_t dim) {
    return IntItem(ArrayModule::highByDim(ArrayOf(x), dim));
}

std::int32_t card(const TranslationValue& x) {
    return x.IsTranslationItem() ? 1 : ArrayModule::card(*x.Array());
}

std::vector<Item> items(const TranslationValue& x) {
    if (x.IsTranslationItem()) return {x.ItemBox()};
    return ArrayModule::items(*x.Array());
}

TranslationValue map(ArrayModule::ItemFunction f, const TranslationValue& x) {
    if (x.IsTranslationItem()) return TranslationValue::NewTranslationItem(f(x.ItemBox()));
    return TranslationValue::NewTranslationArray(ArrayModule::map(f, *x.Array()));
}

TranslationValue lift2(ArrayModule::ItemFunction2 f, const TranslationValue& x, const TranslationValue& y) {
    // Comparing tags settles both the item or array question and the rank, so the single test on x
    // below also holds for y.
    if (x.Tag() != y.Tag()) ThrowTranslation("Expected to see the both arguments of the same dimension.");
    if (x.IsTranslationItem()) return TranslationValue::NewTranslationItem(f(x.ItemBox(), y.ItemBox()));
    return TranslationValue::NewTranslationArray(ArrayModule::lift2(f, *x.Array(), *y.Array()));
}

Simulation::Zelmora::Results::ResultSource resultSource(const std::string& name, const TranslationValue& x,
                                                        const Simulation::Zelmora::Results::ResultId& id,
                                                        ArrayModule::ItemSourceFunction f) {
    if (x.IsTranslationItem()) return f(name, x.ItemBox(), id);
    return ArrayModule::resultSource(name, *x.Array(), id, f);
}

}  // namespace Corvanta::Lang::Translations::TranslationValueModule
