/*
 * Handles flows that are copied while a stock at one of their ends is not. Copy decides which ends
 * need a cloud, builds the flow's copy and the clouds at once, and stores them in a Values object
 * shared by two queued operations. The prepended operation enters the copy, its clouds and its
 * relations into the results; the appended one takes a cloud out again if its stock has turned up
 * among the copies by then.
 */
#include "controls/sfm/FlowCopyingTracer.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "controls/sfm/BoundaryNode.h"
#include "diagrams/graph/NodeFactory.h"

namespace Corvanta::SFM {

using Graphs::Node;
using Graphs::NodePtr;
using Graphs::Relation;

namespace {

// The level relation of the flow by that descriptor, with its stock, when
// the stock stays behind.
std::optional<Relation> LeftBehind(const Node& flow, const Graphs::RelationDescriptor& descriptor,
                                   const Graphs::NodeIndicator& indicator) {
    auto r = FlowCopyingTracer::FindRelationByDescriptor(flow.Relations(), descriptor);
    // The flow must be the source of the relation, since the relation built to replace it also
    // runs from the flow to the cloud.
    if (!r || r->Source != &flow || r->Target == nullptr) return std::nullopt;
    if (Graphs::CopyingTracer::IsAggregationCopyable(indicator, *r->Target)) return std::nullopt;
    return r;
}

}  // namespace

std::optional<Relation> FlowCopyingTracer::FindRelationByDescriptor(const Graphs::RelationCollection& relations,
                                                                    const Graphs::RelationDescriptor& descriptor) {
    for (const Relation& r : relations)
        if (r.Descriptor == descriptor) return r;
    return std::nullopt;
}

NodePtr FlowCopyingTracer::Substitute(const Node& stock) {
    // Only a rectangle node counts as a stock here, because its bounds are needed to place the
    // cloud.
    const auto* level = dynamic_cast<const Nodes::RectangleNode*>(&stock);
    if (level == nullptr) throw Base::InvalidOperationException("A flow end to substitute is no stock");
    NodePtr cloud = BoundaryNodeEntity::Kind().Create();
    auto& boundary = dynamic_cast<BoundaryNode&>(*cloud);
    const Geometric::Size size = boundary.DefaultSize();
    // Half the difference in size is the offset. A stock at left 100 and 75 wide gives a 25 wide
    // cloud the left edge 100 + (75 - 25) / 2 = 125. For a stock smaller than the cloud the offset
    // is negative, which still centres it.
    boundary.SetRectangle(level->Left() + (level->Width() - size.Width) / 2,
                          level->Top() + (level->Height() - size.Height) / 2, size.Width, size.Height);
    return cloud;
}

bool FlowCopyingTracer::Copy(Graphs::ICopyingContext& context, const Graphs::NodeIndicator& indicator, Node& node) {
    if (dynamic_cast<FlowNode*>(&node) == nullptr) return true;
    auto values = std::make_shared<Values>();
    values->FromLevel = LeftBehind(node, FlowNode::FlowFromLevel(), indicator);
    values->ToLevel = LeftBehind(node, FlowNode::FlowToLevel(), indicator);
    // With no end to substitute, nothing is queued or ignored, and the flow is left to the
    // ordinary copying.
    if (!values->FromLevel && !values->ToLevel) return true;

    values->Flow = &node;
    // Only the contents are copied here. The relations have to wait for the prepended operation,
    // which can look up the copies of the nodes at their other ends.
    values->Copy = node.Factory().Create();
    values->Copy->UnsafeCopyContents(node);
    if (values->FromLevel) {
        values->FromCloud = Substitute(*values->FromLevel->Target);
        // The relation holds bare pointers; the copy and the cloud stay alive through the node
        // pointers in the same Values object.
        values->FromBoundary = Relation(FlowNode::FlowFromBoundary(), values->Copy.get(), values->FromCloud.get());
    }
    if (values->ToLevel) {
        values->ToCloud = Substitute(*values->ToLevel->Target);
        values->ToBoundary = Relation(FlowNode::FlowToBoundary(), values->Copy.get(), values->ToCloud.get());
    }
    context.Prepend(std::make_shared<PrependingOperation>(values));
    context.Append(std::make_shared<AppendingOperation>(values));
    // Without this, another tracer could still handle the level relation that the cloud relation
    // replaces.
    if (values->FromLevel) context.Ignore(*values->FromLevel);
    if (values->ToLevel) context.Ignore(*values->ToLevel);
    return true;
}

void FlowCopyingTracer::PrependingOperation::Apply(Graphs::NodeCopies& copies, std::vector<Relation>& relations) {
    const Values& v = *values_;
    if (copies.Contains(*v.Flow)) throw Base::InvalidOperationException("The flow has been copied already");
    copies.Add(*v.Flow, v.Copy);
    for (const Relation& r : v.Flow->Relations()) {
        if ((v.FromLevel && r == *v.FromLevel) || (v.ToLevel && r == *v.ToLevel)) continue;
        // The flow's own end becomes the new copy, and the other end is looked up. A null result
        // means that node has no copy at this point, and the relation is left out.
        Node* source = r.Source == v.Flow ? v.Copy.get() : copies.CopyOf(*r.Source);
        Node* target = r.Target == v.Flow ? v.Copy.get() : copies.CopyOf(*r.Target);
        if (source != nullptr && target != nullptr) relations.emplace_back(r.Descriptor, source, target);
    }
    if (v.FromBoundary) {
        // A cloud has no original, so it is entered as its own key. AppendingOperation removes it
        // by that same key.
        copies.Add(*v.FromCloud, v.FromCloud);
        relations.push_back(*v.FromBoundary);
    }
    if (v.ToBoundary) {
        copies.Add(*v.ToCloud, v.ToCloud);
        relations.push_back(*v.ToBoundary);
    }
}

void FlowCopyingTracer::AppendingOperation::Apply(Graphs::NodeCopies& copies, std::vector<Relation>& relations) {
    const Values& v = *values_;
    auto drop = [&](const std::optional<Relation>& level, const std::optional<Relation>& boundary,
                    const NodePtr& cloud) {
        // Level, boundary and cloud are set together in Copy, so testing the level covers the
        // other two. An end that was never substituted stops here as well.
        if (!level || !copies.Contains(*level->Target)) return;
        copies.Remove(*cloud);
        std::erase(relations, *boundary);
    };
    drop(v.FromLevel, v.FromBoundary, v.FromCloud);
    drop(v.ToLevel, v.ToBoundary, v.ToCloud);
}

}  // namespace Corvanta::SFM
