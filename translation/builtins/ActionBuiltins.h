#pragma once
// Actions: computations that a model runs for their effect.  A definition
// is performed only once the do! operator has flagged it; the translator
// asks every translated name for its do-action (tryGetDoAction) and runs it
// in the simulation run.  Items are SimulationOf<Unit>.
#include <cstdint>
#include <optional>
#include <vector>

#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace ActionTranslationModule {

// The value of a definition; "Expected the action definition." for a
// do-action.
const TranslationValue& toAction(const ActionTranslation& x);
// The value of a do-action; "Expected the do-action application." for a
// definition.
const TranslationValue& toDoAction(const ActionTranslation& x);
// x when both have one case; "Cannot combine values of different types.".
const ActionTranslation& sift(const ActionTranslation& x, const ActionTranslation& y);
// The elements joined into one rank more, in their common case.
ActionTranslation arr(std::int32_t startIndex, const std::vector<ActionTranslation>& xs);
ActionTranslation nth(const ActionTranslation& x, std::int32_t index);
// nth for every index from the start position on, left to right.
ActionTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const ActionTranslation& x);

// Constants of int, either case.
TranslationComp length(const ActionTranslation& x);
TranslationComp low(const ActionTranslation& x);
TranslationComp high(const ActionTranslation& x);
TranslationComp lengthByDim(const ActionTranslation& x, std::int32_t dim);
TranslationComp lowByDim(const ActionTranslation& x, std::int32_t dim);
TranslationComp highByDim(const ActionTranslation& x, std::int32_t dim);
std::int32_t card(const ActionTranslation& x);

// The definition flagged to be performed; "This is already a do-action
// expression, while expected the action definition." for a do-action.
ActionTranslation doAction(const ActionTranslation& x);
// Every item memoised for the run in which it first runs; "Expected the
// action definition." for a do-action.
ActionTranslation memoAction(const ActionTranslation& x);
// Nothing for a definition; for a do-action the one computation that
// performs it (every element of an array in row-major order).
std::optional<SimulationOf<Unit>> tryGetDoAction(const ActionTranslation& x);

}  // namespace ActionTranslationModule

namespace TranslationModule {
// "Expected the action definition." unless the translation is an action.
Translation DoAction(const Translation& x);
Translation MemoAction(const Translation& x);
}  // namespace TranslationModule

namespace TranslationOptionModule {
TranslationOption DoAction(const TranslationOption& x);
TranslationOption MemoAction(const TranslationOption& x);
}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
