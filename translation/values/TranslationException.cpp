/*
 * Turns a message into a thrown TranslationException, so control never returns.
 */
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

void ThrowTranslation(const char* message) {
    throw TranslationException(message);
}

}  // namespace Corvanta::Lang::Translations
