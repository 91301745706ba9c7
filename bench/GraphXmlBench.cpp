// Writing and reading diagram graphs of 1,000 and 10,000 nodes, each node
// with a z order and about two relations, through the graph writer and the
// combinator-based graph reader; beside them, in the same run, the bare XML
// layer writing the same elements and walking the same document node by
// node without building anything.  Rates are nodes per second; the closing
// lines give the graph's rates as ratios of the bare XML layer's, and the
// peak heap bytes of one read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "bench/support/BenchSupport.h"
#include "diagrams/component/Component.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/GraphXml.h"
#include "diagrams/graph/NodeRegistry.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Graphs;

// Sends generated graphs of one node type through a full graph route and a plain XML route, so
// that the gap between two timings shows the cost of the graph layer. MakeGraph takes its nodes
// from a single shared factory, which main registers before anything runs. The write benchmarks
// serialise a graph made beforehand, and the read benchmarks parse text that Write produced before
// timing starts. Rates reach the closing lines through the reporter, heap peaks through an array
// that BM_GraphRead fills.
class BenchNode : public ComponentNode {
public:
    explicit BenchNode(std::string id) : ComponentNode(std::move(id)), geometry(*this) {}
    const NodeFactory& Factory() const override;
    std::vector<Component*> Components() const override {
        // The method is const but the list holds mutable pointers, hence the cast. The pointer
        // leads into this node and is valid only while the node lives.
        return {const_cast<GeometricComponent*>(&geometry)};
    }
    GeometricComponent geometry;
};

class BenchFactory : public NodeFactory {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Bench.Node";
        return name;
    }
    NodePtr UnsafeCreate(const std::string& id) const override {
        return std::make_shared<BenchNode>(id);
    }
};

const BenchFactory& TheFactory() {
    // Built on first use and then kept, so the registry and every BenchNode refer to the same
    // factory object.
    static const BenchFactory factory;
    return factory;
}
// Defined down here because it needs TheFactory, whose class in turn needs BenchNode complete to
// construct one.
const NodeFactory& BenchNode::Factory() const {
    return TheFactory();
}

// n nodes in a chain of compositions, each also associated with the node
// two places on.
std::shared_ptr<Graph> MakeGraph(int n) {
    auto graph = std::make_shared<Graph>(NodeFactory::genId());
    NodeRange nodes;
    for (int i = 0; i < n; ++i) {
        // The unchecked cast relies on UnsafeCreate making nothing but BenchNode.
        auto node = std::static_pointer_cast<BenchNode>(TheFactory().Create());
        // Z cycles through -3 to 3: node 0 gets -3, node 3 gets 0, node 6 gets 3 and node 7 gets
        // -3 again.
        node->geometry.SetZ(i % 7 - 3);
        nodes.push_back(node);
    }
    std::vector<Relation> relations;
    const RelationDescriptor part(RelationCardinality::OneToMany, RelationType::Composition,
                                  "part");
    const RelationDescriptor link(RelationCardinality::ManyToMany, RelationType::Association, "");
    // The two loops give n - 1 compositions and n - 2 associations. For n = 3 these are 0 to 1, 1
    // to 2, and the link 0 to 2; for 1,000 nodes they come to 1,997 relations.
    for (int i = 1; i < n; ++i) relations.emplace_back(part, *nodes[i - 1], *nodes[i]);
    for (int i = 2; i < n; ++i) relations.emplace_back(link, *nodes[i - 2], *nodes[i]);
    graph->Nodes().AddGraph(nodes, relations);
    return graph;
}

std::string Write(Graph& graph) {
    std::string out;
    auto w = Corvanta::Xml::XmlWriter::ToBuffer(out);
    GraphWriter::Write(w, graph);
    // Closed before the return, because w writes into out and is itself destroyed only after the
    // result has been formed.
    w.Close();
    return out;
}

void BM_GraphWrite(benchmark::State& state) {
    auto graph = MakeGraph(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Write(*graph));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same elements through the XML writer alone.
void BM_BareWrite(benchmark::State& state) {
    auto graph = MakeGraph(static_cast<int>(state.range(0)));
    // Plain pointers, so graph has to stay alive for the whole loop.
    std::vector<Node*> nodes = graph->Nodes().ToVector();
    for (auto _ : state) {
        // A fresh string each time, as in Write, so both write benchmarks pay for growing the
        // buffer.
        std::string out;
        auto w = Corvanta::Xml::XmlWriter::ToBuffer(out);
        w.WriteStartElement("graph");
        w.WriteStartElement("nodes");
        for (Node* n : nodes) {
            w.WriteStartElement("node");
            w.WriteAttributeString("guid", n->Id());
            w.WriteAttributeString("name", "Corvanta.Bench.Node");
            w.WriteElementInteger("z", static_cast<BenchNode*>(n)->geometry.Z());
            w.WriteEndElement();
        }
        w.WriteEndElement();
        w.WriteStartElement("relations");
        for (Node* n : nodes)
            for (const Relation& r : n->Relations())
                if (r.Source == n) {
                    w.WriteStartElement(ElementName(r.Descriptor.Type()));
                    w.WriteAttributeString("source-guid", r.Source->Id());
                    w.WriteAttributeString("target-guid", r.Target->Id());
                    w.WriteAttributeString("card", r.Descriptor.CardText());
                    w.WriteElementString("name", r.Descriptor.Name());
                    w.WriteEndElement();
                }
        w.WriteEndElement();
        w.WriteEndElement();
        w.Close();
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Kept outside the benchmark because the reporter prints it after the runs; a size that was not
// run stays at 0.
std::int64_t peakReadBytes[2] = {0, 0};

void BM_GraphRead(benchmark::State& state) {
    const std::string xml = Write(*MakeGraph(static_cast<int>(state.range(0))));
    std::int64_t peak = 0;
    for (auto _ : state) {
        // Taken before the graph and the reader exist, and the peak restarts from it, so the
        // difference below is what this one read added. Both are destroyed at the end of the pass
        // and do not count towards the next.
        const std::int64_t before = Bench::LiveBytes();
        Bench::ResetPeakBytes(before);
        auto graph = std::make_shared<Graph>("read");
        auto s = Corvanta::Xml::XmlReader::FromString(xml);
        XmlReaderModule::Run(s, GraphReader::load(*graph));
        if (static_cast<std::int64_t>(graph->Nodes().Count()) != state.range(0))
            state.SkipWithError("nodes lost");
        peak = std::max(peak, Bench::PeakBytes() - before);
    }
    // Slot 0 is for 1,000 nodes and every other size goes to slot 1, so a further size needs a
    // slot of its own.
    peakReadBytes[state.range(0) == 1000 ? 0 : 1] = peak;
    state.counters["peak_heap_MB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["max_rss_MB"] = Bench::MaxRssMegabytes();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same document walked node by node, attributes and texts read.
void BM_BareRead(benchmark::State& state) {
    const std::string xml = Write(*MakeGraph(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto s = Corvanta::Xml::XmlReader::FromString(xml);
        std::size_t seen = 0;
        while (s.Read()) {
            if (s.NodeType() == Corvanta::Xml::XmlNodeType::Element) {
                // The sizes are summed only to give the reads a result that the optimizer must
                // keep; an element with neither attribute adds nothing.
                if (auto g = s.GetAttribute("guid")) seen += g->size();
                if (auto g = s.GetAttribute("source-guid")) seen += g->size();
            } else {
                seen += s.Value().size();
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_GraphWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [args, rates] : RatesByArgs()) {
            // Rates are paired within one node count. A graph write of 200,000 nodes/s beside a
            // bare write of 400,000 gives 0.5, meaning the graph route takes twice as long.
            const double gw = Rate(rates, "BM_GraphWrite"), bw = Rate(rates, "BM_BareWrite");
            const double gr = Rate(rates, "BM_GraphRead"), br = Rate(rates, "BM_BareRead");
            std::printf(
                "nodes /%s: graph write %.3g nodes/s, bare XML write %.3g, ratio %.3f; graph read "
                "%.3g nodes/s, bare XML walk %.3g, ratio %.3f\n",
                args.c_str(), gw, bw, gw / bw, gr, br, gr / br);
        }
        std::printf("peak heap of one read: 1,000 nodes %.2f MB, 10,000 nodes %.2f MB\n",
                    double(peakReadBytes[0]) / (1024.0 * 1024.0),
                    double(peakReadBytes[1]) / (1024.0 * 1024.0));
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Byte tracking has to be on before BM_GraphRead asks for live and peak bytes.
    Bench::TrackAllocations(Bench::AllocationTracking::Bytes);
    NodeRegistry::Register(TheFactory());
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
