/*
 * Keeps a node's input parameters in step with the links that end at it. Attaching to a model
 * graph registers the relations already there, and later ones come and go through the relation
 * handlers until the node is detached or its graph destroyed. Each followed link is subscribed to,
 * so a replaced input passes straight into the sorted input list. That list calls back into the
 * node, which renames the parameter in the equation and validates, but only while the node is
 * registered and related.
 */
#include "controls/modelnodes/FunctionalNode.h"

#include <algorithm>
#include <functional>

#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Nodes {

namespace {
// A parameter as the list files it: a node shares the node's ownership.
Parameters::ParameterPtr Held(Parameters::IParameter* parameter) {
    if (auto* node = dynamic_cast<Graphs::Node*>(parameter)) return {node->shared_from_this(), parameter};
    // The pointer is set but owns nothing, so a parameter that is no node must be kept alive
    // elsewhere.
    return {std::shared_ptr<Parameters::IParameter>(), parameter};
}
}  // namespace

FunctionalNode::~FunctionalNode() = default;

const Graphs::RelationDescriptor& FunctionalNode::LinkToNode() {
    static const Graphs::RelationDescriptor d = Graphs::RelationDescriptor::NewManyToOne(
        Graphs::RelationType::Association, "Corvanta.SFM.LinkToNode");
    return d;
}

void FunctionalNode::Register(const Graphs::Relation& relation) {
    if (!(relation.Descriptor == LinkToNode())) return;
    auto* link = dynamic_cast<ParameterLinkNode*>(relation.Source);
    if (link == nullptr) return;
    const auto at = LinkSlot(link);
    // A link already followed is left alone, so it gets no second subscription and its input is
    // not added again.
    if (at != links_.end() && at->link == link) return;
    // Subscribing leaves links_ alone, so the slot found stays good.
    Base::Subscription inputChanged = link->InputParameterChanged().Subscribe(
        [this](ParameterLinkNode&, const ParameterLinkNode::ParameterChange& e) {
            InputParameterChanged(e.OldParameter, e.NewParameter);
        });
    links_.insert(at, FollowedLink{link, std::move(inputChanged)});
    if (Parameters::IParameter* input = link->InputParameter()) inputs_.Add(Held(input));
}

std::vector<FunctionalNode::FollowedLink>::iterator FunctionalNode::LinkSlot(const ParameterLinkNode* link) {
    // Finds the first entry not below the link: with links at 0x10 and 0x30, looking for 0x20
    // gives the slot of 0x30. Callers must therefore compare the entry found. std::less orders
    // pointers to unrelated objects, which a plain < does not guarantee.
    return std::lower_bound(links_.begin(), links_.end(), link, [](const FollowedLink& f, const ParameterLinkNode* l) {
        return std::less<const ParameterLinkNode*>()(f.link, l);
    });
}

void FunctionalNode::Unregister(const Graphs::Relation& relation) {
    if (!(relation.Descriptor == LinkToNode())) return;
    auto* link = dynamic_cast<ParameterLinkNode*>(relation.Source);
    if (link == nullptr) return;
    auto at = LinkSlot(link);
    if (at == links_.end() || at->link != link) return;
    {
        // Left once the list is whole again.
        FollowedLink dropped = std::move(*at);
        links_.erase(at);
    }
    // InputParameterChanged keeps the list at the link's current input, so that is the one to take
    // out.
    if (Parameters::IParameter* input = link->InputParameter()) inputs_.Remove(input);
}

void FunctionalNode::InputParameterChanged(Parameters::IParameter* oldParameter,
                                           Parameters::IParameter* newParameter) {
    // Either side may be null: a change from A to null only removes A, one from null to B only
    // adds B.
    if (oldParameter != nullptr) inputs_.Remove(oldParameter);
    if (newParameter != nullptr) inputs_.Add(Held(newParameter));
}

void FunctionalNode::SynchronizeParameter(Parameters::IParameter* parameter, const Names::NamePathPtr& oldName,
                                          const Names::NamePathPtr& newName) {
    if (!IsInteractive() || Equation() == nullptr ||
        dynamic_cast<Parameters::IReferenceParameter*>(parameter) == nullptr)
        return;
    StartAction(EquationNodeTexts::Texts().Text("synchronizing"), true);
    Equation()->RenameParameter(oldName, newName);
    CompleteAction();
}

void FunctionalNode::OnRelatedChanged(const Graphs::EventArgs& e) {
    EquationNode::OnRelatedChanged(e);
    // Inputs gathered before the node was related were not validated, so they are checked here.
    if (Validates()) ValidateInputParameters();
}

void FunctionalNode::OnAttachedChanging(const Graphs::EventArgs& e) {
    EquationNode::OnAttachedChanging(e);
    // IsAttached() still gives the state before the change, so true means the node is leaving; its
    // links stay followed until OnAttachedChanged.
    if (IsAttached() || !IsOnModelGraph()) return;
    for (const Graphs::Relation& relation : Relations().ToArray()) Register(relation);
    // Set after the loop, so the inputs added by it do not each start a validation.
    registered_ = true;
}

void FunctionalNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    EquationNode::OnAttachedChanged(e);
    if (!registered_ || IsAttached()) return;
    // Cleared first, so Validates() is false while the inputs are taken out one by one.
    registered_ = false;
    for (const Graphs::Relation& relation : Relations().ToArray()) Unregister(relation);
}

// The inputs share their nodes' ownership, which keeps a node that went
// from the graph alive as long as a followed link still names it; two nodes
// linked both ways would keep each other once the graph is gone.
void FunctionalNode::OnGraphDestroyed() noexcept {
    EquationNode::OnGraphDestroyed();
    if (!registered_) return;
    registered_ = false;
    // The subscriptions go before the inputs, so no link can report a change into a list being
    // emptied.
    links_.clear();
    inputs_.Clear();
}

void FunctionalNode::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    EquationNode::OnRelationAdded(e);
    if (registered_) Register(e.GetRelation());
}

void FunctionalNode::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    EquationNode::OnRelationRemoved(e);
    if (registered_) Unregister(e.GetRelation());
}

void FunctionalNode::SubParameterList::OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) {
    ParameterSortedList::OnParameterAdded(parameter, index);
    if (node_.Validates()) node_.ValidateInputParameters();
}

void FunctionalNode::SubParameterList::OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) {
    ParameterSortedList::OnParameterRemoved(parameter, index);
    if (node_.Validates()) node_.ValidateInputParameters();
}

void FunctionalNode::SubParameterList::OnParameterRenamed(Parameters::IParameter* parameter,
                                                          const Names::NamePathPtr& oldName,
                                                          const Names::NamePathPtr& newName, int oldIndex,
                                                          int newIndex) {
    ParameterSortedList::OnParameterRenamed(parameter, oldName, newName, oldIndex, newIndex);
    if (!node_.Validates()) return;
    // The equation takes the new name before the validation, which would otherwise compare renamed
    // inputs with the old text.
    node_.SynchronizeParameter(parameter, oldName, newName);
    node_.ValidateInputParameters();
}

}  // namespace Corvanta::Diagrams::Nodes
