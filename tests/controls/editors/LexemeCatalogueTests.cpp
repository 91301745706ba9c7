/*
 * Checks the lexeme catalogue behind the editor's assistant: the order of its constructs, the text
 * and caret each one leaves in a text box, and its help in two languages. The tests read the
 * shared tables through the static functions of Lexemes and build no controls. Constructs are
 * found by position, counted from 1 in the test tables, so inserting or moving a row shifts the
 * expectations here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/names/TextUnits.h"
#include "controls/editors/AssistantPanel.h"
#include "controls/editors/Lexemes.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta::Editors;
using Corvanta::Names::ToUtf8;

// Applies the lexeme to a default text box state, so the result holds the inserted text and the
// caret offset within it.
TextBoxState Applied(const Lexeme& lexeme) {
    TextBoxState box;
    lexeme.ApplyTo(&box);
    return box;
}

TEST(LexemeCatalogue, HoldsTheConstructsInTheAssistantOrder) {
    const auto& constructs = Lexemes::Constructs();
    // An assertion, not an expectation, because the lookups below index up to 228 and must not run
    // on a shorter table.
    ASSERT_EQ(constructs.size(), 229u);
    ASSERT_EQ(Lexemes::ConstructRows().size(), 229u);
    // A few fixed points of the order, by position (1-based).
    const std::vector<std::pair<std::size_t, std::string>> fixed = {
        {1, "[ f(i) | i <- 1..N ]"}, {4, "b1 >>> b2"}, {5, "abs(x)"},         {64, "pi"},
        {101, "transact.attribute"}, {105, "true"},   {106, "Block.advance(v)"}, {142, "Facility.captureCount(f)"},
        {229, "TimingStats.variance(st)"}};
    for (const auto& [position, text] : fixed) EXPECT_EQ(constructs[position - 1]->Text(), text);

    std::set<std::string> keys;
    for (const auto& l : constructs) {
        EXPECT_TRUE(l->IsIsolated()) << l->Text();
        EXPECT_TRUE(l->IsReadOnly()) << l->Text();
        // Measured in UTF-16 units, not UTF-8 bytes. The caret may equal the length: "transact."
        // has 9 units and its caret is at 9.
        EXPECT_LE(l->SelectionStart(),
                  static_cast<int>(Corvanta::Names::ToUtf16(l->InsertionText()).size()))
            << l->Text();
        keys.insert(l->HelpKey());
    }
    // The set drops repeated keys, so a single shared key would leave 228.
    EXPECT_EQ(keys.size(), 229u) << "help keys are distinct";
}

TEST(LexemeCatalogue, TemplatesPutTheCaretWhereTheUserTypesNext) {
    const auto& c = Lexemes::Constructs();
    struct Case {
        std::size_t position;
        const char* text;
        // Offset from the start of the inserted text. For "erlang(, )" 7 lies between the bracket
        // and the comma, and for " >>> " 0 leaves room for the left operand.
        int caret;
    };
    const Case cases[] = {
        {4, " >>> ", 0},
        {5, "abs()", 4},
        {101, "transact.", 9},
        {1, "[ f(i) | i <- 1..N ]", 2},
        {2, "[ f(i1, i2) | i1 <- 1..N1, i2 <- 1..N2 ]", 2},
        {3, "[ f(i1, ..., iM) | i1 <- 1..N1, ..., iM <- 1..NM ]", 2},
        {29, "erlang(, )", 7},  // "β" in the shown text is not in the insertion
        {38, "if  then  else ", 3},
    };
    for (const Case& k : cases) {
        const TextBoxState box = Applied(*c[k.position - 1]);
        EXPECT_EQ(ToUtf8(box.Text), k.text) << k.position;
        EXPECT_EQ(box.SelectionStart, k.caret) << k.position;
    }
}

TEST(LexemeCatalogue, PadLexemesAreReadOnlyAndTheirOwnDescription) {
    for (const char* t : {"(", ")", "0", "9", ",", ".", " ", "^", "*", "/", "+", "-"}) {
        const auto& l = Lexemes::Simple(t);
        EXPECT_FALSE(l->IsIsolated()) << t;
        EXPECT_TRUE(l->IsReadOnly()) << t;
        EXPECT_EQ(l->InsertionText(), t);
        EXPECT_EQ(l->Description(), t);
    }
    for (const char* t : {"not", "and", "or", "==", "!=", "<", "<=", ">", ">="})
        EXPECT_TRUE(Lexemes::Isolated(t)->IsIsolated()) << t;
    // Words such as "and" are held as isolated lexemes, and Simple throws for them instead of
    // falling back.
    EXPECT_THROW(Lexemes::Simple("and"), Corvanta::Base::KeyNotFoundException);
}

TEST(LexemeCatalogue, EveryHelpTextHasEnglishAndRussian) {
    std::vector<std::string> keys;
    for (const LexemeRow& row : Lexemes::ConstructRows()) keys.emplace_back(row.HelpKey);
    EXPECT_EQ(Lexemes::Texts().Entries().size(), 229u);
    for (const auto& key : keys) EXPECT_TRUE(Lexemes::Texts().Contains(key)) << key;
    EXPECT_TRUE(TestSupport::IsComplete(Lexemes::Texts()));
    EXPECT_TRUE(TestSupport::IsComplete(AssistantPanel::Texts(), {"constructText"}));
    // The Russian texts are translations, not copies; paragraphs match in number.
    for (const auto& [key, texts] : Lexemes::Texts().Entries()) {
        EXPECT_NE(texts.English, texts.Russian) << key;
        auto paragraphs = [](const std::string& s) {
            // Counting starts at 1 because separators stand between paragraphs: two blank-line
            // breaks make three. The search resumes 4 characters on, past the break just found.
            std::size_t n = 1;
            for (std::size_t at = s.find("\r\n\r\n"); at != std::string::npos;
                 at = s.find("\r\n\r\n", at + 4))
                ++n;
            return n;
        };
        EXPECT_EQ(paragraphs(texts.English), paragraphs(texts.Russian)) << key;
    }
}

TEST(LexemeCatalogue, HelpFollowsTheUserInterfaceCulture) {
    // Index 4 is position 5, "abs(x)", in the order checked above.
    const Lexeme& abs = *Lexemes::Constructs()[4];
    {
        // The scope ends with its block, before the Russian one begins. The same lexeme object
        // then answers in both languages, so the text is chosen at the call.
        Corvanta::Base::CurrentUICultureScope en(Corvanta::Base::CultureInfo::GetCultureInfo("en-US"));
        EXPECT_EQ(abs.Description(), "Returns the absolute value of x.");
    }
    Corvanta::Base::CurrentUICultureScope ru(Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(abs.Description(), "Возвращает абсолютное значение x.");
    EXPECT_EQ(Lexemes::Constructs()[3]->Description().find("\r\n\r\n") != std::string::npos, true);
}

}  // namespace
