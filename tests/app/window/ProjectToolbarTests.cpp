// The toolbar over the recording window and a real simulation controller
// without a model (so nothing can run); a real run is in
// ProjectToolbarRunTests.cpp.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

#include "app/simulation/ProjectSimulation.h"
#include "app/window/ProjectToolbar.h"
#include "basis/actions/Action.h"
#include "controls/project/ProjectFile.h"
#include "controls/shell/PopupControls.h"
#include "support/RecordingProjectForm.h"
#include "support/StringTableCheck.h"
#include "tests/app/window/WindowTestSupport.h"

namespace Corvanta::App::Testing {
namespace {

using B = ProjectToolbar::Button;

class ProjectToolbarTest : public ::testing::Test {
protected:
    // The controller gets its form first, so the bar binds to a simulation that already knows its
    // window.
    ProjectToolbarTest() {
        simulation.SetProjectForm(&form);
        ProjectParts parts;
        parts.form = &form;
        parts.file = &file;
        parts.simulation = &simulation;
        bar.SetProjectForm(parts);
    }
    // Unbinds in the reverse order of the constructor, the bar before the simulation it watches,
    // and flushes only when neither holds the form any longer.
    ~ProjectToolbarTest() override {
        bar.SetProjectForm({});
        simulation.SetProjectForm(nullptr);
        TestSupport::RecordingProjectForm::Flush();
    }
    bool On(B b) const { return bar.ButtonOf(b)->isEnabled(); }

    TestSupport::RecordingProjectForm form;
    Projects::ProjectFile file;
    ProjectSimulation simulation;
    ProjectToolbar bar;
};

TEST(ProjectToolbarTexts, EveryTextHasBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(ProjectToolbar::Texts(), {"saveAllText", "printText", "stopText"}));
}

TEST_F(ProjectToolbarTest, TheButtonsInOrderWithTheirToolTipsAndPrintLeftOut) {
    const B order[] = {B::New, B::Open,  B::SaveAll, B::Cut,     B::Copy,   B::Paste, B::Delete,  B::Undo,
                       B::Redo, B::Start, B::Stop,   B::ZoomOut, B::ZoomIn, B::Feedback};
    // The layout may hold other items than buttons; the cast keeps the tool buttons alone, in
    // layout order.
    std::vector<QWidget*> placed;
    for (int i = 0; i < bar.layout()->count(); ++i)
        if (auto* b = qobject_cast<QToolButton*>(bar.layout()->itemAt(i)->widget())) placed.push_back(b);
    // This has to be an ASSERT: the loop below indexes order by the position in placed, and a
    // longer list would read past its end.
    ASSERT_EQ(placed.size(), std::size(order));
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i], bar.ButtonOf(order[i])) << i;
    // The Print button exists and can be asked for, but it has no place in the layout, for which
    // indexOf gives -1.
    EXPECT_EQ(bar.layout()->indexOf(bar.ButtonOf(B::Print)), -1);
    EXPECT_EQ(bar.ButtonOf(B::Start)->toolTip().toStdString(), "Start Simulation");
    EXPECT_EQ(bar.ButtonOf(B::SaveAll)->toolTip().toStdString(), "Save All");
}

TEST_F(ProjectToolbarTest, EveryIconHasItsGreyFormAt24AndTwice) {
    // Walks the buttons by enumerator value, so it relies on the values running from 0 to Stop
    // without a gap.
    for (int b = 0; b <= static_cast<int>(B::Stop); ++b) {
        const QIcon icon = bar.ButtonOf(static_cast<B>(b))->icon();
        ASSERT_FALSE(icon.isNull()) << b;
        const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
        const QImage grey = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
        EXPECT_EQ(normal.size(), QSize(24, 24)) << b;
        EXPECT_NE(normal, grey) << b;
        // The size is in logical pixels: 24 at a device pixel ratio of 2.0 must give a real 48 by
        // 48 pixmap.
        EXPECT_EQ(icon.pixmap(QSize(24, 24), 2.0, QIcon::Normal).size(), QSize(48, 48)) << b;
    }
}

TEST_F(ProjectToolbarTest, SaveAllFollowsUnsavedChanges) {
    EXPECT_FALSE(On(B::SaveAll));
    // An empty action is enough: logging it both marks the project as changed and gives Undo
    // something to take back.
    form.Logger().Log(std::make_shared<Actions::Action>());
    EXPECT_TRUE(On(B::SaveAll));
    EXPECT_TRUE(On(B::Undo));
    // What a successful save does to the log.
    form.Logger().ResetModified();
    EXPECT_FALSE(On(B::SaveAll));
    // Resetting the modified mark leaves the action in the log, so Undo still works after a save
    // and moves the action over to Redo.
    bar.ButtonOf(B::Undo)->click();
    EXPECT_FALSE(form.Logger().CanUndo());
    EXPECT_TRUE(On(B::Redo));
}

TEST_F(ProjectToolbarTest, APopupDisablesTheBarAndGreysNewOpenAndStart) {
    EXPECT_TRUE(bar.isEnabled());
    for (B b : {B::New, B::Open, B::Start, B::Feedback}) EXPECT_TRUE(On(b)) << static_cast<int>(b);
    form.Popup([](Shell::ProjectPopup& p) { p.SetChild(new QLabel("asking")); });
    // A disabled widget disables its children too, so On turns false for the buttons in the bar
    // along with the bar itself.
    EXPECT_FALSE(bar.isEnabled());
    for (B b : {B::New, B::Open, B::Start}) EXPECT_FALSE(On(b)) << static_cast<int>(b);
    form.PopupArea().SetIsOpen(false);
    EXPECT_TRUE(bar.isEnabled());
    for (B b : {B::New, B::Open, B::Start}) EXPECT_TRUE(On(b)) << static_cast<int>(b);
}

TEST_F(ProjectToolbarTest, DeactivatingTheWindowGreysTheClipboardAndZooms) {
    // The page is local while the form belongs to the fixture and outlives it, which is why the
    // last line of the test unregisters the page.
    SwitchPage page;
    AddPage(form.Documents(), page);
    const B followed[] = {B::Cut, B::Copy, B::Paste, B::Delete, B::ZoomIn, B::ZoomOut};
    const State states[] = {State::CanCut, State::CanCopy, State::CanPaste, State::CanDelete, State::CanScaleUp,
                            State::CanScaleDown};
    // A new page offers none of these states, so the buttons start grey though a page is there.
    for (B b : followed) EXPECT_FALSE(On(b));
    for (State s : states) page.Set(s, true);
    for (B b : followed) EXPECT_TRUE(On(b)) << static_cast<int>(b);
    bar.ButtonOf(B::Cut)->click();
    EXPECT_EQ(page.cuts, 1);
    // The page keeps its states while the window is inactive; after Activate the buttons must come
    // back without any state being set again.
    form.Documents().Deactivate();
    for (B b : followed) EXPECT_FALSE(On(b)) << static_cast<int>(b);
    form.Documents().Activate();
    for (B b : followed) EXPECT_TRUE(On(b)) << static_cast<int>(b);
    form.Documents().Unregister(&page);
}

// Start does not follow CanLaunch. The click is accepted and answered with a message in the popup,
// which tells the user why nothing runs.
TEST_F(ProjectToolbarTest, StartStaysOnForAModelThatCannotRunAndSaysSo) {
    ASSERT_FALSE(simulation.CanLaunch());
    EXPECT_TRUE(On(B::Start));
    EXPECT_FALSE(On(B::Stop));
    bar.ButtonOf(B::Start)->click();
    auto* shown = form.Current<Shell::MessageControl>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TextBlock()->text(),
              Shell::DisplayText(ProjectSimulation::Texts().Text("simulationUnresolvedText")));
}

TEST_F(ProjectToolbarTest, UnboundEveryButtonIsOff) {
    // The fixture's destructor unbinds once more after this, so SetProjectForm has to accept empty
    // parts twice in a row.
    bar.SetProjectForm({});
    for (int b = 0; b <= static_cast<int>(B::Stop); ++b) EXPECT_FALSE(On(static_cast<B>(b))) << b;
}

}  // namespace
}  // namespace Corvanta::App::Testing
