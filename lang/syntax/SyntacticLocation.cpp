/*
 * Gives access to the equation text without copying it, even when none is held.
 */
#include "lang/syntax/SyntacticLocation.h"

namespace Corvanta::Lang::Syntacsis {

const std::string& SyntacticLocation::Text() const noexcept {
    // One static empty string outlives the call, so the returned reference stays valid for a null
    // text_.
    static const std::string empty;
    return text_ ? *text_ : empty;
}

}  // namespace Corvanta::Lang::Syntacsis
