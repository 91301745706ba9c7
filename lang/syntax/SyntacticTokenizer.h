#pragma once
// The parser's cursor over the tokens of one equation: skips spacers, looks
// one token ahead and pushes it back, and knows the location of every token
// it delivers.  A number token whose text is no number is refused here, when
// it is delivered.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "lang/syntax/SyntacticLocation.h"
#include "lang/syntax/SyntacticToken.h"

namespace Corvanta::Lang::Syntacsis {

class SyntacticTokenizer {
public:
    SyntacticTokenizer(std::shared_ptr<const std::string> text,
                       std::span<const Tokens::SyntacticToken> tokens);

    // The next token that is no spacer; false at the end.  After PushBack the
    // same token again.
    bool MoveNext();
    const Tokens::SyntacticToken& Current() const;
    // Makes the next MoveNext deliver the current token again; invalid
    // without a current token or twice in a row.
    void PushBack();
    // MoveNext, raising IncompleteExpressionException at the end.
    void AssertNext();
    SyntacticLocation Location() const;

private:
    void Advance(const Tokens::SyntacticToken* token);

    std::shared_ptr<const std::string> text_;
    std::span<const Tokens::SyntacticToken> tokens_;
    std::size_t next_ = 0;
    std::int32_t index_ = -1;
    std::int32_t offset_ = 0;
    std::int32_t line_ = 1;
    std::int32_t column_ = 1;
    std::int32_t pendingLength_ = 0;
    std::int32_t pendingLines_ = 0;
    std::int32_t pendingColumns_ = 0;
    bool pushedBack_ = false;
    bool hasCurrent_ = false;
    bool atEnd_ = false;
};

}  // namespace Corvanta::Lang::Syntacsis
