/*
 * Holds the lexeme's guarded setters, the calculation of its insertion into a text box, and the
 * list that reports its changes. Insertion has two steps: EditFor works out a replacement without
 * touching the box, and ApplyEdit carries it out, so a caller can also apply the edit by other
 * means. The collection's changes go through SetItem, Insert and RemoveAt, which check their
 * input, alter the list and then call the matching hook.
 */
#include "controls/editors/Lexeme.h"

#include <algorithm>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/names/TextUnits.h"

namespace Corvanta::Editors {

Lexeme::Lexeme(std::string text, std::string insertionText, std::string description,
               int selectionStart, bool isolated)
    : text_(std::move(text)),
      insertionText_(std::move(insertionText)),
      description_(std::move(description)),
      selectionStart_(selectionStart),
      isolated_(isolated) {}

// Setters call this before comparing values, so a read-only lexeme throws even when given the
// value it already has.
void Lexeme::CheckWritable() const {
    if (readOnly_) throw Base::InvalidOperationException("This is a read-only lexeme.");
}

void Lexeme::SetText(std::string value) {
    CheckWritable();
    if (value == text_) return;
    text_ = std::move(value);
    textChanged_.Raise(*this);
}

void Lexeme::SetInsertionText(std::string value) {
    CheckWritable();
    insertionText_ = std::move(value);
}

const std::string& Lexeme::Description() const {
    // While a help table is set, description_ is ignored. The table is held by plain pointer and
    // must outlive the lexeme.
    return helpTable_ ? helpTable_->Text(helpKey_) : description_;
}

void Lexeme::SetDescription(std::string value) {
    CheckWritable();
    // With a help table set, even an equal text goes through, since it replaces the table's
    // changing text with a fixed one.
    if (!helpTable_ && value == description_) return;
    helpTable_ = nullptr;
    helpKey_.clear();
    description_ = std::move(value);
    descriptionChanged_.Raise(*this);
}

void Lexeme::SetSelectionStart(int value) {
    CheckWritable();
    selectionStart_ = value;
}

void Lexeme::SetIsolated(bool value) {
    CheckWritable();
    isolated_ = value;
}

void Lexeme::SetHelp(const Base::StringTable& table, std::string key) {
    CheckWritable();
    if (helpTable_ == &table && helpKey_ == key) return;
    helpTable_ = &table;
    helpKey_ = std::move(key);
    descriptionChanged_.Raise(*this);
}

bool Lexeme::IsCharInfluent(char16_t unit) noexcept {
    switch (Names::Classify(unit)) {
        case Names::CharClass::Letter:
        case Names::CharClass::Digit: return true;
        default: break;
    }
    return unit == u'!' || unit == u'"' || unit == u'<' || unit == u'=' || unit == u'>';
}

TextBoxEdit Lexeme::EditFor(const TextBoxState& box) const {
    const int length = static_cast<int>(box.Text.size());
    // Min and max put a backward selection in order, and the clamp pulls offsets outside the text
    // to its nearest end.
    const int s = std::clamp(std::min(box.SelectionStart, box.SelectionEnd), 0, length);
    const int e = std::clamp(std::max(box.SelectionStart, box.SelectionEnd), 0, length);
    std::u16string t = Names::ToUtf16(insertionText_);
    bool leadingBlank = false;
    if (isolated_ && !t.empty()) {
        const char16_t first = t.front();
        const char16_t last = t.back();
        // Isolated "OR" put into "ab" at 1 meets a letter on both sides and becomes " OR ", giving
        // "a OR b". At the start or end of the box there is no neighbour, hence no blank.
        if (s > 0 && IsCharInfluent(box.Text[s - 1]) && IsCharInfluent(first)) {
            t.insert(t.begin(), u' ');
            leadingBlank = true;
        }
        if (e < length && IsCharInfluent(box.Text[e]) && IsCharInfluent(last)) t.push_back(u' ');
    }
    TextBoxEdit edit;
    edit.Start = s;
    edit.End = e;
    // Must be computed before t is moved from below. In the "a OR b" case a negative
    // selectionStart_ gives 1 + 4 = 5, past the trailing blank; 0 gives 1 + 0 + 1 = 2, just before
    // the O.
    edit.Caret = selectionStart_ < 0 ? s + static_cast<int>(t.size())
                                     : s + selectionStart_ + (leadingBlank ? 1 : 0);
    edit.Replacement = std::move(t);
    return edit;
}

void Lexeme::ApplyTo(TextBoxState* box) const {
    if (box) ApplyEdit(*box, EditFor(*box));
}

// Expects Start <= End, with Start inside the text; an edit from EditFor meets this for the box
// state it was computed from.
void ApplyEdit(TextBoxState& box, const TextBoxEdit& edit) {
    box.Text.replace(static_cast<std::size_t>(edit.Start),
                     static_cast<std::size_t>(edit.End - edit.Start), edit.Replacement);
    box.SelectionStart = box.SelectionEnd = edit.Caret;
}

const LexemePtr& LexemeCollection::Item(std::size_t index) const {
    if (index >= items_.size())
        throw Base::ArgumentOutOfRangeException("Index was out of range. (Parameter 'index')");
    return items_[index];
}

namespace {
void CheckLexeme(const LexemePtr& lexeme) {
    if (!lexeme) throw Base::ArgumentNullException("Value cannot be null. (Parameter 'lexeme')");
}
}  // namespace

void LexemeCollection::SetItem(std::size_t index, LexemePtr lexeme) {
    CheckLexeme(lexeme);
    // Checks the index before anything changes. It has to be a copy, because Item returns a
    // reference to the slot that the next line overwrites.
    LexemePtr old = Item(index);
    items_[index] = lexeme;
    OnLexemeReplaced({std::move(lexeme), index, std::move(old)});
}

void LexemeCollection::Add(LexemePtr lexeme) { Insert(items_.size(), std::move(lexeme)); }

void LexemeCollection::Insert(std::size_t index, LexemePtr lexeme) {
    CheckLexeme(lexeme);
    // An index equal to the count is allowed and appends, which is what Add relies on.
    if (index > items_.size())
        throw Base::ArgumentOutOfRangeException("Index was out of range. (Parameter 'index')");
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), lexeme);
    OnLexemeAdded({std::move(lexeme), index});
}

void LexemeCollection::RemoveAt(std::size_t index) {
    LexemePtr old = Item(index);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    OnLexemeRemoved({std::move(old), index});
}

// A null entry throws when it is reached; the lexemes before it stay added and reported.
void LexemeCollection::AddRange(const std::vector<LexemePtr>& lexemes) {
    for (const auto& l : lexemes) Add(l);
}

void LexemeCollection::Clear() {
    while (!items_.empty()) RemoveAt(items_.size() - 1);
}

// Compares by identity, not by text. A lexeme stored twice yields its first index, and null yields
// -1 because the list holds no null.
int LexemeCollection::IndexOf(const Lexeme* lexeme) const noexcept {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == lexeme) return static_cast<int>(i);
    return -1;
}

}  // namespace Corvanta::Editors
