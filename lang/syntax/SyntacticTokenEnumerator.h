#pragma once
// Cuts an equation's text into tokens.  Every character belongs to exactly
// one token, white space included, so the tokens' texts in order give the
// text back byte for byte (ill-formed UTF-8 included).  Characters are
// classified by the names' own classes over their UTF-16 form; a character
// outside the Basic Multilingual Plane is of the class "other".
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lang/syntax/SyntacticToken.h"

namespace Corvanta::Lang::Syntacsis::Tokens {

class SyntacticTokenEnumerator {
public:
    explicit SyntacticTokenEnumerator(std::shared_ptr<const std::string> text);

    // Reads the next token and makes it current; false at the end of the text.
    bool MoveNext();
    // The token read last.
    const SyntacticToken& Current() const noexcept { return current_; }

    // All tokens of a text.
    static std::vector<SyntacticToken> ReadAll(std::shared_ptr<const std::string> text);

private:
    void ReadNumber(SyntacticToken& token);
    void ReadWord(SyntacticToken& token, std::size_t start);
    void ReadDelimeter(SyntacticToken& token, std::size_t start);
    void ReadSpacer();

    std::shared_ptr<const std::string> text_;
    std::size_t position_ = 0;
    SyntacticToken current_;
};

// Turns tokens back into text.
struct SyntacticTokenConvert {
    static std::string ToString(std::span<const SyntacticToken> tokens);
};

}  // namespace Corvanta::Lang::Syntacsis::Tokens
