/*
 * Checks the run settings, the project that owns them and the project that also logs changes for
 * undo. A setter compares with the current value, raises "changing" and "changed", and the project
 * passes the model's parameters on to the solution as built-ins; the logging project adds an undo
 * record, whose undo goes through the same setter. The fixtures supply a counting solution, graphs
 * that count their disposals and a real undo log. Tests therefore check both the resulting value
 * and the side effects: events, built-ins, records and the set and unset counts of the variable
 * system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "basis/base/Errors.h"
#include "controls/project/ProjectFixture.h"
#include "support/StringTableCheck.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;
using Corvanta::Base::ArgumentException;
using Corvanta::Base::InvalidOperationException;
using Corvanta::Names::Name;
using Corvanta::Results::ResultTaskMode;

namespace {

// NaN is unequal even to itself, so a setter that compares old and new value can never find them
// the same.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The start time's two events, as "changing"/"changed".
struct StartTimeEvents : EventCount {
    // The handlers made by Note keep a pointer to this object, so it must stay where it was built.
    // The tests declare it after the settings it listens to, so it also goes away before them.
    explicit StartTimeEvents(ProjectParameters& p) {
        subscriptions.push_back(p.StartTimeChanging(Note<ProjectParameters>("changing")));
        subscriptions.push_back(p.StartTimeChanged(Note<ProjectParameters>("changed")));
    }
};

// Every event of both settings objects.
struct AllEvents : EventCount {
    // Both events of a setting carry the same label, so one change shows up as that label twice in
    // a row. RunCount exists in both objects under one label, so that entry does not tell which
    // object raised it.
    AllEvents(ProjectParameters& p, RunSpecs& r) {
        using P = ProjectParameters;
        using R = RunSpecs;
        Hold(
            p.MethodChanging(Note<P>("Method")), p.MethodChanged(Note<P>("Method")),
            p.RandomnessChanging(Note<P>("Randomness")), p.RandomnessChanged(Note<P>("Randomness")),
            p.RandomSeedChanging(Note<P>("RandomSeed")), p.RandomSeedChanged(Note<P>("RandomSeed")),
            p.StartTimeChanging(Note<P>("StartTime")), p.StartTimeChanged(Note<P>("StartTime")),
            p.StopTimeChanging(Note<P>("StopTime")), p.StopTimeChanged(Note<P>("StopTime")),
            p.DTimeChanging(Note<P>("DTime")), p.DTimeChanged(Note<P>("DTime")),
            p.RunCountChanging(Note<P>("RunCount")), p.RunCountChanged(Note<P>("RunCount")),
            r.RunStepChanging(Note<R>("RunStep")), r.RunStepChanged(Note<R>("RunStep")),
            r.RunTickChanging(Note<R>("RunTick")), r.RunTickChanged(Note<R>("RunTick")),
            r.TaskModeChanging(Note<R>("TaskMode")), r.TaskModeChanged(Note<R>("TaskMode")),
            r.RunCountChanging(Note<R>("RunCount")), r.RunCountChanged(Note<R>("RunCount")),
            r.RunLiveChanging(Note<R>("RunLive")), r.RunLiveChanged(Note<R>("RunLive")));
    }
};

// --- Settings -----------------------------------------------------------------

TEST(ProjectSettings, AnEqualValueRaisesNothingAndNaNAlwaysCountsAsAChange) {
    ProjectParameters p;
    StartTimeEvents events(p);
    // Zero is the default start time, so this sets an equal value.
    p.SetStartTime(0);
    EXPECT_TRUE(events.seen.empty());
    p.SetStartTime(NaN);
    p.SetStartTime(NaN);
    EXPECT_EQ(events.seen, (Strings{"changing", "changed", "changing", "changed"}));
    EXPECT_TRUE(std::isnan(p.StartTime()));
}

TEST(ProjectSettings, ResetOnDefaultsRaisesNothingAndAfterChangesRestoresEveryValue) {
    ProjectParameters p;
    RunSpecs r;
    AllEvents events(p, r);
    // Reset goes through the comparing setters, so settings that already have their defaults stay
    // silent.
    p.Reset();
    r.Reset();
    EXPECT_TRUE(events.seen.empty());

    p.SetMethod(ProjectMethod::Euler);
    p.SetDTime(0.5);
    r.SetRunLive(true);
    r.SetTaskMode(ResultTaskMode::Batch);
    // Drops the events of the four edits, leaving those of the resets to be compared.
    events.seen.clear();
    p.Reset();
    r.Reset();
    // The order is that of Reset and not of the edits: RunLive was set before TaskMode but is
    // reported after it.
    EXPECT_EQ(events.seen, (Strings{"Method", "Method", "DTime", "DTime", "TaskMode", "TaskMode",
                                    "RunLive", "RunLive"}));
    EXPECT_TRUE(p.IsDefault());
    EXPECT_TRUE(r.IsDefault());
}

TEST(ProjectSettings, ConvertersKnowTheExactMemberNamesOnly) {
    EXPECT_EQ(ProjectMethodConverter::FromString("RungeKutta2"), ProjectMethod::RungeKutta2);
    EXPECT_EQ(ProjectMethodConverter::ToString(ProjectMethod::Euler), "Euler");
    EXPECT_EQ(ProjectMethodConverter::ToSimulationMethod(ProjectMethod::RungeKutta4),
              Corvanta::Lang::Generators::SimulationMethod::RungeKutta4);
    EXPECT_EQ(ProjectRandomnessConverter::FromString("SimpleWithSeed"),
              ProjectRandomness::SimpleWithSeed);
    EXPECT_EQ(ProjectRandomnessConverter::ToSimulationRandomness(ProjectRandomness::Strong),
              Corvanta::Lang::Generators::SimulationRandomness::Strong);

    // An unknown name is quoted in the message as given, without correcting its case; an enum
    // value outside the members appears as its number.
    const struct {
        std::function<void()> call;
        const char* message;
    } refused[] = {
        {[] { ProjectMethodConverter::FromString("euler"); }, "Invalid argument: euler"},
        {[] { ProjectMethodConverter::FromString("RUNGEKUTTA4"); }, "Invalid argument: RUNGEKUTTA4"},
        {[] { ProjectRandomnessConverter::FromString("strong"); }, "Invalid argument: strong"},
        {[] { ProjectMethodConverter::ToString(static_cast<ProjectMethod>(5)); },
         "Invalid argument: 5"},
        {[] { ProjectRandomnessConverter::ToSimulationRandomness(static_cast<ProjectRandomness>(-1)); },
         "Invalid argument: -1"},
    };
    for (const auto& c : refused) {
        try {
            c.call();
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.message;
        } catch (const ArgumentException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// --- The project -----------------------------------------------------------------

TEST(Project, ANewProjectSetsTheBuiltInsAndTheSeedTouchesNone) {
    PlainProject p;
    // Creating the project already pushes all four values, so a solution never has to wait for a
    // first change.
    EXPECT_EQ(p.solution->builtIns,
              (std::map<std::string, double, std::less<>>{
                  {"dt", 0.25}, {"runCount", 1}, {"starttime", 0}, {"stoptime", 10}}));
    EventCount events;
    events.Hold(
        p.project->Parameters().RandomSeedChanging(events.Note<ProjectParameters>("changing")),
        p.project->Parameters().RandomSeedChanged(events.Note<ProjectParameters>("changed")));
    // The count is compared as well as the values, because setting a built-in again to the same
    // number would not show in the map.
    const int sets = p.solution->builtInSets;
    p.project->Parameters().SetRandomSeed(7);
    EXPECT_EQ(events.seen, (Strings{"changing", "changed"}));
    EXPECT_EQ(p.solution->builtInSets, sets);

    p.project->Parameters().SetStopTime(20);
    p.project->Parameters().SetRunCount(3);
    EXPECT_EQ(p.solution->builtIns["stoptime"], 20);
    EXPECT_EQ(p.solution->builtIns["runCount"], 3);
}

TEST(Project, ARenameToAGraphsNameIsDroppedAndAGraphCannotTakeTheProjectsName) {
    PlainProject p;
    p.project->SetName(Name::FromText("Model 1"));
    auto graph = p.AddGraph("Diagram 1");
    int renames = 0;
    auto sub = p.project->NameChanged([&](void*, const auto&) { ++renames; });
    // The graph already holds this name, so the rename is dropped without an exception and without
    // an event.
    p.project->SetName(Name::FromText("Diagram 1"));
    EXPECT_EQ(p.project->GetName().Text(), "Model 1");
    EXPECT_EQ(renames, 0);

    // The refusal works in the other direction too. It does not rest on the fake solution, whose
    // ProjectNameSpace returns null.
    graph->SetName(Name::FromText("Model 1"));
    EXPECT_EQ(graph->GetName().Text(), "Diagram 1");
    p.project->SetName(Name::FromText("Model 2"));
    // One raise for a free name proves that the handler was connected, so the zero above means
    // something.
    EXPECT_EQ(renames, 1);
}

TEST(Project, AGraphIsBoundWhileItIsInTheProjectInsideOneOccupation) {
    PlainProject p;
    auto graph = p.AddGraph("Diagram 1");
    EXPECT_EQ(graph->SolutionOrNull(), p.solution.get());
    EXPECT_EQ(graph->ProjectOrNull().get(), static_cast<void*>(p.project.get()));
    EXPECT_EQ(graph->NameSpace(), nullptr);  // the fake solution names no project
    // One unset and one set: the whole addition runs inside a single bracket around the variable
    // system instead of one for each step.
    EXPECT_EQ(p.solution->system.unset, 1);
    EXPECT_EQ(p.solution->system.set, 1);
    // A task channel left suspended would mean that the bracket was not closed.
    EXPECT_FALSE(p.solution->tasks.GetTaskChannel().IsSuspended());

    p.project->Graphs().Remove(graph.get());
    EXPECT_EQ(graph->SolutionOrNull(), nullptr);
    EXPECT_EQ(graph->ProjectOrNull(), nullptr);
    // The removal is a bracket of its own, which brings the count from 1 to 2.
    EXPECT_EQ(p.solution->system.set, 2);
    // Removing only unbinds the graph. It is not disposed, so it can still be used by whoever
    // holds it.
    EXPECT_EQ(static_cast<CountedGraph&>(*graph).disposed, 0);
}

TEST(Project, AGraphOfAPresentationIsRefusedBeforeAnythingChanges) {
    PlainProject p;
    // Built by hand, since AddGraph would add the graph before the presentation could be set.
    auto graph = p.project->Graphs().Builder()->CreateGraph("g");
    graph->SetName(Name::FromText("Diagram 1"));
    // Any non-null pointer will do here; only its presence matters.
    graph->SetPresentationOrNull(std::make_shared<int>(0));
    int added = 0;
    auto sub = p.project->Graphs().GraphAdded([&](void*, const auto&) { ++added; });
    try {
        p.project->Graphs().Add(graph);
        ADD_FAILURE();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The graph cannot belong to the presentation and project simultaneously");
    }
    EXPECT_EQ(p.project->Graphs().Count(), 0u);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(graph->SolutionOrNull(), nullptr);
    // Nothing was unset, so the check comes before the bracket opens and there is nothing to roll
    // back.
    EXPECT_EQ(p.solution->system.unset, 0);
}

TEST(Project, DisposingTwiceDisposesTheGraphsOnce) {
    PlainProject p;
    // The test keeps its own pointers, so the counters can still be read after the project has
    // disposed its graphs.
    auto first = p.AddGraph("A");
    auto second = p.AddGraph("B");
    p.project->Dispose();
    // The second call has to find the project disposed and leave the graphs alone, or their
    // counters would reach 2.
    p.project->Dispose();
    EXPECT_TRUE(p.project->IsDisposed());
    EXPECT_EQ(static_cast<CountedGraph&>(*first).disposed, 1);
    EXPECT_EQ(static_cast<CountedGraph&>(*second).disposed, 1);
}

TEST(Project, SubModelsTakeTheProjectWhileTheyAreIn) {
    PlainProject p;
    auto sub = p.project->Subdomains().Builder()->CreateSubdomain();
    sub->SetName(Name::FromText("Domain 1"));
    p.project->Subdomains().Add(sub);
    // The cast picks the project's name space base, which is the pointer type that the sub-model
    // hands out.
    EXPECT_EQ(sub->Project(), static_cast<Corvanta::Names::INameSpace*>(p.project.get()));
    p.project->Subdomains().Remove(sub.get());
    EXPECT_EQ(sub->Project(), nullptr);
    // The two counts only have to match: every bracket opened by the addition or the removal was
    // closed again.
    EXPECT_EQ(p.solution->system.set, p.solution->system.unset);
}

TEST(Project, TheModelTextIsTheFourParameterLinesAndAnEmptyLine) {
    PlainProject p;
    std::string text;
    p.project->WriteModel(text);
    // The project's text ends with an extra empty line, which the parameters alone do not write,
    // as the second text shows.
    EXPECT_EQ(text, "starttime = 0;\r\nstoptime = 10;\r\ndt = 0.25;\r\nrunCount = 1;\r\n\r\n");
    p.project->Parameters().SetStartTime(-1.5);
    // A negative run count is neither refused nor corrected; it is written as it stands.
    p.project->Parameters().SetRunCount(-2);
    text.clear();
    p.project->Parameters().WriteModel(text);
    EXPECT_EQ(text, "starttime = -1.5;\r\nstoptime = 10;\r\ndt = 0.25;\r\nrunCount = -2;\r\n");
}

TEST(Project, TheTextsAreCompleteInBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(
        Project::Texts(), {"graphOfPresentation", "projectNotFound", "versionRequired"}));
}

// --- The logged project -------------------------------------------------------------

TEST(LoggingProject, AStartTimeChangeIsOneRecordThatUndoesThroughTheSetter) {
    LoggedProject p;
    auto& params = p.project->Parameters();
    params.SetStartTime(5);
    ASSERT_EQ(p.log.Actions().size(), 1u);
    // The pointer is borrowed from the log, which owns the record.
    auto* record = dynamic_cast<LoggingProjectParameters::StartTimeChangeAction*>(
        p.log.Actions()[0].get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->OldValue(), 0);
    EXPECT_EQ(record->NewValue(), 5);

    // Hooked up only after the first change, so the events seen are those of the undo.
    StartTimeEvents events(params);
    p.log.Undo();
    EXPECT_EQ(params.StartTime(), 0);
    EXPECT_EQ(events.seen, (Strings{"changing", "changed"}));
    // The undo calls the setter instead of writing the field, and so the solution's built-in
    // follows as well.
    EXPECT_EQ(p.solution->builtIns["starttime"], 0);
    // The undone record stays in the list, as Redo needs it; the size of the list does not tell
    // what is currently undone.
    EXPECT_EQ(p.log.Actions().size(), 1u);
    p.log.Redo();
    EXPECT_EQ(params.StartTime(), 5);
    EXPECT_EQ(p.solution->builtIns["starttime"], 5);
}

TEST(LoggingProject, RecordsMergeOnlyIntoTheirOwnOpenRecord) {
    LoggedProject p;
    auto& params = p.project->Parameters();
    params.SetDTime(0.5);
    params.SetDTime(1);
    // 0.25 to 0.5 and 0.5 to 1 stay two records, so each step can be undone by itself.
    EXPECT_EQ(p.log.Actions().size(), 2u);
    params.SetMethod(ProjectMethod::Euler);
    params.SetStopTime(20);
    p.project->RunSpecs().SetRunTick(9);
    EXPECT_EQ(History(p.log), (Strings{"DTime", "DTime", "Method", "StopTime", "RunTick"}));
    params.SetRandomSeed(3);
    // The seed is the exception among the parameters: setting it adds no record, and the count
    // stays at 5.
    EXPECT_EQ(p.log.Actions().size(), 5u);
}

TEST(LoggingProject, AResetIsOneGroupAndAResetOfDefaultsLeavesNothing) {
    LoggedProject p;
    auto& params = p.project->Parameters();
    params.Reset();
    p.project->RunSpecs().Reset();
    // A group that ends up with nothing in it disappears, so an idle reset adds no empty undo
    // step.
    EXPECT_TRUE(p.log.Actions().empty());

    params.SetMethod(ProjectMethod::Euler);
    params.SetDTime(0.5);
    // Marks the present state as unmodified. If one undo then leads back to an unmodified log, the
    // reset of both settings was exactly one step.
    p.log.ResetModified();
    params.Reset();
    EXPECT_TRUE(params.IsDefault());
    p.log.Undo();
    EXPECT_EQ(params.Method(), ProjectMethod::Euler);
    EXPECT_EQ(params.DTime(), 0.5);
    EXPECT_FALSE(p.log.Modified());
}

TEST(LoggingProject, WhileSuspendedChangesRaiseTheirEventsAndLogNothing) {
    LoggedProject p;
    StartTimeEvents events(p.project->Parameters());
    p.project->SuspendLogging();
    EXPECT_FALSE(p.project->IsRecording());
    p.project->Parameters().SetStartTime(2);
    p.project->RunSpecs().SetRunLive(true);
    auto action = std::make_shared<Corvanta::Actions::OpenAction>("x");
    // A record handed over during the suspension is not stored for later but ended, which is why
    // it is no longer alive below.
    p.project->Log(action);
    p.project->SetName(Name::FromText("Other"));
    p.project->ResumeLogging();
    EXPECT_EQ(events.seen, (Strings{"changing", "changed"}));
    EXPECT_FALSE(action->IsAlive());
    // Checked after logging was resumed: what happened meanwhile is not added afterwards.
    EXPECT_TRUE(p.log.Actions().empty());
}

TEST(LoggingProject, ARenameUndoesUnlessAGraphTookTheOldNameMeanwhile) {
    LoggedProject p;
    {
        // The first name is set with the log silenced, so the rename to "Plant" becomes the only
        // record.
        Corvanta::Actions::LoggingSuspension quiet(p.log);
        p.project->SetName(Name::FromText("Model 1"));
    }
    p.project->SetName(Name::FromText("Plant"));
    ASSERT_EQ(History(p.log), (Strings{"Renaming the project"}));
    p.log.Undo();
    EXPECT_EQ(p.project->GetName().Text(), "Model 1");
    p.log.Redo();
    EXPECT_EQ(p.project->GetName().Text(), "Plant");

    // A graph named "Model 1" now: the undo keeps "Plant".
    auto graph = p.project->Graphs().Builder()->CreateGraph("g");
    graph->SetName(Name::FromText("Model 1"));
    {
        // Were this addition logged, the undo below would take back the graph and not the rename.
        Corvanta::Actions::LoggingSuspension quiet(p.log);
        p.project->Graphs().Add(graph);
    }
    // The undo meets the same name check as an ordinary rename, and since the graph now owns
    // "Model 1" it is dropped.
    p.log.Undo();
    EXPECT_EQ(p.project->GetName().Text(), "Plant");
    {
        Corvanta::Actions::LoggingSuspension quiet(p.log);
        p.project->Graphs().Clear();
    }
}

// An editor's modification tracking: its nesting level and its publishes.
class TrackedEditor : public IModificationTracking {
public:
    int level = 0;
    int recomputed = 0;
    void SuspendModification() override { ++level; }
    void ResumeModification() override {
        // Only the outermost resume counts. With two suspensions the level goes 2, 1, 0 and one
        // recomputation follows.
        if (--level == 0) ++recomputed;
    }
};

TEST(LoggingProject, EditorBracketsCollapseWhenNothingChangedAndNestAroundAChange) {
    LoggedProject p;
    auto editor = std::make_shared<TrackedEditor>();
    auto apply = [&](bool change) {
        p.project->StartAction("Applying");
        // The suspending record has to come before the change and the resuming one after it, so
        // that the change is enclosed whichever way the group is run.
        p.project->Log(std::make_shared<ProjectEditorSuspending>(editor));
        if (change) p.project->Parameters().SetStopTime(p.project->Parameters().StopTime() + 1);
        p.project->Log(std::make_shared<ProjectEditorResuming>(editor));
        p.project->CompleteAction();
    };
    apply(false);
    // The two editor records do not count as content: without a real change between them the whole
    // group vanishes.
    EXPECT_TRUE(p.log.Actions().empty());

    apply(true);
    EXPECT_EQ(History(p.log), (Strings{"Applying", "Suspend the project editor modification",
                                       "StopTime", "Resume the project editor modification",
                                       "Closing"}));
    p.log.Undo();
    EXPECT_EQ(p.project->Parameters().StopTime(), 10);
    EXPECT_EQ(editor->level, 0);
    // The undo runs the records backwards, so the resuming record must suspend and the suspending
    // one must resume for the level to end at 0. A total of 1 also shows that merely logging the
    // two records did not recompute anything.
    EXPECT_EQ(editor->recomputed, 1);
    p.log.Redo();
    EXPECT_EQ(editor->level, 0);
    // The redo runs forwards and adds one more recomputation, 2 in all.
    EXPECT_EQ(editor->recomputed, 2);

    // The lambda captured the editor by reference and so keeps no copy of it alive. The stop time
    // must go from 11 back to 10 even without an editor to suspend.
    editor.reset();  // an editor that is gone is left alone
    p.log.Undo();
    EXPECT_EQ(p.project->Parameters().StopTime(), 10);
}

}  // namespace
