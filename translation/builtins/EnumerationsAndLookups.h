#pragma once
// Ranges and lookup tables: the array operations every kind has (arrays one
// rank higher, selection, counting), the bounds and length of a range, and
// the application of a table.  Both are constants of the translation.
#include <cstdint>
#include <vector>

#include "translation/values/Translation.h"

namespace Corvanta::Lang::Translations {

using Range = std::pair<std::int32_t, std::int32_t>;

namespace EnumTranslationModule {

EnumTranslation arr(std::int32_t low, const std::vector<EnumTranslation>& items);
// The number of indices of a scalar range, never negative ((10, 1) has
// none); a range longer than the largest int is refused.
TranslationComp length(const EnumTranslation& e);
TranslationComp lengthByDim(const EnumTranslation& e, std::int32_t dim);
TranslationComp low(const EnumTranslation& e);
TranslationComp lowByDim(const EnumTranslation& e, std::int32_t dim);
TranslationComp high(const EnumTranslation& e);
TranslationComp highByDim(const EnumTranslation& e, std::int32_t dim);
EnumTranslation nths(const EnumTranslation& e, const std::vector<std::int32_t>& indices);

}  // namespace EnumTranslationModule

namespace LookupTranslationModule {

// Items: std::shared_ptr<const Simulation::Zelmora::Table>.
const TranslationValue& toTable(const LookupTranslation& l);
const TranslationValue& toStepwiseTable(const LookupTranslation& l);
const LookupTranslation& sift(const LookupTranslation& a, const LookupTranslation& b);
LookupTranslation arr(std::int32_t low, const std::vector<LookupTranslation>& items);
LookupTranslation nth(const LookupTranslation& l, std::int32_t index);
LookupTranslation nths(const LookupTranslation& l, const std::vector<std::int32_t>& indices);
TranslationComp apply(const LookupTranslation& l, const TranslationComp& x);
std::int32_t card(const LookupTranslation& l);

}  // namespace LookupTranslationModule

}  // namespace Corvanta::Lang::Translations
