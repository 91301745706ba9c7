#pragma once
// The shared lexemes of the equation editor, built once on first use: the
// simple and isolated keys of the numerical pad and the language constructs
// of the assistant.  They are read-only and shared by every editor.
#include <string_view>
#include <vector>

#include "basis/base/StringTable.h"
#include "controls/editors/Lexeme.h"

namespace Corvanta::Editors {

// One construct of the catalogue: what the list shows, what is inserted, the
// caret's offset into the insertion (-1 after it) and the key of its help
// text in Lexemes::Texts().  Every construct is isolated.
struct LexemeRow {
    std::string_view Text;
    std::string_view Insertion;
    int Caret;
    std::string_view HelpKey;
};

class Lexemes {
public:
    Lexemes() = delete;

    // The constructs in the assistant's order.
    static const std::vector<LexemeRow>& ConstructRows();
    // The help texts of the constructs, keyed by their help keys.
    static const Base::StringTable& Texts();

    // The construct lexemes, one per row, in the rows' order.
    static const std::vector<LexemePtr>& Constructs();
    // The pad's lexemes by their text: Simple for "(", ")", the digits, ",",
    // ".", " " and "^ * / + -"; Isolated for "not", "and", "or" and the
    // comparisons.  Another text fails with KeyNotFoundException.
    static const LexemePtr& Simple(std::string_view text);
    static const LexemePtr& Isolated(std::string_view text);

    // The factory steps.  Text, insertion text and description of a simple or
    // isolated lexeme are all `text`; a built-in lexeme is isolated and its
    // description is, until completed, its help key.
    static LexemePtr SimpleText(std::string_view text);
    static LexemePtr IsolatedText(std::string_view text);
    static LexemePtr BuiltIn(std::string_view text, std::string_view insertionText,
                             std::string_view helpKey, int selectionStart);
    // Gives the lexeme the help of `table` under its help key and makes it
    // read-only.
    static void Complete(Lexeme& lexeme, const Base::StringTable& table);
};

}  // namespace Corvanta::Editors
