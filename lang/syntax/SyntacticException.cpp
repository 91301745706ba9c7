/*
 * Builds the invalid-token error; the base is initialised first, so the message copies the token's
 * text before the token moves into its member.
 */
#include "lang/syntax/SyntacticException.h"

namespace Corvanta::Lang::Syntacsis {

InvalidTokenException::InvalidTokenException(SyntacticLocation location,
                                             Tokens::SyntacticToken token)
    : SyntacticException(std::move(location),
                         "Invalid token " + std::string(token.Text()) + " in the current context"),
      token_(std::move(token)) {}

}  // namespace Corvanta::Lang::Syntacsis
