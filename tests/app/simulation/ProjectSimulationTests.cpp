// The simulation commands over a real project and a recording window: the
// enabling flags, launching and stopping, the run task, describe and
// generate, the specs dialog, and the errors they show.
#include <QApplication>
#include <QLineEdit>

#include <sstream>
#include <string>
#include <vector>

#include "controls/shell/SelectParameterControl.h"
#include "lang/application/CompSystemDescriptor.h"
#include "tests/app/simulation/SimulationTestSupport.h"
#include "tests/support/StringTableCheck.h"

namespace Corvanta::App::Testing {
namespace {

using Command = ProjectSimulation::Command;

// Adds a typed view of the current run to the shared fixture, which already holds a resolved model
// (v = 1, x = time * 2, y = x + 1), so a test starts from a project that can be launched.
class ProjectSimulationTest : public SimulationFixture {
protected:
    // Null until a launch has made a process. The pointer is borrowed from the simulation, so
    // fetch it again after a launch or a clear instead of keeping it.
    BasicResultProcess* CurrentProcess() {
        return static_cast<BasicResultProcess*>(Simulation().Process().get());
    }
    // False both while a run is going on and when there is no process at all, so it can be polled
    // safely from PumpUntil.
    bool Finished() { return CurrentProcess() && CurrentProcess()->IsComplete(); }
};

TEST_F(ProjectSimulationTest, AnUnresolvedModelShowsTheTextAndStartsNothing) {
    // The name "nowhere" has no unit in the model, which makes the whole model unresolved although
    // v, x and y are fine.
    Define("z", "nowhere + 1");
    ProjectSimulation& c = Controller();
    EXPECT_FALSE(c.CanStart());
    EXPECT_FALSE(c.CanLaunch());
    EXPECT_FALSE(c.CanGenerate());
    EXPECT_FALSE(c.CanExportApplication());
    EXPECT_TRUE(c.CanDescribe());
    // Called although CanLaunch is false: Launch has to refuse by itself and say why, not rely on
    // a disabled button.
    c.Launch();
    EXPECT_EQ(ShownText(), Shown(ProjectSimulation::Texts().Text("simulationUnresolvedText")));
    EXPECT_EQ(Simulation().Process(), nullptr);
    EXPECT_FALSE(c.SimulationOpened());

    // Resolving it again enables the start, and the export with it.
    int changes = 0;
    // Subscribed only after the model was broken, so the count covers nothing but the repair
    // below.
    auto s = c.CanChanged(Command::Start).Subscribe([&](ProjectSimulation&) { ++changes; });
    // Define finds the existing unit z by its name and replaces its expression, so no second z
    // arises.
    Define("z", "1");
    EXPECT_TRUE(c.CanStart());
    EXPECT_TRUE(c.CanLaunch());
    EXPECT_TRUE(c.CanExportApplication());
    EXPECT_EQ(changes, 1);
}

TEST(ProjectSimulationTextsTest, EveryTextHasBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(ProjectSimulation::Texts(),
                                        {"simulationUnresolvedText", "exportApplicationTitle",
                                         "exportApplicationDoneTitle"}));
}

TEST_F(ProjectSimulationTest, WithoutAWindowNothingIsEnabled) {
    // A bare controller, not the one from Controller(), which would bind the recording window and
    // a path request.
    ProjectSimulation c;
    // The cast relies on the commands being numbered from 0 to CommandCount - 1 without gaps; a
    // failure prints the index.
    for (std::size_t i = 0; i < ProjectSimulation::CommandCount; ++i)
        EXPECT_FALSE(c.Can(static_cast<Command>(i))) << i;
    c.Launch();
    c.Describe();
    EXPECT_EQ(Simulation().Process(), nullptr);
}

TEST_F(ProjectSimulationTest, ALaunchRunsInTheBackgroundAndAMethodChangeInvalidatesTheResults) {
    auto graph = AddProviderGraph("Main");
    // The gate keeps the renderer waiting in BeginRendering, so the run cannot finish before the
    // checks below have seen it running. A gate serves one run: its promises can be set only once,
    // and a second set_value throws.
    auto gate = std::make_shared<Gate>();
    AddProviderNode(*graph, "chart")->providers.push_back(std::make_shared<TestProvider>("held", gate));
    ProjectSimulation& c = Controller();
    ASSERT_TRUE(c.CanLaunch());
    c.Launch();
    // The window stays usable: the run waits at its gate, the commands follow.
    ASSERT_NE(CurrentProcess(), nullptr);
    EXPECT_TRUE(CurrentProcess()->IsRunning());
    EXPECT_TRUE(c.SimulationOpened());
    EXPECT_TRUE(c.CanStop());
    EXPECT_FALSE(c.CanStart());
    EXPECT_TRUE(c.CanPause());
    EXPECT_FALSE(c.CanExport());
    gate->Open();
    // The run ends in the background, so the event loop is pumped until its end is seen, for ten
    // seconds at most.
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }));
    EXPECT_FALSE(c.CanStop());
    EXPECT_TRUE(c.CanStart());
    EXPECT_TRUE(c.CanExport());
    EXPECT_TRUE(c.CanCopy());
    EXPECT_TRUE(c.CanReset());

    // Changing the method makes the finished results stale: export and copy go off, but the
    // process stays in place, complete and not restarted. Only Clear below removes it.
    project->Parameters().SetMethod(Projects::ProjectMethod::Euler);
    EXPECT_FALSE(c.CanExport());
    EXPECT_FALSE(c.CanCopy());
    EXPECT_FALSE(CurrentProcess()->IsRunning());
    EXPECT_TRUE(CurrentProcess()->IsComplete());

    c.Clear();
    EXPECT_FALSE(c.SimulationOpened());
    EXPECT_EQ(Simulation().Process(), nullptr);
}

TEST_F(ProjectSimulationTest, TheStopCommandStopsEveryRun) {
    auto graph = AddProviderGraph("Main");
    auto gate = std::make_shared<Gate>();
    AddProviderNode(*graph, "chart")->providers.push_back(std::make_shared<TestProvider>("held", gate));
    ProjectSimulation& c = Controller();
    c.Launch();
    ASSERT_TRUE(c.CanStop());
    // The gate is still closed here, so the checks that follow show that stopping takes effect at
    // once, without waiting for the renderer.
    c.StopSimulation();
    EXPECT_FALSE(c.CanStop());
    EXPECT_TRUE(CurrentProcess()->IsComplete());
    // The renderer's wait has no time limit, so the gate must open before Shutdown is given its
    // ten seconds for the runs to end.
    gate->Open();
    EXPECT_TRUE(c.Shutdown(std::chrono::seconds(10)));
    // Delivers what the stopped run may still have posted; without it a late error message would
    // escape the check for an empty text.
    TestSupport::RecordingProjectForm::Flush();
    EXPECT_EQ(ShownText(), "");
}

TEST_F(ProjectSimulationTest, DecliningToSaveCancelsTheRun) {
    ProjectSimulation& c = Controller();
    // Replaces the answer that Controller() installed on creation; nullopt stands for a user who
    // chose no path. The continuation is called directly, so no pumping is needed.
    c.SetPathRequest([](ProjectSimulation::PathContinuation k) { k(std::nullopt); });
    c.Launch();
    EXPECT_EQ(Simulation().Process(), nullptr);
    EXPECT_FALSE(c.SimulationOpened());
}

TEST_F(ProjectSimulationTest, TheRunTaskTakesTheRunSpecsCountTheMethodAndTheGenerator) {
    // The two run counts differ on purpose: a task with 1 run shows that the count comes from the
    // run specs and not from the parameters, which say 5.
    project->Parameters().SetRunCount(5);
    project->RunSpecs().SetRunCount(1);
    project->Parameters().SetRandomSeed(42);
    ProjectSimulation& c = Controller();
    struct Case {
        Projects::ProjectMethod method;
        Z::Method expected;
    };
    for (const Case& k : {Case{Projects::ProjectMethod::Euler, Z::Method::Euler},
                          Case{Projects::ProjectMethod::RungeKutta2, Z::Method::RungeKutta2},
                          Case{Projects::ProjectMethod::RungeKutta4, Z::Method::RungeKutta4}}) {
        project->Parameters().SetMethod(k.method);
        auto task = c.GetRunTask(c.GetRunContext());
        auto experiment = std::static_pointer_cast<X::Experiment>(task->Experiment);
        EXPECT_EQ(experiment->RunCount(), 1);
        EXPECT_EQ(task->RunCount, 1);
        EXPECT_EQ(experiment->Specs().Method, k.expected);
    }
    // The seed 42 was set above, but it reaches the generator only under this randomness; under
    // Simple below the parameter is still 42 and the generator has no seed.
    project->Parameters().SetRandomness(Projects::ProjectRandomness::SimpleWithSeed);
    auto seeded = std::static_pointer_cast<X::Experiment>(c.GetRunTask(c.GetRunContext())->Experiment);
    EXPECT_TRUE(seeded->Specs().GeneratorType.IsSimpleGeneratorWithSeed());
    EXPECT_EQ(seeded->Specs().GeneratorType.Seed(), 42);
    EXPECT_EQ(c.GetRunContext().RandomSeed, 42);
    EXPECT_NE(c.GetRunContext().Results, nullptr);
    project->Parameters().SetRandomness(Projects::ProjectRandomness::Simple);
    auto simple = std::static_pointer_cast<X::Experiment>(c.GetRunTask(c.GetRunContext())->Experiment);
    EXPECT_FALSE(simple->Specs().GeneratorType.IsSimpleGeneratorWithSeed());
}

TEST_F(ProjectSimulationTest, TheProvidersComeInGraphOrderThenNodeOrder) {
    auto a = AddProviderGraph("A");
    auto b = AddProviderGraph("B");
    a->providers.push_back(std::make_shared<TestProvider>("a"));
    AddProviderNode(*a, "a1")->providers.push_back(std::make_shared<TestProvider>("a1"));
    AddProviderNode(*a, "a2")->providers.push_back(std::make_shared<TestProvider>("a2"));
    AddProviderNode(*b, "b1")->providers.push_back(std::make_shared<TestProvider>("b1"));
    // Added after b's node, unlike a's own provider, which came before its nodes. Expecting "b"
    // ahead of "b1" shows that a graph's own providers precede those of its nodes, whatever the
    // order of adding.
    b->providers.push_back(std::make_shared<TestProvider>("b"));
    std::vector<std::string> names;
    for (const auto& p : Controller().GetExperimentProviders())
        names.push_back(static_cast<const TestProvider&>(*p).Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a2", "b", "b1"}));
}

TEST_F(ProjectSimulationTest, RefusedRunSettingsAreShownBeforeAnyRun) {
    struct Case {
        const char* what;
        std::function<void(Projects::LoggingProject&)> set;
    };
    for (const Case& k : {Case{"step 0", [](Projects::LoggingProject& p) { p.Parameters().SetDTime(0); }},
                          Case{"step NaN",
                               [](Projects::LoggingProject& p) { p.Parameters().SetDTime(std::nan("")); }},
                          Case{"runs -1", [](Projects::LoggingProject& p) { p.RunSpecs().SetRunCount(-1); }}}) {
        SCOPED_TRACE(k.what);
        // The cases share one project, so valid values are put back first. Otherwise "runs -1"
        // would still carry the NaN step and could be refused for the wrong reason.
        project->Parameters().SetDTime(0.25);
        project->RunSpecs().SetRunCount(1);
        k.set(*project);
        // Closes the message of the previous case, which could otherwise pass for the one expected
        // now.
        form.PopupArea().SetIsOpen(false);
        Controller().Launch();
        EXPECT_NE(ShownText(), "");
        // A refused launch still leaves a process behind, but one that is not running.
        ASSERT_NE(CurrentProcess(), nullptr);
        EXPECT_FALSE(CurrentProcess()->IsRunning());
        EXPECT_FALSE(Controller().CanStop());
    }
    // The last case leaves -1 behind: the refusal reports the value and does not correct it.
    EXPECT_EQ(project->RunSpecs().RunCount(), -1);
}

TEST_F(ProjectSimulationTest, AnErrorWhileTranslatingIsShownAfterTheCursorIsBack) {
    // Replaces a hook shared by all simulations. The fixture's destructor puts the real translator
    // back, so the test need not.
    BasicResultSimulation::Translation() = [](LC::CompDomain&) -> Lang::Application::ModelSimulation {
        // Runs inside Launch, where the override cursor must be set; after the throw it must be
        // gone again, or the message would appear under it.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        throw Base::InvalidOperationException("The model cannot be translated.");
    };
    Controller().Launch();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ShownText(), "The model cannot be translated.");
    EXPECT_FALSE(Controller().CanStop());
}

TEST_F(ProjectSimulationTest, AnErrorOfABackgroundRunIsShownWithItsMessage) {
    auto graph = AddProviderGraph("Main");
    // No gate, and told to fail: the exception comes from CreateRenderer, before any rendering
    // begins.
    AddProviderNode(*graph, "chart")->providers.push_back(std::make_shared<TestProvider>("b", nullptr, true));
    Controller().Launch();
    ASSERT_TRUE(PumpUntil([&] { return form.Current<Shell::LargeMessageControl>() != nullptr; }));
    EXPECT_EQ(ShownText(), "The renderer broke.");
    // A run that failed counts as complete too, so waiting for Finished() does not hang on errors.
    EXPECT_TRUE(Finished());
}

TEST_F(ProjectSimulationTest, DescribeWritesTheUnitsAndTheTraceOfEveryDomain) {
    auto subdomain = project->Subdomains().Builder()->CreateSubdomain();
    subdomain->SetName(Names::Name::FromText("Part A"));
    project->Subdomains().Add(subdomain);
    Controller().Describe();
    namespace D = Lang::Application::CompSystemDescriptor;
    // The expected text is put together with the same descriptor functions, so the test checks the
    // order of the parts and their headings, not the wording of the units and traces.
    std::ostringstream expected;
    D::DescribeUnits(Comp(), expected);
    expected << "------------------------------\n\nSource model. ";
    D::DescribeTrace(Root(), expected);
    LC::CompDomain* part = Solution().Translator().ToCompDomain(*subdomain);
    ASSERT_NE(part, nullptr);
    expected << "------------------------------\n\nSub-model Part A. ";
    D::DescribeTrace(*part, expected);
    EXPECT_EQ(ShownText(), Shown(expected.str()));
    EXPECT_NE(ShownText().find("Source model. "), std::string::npos);
}

TEST_F(ProjectSimulationTest, GenerateShowsTheSourceOrTheErrorWithItsTrace) {
    Controller().Generate();
    ASSERT_TRUE(PumpUntil([&] { return form.Current<Shell::LargeMessageControl>() != nullptr; }));
    EXPECT_NE(ShownText().find("namespace Corvanta.Lang.Simulations.Auto"), std::string::npos);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Without this the second PumpUntil would be satisfied at once by the message with the
    // generated source.
    form.PopupArea().SetIsOpen(false);
    // The fixture restores only the translation hook, so this one has to be saved and put back
    // here, or later tests would get the throwing function.
    const auto generate = ProjectSimulation::Generation();
    ProjectSimulation::Generation() = [](LC::CompDomain&, const std::optional<std::string>&)
        -> std::shared_ptr<Lang::CSharp::CodeCompileUnit> {
        throw Base::InvalidOperationException("The unit bare has no expression.");
    };
    Controller().Generate();
    // Put back before the wait, which works only because Generate has taken up the function by the
    // time it returns.
    ProjectSimulation::Generation() = generate;
    ASSERT_TRUE(PumpUntil([&] { return form.Current<Shell::LargeMessageControl>() != nullptr; }));
    const std::string shown = ShownText();
    EXPECT_NE(shown.find("bare"), std::string::npos) << shown;
    // rfind from position 0 is a test for the beginning of the text; the trace after "at " is left
    // open.
    EXPECT_EQ(shown.rfind(Shown("The unit bare has no expression.\r\n\r\nCorvanta::Base::InvalidOperationException\r\n   at "), 0), 0u) << shown;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProjectSimulationTest, TheSpecsDialogWritesTheValuesAsOneStepAndShowsABadText) {
    ProjectSimulation& c = Controller();
    c.SetParameters();
    auto* dialog = form.Current<Shell::SelectParameterControl>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->StopTimeBox()->text().toStdString(), "10.00");
    dialog->StartTimeBox()->setText("1");
    dialog->StopTimeBox()->setText("20");
    dialog->RunCountBox()->setText("3");
    // Not a number. The three valid fields must still be written, and a message must show for this
    // one.
    dialog->RandomSeedBox()->setText("4x");
    Q_EMIT dialog->OKClick();
    EXPECT_EQ(project->Parameters().StartTime(), 1);
    EXPECT_EQ(project->Parameters().StopTime(), 20);
    EXPECT_EQ(project->Parameters().RunCount(), 3);
    EXPECT_NE(form.Current<Shell::MessageControl>(), nullptr);
    ASSERT_TRUE(reg->log.CanUndo());
    // A single undo brings back both times, so the dialog's values were logged as one step.
    reg->log.Undo();
    EXPECT_EQ(project->Parameters().StartTime(), 0);
    EXPECT_EQ(project->Parameters().StopTime(), 10);

    c.SetParameters();
    // Each SetParameters call shows a dialog of its own, so the earlier pointer is not used again.
    dialog = form.Current<Shell::SelectParameterControl>();
    ASSERT_NE(dialog, nullptr);
    dialog->RunCountBox()->setText("7");
    Q_EMIT dialog->OKClick();
    EXPECT_EQ(project->Parameters().RunCount(), 7);
    // The dialog writes the run count to the run specs as well; the run task reads it there, so 7
    // in the parameters alone would not change the number of runs.
    EXPECT_EQ(project->RunSpecs().RunCount(), 7);
}

}  // namespace
}  // namespace Corvanta::App::Testing
