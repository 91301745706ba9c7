#pragma once
// A node kind that carries layers, a graph whose changes go to a real undo
// log, and the writing and reading of node contents.
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayeredNode.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Layers::Testing {

class TestLayeredNode : public LayeredNode {
public:
    TestLayeredNode(std::string id, const LayeredNodeBuilder& factory)
        : LayeredNode(std::move(id)), factory_(&factory) {}
    const Graphs::NodeFactory& Factory() const override { return *factory_; }
    std::vector<Graphs::Component*> Components() const override { return {}; }

private:
    const LayeredNodeBuilder* factory_;
};

// A kind listing the given builders, named after its first builder's use.
class TestNodeBuilder : public LayeredNodeBuilder {
public:
    explicit TestNodeBuilder(std::vector<const ILayerBuilder*> builders,
                             std::string name = "Corvanta.Test.Layered")
        : builders_(std::move(builders)), name_(std::move(name)) {}
    const std::string& QualifiedName() const override { return name_; }
    const std::vector<const ILayerBuilder*>& LayerBuilders() const override { return builders_; }

protected:
    std::shared_ptr<LayeredNode> NewNode(const std::string& id) const override {
        return std::make_shared<TestLayeredNode>(id, *this);
    }

private:
    std::vector<const ILayerBuilder*> builders_;
    std::string name_;
};

// Hands a graph's actions straight to an undo log.
class LogRegister : public Operations::IOperationActionRegister {
public:
    Actions::ActionLogger log;

    bool IsLogging(Operations::OperationLevel) const override { return true; }
    bool IsInteractive() const override { return true; }
    void SuspendLogging(Operations::OperationLevel) override {}
    void ResumeLogging(Operations::OperationLevel) override {}
    void Log(std::shared_ptr<Operations::ISourceOperation>) override {}
    Actions::IActionLogger& ActionLogger() override { return log; }
    void LogAction(std::shared_ptr<Actions::IAction> action) override { log.Log(std::move(action)); }
    void BeginOperation(const std::string& text, bool) override {
        log.Log(std::make_shared<Actions::OpenAction>(text));
    }
    void EndOperation(bool) override { log.Log(std::make_shared<Actions::CloseAction>()); }
    void CancelOperation() override { log.Log(std::make_shared<Actions::BreakAction>()); }
};

// A graph with an undo log and one node of the kind attached to it.
struct AttachedNode {
    explicit AttachedNode(const LayeredNodeBuilder& kind)
        : reg(std::make_shared<LogRegister>()), graph(std::make_shared<Graphs::Graph>("g")) {
        graph->SetOperationActionRegister(reg);
        node = std::static_pointer_cast<LayeredNode>(kind.Create());
        graph->Nodes().AddRange({node});
    }
    std::size_t Logged() const { return reg->log.Actions().size(); }
    std::shared_ptr<LogRegister> reg;
    std::shared_ptr<Graphs::Graph> graph;
    std::shared_ptr<LayeredNode> node;
};

// The layer's element(s) alone, without indentation.
inline std::string Written(const ILayer& layer) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    layer.WriteContents(w);
    w.WriteEndElement();
    w.Close();
    std::string flat;
    for (char c : out)
        if (c != '\r' && c != '\n' && c != '\t') flat += c;
    return flat;
}

// Offers the element to the layer; the reader must end inside it.
inline bool Read(ILayer& layer, const std::string& xml) {
    auto r = Xml::XmlReader::FromString("<node>" + xml + "<after/></node>");
    r.ReadStartElement("node");
    const bool taken = layer.ReadInnerContents(r);
    if (taken) {
        r.Read();
        if (!r.IsStartElement("after")) throw Base::Exception("The reader left the element");
    }
    return taken;
}

}  // namespace Corvanta::Diagrams::Layers::Testing
