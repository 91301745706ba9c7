/*
 * Handles ranges and lookup tables by taking the stored TranslationValue out of its wrapper,
 * applying the matching TranslationValueModule operation and wrapping the result again. Bounds and
 * length need a scalar range and come back as int constants. Lookup tables have two cases, plain
 * and stepwise: sift refuses to mix them, and SameCase restores the case after building or
 * selecting. Applying a table hands its item and the argument computation to
 * TranslationCompModule.
 */
#include "translation/builtins/EnumerationsAndLookups.h"

#include <limits>

#include "translation/arrays/TranslationValueModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace {

namespace TV = TranslationValueModule;

TranslationComp IntConstant(std::int32_t n) {
    return TranslationComp::OfItem<CompKind::Const, std::int32_t>(n);
}

const Range& ScalarRange(const EnumTranslation& e) {
    return TV::toItemAs<Range>(e.Item());
}

// A range has a single dimension, numbered from 0, so 1 or -1 is refused.
void CheckRangeDim(std::int32_t dim) {
    if (dim != 0) ThrowTranslation("Illegal range dimension.");
}

}  // namespace

namespace EnumTranslationModule {

EnumTranslation arr(std::int32_t low, const std::vector<EnumTranslation>& items) {
    std::vector<TranslationValue> values;
    values.reserve(items.size());
    for (const auto& i : items) values.push_back(i.Item());
    return EnumTranslation::NewRangeTranslation(TV::arr(low, values));
}

TranslationComp length(const EnumTranslation& e) {
    const Range& r = ScalarRange(e);
    // In 64 bits, so that no range wraps round to a length of its own.
    const std::int64_t n = static_cast<std::int64_t>(r.second) - r.first + 1;
    // Both bounds count: (3, 7) gives 5 and (5, 5) gives 1. (0, 2147483647) has 2147483648
    // indices, one more than an int can hold, and is refused, while (1, 2147483647) just fits.
    if (n > std::numeric_limits<std::int32_t>::max()) ThrowTranslation("The range is too long.");
    // Reversed bounds give zero or less: (5, 2) comes to -2 and is returned as 0. After both
    // checks the narrowing cast loses nothing.
    return IntConstant(n < 0 ? 0 : static_cast<std::int32_t>(n));
}

TranslationComp lengthByDim(const EnumTranslation& e, std::int32_t dim) {
    CheckRangeDim(dim);
    return length(e);
}

// The bounds are returned as stored, even when the range is empty: (5, 2) has low 5 and high 2.
TranslationComp low(const EnumTranslation& e) { return IntConstant(ScalarRange(e).first); }
TranslationComp lowByDim(const EnumTranslation& e, std::int32_t dim) {
    CheckRangeDim(dim);
    return low(e);
}
TranslationComp high(const EnumTranslation& e) { return IntConstant(ScalarRange(e).second); }
TranslationComp highByDim(const EnumTranslation& e, std::int32_t dim) {
    CheckRangeDim(dim);
    return high(e);
}

EnumTranslation nths(const EnumTranslation& e, const std::vector<std::int32_t>& indices) {
    return EnumTranslation::NewRangeTranslation(TV::nths(e.Item(), indices));
}

}  // namespace EnumTranslationModule

namespace LookupTranslationModule {

const TranslationValue& toTable(const LookupTranslation& l) {
    if (!l.IsTableTranslation()) ThrowTranslation("Expected to see a lookup table.");
    return l.Item();
}

const TranslationValue& toStepwiseTable(const LookupTranslation& l) {
    if (!l.IsStepwiseTableTranslation()) ThrowTranslation("Expected to see a stepwise lookup table.");
    return l.Item();
}

// Only the cases are compared, not the shapes or the tables. The result is a reference to a
// itself, so it lives no longer than a.
const LookupTranslation& sift(const LookupTranslation& a, const LookupTranslation& b) {
    if (a.Tag() != b.Tag()) ThrowTranslation("Cannot combine values of different types.");
    return a;
}

namespace {
// The array operations return a bare value that no longer tells plain from stepwise, so the case
// is taken from like.
LookupTranslation SameCase(const LookupTranslation& like, TranslationValue v) {
    return like.IsTableTranslation() ? LookupTranslation::NewTableTranslation(std::move(v))
                                     : LookupTranslation::NewStepwiseTableTranslation(std::move(v));
}
}  // namespace

LookupTranslation arr(std::int32_t low, const std::vector<LookupTranslation>& items) {
    // An empty list has no item to take the case from, and front() below needs at least one.
    if (items.empty()) ThrowTranslation("The array has zero length.");
    const LookupTranslation* first = &items.front();
    // sift returns its first argument, so first keeps pointing to items[0] while each later item
    // is checked against it. A mixed list throws before any value is collected.
    for (std::size_t i = 1; i < items.size(); ++i) first = &sift(*first, items[i]);
    std::vector<TranslationValue> values;
    values.reserve(items.size());
    for (const auto& i : items) values.push_back(first->IsTableTranslation() ? toTable(i) : toStepwiseTable(i));
    return SameCase(*first, TV::arr(low, values));
}

LookupTranslation nth(const LookupTranslation& l, std::int32_t index) {
    return SameCase(l, TV::nth(l.Item(), index));
}

LookupTranslation nths(const LookupTranslation& l, const std::vector<std::int32_t>& indices) {
    return SameCase(l, TV::nths(l.Item(), indices));
}

TranslationComp apply(const LookupTranslation& l, const TranslationComp& x) {
    // Both cases store the same item type, so only the wrapper's case tells which kind of lookup
    // is meant.
    return l.IsTableTranslation() ? TranslationCompModule::applyTable(l.Item(), x)
                                  : TranslationCompModule::applyStepwiseTable(l.Item(), x);
}

std::int32_t card(const LookupTranslation& l) {
    return TV::card(l.Item());
}

}  // namespace LookupTranslationModule

}  // namespace Corvanta::Lang::Translations
