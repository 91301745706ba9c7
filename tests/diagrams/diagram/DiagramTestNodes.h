#pragma once
// A small node kind for the diagram control's tests and benchmarks: a box
// at a given place whose drawing is one rectangle and whose selection is a
// second one; movable, so a paste can shift it.  Render and RenderSelection
// count their calls and the shown drawings log what they do.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/component/Component.h"
#include "diagrams/diagram/DiagramComponent.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/rendering/Layering.h"

namespace Corvanta::Diagrams::Controls::Testing {

class TestNode;

class TestNodeFactory final : public Graphs::NodeFactory {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Test.DiagramBox";
        return name;
    }
    Graphs::NodePtr UnsafeCreate(const std::string& id) const override;
    static const TestNodeFactory& Instance() {
        static const TestNodeFactory factory;
        return factory;
    }
};

class TestGeometry final : public Graphs::GeometricComponent,
                           public Geometric::IMovable,
                           public Geometric::IMovingTarget {
public:
    explicit TestGeometry(Graphs::Node& node) : Graphs::GeometricComponent(node) {
        allocate_ = Allocate().Subscribe(
            [this](Graphs::GeometricComponent&, Graphs::AllocateEventArgs& e) { e.Rect = place; });
    }
    Geometric::IMovingTarget& Mover() override { return *this; }
    Geometric::MovingPhase Phase() const override { return phase_; }
    void SetPhase(Geometric::MovingPhase phase) override {
        if (phase == phase_) return;
        phase_ = phase;
        phases.push_back(phase);
        phaseChanged_.Raise(*this);
    }
    Base::Event<Geometric::IMovingTarget&>& PhaseChanged() override { return phaseChanged_; }
    Geometric::Point Location() const override { return {place.X, place.Y}; }
    void SetLocation(Geometric::Point p) override {
        place.X = p.X;
        place.Y = p.Y;
        Reallocate();
        locationChanged_.Raise(*this);
    }
    Base::Event<Geometric::IMovingTarget&>& LocationChanged() override {
        return locationChanged_;
    }
    void UnsafeCopyContents(const Graphs::Component& source) override {
        Graphs::GeometricComponent::UnsafeCopyContents(source);
        place = static_cast<const TestGeometry&>(source).place;
    }

    Geometric::Rect place{0, 0, 10, 10};
    std::vector<Geometric::MovingPhase> phases;

private:
    Geometric::MovingPhase phase_;
    Base::Subscription allocate_;
    Base::Event<Geometric::IMovingTarget&> phaseChanged_, locationChanged_;
};

// Appends "show <id>", "hide <id>", "show selection <id>"... when set.
using TestLog = std::function<void(const std::string&)>;

class TestDrawing final : public DiagramComponent {
public:
    explicit TestDrawing(Graphs::ComponentNode& node, TestGeometry& geometry)
        : DiagramComponent(node), geometry_(&geometry) {}

    Renderable Render() override {
        ++renders;
        return Box("", geometry_->place, UiColor::FromArgb(255, 40, 90, 200), 0);
    }
    Renderable RenderSelection() override {
        ++selectionRenders;
        const Geometric::Rect r = geometry_->place;
        return Box("selection ", {r.X - 3, r.Y - 3, r.Width + 6, r.Height + 6},
                   UiColor::FromArgb(255, 230, 20, 20), 1);
    }

    TestLog log;
    int renders = 0;
    int selectionRenders = 0;

private:
    Renderable Box(std::string what, Geometric::Rect box, UiColor colour, int layer) {
        const std::string id = GetNode().Id();
        const int z = RenderingZOrderModule::ZIndex(
            geometry_->Z(), layer == 0 ? RenderingZOrder::BasicZOrder
                                       : RenderingZOrder::SelectionZOrder);
        return Rendering::FromDelegate([this, what, box, colour, z, id](Canvas& canvas) {
            auto shape = RectangleShape::Create(box);
            shape->SetFill(colour);
            shape->SetStroke(std::nullopt);
            shape->SetZIndex(z);
            canvas.Add(shape);
            if (log) log("show " + what + id);
            return Base::Subscription([this, what, id, shape, &canvas] {
                if (log) log("hide " + what + id);
                canvas.Remove(*shape);
            });
        });
    }
    TestGeometry* geometry_;
};

class TestNode final : public Graphs::ComponentNode, public IDiagramNode {
public:
    explicit TestNode(std::string id)
        : Graphs::ComponentNode(std::move(id)), geometry(*this), drawing(*this, geometry) {}
    const Graphs::NodeFactory& Factory() const override { return TestNodeFactory::Instance(); }
    std::vector<Graphs::Component*> Components() const override {
        return {const_cast<TestGeometry*>(&geometry), const_cast<TestDrawing*>(&drawing)};
    }
    Graphs::GeometricComponent& GeometricComponent() override { return geometry; }
    Controls::DiagramComponent& DiagramComponent() override { return drawing; }
    Graphs::Node& GraphNode() override { return *this; }

    TestGeometry geometry;
    TestDrawing drawing;
};

inline Graphs::NodePtr TestNodeFactory::UnsafeCreate(const std::string& id) const {
    return std::make_shared<TestNode>(id);
}

// A node at a place (and Z).
inline std::shared_ptr<TestNode> MakeTestNode(Geometric::Rect place, std::int32_t z = 0) {
    auto node = std::static_pointer_cast<TestNode>(TestNodeFactory::Instance().Create());
    node->geometry.place = place;
    node->geometry.SetZ(z);
    return node;
}

// A graph node that is no diagram node.
class PlainTestNode final : public Graphs::ComponentNode {
public:
    using Graphs::ComponentNode::ComponentNode;
    const Graphs::NodeFactory& Factory() const override { return TestNodeFactory::Instance(); }
    std::vector<Graphs::Component*> Components() const override { return {}; }
};

}  // namespace Corvanta::Diagrams::Controls::Testing
