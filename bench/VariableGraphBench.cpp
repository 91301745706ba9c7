// Activating the resultant variable system over projects of 1,000 and
// 10,000 variables (diagrams of 100 nodes each): a space per diagram and a
// variable with its computation unit per node; and, in the activated models,
// adding one node to a diagram.  Rates are variables (nodes) per second; the
// closing lines give the cost at 10,000 over the cost at 1,000 (10 when
// activation stays linear; near 1 for adding a node), and the heap bytes
// that activation keeps per variable, its unit and computation space
// included.  Switching the projected domain (none, a sub-model, none again)
// in models of ten diagrams, so that both sizes have the same projections:
// the cost at 10,000 over 1,000 (10 when the switch stays linear), and the
// range events of one switch, which must not grow with the model.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/variables/ResultantLayers.h"
#include "bench/support/BenchSupport.h"
#include "basis/names/NameSet.h"
#include "tests/basis/variables/NameTree.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta;
using namespace Corvanta::Variables;
using Testing::Diagram;
using Testing::Project;
using Testing::TreeNode;

constexpr int NodesPerDiagram = 100;

struct Model {
    explicit Model(int variables, int perDiagram = NodesPerDiagram) {
        for (int d = 0; d < variables / perDiagram; ++d) {
            auto diagram = project->AddDiagram("Diagram " + std::to_string(d + 1));
            std::vector<std::shared_ptr<Names::INamed>> nodes;
            for (int n = 0; n < perDiagram; ++n) {
                auto node = std::make_shared<TreeNode>("Node " + std::to_string(n + 1));
                node->SetParent(diagram.get());
                nodes.push_back(node);
            }
            dynamic_cast<Names::NameSet&>(*diagram->Subnames()).AddRange(nodes);
            diagrams.push_back(diagram);
        }
    }
    // Declared first: the diagrams go before the project.
    std::shared_ptr<Project> project = std::make_shared<Project>("Model");
    std::vector<std::shared_ptr<Diagram>> diagrams;
};

std::map<int, double> bytesPerVariable;

void BM_Activate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench::TrackAllocations(Bench::AllocationTracking::Bytes);
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model>(n);
        const std::int64_t before = Bench::LiveBytes();
        state.ResumeTiming();
        auto system = MakeVariableItem<ResultantSystem>(*model->project);
        system->Activate();
        state.PauseTiming();
        bytes = static_cast<double>(Bench::LiveBytes() - before) / n;
        if (static_cast<int>(system->Variables().Count()) != n) state.SkipWithError("variables lost");
        system.reset();
        model.reset();
        state.ResumeTiming();
    }
    Bench::TrackAllocations(Bench::AllocationTracking::Count);
    bytesPerVariable[n] = bytes;
    state.counters["bytes_per_variable"] = bytes;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_AddNode(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model model(n);
    auto system = MakeVariableItem<ResultantSystem>(*model.project);
    system->Activate();
    Diagram& diagram = *model.diagrams.front();
    for (auto _ : state) {
        auto node = diagram.AddNode("Extra");
        state.PauseTiming();
        if (!system->Variables().Item(node.get())) state.SkipWithError("no variable");
        diagram.Remove(node);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

std::map<int, int> rangeEventsPerSwitch;

void BM_SwitchDomain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model model(n, n / 10);
    auto submodel = model.project->AddSubmodel("Part");
    auto system = MakeVariableItem<ResultantSystem>(*model.project);
    system->Activate();
    VariableSystemProjector& projector = system->Projector();
    VariableDomain* domain = system->Domains().Item(submodel.get()).get();
    int events = 0;
    std::vector<Base::Subscription> counted;
    auto count = [&](const auto&) { ++events; };
    VariableSpaceProjection& spaces = projector.SpaceProjectors();
    counted.push_back(spaces.ProjectorRangeDisabling().Subscribe(count));
    counted.push_back(spaces.ProjectorRangeDisabled().Subscribe(count));
    counted.push_back(spaces.ProjectorRangeEnabling().Subscribe(count));
    counted.push_back(spaces.ProjectorRangeEnabled().Subscribe(count));
    VariableProjection& variables = projector.VariableProjectors();
    counted.push_back(variables.ProjectorRangeDisabling().Subscribe(count));
    counted.push_back(variables.ProjectorRangeDisabled().Subscribe(count));
    counted.push_back(variables.ProjectorRangeEnabling().Subscribe(count));
    counted.push_back(variables.ProjectorRangeEnabled().Subscribe(count));
    for (auto _ : state) {
        events = 0;
        projector.SetProjectedDomain(domain);
        projector.SetProjectedDomain(nullptr);
        state.PauseTiming();
        rangeEventsPerSwitch[n] = events / 2;
        if (projector.ProjectedDomain()) state.SkipWithError("not switched back");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Activate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchDomain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& rates = RatesByArgs();
        auto at = [&](const char* args, const char* name) {
            auto it = rates.find(args);
            return it == rates.end() ? 0.0 : Rate(it->second, name);
        };
        // Costs from rates: activation handles n variables per run, adding
        // one node per run.
        const double activate = (at("1000", "BM_Activate") / at("10000", "BM_Activate")) * 10.0;
        const double add = at("1000", "BM_AddNode") / at("10000", "BM_AddNode");
        std::printf("activation cost at 10,000 over 1,000: %.2fx (linear: 10x, limit 12x)\n",
                    activate);
        std::printf("bytes per variable: %.0f at 1,000, %.0f at 10,000, ratio %.3f (limit 1.1)\n",
                    bytesPerVariable[1000], bytesPerVariable[10000],
                    bytesPerVariable[10000] / bytesPerVariable[1000]);
        std::printf("adding one node, cost at 10,000 over 1,000: %.2fx (limit 2x)\n", add);
        const double switching =
            (at("1000", "BM_SwitchDomain") / at("10000", "BM_SwitchDomain")) * 10.0;
        std::printf("switching the domain, cost at 10,000 over 1,000: %.2fx (linear: 10x, limit 12x)\n",
                    switching);
        std::printf("range events per switch: %d at 1,000, %d at 10,000 (must be equal)\n",
                    rangeEventsPerSwitch[1000], rangeEventsPerSwitch[10000]);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
