// Opening a project document of 100,000 and 1,000,000 empty unknown
// elements around its settings, and, in the same run, the bare XML layer
// walking the same documents node by node.  Rates are elements per second;
// the closing lines give the project reader's rate as a ratio of the bare
// walk's, and the rate at 1,000,000 as a ratio of the rate at 100,000 (near
// 1 when reading stays linear in the number of elements).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "basis/xml/XmlReader.h"
#include "bench/support/BenchSupport.h"
#include "controls/project/Project.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta;
using namespace Corvanta::Projects;

class BenchSolution : public ISolutionPort {
public:
    class Completion : public ICompletion {
    public:
        void SetComplete() override {}
        void UnsetComplete() override {}
    };
    Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
    std::shared_ptr<ICompletion> VariableSpaceOf(Diagrams::Graphs::Graph&) override {
        return nullptr;
    }
    ICompletion& VariableSystem() override { return system_; }
    Tasks::TaskServer& TaskServer() override { return tasks_; }
    void SetBuiltIn(std::string_view, double) override {}
    void SetBuiltIn(std::string_view, std::int32_t) override {}

private:
    Completion system_;
    Tasks::TaskServer tasks_;
};

std::string Document(int n) {
    std::string xml = "<project text=\"Model 1\">";
    for (int i = 0; i < n / 2; ++i) xml += "<e/>";
    xml += "<parameters><dt>0.5</dt></parameters>";
    for (int i = 0; i < n - n / 2; ++i) xml += "<e/>";
    return xml + "</project>";
}

void BM_ProjectRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string xml = Document(n);
    auto solution = std::make_shared<BenchSolution>();
    auto project = Project::Create([solution](Project&) { return solution; },
                                   std::make_shared<GraphBuilder>());
    for (auto _ : state) {
        std::istringstream in(xml);
        project->LoadXml(in);
        if (project->Parameters().DTime() != 0.5) state.SkipWithError("settings lost");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_BareProject(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string xml = Document(n);
    for (auto _ : state) {
        auto reader = Xml::XmlReader::FromString(xml);
        std::size_t seen = 0;
        while (reader.Read())
            if (reader.NodeType() == Xml::XmlNodeType::Element) seen += reader.LocalName().size();
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ProjectRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProject)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [&](const char* args, const char* name) { return RateAt(args, name); };
        for (const char* args : {"100000", "1000000"})
            std::printf("elements /%s: project %.3g/s, bare walk %.3g/s, ratio %.3f\n", args,
                        at(args, "BM_ProjectRead"), at(args, "BM_BareProject"),
                        at(args, "BM_ProjectRead") / at(args, "BM_BareProject"));
        std::printf("rate at 1,000,000 over rate at 100,000: project %.3f (bare walk %.3f)\n",
                    at("1000000", "BM_ProjectRead") / at("100000", "BM_ProjectRead"),
                    at("1000000", "BM_BareProject") / at("100000", "BM_BareProject"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
