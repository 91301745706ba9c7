#pragma once
// A lexeme is a piece of equation text the editor offers: what a list shows,
// what goes into the equation, where the caret lands afterwards and a help
// text.  The lexeme and its collection are free of Qt; a text box is seen as
// a value of text and selection (TextBoxState), so insertion is testable
// without widgets.  Positions are UTF-16 units, as in Qt's text boxes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"

namespace Corvanta::Editors {

// The text of a box with its selection (start may lie after end when the
// user selected backwards).
struct TextBoxState {
    std::u16string Text;
    int SelectionStart = 0;
    int SelectionEnd = 0;
};

// One replacement in a text box: [Start, End) becomes Replacement, then the
// caret (an empty selection) goes to Caret.
struct TextBoxEdit {
    int Start = 0;
    int End = 0;
    std::u16string Replacement;
    int Caret = 0;
};

class Lexeme {
public:
    Lexeme() = default;
    Lexeme(std::string text, std::string insertionText, std::string description,
           int selectionStart = -1, bool isolated = false);
    Lexeme(const Lexeme&) = delete;
    Lexeme& operator=(const Lexeme&) = delete;

    // Every setter of a read-only lexeme fails with InvalidOperationException
    // "This is a read-only lexeme."; a setter given the current value does
    // nothing and raises nothing.
    const std::string& Text() const noexcept { return text_; }
    void SetText(std::string value);
    const std::string& InsertionText() const noexcept { return insertionText_; }
    void SetInsertionText(std::string value);
    // The help text.  A lexeme with a help key reads it from its table at
    // every call, so it follows the user-interface culture of the moment.
    const std::string& Description() const;
    void SetDescription(std::string value);
    // The caret's offset into the inserted text after an insertion (UTF-16
    // units); -1 puts it after the inserted text.
    int SelectionStart() const noexcept { return selectionStart_; }
    void SetSelectionStart(int value);
    // An isolated lexeme gets a blank where it would run into a word.
    bool IsIsolated() const noexcept { return isolated_; }
    void SetIsolated(bool value);
    bool IsReadOnly() const noexcept { return readOnly_; }
    void MakeReadOnly() noexcept { readOnly_ = true; }
    // Takes the description from `table` under `key` from now on.
    void SetHelp(const Base::StringTable& table, std::string key);
    const std::string& HelpKey() const noexcept { return helpKey_; }

    const std::string& ToString() const noexcept { return text_; }

    // Raised with the lexeme after a change of Text or Description.
    Base::Event<const Lexeme&>& TextChanged() noexcept { return textChanged_; }
    Base::Event<const Lexeme&>& DescriptionChanged() noexcept { return descriptionChanged_; }

    // Letters (Lu, Ll, Lt, Lm, Lo), decimal digits and ! " < = >: the
    // characters an isolated lexeme must not run into.
    static bool IsCharInfluent(char16_t unit) noexcept;

    // The replacement that inserting this lexeme into `box` makes: the
    // selection gives way to the insertion text, with a blank on either side
    // where an isolated lexeme would run into an influent neighbour.
    TextBoxEdit EditFor(const TextBoxState& box) const;
    // Applies EditFor to the box; nothing happens when the box is none.
    void ApplyTo(TextBoxState* box) const;

private:
    void CheckWritable() const;

    std::string text_;
    std::string insertionText_;
    std::string description_;
    const Base::StringTable* helpTable_ = nullptr;
    std::string helpKey_;
    int selectionStart_ = -1;
    bool isolated_ = false;
    bool readOnly_ = false;
    Base::Event<const Lexeme&> textChanged_;
    Base::Event<const Lexeme&> descriptionChanged_;
};

using LexemePtr = std::shared_ptr<Lexeme>;

// Applies an edit to a box value.
void ApplyEdit(TextBoxState& box, const TextBoxEdit& edit);

struct IndexedLexemeEventArgs {
    LexemePtr Lexeme;
    std::size_t Index = 0;
};

struct IndexedLexemeReplaceArgs {
    LexemePtr Lexeme;
    std::size_t Index = 0;
    LexemePtr OldLexeme;
};

// An ordered list of lexemes that reports every insertion, removal and
// replacement after it happened.  A derived collection may take the reports
// itself (a panel's collection reports to its panel) by overriding the
// On... hooks; the base raises the events.
class LexemeCollection {
public:
    LexemeCollection() = default;
    LexemeCollection(const LexemeCollection&) = delete;
    LexemeCollection& operator=(const LexemeCollection&) = delete;
    virtual ~LexemeCollection() = default;

    std::size_t Count() const noexcept { return items_.size(); }
    // Index access; an index outside the list fails with
    // ArgumentOutOfRangeException.
    const LexemePtr& Item(std::size_t index) const;
    // Only lexemes are stored: a null one fails with ArgumentNullException.
    void SetItem(std::size_t index, LexemePtr lexeme);
    void Add(LexemePtr lexeme);
    void Insert(std::size_t index, LexemePtr lexeme);
    void RemoveAt(std::size_t index);
    // Appends each lexeme in order; an empty sequence does nothing.
    void AddRange(const std::vector<LexemePtr>& lexemes);
    // Removes the lexemes one by one from the last to the first, so that each
    // removal is reported.
    void Clear();
    // The index of the lexeme, or -1.
    int IndexOf(const Lexeme* lexeme) const noexcept;

    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

    Base::Event<const IndexedLexemeEventArgs&>& LexemeAdded() noexcept { return added_; }
    Base::Event<const IndexedLexemeEventArgs&>& LexemeRemoved() noexcept { return removed_; }
    Base::Event<const IndexedLexemeReplaceArgs&>& LexemeReplaced() noexcept { return replaced_; }

protected:
    virtual void OnLexemeAdded(const IndexedLexemeEventArgs& e) { added_.Raise(e); }
    virtual void OnLexemeRemoved(const IndexedLexemeEventArgs& e) { removed_.Raise(e); }
    virtual void OnLexemeReplaced(const IndexedLexemeReplaceArgs& e) { replaced_.Raise(e); }

private:
    std::vector<LexemePtr> items_;
    Base::Event<const IndexedLexemeEventArgs&> added_;
    Base::Event<const IndexedLexemeEventArgs&> removed_;
    Base::Event<const IndexedLexemeReplaceArgs&> replaced_;
};

}  // namespace Corvanta::Editors
