// The toolbar and the menu during a real run of a real project, held at its
// start so the test sees it running.
#include <gtest/gtest.h>

#include <QToolButton>

#include "app/window/ProjectMenu.h"
#include "app/window/ProjectToolbar.h"
#include "tests/app/simulation/SimulationTestSupport.h"

namespace Corvanta::App::Testing {
namespace {

using B = ProjectToolbar::Button;

class ProjectToolbarRunTest : public SimulationFixture {
protected:
    // Handing both an empty ProjectParts makes them let go of the form and the controller while
    // the fixture still holds them.
    ~ProjectToolbarRunTest() override {
        bar.SetProjectForm({});
        menu.SetProjectForm({});
    }
    // Not done in the constructor: a test calls it once its first definitions are in place, so the
    // bar and menu bind to a model that already exists.
    void Bind() {
        ProjectParts parts;
        parts.form = &form;
        parts.simulation = &Controller();
        bar.SetProjectForm(parts);
        menu.SetProjectForm(parts);
    }
    bool On(B b) const { return bar.ButtonOf(b)->isEnabled(); }

    ProjectToolbar bar;
    ProjectMenu menu;
};

TEST_F(ProjectToolbarRunTest, DuringARunStartIsGreyAndStopIsOnAndStoppingSwapsThem) {
    auto graph = AddProviderGraph("Main");
    auto gate = std::make_shared<Gate>();
    // The provider shares the gate with the test, so the run started below cannot finish before
    // the checks on its running state.
    AddProviderNode(*graph, "chart")->providers.push_back(std::make_shared<TestProvider>("held", gate));
    Bind();
    ASSERT_TRUE(On(B::Start));
    EXPECT_FALSE(On(B::Stop));
    bar.ButtonOf(B::Start)->click();
    ASSERT_TRUE(Controller().CanStop());
    EXPECT_FALSE(On(B::Start));
    EXPECT_TRUE(On(B::Stop));
    EXPECT_FALSE(menu.start->isEnabled());
    EXPECT_TRUE(menu.stop->isEnabled());

    // The gate is still shut here, so the buttons must swap without waiting for the held provider.
    bar.ButtonOf(B::Stop)->click();
    EXPECT_FALSE(Controller().CanStop());
    EXPECT_TRUE(On(B::Start));
    EXPECT_FALSE(On(B::Stop));
    EXPECT_TRUE(menu.start->isEnabled());
    EXPECT_FALSE(menu.stop->isEnabled());
    gate->Open();
}

TEST_F(ProjectToolbarRunTest, TheSimulationMenusExportFollowsCanExportApplication) {
    // Nothing defines "nowhere", so the equation cannot be resolved and there is nothing to
    // export.
    Define("z", "nowhere + 1");
    Bind();
    ASSERT_FALSE(Controller().CanExportApplication());
    EXPECT_FALSE(menu.exportApplication->isEnabled());
    // Redefined after Bind, so the menu has to follow the model without being bound again.
    Define("z", "1");
    ASSERT_TRUE(Controller().CanExportApplication());
    EXPECT_TRUE(menu.exportApplication->isEnabled());
    EXPECT_TRUE(menu.generate->isEnabled());
}

}  // namespace
}  // namespace Corvanta::App::Testing
