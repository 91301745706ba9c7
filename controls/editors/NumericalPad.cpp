/*
 * Builds a seven-column keypad from a fixed table and turns clicks into signals. The constructor
 * walks the table once, makes a button per entry and connects it either to BackSpacePress or to
 * LexemePress with the lexeme looked up at that moment. The buttons are kept in table order, so an
 * index into one is an index into the other, and Key finds a button by its shown text.
 */
#include "controls/editors/NumericalPad.h"

#include <algorithm>

#include <QGridLayout>
#include <QPushButton>

#include "basis/base/Guarded.h"
#include "controls/editors/Lexemes.h"

namespace Corvanta::Editors {

namespace {

enum class KeyKind { Simple, Isolated, BackSpace };

// One entry of the layout table. Text and LexemeText differ where a key shows something other than
// it enters: the blank key shows nothing and enters a space.
struct KeyPlace {
    const char* Text;  // as shown
    const char* LexemeText;
    KeyKind Kind;
    int Row;
    int Column;
    // Columns covered: "0" at column 0 with span 2 fills columns 0 and 1, so "." follows at column
    // 2.
    int Span;
};

// In keyboard order; column 4 stays empty between the digit block and the
// comparison and logical keys.
constexpr KeyPlace kKeys[] = {
    {"(", "(", KeyKind::Simple, 0, 0, 1},        {")", ")", KeyKind::Simple, 0, 1, 1},
    {"«", "", KeyKind::BackSpace, 0, 2, 2},      {"^", "^", KeyKind::Simple, 1, 3, 1},
    {"7", "7", KeyKind::Simple, 1, 0, 1},        {"8", "8", KeyKind::Simple, 1, 1, 1},
    {"9", "9", KeyKind::Simple, 1, 2, 1},        {"*", "*", KeyKind::Simple, 2, 3, 1},
    {"4", "4", KeyKind::Simple, 2, 0, 1},        {"5", "5", KeyKind::Simple, 2, 1, 1},
    {"6", "6", KeyKind::Simple, 2, 2, 1},        {"/", "/", KeyKind::Simple, 3, 3, 1},
    {"1", "1", KeyKind::Simple, 3, 0, 1},        {"2", "2", KeyKind::Simple, 3, 1, 1},
    {"3", "3", KeyKind::Simple, 3, 2, 1},        {"-", "-", KeyKind::Simple, 4, 3, 1},
    {"0", "0", KeyKind::Simple, 4, 0, 2},        {".", ".", KeyKind::Simple, 4, 2, 1},
    {"+", "+", KeyKind::Simple, 5, 3, 1},        {"", " ", KeyKind::Simple, 5, 0, 2},
    {",", ",", KeyKind::Simple, 5, 2, 1},        {"not", "not", KeyKind::Isolated, 0, 5, 2},
    {"and", "and", KeyKind::Isolated, 1, 5, 2},  {"or", "or", KeyKind::Isolated, 2, 5, 2},
    {"==", "==", KeyKind::Isolated, 3, 5, 1},    {"!=", "!=", KeyKind::Isolated, 3, 6, 1},
    {"<=", "<=", KeyKind::Isolated, 4, 5, 1},    {"<", "<", KeyKind::Isolated, 4, 6, 1},
    {">=", ">=", KeyKind::Isolated, 5, 5, 1},    {">", ">", KeyKind::Isolated, 5, 6, 1},
};

}  // namespace

NumericalPad::NumericalPad(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);  // a margin of 1 around every key
    for (int c = 0; c < 7; ++c) grid->setColumnStretch(c, 1);
    for (const KeyPlace& k : kKeys) {
        auto* key = new QPushButton(QString::fromUtf8(k.Text));
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        key->setStyleSheet(QStringLiteral("padding: 3px;"));
        grid->addWidget(key, k.Row, k.Column, 1, k.Span);
        // The layout makes the pad the parent of the button, so keys_ does not own it.
        keys_.push_back(key);
        if (k.Kind == KeyKind::BackSpace) {
            connect(key, &QPushButton::clicked, this,
                    [this] { Base::Guarded([&] { Q_EMIT BackSpacePress(); }); });
            continue;
        }
        const LexemePtr& lexeme =
            k.Kind == KeyKind::Simple ? Lexemes::Simple(k.LexemeText) : Lexemes::Isolated(k.LexemeText);
        // The lambda holds its own copy of the lexeme pointer, since the reference ends with this
        // loop pass.
        connect(key, &QPushButton::clicked, this,
                [this, lexeme] { Base::Guarded([&] { Q_EMIT LexemePress(lexeme); }); });
    }
    // Equal column widths: every column is as wide as the widest single key.
    int widest = 0;
    // Keys that span two columns are skipped: the width of "not" would otherwise count for a
    // single column, though columns 5 and 6 share it.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (kKeys[i].Span == 1) widest = std::max(widest, keys_[i]->sizeHint().width());
    for (int c = 0; c < 7; ++c) grid->setColumnMinimumWidth(c, widest);
}

QPushButton* NumericalPad::Key(const QString& text) const {
    for (QPushButton* key : keys_)
        if (key->text() == text) return key;
    return nullptr;
}

}  // namespace Corvanta::Editors
