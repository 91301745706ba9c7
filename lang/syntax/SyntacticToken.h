#pragma once
// A token of an equation: a run of white space, a number, a word (a name, a
// keyword or a quoted string) or a delimiter.  Tokens are immutable values
// that refer to the equation's shared text; only the enumerator makes them.
// The five token classes of the language are one value type here, told
// apart by Kind().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lang/syntax/SyntacticTokenCode.h"

namespace Corvanta::Lang::Syntacsis::Tokens {

enum class SyntacticTokenKind : std::uint8_t { Spacer, Integer, Double, Word, Delimeter };

// Why a number token's text is no number; raised only when the parser's
// cursor delivers the token.
enum class SyntacticNumberFault : std::uint8_t { None, Format, Overflow };

class SyntacticToken {
public:
    SyntacticTokenKind Kind() const noexcept { return kind_; }
    SyntacticTokenCode Code() const noexcept { return code_; }
    bool IsSpacer() const noexcept { return kind_ == SyntacticTokenKind::Spacer; }

    // The token's characters exactly as they stand in the equation (UTF-8).
    std::string_view Text() const noexcept {
        return text_ ? std::string_view(*text_).substr(begin_, size_) : std::string_view();
    }
    // The text's length in UTF-16 units.
    std::int32_t Length() const noexcept { return units_; }
    // Line breaks in the text, and the UTF-16 units after the last one.
    std::int32_t LineBreaks() const noexcept { return lines_; }
    std::int32_t UnitsAfterLastBreak() const noexcept { return tail_; }

    // Number tokens: the value (0 when the text is no number) and the fault.
    std::int32_t IntegerValue() const noexcept { return integer_; }
    double DoubleValue() const noexcept { return double_; }
    SyntacticNumberFault NumberFault() const noexcept { return fault_; }

    // "Spacer", "(Integer: 5)", "(Double: 2.5)" in the current culture,
    // "(Word: abc)", "(Delimeter: '+')".
    std::string ToString() const;

private:
    friend class SyntacticTokenEnumerator;
    SyntacticToken() = default;

    std::shared_ptr<const std::string> text_;
    std::uint32_t begin_ = 0;
    std::uint32_t size_ = 0;
    std::int32_t units_ = 0;
    std::int32_t lines_ = 0;
    std::int32_t tail_ = 0;
    std::int32_t integer_ = 0;
    double double_ = 0.0;
    SyntacticTokenCode code_ = SyntacticTokenCode::None;
    SyntacticTokenKind kind_ = SyntacticTokenKind::Delimeter;
    SyntacticNumberFault fault_ = SyntacticNumberFault::None;
};

// The keyword code of a word: exact, case-sensitive; `Word` for any other.
struct SyntacticWord {
    static SyntacticTokenCode GetCode(std::string_view text) noexcept;
};

// The code of a delimiter text; `None` for any text outside the table.
struct SyntacticDelimeter {
    static SyntacticTokenCode GetCode(std::string_view text) noexcept;
};

}  // namespace Corvanta::Lang::Syntacsis::Tokens
