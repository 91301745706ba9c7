/*
 * Allocates the shared state behind a computation value in New, the one place that does so, and
 * derives the text and the identity hash from it.
 */
#include "translation/values/TranslationComp.h"

#include "translation/values/ItemBox.h"

namespace Corvanta::Lang::Translations {

TranslationComp TranslationComp::New(CompKind kind, ValueType type, TranslationValue value) {
    return TranslationComp(std::make_shared<const State>(State{kind, type, std::move(value)}));
}

std::string TranslationComp::ToString() const {
    return std::string(KindCaseName(Kind())) + " (" + Value().ToString() + ")";
}

std::int32_t TranslationComp::Hash() const noexcept {
    return Detail::HashBytes(s_.get());
}

}  // namespace Corvanta::Lang::Translations
