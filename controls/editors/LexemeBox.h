#pragma once
// Lexemes and the pad's backspace applied to Qt text boxes.  The equation
// editor's box may be a plain or a rich text edit; both go through their
// cursor, so every change is one step of the box's own undo history.
#include <QTextCursor>

#include "controls/editors/Lexeme.h"

class QPlainTextEdit;
class QTextEdit;

namespace Corvanta::Editors {

// The text of the cursor's document with the cursor's selection.
TextBoxState StateOf(const QTextCursor& cursor);

// Inserts the lexeme at the cursor (replacing its selection) as Lexeme::EditFor
// says, and leaves the cursor at the new caret.
void ApplyLexeme(const Lexeme& lexeme, QTextCursor& cursor);
// The same on a box; nothing happens when the lexeme or the box is none.
void ApplyLexeme(const Lexeme* lexeme, QPlainTextEdit* box);
void ApplyLexeme(const Lexeme* lexeme, QTextEdit* box);

// Deletes the selection when there is one, else the character before the
// caret when the caret is past the start; at the start nothing changes.
void BackSpace(QTextCursor& cursor);
void BackSpace(QPlainTextEdit* box);
void BackSpace(QTextEdit* box);

}  // namespace Corvanta::Editors
