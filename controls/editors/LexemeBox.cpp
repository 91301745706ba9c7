/*
 * Applies lexemes and backspaces to Qt text boxes by editing through a QTextCursor. A lexeme
 * computes its edit from a snapshot of the text and selection, and the code here carries that edit
 * out. The box overloads share two templates, which run the cursor version on the box's cursor and
 * then hand the cursor back.
 */
#include "controls/editors/LexemeBox.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace Corvanta::Editors {

TextBoxState StateOf(const QTextCursor& cursor) {
    TextBoxState state;
    // Each paragraph separator becomes one newline here, so cursor positions index Text directly.
    // A null cursor has no document and leaves Text as constructed.
    if (const QTextDocument* doc = cursor.document()) state.Text = doc->toPlainText().toStdU16String();
    state.SelectionStart = cursor.selectionStart();
    state.SelectionEnd = cursor.selectionEnd();
    return state;
}

void ApplyLexeme(const Lexeme& lexeme, QTextCursor& cursor) {
    const TextBoxEdit edit = lexeme.EditFor(StateOf(cursor));
    cursor.beginEditBlock();
    // Start and End count in the text before the edit, Caret in the text after it, so the caret is
    // set last.
    cursor.setPosition(edit.Start);
    cursor.setPosition(edit.End, QTextCursor::KeepAnchor);
    cursor.insertText(QString::fromStdU16String(edit.Replacement));
    cursor.endEditBlock();
    cursor.setPosition(edit.Caret);
}

namespace {

template <class Box>
void ApplyToBox(const Lexeme* lexeme, Box* box) {
    if (!lexeme || !box) return;
    QTextCursor cursor = box->textCursor();
    ApplyLexeme(*lexeme, cursor);
    // textCursor() gave a copy: the document has changed already, but the box's own caret moves
    // only here.
    box->setTextCursor(cursor);
}

template <class Box>
void BackSpaceBox(Box* box) {
    if (!box) return;
    QTextCursor cursor = box->textCursor();
    BackSpace(cursor);
    box->setTextCursor(cursor);
}

}  // namespace

void ApplyLexeme(const Lexeme* lexeme, QPlainTextEdit* box) { ApplyToBox(lexeme, box); }
void ApplyLexeme(const Lexeme* lexeme, QTextEdit* box) { ApplyToBox(lexeme, box); }

void BackSpace(QTextCursor& cursor) {
    if (cursor.hasSelection()) {
        // One edit block, so that undo brings the selection back in one step.
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.endEditBlock();
    } else if (cursor.position() > 0) {
        // The whole character before the caret, never half of a surrogate pair.
        cursor.deletePreviousChar();
    }
}

void BackSpace(QPlainTextEdit* box) { BackSpaceBox(box); }
void BackSpace(QTextEdit* box) { BackSpaceBox(box); }

}  // namespace Corvanta::Editors
