/*
 * Cuts a text from left to right into spacers, numbers, words and delimiters, one per MoveNext
 * call. MoveNext takes the first character, picks the token's kind from it and leaves the rest to
 * a reader for that kind; the readers share position_, which stands just past what has been taken.
 * Each token carries its place in bytes and its length in UTF-16 units, so both counts advance
 * together. A malformed number does not stop the cutting: it is marked with a fault, and the token
 * is delivered like others. ReadAll runs the loop to the end, and ToString joins the pieces again.
 */
#include "lang/syntax/SyntacticTokenEnumerator.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "basis/base/Errors.h"
#include "basis/names/TextUnits.h"

namespace Corvanta::Lang::Syntacsis::Tokens {

namespace {

using Names::CharClass;

// One decoded character with both of its lengths: bytes move position_, units go into the token's
// length. A zero ascii never equals a delimiter or letter literal, so the comparisons below need
// no separate test for non-ASCII text.
struct Char {
    std::uint8_t bytes;
    std::uint8_t units;
    CharClass cls;
    char ascii;  // the character when it is ASCII, else 0
};

// The character at `p`: ill-formed UTF-8 counts as one U+FFFD, a character
// beyond the Basic Multilingual Plane as two UTF-16 units of class other.
Char At(const std::string& text, std::size_t p) {
    // The cast to unsigned keeps bytes from 0x80 up from turning negative and passing as ASCII.
    const auto c = static_cast<unsigned char>(text[p]);
    if (c < 0x80) {
        return {1, 1, Names::Classify(static_cast<char16_t>(c)), static_cast<char>(c)};
    }
    // U8_NEXT works on 32-bit indices; the constructor's length limit makes these casts lossless.
    std::int32_t i = static_cast<std::int32_t>(p);
    const auto length = static_cast<std::int32_t>(
        std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
    UChar32 cp = 0;
    // Moves i past the sequence, by at least one byte even when it is ill-formed, so loops that
    // add the byte count always get ahead. A negative cp reports ill-formed input.
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, length, cp);
    const auto bytes = static_cast<std::uint8_t>(i - static_cast<std::int32_t>(p));
    if (cp < 0) return {bytes, 1, CharClass::Other, 0};
    // U+1F600, for example, takes four bytes and counts two units, a surrogate pair.
    if (cp > 0xFFFF) return {bytes, 2, CharClass::Other, 0};
    return {bytes, 1, Names::Classify(static_cast<char16_t>(cp)), 0};
}

// Goes by class, not by the range '0' to '9'; ReadNumber therefore notes separately whether a
// digit was ASCII.
bool IsDigit(const Char& c) {
    return c.cls == CharClass::Digit;
}

// The delimiters that grow by one more character.
bool Joins(std::string_view so, char n) {
    // `so` is the delimiter read so far and `n` the character behind it. Only pairs listed here
    // grow, so "=-" stays two delimiters.
    if (so.size() == 1) {
        switch (so[0]) {
            case '=':
                return n == '=' || n == '>';
            case '!':
                return n == '=';
            case '<':
                return n == '=' || n == '-';
            case '>':
                return n == '=' || n == '>' || n == ']';
            case ':':
                return n == '=' || n == '+';
            case '-':
                return n == '>';
            case '&':
                return n == '&';
            case '*':
                return n == '*';
            case '.':
                return n == '.';
            case '[':
                return n == '<';
            case '|':
                return n == '|';
            default:
                return false;
        }
    }
    // The two delimiters of three characters, ">>>" and ":+:". Every other pair is complete: "==="
    // is cut into "==" and "=".
    return (so == ">>" && n == '>') || (so == ":+" && n == ':');
}

// The invariant floating-point form: digits, at most one decimal point, an
// optional exponent with an optional sign; nothing else.  A value beyond
// the range of doubles is an infinity or zero, as the platform reads it.
std::optional<double> ParseInvariantDouble(std::string_view s) {
    std::size_t i = 0;
    std::string_view whole, fraction, exponent;
    bool negativeExponent = false;
    const auto digits = [&]() {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return s.substr(start, i - start);
    };
    whole = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits();
    }
    // One side of the point may be missing, as in "5." or ".5", but a lone "." is no number.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        // Takes the sign of either kind and remembers only a minus.
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        exponent = digits();
        // An exponent mark needs digits: "1e" and "1e+" are refused.
        if (exponent.empty()) return std::nullopt;
    }
    // Anything left over, such as the second point of "1.2.3", makes the text no number.
    if (i != s.size()) return std::nullopt;

    // Spells the parts in one plain form for from_chars: ".5e+3" becomes "0.5e3", and "5." becomes
    // "5".
    std::string normal(whole.empty() ? std::string_view("0") : whole);
    if (!fraction.empty()) {
        normal += '.';
        normal += fraction;
    }
    if (!exponent.empty()) {
        normal += negativeExponent ? "e-" : "e";
        normal += exponent;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec == std::errc() && end == normal.data() + normal.size()) return value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;
    // Out of range: the magnitude's decimal exponent tells infinity from zero.
    long long e = 0;
    // The cap keeps a very long exponent from overflowing e while its sign and rough size stay
    // right.
    for (char d : exponent) e = std::min<long long>(e * 10 + (d - '0'), 1'000'000'000LL);
    if (negativeExponent) e = -e;
    // Adds the count of whole digits from the first nonzero one: "100e-400" gives -400 + 3 = -397
    // and so zero, "1e400" gives 401 and so infinity. The value is known to be out of range, so
    // the sign of e is enough.
    const auto firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        e += static_cast<long long>(whole.size() - firstWhole);
    } else {
        // With no nonzero whole digit, the zeros that lead the fraction lower the exponent:
        // "0.001e-400" gives -400 - 2 = -402. A value of zeros alone is zero whatever its
        // exponent.
        const auto firstFraction = fraction.find_first_not_of('0');
        if (firstFraction == std::string_view::npos) return 0.0;
        e -= static_cast<long long>(firstFraction);
    }
    return e > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

// A null text is read as an empty one, so text_ is never null afterwards.
SyntacticTokenEnumerator::SyntacticTokenEnumerator(std::shared_ptr<const std::string> text)
    : text_(text ? std::move(text) : std::make_shared<const std::string>()) {
    // Keeps byte offsets within the 32-bit fields and casts used here. Unit counts fit as well,
    // because a character never has more units than bytes.
    if (text_->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / 2)
        throw Base::ArgumentException("The equation text is too long.");
}

bool SyntacticTokenEnumerator::MoveNext() {
    const std::string& text = *text_;
    // At the end current_ is left alone, so Current() still gives the last token.
    if (position_ >= text.size()) return false;
    SyntacticToken token;
    token.text_ = text_;
    const std::size_t start = position_;
    // The first character is taken before the kind is chosen; the readers start behind it and need
    // `start` to see it again.
    const Char c = At(text, position_);
    position_ += c.bytes;
    token.units_ = c.units;

    if (c.cls == CharClass::WhiteSpace) {
        token.kind_ = SyntacticTokenKind::Spacer;
        token.code_ = SyntacticTokenCode::Spacer;
        while (position_ < text.size()) {
            const Char n = At(text, position_);
            if (n.cls != CharClass::WhiteSpace) break;
            position_ += n.bytes;
            token.units_ += n.units;
        }
    } else if (c.ascii == '.' && position_ < text.size() && text[position_] == '.') {
        // Two points are tested before the number branch, which also accepts a leading point.
        // "1..5" is thus cut into "1", ".." and "5".
        current_ = std::move(token);
        ReadDelimeter(current_, start);
        return true;
    } else if (IsDigit(c) || c.ascii == '.') {
        current_ = std::move(token);
        // ReadNumber finds its start in begin_, so that must be set before the call.
        current_.begin_ = static_cast<std::uint32_t>(start);
        ReadNumber(current_);
        return true;
    } else if (c.cls == CharClass::Letter || c.ascii == '"' || c.ascii == '_') {
        current_ = std::move(token);
        ReadWord(current_, start);
        return true;
    } else {
        current_ = std::move(token);
        ReadDelimeter(current_, start);
        return true;
    }
    // Only spacers get here. The token must be complete and moved into current_ first, because
    // ReadSpacer works on current_.
    token.begin_ = static_cast<std::uint32_t>(start);
    token.size_ = static_cast<std::uint32_t>(position_ - start);
    current_ = std::move(token);
    ReadSpacer();
    return true;
}

// Scans generously and judges afterwards: "1.2.3" becomes one double token with a Format fault
// rather than several tokens.
void SyntacticTokenEnumerator::ReadNumber(SyntacticToken& token) {
    const std::string& text = *text_;
    const std::size_t start = token.begin_;
    bool isDouble = text[start] == '.';
    bool signs = false;
    // Matters for integers only; a number that starts with a point is a double and returns before
    // this is looked at.
    bool ascii = text[start] != '.' && static_cast<unsigned char>(text[start]) < 0x80;
    while (position_ < text.size()) {
        const Char n = At(text, position_);
        if (n.ascii == 'e' || n.ascii == 'E') {
            isDouble = true;
            // A sign belongs to the number only once an exponent mark has been seen: "1e+2" is one
            // token, "1+2" three.
            signs = true;
        } else if (n.ascii == '.') {
            // A double point ends the number and is left for the next token.
            if (position_ + 1 < text.size() && text[position_ + 1] == '.') break;
            isDouble = true;
        } else if (IsDigit(n)) {
            if (n.ascii == 0) ascii = false;
        } else if (!(signs && (n.ascii == '+' || n.ascii == '-'))) {
            break;
        }
        position_ += n.bytes;
        token.units_ += n.units;
    }
    // begin_ and size_ must both be set before Text() is asked for the number's characters.
    token.size_ = static_cast<std::uint32_t>(position_ - start);
    const std::string_view s = token.Text();
    if (isDouble) {
        token.kind_ = SyntacticTokenKind::Double;
        token.code_ = SyntacticTokenCode::Double;
        if (auto value = ParseInvariantDouble(s)) {
            token.double_ = *value;
        } else {
            // Only noted here; the tokenizer raises the error when it delivers the token, where
            // the location is known.
            token.fault_ = SyntacticNumberFault::Format;
        }
        return;
    }
    token.kind_ = SyntacticTokenKind::Integer;
    token.code_ = SyntacticTokenCode::Integer;
    // The loop below subtracts '0' from single bytes, which is meaningful for ASCII digits only.
    if (!ascii) {
        token.fault_ = SyntacticNumberFault::Format;
        return;
    }
    std::int64_t value = 0;
    for (char d : s) {
        value = value * 10 + (d - '0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the text:
        // 2147483647 passes, 2147483648 is an Overflow fault.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            token.fault_ = SyntacticNumberFault::Overflow;
            return;
        }
    }
    token.integer_ = static_cast<std::int32_t>(value);
}

// Reads a name with its single points and quoted parts as one word, so `a."b c".d` is one token.
void SyntacticTokenEnumerator::ReadWord(SyntacticToken& token, std::size_t start) {
    const std::string& text = *text_;
    bool quoted = text[start] == '"';
    const auto take = [&](const Char& n) {
        position_ += n.bytes;
        token.units_ += n.units;
    };
    while (position_ < text.size()) {
        const Char n = At(text, position_);
        if (quoted) {
            // Inside quotes every character is taken, white space and delimiters too. A quote that
            // is never closed runs to the end of the text.
            take(n);
            if (n.ascii == '"') {
                quoted = false;
            } else if (n.ascii == '\\' && position_ < text.size()) {
                // The character behind a backslash is taken unseen, so an escaped quote does not
                // close the part.
                take(At(text, position_));
            }
            continue;
        }
        if (n.ascii == '.') {
            // A single point stays in the word; two points end it, as in "a..b".
            if (position_ + 1 < text.size() && text[position_ + 1] == '.') break;
        } else if (n.ascii == '"') {
            quoted = true;
        } else if (n.ascii == '!') {
            // An exclamation mark joins only when the word so far is exactly "do", giving "do!";
            // in "a!=b" it ends the word.
            if (std::string_view(text).substr(start, position_ - start) != "do") break;
        } else if (!(n.cls == CharClass::Letter || n.cls == CharClass::Digit || n.ascii == '_')) {
            break;
        }
        take(n);
    }
    token.begin_ = static_cast<std::uint32_t>(start);
    token.size_ = static_cast<std::uint32_t>(position_ - start);
    token.kind_ = SyntacticTokenKind::Word;
    token.code_ = SyntacticWord::GetCode(token.Text());
    // A quoted word may hold line breaks; they count as lines.
    ReadSpacer();
}

// Grows the delimiter as long as Joins allows, so the longest listed form wins. A character that
// starts no longer form is a delimiter by itself.
void SyntacticTokenEnumerator::ReadDelimeter(SyntacticToken& token, std::size_t start) {
    const std::string& text = *text_;
    while (position_ < text.size() &&
           Joins(std::string_view(text).substr(start, position_ - start), text[position_])) {
        // Joins accepts ASCII characters only, so each step is one byte and one unit.
        ++position_;
        ++token.units_;
    }
    token.begin_ = static_cast<std::uint32_t>(start);
    token.size_ = static_cast<std::uint32_t>(position_ - start);
    token.kind_ = SyntacticTokenKind::Delimeter;
    token.code_ = SyntacticDelimeter::GetCode(token.Text());
}

// Counts the line breaks of the current token (a carriage return and a line
// feed in either order are one break) and the units after the last one.
void SyntacticTokenEnumerator::ReadSpacer() {
    SyntacticToken& token = current_;
    const std::string_view s = token.Text();
    std::size_t lastBreakEnd = std::string_view::npos;
    std::int32_t lines = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n') continue;
        // Skips the second half of a mixed pair: "\r\n" is one break, "\n\n" two.
        if (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != c) ++i;
        ++lines;
        lastBreakEnd = i + 1;
    }
    token.lines_ = lines;
    if (lines == 0) {
        // Without a break the tail is the whole token.
        token.tail_ = token.units_;
        return;
    }
    std::int32_t tail = 0;
    const std::string& text = *text_;
    // Decodes the rest again because the tail counts units, not bytes. A break is a single ASCII
    // byte, so decoding starts on a character boundary. A spacer of two line feeds and two spaces
    // has two lines and a tail of 2.
    for (std::size_t p = token.begin_ + lastBreakEnd; p < token.begin_ + s.size();) {
        const Char n = At(text, p);
        p += n.bytes;
        tail += n.units;
    }
    token.tail_ = tail;
}

std::vector<SyntacticToken> SyntacticTokenEnumerator::ReadAll(
    std::shared_ptr<const std::string> text) {
    // A token spans at least one byte: a short equation fills one block
    // instead of growing through four.
    const std::size_t bound = text ? std::min<std::size_t>(text->size(), 64) : 0;
    // The bound has read the text's size by now; after this move `text` must not be used.
    SyntacticTokenEnumerator e(std::move(text));
    std::vector<SyntacticToken> tokens;
    tokens.reserve(bound);
    while (e.MoveNext()) tokens.push_back(e.Current());
    return tokens;
}

// Gives the source text back only when the tokens are complete and in order, spacers included.
std::string SyntacticTokenConvert::ToString(std::span<const SyntacticToken> tokens) {
    std::string out;
    for (const auto& t : tokens) out += t.Text();
    return out;
}

}  // namespace Corvanta::Lang::Syntacsis::Tokens
