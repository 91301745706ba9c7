#pragma once
// Kinds of the text-bearing nodes for the tests (a label, a text node, a
// name label, a variable picture bound to it, a reference and a reflection
// with defaults of their own), a measurer whose sizes the tests fix, a
// modelling graph whose node names form its name space, and a label box
// host that records what the nodes ask of it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/names/NameExtractor.h"
#include "basis/names/NameSet.h"
#include "controls/nodes/BindingNode.h"
#include "controls/nodes/ReferenceNode.h"
#include "diagrams/graph/ISolution.h"
#include "diagrams/rendering/TextMeasure.h"
#include "NodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes::Testing {

// Ten units per character and 20 high, unless the table says otherwise.
class FixedMeasurer : public Controls::ITextMeasurer {
public:
    // The transparent comparison lets Measure look up a string view without building a string
    // first.
    std::map<std::string, Controls::Size, std::less<>> sizes;
    Controls::Size Measure(std::string_view text, const Controls::Font&) const override {
        if (auto it = sizes.find(text); it != sizes.end()) return it->second;
        // The length is counted in bytes, so "abc" measures 30 by 20, while a character that takes
        // two bytes in UTF-8 counts twice. The font plays no part.
        return {10.0 * static_cast<double>(text.size()), 20};
    }
};

// The measurer is declared first because the installation takes it, and members are initialised in
// that order. A test can still change the size table through the shared pointer after the
// installation.
struct MeasurerScope {
    MeasurerScope() : measurer(std::make_shared<FixedMeasurer>()), installed(Controls::Measure::Install(measurer)) {}
    std::shared_ptr<FixedMeasurer> measurer;
    Base::Subscription installed;
};

// Inside this template Base means the node class given as its argument and not the namespace of
// the same name. The kind is kept by address, so it has to outlive its nodes.
template <class Base>
class KindNode : public Base {
public:
    KindNode(std::string id, const Layers::LayeredNodeBuilder& kind)
        : Base(std::move(id)), kind_(&kind) {}
    const Graphs::NodeFactory& Factory() const override { return *kind_; }
    // The base class depends on the template argument, so the compiler needs both this and the
    // template keyword to read the call as a member template.
    Layers::ShapeLayer& ShapeLayer() const override { return this->template LayerAt<Layers::ShapeLayer>(0); }

private:
    const Layers::LayeredNodeBuilder* kind_;
};

template <class Base>
class LabelKindNode : public KindNode<Base> {
public:
    using KindNode<Base>::KindNode;
    // Index 1 matches the second entry of LabelLayers; a kind with another order or a single layer
    // cannot be used with this class.
    Layers::LabelLayer& LabelLayer() const override {
        return this->template LayerAt<Layers::LabelLayer>(1);
    }
};

using TestLabelNode = LabelKindNode<LabelNode>;
using TestTextNode = LabelKindNode<TextNode>;

class TestNamedNode : public KindNode<NamedNode> {
public:
    using KindNode::KindNode;
    std::vector<std::string> renames;  // "old>new" of every NameChanged

protected:
    // The base class handles the change first, and the record follows. A node that gets its first
    // name has an empty old one, so the entry then reads ">Label".
    void OnNameChanged(const Names::NameChangeArgs& args) override {
        NamedNode::OnNameChanged(args);
        renames.push_back(args.OldName().Text() + ">" + args.NewName().Text());
    }
};

class TestReferenceNode : public LabelKindNode<ReferenceNode> {
public:
    using LabelKindNode::LabelKindNode;
    Geometric::Size DefaultSize() const override { return {50, 20}; }
};

inline const KindOf<TestNamedNode>& NamedKind();
inline const KindOf<TestReferenceNode>& ReferenceKind();

// The relation is one to one, so a second label given to a variable replaces the first. It is also
// a composition, which makes the variable the owner that the label's orientation is measured
// against.
inline const Graphs::RelationDescriptor& TestNameRelation() {
    static const Graphs::RelationDescriptor d = Graphs::RelationDescriptor::NewOneToOne(
        Graphs::RelationType::Composition, "Corvanta.Test.VariableWithName");
    return d;
}

class TestBindingNode : public KindNode<BindingNode> {
public:
    using KindNode::KindNode;
    Layers::ImageLayer& ImageLayer() const override { return LayerAt<Layers::ImageLayer>(1); }
    const Graphs::RelationDescriptor& NameRelationDescriptor() const override {
        return TestNameRelation();
    }
    const Graphs::NodeFactory& NameNodeFactory() const override;
    // Holds the order in which the hooks ran. A test clears it before the step it wants to watch.
    std::vector<std::string> hooks;

protected:
    void OnNamedNodeChanging() override { hooks.push_back("changing"); }
    void OnNamedNodeChanged() override { hooks.push_back("changed"); }
};

class TestReflectionNode : public KindNode<ReflectionNode> {
public:
    using KindNode::KindNode;
    Layers::ImageLayer& ImageLayer() const override { return LayerAt<Layers::ImageLayer>(1); }
    const Graphs::NodeFactory& ReferenceNodeFactory() const override;
};

// The order of the builders fixes the layer indices that the node classes use. The list is static,
// so all label kinds share it.
inline const std::vector<const Layers::ILayerBuilder*>& LabelLayers() {
    static const std::vector<const Layers::ILayerBuilder*> layers{
        &Layers::ShapeLayerBuilder::Instance(), &Layers::LabelLayerBuilder::Instance()};
    return layers;
}
inline const std::vector<const Layers::ILayerBuilder*>& PictureLayers() {
    static const std::vector<const Layers::ILayerBuilder*> layers{
        &Layers::ShapeLayerBuilder::Instance(), &Layers::ImageLayerBuilder::Instance()};
    return layers;
}

// The kind is made on the first call and every later call returns the same object, so nodes made
// in different places share one factory.
inline const KindOf<TestLabelNode>& LabelKind() {
    static const KindOf<TestLabelNode> kind("Corvanta.Test.Label", LabelLayers());
    return kind;
}
inline const KindOf<TestTextNode>& TextKind() {
    static const KindOf<TestTextNode> kind("Corvanta.Test.Text", LabelLayers());
    return kind;
}
inline const KindOf<TestNamedNode>& NamedKind() {
    static const KindOf<TestNamedNode> kind("Corvanta.Test.Name", LabelLayers());
    return kind;
}
inline const KindOf<TestReferenceNode>& ReferenceKind() {
    static const KindOf<TestReferenceNode> kind("Corvanta.Test.Reference", LabelLayers());
    return kind;
}
inline const KindOf<TestBindingNode>& BindingKind() {
    static const KindOf<TestBindingNode> kind("Corvanta.Test.Variable", PictureLayers());
    return kind;
}
inline const KindOf<TestReflectionNode>& ReflectionKind() {
    static const KindOf<TestReflectionNode> kind("Corvanta.Test.Reflection", PictureLayers());
    return kind;
}
inline const Graphs::NodeFactory& TestBindingNode::NameNodeFactory() const { return NamedKind(); }
inline const Graphs::NodeFactory& TestReflectionNode::ReferenceNodeFactory() const {
    return ReferenceKind();
}

// A graph whose nodes' names are its name space, as a model graph's are.
class TestModelGraph : public Graphs::Graph {
public:
    using Graph::Graph;
    bool IsModeling() const override { return true; }
    // Hands out the address of a member, so the pointer is good for as long as the graph lives.
    Names::INameCollection* Subnames() override { return &names; }
    Names::NameSet names;

protected:
    // Names enter the set while the nodes are being added and leave it in the matching hook below.
    // An empty range leaves the set untouched.
    void OnNodeRangeAdding(const Graphs::NodeRangeEventArgs& e) override {
        auto range = Names::NameExtractor::ToNameRange(e.Nodes());
        if (!range.empty()) names.AddRange(range);
    }
    void OnNodeRangeRemoving(const Graphs::NodeRangeEventArgs& e) override {
        auto range = Names::NameExtractor::ToNameRange(e.Nodes());
        if (!range.empty()) names.RemoveRange(range);
    }
};

// Lets the graph belong to a solution, which the references need to be bound, without offering any
// names from outside the graph.
struct NoSolution : Graphs::ISolution {
    Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
};

// Records the boxes it opens; a test plays the user through the callbacks.
class RecordingBoxHost : public Controls::ILabelBoxHost {
public:
    // The destructor clears the host's pointer, so open is null whenever no box is alive, and the
    // tests read it as the sign that a box was closed. This relies on one box at a time and on a
    // host that outlives its boxes.
    struct Box : Controls::ILabelBox {
        explicit Box(RecordingBoxHost& host) : host(&host) {}
        ~Box() override { host->open = nullptr; }
        std::string Text() const override { return text; }
        // Counts the calls as well as storing the text, so a test can tell that an open box was
        // refreshed even if the text is the same.
        void SetText(const std::string& t) override {
            text = t;
            ++focused;
        }
        void Place(const Geometric::Rect& b) override { bounds = b; }
        bool IsVisible() const override { return true; }
        RecordingBoxHost* host;
        std::string text;
        Geometric::Rect bounds;
        int focused = 0;
    };
    // The caller owns the box and the host merely remembers its address. The first text is stored
    // directly and not through SetText, so the focus count starts at zero.
    std::unique_ptr<Controls::ILabelBox> OpenLabelBox(Controls::LabelBoxRequest r) override {
        ++opened;
        request = r;
        auto box = std::make_unique<Box>(*this);
        box->text = r.Text;
        open = box.get();
        return box;
    }
    // The user types, then presses Enter (or leaves the box) or Escape.
    void Type(const std::string& text) {
        // The box takes the text before the callback runs, so a node that reads the box during
        // TextChanged finds the new text. A box has to be open.
        open->text = text;
        request.TextChanged(text);
    }
    void Apply() { request.Apply(open->text); }
    void Cancel() { request.Cancel(); }

    // A copy of the latest request, which a test can still inspect after the box has closed.
    Controls::LabelBoxRequest request;
    Box* open = nullptr;
    // Counts all openings and does not fall when a box closes, which separates a refreshed box
    // from a new one.
    int opened = 0;
};

}  // namespace Corvanta::Diagrams::Nodes::Testing
