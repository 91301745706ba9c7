// The model tree of the Equations page for diagrams of 1,000 and 10,000
// variables: building the tree from the name tree (every block with its
// lines, attached and computing its texts), one renumbering after a range of
// ten lines is inserted at the front and taken out again, laying the tree out
// for the view, and painting one screenful of the view scrolled to the middle.
// Building, renumbering and laying out should grow linearly (the closing
// lines give the ratio of the two sizes, about 10 when they do, more by what
// the plain walk of BM_Walk shows of the caches); painting a screenful should
// cost the same at both sizes (ratio about 1).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QScrollBar>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelView.h"
#include "basis/names/adapters/AdapterServer.h"
#include "bench/support/WidgetBenchMain.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/modeltree/ModelLayout.h"
#include "controls/modeltree/ModelLines.h"
#include "tests/controls/modeltree/ModelTreeTestSupport.h"

namespace {

using namespace Corvanta::ModelTree;
using Corvanta::Names::Adapters::AdapterServer;
using Corvanta::ModelTree::Testing::LabelNode;
using Corvanta::Variables::Testing::Diagram;

struct Model {
    std::shared_ptr<Diagram> diagram = std::make_shared<Diagram>("Main");
    std::unique_ptr<AdapterServer> server;
    explicit Model(std::int64_t variables) {
        for (std::int64_t i = 0; i < variables; ++i)
            diagram->Add(std::make_shared<LabelNode>("v" + std::to_string(i)));
        server = std::make_unique<AdapterServer>(*diagram);
        server->Activate();
    }
};

struct Shown {
    Model model;
    std::unique_ptr<ModelControl> control = MakeControl();
    explicit Shown(std::int64_t variables) : model(variables) {
        control->Navigator().SetAdapterServer(model.server.get());
    }
    ~Shown() { control->Navigator().SetAdapterServer(nullptr); }
    ModelNodeCollection& Body() { return control->Navigator().EntryNode()->ContentNodes(); }
};

TextSize Measure(const std::string& text) { return {static_cast<int>(text.size()) * 7, 16}; }

void BM_Build(benchmark::State& state) {
    Model model(state.range(0));
    auto control = MakeControl();
    for (auto _ : state) {
        control->Navigator().SetAdapterServer(model.server.get());
        benchmark::DoNotOptimize(control->Navigator().EntryNode());
        state.PauseTiming();
        control->Navigator().SetAdapterServer(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// Reads every node of a built tree and builds nothing: its ratio is what the
// caches alone do to a walk once the larger tree no longer fits them, the
// floor under the ratios of the others.
void BM_Walk(benchmark::State& state) {
    Shown shown(state.range(0));
    std::vector<ModelNode*> stack;
    for (auto _ : state) {
        std::int64_t sum = 0;
        stack.push_back(&shown.control->RootNode());
        while (!stack.empty()) {
            ModelNode* node = stack.back();
            stack.pop_back();
            sum += node->Index();
            if (auto* m = dynamic_cast<MultipleModelNode*>(node))
                for (const auto& child : m->Children()) stack.push_back(child.get());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Renumber(benchmark::State& state) {
    Shown shown(state.range(0));
    MultipleModelNode& root = shown.control->RootNode();
    ModelNodeCollection& body = shown.Body();
    std::vector<ModelNodePtr> lines;
    for (int i = 0; i < 10; ++i) lines.push_back(Make<TextModelNode>());
    for (auto _ : state) {
        root.BeginUpdate();
        for (int i = 0; i < 10; ++i) body.Insert(i, lines[static_cast<std::size_t>(i)]);
        root.EndUpdate();
        root.BeginUpdate();
        for (int i = 9; i >= 0; --i) body.RemoveAt(i);
        root.EndUpdate();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Layout(benchmark::State& state) {
    Shown shown(state.range(0));
    ModelLayout layout(Measure);
    for (auto _ : state) {
        layout.Build(shown.control->RootNode());
        benchmark::DoNotOptimize(layout.ContentHeight());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PaintScreenful(benchmark::State& state) {
    Shown shown(state.range(0));
    Corvanta::Models::ModelView view(*shown.control);
    view.resize(800, 600);
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32);
    view.viewport()->render(&image);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    for (auto _ : state) {
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(view.PaintedLineCount());
    }
    state.counters["lines"] = static_cast<double>(view.PaintedLineCount());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Build)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Renumber)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Layout)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PaintScreenful)->Arg(1000)->Arg(10000);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ns = [&](const char* args, const char* name) { return NanosecondsPerItem(args, name); };
        for (const char* name : {"BM_Walk", "BM_Build", "BM_Renumber", "BM_Layout"})
            std::printf("%s: 1000 variables %.0f ns, 10000 variables %.0f ns, ratio %.1f (linear is 10)\n", name,
                        ns("1000", name), ns("10000", name), ns("10000", name) / ns("1000", name));
        std::printf("BM_PaintScreenful: %.0f ns and %.0f ns, ratio %.2f (the same is 1)\n",
                    ns("1000", "BM_PaintScreenful"), ns("10000", "BM_PaintScreenful"),
                    ns("10000", "BM_PaintScreenful") / ns("1000", "BM_PaintScreenful"));
    }
};

}  // namespace

int main(int argc, char** argv) { return Corvanta::Bench::RunWidgetBenchmarks<RatioReporter>(argc, argv); }
