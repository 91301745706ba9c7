// Building, normalising and compiling stock-and-flow diagrams of 1,000 and
// of 10,000 stocks, each with an inflow from a cloud and an outflow into
// one, and compiling a stock with 100 and with 1,000 inflows.  Rates are
// stocks (or flows) per second; the closing line gives the rate at the
// larger size over the rate at the smaller: about 1 when the work grows
// linearly (the total time then grows about tenfold, 12 being the bound).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "controls/project/ModelGraph.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "controls/sfm/StockTerms.h"
#include "lang/terms/CoreTerms.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta;
using namespace Corvanta::SFM;
namespace T = Lang::Terms;

template <class N>
std::shared_ptr<N> Named(Graphs::Graph& graph, const Graphs::NodeFactory& kind, const std::string& name) {
    auto n = std::dynamic_pointer_cast<N>(kind.Create());
    auto label = std::dynamic_pointer_cast<NameNodeEntity>(NameNodeEntity::Kind().Create());
    label->LabelLayer().SetText(name);
    graph.Nodes().AddRange({n, label});
    n->AddTarget(n->NameRelationDescriptor(), *label);
    return n;
}

std::shared_ptr<FlowNodeEntity> Flow(Graphs::Graph& graph, Graphs::Node& from, Graphs::Node& to,
                                     const std::string& rate) {
    auto flow = std::dynamic_pointer_cast<FlowNodeEntity>(FlowNodeEntity::Kind().Create());
    graph.Nodes().AddRange({flow});
    flow->SetSourceNode(&from);
    flow->SetTargetNode(&to);
    auto valve = Named<RateNodeEntity>(graph, RateNodeEntity::Kind(), rate);
    if (auto* a = dynamic_cast<Diagrams::Nodes::RectangleNode*>(&from)) {
        auto* b = dynamic_cast<Diagrams::Nodes::RectangleNode*>(&to);
        valve->SetRectangle((a->Left() + b->Left()) / 2, a->Top(), 25, 25);
        valve->GetNamedNode()->SetRectangle((a->Left() + b->Left()) / 2, a->Top() + 30, 40, 15);
    }
    valve->AddTarget(FlowNode::RateWithFlow(), *flow);
    return flow;
}

T::CompTermPtr Term(const std::string& name) { return T::CompTerm::New<T::VariableTerm>(Names::NamePathPtr(), name); }

// The rates' raw terms stand in for their compiled equations.
T::CompTermPtr RawTermOf(IFlowParentParameter& flow, StockModelError&) {
    auto name = flow.ParameterName();
    return Term(name ? name->ToString() : "none");
}

void BM_Diagram(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::size_t terms = 0;
    for (auto _ : state) {
        auto graph = std::make_shared<Projects::ModelGraph>("g");
        std::vector<std::shared_ptr<StockNodeEntity>> stocks;
        std::vector<std::shared_ptr<Graphs::Node>> nodes;
        stocks.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            // Laid out on a grid, one row of a cloud, a stock and a cloud each.
            const double x = 300.0 * (i % 100), y = 100.0 * (i / 100);
            auto s = Named<StockNodeEntity>(*graph, StockNodeEntity::Kind(), "S" + k);
            s->SetRectangle(x + 100, y, 60, 40);
            s->GetNamedNode()->SetRectangle(x + 110, y - 20, 40, 15);
            auto in = std::dynamic_pointer_cast<BoundaryNodeEntity>(BoundaryNodeEntity::Kind().Create());
            auto out = std::dynamic_pointer_cast<BoundaryNodeEntity>(BoundaryNodeEntity::Kind().Create());
            in->SetRectangle(x, y, 25, 25);
            out->SetRectangle(x + 220, y, 25, 25);
            graph->Nodes().AddRange({in, out});
            nodes.push_back(Flow(*graph, *in, *s, "In" + k));
            nodes.push_back(Flow(*graph, *s, *out, "Out" + k));
            stocks.push_back(std::move(s));
        }
        for (const auto& s : stocks) s->TriggerNormalizing(Graphs::EventArgs::Empty());
        for (const auto& f : nodes) f->TriggerNormalizing(Graphs::EventArgs::Empty());
        for (const auto& s : stocks) {
            StockModelError error = StockModelError::None;
            terms += StockTerms::Compile(Term("init"), s->StockType(), s->Channel(), &RawTermOf, error) ? 1 : 0;
        }
        // Taking the diagram down is not part of what is measured.
        state.PauseTiming();
        nodes.clear();
        stocks.clear();
        graph.reset();
        state.ResumeTiming();
    }
    if (terms != static_cast<std::size_t>(state.iterations()) * static_cast<std::size_t>(n))
        state.SkipWithError("a stock did not compile");
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StockInflows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto graph = std::make_shared<Projects::ModelGraph>("g");
    auto s = Named<StockNodeEntity>(*graph, StockNodeEntity::Kind(), "S");
    auto cloud = std::dynamic_pointer_cast<BoundaryNodeEntity>(BoundaryNodeEntity::Kind().Create());
    graph->Nodes().AddRange({cloud});
    std::vector<std::shared_ptr<FlowNodeEntity>> flows;
    for (int i = 0; i < n; ++i) flows.push_back(Flow(*graph, *cloud, *s, "In" + std::to_string(i)));
    for (auto _ : state) {
        StockModelError error = StockModelError::None;
        auto term = StockTerms::Compile(Term("init"), s->StockType(), s->Channel(), &RawTermOf, error);
        benchmark::DoNotOptimize(term.get());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Without a warm-up the 10,000 case is one iteration, the process's first
// touch of most of its heap, while the smaller cases spread their first
// touch over several iterations; both are measured warm instead.  The library
// honours a benchmark's warm-up only beside an explicit minimum time (0.5 s,
// its default).
BENCHMARK(BM_Diagram)->Arg(1000)->Arg(3000)->Arg(10000)->MinTime(0.5)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockInflows)->Arg(100)->Arg(1000);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [&](const char* args, const char* name) { return RateAt(args, name); };
        const double diagram = at("10000/min_time:0.500/min_warmup_time:1.000", "BM_Diagram") /
                               at("1000/min_time:0.500/min_warmup_time:1.000", "BM_Diagram");
        std::printf("rate at the larger size over the rate at the smaller (linear: about 1): diagram of stocks "
                    "%.3f (total time ratio %.1f, bound 12), inflows of a stock %.3f\n",
                    diagram, 10.0 / diagram, at("1000", "BM_StockInflows") / at("100", "BM_StockInflows"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
