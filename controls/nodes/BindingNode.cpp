/*
 * Keeps a variable's picture and its name label bound to each other by following the name
 * relation. Adding the relation binds the label and removing it unbinds it, both through
 * SetNamedNode, which updates the two sides and raises the events around the change.
 */
#include "controls/nodes/BindingNode.h"

#include "basis/base/InvalidCastException.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Nodes {

// Each time namedNode_ is updated before the label is told, so a call back from the label with the
// same node ends at the first test.
void BindingNode::SetNamedNode(NamedNode* node) {
    if (node == namedNode_) return;
    namedChanging_.Raise(*this, Graphs::EventArgs::Empty());
    OnNamedNodeChanging();
    if (namedNode_ != nullptr) {
        NamedNode* old = namedNode_;
        namedNode_ = nullptr;
        old->SetBindingNode(nullptr);
    }
    if (node != nullptr) {
        namedNode_ = node;
        node->SetBindingNode(this);
    }
    namedChanged_.Raise(*this, Graphs::EventArgs::Empty());
    OnNamedNodeChanged();
}

void BindingNode::CheckRelation(const Graphs::Relation& relation) const {
    ImageNode::CheckRelation(relation);
    if (relation.Source != this || !(relation.Descriptor == NameRelationDescriptor())) return;
    if (dynamic_cast<const NamedNode*>(relation.Target) == nullptr)
        throw Base::InvalidCastException("The name label of a variable must be a named node.");
}

void BindingNode::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    ImageNode::OnRelationAdded(e);
    const Graphs::Relation& r = e.GetRelation();
    if (r.Source != this || !(r.Descriptor == NameRelationDescriptor())) return;
    auto* named = dynamic_cast<NamedNode*>(r.Target);
    if (named == nullptr)
        throw Base::InvalidCastException("The name label of a variable must be a named node.");
    SetNamedNode(named);
}

void BindingNode::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    ImageNode::OnRelationRemoved(e);
    const Graphs::Relation& r = e.GetRelation();
    if (r.Source != this || !(r.Descriptor == NameRelationDescriptor())) return;
    // Removing a relation to a label that is not the bound one leaves the binding alone.
    if (r.Target == namedNode_) SetNamedNode(nullptr);
}

void BindingNode::OnSelectedChanged(const Graphs::EventArgs& e) {
    ImageNode::OnSelectedChanged(e);
    // A label outside a graph is not selected.
    if (IsSelected() && namedNode_ != nullptr && namedNode_->GraphOrNull() != nullptr)
        namedNode_->SetIsSelected(true);
}

void BindingNode::OnNormalizing(const Graphs::EventArgs& e) {
    if (IsAttached() && IsPrototype()) CreateNamedNode();
    ImageNode::OnNormalizing(e);
}

void BindingNode::CreateNamedNode() {
    if (namedNode_ != nullptr) return;
    Graphs::NodePtr made = NameNodeFactory().Create();
    auto label = std::dynamic_pointer_cast<NamedNode>(made);
    if (!label)
        throw Base::InvalidCastException("The name node factory must make named nodes.");
    // This first place is provisional; the label is centred by its own width once it is related.
    // For a node at left 100 with width 40, a label 60 wide ends up at left 90.
    label->SetLeft(Left() + Width() / 2);
    label->SetTop(Top() + Height() / 2);
    AddTarget(NameRelationDescriptor(), *label);
    label->SetLeft(Left() + 0.5 * (Width() - label->Width()));
    label->SetTop(Top() + Height() + 6);
    label->CreateLabelBox();
}

}  // namespace Corvanta::Diagrams::Nodes
