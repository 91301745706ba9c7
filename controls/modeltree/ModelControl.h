#pragma once
// The state of the control that shows a model tree (the view is the Qt
// layer's): its root, its navigator, its selection and its update counter.
// The navigator builds the tree from the name tree of an adapter server and
// keeps it in step; every node it makes lives in its adapter's context under
// the navigator as key, so one adapter tree can feed several navigators.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/adapters/AdapterNavigator.h"
#include "controls/modeltree/ModelNode.h"

namespace Corvanta::ModelTree {

// What the navigator asks of a named object that makes its own node (a name
// label of a diagram); the navigator does not know the kinds behind it.
class IModelNodeSource {
public:
    virtual ~IModelNodeSource() = default;
    virtual ModelNodePtr GetModelNode() = 0;
};

class ModelNavigator : public Names::Adapters::AdapterNavigator {
public:
    ModelNavigator() = default;
    // Forgets its nodes in the adapters' contexts.
    ~ModelNavigator() override;

    // The node of the server's entry adapter, or none.
    ModelNode* EntryNode() const noexcept { return entry_.get(); }
    const ModelNodePtr& EntryNodePtr() const noexcept { return entry_; }
    // The node that shows the target; none without a target or an adapter.
    ModelNode* GetNodeByTarget(Names::INamed* target) const;
    // The navigator's node of an adapter, or none.
    ModelNodePtr NodeOf(Names::Adapters::Adapter& adapter) const;

protected:
    void OnEntryChanging() override;
    void OnEntryChanged() override;
    void ReIndex(Names::Adapters::Adapter& adapter, int oldIndex, int newIndex) override;
    // Lines that show names follow the names themselves.
    void Rename(Names::Adapters::Adapter&, const Names::Name&, const Names::Name&) override {}
    void Initiate(Names::Adapters::Adapter& adapter) override;
    void InitiateRange(Names::Adapters::Adapter& parent,
                       const Names::Adapters::AdapterRange& range) override;
    void Release(Names::Adapters::Adapter& adapter) override;
    void ReleaseRange(Names::Adapters::Adapter& parent,
                      const Names::Adapters::AdapterRange& range) override;
    void Activate(Names::Adapters::Adapter& adapter) override;
    void ActivateRange(Names::Adapters::Adapter& parent,
                       const Names::Adapters::AdapterRange& range) override;
    void Deactivate(Names::Adapters::Adapter& adapter) override;
    void DeactivateRange(Names::Adapters::Adapter& parent,
                         const Names::Adapters::AdapterRange& range) override;

    // The node for an adapter's target: the node a node source makes, a
    // "module" section for a name space, else the line of the name.
    virtual ModelNodePtr Create(Names::Adapters::Adapter& adapter);

private:
    // An adapter's node and the collection of its parent's node; none for
    // the entry or an adapter without a node.
    struct Placed {
        ModelNodePtr Node;
        ModelNodeCollection* Nodes = nullptr;
    };
    Placed PlacedOf(Names::Adapters::Adapter& adapter) const;
    // The node kept in the adapter's context, without a copy; none for an
    // empty one.
    const ModelNodePtr* Find(Names::Adapters::Adapter& adapter) const;

    // The nodes made for a range, in its order, until the range is
    // activated: building activates each range right after its subtree is
    // made, and finding every node again through its adapter's context
    // reads a cold hash table per adapter.  Dropped whenever a context loses
    // or replaces a node outside a range.
    struct MadeRange {
        Names::Adapters::Adapter* Parent;
        std::vector<std::pair<Names::Adapters::Adapter*, ModelNode*>> Nodes;
    };
    std::vector<MadeRange> made_;

    ModelNodePtr entry_;
};

class ModelControl {
public:
    using PlainEvent = Base::Event<ModelControl&>;

    ModelControl();
    ModelControl(const ModelControl&) = delete;
    ModelControl& operator=(const ModelControl&) = delete;
    // Follows no server any more (the tree is emptied and every node
    // released), then drops the root.
    virtual ~ModelControl();

    // Creates the navigator (through the virtual factory) and attaches the
    // root; called by Make for the complete object.
    void Initialize();

    MultipleModelNode& RootNode() const noexcept { return *root_; }
    ModelNavigator& Navigator() const noexcept { return *navigator_; }

    ModelNode* SelectedNode() const noexcept { return selected_.get(); }
    void SetSelectedNode(ModelNode* node);
    PlainEvent& SelectedNodeChanged() noexcept { return selectedChanged_; }

    // Renumbering is deferred while the counter is above 0; nodes and the
    // navigator raise it directly, and EndUpdate lowers it.
    int UpdateCount() const noexcept { return updateCount_; }
    void IncrementUpdate() noexcept { ++updateCount_; }
    void EndUpdate();

    // How many renumbering passes ran (each one from the lowest stale
    // position down the tree).
    std::uint64_t RenumberingCount() const noexcept { return renumberings_; }

    // Raised whenever what the view shows changed (a text, a colour, a
    // shading, the structure); the view lays out again when it next paints.
    PlainEvent& DisplayChanged() noexcept { return displayChanged_; }
    void NotifyDisplayChanged();
    std::uint64_t DisplayVersion() const noexcept { return displayVersion_; }

protected:
    virtual std::unique_ptr<ModelNavigator> CreateNavigator();

private:
    friend class MultipleModelNode;
    void RunRenumbering();

    std::shared_ptr<MultipleModelNode> root_;
    std::unique_ptr<ModelNavigator> navigator_;
    Base::Subscription entryChanging_, entryChanged_, selectedDetached_;
    ModelNodePtr selected_;
    int updateCount_ = 0;
    std::uint64_t renumberings_ = 0;
    std::uint64_t displayVersion_ = 0;
    PlainEvent selectedChanged_, displayChanged_;
};

// A control made and initialised in one step.
template <class T = ModelControl, class... A>
std::unique_ptr<T> MakeControl(A&&... args) {
    auto control = std::make_unique<T>(std::forward<A>(args)...);
    control->Initialize();
    return control;
}

}  // namespace Corvanta::ModelTree
