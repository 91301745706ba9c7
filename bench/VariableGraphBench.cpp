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
//
// Equations: compiling every equation of models of 1,000 and 10,000
// variables (chains of 10, each reading the one before); editing one
// equation in the middle of a chain, which must recognise and recompile that
// equation alone (counted); renaming a diagram whose variable 1,000 and
// 10,000 equations of another diagram read as "D.x", which rewrites their
// texts without a recompilation; and equations of 10,000 and 100,000
// characters (a long sum, which the parser refuses at its depth limit, and a
// name between long runs of blanks).
//
// Sub-models: including a diagram of 1,000 and 10,000 variables in a
// sub-model (range notifications counted), and switching the projected
// sub-model to the domain of those parts and back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableEquation.h"
#include "bench/support/BenchSupport.h"
#include "basis/names/NamePartition.h"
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

// A diagram of `count` nodes named prefix1, prefix2, ... added in one range.
std::shared_ptr<Diagram> AddDiagram(Project& project, const std::string& name, int count,
                                    const std::string& prefix,
                                    std::vector<std::shared_ptr<Names::INamed>>* keys = nullptr) {
    auto diagram = project.AddDiagram(name);
    std::vector<std::shared_ptr<Names::INamed>> nodes;
    for (int n = 0; n < count; ++n) {
        auto node = std::make_shared<TreeNode>(prefix + std::to_string(n + 1));
        node->SetParent(diagram.get());
        nodes.push_back(node);
    }
    dynamic_cast<Names::NameSet&>(*diagram->Subnames()).AddRange(nodes);
    if (keys) keys->insert(keys->end(), nodes.begin(), nodes.end());
    return diagram;
}

struct Model {
    explicit Model(int variables, int perDiagram = NodesPerDiagram) {
        for (int d = 0; d < variables / perDiagram; ++d)
            diagrams.push_back(
                AddDiagram(*project, "Diagram " + std::to_string(d + 1), perDiagram, "Node "));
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

// Including a diagram of n variables in a sub-model (the partition selects
// it): the number of range notifications of the domain's variable
// collection must not grow with n; then switching the projected sub-model to
// the domain that holds the parts and back.
std::map<int, int> rangeEventsPerInclusion;

void BM_IncludeDiagram(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model model(n, n);
    auto submodel = model.project->AddSubmodel("Part");
    auto system = MakeVariableItem<ResultantSystem>(*model.project);
    system->Activate();
    VariableDomain& domain = *system->Domains().Item(submodel.get());
    int events = 0;
    std::vector<Base::Subscription> counted;
    auto count = [&](const auto&) { ++events; };
    counted.push_back(domain.Variables().VariableRangeIncluding().Subscribe(count));
    counted.push_back(domain.Variables().VariableRangeIncluded().Subscribe(count));
    counted.push_back(domain.Variables().VariableRangeAdding().Subscribe(count));
    counted.push_back(domain.Variables().VariableRangeAdded().Subscribe(count));
    Names::NamePartition& partition = submodel->Partition();
    for (auto _ : state) {
        events = 0;
        partition.Select(model.diagrams.front().get());
        state.PauseTiming();
        rangeEventsPerInclusion[n] = events;
        if (static_cast<int>(domain.Variables().Count()) != n) state.SkipWithError("parts missing");
        partition.Deactivate(model.diagrams.front().get());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SwitchToParts(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model model(n, n);
    auto submodel = model.project->AddSubmodel("Part");
    submodel->Partition().Select(model.diagrams.front().get());
    auto system = MakeVariableItem<ResultantSystem>(*model.project);
    system->Activate();
    VariableSystemProjector& projector = system->Projector();
    VariableDomain* domain = system->Domains().Item(submodel.get()).get();
    for (auto _ : state) {
        projector.SetProjectedDomain(domain);
        projector.SetProjectedDomain(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Diagrams of 10 nodes, each equation reading the node before it.
constexpr int ChainLength = 10;

struct EquationModel {
    explicit EquationModel(int variables) {
        for (int d = 0; d < variables / ChainLength; ++d)
            diagrams.push_back(
                AddDiagram(*project, "Chain " + std::to_string(d + 1), ChainLength, "n", &keys));
        system = MakeVariableItem<ResultantSystem>(*project);
        system->Activate();
        for (const auto& key : keys) {
            equations.push_back(std::make_unique<VariableEquation>(*system->Variables().Item(key.get())));
            equations.back()->Activate();
            subscriptions.push_back(equations.back()->Recompiled().Subscribe(
                [this](VariableEquation&) { ++recompiled; }));
            subscriptions.push_back(equations.back()->TextChanging().Subscribe(
                [this](VariableEquation&) { ++recognised; }));
        }
    }
    static std::string TextOf(int index) {
        const int n = index % ChainLength;
        return n == 0 ? std::string("1") : "n" + std::to_string(n) + " + 1";
    }
    void CompileAll() {
        for (std::size_t i = 0; i < equations.size(); ++i)
            equations[i]->Compile(TextOf(static_cast<int>(i)));
    }
    ~EquationModel() {
        subscriptions.clear();
        equations.clear();
        system.reset();
    }

    // Declared first: everything below goes before the project.
    std::shared_ptr<Project> project = std::make_shared<Project>("Model");
    std::vector<std::shared_ptr<Diagram>> diagrams;
    std::vector<std::shared_ptr<Names::INamed>> keys;
    std::shared_ptr<ResultantSystem> system;
    std::vector<std::unique_ptr<VariableEquation>> equations;
    std::vector<Base::Subscription> subscriptions;
    std::int64_t recompiled = 0;
    std::int64_t recognised = 0;
};

void BM_CompileEquations(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<EquationModel>(n);
        state.ResumeTiming();
        model->CompileAll();
        state.PauseTiming();
        if (model->recompiled != n) state.SkipWithError("an equation did not compile once");
        if (!model->system->IsDefined()) state.SkipWithError("the model is not defined");
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_EditEquation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EquationModel model(n);
    model.CompileAll();
    // The fifth equation of the middle chain.
    const std::size_t middle = static_cast<std::size_t>(n / 2 / ChainLength * ChainLength + 4);
    VariableEquation& equation = *model.equations[middle];
    int k = 0;
    for (auto _ : state) {
        const std::int64_t recompiled = model.recompiled;
        const std::int64_t recognised = model.recognised;
        equation.SetText(++k % 2 ? "n4 + 2" : "n4 + 1");
        if (model.recompiled != recompiled + 1 || model.recognised != recognised + 1)
            state.SkipWithError("an edit recompiled more than its equation");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RenameDiagram(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto project = std::make_shared<Project>("Model");
    auto source = project->AddDiagram("D");
    source->AddNode("x");
    std::vector<std::shared_ptr<Names::INamed>> nodes;
    auto readers = AddDiagram(*project, "Readers", n, "r", &nodes);
    auto system = MakeVariableItem<ResultantSystem>(*project);
    system->Activate();
    std::vector<std::unique_ptr<VariableEquation>> equations;
    std::int64_t recompiled = 0;
    std::vector<Base::Subscription> subscriptions;
    for (const auto& node : nodes) {
        equations.push_back(std::make_unique<VariableEquation>(*system->Variables().Item(node.get())));
        equations.back()->Activate();
        equations.back()->Compile("D.x + 1");
        subscriptions.push_back(
            equations.back()->Recompiled().Subscribe([&](VariableEquation&) { ++recompiled; }));
    }
    int k = 0;
    for (auto _ : state) {
        const std::string name = ++k % 2 ? "E" : "D";
        source->SetName(Names::Name::FromText(name));
        state.PauseTiming();
        if (recompiled != 0) state.SkipWithError("a rename recompiled an equation");
        if (equations.front()->Text() != name + ".x + 1" || equations.back()->Text() != name + ".x + 1")
            state.SkipWithError("a text was not rewritten");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    subscriptions.clear();
    equations.clear();
    system.reset();
}

// range(1): 0 a long sum, 1 a name between blanks.
void BM_LongEquation(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    std::string text;
    if (state.range(1) == 0) {
        text = "x";
        while (text.size() + 4 <= length) text += " + x";
    } else {
        text = std::string(length / 2, ' ') + "x" + std::string(length - length / 2 - 1, ' ');
    }
    auto project = std::make_shared<Project>("Model");
    auto diagram = project->AddDiagram("D");
    auto node = diagram->AddNode("y");
    diagram->AddNode("x");
    auto system = MakeVariableItem<ResultantSystem>(*project);
    system->Activate();
    VariableEquation equation(*system->Variables().Item(node.get()));
    equation.Activate();
    int k = 0;
    for (auto _ : state) {
        // Alternating the first character makes every assignment compile.
        text[0] = ++k % 2 ? 'x' : ' ';
        equation.SetText(text);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(length));
}

BENCHMARK(BM_Activate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchDomain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IncludeDiagram)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToParts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileEquations)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditEquation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenameDiagram)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongEquation)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [&](const char* args, const char* name) { return RateAt(args, name); };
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
        std::printf("including a diagram, cost at 10,000 over 1,000: %.2fx (linear: 10x, limit 12x)\n",
                    (at("1000", "BM_IncludeDiagram") / at("10000", "BM_IncludeDiagram")) * 10.0);
        std::printf("range events per inclusion: %d at 1,000, %d at 10,000 (must be equal)\n",
                    rangeEventsPerInclusion[1000], rangeEventsPerInclusion[10000]);
        std::printf("switching to the parts and back, cost at 10,000 over 1,000: %.2fx "
                    "(linear: 10x, limit 12x)\n",
                    (at("1000", "BM_SwitchToParts") / at("10000", "BM_SwitchToParts")) * 10.0);
        const double compile =
            (at("1000", "BM_CompileEquations") / at("10000", "BM_CompileEquations")) * 10.0;
        std::printf("compiling every equation, cost at 10,000 over 1,000: %.2fx (linear: 10x, limit 12x)\n",
                    compile);
        std::printf("editing one equation, cost at 10,000 over 1,000: %.2fx (limit 2x)\n",
                    at("1000", "BM_EditEquation") / at("10000", "BM_EditEquation"));
        std::printf("renaming a diagram that equations read, cost at 10,000 over 1,000: %.2fx "
                    "(linear: 10x, limit 12x)\n",
                    (at("1000", "BM_RenameDiagram") / at("10000", "BM_RenameDiagram")) * 10.0);
        for (const char* kind : {"0", "1"}) {
            const std::string small = std::string("10000/") + kind;
            const std::string large = std::string("100000/") + kind;
            std::printf("an equation of %s, cost at 100,000 characters over 10,000: %.2fx "
                        "(linear: 10x, limit 12x)\n",
                        kind[0] == '0' ? "a long sum" : "blanks round a name",
                        (at(small.c_str(), "BM_LongEquation") / at(large.c_str(), "BM_LongEquation")) *
                            10.0);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
