// Reading the project's "subdomains" and "graphs" sections of 1,000 and
// 10,000 entries into a logged collection with its logger suspended, as a
// project file is opened (a recording history trims itself beyond its limit,
// which is the history's cost, not the reader's), and, in the same run, the bare
// XML layer walking the same documents node by node.  Rates are entries per
// second; the closing lines give each section's rate as a ratio of the bare
// walk's, and the rate at 10,000 as a ratio of the rate at 1,000 (near 1
// when reading stays linear in the number of entries).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "basis/actions/ActionLogger.h"
#include "basis/names/NameItem.h"
#include "basis/names/NameList.h"
#include "basis/xml/XmlReader.h"
#include "bench/support/BenchSupport.h"
#include "controls/project/GraphCollection.h"
#include "controls/project/SubdomainCollection.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta;
using namespace Corvanta::Projects;

// The project's name space, with no model names.
class BenchProject : public Names::NameItem, public Names::INameSpace {
public:
    BenchProject() : NameItem(Names::Name::FromText("Model 1")) {}
    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }
    Names::INameCollection* Subnames() override { return &names_; }

private:
    Names::NameList names_;
};

std::string Subdomains(int n) {
    std::string xml = "<subdomains>";
    for (int i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i);
        xml += "<subdomain id=\"" + id + "\" text-id=\"Part_" + id + "\" text=\"Part " + id +
               "\"><partition/></subdomain>";
    }
    return xml + "</subdomains>";
}

std::string Graphs(int n) {
    std::string xml = "<graphs>";
    for (int i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i);
        xml += "<graph guid=\"00000000-0000-4000-8000-" + std::string(12 - id.size(), '0') + id +
               "\" text-id=\"Diagram_" + id + "\" text=\"Diagram " + id +
               "\" presentable=\"true\"/>";
    }
    return xml + "</graphs>";
}

void BM_SubdomainsRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string xml = Subdomains(n);
    BenchProject project;
    Actions::ActionLogger logger;
    LoggingSubdomainCollection subdomains(std::make_shared<LoggingSubdomainBuilder>(project, logger),
                                          logger);
    for (auto _ : state) {
        auto reader = Xml::XmlReader::FromString(xml);
        Actions::LoggingSuspension opening(logger);
        subdomains.ReadXml(reader);
        if (static_cast<int>(subdomains.Count()) != n) state.SkipWithError("sub-models lost");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GraphsRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string xml = Graphs(n);
    Actions::ActionLogger logger;
    LoggingGraphCollection graphs(std::make_shared<GraphBuilder>(), logger);
    for (auto _ : state) {
        auto reader = Xml::XmlReader::FromString(xml);
        Actions::LoggingSuspension opening(logger);
        graphs.ReadXml(reader);
        if (static_cast<int>(graphs.Count()) != n) state.SkipWithError("graphs lost");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A document walked node by node, its attributes read: the baseline.
void BareWalk(benchmark::State& state, const std::string& xml, int n) {
    for (auto _ : state) {
        auto reader = Xml::XmlReader::FromString(xml);
        std::size_t seen = 0;
        while (reader.Read())
            if (reader.NodeType() == Xml::XmlNodeType::Element)
                for (const char* a : {"id", "guid", "text"})
                    if (auto v = reader.GetAttribute(a)) seen += v->size();
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_BareSubdomains(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BareWalk(state, Subdomains(n), n);
}

void BM_BareGraphs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BareWalk(state, Graphs(n), n);
}

BENCHMARK(BM_SubdomainsRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSubdomains)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphsRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGraphs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [&](const char* args, const char* name) { return RateAt(args, name); };
        for (const char* args : {"1000", "10000"}) {
            std::printf("entries /%s: sub-models %.3g/s, bare walk %.3g/s, ratio %.3f; graphs "
                        "%.3g/s, bare walk %.3g/s, ratio %.3f\n",
                        args, at(args, "BM_SubdomainsRead"), at(args, "BM_BareSubdomains"),
                        at(args, "BM_SubdomainsRead") / at(args, "BM_BareSubdomains"),
                        at(args, "BM_GraphsRead"), at(args, "BM_BareGraphs"),
                        at(args, "BM_GraphsRead") / at(args, "BM_BareGraphs"));
        }
        std::printf("rate at 10,000 over rate at 1,000: sub-models %.3f, graphs %.3f "
                    "(bare walk %.3f)\n",
                    at("10000", "BM_SubdomainsRead") / at("1000", "BM_SubdomainsRead"),
                    at("10000", "BM_GraphsRead") / at("1000", "BM_GraphsRead"),
                    at("10000", "BM_BareGraphs") / at("1000", "BM_BareGraphs"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
