/*
 * Drives a popup window, the message, prompt and question controls shown in it, and the helpers
 * around them: error reporting, posting to the UI thread and binding a command to an action. Some
 * tests use a bare popup, others go through RecordingProjectForm, whose Current gives the shown
 * control by type and whose Flush lets posted work and deferred deletion run. A check before Flush
 * therefore tells what must not have happened yet, and one after it tells the outcome. QPointer
 * turns null when its widget is destroyed, so the tests use it to observe deletion.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "basis/base/Command.h"
#include "controls/shell/CommandBinding.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/PopupErrorReporter.h"
#include "controls/shell/UiPost.h"
#include "support/RecordingProjectForm.h"
#include "support/StringTableCheck.h"

namespace Corvanta::Shell {
namespace {

using ::TestSupport::RecordingProjectForm;

TEST(ProjectPopup, ChildNoneMakesNoWindow) {
    ProjectPopup popup;
    popup.SetChild(nullptr);
    EXPECT_EQ(popup.Window(), nullptr);
    // Closing a popup that was never opened must not create a window as a side effect.
    popup.SetIsOpen(false);
    EXPECT_EQ(popup.Window(), nullptr);
    EXPECT_FALSE(popup.IsOpen());
}

TEST(ProjectPopup, OpeningTwiceOrClosingTwiceDoesNothingMore) {
    ProjectPopup popup;
    int closed = 0;
    auto sub = popup.Closed([&] { ++closed; });
    popup.SetChild(new QLabel("x"));
    popup.SetIsOpen(true);
    popup.SetIsOpen(true);
    EXPECT_TRUE(popup.IsOpen());
    popup.SetIsOpen(false);
    popup.SetIsOpen(false);
    // Two opens and two closes give one Closed: the second close finds the popup already closed
    // and raises nothing.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup.IsOpen());
}

TEST(ProjectPopup, AfterATitleBarCloseTheNextPopupIsANewWindowAndTheHandlersStillRun) {
    QWidget main;
    ProjectPopup popup(&main);
    int closed = 0;
    auto sub = popup.Closed([&] { ++closed; });
    popup.SetChild(new QLabel("first"));
    popup.SetIsOpen(true);
    QPointer<QWidget> first = popup.Window();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), "Corvanta");
    EXPECT_EQ(first->minimumSize(), first->maximumSize());  // sized to content, fixed

    // windowHandle() is null until the widget has a native window, so it is checked before it is
    // used.
    ASSERT_NE(first->windowHandle(), nullptr);
    first->windowHandle()->close();  // what the title bar's button does
    RecordingProjectForm::Flush();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(first);  // a closed window is never reused
    EXPECT_FALSE(popup.IsOpen());

    // The same popup is filled again after its window is gone. The Closed handler was attached
    // before the first window existed, so it has to belong to the popup and not to a window.
    popup.SetChild(new QLabel("second"));
    popup.SetIsOpen(true);
    ASSERT_NE(popup.Window(), nullptr);
    EXPECT_TRUE(popup.IsOpen());
    popup.Window()->windowHandle()->close();
    // There is no Flush here: the count has gone from 1 to 2 by the time close() returns, so
    // Closed is raised inside the close itself.
    EXPECT_EQ(closed, 2);
}

TEST(ProjectPopup, AReplacedChildIsDroppedLater) {
    ProjectPopup popup;
    QPointer<QWidget> a = new QLabel("a");
    popup.SetChild(a);
    popup.SetChild(a);  // the current child again: nothing
    popup.SetChild(new QLabel("b"));
    EXPECT_TRUE(a);  // may still be inside its own click
    // The replaced child is destroyed by deferred work, so the pointer turns null only after the
    // queue has run.
    RecordingProjectForm::Flush();
    EXPECT_FALSE(a);
}

TEST(ProjectPopup, APopupIsolatesInputUntilItCloses) {
    RecordingProjectForm form;
    QWidget* tabs = form.Documents().TabControl();
    ShowMessage(form, "Saved.");
    auto* message = form.Current<MessageControl>();
    ASSERT_NE(message, nullptr);
    // The popup's own window is the isolator, so the rest of the form, seen here through the
    // document tabs, is disabled while the popup's content stays usable.
    EXPECT_EQ(form.Isolation().Isolator(), form.PopupArea().Window());
    EXPECT_FALSE(tabs->isEnabled());

    // click() does nothing on a disabled button, so this step also needs the popup's content to be
    // left enabled.
    message->OkButton()->click();
    EXPECT_FALSE(form.PopupArea().IsOpen());
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
    EXPECT_TRUE(tabs->isEnabled());
}

TEST(ProjectPopup, APopupControlTakesTheBackgroundOfTheWindow) {
    RecordingProjectForm form;
    QPalette p = form.TopLevel()->palette();
    // A distinctive colour, set before the message opens, so that a match below cannot come from a
    // default palette.
    p.setColor(QPalette::Window, QColor(10, 20, 30));
    form.TopLevel()->setPalette(p);
    // A control built outside the form keeps a transparent background; filling is turned on when
    // it is shown as a popup.
    MessageControl plain("transparent");
    EXPECT_FALSE(plain.autoFillBackground());
    ShowMessage(form, "Saved.");
    auto* message = form.Current<MessageControl>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->autoFillBackground());
    EXPECT_EQ(message->palette().color(QPalette::Window), QColor(10, 20, 30));
}

TEST(ProjectPopup, OkLeavesThePopupOpenUnlessAHandlerClosesIt) {
    RecordingProjectForm form;
    int clicks = 0;
    form.Popup([&](ProjectPopup& p) {
        auto* m = new MessageControl("Hello");
        // This control is put in by hand, and its OK has just this counter attached. The popup
        // stays open after the click, unlike one opened through ShowMessage, where OK closes it.
        QObject::connect(m, &MessageControl::OKClick, [&] { ++clicks; });
        p.SetChild(m);
    });
    form.Current<MessageControl>()->OkButton()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form.PopupArea().IsOpen());
}

TEST(ProjectPopup, ATextPromptOpensWithItsTextSelectedAndFocused) {
    RecordingProjectForm form;
    form.Popup([](ProjectPopup& p) {
        auto* prompt = new TextPromptControl("New name:");
        // The text is set before the control becomes the popup's child, so opening has something
        // to select.
        prompt->PromptBox()->setText("Stock 1");
        p.SetChild(prompt);
    });
    auto* prompt = form.Current<TextPromptControl>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->PromptBox()->selectedText(), "Stock 1");
    // focusWidget() of a window names the child that has or would get the focus, so the check does
    // not depend on the platform activating the window.
    EXPECT_EQ(prompt->window()->focusWidget(), prompt->PromptBox());
}

TEST(ProjectPopup, EachPopupsFinalizationRunsOnceBeforeTheNextIsFilled) {
    RecordingProjectForm form;
    std::vector<std::string> log;
    auto fill = [&](const char* name) {
        // The returned lambda outlives the call of fill, so it copies the name pointer; a
        // reference to the parameter would dangle. The log belongs to the test and can be held by
        // reference.
        return [&log, name](ProjectPopup& p) {
            log.push_back(std::string("fill ") + name);
            p.SetChild(new MessageControl(name));
        };
    };
    form.PopupWithFinalization(fill("1"), [&] { log.push_back("final 1"); });
    // The first popup is still open here. Asking for the second ends it, so "final 1" is logged
    // before "fill 2", while "final 2" waits for the close.
    form.PopupWithFinalization(fill("2"), [&] { log.push_back("final 2"); });
    EXPECT_EQ(log, (std::vector<std::string>{"fill 1", "final 1", "fill 2"}));
    form.PopupArea().SetIsOpen(false);
    form.PopupArea().SetIsOpen(false);
    EXPECT_EQ(log.back(), "final 2");
    // The second close adds nothing: fill 1, final 1, fill 2, final 2 make four entries.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
}

TEST(PopupControls, ButtonsReadTheCultureOfTheMoment) {
    // The culture is switched before the controls are built and stays in force while their texts
    // are read.
    Base::CurrentUICultureScope ru(Base::CultureInfo::GetCultureInfo("ru-RU"));
    TextPromptControl prompt("Имя:");
    YesNoControl question("Удалить?");
    EXPECT_EQ(prompt.CancelButton()->text(), "Отмена");
    EXPECT_EQ(prompt.OkButton()->text(), "OK");
    EXPECT_EQ(question.YesButton()->text(), "Да");
    EXPECT_EQ(question.NoButton()->text(), "Нет");
}

TEST(PopupControls, TablesAreComplete) {
    EXPECT_TRUE(::TestSupport::IsComplete(MessageControl::Texts(), {"okText"}));
    EXPECT_TRUE(::TestSupport::IsComplete(LargeMessageControl::Texts(), {"okText"}));
    EXPECT_TRUE(::TestSupport::IsComplete(YesNoControl::Texts(), {"yesText", "noText"}));
    EXPECT_TRUE(::TestSupport::IsComplete(TextPromptControl::Texts(), {"okText", "cancelText"}));
    EXPECT_TRUE(::TestSupport::IsComplete(ProjectPopup::Texts(), {"windowTitle"}));
}

TEST(PopupControls, LineBreaksAreShownAsNewlines) {
    // The two characters of a Windows line break become one newline, so one break does not show as
    // two.
    LargeMessageControl large("line 1\r\nline 2");
    EXPECT_EQ(large.TextBlock()->text(), "line 1\nline 2");
    YesNoControl question("Save?");
    QObject::connect(&question, &YesNoControl::NoClick, [&] { question.setObjectName("no"); });
    question.NoButton()->click();
    EXPECT_EQ(question.objectName(), "no");
}

TEST(PopupControls, AMessageBoxIsAModalWindowThatItsOkCloses) {
    QWidget owner;
    owner.show();
    // Show returns while the box is still open: the box is modal for the user but does not block
    // the caller, otherwise the checks below could not run.
    QPointer<MessageControlBox> box = MessageControlBox::Show(&owner, "Export finished.", "Export");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isModal());
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->windowTitle(), "Export");
    EXPECT_EQ(box->size(), QSize(875, 150));
    EXPECT_EQ(box->Message()->TextBlock()->text(), "Export finished.");
    box->Message()->OkButton()->click();
    RecordingProjectForm::Flush();
    // The test never deletes the box; closing it through OK leads to its destruction once the
    // queue has run.
    EXPECT_FALSE(box);
}

TEST(PopupErrorReporter, AGuardedErrorIsShownInThePopupFromAnyThread) {
    RecordingProjectForm form;
    PopupErrorReporter reporter(form);
    // Guarded catches the exception, returns false and lets the error reach the reporter, which is
    // in force while the local object lives.
    EXPECT_FALSE(Base::Guarded([] { throw std::runtime_error("The file is locked."); }));
    EXPECT_FALSE(form.PopupArea().IsOpen());  // posted, not shown inside the failing call
    RecordingProjectForm::Flush();
    auto* message = form.Current<MessageControl>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->TextBlock()->text(), "The file is locked.");

    std::thread worker([] { Base::Guarded([] { throw std::runtime_error("Run failed."); }); });
    // Joining first makes sure that the worker has posted its error before the queue is run. The
    // widgets themselves are touched on the UI thread, during Flush.
    worker.join();
    RecordingProjectForm::Flush();
    ASSERT_NE(form.Current<MessageControl>(), nullptr);
    EXPECT_EQ(form.Current<MessageControl>()->TextBlock()->text(), "Run failed.");
}

TEST(UiPost, RunsLaterAndNotAfterTheReceiverIsGone) {
    int runs = 0;
    QObject kept;
    auto* gone = new QObject;
    Ui::Post(&kept, [&] { ++runs; });
    // The amounts tell the posts apart: 1 means that the kept receiver's call ran alone, 11 would
    // mean that both ran.
    Ui::Post(gone, [&] { runs += 10; });
    EXPECT_EQ(runs, 0);
    delete gone;
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    std::vector<std::string> reports;
    Base::ErrorReporterScope scope([&](const Base::ErrorReport& r) { reports.push_back(r.Message); });
    // An exception in a posted call ends in the reporter instead of escaping into Qt's event loop.
    Ui::Post(&kept, [] { throw std::runtime_error("posted"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (std::vector<std::string>{"posted"}));
}

TEST(CommandBinding, TheActionFollowsTheCommand) {
    int runs = 0;
    Base::DelegateCommand command([&] { ++runs; }, false);
    QAction action;
    {
        CommandBinding binding(&action, command);
        // A QAction is enabled by default, so this shows that the binding takes over the command's
        // state at once and not just at its next change.
        EXPECT_FALSE(action.isEnabled());
        command.SetEnabled(true);
        EXPECT_TRUE(action.isEnabled());
        action.trigger();
        EXPECT_EQ(runs, 1);
    }
    action.trigger();  // unbound
    command.SetEnabled(false);
    // Both directions end with the binding: the trigger no longer runs the command, and disabling
    // the command no longer reaches the action, which keeps its last state.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(action.isEnabled());
}

}  // namespace
}  // namespace Corvanta::Shell
