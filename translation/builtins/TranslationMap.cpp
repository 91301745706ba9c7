/*
 * Holds the parts of the translation map that do not depend on the key type, so its templates
 * reach index, array and initial-value functions through plain declarations.
 */
#include "translation/builtins/TranslationMap.h"

#include <string>

#include "basis/base/Errors.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/builtins/EnumerationsAndLookups.h"
#include "translation/builtins/InitialAndConditional.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::Detail {

// Compute calls this before locking the entry's mutex, which the same thread already holds in a
// cycle.
void ThrowTranslationCycle(const std::string& keyText) {
    throw TranslationException(
        "The translation of '" + keyText +
        "' demands its own value while it is being translated (a cyclic definition).");
}

void ThrowTranslationEntryReleased() {
    throw Corvanta::Base::InvalidOperationException(
        "The translation was asked for after the simulation run that it belongs to had ended.");
}

// ArrIn reads both bounds as inclusive: (2, 5) gives four elements, (3, 2) an empty array.
std::pair<std::int32_t, std::int32_t> IndexRange(const TranslationOption& o) {
    const Translation& t = TranslationOptionModule::ToIndex(o);
    const EnumTranslation& e = TranslationModule::ToEnum(t);
    return TranslationValueModule::toItemAs<Range>(e.Item());
}

TranslationOption ArrayOf(std::int32_t low, const std::vector<TranslationOption>& elements) {
    return TranslationOptionModule::Arr(low, elements);
}

// The count multiplies the dimensions reached so far: 5000 by 3000 is refused as 15000000, before
// the inner dimension's elements are reserved.
void ThrowArrayTooLarge(std::int64_t elements) {
    throw TranslationException("The array of " + std::to_string(elements) +
                               " elements does not fit in memory.");
}

TranslationOption IndexOption(std::int32_t index) {
    return TranslationOptionModule::FromInt(index);
}

TranslationOption InitOf(const TranslationOption& o) {
    return TranslationOptionModule::Init(o);
}

}  // namespace Corvanta::Lang::Translations::Detail
