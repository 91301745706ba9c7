#pragma once
// Nodes that carry appearance layers.  A node kind's factory, a
// LayeredNodeBuilder, lists the builders of its layers in a fixed order;
// the node makes one layer per builder and keeps them at those indexes, so
// derived node classes reach a layer by its index.  The node writes its
// layers after its components, offers each element it reads to its layers
// in order, initialises and copies them index by index, and, from its first
// attach or detach on, hands every undoable change of a layer to its Log.
//
// Creation is in two phases: the layers come from the virtual Factory() and
// read virtual defaults, which a constructor cannot reach.  The factory's
// UnsafeCreate (used by Create, Copy and the graph reader) makes the node
// with NewNode and then calls Construct() on the complete object.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionRecorder.h"
#include "basis/base/Event.h"
#include "controls/layers/Layer.h"
#include "diagrams/component/Component.h"
#include "diagrams/graph/NodeFactory.h"

namespace Corvanta::Diagrams::Layers {

class LayeredNode;

class LayeredNodeBuilder : public Graphs::NodeFactory {
public:
    // NewNode, then Construct.
    Graphs::NodePtr UnsafeCreate(const std::string& id) const final;
    // The builders of the kind's layers, in the order of the layers, of
    // their elements and of their reading.  A kind builds the list once and
    // returns the same one every time; the base has none.
    virtual const std::vector<const ILayerBuilder*>& LayerBuilders() const;

protected:
    // A node of the kind with the given id, not yet constructed.
    virtual std::shared_ptr<LayeredNode> NewNode(const std::string& id) const = 0;
};

class LayeredNode : public Graphs::ComponentNode {
public:
    using ComponentNode::ComponentNode;
    ~LayeredNode() override;

    // Makes the layers from the factory's builders, once; a node whose
    // factory is no LayeredNodeBuilder has none.
    void Construct();

    const std::vector<std::unique_ptr<ILayer>>& Layers() const noexcept { return layers_; }
    std::size_t LayerCount() const noexcept { return layers_.size(); }
    // The layer at a fixed index of the kind, as its class.
    template <class L>
    L& LayerAt(std::size_t index) const {
        return dynamic_cast<L&>(*layers_.at(index));
    }

    void WriteContents(Xml::XmlWriter& writer) const override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeInitContents() override;
    // The source must be a layered node with the same layers, unless this
    // node takes the layers it shares with another kind (see below).
    void UnsafeCopyContents(const Graphs::Node& source) override;

protected:
    // The second construction phase of derived classes: runs once, after the
    // layers exist, on the complete object.
    virtual void OnConstructed() {}
    // A node that copies the look of other kinds takes, from a source with
    // another number of layers, the layers at the indexes both have (each of
    // the same kind); the others keep theirs.  Other nodes refuse it.
    virtual bool CopiesSharedLayers() const noexcept { return false; }
    void OnAttachedChanging(const Graphs::EventArgs& e) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    // Hands the layer's action to the node's Log (dropped without a graph or
    // for a prototype).
    void LayerActionHappened(void* sender, const Actions::ActionEventArgs& args);

private:
    std::vector<std::unique_ptr<ILayer>> layers_;
    std::vector<Base::Subscription> subscriptions_;
    bool constructed_ = false;
};

}  // namespace Corvanta::Diagrams::Layers
