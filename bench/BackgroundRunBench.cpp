// An experiment of 1,000 runs of a small model (two equations, ten steps),
// started through the application's background process (the run on the
// pool, its end posted to the UI thread's event loop and the flags raised
// there) against the same experiment run directly on the pool and waited
// for.  The closing line gives the ratio of the direct time to the time
// through the process: at least 0.95, so the shell adds under 5 %.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/simulation/BasicResults.h"
#include "app/simulation/ProjectSimulation.h"
#include "bench/support/BenchSupport.h"
#include "controls/project/ProjectFixture.h"
#include "controls/solution/ModelSolution.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/SyntacticCompiler.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace App = Corvanta::App;
namespace LC = Corvanta::Lang::Computations;
namespace X = ::Simulation::Zelmora::Experiments;

constexpr int Runs = 1000;

struct Model {
    Model() {
        auto& solution = static_cast<Corvanta::Projects::ModelSolution&>(*project->Solution()).GetSolution();
        solution.VariableSystem().Activate();
        solution.ResultSystem().Activate();
        LC::CompDomain& root = solution.VariableSystem().CompSystem().RootDomain();
        Define(root, "x", "time * 2");
        Define(root, "y", "x + 1");
        simulation = static_cast<App::BasicResultSimulation*>(solution.ResultSystem().Simulation().get());
    }
    static void Define(LC::CompDomain& root, const std::string& name, const std::string& equation) {
        LC::CompUnit* u = root.Space().Units().Allocate(name);
        u->SetCounter(1);
        auto tree = Corvanta::Lang::Syntacsis::SyntacticParser().ParseExpression(equation);
        u->SetRawExpr(Corvanta::Lang::Exprs::CompExpr::New<Corvanta::Lang::Exprs::TermExpr>(
            nullptr, Corvanta::Lang::Terms::SyntacticCompiler().CompileExpr(*tree)));
    }
    std::shared_ptr<X::Experiment> Experiment() const {
        auto experiment = std::make_shared<X::Experiment>();
        ::Simulation::Zelmora::Specs specs;
        specs.StopTime = 10;
        specs.DT = 1;
        experiment->SetSpecs(specs);
        experiment->SetRunCount(Runs);
        return experiment;
    }

    std::shared_ptr<Corvanta::Projects::Testing::LogRegister> reg =
        std::make_shared<Corvanta::Projects::Testing::LogRegister>();
    std::shared_ptr<Corvanta::Projects::LoggingProject> project = Corvanta::Projects::LoggingProject::Create(
        Corvanta::Projects::ModelSolution::Factory(App::BasicSolution::ResultSystemFactory()), reg,
        std::make_shared<Corvanta::Diagrams::Graphs::Testing::TableContext>());
    App::BasicResultSimulation* simulation = nullptr;
};

void BM_Direct(benchmark::State& state) {
    Model model;
    model.simulation->UpdateSimulationModel();
    const auto translated = model.simulation->SimulationModel();
    for (auto _ : state) {
        X::ExperimentIterationModule::IterateRenderingAsync(model.Experiment(), translated, {}).Start().get();
    }
    state.SetItemsProcessed(state.iterations() * Runs);
}

void BM_ThroughProcess(benchmark::State& state) {
    Model model;
    QObject context;
    auto monitor = std::make_shared<App::ProjectSimulation::SubMonitor>(&context);
    auto process = model.simulation->GenerateProcess(monitor, 0, "");
    for (auto _ : state) {
        auto task = std::make_shared<Corvanta::Results::ResultTask>();
        task->Experiment = model.Experiment();
        task->Providers = std::make_shared<App::ExperimentProviderList>();
        process->Start(task);
        while (!process->IsComplete()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetItemsProcessed(state.iterations() * Runs);
    monitor->Detach();
}

BENCHMARK(BM_Direct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThroughProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& rates = RatesByArgs();
        // The runs are timed by the clock on the wall (the work is on the
        // pool), which names them ".../real_time".
        auto it = rates.find("real_time");
        if (it == rates.end()) return;
        const double direct = Rate(it->second, "BM_Direct");
        const double process = Rate(it->second, "BM_ThroughProcess");
        std::printf("1,000 runs through the process against the same experiment run directly: "
                    "ratio %.3f (at least 0.95)\n",
                    process / direct);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The runs use every processor: on a shared machine the two sides are
    // interleaved and repeated, and their medians compared.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=9";
    args.insert(args.begin() + 1, {interleave.data(), repetitions.data()});
    int count = static_cast<int>(args.size());
    RatioReporter reporter;
    return Bench::RunBenchmarks(count, args.data(), reporter);
}
