// Filling a name navigator for name trees of 500 and 5,000 names (modules of
// 50 variables under one root), by itself and with its entry placed and
// expanded in a tree view, and one rename or one move once it is filled.  A
// fill should grow linearly with the tree (the closing lines give the ratio
// of the two fills, about 10 when it does), and a rename or move should cost
// the same in both trees.  BM_Walk reads what a fill reads of the model
// (every adapter, its context and its name) and builds nothing: its ratio
// shows what the cache alone does to the model's reads once the larger model
// no longer fits a core's cache.
#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/WidgetBenchMain.h"
#include "basis/names/adapters/AdapterServer.h"
#include "controls/editors/NameNavigator.h"
#include "tests/basis/names/TestTree.h"

namespace {

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Editors::NameNavigator;
using Corvanta::Names::Adapters::AdapterServer;

constexpr int kModuleSize = 50;

struct Model {
    std::shared_ptr<TreeNode> root = Node("Model");
    std::vector<std::shared_ptr<TreeNode>> modules;
    std::unique_ptr<AdapterServer> server;
    explicit Model(std::int64_t names) {
        for (std::int64_t m = 0; m < names / kModuleSize; ++m) {
            auto module = root->Add(Node("Module " + std::to_string(m + 1)));
            for (int v = 0; v < kModuleSize; ++v) module->Add(Leaf("Tank " + std::to_string(v + 1)));
            modules.push_back(module);
        }
        server = std::make_unique<AdapterServer>(*root);
        server->Activate();
    }
};

struct Host {
    QTreeWidget tree;
    NameNavigator navigator;
    Corvanta::Base::Subscription changing, changed;
    Host() {
        changing = navigator.EntryChanging([this](void*) { navigator.HideEntryFrom(tree); });
        changed = navigator.EntryChanged([this](void*) { navigator.ShowEntryIn(tree); });
    }
    ~Host() { navigator.SetAdapterServer(nullptr); }
};

void BM_Walk(benchmark::State& state) {
    using Corvanta::Names::Adapters::Adapter;
    Model model(state.range(0));
    std::vector<const Adapter*> stack;
    for (auto _ : state) {
        std::size_t chars = 0;
        stack.push_back(&model.server->Root());
        while (!stack.empty()) {
            const Adapter* adapter = stack.back();
            stack.pop_back();
            chars += adapter->Named()->GetName().CanonicalText().size();
            benchmark::DoNotOptimize(const_cast<Adapter*>(adapter)->Context().find(&stack));
            for (const auto& child : adapter->Subadapters()) stack.push_back(child.get());
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Fill(benchmark::State& state) {
    Model model(state.range(0));
    NameNavigator navigator;
    for (auto _ : state) {
        navigator.SetAdapterServer(model.server.get());
        benchmark::DoNotOptimize(navigator.EntryItem());
        state.PauseTiming();
        navigator.SetAdapterServer(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FillShown(benchmark::State& state) {
    Model model(state.range(0));
    Host host;
    for (auto _ : state) {
        host.navigator.SetAdapterServer(model.server.get());
        benchmark::DoNotOptimize(host.navigator.EntryItem());
        state.PauseTiming();
        host.navigator.SetAdapterServer(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Rename(benchmark::State& state) {
    Model model(state.range(0));
    Host host;
    host.navigator.SetAdapterServer(model.server.get());
    auto& module = model.modules[model.modules.size() / 2];
    const std::shared_ptr<INamed> item = module->List().At(kModuleSize / 2);
    const Name names[] = {Name::FromText("Renamed 1"), Name::FromText("Renamed 2")};
    int turn = 0;
    for (auto _ : state) item->SetName(names[turn ^= 1]);
    state.SetItemsProcessed(state.iterations());
}

void BM_Move(benchmark::State& state) {
    Model model(state.range(0));
    Host host;
    host.navigator.SetAdapterServer(model.server.get());
    auto& list = model.modules[model.modules.size() / 2]->List();
    bool back = false;
    for (auto _ : state) {
        if ((back = !back))
            list.Move(0, 2);
        else
            list.Move(2, 0);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Walk)->Arg(500)->Arg(5000);
BENCHMARK(BM_Fill)->Arg(500)->Arg(5000);
BENCHMARK(BM_FillShown)->Arg(500)->Arg(5000);
BENCHMARK(BM_Rename)->Arg(500)->Arg(5000);
BENCHMARK(BM_Move)->Arg(500)->Arg(5000);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ns = [&](const char* args, const char* name) { return NanosecondsPerItem(args, name); };
        for (const char* fill : {"BM_Walk", "BM_Fill", "BM_FillShown"})
            std::printf("%s: 500 names %.0f ns, 5000 names %.0f ns, ratio %.1f (linear is 10)\n",
                        fill, ns("500", fill), ns("5000", fill), ns("5000", fill) / ns("500", fill));
        std::printf("rename: %.0f ns and %.0f ns (ratio %.2f); move: %.0f ns and %.0f ns (ratio %.2f)\n",
                    ns("500", "BM_Rename"), ns("5000", "BM_Rename"),
                    ns("5000", "BM_Rename") / ns("500", "BM_Rename"), ns("500", "BM_Move"),
                    ns("5000", "BM_Move"), ns("5000", "BM_Move") / ns("500", "BM_Move"));
    }
};

}  // namespace

int main(int argc, char** argv) { return Corvanta::Bench::RunWidgetBenchmarks<RatioReporter>(argc, argv); }
