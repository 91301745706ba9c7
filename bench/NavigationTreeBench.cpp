// Filling the project window's navigation tree for projects of 500 and of
// 5,000 named nodes (graphs of 50 nodes) over the variable graph's
// solution: attaching the navigation to the window builds the whole tree,
// expands it and subscribes to the projections.  The fill should grow
// linearly (the closing lines give the ratio of the two, about 10 when it
// does, at most about 12).  BM_NavigatorFill is the baseline: the bare name
// navigator over the same adapter server, without a tree view.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/navigation/NavigationTestSupport.h"
#include "app/navigation/ProjectNavigation.h"
#include "bench/support/WidgetBenchMain.h"
#include "controls/editors/NameNavigator.h"

namespace {

using namespace Corvanta;
using App::Testing::NavigationWorld;

constexpr int kGraphSize = 50;

struct Project {
    NavigationWorld world;
    explicit Project(std::int64_t nodes) {
        world.Activate();
        for (std::int64_t g = 0; g < nodes / kGraphSize; ++g) {
            auto graph = world.project->Graphs().Builder()->CreateGraph("g" + std::to_string(g));
            graph->SetName(Names::Name::FromText("Diagram " + std::to_string(g + 1)));
            world.project->Graphs().Add(graph);
            std::vector<Diagrams::Graphs::NodePtr> made;
            for (int n = 0; n < kGraphSize; ++n)
                made.push_back(std::make_shared<App::Testing::GraphNode>(
                    "g" + std::to_string(g) + "n" + std::to_string(n), "Tank " + std::to_string(n + 1), *graph));
            graph->Nodes().AddRange(made);
        }
    }
};

void BM_NavigatorFill(benchmark::State& state) {
    Project project(state.range(0));
    Editors::NameNavigator navigator;
    for (auto _ : state) {
        navigator.SetAdapterServer(&project.world.project->GraphAdapterServer());
        benchmark::DoNotOptimize(navigator.EntryItem());
        state.PauseTiming();
        navigator.SetAdapterServer(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NavigationFill(benchmark::State& state) {
    Project project(state.range(0));
    App::ProjectNavigation navigation(project.world.diagrams);
    for (auto _ : state) {
        navigation.SetProjectForm(&project.world.form);
        benchmark::DoNotOptimize(navigation.Tree()->topLevelItem(0));
        state.PauseTiming();
        navigation.SetProjectForm(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_NavigatorFill)->Arg(500)->Arg(5000);
BENCHMARK(BM_NavigationFill)->Arg(500)->Arg(5000);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ns = [&](const char* args, const char* name) { return NanosecondsPerItem(args, name); };
        for (const char* fill : {"BM_NavigatorFill", "BM_NavigationFill"})
            std::printf("%s: 500 nodes %.0f ns, 5000 nodes %.0f ns, ratio %.1f (linear is 10, limit 12)\n", fill,
                        ns("500", fill), ns("5000", fill), ns("5000", fill) / ns("500", fill));
    }
};

}  // namespace

int main(int argc, char** argv) { return Corvanta::Bench::RunWidgetBenchmarks<RatioReporter>(argc, argv); }
