/*
 * Walks a finished token list for the parser, passing over spacers while still counting them into
 * the position. Each step goes through Advance, which moves the location to the start of the new
 * token, so errors raised on delivery point at the token itself. PushBack only sets a flag that
 * the next MoveNext clears, leaving the location untouched.
 */
#include "lang/syntax/SyntacticTokenizer.h"

#include "basis/base/Errors.h"
#include "lang/syntax/SyntacticException.h"

namespace Corvanta::Lang::Syntacsis {

using Tokens::SyntacticNumberFault;
using Tokens::SyntacticToken;

// The tokens are viewed, not owned; their storage must outlive the tokenizer.
SyntacticTokenizer::SyntacticTokenizer(std::shared_ptr<const std::string> text,
                                       std::span<const SyntacticToken> tokens)
    : text_(std::move(text)), tokens_(tokens) {}

// Adds the previous token's extent and stores the new one's as pending, so the location marks a
// token's start, not its end.
void SyntacticTokenizer::Advance(const SyntacticToken* token) {
    ++index_;
    offset_ += pendingLength_;
    line_ += pendingLines_;
    column_ += pendingColumns_;
    if (token == nullptr) {
        pendingLength_ = pendingLines_ = pendingColumns_ = 0;
        return;
    }
    pendingLength_ = token->Length();
    pendingLines_ = token->LineBreaks();
    // After a line break the next token stands behind the characters that
    // follow the last break.
    pendingColumns_ =
        pendingLines_ == 0 ? token->Length() : 1 + token->UnitsAfterLastBreak() - column_;
}

bool SyntacticTokenizer::MoveNext() {
    if (pushedBack_) {
        pushedBack_ = false;
        return true;
    }
    if (atEnd_) return false;
    for (;;) {
        if (next_ >= tokens_.size()) {
            // Moves the location behind the last token, where AssertNext reports the missing one.
            Advance(nullptr);
            hasCurrent_ = false;
            atEnd_ = true;
            return false;
        }
        const SyntacticToken& token = tokens_[next_++];
        Advance(&token);
        if (token.IsSpacer()) continue;
        hasCurrent_ = true;
        switch (token.NumberFault()) {
            case SyntacticNumberFault::None:
                break;
            case SyntacticNumberFault::Format: {
                const Base::FormatException inner;
                throw NumberFormatException(Location(), inner.what(),
                                            std::make_exception_ptr(inner));
            }
            case SyntacticNumberFault::Overflow: {
                const Base::OverflowException inner(
                    "Value was either too large or too small for an Int32.");
                throw SyntacticException(Location(), inner.what(), std::make_exception_ptr(inner));
            }
        }
        return true;
    }
}

const SyntacticToken& SyntacticTokenizer::Current() const {
    if (!hasCurrent_) throw Base::InvalidOperationException();
    // next_ already stands one past the delivered token.
    return tokens_[next_ - 1];
}

void SyntacticTokenizer::PushBack() {
    if (!hasCurrent_ || pushedBack_) throw Base::InvalidOperationException();
    pushedBack_ = true;
}

void SyntacticTokenizer::AssertNext() {
    if (!MoveNext()) throw IncompleteExpressionException(Location());
}

SyntacticLocation SyntacticTokenizer::Location() const {
    return SyntacticLocation(text_, offset_, line_, column_, index_);
}

}  // namespace Corvanta::Lang::Syntacsis
