/*
 * Supplies what the node tests build on. A kind object lists the layer builders of a node class
 * and creates its nodes, and each node keeps a pointer back to its kind and reaches its layers by
 * their index in that list. A graph can be tied to a register that turns operations and actions
 * into entries of an undo log, which tests then search by action type. Further helpers flatten a
 * canvas into its painted leaves and wrap a pointer position as event arguments.
 */
#pragma once
// Node kinds for the tests (a shape kind and an image kind with defaults of
// their own, a plain kind), a graph whose changes go to a real undo log and
// whose logging suspension is counted, and pointer events in diagram units.
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "controls/nodes/ShapeNode.h"
#include "diagrams/diagram/DiagramTransform.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/operation/OperationInterfaces.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Nodes::Testing {

// A shape that is bordered by default, with a blue border two units wide.
class TestShapeLayer : public Layers::ShapeLayer {
public:
    bool IsDefaultBordered() const override { return true; }
    std::int32_t DefaultBorderWeight() const override { return 2; }
    const Primitives::ColorPtr& DefaultBorderColor() const override {
        return Primitives::ColorModule::Blue();
    }
};
using TestShapeLayerBuilder = Layers::LayerBuilderOf<TestShapeLayer>;

// A node kind made of a name and layer builders, whose order fixes the index of each layer. A new
// node gets a reference to its kind and the node classes here keep its address, so a kind must
// outlive its nodes. The builders are held as plain pointers and must outlive the kind.
template <class Node>
class KindOf : public Layers::LayeredNodeBuilder {
public:
    KindOf(std::string name, std::vector<const Layers::ILayerBuilder*> builders)
        : name_(std::move(name)), builders_(std::move(builders)) {}
    const std::string& QualifiedName() const override { return name_; }
    const std::vector<const Layers::ILayerBuilder*>& LayerBuilders() const override {
        return builders_;
    }

protected:
    std::shared_ptr<Layers::LayeredNode> NewNode(const std::string& id) const override {
        return std::make_shared<Node>(id, *this);
    }

private:
    std::string name_;
    std::vector<const Layers::ILayerBuilder*> builders_;
};

// Records the order in which its component factories run.
class TestShapeNode : public ShapeNode {
public:
    TestShapeNode(std::string id, const Layers::LayeredNodeBuilder& kind)
        : ShapeNode(std::move(id)), kind_(&kind) {}
    const Graphs::NodeFactory& Factory() const override { return *kind_; }
    Layers::ShapeLayer& ShapeLayer() const override { return LayerAt<Layers::ShapeLayer>(0); }
    Geometric::Size DefaultSize() const override { return {40, 20}; }

    // Each factory adds its name before it calls the base factory, so a factory that sets off the
    // other is listed first.
    std::vector<std::string> calls;
    using ShapeNode::LogRectangleNodeChanging;
    using ShapeNode::LogRectangleNodeChanged;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override {
        calls.push_back("geometric");
        return ShapeNode::CreateGeometricComponent();
    }
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override {
        calls.push_back("diagram");
        return ShapeNode::CreateDiagramComponent();
    }

private:
    const Layers::LayeredNodeBuilder* kind_;
};

// Layer 0 is the shape and layer 1 the image, as ImageKind lists the builders. Swapping them there
// would break both accessors.
class TestImageNode : public ImageNode {
public:
    TestImageNode(std::string id, const Layers::LayeredNodeBuilder& kind)
        : ImageNode(std::move(id)), kind_(&kind) {}
    const Graphs::NodeFactory& Factory() const override { return *kind_; }
    Layers::ShapeLayer& ShapeLayer() const override { return LayerAt<Layers::ShapeLayer>(0); }
    Layers::ImageLayer& ImageLayer() const override { return LayerAt<Layers::ImageLayer>(1); }

private:
    const Layers::LayeredNodeBuilder* kind_;
};

class TestPlainNode : public PlainNode {
public:
    TestPlainNode(std::string id, const Layers::LayeredNodeBuilder& kind)
        : PlainNode(std::move(id)), kind_(&kind) {}
    const Graphs::NodeFactory& Factory() const override { return *kind_; }

protected:
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override {
        return std::make_unique<FrameNode::SubDiagramComponent>(*this);
    }

private:
    const Layers::LayeredNodeBuilder* kind_;
};

// The static is built at the first call and lives until the program ends, which keeps its address
// valid for the nodes that point to it. The two functions below rely on the same rule.
inline const KindOf<TestShapeNode>& ShapeKind() {
    static const KindOf<TestShapeNode> kind("Corvanta.Test.Shape",
                                            {&TestShapeLayerBuilder::Instance()});
    return kind;
}
inline const KindOf<TestImageNode>& ImageKind() {
    static const KindOf<TestImageNode> kind(
        "Corvanta.Test.Image",
        {&TestShapeLayerBuilder::Instance(), &Layers::ImageLayerBuilder::Instance()});
    return kind;
}
inline const KindOf<TestPlainNode>& PlainKind() {
    static const KindOf<TestPlainNode> kind("Corvanta.Test.Plain", {});
    return kind;
}

// The cast is unchecked, so Node must be the class that the kind builds, as in
// Make<TestShapeNode>(ShapeKind()).
template <class Node, class Kind>
std::shared_ptr<Node> Make(const Kind& kind) {
    return std::static_pointer_cast<Node>(kind.Create());
}

// Hands a graph's actions to an undo log and counts its suspensions.
class LogRegister : public Operations::IOperationActionRegister {
public:
    Actions::ActionLogger log;
    // A count and not a flag, so that suspensions can nest: after two suspends and one resume it
    // is 1 and logging is still off. The level plays no part.
    int suspended = 0;

    bool IsLogging(Operations::OperationLevel) const override { return suspended == 0; }
    bool IsInteractive() const override { return true; }
    void SuspendLogging(Operations::OperationLevel) override { ++suspended; }
    void ResumeLogging(Operations::OperationLevel) override { --suspended; }
    void Log(std::shared_ptr<Operations::ISourceOperation>) override {}
    Actions::IActionLogger& ActionLogger() override { return log; }
    void LogAction(std::shared_ptr<Actions::IAction> action) override { log.Log(std::move(action)); }
    // An operation becomes a bracket in the log: an open action here, then a close action at its
    // end or a break action when it is cancelled.
    void BeginOperation(const std::string& text, bool) override {
        log.Log(std::make_shared<Actions::OpenAction>(text));
    }
    void EndOperation(bool) override { log.Log(std::make_shared<Actions::CloseAction>()); }
    void CancelOperation() override { log.Log(std::make_shared<Actions::BreakAction>()); }
};

// A graph with an undo log holding the given nodes.
struct LoggedGraph {
    LoggedGraph() : reg(std::make_shared<LogRegister>()), graph(std::make_shared<Graphs::Graph>("g")) {
        graph->SetOperationActionRegister(reg);
    }
    void Add(const std::shared_ptr<Graphs::Node>& node) { graph->Nodes().AddRange({node}); }
    // The logged actions of type A.
    template <class A>
    std::vector<A*> Logged() const {
        // The pointers are borrowed from the log and are valid only as long as it keeps the
        // actions.
        std::vector<A*> found;
        for (const auto& a : reg->log.Actions())
            if (auto* x = dynamic_cast<A*>(a.get())) found.push_back(x);
        return found;
    }
    std::shared_ptr<LogRegister> reg;
    std::shared_ptr<Graphs::Graph> graph;
};

// What a canvas paints, its groups (child canvases) opened, in insertion
// order: each leaf element with where its top left is painted.
struct PaintedElement {
    const Controls::Element* element;
    Geometric::Point at;
};
inline std::vector<PaintedElement> Painted(const Controls::Canvas& canvas,
                                           Geometric::Point offset = {}) {
    // Offsets add up on the way down: a leaf at (2, 3) in a group at (10, 5) is listed at (12, 8).
    // The group itself is not listed, and an empty canvas gives an empty list.
    std::vector<PaintedElement> painted;
    for (std::size_t i = 0; i < canvas.Count(); ++i) {
        const Controls::Element& e = *canvas.At(i);
        const Geometric::Point at{offset.X + e.Left(), offset.Y + e.Top()};
        if (e.IsCanvas()) {
            for (const PaintedElement& p : Painted(static_cast<const Controls::Canvas&>(e), at))
                painted.push_back(p);
        } else {
            painted.push_back({&e, at});
        }
    }
    return painted;
}

// A pointer event at a diagram point (the identity transform).
struct Pointer {
    Pointer(double x, double y, Controls::MouseButtons buttons = Controls::MouseButtons::None,
            Controls::ModifierKeys modifiers = Controls::ModifierKeys::None)
        : event{{x, y}, buttons, modifiers, 0, Controls::MouseButtons::None, false}, args(event, transform) {}
    // Must stay declared in this order, event and transform before args: members are initialised
    // in order of declaration, and args is built from the other two.
    Controls::PointerEvent event;
    Controls::DiagramTransform transform;
    Controls::DiagramMouseEventArgs args;
};

}  // namespace Corvanta::Diagrams::Nodes::Testing
