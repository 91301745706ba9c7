// The result system over a project with two sub-models: activation and the
// sub-models that come and go, the flags that bubble from process to
// simulation to graph to projector in their order, the projector's counters,
// its projected events when the shown sub-model changes, and the run
// commands.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableTranslator.h"
#include "tests/basis/results/ResultDoubles.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Results::Testing {
namespace {

using Variables::Testing::NameTree;
using Variables::Testing::Submodel;

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

// The order of the members matters: the translator takes the variable system and the result system
// takes the translator, so each must be built after the one it refers to. The log stands before
// them and is therefore destroyed after them, which keeps it alive for a handler that runs while
// the system goes down.
class ResultSystemTest : public ::testing::Test {
protected:
    ResultSystemTest()
        : variables(Variables::MakeVariableItem<Variables::ResultantSystem>(*tree.project)),
          translator(*variables),
          system(translator) {}

    // The variables go first because the result system reaches them through the translator.
    void Activate() {
        variables->Activate();
        system.Activate();
    }
    // Needs an activated system that holds the sub-model, because Item gives null for a key that
    // is not registered and the result is dereferenced here. The cast holds since
    // TestSystem::CreateDomain makes nothing but TestDomain objects.
    TestDomain& DomainOf(Names::INameDomain& key) {
        return static_cast<TestDomain&>(*system.Domains().Item(&key));
    }
    ResultSystemProjector& Projector() { return system.Projector(); }

    std::vector<std::string> log;
    std::vector<Base::Subscription> subscriptions;
    // Appends the line to the log each time the event is raised. The generic lambda takes any
    // argument list, so one helper serves events of every signature. The text is captured by value
    // because the string passed in is usually a temporary that is gone before the event comes.
    template <class E>
    void Note(E& event, const std::string& line) {
        subscriptions.push_back(event.Subscribe([this, line](auto&&...) { log.push_back(line); }));
    }

    NameTree tree;
    std::shared_ptr<Variables::ResultantSystem> variables;
    Variables::VariableTranslator translator;
    TestSystem system;
};

// Both sub-models arrive together, so the range events come once for the pair and the single
// "added" event stays silent. A second activation must neither raise events nor register the
// sub-models again.
TEST_F(ResultSystemTest, ActivationRegistersTheSubModelsInOneRangeAndOnce) {
    Note(system.Domains().DomainRangeAdding(), "range adding");
    Note(system.Domains().DomainRangeAdded(), "range added");
    Note(system.Domains().DomainAdded(), "added");
    // Nothing of the project is read before the activation.
    EXPECT_EQ(system.Domains().Count(), 0);
    Activate();
    EXPECT_EQ(log, (std::vector<std::string>{"range adding", "range added"}));
    EXPECT_EQ(system.Domains().Count(), 2);
    ASSERT_NE(system.Simulation(), nullptr);
    for (Submodel* part : {tree.partA.get(), tree.partB.get()}) {
        TestDomain& d = DomainOf(*part);
        EXPECT_TRUE(d.IsActivated());
        EXPECT_TRUE(d.IsIncluded());
        ASSERT_NE(d.Simulation(), nullptr);
        EXPECT_TRUE(d.Simulation()->IsActivated());
        // A simulation without a process is not valid, yet its graph still counts as consistent.
        // Inconsistency needs a process that is invalid, as the later tests show.
        EXPECT_TRUE(d.IsConsistent());
        EXPECT_FALSE(d.IsValid());
    }

    log.clear();
    system.Activate();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(system.Domains().Count(), 2);

    // The enumerator walks the sub-models in order and notices a change.
    auto e = system.Domains().GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    // The cast makes both sides pointers to the same base, so the comparison is about the identity
    // of the sub-model.
    EXPECT_EQ(&e.Current()->Key(), static_cast<Names::INameDomain*>(tree.partA.get()));
    // The project's set adds a sub-model as a range of one.
    tree.project->AddSubmodel("Part C");
    EXPECT_EQ(log, (std::vector<std::string>{"range adding", "range added"}));
    // The enumerator was taken before Part C was added, so the version it remembers no longer
    // matches that of the set. The message is the text of the failed condition.
    EXPECT_EQ(Message([&] { e.MoveNext(); }), "state == domains.version");
    EXPECT_EQ(system.Domains().Count(), 3);
}

// Deactivating a system that was never activated must do nothing. For an active one, a started
// process is set up first, so that the zero counters at the end prove a release and not merely an
// empty start.
TEST_F(ResultSystemTest, DeactivationReleasesEverythingAndAnInactiveSystemIgnoresIt) {
    TestSystem idle(translator);
    idle.Deactivate();
    EXPECT_FALSE(idle.IsActivated());

    Activate();
    auto process = DomainOf(*tree.partA).Sim().Run();
    process->Start();
    EXPECT_TRUE(Projector().IsRunning());
    EXPECT_TRUE(Projector().IsProcessing());
    system.Deactivate();
    // TestProcess counts a stop only while it is running, so one means that deactivation really
    // stopped it.
    EXPECT_EQ(process->stops, 1);
    EXPECT_EQ(system.Domains().Count(), 0);
    EXPECT_EQ(Projector().RunningCount(), 0);
    EXPECT_EQ(Projector().ProcessingCount(), 0);
    EXPECT_EQ(Projector().InconsistentCount(), 0);
}

// The change is reported from the outside in: the projector's projected event first, then the
// graph, the domain set, the projector's own event and finally the simulation. The handlers are
// attached to separate events, so the log shows the order of raising and not that of subscribing.
TEST_F(ResultSystemTest, AnInvalidProcessMakesTheGraphInconsistentInOrder) {
    Activate();
    TestDomain& a = DomainOf(*tree.partA);
    Projector().SetProjectedDomain(&a);
    TestSimulation& sim = a.Sim();
    Note(Projector().ProjectedSimulationConsistentChanged(), "projected consistent");
    Note(a.ConsistentChanged(), "graph consistent");
    Note(system.Domains().DomainConsistentChanged(), "domain consistent");
    Note(Projector().ConsistentChanged(), "projector consistent");
    Note(a.SimulationConsistentChanged(), "simulation consistent of graph");
    Note(sim.ConsistentChanged(), "simulation consistent");
    // These two must stay out of the log: the simulation was not valid before the run and an
    // invalid process leaves it so, which means that no valid flag changes.
    Note(sim.ValidChanged(), "simulation valid");
    Note(a.ValidChanged(), "graph valid");
    sim.Run(false);
    EXPECT_EQ(log, (std::vector<std::string>{"projected consistent", "graph consistent",
                                             "domain consistent", "projector consistent",
                                             "simulation consistent of graph",
                                             "simulation consistent"}));
    EXPECT_FALSE(sim.IsValid());
    EXPECT_FALSE(a.IsConsistent());
    // Only part A has an invalid process; part B and the system have none and are not counted.
    EXPECT_EQ(Projector().InconsistentCount(), 1);
    EXPECT_FALSE(Projector().IsConsistent());
}

// Part B is shown while the error comes from part A, so errors must not be filtered by the shown
// domain.
TEST_F(ResultSystemTest, ErrorsOfEveryDomainReachTheProjectorAndRunsAreCountedOnce) {
    Activate();
    TestDomain& a = DomainOf(*tree.partA);
    TestDomain& b = DomainOf(*tree.partB);
    Projector().SetProjectedDomain(&b);
    std::vector<std::string> errors;
    subscriptions.push_back(Projector().ProcessError().Subscribe(
        [&](const ResultErrorEventArgs& e) { errors.push_back(e.Message); }));
    auto pa = a.Sim().Run();
    pa->OnError({nullptr, "overflow"});
    EXPECT_EQ(errors, std::vector<std::string>{"overflow"});

    // The event marks the step between none and some running. Starting pa raises it, starting pb
    // and stopping pa do not because one process still runs, and stopping pb raises it again.
    Note(Projector().RunningChanged(), "running");
    auto pb = b.Sim().Run();
    pa->Start();
    pb->Start();
    EXPECT_EQ(log, std::vector<std::string>{"running"});
    pa->Stop();
    EXPECT_EQ(log, std::vector<std::string>{"running"});
    pb->Stop();
    EXPECT_EQ(log, (std::vector<std::string>{"running", "running"}));
    EXPECT_FALSE(Projector().IsRunning());

    // A running process that is replaced is stopped first.
    pa->Start();
    std::vector<std::string> order;
    subscriptions.push_back(pa->RunningChanged().Subscribe(
        [&](ResultProcess&) { order.push_back("old stopped"); }));
    subscriptions.push_back(a.Sim().ProcessChanged().Subscribe(
        [&](const ResultProcessChangeArgs& e) {
            order.push_back(e.Old == pa.get() ? "replaced" : "other");
        }));
    a.Sim().Run();
    // One stop comes from the explicit call above, the second from the replacement.
    EXPECT_EQ(pa->stops, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"old stopped", "replaced"}));
    EXPECT_FALSE(pa->IsActivated());
    // A process counts from the moment it is set, running or not: the new one of part A and the
    // stopped pb make two.
    EXPECT_EQ(Projector().ProcessingCount(), 2);
}

// A null domain stands for the system itself. The single entry in the list also shows that the
// removal raises the change once.
TEST_F(ResultSystemTest, RemovingTheShownSubModelShowsTheSystem) {
    Activate();
    Projector().SetProjectedDomain(&DomainOf(*tree.partA));
    std::vector<ResultDomain*> shown;
    subscriptions.push_back(Projector().ProjectedDomainChanged().Subscribe(
        [&](const ResultDomainChangeArgs& e) { shown.push_back(e.New); }));
    tree.project->Submodels().RemoveRange({tree.partA});
    EXPECT_EQ(shown, std::vector<ResultDomain*>{nullptr});
    EXPECT_EQ(Projector().ProjectedDomain(), nullptr);
    EXPECT_EQ(system.Domains().Count(), 1);
    EXPECT_EQ(system.Domains().Item(tree.partA.get()), nullptr);
}

// The changing events go from the domain inwards to the storage, and the changed events return the
// opposite way, so an outer change is announced as done only after everything inside it has
// switched.
TEST_F(ResultSystemTest, SwitchingToADomainWithoutAProcessRaisesTheChangesInsideOut) {
    Activate();
    // No domain has been chosen yet, so the system is shown and this process is the one that the
    // switch leaves behind.
    auto running = system.Sim().Run();
    TestDomain& a = DomainOf(*tree.partA);
    Note(Projector().ProjectedDomainChanging(), "domain changing");
    Note(Projector().ProjectedSimulationChanging(), "simulation changing");
    subscriptions.push_back(Projector().ProjectedProcessChanging().Subscribe(
        [&](const ResultProcessChangeArgs& e) {
            log.push_back(e.Old == running.get() && !e.New ? "process changing" : "process ?");
        }));
    Note(Projector().ProjectedTaskChanging(), "task changing");
    Note(Projector().ProjectedRunChanging(), "run changing");
    Note(Projector().ProjectedStorageChanging(), "storage changing");
    Note(Projector().ProjectedStorageChanged(), "storage changed");
    Note(Projector().ProjectedRunChanged(), "run changed");
    Note(Projector().ProjectedTaskChanged(), "task changed");
    Note(Projector().ProjectedProcessChanged(), "process changed");
    Note(Projector().ProjectedSimulationChanged(), "simulation changed");
    subscriptions.push_back(Projector().ProjectedDomainChanged().Subscribe(
        [&](const ResultDomainChangeArgs& e) {
            log.push_back(e.New == &a ? "domain changed" : "domain ?");
            // Part A has a simulation but no process, so the lookup gives null and does not fail.
            EXPECT_EQ(Projector().GetProcess(e.New), nullptr);
        }));
    Projector().SetProjectedDomain(&a);
    // The process has no run: no run events.
    EXPECT_EQ(log, (std::vector<std::string>{"domain changing", "simulation changing",
                                             "process changing", "task changing",
                                             "storage changing", "storage changed",
                                             "task changed", "process changed",
                                             "simulation changed", "domain changed"}));
    log.clear();
    Projector().SetProjectedDomain(&a);
    EXPECT_TRUE(log.empty());
    // Null asks for the system's process, even though part A is the shown domain now.
    EXPECT_EQ(Projector().GetProcess(nullptr), running.get());
    EXPECT_EQ(Projector().GetStorage(nullptr), running->storage.get());
}

// The system is shown throughout, while part B also gets a process, so the commands are seen to
// reach simulations that are not shown.
TEST_F(ResultSystemTest, TheRunCommandsActOnEverySimulationAndSkipTheIdle) {
    Activate();
    Note(Projector().ProjectedSimulationCompleteChanged(), "projected complete");
    // An idle system: nothing to prepare, stop, invalidate or reset.
    Projector().PrepareSimulation();
    Projector().StopSimulation();
    Projector().InvalidateSimulation();
    Projector().ResetSimulation();
    EXPECT_TRUE(log.empty());

    auto process = system.Sim().Run();
    auto other = DomainOf(*tree.partB).Sim().Run();
    process->Start();
    other->Start();
    Projector().StopSimulation();
    EXPECT_EQ(process->stops, 1);
    EXPECT_EQ(other->stops, 1);
    EXPECT_TRUE(system.Simulation()->IsComplete());
    // Start and Stop both raise the complete change, so those entries are cleared away before the
    // preparation is checked.
    log.clear();
    Projector().PrepareSimulation();
    // Two simulations lose their complete flag, but only the shown one is reported through the
    // projected event.
    EXPECT_EQ(log, std::vector<std::string>{"projected complete"});
    EXPECT_FALSE(system.Simulation()->IsComplete());
    EXPECT_FALSE(DomainOf(*tree.partB).Simulation()->IsComplete());

    Projector().InvalidateSimulation();
    EXPECT_FALSE(system.IsValid());
    EXPECT_FALSE(system.IsConsistent());
    // The system and part B are counted; part A has no process to invalidate.
    EXPECT_EQ(Projector().InconsistentCount(), 2);
    Projector().ResetSimulation();
    // Resetting drops the processes, and without them the graphs are consistent again.
    EXPECT_EQ(system.Simulation()->Process(), nullptr);
    EXPECT_TRUE(Projector().IsConsistent());
    EXPECT_FALSE(Projector().IsProcessing());
}

// A change raised at the simulation or the storage is heard by the projector first and by the
// object itself last.
TEST_F(ResultSystemTest, ReadinessAndStorageReachTheProjectorBeforeTheGraph) {
    Activate();
    TestSimulation& sim = system.Sim();
    Note(Projector().ProjectedSimulationReadyChanged(), "projected ready");
    Note(system.SimulationReadyChanged(), "graph ready");
    Note(sim.ReadyChanged(), "simulation ready");
    sim.SetReady(true);
    auto process = sim.Run();
    // The storage handlers can be attached only now, because the process and its storage come into
    // being with the run.
    Note(Projector().ProjectedStorageInitialized(), "projected storage");
    Note(process->StorageInitialized(), "process storage");
    Note(process->storage->Initialized(), "storage");
    process->storage->OnInitialized();
    EXPECT_EQ(log, (std::vector<std::string>{"projected ready", "graph ready", "simulation ready",
                                             "projected storage", "process storage", "storage"}));
}

}  // namespace
}  // namespace Corvanta::Results::Testing
