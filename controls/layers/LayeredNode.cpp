/*
 * Keeps a node's layers in step with the node itself. Writing, initialising and copying run the
 * ComponentNode part and then walk layers_ by index, while reading asks the layers before the
 * base. The vector is filled once, in Construct, and its order decides all of these walks. When
 * the attachment changes, one subscription per layer is made, and it routes the layer's logged
 * actions through LayerActionHappened to the node's own Log.
 */
#include "controls/layers/LayeredNode.h"

#include <algorithm>

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Layers {

Graphs::NodePtr LayeredNodeBuilder::UnsafeCreate(const std::string& id) const {
    std::shared_ptr<LayeredNode> node = NewNode(id);
    node->Construct();
    return node;
}

const std::vector<const ILayerBuilder*>& LayeredNodeBuilder::LayerBuilders() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<const ILayerBuilder*> none;
    return none;
}

LayeredNode::~LayeredNode() {
    // The subscriptions go before the layers whose loggers they point into.
    subscriptions_.clear();
}

void LayeredNode::Construct() {
    if (constructed_) return;
    constructed_ = true;
    if (const auto* builder = dynamic_cast<const LayeredNodeBuilder*>(&Factory())) {
        const std::vector<const ILayerBuilder*>& builders = builder->LayerBuilders();
        layers_.reserve(builders.size());
        for (const ILayerBuilder* b : builders) layers_.push_back(b->CreateLayer());
    }
    OnConstructed();
}

void LayeredNode::WriteContents(Xml::XmlWriter& writer) const {
    ComponentNode::WriteContents(writer);
    for (const auto& layer : layers_) layer->WriteContents(writer);
}

bool LayeredNode::ReadInnerContents(Xml::XmlReader& reader) {
    // The first layer to return true has taken the element; later layers and the base are then not
    // asked.
    for (const auto& layer : layers_)
        if (layer->ReadInnerContents(reader)) return true;
    return ComponentNode::ReadInnerContents(reader);
}

void LayeredNode::UnsafeInitContents() {
    ComponentNode::UnsafeInitContents();
    for (const auto& layer : layers_) layer->UnsafeInitContents();
}

void LayeredNode::UnsafeCopyContents(const Graphs::Node& source) {
    ComponentNode::UnsafeCopyContents(source);
    // A node without layers is done here, whatever the type of the source.
    if (layers_.empty()) return;
    const auto* other = dynamic_cast<const LayeredNode*>(&source);
    if (other == nullptr || (other->layers_.size() != layers_.size() && !CopiesSharedLayers()))
        throw Base::ArgumentException("The nodes must carry the same layers.");
    // With 2 layers here and 3 in the source, a node that copies shared layers takes indexes 0 and
    // 1; other nodes have thrown above.
    const std::size_t shared = std::min(layers_.size(), other->layers_.size());
    for (std::size_t i = 0; i < shared; ++i) layers_[i]->UnsafeCopyContents(*other->layers_[i]);
}

void LayeredNode::OnAttachedChanging(const Graphs::EventArgs& e) {
    ComponentNode::OnAttachedChanging(e);
    subscriptions_.clear();
}

void LayeredNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    ComponentNode::OnAttachedChanged(e);
    // Emptied here as well, so a repeated call still leaves one entry per layer.
    subscriptions_.clear();
    subscriptions_.reserve(layers_.size());
    for (const auto& layer : layers_)
        subscriptions_.push_back(layer->Log().ActionHappened(
            [this](void* sender, const Actions::ActionEventArgs& args) {
                LayerActionHappened(sender, args);
            }));
}

void LayeredNode::LayerActionHappened(void*, const Actions::ActionEventArgs& args) {
    if (args.GetAction()) Log(args.GetAction());
}

}  // namespace Corvanta::Diagrams::Layers
