#pragma once
// The array constructs of the language over translations of every case:
// the kind unification Sift, array literals, subscripts, the length and the
// bounds, and the item count.
#include <cstdint>
#include <vector>

#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

// p converted to the case that q asks for ("Cannot combine values of
// different types." where they do not join).  A static index (an int
// constant item) as q leaves p alone: that lets a constant subscript select
// from an array of any case.  In a literal a static int still widens a
// numeric p (staticIndices false), so [true, 5] is the int array [1, 5].
Translation Sift(const Translation& p, const Translation& q, bool staticIndices = true);
Translation Arr(std::int32_t low, const std::vector<Translation>& elements);
Translation Nths(const Translation& array, const std::vector<Translation>& indices);
Translation Length(const Translation& t);
Translation Low(const Translation& t);
Translation High(const Translation& t);
Translation LengthByDim(const Translation& t, std::int32_t dim);
Translation LowByDim(const Translation& t, std::int32_t dim);
Translation HighByDim(const Translation& t, std::int32_t dim);
std::int32_t Card(const Translation& t);

}  // namespace TranslationModule

namespace TranslationOptionModule {

TranslationOption Arr(std::int32_t low, const std::vector<TranslationOption>& elements);
TranslationOption Nths(const TranslationOption& array, const std::vector<TranslationOption>& indices);
TranslationOption Length(const TranslationOption& t);
TranslationOption Low(const TranslationOption& t);
TranslationOption High(const TranslationOption& t);
TranslationOption LengthByDim(const TranslationOption& t, std::int32_t dim);
TranslationOption LowByDim(const TranslationOption& t, std::int32_t dim);
TranslationOption HighByDim(const TranslationOption& t, std::int32_t dim);

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
