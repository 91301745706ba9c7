/*
 * Drives the lexeme panel, the assistant panel around it and the numerical pad as live widgets,
 * with synthetic key and mouse events or button clicks in place of a user. The panel tests change
 * a lexeme, the collection or the selected index and then read back the list and the information
 * block. The pad tests pass what a button raises through ApplyLexeme or BackSpace into a text box
 * and check text, caret and undo. Events and signals arrive synchronously, so results are read at
 * once without an event loop.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "controls/editors/AssistantPanel.h"
#include "controls/editors/LexemeBox.h"
#include "controls/editors/LexemePanel.h"
#include "controls/editors/Lexemes.h"
#include "controls/editors/NumericalPad.h"

namespace {

using namespace Corvanta::Editors;
using Corvanta::Base::CultureInfo;
using Corvanta::Base::CurrentUICultureScope;

// sendEvent delivers before it returns and goes straight to the target, so the widget needs no
// focus. The event may live on the stack for the same reason.
void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// Callers pass the list's viewport, not the list itself, because an item view gets its mouse
// events through the viewport. The point is in the target's own coordinates.
void DoubleClick(QWidget* target) {
    const QPointF at(5, 5);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &click);
}

// The text serves both as display text and as insertion text.
LexemePtr Plain(const std::string& text, const std::string& description = {}) {
    return std::make_shared<Lexeme>(text, text, description);
}

TEST(LexemePanelTest, ListMirrorsTheCollectionAndClearRemovesFromTheLast) {
    LexemePanel panel;
    panel.Collection().AddRange({Plain("a"), Plain("b"), Plain("c")});
    ASSERT_EQ(panel.List()->count(), 3);
    EXPECT_EQ(panel.List()->item(2)->text(), "c");

    // Holding the lexeme itself lets the test change it again after SetItem has put another one in
    // its place.
    auto b = panel.Collection().Item(1);
    b->SetText("B");
    EXPECT_EQ(panel.List()->item(1)->text(), "B");
    panel.Collection().SetItem(1, Plain("x"));
    EXPECT_EQ(panel.List()->item(1)->text(), "x");
    b->SetText("gone");  // the replaced lexeme is no longer watched
    EXPECT_EQ(panel.List()->item(1)->text(), "x");

    std::vector<int> countsSeen;
    // Records the first row of each removal. Removing one by one from the end gives 2, 1, 0;
    // removing from the front or all at once would give another sequence.
    auto watching = QObject::connect(
        panel.List()->model(), &QAbstractItemModel::rowsAboutToBeRemoved,
        [&](const QModelIndex&, int first, int) { countsSeen.push_back(first); });
    panel.Collection().Clear();
    QObject::disconnect(watching);
    EXPECT_EQ(countsSeen, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(panel.List()->count(), 0);
}

TEST(LexemePanelTest, EnterEscapeAndDoubleClickRaiseTheirSignals) {
    LexemePanel panel;
    panel.Collection().Add(Plain("a"));
    int applied = 0, escaped = 0;
    QObject::connect(&panel, &LexemePanel::SelectedLexemeApplied, [&] { ++applied; });
    QObject::connect(&panel, &LexemePanel::SelectedLexemeEscaped, [&] { ++escaped; });
    ASSERT_EQ(panel.SelectedLexeme(), nullptr);
    Key(panel.List(), Qt::Key_Return);  // no selection: still applied
    Key(panel.List(), Qt::Key_Enter);
    Key(panel.List(), Qt::Key_Escape);
    Key(panel.List(), Qt::Key_A);  // passes through
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(escaped, 1);
    DoubleClick(panel.List()->viewport());
    EXPECT_EQ(applied, 3);
}

TEST(LexemePanelTest, InformationBlockShowsTheSelectedHelpInTheUiLanguage) {
    // Declared before the panel, so the culture is already set while the panel builds its texts
    // and is restored only after the panel is destroyed.
    CurrentUICultureScope ru(CultureInfo::GetCultureInfo("ru-RU"));
    AssistantPanel assistant;
    EXPECT_EQ(assistant.Caption()->text(), QString::fromUtf8("Конструкции языка: "));
    LexemePanel& panel = *assistant.Panel();
    ASSERT_EQ(panel.List()->count(), 229);
    EXPECT_FALSE(panel.IsInfoBlockVisible());
    panel.SetIsInfoBlockVisible(true);
    // Setting the same value again must leave the block visible: the setter assigns, it does not
    // toggle.
    panel.SetIsInfoBlockVisible(true);
    EXPECT_TRUE(panel.IsInfoBlockVisible());

    panel.SetSelectedIndex(4);
    ASSERT_EQ(panel.SelectedLexeme()->Text(), "abs(x)");
    EXPECT_EQ(panel.InfoBlock()->toPlainText(), QString::fromUtf8("Возвращает абсолютное значение x."));
    panel.SetSelectedIndex(3);  // two paragraphs, shown apart by an empty line
    EXPECT_TRUE(panel.InfoBlock()->toPlainText().contains("\n\n"));
    EXPECT_FALSE(panel.InfoBlock()->toPlainText().contains("\r"));
    // Index -1 means no selection, and the help of the lexeme selected before must not stay
    // behind.
    panel.SetSelectedIndex(-1);
    EXPECT_EQ(panel.InfoBlock()->toPlainText(), QString());
}

TEST(LexemePanelTest, ADescriptionChangeOfTheSelectedLexemeShows) {
    LexemePanel panel;
    panel.Collection().AddRange({Plain("a", "first"), Plain("b", "other")});
    panel.SetSelectedIndex(0);
    EXPECT_EQ(panel.InfoBlock()->toPlainText(), "first");
    // Index 1 is not selected, so its new description must not replace the text shown for index 0.
    panel.Collection().Item(1)->SetDescription("not shown");
    EXPECT_EQ(panel.InfoBlock()->toPlainText(), "first");
    panel.Collection().Item(0)->SetDescription("second");
    EXPECT_EQ(panel.InfoBlock()->toPlainText(), "second");
}

// The pad wired to a box the way the equation pane wires it.
struct PadFixture : ::testing::Test {
    NumericalPad pad;
    QPlainTextEdit box;
    PadFixture() {
        QObject::connect(&pad, &NumericalPad::LexemePress,
                         [this](const LexemePtr& l) { ApplyLexeme(l.get(), &box); });
        QObject::connect(&pad, &NumericalPad::BackSpacePress, [this] { BackSpace(&box); });
    }
    void Press(const char* key) {
        QPushButton* button = pad.Key(QString::fromUtf8(key));
        // A fatal assertion in a helper returns from the helper only. An unknown key is therefore
        // reported without clicking a null button, and the calling test goes on.
        ASSERT_TRUE(button) << key;
        button->click();
    }
    void Set(const QString& text, int start, int end) {
        // setPlainText also clears the undo history, so a later undo can only take back what the
        // pad did.
        box.setPlainText(text);
        QTextCursor c = box.textCursor();
        // The start becomes the anchor and the end the caret: Set("abcd", 1, 3) selects "bc" with
        // the caret at 3. Equal values give a bare caret.
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        box.setTextCursor(c);
    }
    int Caret() const { return box.textCursor().position(); }
};

TEST_F(PadFixture, KeysInsertTheirLexemes) {
    ASSERT_EQ(pad.Keys().size(), 30u);
    Press("7");
    Press("*");
    Press("(");
    EXPECT_EQ(box.toPlainText(), "7*(");
    EXPECT_EQ(Caret(), 3);

    Set("a", 1, 1);
    Press("and");
    EXPECT_EQ(box.toPlainText(), "a and");
    // The blank already before the caret serves as the separator, so the result is the same "a
    // and" and not one with two blanks.
    Set("a ", 2, 2);
    Press("and");
    EXPECT_EQ(box.toPlainText(), "a and");
    EXPECT_EQ(Caret(), 5);

    Set("ab", 1, 1);
    Press("");  // the blank key
    EXPECT_EQ(box.toPlainText(), "a b");
    EXPECT_EQ(Caret(), 2);
}

TEST_F(PadFixture, BackSpaceDeletesTheSelectionInOneUndoStep) {
    int presses = 0;
    QObject::connect(&pad, &NumericalPad::LexemePress, [&] { ++presses; });
    Set("abcd", 1, 3);
    Press("«");
    // The delete key raises BackSpacePress only; a LexemePress as well would insert something into
    // the box.
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(box.toPlainText(), "ad");
    EXPECT_EQ(Caret(), 1);
    box.undo();
    EXPECT_EQ(box.toPlainText(), "abcd");

    // With the caret at 0 and no selection there is nothing to the left to delete, so the text
    // stays.
    Set("abcd", 0, 0);
    Press("«");
    EXPECT_EQ(box.toPlainText(), "abcd");
    Set("abcd", 4, 4);
    Press("«");
    EXPECT_EQ(box.toPlainText(), "abc");
}

TEST_F(PadFixture, AnInsertionReplacesTheSelectionInOneUndoStep) {
    Set("x+y", 1, 2);
    Press("and");
    EXPECT_EQ(box.toPlainText(), "x and y");
    // Removing "+" and inserting the text with its blanks form one edit. As two edits, this undo
    // would stop halfway at "xy".
    box.undo();
    EXPECT_EQ(box.toPlainText(), "x+y");
}

}  // namespace
