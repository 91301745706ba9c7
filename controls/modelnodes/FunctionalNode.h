#pragma once
// An equation node that collects the input parameters of the links drawn
// into it: while it is attached to a model graph it follows every parameter
// link that ends at it, and a renamed reference parameter renames its use
// in the equation within the same undo step.
#include <vector>

#include "basis/parameters/ParameterSortedCollection.h"
#include "controls/modelnodes/EquationNode.h"
#include "controls/modelnodes/ParameterLinkNode.h"

namespace Corvanta::Diagrams::Nodes {

class FunctionalNode : public EquationNode {
public:
    class SubParameterList final : public Parameters::ParameterSortedList {
    public:
        explicit SubParameterList(FunctionalNode& node) noexcept : node_(node) {}

    protected:
        void OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) override;
        void OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) override;
        void OnParameterRenamed(Parameters::IParameter* parameter, const Names::NamePathPtr& oldName,
                                const Names::NamePathPtr& newName, int oldIndex, int newIndex) override;

    private:
        FunctionalNode& node_;
    };

    using EquationNode::EquationNode;
    ~FunctionalNode() override;

    // The relation from a parameter link to the node it ends at.
    static const Graphs::RelationDescriptor& LinkToNode();

    SubParameterList& InputParameters() noexcept { return inputs_; }
    const SubParameterList& InputParameters() const noexcept { return inputs_; }
    bool IsRegistered() const noexcept { return registered_; }
    // Only a link-to-node relation whose source is a parameter link.
    void Register(const Graphs::Relation& relation);
    void Unregister(const Graphs::Relation& relation);
    // A link's input parameter was replaced.
    void InputParameterChanged(Parameters::IParameter* oldParameter, Parameters::IParameter* newParameter);
    // A renamed reference parameter renames its use in the equation.
    void SynchronizeParameter(Parameters::IParameter* parameter, const Names::NamePathPtr& oldName,
                              const Names::NamePathPtr& newName);

protected:
    // The consistency check of the inputs against the equation; nothing here.
    virtual void ValidateInputParameters() {}
    void OnRelatedChanged(const Graphs::EventArgs& e) override;
    void OnAttachedChanging(const Graphs::EventArgs& e) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;
    void OnGraphDestroyed() noexcept override;

private:
    bool Validates() const { return registered_ && IsRelated(); }

    struct FollowedLink {
        const ParameterLinkNode* link;
        Base::Subscription inputChanged;
    };
    // Where the link is or would be among the followed ones.
    std::vector<FollowedLink>::iterator LinkSlot(const ParameterLinkNode* link);

    SubParameterList inputs_{*this};
    // Ordered by address: a node follows a few links, a stock perhaps
    // thousands, and a tree node per link cost a block each.
    std::vector<FollowedLink> links_;
    bool registered_ = false;
};

}  // namespace Corvanta::Diagrams::Nodes
