#pragma once
// The picture of a model variable, bound to its name label (a named node
// placed under it) through a relation of the kind's own descriptor.  The
// binding follows that relation as it is added and removed; a new variable
// being placed makes its label and opens the label's box, and selecting the
// variable selects its label too (not the other way round).
#include "basis/base/Event.h"
#include "controls/nodes/NamedNode.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Nodes {

class BindingNode : public ImageNode {
public:
    using PlainEvent = Base::Event<BindingNode&, const Graphs::EventArgs&>;
    using ImageNode::ImageNode;

    NamedNode* GetNamedNode() const noexcept { return namedNode_; }
    // Nothing for the node already bound.
    void SetNamedNode(NamedNode* node);
    PlainEvent& NamedNodeChanging() noexcept { return namedChanging_; }
    PlainEvent& NamedNodeChanged() noexcept { return namedChanged_; }

    // The relation from a variable of the kind to its name label.
    virtual const Graphs::RelationDescriptor& NameRelationDescriptor() const = 0;
    // The kind of the name labels (its nodes must be named nodes).
    virtual const Graphs::NodeFactory& NameNodeFactory() const = 0;

    // Makes the label, relates it, places it centred under the node and
    // opens its box; nothing when a label is bound.
    virtual void CreateNamedNode();

    // A name relation from this node to a node that is no named node:
    // InvalidCastException, before the relation is added.
    void CheckRelation(const Graphs::Relation& relation) const override;

protected:
    // Around a change of the binding, after NamedNodeChanging and after
    // NamedNodeChanged.
    virtual void OnNamedNodeChanging() {}
    virtual void OnNamedNodeChanged() {}
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;
    void OnNormalizing(const Graphs::EventArgs& e) override;
    void OnSelectedChanged(const Graphs::EventArgs& e) override;

private:
    NamedNode* namedNode_ = nullptr;
    PlainEvent namedChanging_, namedChanged_;
};

}  // namespace Corvanta::Diagrams::Nodes
