#include "app/simulation/ProjectSimulation.h"

#include <QFileDialog>
#include <QPushButton>
#include <QLineEdit>

#include <filesystem>
#include <sstream>
#include <utility>

#include "app/simulation/ApplicationExport.h"
#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "basis/results/ResultSystemProjector.h"
#include "basis/solution/Solution.h"
#include "basis/variables/ResultantLayers.h"
#include "controls/charts/GraphNode.h"
#include "controls/files/FilePickers.h"
#include "controls/project/LoggingProject.h"
#include "controls/shell/IProjectForm.h"
#include "controls/shell/ProjectPopup.h"
#include "controls/shell/SelectParameterControl.h"
#include "controls/shell/SpecsNumberText.h"
#include "controls/shell/UiPost.h"
#include "controls/solution/ModelSolution.h"
#include "lang/application/CompGenerator.h"
#include "lang/application/CompSystemDescriptor.h"
#include "lang/application/ProcessGenerator.h"
#include "simulation/Simulation.Zelmora.Experiments/AsyncJob.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"

namespace Corvanta::App {

namespace Z = ::Simulation::Zelmora;
namespace X = ::Simulation::Zelmora::Experiments;
namespace LC = Lang::Computations;
using Command = ProjectSimulation::Command;

namespace {

Z::Method MethodOf(Projects::ProjectMethod method) {
    switch (static_cast<std::int32_t>(method)) {
        case 0: return Z::Method::Euler;
        case 1: return Z::Method::RungeKutta2;
        default: return Z::Method::RungeKutta4;
    }
}

Z::GeneratorType GeneratorOf(Projects::ProjectRandomness randomness, std::int32_t seed) {
    switch (static_cast<std::int32_t>(randomness)) {
        case 0: return Z::GeneratorType::NewSimpleGenerator();
        case 1: return Z::GeneratorType::NewSimpleGeneratorWithSeed(seed);
        default: return Z::GeneratorType::NewStrongGenerator();
    }
}

}  // namespace

// ---- monitor ----------------------------------------------------------------------------

void ProjectSimulation::SubMonitor::BeginInvoke(std::function<void()> action) {
    // Under the lock the context cannot be detached and deleted while the
    // action is being queued on it.
    const std::lock_guard lock(mutex_);
    Ui::Post(context_, std::move(action));
}

void ProjectSimulation::SubMonitor::Detach() {
    const std::lock_guard lock(mutex_);
    context_ = nullptr;
}

// ---- texts ------------------------------------------------------------------------------

const Base::StringTable& ProjectSimulation::Texts() {
    static const Base::StringTable table(
        "ProjectSimulation",
        {
            {"simulationUnresolvedText",
             "The current simulation is not resolved.\r\nPlease check the equations!",
             "\u0422\u0435\u043A\u0443\u0449\u0443\u044E \u0438\u043C\u0438\u0442\u0430\u0446\u0438"
             "\u043E\u043D\u043D\u0443\u044E \u043C\u043E\u0434\u0435\u043B\u044C \u043D\u0435 "
             "\u0443\u0434\u0430\u0435\u0442\u0441\u044F \u0440\u0430\u0437\u0440\u0435\u0448\u0438"
             "\u0442\u044C.\r\n\u041D\u0435\u043E\u0431\u0445\u043E\u0434\u0438\u043C\u043E "
             "\u043F\u0440\u043E\u0432\u0435\u0440\u0438\u0442\u044C \u0443\u0440\u0430\u0432\u043D"
             "\u0435\u043D\u0438\u044F!"},
            {"exportApplicationTitle", "Export As .NET Application",
             "\u042D\u043A\u0441\u043F\u043E\u0440\u0442 \u043A\u0430\u043A \u043F\u0440\u0438\u043B"
             "\u043E\u0436\u0435\u043D\u0438\u044F .NET"},
            {"exportApplicationDoneTitle", "The model has been exported!",
             "\u041C\u043E\u0434\u0435\u043B\u044C \u044D\u043A\u0441\u043F\u043E\u0440\u0442\u0438"
             "\u0440\u043E\u0432\u0430\u043D\u0430!"},
        });
    return table;
}

// ---- life -------------------------------------------------------------------------------

ProjectSimulation::ProjectSimulation()
    : context_(std::make_unique<QObject>()),
      monitor_(std::make_shared<SubMonitor>(context_.get())),
      self_(std::make_shared<ProjectSimulation*>(this)) {
    ApplicationExport::RegisterTemplates();
}

ProjectSimulation::~ProjectSimulation() {
    Base::Guarded([this] { Shutdown(shutdownBound_); });
    *self_ = nullptr;
    Base::Guarded([this] { SetProjectForm(nullptr); });
    monitor_->Detach();
}

bool ProjectSimulation::Shutdown(std::chrono::milliseconds bound) {
    if (solution_) solution_->ResultSystemProjector().StopSimulation();
    return monitor_->WaitForRuns(bound);
}

void ProjectSimulation::SetProjectForm(Shell::IProjectForm* form) {
    if (form == form_) return;
    Unbind();
    ProjectFormChanging.Raise(*this);
    form_ = form;
    Bind();
    RecheckAll();
    ProjectFormChanged.Raise(*this);
}

Solutions::Solution* ProjectSimulation::SolutionOf() const {
    if (!project_) return nullptr;
    auto* port = dynamic_cast<Projects::ModelSolution*>(project_->Solution().get());
    return port ? &port->GetSolution() : nullptr;
}

void ProjectSimulation::Bind() {
    if (!form_) return;
    project_ = form_->Project();
    if (!project_) return;
    auto& parameters = project_->Parameters();
    solution_ = SolutionOf();
    const auto invalidate = [this](Projects::ProjectParameters&) {
        if (solution_) solution_->ResultSystemProjector().InvalidateSimulation();
    };
    subscriptions_.push_back(parameters.MethodChanged(invalidate));
    subscriptions_.push_back(parameters.RandomnessChanged(invalidate));
    if (!solution_) return;

    auto& projector = solution_->ResultSystemProjector();
    const auto on = [this](std::initializer_list<Command> commands) {
        std::vector<Command> list(commands);
        return [this, list](auto&&...) {
            for (Command c : list) Recheck(c);
        };
    };
    using C = Command;
    subscriptions_.push_back(projector.RunningChanged().Subscribe(
        on({C::Start, C::Stop, C::Launch, C::Export, C::Copy, C::ExportApplication})));
    subscriptions_.push_back(projector.ProcessingChanged().Subscribe(on({C::Reset, C::Save})));
    subscriptions_.push_back(projector.ConsistentChanged().Subscribe(on({C::Save})));
    subscriptions_.push_back(projector.ProjectedSimulationChanged().Subscribe(
        on({C::Start, C::Pause, C::Launch, C::Generate, C::ExportApplication})));
    subscriptions_.push_back(projector.ProjectedSimulationReadyChanged().Subscribe(
        on({C::Start, C::Launch, C::Generate, C::ExportApplication})));
    subscriptions_.push_back(projector.ProjectedSimulationRunningChanged().Subscribe(
        on({C::Start, C::Pause, C::Launch, C::ExportApplication})));
    subscriptions_.push_back(projector.ProjectedSimulationSuspendedChanged().Subscribe(
        on({C::Start, C::Pause, C::Launch, C::ExportApplication})));
    subscriptions_.push_back(projector.ProjectedSimulationCompleteChanged().Subscribe(
        on({C::Start, C::Launch, C::ExportApplication})));
    subscriptions_.push_back(projector.ProjectedProcessChanged().Subscribe(on({C::Export, C::Copy})));
    subscriptions_.push_back(projector.ProjectedProcessValidChanged().Subscribe(on({C::Export, C::Copy})));
    subscriptions_.push_back(projector.ProjectedStorageInitialized().Subscribe(on({C::Export, C::Copy})));
    subscriptions_.push_back(projector.ProcessError().Subscribe(
        [this](const Results::ResultErrorEventArgs& e) {
            if (form_) Shell::ShowLargeMessage(*form_, e.Message);
        }));
    subscriptions_.push_back(solution_->VariableSystemProjector().DegeneratedChanged().Subscribe(
        on({C::Start, C::Launch, C::ExportApplication})));
}

void ProjectSimulation::Unbind() {
    subscriptions_.clear();
    solution_ = nullptr;
    project_ = nullptr;
}

// ---- flags ------------------------------------------------------------------------------

BasicResultSimulation* ProjectSimulation::ProjectedSimulation() const {
    if (!solution_) return nullptr;
    return dynamic_cast<BasicResultSimulation*>(
        solution_->ResultSystemProjector().ProjectedGraph().Simulation().get());
}

void ProjectSimulation::SetFlag(Command command, bool value) {
    bool& flag = flags_[static_cast<std::size_t>(command)];
    if (flag == value) return;
    flag = value;
    flagChanged_[static_cast<std::size_t>(command)].Raise(*this);
}

void ProjectSimulation::Recheck(Command command) {
    const Results::ResultSystemProjector* projector =
        solution_ ? &solution_->ResultSystemProjector() : nullptr;
    const BasicResultSimulation* simulation = ProjectedSimulation();
    bool value = false;
    switch (command) {
        case Command::Start:
        case Command::Launch:
            if (projector && simulation && !solution_->VariableSystemProjector().IsDegenerated())
                value = projector->RunningCount() > 0 ? simulation->IsSuspended() : simulation->IsReady();
            if (command == Command::Start) {
                SetFlag(Command::Start, value);
                // Launch follows Start at once.
                SetFlag(Command::Launch, value);
                return;
            }
            break;
        case Command::Pause:
            value = projector && simulation && simulation->IsRunning() && !simulation->IsSuspended();
            break;
        case Command::Stop: value = projector && projector->RunningCount() > 0; break;
        case Command::Generate: value = projector && simulation && simulation->IsReady(); break;
        case Command::Describe: value = projector != nullptr; break;
        case Command::Export:
        case Command::Copy:
            if (projector) {
                const Results::ResultProcess* process = projector->GetProcess(projector->ProjectedDomain());
                const auto* storage = process ? dynamic_cast<const BasicResultStorage*>(
                                                    process->Storage().get())
                                              : nullptr;
                value = process && projector->RunningCount() < 1 && process->IsValid() && storage &&
                        storage->IsInitialized();
            }
            break;
        case Command::Reset: value = projector && projector->ProcessingCount() > 0; break;
        case Command::Save:
            value = projector && projector->ProcessingCount() > 0 && projector->InconsistentCount() < 1;
            break;
        case Command::ExportApplication:
            // The export needs a bound project and a model that could start.
            value = project_ != nullptr && CanStart();
            break;
    }
    SetFlag(command, value);
}

void ProjectSimulation::Recheck(std::initializer_list<Command> commands) {
    for (Command c : commands) Recheck(c);
}

void ProjectSimulation::RecheckAll() {
    Recheck({Command::Start, Command::Pause, Command::Stop, Command::Launch, Command::Generate,
             Command::Describe, Command::Export, Command::Copy, Command::Reset, Command::Save,
             Command::ExportApplication});
}

void ProjectSimulation::SetOpened(bool value) {
    if (opened_ == value) return;
    opened_ = value;
    SimulationOpenedChanged.Raise(*this);
}

// ---- errors -----------------------------------------------------------------------------

std::string ProjectSimulation::MessageWithTrace(const Base::ErrorReport& report) {
    return report.Message + "\r\n\r\n" + report.TypeName + "\r\n   at " + report.Where;
}

void ProjectSimulation::ShowError(const Base::ErrorReport& report, bool withTrace) {
    if (!form_) return;
    if (withTrace)
        Shell::ShowLargeMessage(*form_, MessageWithTrace(report));
    else
        Shell::ShowMessage(*form_, report.Message);
}

void ProjectSimulation::RunOnPool(std::function<std::function<void(ProjectSimulation&)>()> work) {
    const std::weak_ptr<ProjectSimulation*> self = self_;
    const std::shared_ptr<SubMonitor> monitor = monitor_;
    X::AsyncJob job([work = std::move(work), self, monitor](const std::stop_token&) {
        std::function<void(ProjectSimulation&)> result = work();
        monitor->BeginInvoke([self, result = std::move(result)] {
            const auto owner = self.lock();
            if (owner && *owner && result) result(**owner);
        });
    });
    monitor_->KeepRun(job.Start().share());
}

// ---- start and stop ---------------------------------------------------------------------

void ProjectSimulation::RequestPath(PathContinuation continuation) {
    if (!pathRequest_) {
        continuation(std::string());
        return;
    }
    const std::weak_ptr<ProjectSimulation*> self = self_;
    pathRequest_([self, continuation = std::move(continuation)](std::optional<std::string> path) {
        const auto owner = self.lock();
        if (owner && *owner) continuation(std::move(path));
    });
}

void ProjectSimulation::Launch() {
    if (!CanLaunch()) {
        if (form_) Shell::ShowMessage(*form_, Texts().Text("simulationUnresolvedText"));
        return;
    }
    if (form_) Start(false);
}

void ProjectSimulation::Start(bool partial) {
    (void)partial;
    if (!CanStart() || !form_) return;
    RequestPath([this](std::optional<std::string> path) { ContinueStart(path); });
}

void ProjectSimulation::ContinueStart(const std::optional<std::string>& path) {
    if (!path || !solution_) return;
    SetOpened(true);
    auto& projector = solution_->ResultSystemProjector();
    if (projector.RunningCount() <= 0) projector.PrepareSimulation();
    BasicResultSimulation* simulation = ProjectedSimulation();
    if (!simulation) return;
    std::shared_ptr<BasicResultProcess> process;
    try {
        process = GetProcess(*simulation, *path);
    } catch (...) {
        // The wait cursor is back by now.
        ShowError(Base::DescribeError(std::current_exception()), false);
        return;
    }
    if (process->IsRunning()) return;
    try {
        // Refused run settings are told before anything runs.
        process->Start(GetRunTask(GetRunContext()));
    } catch (...) {
        ShowError(Base::DescribeError(std::current_exception()), false);
    }
}

std::shared_ptr<BasicResultProcess> ProjectSimulation::GetProcess(BasicResultSimulation& simulation,
                                                                  const std::string& path) {
    if (simulation.IsRunning()) return std::dynamic_pointer_cast<BasicResultProcess>(simulation.Process());
    const Files::BusyCursor busy;
    return simulation.GenerateProcess(monitor_, 0, path);
}

RunContext ProjectSimulation::GetRunContext() const {
    RunContext context;
    context.Results = std::make_shared<Z::Results::ResultModel>();
    if (!project_) return context;
    const auto& p = project_->Parameters();
    context.Settings.StartTime = p.StartTime();
    context.Settings.StopTime = p.StopTime();
    context.Settings.DTime = p.DTime();
    context.Settings.Method = Projects::ProjectMethodConverter::ToSimulationMethod(p.Method());
    context.Settings.Randomness = Projects::ProjectRandomnessConverter::ToSimulationRandomness(p.Randomness());
    context.RandomSeed = p.RandomSeed();
    return context;
}

std::shared_ptr<Results::ResultTask> ProjectSimulation::GetRunTask(const RunContext& context) const {
    auto task = std::make_shared<Results::ResultTask>();
    auto experiment = std::make_shared<X::Experiment>();
    if (project_) {
        const auto& p = project_->Parameters();
        Z::Specs specs;
        specs.StartTime = p.StartTime();
        specs.StopTime = p.StopTime();
        specs.DT = p.DTime();
        specs.Method = MethodOf(p.Method());
        specs.GeneratorType = GeneratorOf(p.Randomness(), p.RandomSeed());
        experiment->SetSpecs(specs);
        experiment->SetRunCount(project_->RunSpecs().RunCount());
        task->Mode = project_->RunSpecs().TaskMode();
        task->RunCount = project_->RunSpecs().RunCount();
    }
    task->Experiment = experiment;
    task->Context = std::make_shared<RunContext>(context);
    task->Providers = std::make_shared<ExperimentProviderList>(GetExperimentProviders());
    return task;
}

ExperimentProviderList ProjectSimulation::GetExperimentProviders() const {
    ExperimentProviderList providers;
    if (!project_) return providers;
    auto& graphs = project_->Graphs();
    for (std::size_t i = 0; i < graphs.Count(); ++i) {
        const auto graph = graphs.GraphAt(static_cast<int>(i));
        if (!graph) continue;
        if (auto* source = dynamic_cast<Charts::IExperimentProviderSource*>(graph.get()))
            source->AddExperimentProviders(providers);
        for (Diagrams::Graphs::Node* node : graph->Nodes().ToVector())
            if (auto* source = dynamic_cast<Charts::IExperimentProviderSource*>(node))
                source->AddExperimentProviders(providers);
    }
    return providers;
}

void ProjectSimulation::StopSimulation() {
    if (CanStop() && solution_) solution_->ResultSystemProjector().StopSimulation();
}

void ProjectSimulation::Clear() {
    if (CanReset() && solution_) solution_->ResultSystemProjector().ResetSimulation();
    SetOpened(false);
}

// ---- the specs dialog -------------------------------------------------------------------

void ProjectSimulation::SetParameters() {
    if (!form_ || !project_) return;
    auto* control = new Shell::SelectParameterControl();
    const auto& p = project_->Parameters();
    control->StartTimeBox()->setText(QString::fromStdString(Shell::FormatTimeText(p.StartTime())));
    control->StopTimeBox()->setText(QString::fromStdString(Shell::FormatTimeText(p.StopTime())));
    control->DTimeBox()->setText(QString::fromStdString(Shell::FormatTimeText(p.DTime())));
    control->RandomSeedBox()->setText(QString::fromStdString(Shell::FormatIntegerText(p.RandomSeed())));
    control->RunCountBox()->setText(QString::fromStdString(Shell::FormatIntegerText(p.RunCount())));
    control->SetMethod(static_cast<int>(p.Method()));
    control->SetRandomness(static_cast<int>(p.Randomness()));
    control->InitBackground(form_->TopLevel());
    const std::weak_ptr<ProjectSimulation*> self = self_;
    Shell::ProjectPopup* popup = &form_->PopupArea();
    QObject::connect(control, &Shell::SelectParameterControl::CancelClick, control,
                     [popup] { popup->SetIsOpen(false); });
    QObject::connect(control, &Shell::SelectParameterControl::OKClick, control, [self, popup, control] {
        const auto owner = self.lock();
        if (!owner || !*owner) return;
        ProjectSimulation& me = **owner;
        if (!me.project_) return;
        const auto text = [](QLineEdit* box) { return box->text().toStdString(); };
        const std::string start = text(control->StartTimeBox()), stop = text(control->StopTimeBox()),
                          dt = text(control->DTimeBox()), seed = text(control->RandomSeedBox()),
                          runs = text(control->RunCountBox());
        const int method = control->Method(), randomness = control->Randomness();
        popup->SetIsOpen(false);
        Projects::LoggingProject& project = *me.project_;
        const bool logging = project.IsLogging();
        if (logging) project.StartAction("Updating the parameters");
        try {
            auto& q = project.Parameters();
            q.SetStartTime(Shell::ParseTimeText(start));
            q.SetStopTime(Shell::ParseTimeText(stop));
            q.SetDTime(Shell::ParseTimeText(dt));
            const std::int32_t count = Shell::ParseIntegerText(runs);
            q.SetRunCount(count);
            q.SetMethod(static_cast<Projects::ProjectMethod>(method));
            q.SetRandomness(static_cast<Projects::ProjectRandomness>(randomness));
            q.SetRandomSeed(Shell::ParseIntegerText(seed));
            project.RunSpecs().SetRunCount(count);
        } catch (...) {
            const Base::ErrorReport report = Base::DescribeError(std::current_exception());
            if (logging) project.CompleteAction();
            me.ShowError(report, false);
            return;
        }
        if (logging) project.CompleteAction();
    });
    form_->Popup([control](Shell::ProjectPopup& p) { p.SetChild(control); });
}

ProjectSimulation::Generator& ProjectSimulation::Generation() {
    static Generator generate = [](LC::CompDomain& domain, const std::optional<std::string>& name) {
        return name ? Lang::Generators::CompGenerator::Generate(domain, *name)
                    : Lang::Generators::CompGenerator::Generate(domain);
    };
    return generate;
}

// ---- describe and generate --------------------------------------------------------------

void ProjectSimulation::Describe() {
    if (!form_ || !solution_) return;
    namespace D = Lang::Application::CompSystemDescriptor;
    const std::string hyphens = "------------------------------\n";
    std::ostringstream out;
    LC::CompSystem& system = solution_->VariableSystem().CompSystem();
    D::DescribeUnits(system, out);
    out << hyphens << "\n" << "Source model. ";
    D::DescribeTrace(system.RootDomain(), out);
    if (project_) {
        auto& subdomains = project_->Subdomains();
        for (std::size_t i = 0; i < subdomains.Count(); ++i) {
            const auto subdomain = subdomains.SubdomainAt(static_cast<int>(i));
            if (!subdomain) continue;
            LC::CompDomain* domain = solution_->Translator().ToCompDomain(*subdomain);
            if (!domain) continue;
            out << hyphens << "\n" << "Sub-model " << subdomain->GetName().Text() << ". ";
            D::DescribeTrace(*domain, out);
        }
    }
    Shell::ShowLargeMessage(*form_, out.str());
}

LC::CompDomain* ProjectSimulation::ProjectedCompDomain() const {
    if (!solution_) return nullptr;
    if (Variables::VariableDomain* projected = solution_->VariableSystemProjector().ProjectedDomain())
        return solution_->Translator().ToCompDomain(projected->Key());
    return &solution_->VariableSystem().CompSystem().RootDomain();
}

void ProjectSimulation::Generate() {
    if (!form_) return;
    std::shared_ptr<Lang::CSharp::CodeCompileUnit> unit;
    try {
        const Files::BusyCursor busy;
        LC::CompDomain* domain = ProjectedCompDomain();
        if (!domain) throw Base::InvalidOperationException("There is no model to generate.");
        unit = Generation()(*domain, std::nullopt);
    } catch (...) {
        ShowError(Base::DescribeError(std::current_exception()), true);
        return;
    }
    // The code model holds nothing of the model: it is printed on the pool.
    RunOnPool([unit]() -> std::function<void(ProjectSimulation&)> {
        try {
            std::string text = Lang::Generators::CompGenerator::Print(*unit);
            return [text = std::move(text)](ProjectSimulation& me) {
                if (me.form_) Shell::ShowLargeMessage(*me.form_, text);
            };
        } catch (...) {
            Base::ErrorReport report = Base::DescribeError(std::current_exception());
            return [report = std::move(report)](ProjectSimulation& me) { me.ShowError(report, true); };
        }
    });
}

// ---- export -----------------------------------------------------------------------------

void ProjectSimulation::ExportApplication() {
    if (!form_) return;
    RequestPath([this](std::optional<std::string> path) { ContinueExport(path); });
}

void ProjectSimulation::ContinueExport(const std::optional<std::string>& path) {
    if (!path || !form_) return;
    const std::string projectPath = *path;
    const std::weak_ptr<ProjectSimulation*> self = self_;
    const auto chosen = [self, projectPath](std::optional<std::string> folder) {
        const auto owner = self.lock();
        if (owner && *owner && folder && !folder->empty()) (*owner)->ExportApplication(*folder, projectPath);
    };
    const std::string title = Texts().Text("exportApplicationTitle");
    if (folderRequest_) {
        folderRequest_(title, chosen);
        return;
    }
    auto* dialog = new QFileDialog(form_->TopLevel(), QString::fromStdString(title));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen](const QString& folder) { Base::Guarded([&] { chosen(folder.toStdString()); }); });
    dialog->open();
}

void ProjectSimulation::ExportApplication(const std::string& folder, const std::string& projectPath) {
    if (!form_) return;
    ApplicationExport::ExportData data;
    try {
        const Files::BusyCursor busy;
        LC::CompDomain* domain = ProjectedCompDomain();
        if (!domain) throw Base::InvalidOperationException("There is no model to export.");
        data.Unit = Generation()(*domain, std::string("Model"));
        data.ExternalAssemblies = Lang::Generators::ProcessGenerator::FindExternalAssemblyFileNames(*domain);
        if (project_) {
            const auto& p = project_->Parameters();
            data.StartTime = p.StartTime();
            data.StopTime = p.StopTime();
            data.DTime = p.DTime();
        }
    } catch (...) {
        ShowError(Base::DescribeError(std::current_exception()), true);
        return;
    }
    const std::filesystem::path target(folder);
    const std::filesystem::path project(projectPath);
    RunOnPool([data = std::move(data), target, project]() -> std::function<void(ProjectSimulation&)> {
        try {
            ApplicationExport::WriteApplication(target, data, project);
            return [](ProjectSimulation& me) {
                if (me.form_) Shell::ShowMessage(*me.form_, Texts().Text("exportApplicationDoneTitle"));
            };
        } catch (...) {
            Base::ErrorReport report = Base::DescribeError(std::current_exception());
            return [report = std::move(report)](ProjectSimulation& me) { me.ShowError(report, true); };
        }
    });
}

}  // namespace Corvanta::App
