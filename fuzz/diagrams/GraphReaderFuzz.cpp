// libFuzzer target of the graph file reader: any input is read as a "graph"
// element (or, after a leading '~', a legacy "diagram") into a graph that
// logs into an undo history.  Bad input must end in one of the system's
// errors and leave the graph as it was; an accepted graph must write out and
// read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/component/Component.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/GraphXml.h"
#include "diagrams/graph/NodeRegistry.h"
#include "diagrams/operation/OperationModel.h"
#include "diagrams/primitives/PrimitiveReaders.h"
#include "diagrams/primitives/PrimitiveWriters.h"

namespace {

using namespace Corvanta;
using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Graphs;

// A node kind with a z order and a colour, read through the combinators.
class FuzzNode : public ComponentNode {
public:
    explicit FuzzNode(std::string id) : ComponentNode(std::move(id)), geometry(*this) {}
    const NodeFactory& Factory() const override;
    std::vector<Component*> Components() const override {
        return {const_cast<GeometricComponent*>(&geometry)};
    }
    void WriteContents(Xml::XmlWriter& writer) const override {
        ComponentNode::WriteContents(writer);
        if (color) XmlWriterPrimitive::WriteColor(*color, writer);
    }
    XmlReader<Unit> InnerContentsReader() override {
        return XmlReaderModule::Map(
                   [this](Primitives::ColorPtr c) {
                       color = std::move(c);
                       return Unit{};
                   },
                   XmlReaderPrimitive::ReadColor()) |
               ComponentNode::InnerContentsReader();
    }
    GeometricComponent geometry;
    Primitives::ColorPtr color;
};

class FuzzFactory : public NodeFactory {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Fuzz.Node";
        return name;
    }
    NodePtr UnsafeCreate(const std::string& id) const override {
        return std::make_shared<FuzzNode>(id);
    }
};

const FuzzFactory& TheFactory() {
    static const FuzzFactory factory;
    return factory;
}
const NodeFactory& FuzzNode::Factory() const {
    return TheFactory();
}

std::string Written(Graph& graph) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    GraphWriter::Write(w, graph);
    w.Close();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        NodeRegistry::Register(TheFactory());
        return true;
    }();
    (void)registered;
    std::string text(reinterpret_cast<const char*>(data), size);
    const bool legacy = !text.empty() && text[0] == '~';
    if (legacy) text.erase(0, 1);

    Actions::ActionLogger history;
    auto setup = Operations::OperationSetup::Create(history);
    auto graph = std::make_shared<Graph>("fuzz");
    graph->SetOperationActionRegister(setup.Register);
    graph->SetActiveContext(setup.Context);
    const std::string before = Written(*graph);
    try {
        auto stream = XmlStream::FromString(text);
        XmlReaderModule::Run(stream,
                             legacy ? GraphReader::loadLegacy(*graph) : GraphReader::load(*graph));
    } catch (const Base::Exception&) {
        // Refused while reading: nothing may have changed.  (An error of the
        // apply step, after the whole element was read, is not expected
        // from this node kind.)
        if (Written(*graph) != before) std::abort();
        return 0;
    }
    const std::string once = Written(*graph);
    auto again = std::make_shared<Graph>("again");
    auto stream = XmlStream::FromString(once);
    XmlReaderModule::Run(stream, GraphReader::load(*again));
    if (Written(*again) != once) std::abort();
    if (history.CanUndo()) history.Undo();
    return 0;
}
