#pragma once
// The one error of translation: a term that cannot be translated (a value of
// the wrong kind, an array of the wrong shape, a construct the interpreter
// does not handle).  Its message is all that it carries.
#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Translations {

class TranslationException : public Corvanta::Base::Exception {
public:
    explicit TranslationException(const std::string& message) : Corvanta::Base::Exception(message) {}
};

// Raises a TranslationException with the message (kept out of line so that
// the throwing sites stay small).
[[noreturn]] void ThrowTranslation(const char* message);

}  // namespace Corvanta::Lang::Translations
