#pragma once
// The on-screen keypad beside the equation box.  A key edits nothing: it
// raises LexemePress with the catalogue's lexeme of the key, so the owner
// inserts it with the same spacing rules as any lexeme, or BackSpacePress
// for the "«" key.
#include <QWidget>

#include <vector>

#include "controls/editors/Lexeme.h"

class QPushButton;

namespace Corvanta::Editors {

class NumericalPad : public QWidget {
    Q_OBJECT
public:
    explicit NumericalPad(QWidget* parent = nullptr);

    // The keys in keyboard order: "(", ")", "«", "^", "7", "8", "9", "*",
    // "4", "5", "6", "/", "1", "2", "3", "-", "0", ".", "+", the blank key,
    // ",", "not", "and", "or", "==", "!=", "<=", "<", ">=", ">".
    const std::vector<QPushButton*>& Keys() const noexcept { return keys_; }
    // The key showing `text` (the blank key shows the empty text), or none.
    QPushButton* Key(const QString& text) const;

Q_SIGNALS:
    void LexemePress(const Corvanta::Editors::LexemePtr& lexeme);
    void BackSpacePress();

private:
    std::vector<QPushButton*> keys_;
};

}  // namespace Corvanta::Editors
