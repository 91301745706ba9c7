#pragma once
// The project window's simulation controller: it follows the model's result
// side and keeps the enabling flags of the simulation commands, and it
// carries out the commands: start (translating the model when needed and
// running the experiment that feeds the charts on the thread pool), stop,
// the specs dialog, describe, generate, the export of a standalone
// application, and the errors of background runs.
//
// Everything here runs on the UI thread.  The waits of the commands (the
// save prompt before a run or an export, the folder picker) are
// continuations, never a nested event loop; printing and writing files run
// on the pool and come back through the window's SubMonitor.  The wait
// cursor is held by an RAII guard, so it comes back on every path.
#include <QObject>
#include <QPointer>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/simulation/BasicResults.h"
#include "basis/base/Event.h"
#include "basis/base/Guarded.h"
#include "basis/base/StringTable.h"
#include "basis/results/ResultEventArgs.h"
#include "lang/csharp/CodeModel.h"
#include "lang/generators/SmallGenerators.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultModel.h"

namespace Corvanta::Shell {
class IProjectForm;
}
namespace Corvanta::Projects {
class LoggingProject;
}
namespace Corvanta::Solutions {
class Solution;
}

namespace Corvanta::App {

using ExperimentProviderList = ::Simulation::Zelmora::Experiments::ExperimentProviderList<
    ::Simulation::Zelmora::Experiments::ExperimentWriter>;

// The settings of one run as the shell fills them: the generated
// application's context, a fresh result model and the random seed.
struct RunContext {
    Lang::Generators::SimulationContext Settings;
    std::shared_ptr<::Simulation::Zelmora::Results::ResultModel> Results;
    std::int32_t RandomSeed = 0;
};

class ProjectSimulation {
public:
    // Posts to the UI thread through an object of its own, made on the UI
    // thread with the controller; once the controller detaches it, posted
    // actions are dropped.  It keeps the futures of the runs and jobs.
    class SubMonitor final : public RunMonitor {
    public:
        explicit SubMonitor(QObject* context) : context_(context) {}
        void BeginInvoke(std::function<void()> action) override;
        // From now on every action is dropped (UI thread).
        void Detach();

    private:
        std::mutex mutex_;
        QObject* context_;
    };

    // The file service's absolute path of the project (saving first when
    // needed); the continuation gets none when the user declined.
    using PathContinuation = std::function<void(std::optional<std::string>)>;
    using PathRequest = std::function<void(PathContinuation)>;
    // The folder picker: the title, then the continuation with the chosen
    // folder or none.
    using FolderRequest = std::function<void(const std::string& title, PathContinuation)>;

    enum class Command : std::size_t {
        Start, Pause, Stop, Launch, Generate, Describe, Export, Copy, Reset, Save, ExportApplication
    };
    static constexpr std::size_t CommandCount = 11;

    ProjectSimulation();
    // Stops every run and waits for them within the shutdown bound.
    ~ProjectSimulation();
    ProjectSimulation(const ProjectSimulation&) = delete;
    ProjectSimulation& operator=(const ProjectSimulation&) = delete;

    static const Base::StringTable& Texts();

    Shell::IProjectForm* ProjectForm() const noexcept { return form_; }
    // Unbinds from the old window, binds to the new one and recomputes every
    // flag; the same window does nothing.
    void SetProjectForm(Shell::IProjectForm* form);
    // Without a request the project's path is taken as "" (no file).
    void SetPathRequest(PathRequest request) { pathRequest_ = std::move(request); }
    // Without a request a Qt folder dialog is opened (asynchronously).
    void SetFolderRequest(FolderRequest request) { folderRequest_ = std::move(request); }

    bool Can(Command command) const noexcept { return flags_[static_cast<std::size_t>(command)]; }
    Base::Event<ProjectSimulation&>& CanChanged(Command command) noexcept {
        return flagChanged_[static_cast<std::size_t>(command)];
    }
    bool CanStart() const noexcept { return Can(Command::Start); }
    bool CanLaunch() const noexcept { return Can(Command::Launch); }
    bool CanPause() const noexcept { return Can(Command::Pause); }
    bool CanStop() const noexcept { return Can(Command::Stop); }
    bool CanGenerate() const noexcept { return Can(Command::Generate); }
    bool CanDescribe() const noexcept { return Can(Command::Describe); }
    bool CanExport() const noexcept { return Can(Command::Export); }
    bool CanCopy() const noexcept { return Can(Command::Copy); }
    bool CanReset() const noexcept { return Can(Command::Reset); }
    bool CanSave() const noexcept { return Can(Command::Save); }
    bool CanExportApplication() const noexcept { return Can(Command::ExportApplication); }
    bool SimulationOpened() const noexcept { return opened_; }

    Base::Event<ProjectSimulation&> ProjectFormChanging;
    Base::Event<ProjectSimulation&> ProjectFormChanged;
    Base::Event<ProjectSimulation&> SimulationOpenedChanged;

    // A successful save: what the runs showed now belongs to the saved
    // project, so "simulation opened" is switched off (its notification
    // raised when it changes); the results stay.
    void SwitchOffCanClear() { SetOpened(false); }

    // The user's start: an unresolved model shows simulationUnresolvedText.
    void Launch();
    // Asks for the project's path, then starts the projected simulation's
    // process; returns once the run is under way (or refused).
    void Start(bool partial);
    void StopSimulation();
    void SetParameters();
    void Describe();
    void Generate();
    // Asks for the project's path and the folder, then exports.
    void ExportApplication();
    // The export proper into the folder; the writing runs on the pool and
    // the result is shown when it has ended.
    void ExportApplication(const std::string& folder, const std::string& projectPath);
    void Clear();

    // The steps of a start.
    ExperimentProviderList GetExperimentProviders() const;
    RunContext GetRunContext() const;
    std::shared_ptr<Results::ResultTask> GetRunTask(const RunContext& context) const;
    std::shared_ptr<BasicResultProcess> GetProcess(BasicResultSimulation& simulation, const std::string& path);

    // Stops every run and waits for the runs and jobs, at most `bound`;
    // true when all ended.
    bool Shutdown(std::chrono::milliseconds bound);
    // The bound of the shutdown when the controller goes (five seconds).
    void SetShutdownBound(std::chrono::milliseconds bound) noexcept { shutdownBound_ = bound; }
    const std::shared_ptr<SubMonitor>& Monitor() const noexcept { return monitor_; }

    // How the code model of a domain is generated (under the class name when
    // one is given); the tests make it fail.
    using Generator = std::function<std::shared_ptr<Lang::CSharp::CodeCompileUnit>(
        Lang::Computations::CompDomain&, const std::optional<std::string>& name)>;
    static Generator& Generation();

    // "message\r\n\r\ntrace" of an error, the trace being its type and where
    // it was caught.
    static std::string MessageWithTrace(const Base::ErrorReport& report);

private:
    Solutions::Solution* SolutionOf() const;
    BasicResultSimulation* ProjectedSimulation() const;
    Lang::Computations::CompDomain* ProjectedCompDomain() const;
    void Bind();
    void Unbind();
    void ContinueStart(const std::optional<std::string>& path);
    void ContinueExport(const std::optional<std::string>& path);
    void RequestPath(PathContinuation continuation);
    void SetFlag(Command command, bool value);
    void Recheck(Command command);
    void Recheck(std::initializer_list<Command> commands);
    void RecheckAll();
    void SetOpened(bool value);
    void ShowError(const Base::ErrorReport& report, bool withTrace);
    // Runs the work on the pool and its result through the monitor; a
    // result that arrives after the controller is gone is dropped.
    void RunOnPool(std::function<std::function<void(ProjectSimulation&)>()> work);

    Shell::IProjectForm* form_ = nullptr;
    Projects::LoggingProject* project_ = nullptr;
    Solutions::Solution* solution_ = nullptr;
    std::unique_ptr<QObject> context_;
    std::shared_ptr<SubMonitor> monitor_;
    std::vector<Base::Subscription> subscriptions_;
    std::array<bool, CommandCount> flags_{};
    std::array<Base::Event<ProjectSimulation&>, CommandCount> flagChanged_;
    bool opened_ = false;
    std::chrono::milliseconds shutdownBound_{5000};
    PathRequest pathRequest_;
    FolderRequest folderRequest_;
    // Tells a late continuation or posted result that the controller is gone.
    std::shared_ptr<ProjectSimulation*> self_;
};

}  // namespace Corvanta::App
