/*
 * Supplies a node that records the input it gets, together with its factory and a maker function
 * for tests. RecordingNode owns a geometry and a drawing, and the drawing keeps a pointer to the
 * geometry so that a prototype can move itself. Tests read the hook names from the drawing's log,
 * and fill handles to make chosen hooks mark their events as handled.
 */
#pragma once
// A node kind for the input tests: a box (the diagram control's test
// geometry) whose component writes every hook it receives into a log and
// handles the hooks it is told to.  As a prototype it follows the pointer
// and places itself on a left press.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "diagrams/diagram/DiagramTestNodes.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Controls::Testing {

class RecordingNodeFactory final : public Graphs::NodeFactory {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Test.RecordingBox";
        return name;
    }
    // Defined further down, because its body needs the complete RecordingNode type.
    Graphs::NodePtr UnsafeCreate(const std::string& id) const override;
    // One shared factory that lives until the program ends, so a toolbox can be given its address.
    static const RecordingNodeFactory& Instance() {
        static const RecordingNodeFactory factory;
        return factory;
    }
};

class RecordingDrawing final : public DiagramComponent {
public:
    RecordingDrawing(Graphs::ComponentNode& node, TestGeometry& geometry)
        : DiagramComponent(node), geometry_(&geometry) {}

    // Draws nothing and returns an empty subscription, so there is nothing to take back later.
    Renderable Render() override { return Rendering::FromDelegate([](Canvas&) { return Base::Subscription(); }); }
    Renderable RenderSelection() override { return Render(); }

    // Hook names in order of arrival. It grows until a test clears it.
    std::vector<std::string> log;
    // Works for "move", "up", "down", "click", "double" and "keydown"; the enter, leave and keyup
    // hooks do not look at it.
    std::set<std::string> handles;  // the hooks that set Handled

protected:
    void OnMouseEnter(const DiagramEventArgs&) override { log.push_back("enter"); }
    void OnMouseLeave(const DiagramEventArgs&) override { log.push_back("leave"); }
    void OnMouseMove(const DiagramMouseEventArgs& e) override {
        Note("move", e);
        // Puts the prototype's location at the pointer: a move to (120, 130) gives x 120 and y
        // 130.
        if (GetNode().IsPrototype())
            geometry_->SetLocation({e.X(), e.Y()});
    }
    void OnMouseUp(const DiagramMouseEventArgs& e) override { Note("up", e); }
    void OnMouseDown(const DiagramMouseEventArgs& e) override {
        Note("down", e);
        // Giving up the prototype state is how the node gets placed. A right press is logged but
        // leaves it a prototype.
        if (GetNode().IsPrototype() && e.IsLeftButtonPressed()) GetNode().SetIsPrototype(false);
    }
    void OnClick(const DiagramMouseEventArgs& e) override { Note("click", e); }
    void OnDoubleClick(const DiagramMouseEventArgs& e) override { Note("double", e); }
    void OnKeyDown(const DiagramKeyEventArgs& e) override {
        log.push_back("keydown");
        if (handles.contains("keydown")) e.SetHandled(true);
    }
    void OnKeyUp(const DiagramKeyEventArgs&) override { log.push_back("keyup"); }

private:
    void Note(const std::string& what, const DiagramMouseEventArgs& e) {
        log.push_back(what);
        if (handles.contains(what)) e.SetHandled(true);
    }
    // Not owned: it points to the geometry member of the same node and lives as long as that node.
    TestGeometry* geometry_;
};

class RecordingNode final : public Graphs::ComponentNode, public IDiagramNode {
public:
    explicit RecordingNode(std::string id)
        : Graphs::ComponentNode(std::move(id)), geometry(*this), drawing(*this, geometry) {}
    const Graphs::NodeFactory& Factory() const override { return RecordingNodeFactory::Instance(); }
    std::vector<Graphs::Component*> Components() const override {
        // The method is const but the list holds mutable pointers, hence the casts. The components
        // are members, so the pointers are valid only while the node lives.
        return {const_cast<TestGeometry*>(&geometry), const_cast<RecordingDrawing*>(&drawing)};
    }
    Graphs::GeometricComponent& GeometricComponent() override { return geometry; }
    Controls::DiagramComponent& DiagramComponent() override { return drawing; }
    Graphs::Node& GraphNode() override { return *this; }

    // Has to stay ahead of drawing: members are built in declaration order, and the drawing's
    // constructor is given this geometry.
    TestGeometry geometry;
    RecordingDrawing drawing;
};

inline Graphs::NodePtr RecordingNodeFactory::UnsafeCreate(const std::string& id) const {
    return std::make_shared<RecordingNode>(id);
}

inline std::shared_ptr<RecordingNode> MakeRecordingNode(Geometric::Rect place, std::int32_t z = 0) {
    // The cast needs no check, since this factory's UnsafeCreate makes nothing but RecordingNode.
    auto node = std::static_pointer_cast<RecordingNode>(RecordingNodeFactory::Instance().Create());
    // Sets the whole rectangle, size included, before the node joins a graph.
    node->geometry.place = place;
    node->geometry.SetZ(z);
    return node;
}

}  // namespace Corvanta::Diagrams::Controls::Testing
