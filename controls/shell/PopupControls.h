#pragma once
// The controls shown in the project popup: a message, a long message, a
// yes/no question and a text prompt, and a message in a modal window of its
// own.  None of them closes itself or checks input: the caller's handler
// closes the popup and then acts.  Every one is framed by a black border of
// thickness 1 and stays transparent until InitBackground copies the
// background of the window it is shown for.
#include <QDialog>
#include <QFrame>
#include <QString>

#include <string>

#include "basis/base/StringTable.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace Corvanta::Shell {

// The common frame and background of the popup controls.
class PopupControl : public QFrame {
public:
    explicit PopupControl(QWidget* parent = nullptr);
    // Copies the background of the top-level window that holds `visual`.
    void InitBackground(const QWidget* visual);

protected:
    QVBoxLayout* Stack() const { return stack_; }

private:
    QVBoxLayout* stack_;
};

// Copies the background of the window that holds `visual` onto `target`.
void CopyWindowBackground(QWidget* target, const QWidget* visual);
// Texts keep "\r\n" line ends in the tables; Qt shows "\n".
QString DisplayText(const std::string& text);

class MessageControl : public PopupControl {
    Q_OBJECT
public:
    explicit MessageControl(const std::string& text, QWidget* parent = nullptr);
    static const Base::StringTable& Texts();
    QLabel* TextBlock() const { return text_; }
    QPushButton* OkButton() const { return ok_; }

Q_SIGNALS:
    void OKClick();

private:
    QLabel* text_;
    QPushButton* ok_;
};

class LargeMessageControl : public PopupControl {
    Q_OBJECT
public:
    explicit LargeMessageControl(const std::string& text, QWidget* parent = nullptr);
    static const Base::StringTable& Texts();
    QLabel* TextBlock() const { return text_; }
    QPushButton* OkButton() const { return ok_; }

Q_SIGNALS:
    void OKClick();

private:
    QLabel* text_;
    QPushButton* ok_;
};

class YesNoControl : public PopupControl {
    Q_OBJECT
public:
    explicit YesNoControl(const std::string& question, QWidget* parent = nullptr);
    static const Base::StringTable& Texts();
    QLabel* TextBlock() const { return text_; }
    QPushButton* YesButton() const { return yes_; }
    QPushButton* NoButton() const { return no_; }

Q_SIGNALS:
    void YesClick();
    void NoClick();

private:
    QLabel* text_;
    QPushButton* yes_;
    QPushButton* no_;
};

// A prompt with a text box.  Whenever it is shown, the whole text of the box
// is selected and the box has the focus, so typing replaces it.
class TextPromptControl : public PopupControl {
    Q_OBJECT
public:
    explicit TextPromptControl(const std::string& prompt, QWidget* parent = nullptr);
    static const Base::StringTable& Texts();
    QLabel* TextBlock() const { return text_; }
    QLineEdit* PromptBox() const { return box_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // Selects the whole text of the box and gives it the focus.
    void Activate();

Q_SIGNALS:
    void OKClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* text_;
    QLineEdit* box_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// A message in a modal window of its own, 875 by 150; its "OK" closes it.
class MessageControlBox : public QDialog {
    Q_OBJECT
public:
    explicit MessageControlBox(const std::string& text, QWidget* owner = nullptr);
    MessageControl* Message() const { return message_; }

    // Shows a box with the text and title as a modal dialog of the owner and
    // returns it; it deletes itself once closed (finished() tells when).
    static MessageControlBox* Show(QWidget* owner, const std::string& text, const std::string& title);

private:
    MessageControl* message_;
};

}  // namespace Corvanta::Shell
