/*
 * Checks how text is cut into tokens, how number tokens get their values and faults, and how a
 * cursor walks the tokens while reporting a location. The first tests go through the Tokenize
 * helper and compare token texts, codes and values with expected lists. The cursor tests need the
 * text and the token list read from it together, so they build both from one shared string. A
 * randomised test joins the tokens of arbitrary byte strings and expects the input back, which
 * covers text that the tables do not list.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SyntaxTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "lang/syntax/SyntacticTokenizer.h"

using namespace Corvanta::Lang::Syntacsis;
using namespace Corvanta::Lang::Syntacsis::Tokens;
using Corvanta::Lang::Syntacsis::Testing::Tokenize;
using TC = SyntacticTokenCode;

namespace {

// One row of the cutting table. The two lists run in parallel: entry i of each describes token i,
// so both need one entry per expected token, spacers included.
struct TokenCase {
    std::string text;
    std::vector<std::string> texts;
    std::vector<TC> codes;
};

// Copies each token's text into a string of its own, so that a whole token list can be compared
// with a literal list in one step.
std::vector<std::string> Texts(const std::vector<SyntacticToken>& tokens) {
    std::vector<std::string> out;
    for (const auto& t : tokens) out.emplace_back(t.Text());
    return out;
}

std::vector<TC> Codes(const std::vector<SyntacticToken>& tokens) {
    std::vector<TC> out;
    for (const auto& t : tokens) out.push_back(t.Code());
    return out;
}

TEST(SyntacticTokenEnumerator, CutsTextsIntoTokens) {
    // The longest operator wins at each position: "===" gives "==" and then "=", and ">>>>" gives
    // ">>>" and then ">". An operator with no code of its own, such as "&&" or ":+", is still cut
    // as one token and gets the code None. Keywords match by exact case, so "If" is a plain Word.
    // Quotes join a word: "ab\"c d\"" stays one token in spite of its space.
    const TokenCase cases[] = {
        {"a..b", {"a", "..", "b"}, {TC::Word, TC::Range, TC::Word}},
        {"1..5", {"1", "..", "5"}, {TC::Integer, TC::Range, TC::Integer}},
        {"1.5..2", {"1.5", "..", "2"}, {TC::Double, TC::Range, TC::Integer}},
        {"x.y", {"x.y"}, {TC::Word}},
        {"x.", {"x."}, {TC::Word}},
        {"1x", {"1", "x"}, {TC::Integer, TC::Word}},
        {"x1 _x x_1",
         {"x1", " ", "_x", " ", "x_1"},
         {TC::Word, TC::Spacer, TC::Word, TC::Spacer, TC::Word}},
        {"a<-1", {"a", "<-", "1"}, {TC::Word, TC::LeftArrow, TC::Integer}},
        {"a < -1",
         {"a", " ", "<", " ", "-", "1"},
         {TC::Word, TC::Spacer, TC::Less, TC::Spacer, TC::Minus, TC::Integer}},
        {"x>=-1", {"x", ">=", "-", "1"}, {TC::Word, TC::GreaterOrEqual, TC::Minus, TC::Integer}},
        {"x:=1", {"x", ":=", "1"}, {TC::Word, TC::Assignment, TC::Integer}},
        {"===", {"==", "="}, {TC::Equality, TC::Equivalency}},
        {">>>>", {">>>", ">"}, {TC::ComposeBlock, TC::Greater}},
        {"-->", {"-", "->"}, {TC::Minus, TC::RightArrow}},
        {"a:+b", {"a", ":+", "b"}, {TC::Word, TC::None, TC::Word}},
        {"a:+:b", {"a", ":+:", "b"}, {TC::Word, TC::PlusPipe, TC::Word}},
        {"&& || ** => & !",
         {"&&", " ", "||", " ", "**", " ", "=>", " ", "&", " ", "!"},
         {TC::None, TC::Spacer, TC::None, TC::Spacer, TC::None, TC::Spacer, TC::None, TC::Spacer,
          TC::None, TC::Spacer, TC::None}},
        {"[<x>]", {"[<", "x", ">]"}, {TC::BeginAttribute, TC::Word, TC::EndAttribute}},
        {"do!", {"do!"}, {TC::DoAction}},
        {"do!x", {"do!x"}, {TC::Word}},
        {"if If AND Block.Assign seriesx Block.assign",
         {"if", " ", "If", " ", "AND", " ", "Block.Assign", " ", "seriesx", " ", "Block.assign"},
         {TC::If, TC::Spacer, TC::Word, TC::Spacer, TC::Word, TC::Spacer, TC::Word, TC::Spacer,
          TC::Word, TC::Spacer, TC::AssignBlock}},
        {"\"a b\"c", {"\"a b\"c"}, {TC::Word}},
        {"ab\"c d\"", {"ab\"c d\""}, {TC::Word}},
        {"\"a\\\"b\" x", {"\"a\\\"b\"", " ", "x"}, {TC::Word, TC::Spacer, TC::Word}},
        {"\"open to the end", {"\"open to the end"}, {TC::Word}},
        {"   ", {"   "}, {TC::Spacer}},
        {"...", {"..", "."}, {TC::Range, TC::Double}},
        {"1e5+2", {"1e5+2"}, {TC::Double}},
        {"\xd9\xa3", {"\xd9\xa3"}, {TC::Integer}},
        {"\xd0\xb0\xd0\xb1 + \xe2\x82\xac",
         {"\xd0\xb0\xd0\xb1", " ", "+", " ", "\xe2\x82\xac"},
         {TC::Word, TC::Spacer, TC::Plus, TC::Spacer, TC::None}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto tokens = Tokenize(c.text);
        // Texts and codes are compared separately, so a failure tells whether the cut or the
        // classification is off.
        EXPECT_EQ(Texts(tokens), c.texts);
        EXPECT_EQ(Codes(tokens), c.codes);
    }
    // Empty text gives no tokens at all, not an empty one or an end marker.
    EXPECT_TRUE(Tokenize("").empty());
}

TEST(SyntacticTokenEnumerator, ReadsNumberValues) {
    // Six numbers with five spacers between them make 11 tokens, so the numbers sit at the even
    // indices.
    const auto t = Tokenize("2E+3 .5 1e400 1e-400 7 1.");
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(t[0].Kind(), SyntacticTokenKind::Double);
    EXPECT_EQ(t[0].DoubleValue(), 2000.0);
    EXPECT_EQ(t[2].DoubleValue(), 0.5);
    // A double too large for its type becomes infinity and one too small becomes zero, both
    // without a fault. Only the integer case below reports Overflow.
    EXPECT_EQ(t[4].DoubleValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(t[4].NumberFault(), SyntacticNumberFault::None);
    EXPECT_EQ(t[6].DoubleValue(), 0.0);
    EXPECT_EQ(t[6].NumberFault(), SyntacticNumberFault::None);
    EXPECT_EQ(t[8].IntegerValue(), 7);
    EXPECT_EQ(t[10].DoubleValue(), 1.0);

    // The largest 32-bit signed value is still read; one more is an overflow fault, not a switch
    // to double.
    EXPECT_EQ(Tokenize("2147483647")[0].IntegerValue(), 2147483647);
    EXPECT_EQ(Tokenize("2147483648")[0].NumberFault(), SyntacticNumberFault::Overflow);
    // Malformed numbers do not throw here: the token is produced and carries the fault. "1e5+2" is
    // taken whole as one number token, so it faults instead of being read as a sum.
    for (const char* bad : {"1e5+2", ".", "1e", "1e+", "1.2.3", "\xd9\xa3", "1.\xd9\xa3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Tokenize(bad)[0].NumberFault(), SyntacticNumberFault::Format);
    }
}

TEST(SyntacticToken, TextForms) {
    const auto t = Tokenize("5 abc + 2.5");
    EXPECT_EQ(t[0].ToString(), "(Integer: 5)");
    EXPECT_EQ(t[1].ToString(), "Spacer");
    EXPECT_EQ(t[2].ToString(), "(Word: abc)");
    EXPECT_EQ(t[4].ToString(), "(Delimeter: '+')");
    EXPECT_EQ(t[6].ToString(), "(Double: 2.5)");
    {
        // The scope lasts to the closing brace. The same token prints "2.5" before it and "2,5"
        // inside it, so the text is formatted at the call, with the culture then current.
        Corvanta::Base::CurrentCultureScope russian(
            Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
        EXPECT_EQ(t[6].ToString(), "(Double: 2,5)");
    }
    // The lookup is case-sensitive, but one keyword has two accepted spellings, "unknownflow" and
    // "unknownFlow". Any other casing falls back to Word.
    EXPECT_EQ(SyntacticWord::GetCode("Block.unlinkN"), TC::UnlinkBlockN);
    EXPECT_EQ(SyntacticWord::GetCode("unknownflow"), TC::UnknownFlow);
    EXPECT_EQ(SyntacticWord::GetCode("unknownFlow"), TC::UnknownFlow);
    EXPECT_EQ(SyntacticWord::GetCode("UnknownFlow"), TC::Word);
    EXPECT_EQ(SyntacticDelimeter::GetCode(">>"), TC::GreaterGreater);
    EXPECT_EQ(SyntacticDelimeter::GetCode("=>"), TC::None);
}

// Every character belongs to exactly one token, whatever the bytes.
TEST(SyntacticTokenConvert, TokensGiveTheTextBack) {
    // The fixed seed makes every run produce the same texts, so a failure can be repeated.
    std::mt19937_64 random(20261219);
    // The pieces favour characters that start, extend or end tokens, along with line breaks,
    // multi-byte characters and byte sequences that are cut short.
    const std::vector<std::string> pieces = {"a",
                                             "Z",
                                             "_",
                                             "0",
                                             "9",
                                             ".",
                                             "..",
                                             "e",
                                             "E",
                                             "+",
                                             "-",
                                             "\"",
                                             "\\",
                                             "!",
                                             "do",
                                             "<",
                                             ">",
                                             "=",
                                             ":",
                                             "|",
                                             "[",
                                             "]",
                                             "(",
                                             ")",
                                             " ",
                                             "\t",
                                             "\r",
                                             "\n",
                                             "\xc2\xa0",
                                             "\xe2\x80\xa8",
                                             "\xd0\xb6",
                                             "\xd9\xa3",
                                             "\xf0\x9d\x90\x80",
                                             "\xe2\x82\xac",
                                             "\xff",
                                             "\xc3",
                                             "\xe2\x82",
                                             "\xed\xa0\x80",
                                             "\x80",
                                             "\0"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // The count runs from 0 to 39, so the empty text comes up too.
        const int n = static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) {
            // About one step in five appends a raw byte of any value, which puts stray bytes in
            // the middle of words and numbers.
            if (random() % 5 == 0) {
                text += static_cast<char>(random() % 256);
            } else {
                text += pieces[random() % pieces.size()];
            }
        }
        const auto tokens = Tokenize(text);
        ASSERT_EQ(SyntacticTokenConvert::ToString(tokens), text);
        // An empty token would not show in the joined text, so it has to be ruled out separately.
        for (const auto& t : tokens) ASSERT_FALSE(t.Text().empty());
    }
}

struct LineCase {
    std::string text;
    int lines;
};

TEST(SyntacticTokenizer, CountsLineBreaksAndColumns) {
    // "\r\n" counts as one break, while a lone "\r" or "\n" counts as one each. So "\r\n\r" is 2
    // breaks and "\n\r\n" is also 2.
    const LineCase cases[] = {{"\r\n\r", 2}, {"\n\r\n", 2}, {"\r\r", 2}, {"\n\n", 2}, {"\r\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The breaks and the two spaces form a single spacer, so the tokens are "x", the spacer
        // and "y".
        const auto text = std::make_shared<const std::string>("x" + c.text + "  y");
        const auto tokens = SyntacticTokenEnumerator::ReadAll(text);
        SyntacticTokenizer cursor(text, tokens);
        ASSERT_TRUE(cursor.MoveNext());
        // The second move lands on "y", because the cursor steps over spacers. Its index is still
        // 2, since spacers are counted in it. Lines and columns start at 1, and two spaces after
        // the last break put "y" in column 3.
        ASSERT_TRUE(cursor.MoveNext());
        EXPECT_EQ(cursor.Location().Line(), 1 + c.lines);
        EXPECT_EQ(cursor.Location().Column(), 3);
        EXPECT_EQ(cursor.Location().Index(), 2);
        EXPECT_FALSE(cursor.MoveNext());
        // At the end the location lies just past the text, and the index equals the number of
        // tokens.
        EXPECT_EQ(cursor.Location().Offset(), static_cast<int>(text->size()));
        EXPECT_EQ(cursor.Location().Index(), 3);
    }
}

TEST(SyntacticTokenizer, PushBackAndEnd) {
    const auto text = std::make_shared<const std::string>("a \xf0\x9d\x90\x80 b");
    const auto tokens = SyntacticTokenEnumerator::ReadAll(text);
    SyntacticTokenizer cursor(text, tokens);
    // There is nothing to push back before the first move, and only one token can be pushed back
    // at a time.
    EXPECT_THROW(cursor.PushBack(), Corvanta::Base::InvalidOperationException);
    ASSERT_TRUE(cursor.MoveNext());
    cursor.PushBack();
    EXPECT_THROW(cursor.PushBack(), Corvanta::Base::InvalidOperationException);
    // After a push back the next move returns the same token, "a", again.
    ASSERT_TRUE(cursor.MoveNext());
    EXPECT_EQ(cursor.Current().Text(), "a");
    ASSERT_TRUE(cursor.MoveNext());
    EXPECT_EQ(cursor.Location().Offset(), 2);
    ASSERT_TRUE(cursor.MoveNext());
    // The character beyond the Basic Multilingual Plane is two UTF-16 units.
    EXPECT_EQ(cursor.Location().Offset(), 5);
    EXPECT_EQ(cursor.Location().Column(), 6);
    // Running out of tokens here throws, where MoveNext returns false. The cursor still moves to
    // the end: offset 6, although the string holds 8 bytes.
    EXPECT_THROW(cursor.AssertNext(), IncompleteExpressionException);
    EXPECT_EQ(cursor.Location().Offset(), 6);
    EXPECT_FALSE(cursor.MoveNext());
    EXPECT_EQ(cursor.Location().Index(), 5);
}

}  // namespace
