#include "simulation/Simulation.Zelmora.Experiments.Iterations/Iteration.h"

#include <exception>
#include <string>
#include <utility>

#include "basis/base/OperationCanceledException.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/Disposable.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments {

namespace {

struct IterationState {
    std::vector<ExperimentRendererPtr> renderers;
    ExperimentPtr experiment;
    Zelmora::Simulation<Results::ResultSetPtr> model;
    LineWriter writeOutputLine;
};

void RunOnce(const IterationState& s, const Zelmora::Run& run) {
    // The time signals are made first but set going only when every
    // renderer has subscribed: the model's own start-time actions (a queue
    // created, a process started) process the events of the start time, and
    // the start time's firing would run ahead of the histories that record
    // it.
    const Zelmora::HeldSignalSet held =
        EventiveModule::RunInStartTime(PredefinedSignalSetModule::CreateHeld())(run);
    const Zelmora::PredefinedSignalSet& signals = held.Signals;
    const Results::ResultSetPtr modelResults = s.model(run);
    const Results::ResultSetPtr results = s.experiment->Transform()(modelResults);

    // In the start time, before its events.
    const auto inStart = [&run]<class T>(Eventive<T> m) {
        return DynamicsModule::RunInStartTime(
            EventiveModule::RunWith(EventProcessing::EarlierEvents, std::move(m)))(run);
    };
    std::vector<Zelmora::Disposable> disposables;
    disposables.reserve(s.renderers.size());
    for (const ExperimentRendererPtr& renderer : s.renderers)
        disposables.push_back(inStart(renderer->Simulate(signals, results)));
    inStart(held.Start);

    std::exception_ptr error;
    try {
        EventiveModule::RunInStopTime(EventiveWorkflow::eventive.Zero())(run);
    } catch (const Corvanta::Base::OperationCanceledException&) {
        // Stopped: no error of the run.
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
        if (s.experiment->Verbose())
            s.writeOutputLine("An error has happened: " + ErrorMessage(error));
    }
    // Every renderer learns that the run is over, even when one of them
    // fails to take it; the run's own error comes first.
    for (const Zelmora::Disposable& d : disposables) {
        try {
            d.Dispose();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace

Iteration::Iteration(std::vector<ExperimentRendererPtr> renderers, ExperimentPtr experiment,
                     Zelmora::Simulation<Results::ResultSetPtr> model, LineWriter writeOutputLine) {
    auto state = std::make_shared<const IterationState>(IterationState{
        std::move(renderers), std::move(experiment), std::move(model), std::move(writeOutputLine)});
    simulation_ = Zelmora::Simulation<Zelmora::Unit>([state](const Zelmora::Run& run) {
        RunOnce(*state, run);
        return Zelmora::Unit{};
    });
}

}  // namespace Simulation::Zelmora::Experiments
