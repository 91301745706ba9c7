// The application's result side over a real project: the process that runs
// an experiment on the pool and reports back on the UI thread, its flags and
// task events, stopping and restarting, and the simulation that translates
// the model only when it changed.
#include <QApplication>
#include <QObject>
#include <QThread>

#include <string>
#include <vector>

#include "controls/chartview/ChartDrawing.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"
#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"
#include "tests/app/simulation/SimulationTestSupport.h"

namespace Corvanta::App::Testing {
namespace {

namespace P = ::Simulation::Zelmora::Experiments::Presentation;

// Records the process's notifications in order.
struct Journal {
    // The handlers capture this, so a journal must stay at one address while its subscriptions
    // live. The flags are read at the moment of the event, so a line also tells what the process
    // reported just then.
    explicit Journal(Results::ResultProcess& p) {
        subs.push_back(p.RunningChanged().Subscribe([this](Results::ResultProcess& q) {
            lines.push_back(q.IsRunning() ? "running" : "not running");
        }));
        subs.push_back(p.CompleteChanged().Subscribe([this](Results::ResultProcess& q) {
            lines.push_back(q.IsComplete() ? "complete" : "not complete");
        }));
        subs.push_back(p.TaskStarted().Subscribe(
            [this](const Results::ResultTaskEventArgs&) { lines.push_back("task started"); }));
        subs.push_back(p.TaskTerminated().Subscribe(
            [this](const Results::ResultTaskEventArgs&) { lines.push_back("task terminated"); }));
        // Errors carry the prefix "error: ", which the stop test looks for at the start of each
        // line.
        subs.push_back(p.Error().Subscribe(
            [this](const Results::ResultErrorEventArgs& e) { lines.push_back("error: " + e.Message); }));
    }
    std::vector<std::string> lines;
    // Declared after the lines and therefore destroyed before them.
    std::vector<Base::Subscription> subs;
};

class BasicResultsTest : public SimulationFixture {
protected:
    // This need not give a new process: with the model and monitor unchanged it returns the one
    // from before, and it throws while a run is going on.
    std::shared_ptr<BasicResultProcess> Process() {
        return Simulation().GenerateProcess(Controller().Monitor(), 0, "/p/m.zelmora");
    }
    // A task over a fresh experiment (start 0, stop 10, step 1) and the providers.
    std::shared_ptr<Results::ResultTask> Task(X::ExperimentProviderList<X::ExperimentWriter> providers = {}) {
        auto experiment = std::make_shared<X::Experiment>();
        Z::Specs specs;
        // The start time is left at its default; only the stop time and the step are set.
        specs.StopTime = 10;
        specs.DT = 1;
        experiment->SetSpecs(specs);
        auto task = std::make_shared<Results::ResultTask>();
        task->Experiment = experiment;
        // The task shares ownership of the experiment and the providers, so they do not depend on
        // the scope of the test that made them.
        task->Providers = std::make_shared<X::ExperimentProviderList<X::ExperimentWriter>>(std::move(providers));
        return task;
    }
};

TEST_F(BasicResultsTest, ARunFeedsARealPanelAndFinishesOnTheUiThread) {
    ASSERT_TRUE(Simulation().IsReady());
    // The panel a chart on a diagram gives: the posts cross to this thread and are drawn.
    ChartView::ChartDrawing drawing;
    drawing.Resize({400, 300});
    // The receiver is created on the test's thread, and that is the thread the panel's posts must
    // arrive on.
    QObject receiver;
    bool elsewhere = false;
    auto provider = std::make_shared<P::LastValuePanelProvider>(
        std::make_shared<P::QtResultPanel>(&receiver, [&](const P::PanelContent& content) {
            // Once true it stays true, so a single draw on a wrong thread is enough to fail the
            // test.
            elsewhere =
                elsewhere || QThread::currentThread() != QCoreApplication::instance()->thread();
            drawing.Show(content);
        }));
    provider->SetSeries(Z::Results::ResultTransformModule::FindByName("y"));
    auto process = Process();
    // Subscribed before the start, otherwise "running" and "task started" would be missed.
    Journal journal(*process);

    process->Start(Task({provider}));
    // These checks come with no pumping in between: the flag, the task and the storage are all set
    // up by the time Start returns.
    EXPECT_TRUE(process->IsRunning());
    EXPECT_NE(process->Task(), nullptr);
    EXPECT_TRUE(static_cast<BasicResultStorage&>(*process->Storage()).IsInitialized());
    ASSERT_TRUE(PumpUntil([&] { return process->IsComplete(); }));
    EXPECT_FALSE(process->IsRunning());
    EXPECT_EQ(process->Task(), nullptr);
    // Both flags have changed before the task's end is announced, so a listener to that event
    // already sees a finished process.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"running", "task started", "not running", "complete",
                                                       "task terminated"}));
    // y = 2 t + 1 at the stop time 10.
    ASSERT_TRUE(PumpUntil([&] { return !drawing.Texts().empty(); }));
    EXPECT_FALSE(elsewhere);
    bool found = false;
    // At t = 10 the series gives 2 * 10 + 1 = 21.
    for (const std::string& text : drawing.Texts())
        if (text.find("21") != std::string::npos) found = true;
    EXPECT_TRUE(found);
}

TEST_F(BasicResultsTest, StartingARunningProcessFailsAndChangesNoFlag) {
    // The gate holds the run on the pool, so the process is certain to be running when it is
    // started a second time.
    auto gate = std::make_shared<Gate>();
    auto process = Process();
    process->Start(Task({std::make_shared<TestProvider>("held", gate)}));
    // Subscribed after the first start, so that anything recorded would come from the refused one.
    Journal journal(*process);
    EXPECT_THROW(process->Start(Task()), Base::InvalidOperationException);
    EXPECT_TRUE(process->IsRunning());
    EXPECT_FALSE(process->IsComplete());
    EXPECT_TRUE(journal.lines.empty());
    // The held run ends only once the gate is open; without this the wait below would fail.
    gate->Open();
    ASSERT_TRUE(PumpUntil([&] { return process->IsComplete(); }));
}

TEST_F(BasicResultsTest, StopFinishesAtOnceAndAStaleEndLeavesTheNextRunAlone) {
    auto first = std::make_shared<Gate>();
    auto process = Process();
    process->Start(Task({std::make_shared<TestProvider>("first", first)}));
    // Waits until the run has reached its gate, so that Stop meets work under way and not a task
    // still queued.
    first->reached.wait();
    Journal journal(*process);

    process->Stop();
    // The first gate is still shut here, so Stop has finished the process without waiting for the
    // pool.
    EXPECT_FALSE(process->IsRunning());
    EXPECT_TRUE(process->IsComplete());
    EXPECT_EQ(process->Task(), nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"not running", "complete", "task terminated"}));

    // Started again before the stopped run has ended: its end, posted later,
    // must not finish the new run.
    auto second = std::make_shared<Gate>();
    process->Start(Task({std::make_shared<TestProvider>("second", second)}));
    // Two starts make two generations, although the first run has not ended yet.
    EXPECT_EQ(process->Generation(), 2u);
    first->Open();
    ASSERT_TRUE(PumpUntil([&] {
        // A zero wait only polls. The run counts as under way when its future is not ready yet but
        // its provider has reached the second gate. The validity check comes first because waiting
        // on an empty future is undefined.
        return process->RunFuture().valid() &&
               process->RunFuture().wait_for(std::chrono::seconds(0)) == std::future_status::timeout &&
               second->reached.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    // Let the first run's end arrive.
    for (int i = 0; i < 50; ++i) TestSupport::RecordingProjectForm::Flush();
    EXPECT_TRUE(process->IsRunning());
    EXPECT_FALSE(process->IsComplete());
    EXPECT_NE(process->Task(), nullptr);

    second->Open();
    ASSERT_TRUE(PumpUntil([&] { return process->IsComplete(); }));
    EXPECT_FALSE(process->IsRunning());
    // No error was raised by either cancellation.
    for (const auto& line : journal.lines) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

TEST_F(BasicResultsTest, AFailingRunFinishesFirstThenRaisesTheError) {
    auto process = Process();
    Journal journal(*process);
    // The provider has no gate to wait at, and its last argument makes it fail.
    process->Start(Task({std::make_shared<TestProvider>("broken", nullptr, true)}));
    // Waiting for completion would stop too early: the error is raised after the process is
    // complete, so the sixth line is awaited instead.
    ASSERT_TRUE(PumpUntil([&] { return journal.lines.size() >= 6; }));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"running", "task started", "not running", "complete",
                                                       "task terminated", "error: The renderer broke."}));
}

TEST_F(BasicResultsTest, WithoutABoundDomainTheEmptyModelCompletesAtOnce) {
    Simulation().SetCompDomain(nullptr);
    EXPECT_FALSE(Simulation().HasSimulationModel());
    // The process is built directly, not through GenerateProcess, and so has to be handed to the
    // simulation by SetProcess.
    auto process = std::make_shared<BasicResultProcess>(Simulation(), Controller().Monitor(), 0);
    Simulation().SetProcess(process);
    process->Start(Task());
    ASSERT_TRUE(PumpUntil([&] { return process->IsComplete(); }));
    EXPECT_FALSE(process->IsRunning());
    Simulation().SetCompDomain(Simulation().GetCompDomain());
}

TEST_F(BasicResultsTest, GeneratingTranslatesOnlyWhenTheModelChanged) {
    // A reference to a running count, so each later check sees the translations made up to then.
    int& count = CountTranslations();
    auto first = Process();
    EXPECT_EQ(count, 1);
    // Nothing has changed since the first call, so the very same process comes back.
    EXPECT_EQ(Process(), first);
    EXPECT_EQ(count, 1);

    // A renamed unit: translated again, a new process.
    LC::UnitNotice notice{LC::CompUnitKey::NameChanged, Root().Space().Units().Item("x"), nullptr, nullptr,
                          nullptr, nullptr};
    // Only the event is raised; the unit keeps its name. The notice alone has to be enough to
    // force a new translation.
    Root().RaiseUnitEvent(notice);
    EXPECT_TRUE(Simulation().UnitNamesChanged());
    auto renamed = Process();
    EXPECT_NE(renamed, first);
    EXPECT_EQ(count, 2);
    // Translating takes the change into account and resets the flag, so the next call would not
    // translate again.
    EXPECT_FALSE(Simulation().UnitNamesChanged());

    // Another monitor: a new process over the same translation.
    auto other = std::make_shared<ProjectSimulation::SubMonitor>(nullptr);
    auto elsewhere = Simulation().GenerateProcess(other, 0, "");
    EXPECT_NE(elsewhere, renamed);
    EXPECT_EQ(count, 2);
}

TEST_F(BasicResultsTest, AnEditAfterARunInvalidatesTheResultsAndLeavesThemComplete) {
    auto process = Process();
    process->Start(Task());
    ASSERT_TRUE(PumpUntil([&] { return process->IsComplete(); }));
    EXPECT_TRUE(process->IsValid());
    // The edit makes the finished results out of date, but they still count as complete: validity
    // and completeness are separate flags.
    Define("x", "time * 3");
    EXPECT_FALSE(process->IsValid());
    EXPECT_TRUE(process->IsComplete());
    // The next process translates the edit.
    int& count = CountTranslations();
    EXPECT_NE(Process(), process);
    EXPECT_EQ(count, 1);
}

TEST_F(BasicResultsTest, GeneratingNeedsAReadyIdleSimulation) {
    auto gate = std::make_shared<Gate>();
    auto process = Process();
    process->Start(Task({std::make_shared<TestProvider>("held", gate)}));
    // Caught by hand and not with EXPECT_THROW, so that the text of the error can be compared too.
    try {
        Process();
        ADD_FAILURE() << "no error";
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "this.IsReady && (! this.IsRunning)");
    }
    gate->Open();
    ASSERT_TRUE(PumpUntil([&] { return process->IsComplete(); }));
    // The definition uses a name the model does not have, so this time the refusal comes from a
    // simulation that is idle but not ready.
    Define("z", "nowhere + 1");
    EXPECT_FALSE(Simulation().IsReady());
    EXPECT_THROW(Process(), Base::InvalidOperationException);
}

TEST_F(BasicResultsTest, TheRunOutlivesTheWindowAndTouchesNothingFreed) {
    auto gate = std::make_shared<Gate>();
    // Kept outside the block so that the run can still be awaited after the process has been let
    // go.
    std::shared_future<void> run;
    {
        auto process = Process();
        process->Start(Task({std::make_shared<TestProvider>("held", gate)}));
        run = process->RunFuture();
        gate->reached.wait();
        // The bound passes while the run still waits at its gate.
        Controller().SetShutdownBound(std::chrono::milliseconds(20));
        // False means that the bound passed with the run still going. The process is nevertheless
        // marked as not running.
        EXPECT_FALSE(Controller().Shutdown(std::chrono::milliseconds(20)));
        EXPECT_FALSE(process->IsRunning());
        // The controller and the simulation let go first; the local pointer follows at the end of
        // the block, all while the run still waits at its gate.
        controller.reset();
        Simulation().ReleaseProcess();
    }
    gate->Open();
    EXPECT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Delivers whatever the run posted on ending, now that the window's side is gone.
    TestSupport::RecordingProjectForm::Flush();
}

// The chart nodes find their series under these names in a run's results.
TEST_F(BasicResultsTest, TheSolutionNamesAVariablesSeriesByItsUnitAndNothingElse) {
    // The charts reach the solution through this interface, so the solution the project holds must
    // also implement it.
    auto* charts = dynamic_cast<Charts::IChartSolution*>(project->Solution().get());
    ASSERT_NE(charts, nullptr);
    LC::CompUnit* unit = Solution().Translator().ToCompUnit(*variable);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(charts->EncodedNameOf(*variable), unit->GetEncodedName());
    // This node was never added to the project, so there is no unit for it and the answer is
    // empty, not a name made up from "w".
    Projects::Testing::NamedNode stranger("n-w", "w");
    EXPECT_EQ(charts->EncodedNameOf(stranger), std::nullopt);
}

}  // namespace
}  // namespace Corvanta::App::Testing
