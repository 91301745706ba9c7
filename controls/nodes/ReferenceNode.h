#pragma once
// A reference shows a variable defined elsewhere.  The reference node is a
// text node holding a name reference to the variable by its path, so it
// follows renames and moves; its label text is a pattern over the path, so
// a nickname such as the variable's name plus a suffix follows a rename too.
// While the variable lies in the same graph the reference node is related
// to it (the origin relation).  A reflection node is an image node composed
// with its reference node (the reflection relation) that mirrors the
// variable's picture; ReferenceNodeCreator makes both for a chosen variable.
//
// The path lives in the name reference only while the node is attached to
// a modelling graph in a solution ("bound"); otherwise it is kept pending,
// written to the "ref-node" element and read back from it.  In a graph
// that does not model, the node is passive and only keeps its path.
#include <cstdint>
#include <memory>
#include <string>

#include "basis/actions/Action.h"
#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/names/NamePath.h"
#include "basis/names/NamePathExpr.h"
#include "basis/names/NameReference.h"
#include "controls/nodes/NamedNode.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Nodes {

class ReferenceNodeChange;

class ReferenceNode : public TextNode {
public:
    using TextNode::TextNode;
    ~ReferenceNode() override;

    // Reference node -> referenced variable ("Corvanta.Bases.ReferenceToOrigin").
    static const Graphs::RelationDescriptor& OriginRelation();
    // Reflection node -> its reference node ("Corvanta.Bases.ReflectionWithReference").
    static const Graphs::RelationDescriptor& ReflectionRelation();
    static const Base::StringTable& Texts();

    class InternalNameReference;
    class InternalExprChange;

    // Made by Activate; null before.
    InternalNameReference* NameReferenceOrNull() const noexcept { return reference_.get(); }
    // The name reference's path while bound, else the pending one.
    Names::NamePathPtr CurrentPath() const;
    // Assigns the path explicitly (one undoable "Assigning the reference"
    // while bound); unbound, it becomes the pending path.
    void AssignPath(Names::NamePathPtr path);
    bool IsBound() const noexcept { return bound_; }
    bool IsPassive() const noexcept { return passive_; }
    // Once set, entering or leaving a solution no longer refreshes the label
    // text and the origin.
    bool IsTextInitialized() const noexcept { return textInitialized_; }

    // The current path made absolute against the node's graph.
    Names::NamePathPtr GetActiveComplement() const;
    // The label's pattern, made from the path and the label text when missing.
    Names::NamePathExprPtr GetActiveExpression();
    bool LabelInitialized() const override { return false; }

    void WriteContents(Xml::XmlWriter& writer) const override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeCopyContents(const Graphs::Node& source) override;
    void Activate() override;

protected:
    // For kinds whose new nodes keep the label text they were given.
    void SetTextInitialized() noexcept { textInitialized_ = true; }
    void OnNormalizing(const Graphs::EventArgs& e) override;
    void OnSolutionEnter(const Graphs::EventArgs& e) override;
    void OnSolutionLeave(const Graphs::EventArgs& e) override;
    void OnLabelLayerChanging(Layers::LabelLayerMember member) override;
    void OnLabelLayerChanged(Layers::LabelLayerMember member) override;

private:
    friend class InternalNameReference;
    friend class ReferenceNodeChange;
    friend class InternalExprChange;

    Names::INamed* GraphSpace() const;
    void CheckActiveExpression();
    void InitText();
    void UpdateText();
    void SetLabelText(const std::string& text);
    void UpdateOrigin();
    void UnlinkOrigin();
    void LinkOrigin();
    void SetPathUnlogged(Names::NamePathPtr path);

    std::unique_ptr<InternalNameReference> reference_;
    Names::NamePathPtr pending_;
    Names::NamePathExprPtr expression_;
    std::int32_t updating_ = 0;
    bool bound_ = false;
    bool passive_ = false;
    bool pathReduced_ = false;
    bool textInitialized_ = false;
};

class ReferenceNode::InternalNameReference final : public Names::NameReference {
public:
    InternalNameReference(ReferenceNode& node, Names::INamed* root)
        : NameReference(root), node_(&node) {}
    ReferenceNode& Node() const noexcept { return *node_; }

    class Reactivation;
    class Inactivation;

protected:
    void OnPathAssigning() override;
    void OnPathAssigned() override;
    void OnPathChanging() override;
    void OnPathChanged() override;
    void OnTargetChanging() override;
    void OnTargetChanged() override;
    void SimulateReactivation() override;
    // The item is taken as the action logger of the other side.
    void SimulateInactivation(Names::INamed* item) override;

private:
    bool Reacts() const;
    ReferenceNode* node_;
    // The record of an assignment under way: its old path, taken before.
    std::shared_ptr<ReferenceNodeChange> assigning_;
};

// The old and new path of an assignment; the record taken after it merges
// into the one taken before it.
class ReferenceNodeChange final : public Actions::Action {
public:
    ReferenceNodeChange(ReferenceNode& node, Names::NamePathPtr path, bool isNew);
    const Names::NamePathPtr& OldPath() const noexcept { return old_; }
    const Names::NamePathPtr& NewPath() const noexcept { return new_; }
    bool HasOld() const noexcept { return hasOld_; }
    bool HasNew() const noexcept { return hasNew_; }
    void SetNewPath(Names::NamePathPtr path) {
        new_ = std::move(path);
        hasNew_ = true;
    }

    void Undo() override;
    void Redo() override;
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override;
    std::string ToString() const override { return "ReferenceNodeChange"; }

private:
    void Apply(const Names::NamePathPtr& path);

    std::weak_ptr<Graphs::Node> node_;
    Names::NamePathPtr old_, new_;
    bool hasOld_ = false, hasNew_ = false;
};

class ReferenceNode::InternalExprChange final : public Actions::Action {
public:
    InternalExprChange(ReferenceNode& node, Names::NamePathExprPtr oldExpr,
                       Names::NamePathExprPtr newExpr);
    void Undo() override;
    void Redo() override;
    bool IsAppend() const override { return true; }
    std::string ToString() const override;

private:
    std::weak_ptr<Graphs::Node> node_;
    Names::NamePathExprPtr old_, new_;
};

// Bracket an undone operation in which the name system inactivated the
// reference: undo of the appended inactivation runs first, undo of the
// prepended reactivation last.
class ReferenceNode::InternalNameReference::Reactivation final : public Actions::Action {
public:
    explicit Reactivation(InternalNameReference& reference);
    void Undo() override;
    void Redo() override;
    bool IsPrepend() const override { return true; }
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override { return reference_ == nullptr; }
    std::string ToString() const override;

private:
    friend class Inactivation;
    InternalNameReference* Reference() const;
    InternalNameReference* reference_;
    std::weak_ptr<Graphs::Node> node_;
    std::string path_;
};

class ReferenceNode::InternalNameReference::Inactivation final : public Actions::Action {
public:
    explicit Inactivation(InternalNameReference& reference);
    void Undo() override;
    void Redo() override;
    bool IsAppend() const override { return true; }
    bool IsEmpty() const override { return reference_ == nullptr; }
    std::string ToString() const override;

private:
    friend class Reactivation;
    InternalNameReference* Reference() const;
    InternalNameReference* reference_;
    std::weak_ptr<Graphs::Node> node_;
    std::string path_;
};

class ReflectionNode : public ImageNode {
public:
    using PlainEvent = Base::Event<ReflectionNode&, const Graphs::EventArgs&>;
    using ImageNode::ImageNode;
    ~ReflectionNode() override;

    ReferenceNode* GetReferenceNode() const noexcept { return referenceNode_; }
    PlainEvent& ReferenceNodeChanging() noexcept { return referenceChanging_; }
    PlainEvent& ReferenceNodeChanged() noexcept { return referenceChanged_; }
    // Whether the reference node's name reference has a target (kept in a
    // modelling graph only).
    bool IsResolved() const noexcept { return resolved_; }

    // The kind of the reference nodes this node makes.
    virtual const Graphs::NodeFactory& ReferenceNodeFactory() const = 0;
    // Makes the reference node, relates it and places it centred above.
    void CreateReferenceNode();

    // A reflection relation from this node to a node that is no reference
    // node: InvalidCastException, before the relation is added.
    void CheckRelation(const Graphs::Relation& relation) const override;
    void UnsafeCopyContents(const Graphs::Node& source) override;

protected:
    // After the reference node has been set or cleared.
    virtual void OnReferenceNodeAssigned() {}
    // The reflection takes the look of the variable's own picture, whatever
    // its kind: the layers the two share.  A stock carries its type in a
    // layer of its own, which is no part of that look.
    bool CopiesSharedLayers() const noexcept override { return true; }
    void OnSelectedChanged(const Graphs::EventArgs& e) override;
    void OnNormalizing(const Graphs::EventArgs& e) override;
    void OnAttachedChanging(const Graphs::EventArgs& e) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;

private:
    void Register(const Graphs::Relation& relation);
    void Unregister(const Graphs::Relation& relation);
    void ReferenceReassigned();

    ReferenceNode* referenceNode_ = nullptr;
    PlainEvent referenceChanging_, referenceChanged_;
    Base::Subscription targetChanged_;
    bool registered_ = false;
    bool resolved_ = false;
};

class ReferenceNodeCreator {
public:
    // Makes a reflection and a reference node for the reference's target
    // at the point, adds both with their relation to the graph and assigns
    // the path, in one operation "Creating a reference...".  Factories that
    // make other nodes: InvalidCastException, before anything is added.
    static std::shared_ptr<ReflectionNode> Create(Graphs::Graph& graph,
                                                  const Names::NameReference& reference,
                                                  Geometric::Point center,
                                                  const Graphs::NodeFactory& referenceFactory,
                                                  const Graphs::NodeFactory& reflectionFactory);
};

}  // namespace Corvanta::Diagrams::Nodes
