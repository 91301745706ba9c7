// Saving and opening project files of 1,000 and 10,000 nodes.  Saving is
// the project's XML, the compression and the atomic replacement of the file
// (fsync included); opening is reading the file, the decompression, the
// element count, the staged parse with its graph building, and the second
// read into the project itself, as the file commands do.  Each node writes
// a rectangle, a text and a colour, and has one relation.  The closing
// lines give (from the medians of three repetitions) each direction's cost at 10,000 nodes as a multiple of its cost
// at 1,000 (10 when the cost is linear) and the rates in MB/s of XML.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "bench/support/BenchSupport.h"
#include "controls/project/ProjectArchive.h"
#include "controls/project/ProjectReading.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/graph/NodeRegistry.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta;
using namespace Corvanta::Projects;
using namespace Corvanta::Diagrams::Graphs;

class BenchNode : public Node {
public:
    using Node::Node;
    // Only declared here: the body needs the factory, whose class in turn creates BenchNode.
    const NodeFactory& Factory() const override;
    void WriteContents(Xml::XmlWriter& w) const override {
        w.WriteElementString("rectangle", rectangle);
        w.WriteElementString("text", text);
        w.WriteElementString("color", color);
    }
    // Returns false with the element still unread when the name is not one of the three. The names
    // must match those in WriteContents, or the saved values would not come back.
    bool ReadInnerContents(Xml::XmlReader& r) override {
        const std::string name = r.LocalName();
        std::string* field = name == "rectangle" ? &rectangle
                             : name == "text"    ? &text
                             : name == "color"   ? &color
                                                 : nullptr;
        if (field == nullptr) return false;
        *field = r.ReadElementText();
        return true;
    }
    std::string rectangle = "0; 0; 60; 40", text, color = "#FF336699";
};

class BenchFactory : public NodeFactory {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Bench.FileNode";
        return name;
    }
    NodePtr UnsafeCreate(const std::string& id) const override {
        return std::make_shared<BenchNode>(id);
    }
};

// One shared instance, built on first use. Nodes hand out references to it, so it has to outlast
// them.
const BenchFactory& TheFactory() {
    static const BenchFactory factory;
    return factory;
}
const NodeFactory& BenchNode::Factory() const {
    return TheFactory();
}

std::shared_ptr<Project> MakeProject() {
    // The lambda holds its own share of the solution, so the solution lives at least as long as
    // the lambda does.
    auto solution = std::make_shared<StagingSolution>();
    return Project::Create([solution](Project&) { return solution; }, std::make_shared<GraphBuilder>());
}

// n nodes in one graph, each related to the next (the last to the first).
std::shared_ptr<Project> Generated(int n) {
    // The open benchmark also comes through here before its first read, so the factory is
    // registered by then.
    NodeRegistry::Register(TheFactory());
    auto project = MakeProject();
    auto graph = project->Graphs().Builder()->CreateGraph(NodeFactory::genId());
    graph->SetName(Names::Name::FromText("Diagram 1"));
    NodeRange nodes;
    for (int i = 0; i < n; ++i) {
        // The cast is unchecked and relies on this factory producing BenchNode objects.
        auto node = std::static_pointer_cast<BenchNode>(TheFactory().Create());
        // Lays the nodes out in rows of 100, with columns 80 apart and rows 60 apart. Node 250 is
        // in column 50 of row 2 and gets "4000; 120; 60; 40".
        node->rectangle = std::to_string(i % 100 * 80) + "; " + std::to_string(i / 100 * 60) + "; 60; 40";
        node->text = "Variable " + std::to_string(i);
        nodes.push_back(node);
    }
    std::vector<Relation> relations;
    const RelationDescriptor link(RelationCardinality::ManyToMany, RelationType::Association, "");
    // The modulo closes the ring: with n = 1000, node 999 is linked to node 0, so there are as
    // many relations as nodes.
    for (int i = 0; i < n; ++i) relations.emplace_back(link, *nodes[i], *nodes[(i + 1) % n]);
    graph->Nodes().AddGraph(nodes, relations);
    project->Graphs().Add(graph);
    return project;
}

std::string Xml(Project& project) {
    std::ostringstream out;
    project.SaveXml(out);
    // Calling str on an rvalue lets the stream give up its buffer instead of copying it, where the
    // library has that overload.
    return std::move(out).str();
}

std::filesystem::path Folder() {
    // The static initialiser runs once, so both benchmarks and the final clean-up work on the same
    // folder.
    static const std::filesystem::path folder = [] {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // changed pattern is the folder's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvanta-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// XML size in bytes by node count. The save benchmark fills it and the reporter uses it for both
// directions, so the open figures in MB/s also depend on the save benchmark having run.
std::map<int, double> xmlBytes;

void BM_ProjectSave(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto project = Generated(n);
    const auto path = Folder() / ("save-" + std::to_string(n) + ".zelmora");
    // Measured once before the loop, so this extra serialisation is not timed; the one inside the
    // loop is part of the cost of saving.
    xmlBytes[n] = static_cast<double>(Xml(*project).size());
    for (auto _ : state) {
        const std::string xml = Xml(*project);
        ProjectArchive::Write(path, xml);
    }
    state.SetItemsProcessed(state.iterations() * n);
    project->Dispose();
}

void BM_ProjectOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto path = Folder() / ("open-" + std::to_string(n) + ".zelmora");
    {
        // The source project is disposed before timing starts, so the loop works from the file
        // alone.
        auto project = Generated(n);
        ProjectArchive::Write(path, Xml(*project));
        project->Dispose();
    }
    // One target serves all iterations. Since the check below demands exactly one graph, each read
    // has to replace what the previous one left; a read that appended would fail on the second
    // pass.
    auto target = MakeProject();
    for (auto _ : state) {
        const std::string xml = ProjectReading::Unpack(ProjectArchive::ReadCompressed(path));
        // The staged project is dropped at once, but its cost belongs to the measurement: the same
        // XML is parsed here and again into the target.
        ProjectReading::Stage(xml)->Dispose();
        ProjectReading::Read(*target, xml);
        if (target->Graphs().Count() != 1 ||
            static_cast<int>(target->Graphs().GraphAt(0)->Nodes().Count()) != n)
            state.SkipWithError("nodes lost");
    }
    state.SetItemsProcessed(state.iterations() * n);
    target->Dispose();
}

BENCHMARK(BM_ProjectSave)->Arg(1000)->Arg(10000)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectOpen)->Arg(1000)->Arg(10000)->Repetitions(3)->Unit(benchmark::kMillisecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Repetitions(3) puts "/repeats:3" into the reported names, so this suffix must change
        // together with the repetition count.
        auto at = [&](const std::string& args, const char* name) { return RateAt(args + "/repeats:3", name); };
        for (const char* name : {"BM_ProjectSave", "BM_ProjectOpen"}) {
            for (int n : {1000, 10000}) {
                const double nodesPerSecond = at(std::to_string(n), name);
                // Bytes per node times nodes per second gives the throughput: 4 MB for 10,000
                // nodes is 400 bytes each, and at 50,000 nodes/s that makes 20 MB/s.
                std::printf("%s/%d: %.3g nodes/s, %.1f MB/s of XML (%.2f MB)\n", name, n, nodesPerSecond,
                            nodesPerSecond * xmlBytes[n] / n / 1e6, xmlBytes[n] / 1e6);
            }
            // A pass costs n divided by its rate, so the quotient of the two costs is 10 times the
            // small rate over the large one. Rates of 50,000 and 40,000 nodes/s give 12.5.
            std::printf("%s: cost at 10,000 nodes over cost at 1,000 nodes: %.2f (at most 12)\n", name,
                        10.0 * at("1000", name) / at("10000", name));
        }
        // The error code overload keeps a failed clean-up from throwing after the results are
        // printed.
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
