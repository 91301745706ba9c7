/*
 * Tests lexemes without any widget: ApplyTo works on a plain TextBoxState, which Box builds from a
 * string with the caret or selection marked in it. A table of cases covers when blanks are put
 * around an insertion and where the caret ends up, and IsCharInfluent is checked directly as the
 * character test behind it. The remaining tests subscribe to the change events of a lexeme and of
 * a collection and compare what was raised, including the errors from read-only lexemes and bad
 * arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/names/TextUnits.h"
#include "controls/editors/Lexeme.h"
#include "controls/editors/Lexemes.h"

namespace {

using Corvanta::Editors::Lexeme;
using Corvanta::Editors::LexemeCollection;
using Corvanta::Editors::LexemePtr;
using Corvanta::Editors::Lexemes;
using Corvanta::Editors::TextBoxState;
using Corvanta::Names::ToUtf16;
using Corvanta::Names::ToUtf8;

// "|" marks the caret; "[" and "]" a selection.
TextBoxState Box(const std::string& marked) {
    // Each mark is erased where it is found and the index stays put, so it is always an offset
    // into the unmarked text. "a[bc]d" gives start 1, then end 3, and the text "abcd". "a]bc[d"
    // gives end 1 and start 3, which is how a backward selection is written. Scanning UTF-16
    // rather than bytes makes the offsets count units.
    TextBoxState box;
    std::u16string text = ToUtf16(marked);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'|') {
            box.SelectionStart = box.SelectionEnd = static_cast<int>(i);
            text.erase(i, 1);
        } else if (text[i] == u'[') {
            box.SelectionStart = static_cast<int>(i);
            text.erase(i, 1);
        } else if (text[i] == u']') {
            box.SelectionEnd = static_cast<int>(i);
            text.erase(i, 1);
        } else {
            ++i;
        }
    }
    box.Text = text;
    return box;
}

// The text before carries the marks of Box, the text after does not. The caret is in UTF-16 units
// and is expected as both start and end of the selection.
struct ApplyCase {
    const char* name;
    LexemePtr lexeme;
    const char* before;
    const char* after;
    int caret;
};

// Returns the first construct with exactly this display text, or null. The table test asserts on
// the pointer, so a misspelt text fails there and is not dereferenced.
LexemePtr Construct(const char* text) {
    for (const auto& l : Lexemes::Constructs())
        if (l->Text() == text) return l;
    return nullptr;
}

TEST(LexemeApplyTo, InsertsWithBlanksWhereAnIsolatedTextWouldRunIntoAWord) {
    // Expected carets are insertion point, plus a leading blank if one was added, plus the offset
    // within the lexeme. For abs(x) at "x|" that is 1 + 1 + 4 = 6, between the brackets; after
    // "2*" no blank is needed and 2 + 4 gives 6 as well. With "a+[bc]+d" the characters outside
    // the selection count, both "+", so "or" goes in without blanks and the caret is 2 + 2 = 4.
    const ApplyCase cases[] = {
        {"isolated and between letters", Lexemes::Isolated("and"), "x|y", "x and y", 6},
        {"construct after an operator", Construct("abs(x)"), "2*|", "2*abs()", 6},
        {"isolated not at the end", Lexemes::Isolated("not"), "x|", "x not", 5},
        {"empty box, caret after", Construct("pi"), "|", "pi", 2},
        {"simple plus between letters", Lexemes::Simple("+"), "a|b", "a+b", 2},
        {"comparison next to a comparison char", Lexemes::Isolated("=="), "a>|", "a> ==", 5},
        {"blank already there", Lexemes::Isolated("and"), "a |", "a and", 5},
        {"selection replaced", Lexemes::Isolated("or"), "a[bc]d", "a or d", 5},
        {"backward selection", Lexemes::Isolated("or"), "a]bc[d", "a or d", 5},
        {"selection neighbours are tested", Lexemes::Isolated("or"), "a+[bc]+d", "a+or+d", 4},
        {"template caret after a leading blank", Construct("abs(x)"), "x|", "x abs()", 6},
        {"caret 0 of a blank-led insertion", Construct("b1 >>> b2"), "b|c", "b >>> c", 1},
        {"non-BMP neighbour is no letter", Lexemes::Isolated("and"), "\U0001D400|", "\U0001D400and",
         5},
        {"Cyrillic letters are influent", Lexemes::Isolated("and"), "я|ж", "я and ж", 6},
    };
    for (const ApplyCase& c : cases) {
        ASSERT_TRUE(c.lexeme) << c.name;
        TextBoxState box = Box(c.before);
        c.lexeme->ApplyTo(&box);
        EXPECT_EQ(ToUtf8(box.Text), c.after) << c.name;
        // Start and end must meet: after an insertion no selection is left, whichever way the old
        // one ran.
        EXPECT_EQ(box.SelectionStart, c.caret) << c.name;
        EXPECT_EQ(box.SelectionEnd, c.caret) << c.name;
    }
    Lexemes::Isolated("and")->ApplyTo(nullptr);  // no box: nothing happens
}

TEST(LexemeApplyTo, CaretOffsetsCountUtf16Units) {
    // "β" is one unit, "\U0001D400" two: the caret counts units, not bytes or code points.
    Lexeme lexeme("f", "f\U0001D400()", "", 4, false);
    TextBoxState box = Box("β|");
    lexeme.ApplyTo(&box);
    EXPECT_EQ(ToUtf8(box.Text), "βf\U0001D400()");
    // "β" takes one unit. Within the insertion "f" takes one, the surrogate pair two and "(" one,
    // so offset 4 lies between the brackets.
    EXPECT_EQ(box.SelectionStart, 1 + 4);
}

TEST(LexemeInfluence, LettersDigitsAndComparisonCharacters) {
    for (char16_t c : std::u16string(u"aZяЖ7٣!\"<=>"))
        EXPECT_TRUE(Lexeme::IsCharInfluent(c)) << static_cast<int>(c);
    // The last character is half of a surrogate pair. Characters are judged one unit at a time, so
    // a letter outside the BMP does not count as one.
    for (char16_t c : std::u16string(u" +-*/()[],._\t\xD835"))
        EXPECT_FALSE(Lexeme::IsCharInfluent(c)) << static_cast<int>(c);
}

TEST(LexemeProperties, ReadOnlySettersFailAndUnchangedValuesRaiseNothing) {
    Lexeme lexeme("a", "a", "first");
    int texts = 0, descriptions = 0;
    auto t = lexeme.TextChanged().Subscribe([&](const Lexeme& l) {
        EXPECT_EQ(&l, &lexeme);
        ++texts;
    });
    auto d = lexeme.DescriptionChanged().Subscribe([&](const Lexeme&) { ++descriptions; });
    // Setting the current value again must be silent, otherwise listeners would refresh for
    // nothing.
    lexeme.SetText("a");
    lexeme.SetDescription("first");
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(descriptions, 0);
    lexeme.SetText("b");
    lexeme.SetDescription("second");
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(descriptions, 1);
    EXPECT_EQ(lexeme.ToString(), "b");

    lexeme.MakeReadOnly();
    // Runs one setter and expects the exception with its exact message. A setter that returns
    // normally reaches ADD_FAILURE, and another exception type escapes and fails the test.
    auto expectReadOnly = [](auto&& set) {
        try {
            set();
            ADD_FAILURE() << "a setter of a read-only lexeme succeeded";
        } catch (const Corvanta::Base::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "This is a read-only lexeme.");
        }
    };
    expectReadOnly([&] { lexeme.SetText("c"); });
    // The text already is "b", yet the call must fail: the read-only check comes before the test
    // for an unchanged value.
    expectReadOnly([&] { lexeme.SetText("b"); });
    expectReadOnly([&] { lexeme.SetInsertionText("c"); });
    expectReadOnly([&] { lexeme.SetDescription("c"); });
    expectReadOnly([&] { lexeme.SetSelectionStart(1); });
    expectReadOnly([&] { lexeme.SetIsolated(true); });
    EXPECT_EQ(lexeme.Text(), "b");
}

TEST(LexemeCollectionTest, ReportsChangesAndClearsFromTheLast) {
    LexemeCollection list;
    std::vector<std::string> log;
    auto a = list.LexemeAdded().Subscribe([&](const auto& e) {
        log.push_back("+" + e.Lexeme->Text() + "@" + std::to_string(e.Index));
    });
    auto r = list.LexemeRemoved().Subscribe([&](const auto& e) {
        log.push_back("-" + e.Lexeme->Text() + "@" + std::to_string(e.Index));
    });
    auto p = list.LexemeReplaced().Subscribe([&](const auto& e) {
        log.push_back(e.OldLexeme->Text() + ">" + e.Lexeme->Text() + "@" + std::to_string(e.Index));
    });
    // An empty range is accepted and raises no event.
    list.AddRange({});
    EXPECT_TRUE(log.empty());
    list.AddRange({Lexemes::Simple("1"), Lexemes::Simple("2"), Lexemes::Simple("3")});
    list.SetItem(1, Lexemes::Simple("+"));
    list.Clear();
    // Replacing is one event with both lexemes, not a removal and an addition. Clear then reports
    // from index 2 down to 0, so each reported index fits the list as it shrinks.
    EXPECT_EQ(log, (std::vector<std::string>{"+1@0", "+2@1", "+3@2", "2>+@1", "-3@2", "-+@1", "-1@0"}));
    EXPECT_THROW(list.Add(nullptr), Corvanta::Base::ArgumentNullException);
    // The list is empty after Clear, and the refused null must not have been stored either, so
    // even index 0 is out of range.
    EXPECT_THROW(list.Item(0), Corvanta::Base::ArgumentOutOfRangeException);
}

}  // namespace
