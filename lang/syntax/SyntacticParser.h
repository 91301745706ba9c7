#pragma once
// The parser of the modelling language: a recursive descent with one token
// of look-ahead over the cursor of one equation.  It holds no state, so one
// instance serves any number of parses.  Deep input is refused with a
// syntax error ("The expression is nested too deeply"), so that no equation
// can exhaust the stack here or in the recursive walks of its tree: the
// parse may nest at most MaxNesting expressions in one another (brackets,
// calls, "do!", the right side of "^"), and no tree may be higher than
// MaxDepth (a sum of 100,000 terms is refused at its MaxDepth-th "+").  A
// level of nesting costs some 2 KB of stack in an optimised build and five
// times more under AddressSanitizer, which sets the first limit.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "lang/syntax/SyntacticTerm.h"
#include "lang/syntax/SyntacticToken.h"

namespace Corvanta::Lang::Syntacsis {

class SyntacticParser {
public:
    static constexpr std::int32_t MaxNesting = 256;
    static constexpr std::int32_t MaxDepth = 1000;

    // The tree of the equation, or null when it holds nothing but white
    // space.  The tokens must be those of `text`.
    Terms::SyntacticTermPtr ParseExpression(std::shared_ptr<const std::string> text,
                                            std::span<const Tokens::SyntacticToken> tokens) const;
    // Tokenises and parses.
    Terms::SyntacticTermPtr ParseExpression(std::string text) const;
};

}  // namespace Corvanta::Lang::Syntacsis
