/*
 * Runs experiments over a translated model and reports their progress as flags and events of a
 * process. Activating a result system or domain gives it a simulation, which binds a computation
 * domain, follows its resolved, modified and name events, and derives from them whether it is
 * ready. GenerateProcess translates the domain when the present model or process no longer fits
 * and returns the process to start. Start launches an asynchronous job whose end and error are
 * posted back through the monitor, marked with the generation of their start. Stop and OnCompleted
 * both lead to Finish, which settles the flags and releases the task.
 */
#include "app/simulation/BasicResults.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableTranslator.h"
#include "lang/computations/CompUnit.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments/AsyncJob.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"

namespace Corvanta::App {

namespace X = ::Simulation::Zelmora::Experiments;
namespace R = ::Simulation::Zelmora::Results;
namespace LC = Lang::Computations;

namespace {

// An empty line, the message and where it was caught, in one write.
void WriteError(const Base::ErrorReport& report) noexcept {
    // Nothing may escape here: Finish logs while it handles an exception and rethrows that one
    // afterwards.
    try {
        const std::string text =
            "\n" + report.Message + "\n" + report.TypeName + "\ncaught at " + report.Where + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    } catch (...) {
    }
}

void LogStale(const char* what, std::uint64_t generation) noexcept {
    std::fprintf(stderr, "the %s of a finished run (start %llu) was dropped\n", what,
                 static_cast<unsigned long long>(generation));
}

}  // namespace

// ---- monitor ----------------------------------------------------------------------------

void RunMonitor::KeepRun(std::shared_future<void> run) {
    const std::lock_guard lock(mutex_);
    // A wait of zero seconds only polls, so runs still going on stay in the list and the caller is
    // not held up.
    std::erase_if(runs_, [](const std::shared_future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    runs_.push_back(std::move(run));
}

bool RunMonitor::WaitForRuns(std::chrono::milliseconds bound) {
    std::vector<std::shared_future<void>> runs;
    {
        // Waiting happens on a copy, outside the lock, so KeepRun is not blocked meanwhile. A run
        // added after the copy is not waited for.
        const std::lock_guard lock(mutex_);
        runs = runs_;
    }
    // One deadline serves all the runs: with a bound of 2 s and a first run that ends after 1.5 s,
    // the second has 0.5 s left. Once the deadline has passed, the remaining runs are merely
    // polled.
    const auto until = std::chrono::steady_clock::now() + bound;
    bool all = true;
    for (const auto& run : runs)
        if (run.valid() && run.wait_until(until) != std::future_status::ready) all = false;
    return all;
}

// ---- storage ----------------------------------------------------------------------------

void BasicResultStorage::Initialize() {
    // The flag is set first, so listeners already find IsInitialized true. A later start raises
    // the notification again although the flag no longer changes.
    initialized_ = true;
    OnInitialized();
}

// ---- process ----------------------------------------------------------------------------

BasicResultProcess::BasicResultProcess(BasicResultSimulation& simulation,
                                       std::shared_ptr<Results::ResultMonitor> monitor,
                                       std::int32_t taskMode)
    : ResultProcess(simulation),
      monitor_(std::move(monitor)),
      taskMode_(taskMode),
      storage_(std::make_shared<BasicResultStorage>(*this)) {}

BasicResultProcess::~BasicResultProcess() {
    // A run still going on is cancelled; its posted end finds no process.
    if (stopSource_) stopSource_->request_stop();
}

BasicResultSimulation& BasicResultProcess::Owner() const noexcept {
    // The cast needs no check, since the constructor accepts nothing but a BasicResultSimulation.
    return static_cast<BasicResultSimulation&>(Simulation());
}

void BasicResultProcess::Start(std::shared_ptr<const Results::ResultTask> task, std::int32_t runCount,
                               std::int64_t runTick) {
    (void)runCount;
    (void)runTick;
    if (IsRunning()) throw Base::InvalidOperationException("The process is running already.");
    // A restart takes back the complete flag before it sets the running one, so listeners do not
    // see the process running and complete at once.
    if (IsComplete()) {
        SetCompleteFlag(false);
        OnCompleteChanged();
    }
    SetRunningFlag(true);
    OnRunningChanged();
    // The task must be in place before Initialize, which takes the experiment and the providers
    // from it.
    StartTask(std::move(task));
    const std::lock_guard lock(lock_);
    Initialize();
}

void BasicResultProcess::Initialize() {
    storage_->Initialize();
    // A stop source marks a run that is under way; a second job is not started beside it.
    if (stopSource_) return;
    stopSource_.emplace();
    // The callbacks below carry this number by value. If run 1 is stopped and run 2 started, the
    // late end of run 1 brings 1, finds 2 and cannot finish the newer run.
    const std::uint64_t generation = ++generation_;

    // Read on the UI thread, before the start: the job gets its own
    // references and never reads the process.
    auto experiment = task_ ? std::static_pointer_cast<X::Experiment>(task_->Experiment) : nullptr;
    // Without a task, or with one that names no experiment, a default experiment is run.
    if (!experiment) experiment = std::make_shared<X::Experiment>();
    X::ExperimentProviderList<X::ExperimentWriter> providers;
    if (task_ && task_->Providers)
        providers =
            *std::static_pointer_cast<const X::ExperimentProviderList<X::ExperimentWriter>>(task_->Providers);
    // A strong reference in the job would keep the process alive until the run ends, and its
    // destructor could not cancel the run. shared_from_this also requires that a shared pointer
    // owns the process, as GenerateProcess arranges.
    const std::weak_ptr<BasicResultProcess> self =
        std::static_pointer_cast<BasicResultProcess>(shared_from_this());
    const std::shared_ptr<Results::ResultMonitor> monitor = monitor_;

    X::AsyncJob job = X::ExperimentIterationModule::IterateRenderingAsync(
        std::move(experiment), Owner().SimulationModel(), std::move(providers));
    job = X::ExperimentHelperModule::TryFinally(std::move(job), [self, monitor, generation] {
        monitor->BeginInvoke([self, generation] {
            if (auto process = self.lock()) process->OnCompleted(generation);
        });
    });
    // The catch step encloses the finally step, so a failing run posts its completion before its
    // error. OnRunError relies on this order.
    job = X::ExperimentHelperModule::TryCatch(
        std::move(job), [self, monitor, generation](std::exception_ptr error) {
            monitor->BeginInvoke([self, generation, error] {
                if (auto process = self.lock()) process->OnRunError(generation, error);
            });
            return X::ExperimentHelperModule::Zero();
        });
    future_ = job.Start(stopSource_->get_token()).share();
    // The shared future lets the monitor wait for the run after the process is gone. A monitor of
    // another type keeps no record of runs.
    if (auto* runs = dynamic_cast<RunMonitor*>(monitor_.get())) runs->KeepRun(future_);
}

void BasicResultProcess::Stop() {
    {
        const std::lock_guard lock(lock_);
        if (stopSource_) {
            // The job's token shares the stop state, so the request stays visible to it after the
            // source is dropped here.
            stopSource_->request_stop();
            stopSource_.reset();
        }
    }
    // Called outside the lock: Finish raises events, and a handler that calls Start or Stop would
    // lock the same non-recursive mutex again.
    Finish();
}

void BasicResultProcess::OnCompleted(std::uint64_t generation) {
    // A missing stop source with an equal generation means that Stop has already finished this
    // run, so its end is ignored without a log line.
    if (generation != generation_ || !stopSource_) {
        // A stopped run ends after its process was finished, perhaps started
        // again: its end belongs to nothing that is shown.
        if (generation != generation_) LogStale("end", generation);
        return;
    }
    {
        const std::lock_guard lock(lock_);
        stopSource_.reset();
    }
    Finish();
}

void BasicResultProcess::OnRunError(std::uint64_t generation, std::exception_ptr error) {
    // The stop source is not consulted here, because the completion of a failed run is posted
    // first and has normally cleared it. The process is not finished here either; that is the
    // completion's work.
    if (generation != generation_) {
        LogStale("error", generation);
        return;
    }
    const Base::ErrorReport report = Base::DescribeError(error);
    OnError(Results::ResultErrorEventArgs{error, report.Message});
}

void BasicResultProcess::Finish() {
    try {
        // Each step checks its own state, so a repeated call raises nothing. Listeners to the two
        // flags can still read the task, as it is released last.
        if (IsRunning()) {
            SetRunningFlag(false);
            OnRunningChanged();
        }
        if (!IsComplete()) {
            SetCompleteFlag(true);
            OnCompleteChanged();
        }
        TerminateTask();
    } catch (...) {
        WriteError(Base::DescribeError(std::current_exception()));
        throw;
    }
}

void BasicResultProcess::StartTask(std::shared_ptr<const Results::ResultTask> task) {
    // The first task stays until TerminateTask releases it; a further one is ignored, and a null
    // one raises no event.
    if (task_ || !task) return;
    task_ = std::move(task);
    OnTaskStarted(Results::ResultTaskEventArgs{*task_});
}

void BasicResultProcess::TerminateTask() {
    if (!task_) return;
    // The local reference keeps the task alive during the notification, while Task() already
    // returns null.
    const std::shared_ptr<const Results::ResultTask> old = std::move(task_);
    task_.reset();
    OnTaskTerminated(Results::ResultTaskEventArgs{*old});
}

// ---- simulation -------------------------------------------------------------------------

BasicResultSimulation::BasicResultSimulation(Results::ResultGraph& owner) : ResultSimulation(owner) {}

BasicResultSimulation::~BasicResultSimulation() = default;

// The reference leads to a single function object shared by all simulations, so assigning to it
// changes the translation for every one of them.
BasicResultSimulation::Translator& BasicResultSimulation::Translation() {
    static Translator translate = [](LC::CompDomain& domain) {
        return Lang::Application::CompTranslator::Translate(domain);
    };
    return translate;
}

Lang::Application::ModelSimulation BasicResultSimulation::SimulationModel() const {
    if (model_) return *model_;
    return Lang::Application::ModelSimulation::From(R::ResultSetModule::Empty());
}

void BasicResultSimulation::OnActivating() {
    // The domain may have been resolved before the subscriptions exist, so the state is checked
    // once by hand afterwards.
    SetCompDomain(GetCompDomain());
    RecheckReady();
}

void BasicResultSimulation::OnDeactivating() {
    ResultSimulation::OnDeactivating();
    SetCompDomain(nullptr);
    RecheckReady();
}

LC::CompDomain* BasicResultSimulation::GetCompDomain() const {
    Results::ResultGraph& owner = Graph();
    if (auto* domain = dynamic_cast<Results::ResultDomain*>(&owner))
        return domain->System().Translator().ToCompDomain(domain->Key());
    if (auto* system = dynamic_cast<Results::ResultSystem*>(&owner)) {
        auto* computable = dynamic_cast<Variables::ComputableSystem*>(&system->Translator().System());
        // A system that is not computable has no domain; the simulation then stays not ready.
        return computable ? &computable->CompSystem().RootDomain() : nullptr;
    }
    throw Base::InvalidOperationException("The simulation belongs to no result system or domain.");
}

void BasicResultSimulation::SetCompDomain(LC::CompDomain* domain) {
    if (domain == domain_) return;
    // Listeners to the first event still find the old domain. Those to the second find the new
    // one, with its subscriptions in place.
    CompDomainChanging.Raise(*this);
    domainEvents_.clear();
    domain_ = domain;
    if (domain_) {
        domainEvents_.push_back(
            domain_->GraphResolvedChanged.Subscribe([this](LC::CompModel&, LC::CompGraph& graph) {
                if (&graph == domain_) RecheckReady();
            }));
        domainEvents_.push_back(
            domain_->GraphModifiedChanged.Subscribe([this](LC::CompModel&, LC::CompGraph& graph) {
                if (&graph == domain_) GraphModifiedChanged();
            }));
        domainEvents_.push_back(domain_->UnitEvent(LC::CompUnitKey::NameChanged)
                                    .Subscribe([this](LC::CompModel&, const LC::UnitNotice&) {
                                        // A renaming leaves the current process valid and only
                                        // makes the next GenerateProcess translate again.
                                        unitNamesChanged_ = true;
                                    }));
    }
    CompDomainChanged.Raise(*this);
}

void BasicResultSimulation::RecheckReady() {
    // With 7 of 8 units resolved the simulation is not ready. A domain with no units counts as
    // ready, since 0 equals 0, but a missing domain does not.
    const bool ready = domain_ != nullptr && domain_->ResolvedCount() == domain_->TotalCount();
    if (ready == IsReady()) return;
    SetReadyFlag(ready);
    OnReadyChanged();
}

void BasicResultSimulation::GraphModifiedChanged() {
    const auto& process = Process();
    // Validity is only taken away here. Clearing the modification does not give it back; a new
    // process is needed.
    if (domain_ && domain_->Modified() && process && process->IsValid()) {
        process->SetValidFlag(false);
        process->OnValidChanged();
    }
}

void BasicResultSimulation::ClearModifiedDomain() {
    // Clearing raises the domain's notification and its system's.
    if (domain_ && domain_->Modified()) domain_->ClearModified();
}

void BasicResultSimulation::SetSimulationModel(std::optional<Lang::Application::ModelSimulation> model) {
    // Going from no model to no model raises no events, whereas replacing one model by another
    // does.
    if (!model && !model_) return;
    SimulationModelChanging.Raise(*this);
    model_ = std::move(model);
    SimulationModelChanged.Raise(*this);
}

void BasicResultSimulation::UpdateSimulationModel() {
    // Cleared before the translation, so that the flag stands for changes made since this model
    // was produced.
    ClearModifiedDomain();
    if (domain_)
        SetSimulationModel(Translation()(*domain_));
    else
        SetSimulationModel(std::nullopt);
}

void BasicResultSimulation::ReleaseSimulationModel() {
    ClearModifiedDomain();
    SetSimulationModel(std::nullopt);
}

std::shared_ptr<BasicResultProcess> BasicResultSimulation::GenerateProcess(
    std::shared_ptr<Results::ResultMonitor> monitor, std::int32_t taskMode, const std::string& path) {
    (void)path;
    if (!(IsReady() && !IsRunning()))
        throw Base::InvalidOperationException("this.IsReady && (! this.IsRunning)");
    auto current = std::dynamic_pointer_cast<BasicResultProcess>(Process());
    // Going from task mode 0 to 1 translates again even without an edit. If nothing but the
    // monitor differs, the model is kept and only a new process is made; if that matches too, the
    // current process is returned. A process of another type counts as none.
    const bool stale = !model_ || (domain_ && domain_->Modified()) || !current ||
                       current->TaskMode() != taskMode || unitNamesChanged_;
    if (stale) {
        UpdateSimulationModel();
    } else if (current->Monitor() == monitor) {
        unitNamesChanged_ = false;
        return current;
    }
    auto process = std::make_shared<BasicResultProcess>(*this, std::move(monitor), taskMode);
    SetProcess(process);
    unitNamesChanged_ = false;
    return process;
}

void BasicResultSimulation::ReleaseProcess() {
    ClearModifiedDomain();
    // With the model gone, the next GenerateProcess has to translate again.
    ReleaseSimulationModel();
    SetProcess(nullptr);
}

// ---- graphs -----------------------------------------------------------------------------

void BasicResultDomain::OnActivated() {
    ResultDomain::OnActivated();
    // A simulation set earlier survives a new activation, together with its model and process.
    if (!Simulation()) SetSimulation(std::make_shared<BasicResultSimulation>(*this));
}

void BasicResultSystem::OnActivated() {
    ResultSystem::OnActivated();
    if (!Simulation()) SetSimulation(std::make_shared<BasicResultSimulation>(*this));
}

Results::ResultDomainPtr BasicResultSystem::CreateDomain(Names::INameDomain& key) {
    // Domains made here are of the type that gives itself a simulation, so sub-models can be run
    // on their own.
    return std::make_shared<BasicResultDomain>(*this, key);
}

namespace BasicSolution {
Solutions::Solution::ResultSystemFactory ResultSystemFactory() {
    // The lambda captures nothing, so the factory can be copied freely and outlive its maker; each
    // call builds a separate system for the given translator.
    return [](Variables::VariableTranslator& translator) -> std::unique_ptr<Results::ResultSystem> {
        return std::make_unique<BasicResultSystem>(translator);
    };
}
Projects::SolutionFactory Factory() {
    return [](Projects::Project& project) -> std::shared_ptr<Projects::ISolutionPort> {
        return std::make_shared<ChartModelSolution>(project, ResultSystemFactory());
    };
}
}  // namespace BasicSolution

}  // namespace Corvanta::App
