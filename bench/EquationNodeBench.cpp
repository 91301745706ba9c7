// Opening a diagram of 1,000 and 10,000 auxiliaries in a chain, each using
// the previous one through a drawn link ("x2 = x1 + 1"), into a project over
// the real model solution: making the nodes, their name labels and links,
// the graph joining the activated project (every node finds its variable,
// compiles its equation, checks it against its links and files its tasks)
// until every task has settled, which for a sound chain is none.  Rates are
// auxiliaries per second; the closing line gives the cost at 10,000 over the
// cost at 1,000 (10 when opening stays linear, limit 12x).  As a project
// file is read, the undo log rests and the project is occupied (the model
// incomplete, the task channel suspended) until the graph has joined.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "basis/tasks/TaskList.h"
#include "bench/support/BenchSupport.h"
#include "tests/controls/modelnodes/RealSolutionFixture.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta;
using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Nodes::Testing;

// A chain of n auxiliaries on a graph that is not yet in the project.
std::shared_ptr<Graphs::Graph> MakeChain(RealSolution& model, int n) {
    auto graph = model.project->Graphs().Builder()->CreateGraph("g-chain");
    graph->SetName(Names::Name::FromText("Chain"));
    std::vector<std::shared_ptr<TestAuxiliaryNode>> nodes;
    std::vector<Graphs::NodePtr> all;
    std::vector<std::shared_ptr<TestDenominateNode>> labels;
    for (int i = 0; i < n; ++i) {
        auto node = Make<TestAuxiliaryNode>(AuxiliaryKind());
        node->SetRectangle(100 + 60 * (i % 100), 100 + 60 * (i / 100), 40, 30);
        node->SetExpression(i == 0 ? "1" : "x" + std::to_string(i) + " + 1");
        auto label = Make<TestDenominateNode>(DenominateKind());
        label->LabelLayer().SetText("x" + std::to_string(i + 1));
        nodes.push_back(node);
        labels.push_back(label);
        all.push_back(node);
        all.push_back(label);
    }
    std::vector<std::shared_ptr<TestParameterLink>> links;
    for (int i = 1; i < n; ++i) {
        links.push_back(Make<TestParameterLink>(ParameterLinkKind()));
        all.push_back(links.back());
    }
    graph->Nodes().AddRange(all);
    for (int i = 0; i < n; ++i) nodes[i]->AddTarget(TestNameRelation(), *labels[i]);
    for (int i = 1; i < n; ++i) {
        links[i - 1]->SetSourceNode(nodes[i - 1].get());
        links[i - 1]->SetTargetNode(nodes[i].get());
    }
    return graph;
}

void BM_OpenChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<RealSolution>();
        model->Activate();
        state.ResumeTiming();
        // As a project file is read: unlogged, the model held incomplete
        // and the task channel suspended until the end.
        model->project->SetOccupied();
        std::shared_ptr<Graphs::Graph> graph;
        {
            Actions::LoggingSuspension unlogged(model->reg->log);
            graph = MakeChain(*model, n);
        }
        model->project->Graphs().Add(graph);
        model->project->UnsetOccupied();
        state.PauseTiming();
        if (model->Tasks().Count() != 0) state.SkipWithError("tasks left in a sound chain");
        model->project->Graphs().Remove(graph.get());
        graph.reset();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Warmed up alike, so that the one-off cost of a fresh heap does not fall on
// the single run of the large chain alone.  The library honours a warm-up
// only beside an explicit minimum time (0.5 s, its default); without one the
// large chain's first run was its only run whenever the kernel took long to
// hand out fresh huge pages (from under 10 ms to nearly 300 ms of system time,
// as memory happened to be fragmented), which made the ratio jump between
// about 12x and 21x.
BENCHMARK(BM_OpenChain)->Arg(1000)->Arg(10000)->MinTime(0.5)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [&](const char* args) { return RateAt(args, "BM_OpenChain"); };
        std::printf("opening a chain of auxiliaries, cost at 10,000 over 1,000: %.2fx (linear: 10x, limit 12x)\n",
                    at("1000/min_time:0.500/min_warmup_time:1.000") / at("10000/min_time:0.500/min_warmup_time:1.000") * 10.0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
