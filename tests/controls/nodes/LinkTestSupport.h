#pragma once
// Link kinds for the tests: a curve link and a polarized arrow, each with a
// source and a target descriptor (the arrow also with a polarity descriptor
// and the shape kind as its symbol), a hook that makes CanConnect fail, and
// a diagram editor model that shows a logged graph, so that the connector
// index offers the shown nodes.
#include <functional>
#include <memory>
#include <vector>

#include "NodeTestSupport.h"
#include "controls/nodes/ArrowNode.h"
#include "diagrams/diagram/DiagramBuffer.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/operation/OperationModel.h"

namespace Corvanta::Diagrams::Nodes::Testing {

inline Graphs::RelationDescriptor LinkFrom() {
    return Graphs::RelationDescriptor::NewManyToOne(Graphs::RelationType::Association,
                                                    "Corvanta.Test.LinkFrom");
}
inline Graphs::RelationDescriptor LinkTo() {
    return Graphs::RelationDescriptor::NewManyToOne(Graphs::RelationType::Association,
                                                    "Corvanta.Test.LinkTo");
}
inline Graphs::RelationDescriptor LinkWithPolarity() {
    return Graphs::RelationDescriptor::NewOneToOne(Graphs::RelationType::Composition,
                                                   "Corvanta.Test.LinkWithPolarity");
}

// The descriptors and end rules every test link shares.
template <class B>
class TestLinkOf : public B {
public:
    TestLinkOf(std::string id, const Layers::LayeredNodeBuilder& kind)
        : B(std::move(id)), kind_(&kind) {}
    const Graphs::NodeFactory& Factory() const override { return *kind_; }
    Graphs::RelationDescriptor GetSourceDescriptor(const Graphs::Node&) const override {
        return LinkFrom();
    }
    Graphs::RelationDescriptor GetTargetDescriptor(const Graphs::Node&) const override {
        return LinkTo();
    }
    bool IsSourceDescriptor(const Graphs::RelationDescriptor& d) const override {
        return d == LinkFrom();
    }
    bool IsTargetDescriptor(const Graphs::RelationDescriptor& d) const override {
        return d == LinkTo();
    }
    bool CanBeSourceNode(Graphs::Node& n) const override {
        return dynamic_cast<ConnectableNode*>(&n) != nullptr;
    }
    bool CanBeTargetNode(Graphs::Node& n) const override {
        return dynamic_cast<ConnectableNode*>(&n) != nullptr;
    }
    // The refusal of the same node at both ends must not depend on it.
    bool CanConnect(Graphs::Node& s, Graphs::Node& t) const override {
        if (canConnect) return canConnect(s, t);
        return true;
    }
    using B::SetState;

    std::function<bool(Graphs::Node&, Graphs::Node&)> canConnect;

private:
    const Layers::LayeredNodeBuilder* kind_;
};

// A curve link with nothing attached.
class TestCurveLink : public TestLinkOf<DelayNode> {
public:
    using TestLinkOf::TestLinkOf;
    void UpdateAttachment() override {}
    void CalibrateAttachment() override {}
};

class TestArrowLink : public TestLinkOf<PolarizedNode> {
public:
    using TestLinkOf::TestLinkOf;
    Graphs::RelationDescriptor PolarityDescriptor() const override { return LinkWithPolarity(); }
    const Graphs::NodeFactory& PolarityFactory() const override { return ShapeKind(); }
};

inline const KindOf<TestCurveLink>& CurveLinkKind() {
    static const KindOf<TestCurveLink> kind("Corvanta.Test.CurveLink",
                                            {&Layers::CurveLayerBuilder::Instance()});
    return kind;
}
inline const KindOf<TestArrowLink>& ArrowLinkKind() {
    static const KindOf<TestArrowLink> kind("Corvanta.Test.ArrowLink",
                                            {&Layers::CurveLayerBuilder::Instance()});
    return kind;
}

// A graph with the project window's operation logging, shown in an editor
// model.
struct ShownGraph {
    ShownGraph() : buffer(Controls::DiagramBuffer::Create()), model(*buffer) {
        graph->SetOperationActionRegister(setup.Register);
        graph->SetActiveContext(setup.Context);
        model.Diagram().SetGraph(graph);
    }
    void Add(const std::shared_ptr<Graphs::Node>& node) { graph->Nodes().AddRange({node}); }
    std::shared_ptr<TestShapeNode> Shape(double left, double top, double width = 40,
                                         double height = 20) {
        auto n = Make<TestShapeNode>(ShapeKind());
        n->SetRectangle(left, top, width, height);
        Add(n);
        return n;
    }
    // A plain node centred at (x, y): its connectors aim at the centre.
    std::shared_ptr<TestPlainNode> Plain(double x, double y) {
        auto n = Make<TestPlainNode>(PlainKind());
        n->SetRectangle(x - 5, y - 5, 10, 10);
        Add(n);
        return n;
    }
    template <class Link, class Kind>
    std::shared_ptr<Link> Link_(const Kind& kind, Graphs::Node& from, Graphs::Node& to) {
        auto link = Make<Link>(kind);
        Add(link);
        link->SetSourceNode(&from);
        link->SetTargetNode(&to);
        return link;
    }
    std::shared_ptr<TestCurveLink> Curve(Graphs::Node& from, Graphs::Node& to) {
        return Link_<TestCurveLink>(CurveLinkKind(), from, to);
    }
    std::shared_ptr<TestArrowLink> Arrow(Graphs::Node& from, Graphs::Node& to) {
        return Link_<TestArrowLink>(ArrowLinkKind(), from, to);
    }
    // Whether an operation is still open in the undo log.
    bool IsOperationOpen() const { return history.OpenDepth() != 0; }
    // The texts of the groups in the history.
    std::vector<std::string> OpenedTexts() const {
        std::vector<std::string> texts;
        for (const auto& a : history.Actions())
            if (auto* open = dynamic_cast<const Actions::OpenAction*>(a.get()))
                texts.push_back(open->Text());
        return texts;
    }

    Actions::ActionLogger history;
    Operations::OperationSetup setup = Operations::OperationSetup::Create(history);
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");
    std::unique_ptr<Controls::DiagramBuffer> buffer;
    Controls::DiagramEditorModel model;
};

// Records the connection states a link passes through.
struct StateRecord {
    explicit StateRecord(ConnectingNode& link)
        : sub(link.ConnectionStateChanged().Subscribe(
              [this](ConnectingNode& n, const Controls::DiagramEventArgs&) {
                  states.push_back(n.State());
              })) {}
    std::vector<std::int32_t> states;
    Base::Subscription sub;
};

// Pointer records for a link's diagram component.
struct Drive {
    explicit Drive(Graphs::Node& node)
        : component(&dynamic_cast<Controls::IDiagramNode&>(node).DiagramComponent()) {}
    bool Move(double x, double y, Controls::MouseButtons b = Controls::MouseButtons::None,
              Controls::ModifierKeys m = Controls::ModifierKeys::None) {
        Pointer p(x, y, b, m);
        component->MouseMove(p.args);
        return p.args.Handled();
    }
    bool Press(double x, double y, Controls::ModifierKeys m = Controls::ModifierKeys::None) {
        Pointer p(x, y, Controls::MouseButtons::Left, m);
        p.event.ChangedButton = Controls::MouseButtons::Left;
        component->MouseDown(p.args);
        return p.args.Handled();
    }
    bool Release(double x, double y) {
        Pointer p(x, y);
        p.event.ChangedButton = Controls::MouseButtons::Left;
        component->MouseUp(p.args);
        return p.args.Handled();
    }
    Controls::DiagramComponent* component;
};

}  // namespace Corvanta::Diagrams::Nodes::Testing
