#pragma once
// Shape nodes that show the text of a label layer.  A label node keeps its
// rectangle and the label's stored size fitted to the text, measured
// through the installed ITextMeasurer (Controls::Measure), and draws the
// text inside its rectangle by the label's alignment.  A text node lets the
// user edit the text in place: a double-click opens a box over the label,
// through the ILabelBoxHost that the diagram's panel offers; Enter or
// leaving the box applies the trimmed text, Escape drops it, and the
// editor's edit commands stay suspended while the box is open.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basis/base/StringTable.h"
#include "controls/layers/LabelLayer.h"
#include "controls/nodes/ShapeNode.h"
#include "diagrams/diagram/DiagramCommander.h"
#include "diagrams/diagram/LabelBoxHost.h"

namespace Corvanta::Diagrams::Nodes {

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Center, Bottom };

// The text with Unicode white space (U+00A0 and the other separators
// included) taken off both ends.
std::string TrimWhiteSpace(std::string_view text);

class LabelNode : public ShapeNode {
public:
    using ShapeNode::ShapeNode;

    virtual Layers::LabelLayer& LabelLayer() const = 0;
    // Whether the label is being edited in place.
    virtual bool LabelEditing() const { return false; }

    // The three readings of a label alignment; an alignment outside the
    // nine: ArgumentException "Invalid alignment: " and its number.
    static HorizontalAlignment GetHorizontalAlignment(Layers::LabelAlignment alignment);
    static VerticalAlignment GetVerticalAlignment(Layers::LabelAlignment alignment);
    static Controls::LabelTextAlignment GetTextAlignment(Layers::LabelAlignment alignment);

    // The text in the label's font with unbounded room.
    Geometric::Size MeasureString(std::string_view text) const;
    // Half the border weight, rounded up, when bordered; else 0.
    std::int32_t MeasureOffset() const;
    // The measured size with the offset on both sides, in whole units
    // rounded up to the 5-unit grid.
    Geometric::Size GetPreferredSize(std::string_view text) const;
    // The preferred size placed so that the label grows away from the node
    // that composes it and stays centred otherwise.
    Geometric::Rect GetPreferredBounds(std::string_view text) const;
    // The preferred bounds, moved by the alignment inside a node larger than
    // both the text and the stored label size.
    Geometric::Rect GetActualBounds(std::string_view text) const;
    // Fits the label size and the rectangle to the text (see the .cpp).
    void CalibrateLayout();

    static const Base::StringTable& Texts();

    class SubDiagramComponent;
    class SubDiagramProvider;

protected:
    void OnConstructed() override;
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;
    virtual void OnLabelLayerChanging(Layers::LabelLayerMember) {}
    virtual void OnLabelLayerChanged(Layers::LabelLayerMember member);
    void OnShapeLayerChanged(Layers::ShapeLayerMember member) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnPrototypeChanged(const Graphs::EventArgs& e) override;

private:
    Base::Subscription labelChanging_, labelChanged_;
};

// The tag of a drawn label text: it names the node.
class LabelNode::SubDiagramProvider : public Controls::IDiagramNodeProvider {
public:
    explicit SubDiagramProvider(LabelNode& node) : node_(&node) {}
    Controls::IDiagramNode* DiagramNode() const override { return node_; }

private:
    LabelNode* node_;
};

// The shape and the text; no text and no resize handles while editing.
class LabelNode::SubDiagramComponent : public ShapeNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(LabelNode& node)
        : ShapeNode::SubDiagramComponent(node), label_(&node), textProvider_(node) {}
    Controls::Renderable Render() override;

    bool IsLeftResizable() const override { return Resizable(); }
    bool IsTopResizable() const override { return Resizable(); }
    bool IsRightResizable() const override { return Resizable(); }
    bool IsBottomResizable() const override { return Resizable(); }
    bool IsUpperLeftResizable() const override { return Resizable(); }
    bool IsUpperRightResizable() const override { return Resizable(); }
    bool IsBottomRightResizable() const override { return Resizable(); }
    bool IsBottomLeftResizable() const override { return Resizable(); }

private:
    Controls::Renderable RenderText();
    bool Resizable() const { return !label_->LabelEditing(); }

    LabelNode* label_;
    SubDiagramProvider textProvider_;
};

class TextNode : public LabelNode {
public:
    using LabelNode::LabelNode;
    ~TextNode() override;

    // True: a newly placed node starts with its label box open.
    virtual bool LabelInitialized() const { return true; }
    bool LabelEditing() const override;

    // Opens the box over the label (or refreshes an open one from the
    // label); nothing when the node is shown by no panel with a box host.
    void CreateLabelBox();
    // Closes the box and applies its trimmed text unless that is blank.
    void CloseLabelBox();
    // Closes the box without applying its text.
    void RemoveLabelBox();
    // Places the box at the bounds its current text takes.
    void UpdateLabelBox();

    class SubDiagramComponent;

protected:
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;
    void OnNormalizing(const Graphs::EventArgs& e) override;
    void OnLabelLayerChanged(Layers::LabelLayerMember member) override;

private:
    void DropLabelBox(bool apply);

    std::unique_ptr<Controls::ILabelBox> box_;
    Controls::EditSuspension suspension_;
};

class TextNode::SubDiagramComponent : public LabelNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(TextNode& node)
        : LabelNode::SubDiagramComponent(node), text_(&node) {}

protected:
    void OnDoubleClick(const Controls::DiagramMouseEventArgs& e) override;

private:
    TextNode* text_;
};

}  // namespace Corvanta::Diagrams::Nodes
