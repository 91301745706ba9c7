#pragma once
// The nodes of the model tree of the Equations page.  A node is either one
// line (SingleModelNode) or a node with children (MultipleModelNode); a node
// draws nothing itself but gives the view a display record: a line its text
// and colour, a node with children its indentation, padding and shading.
// Positions of children are renumbered lazily: a change records the lowest
// stale position, and the renumbering runs once the control's update
// bracket closes (at once outside a bracket).  Attaching, detaching,
// renumbering and tearing down walk the tree with explicit stacks, so deep
// name trees cost no deep recursion.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "basis/base/Event.h"

namespace Corvanta::ModelTree {

class ModelControl;
class ModelNode;
class MultipleModelNode;
using ModelNodePtr = std::shared_ptr<ModelNode>;

// A colour as 0xAARRGGBB.
using Argb = std::uint32_t;

namespace Colours {
inline constexpr Argb Black = 0xFF000000u;
inline constexpr Argb Green = 0xFF008000u;
inline constexpr Argb Blue = 0xFF0000FFu;
inline constexpr Argb Gray = 0xFF808080u;
inline constexpr Argb LightGray = 0xFFD3D3D3u;
inline constexpr Argb Orange = 0xFFFFA500u;
inline constexpr Argb Red = 0xFFFF0000u;
}  // namespace Colours

// The shading of a selected block.
struct ModelNodeBrushes {
    static constexpr Argb SelectionBrush = 0xFFE3F0FBu;
};

struct ModelNodeSelectionEventArgs {
    ModelNode* Node = nullptr;
};

// Nodes are made by Make, which runs Initialize on the complete object, so
// that a kind's constructor-time work may call virtual members of the most
// derived kind.
template <class T, class... A>
std::shared_ptr<T> Make(A&&... args) {
    auto node = std::make_shared<T>(std::forward<A>(args)...);
    node->Initialize();
    return node;
}

// The children of a node, held in the node itself: the storage is made on
// first need, so that counting and enumerating an empty collection allocate
// nothing, and a node's children lie side by side in one block.
class ModelNodeCollection {
public:
    using List = std::vector<ModelNodePtr>;

    virtual ~ModelNodeCollection() = default;
    int Count() const noexcept { return static_cast<int>(list_.size()); }
    int Capacity() const noexcept { return static_cast<int>(list_.capacity()); }
    // Makes the storage when there is none and the capacity is above 0.
    void SetCapacity(int capacity);
    void CopyTo(std::vector<ModelNodePtr>& target) const;
    List::const_iterator begin() const noexcept { return list_.begin(); }
    List::const_iterator end() const noexcept { return list_.end(); }
    bool HasList() const noexcept { return list_.capacity() != 0; }
    // The children themselves, without a copy: valid until the next change.
    const List& Items() const noexcept { return list_; }

    // -1 when the node is not a child here.
    virtual int IndexOf(const ModelNode& node) const = 0;
    // A position outside the list fails with an argument-out-of-range error
    // and changes nothing.
    virtual const ModelNodePtr& Item(int position) const = 0;
    virtual int Add(ModelNodePtr node) = 0;
    virtual void Insert(int position, ModelNodePtr node) = 0;
    virtual void RemoveAt(int position) = 0;
    virtual void Clear() = 0;
    // Moves one child; its own position raises nothing.
    virtual void ReIndex(int from, int to) = 0;

protected:
    List list_;
};

class ModelNode : public std::enable_shared_from_this<ModelNode> {
public:
    using Event = Base::Event<ModelNode&>;

    ModelNode() = default;
    ModelNode(const ModelNode&) = delete;
    ModelNode& operator=(const ModelNode&) = delete;
    virtual ~ModelNode() = default;

    ModelControl* GetModelControl() const noexcept { return control_; }
    MultipleModelNode* Parent() const noexcept { return parent_; }
    // May lag behind until the pending renumbering runs.
    int Index() const noexcept { return index_; }
    bool IsSelected() const noexcept { return selected_; }
    // On a node in no control, it becomes the selection once it is added
    // under an attached node.
    void SetIsSelected(bool value) noexcept { selected_ = value; }
    bool IsDisposed() const noexcept { return disposed_; }
    void Dispose() noexcept { disposed_ = true; }

    // Attaches (or, with null, detaches) the node and its whole subtree:
    // each node of it, parents first, gets OnModelControlChanging, the new
    // control and OnModelControlChanged.
    void SetModelControl(ModelControl* control);

    Event& ModelControlChanged() noexcept { return controlChanged_; }

    // The node as one with children, or none: a walk asks this of every
    // node, so it reads a field of the node instead of its type.
    MultipleModelNode* AsMultiple() noexcept;
    const MultipleModelNode* AsMultiple() const noexcept;

    virtual ModelNodeCollection& ContentNodes() = 0;
    // Refreshes what the node derives from the model; nothing here.
    virtual void Invalidate() {}
    // Called after the node's position may have been renumbered.
    virtual void OnUpdated() {}
    virtual void OnHierarchicalNodeSelectedChanged(const ModelNodeSelectionEventArgs&) {}
    // The text colour of the node and of everything below it.
    virtual void SetForeground(Argb brush) = 0;
    // A pointer press on the node (from the view, bubbling from the line
    // under the pointer up to the root); true when handled.
    virtual bool OnPressed() { return false; }

    // Used by Make.
    virtual void Initialize() {}

protected:
    virtual void OnModelControlChanging() {}
    virtual void OnModelControlChanged() { controlChanged_.Raise(*this); }
    // Tells the control that what the view shows of the node changed.
    void NotifyDisplayChanged() const;

private:
    friend class MultipleModelNode;

    ModelControl* control_ = nullptr;
    MultipleModelNode* parent_ = nullptr;
    int index_ = -1;
    // A node with children: the lowest child position whose Index may be
    // out of date, or -1.  Kept beside the node's own position, so that a
    // renumbering reads one line of each node it passes.
    int stale_ = -1;
    bool selected_ = false;
    bool disposed_ = false;
    bool multiple_ = false;
    Event controlChanged_;
};

// A node without children.
class SingleModelNode : public ModelNode {
public:
    // Always empty: Item, RemoveAt and ReIndex fail with an argument error,
    // Add and Insert with a not-supported error.
    class SubCollection final : public ModelNodeCollection {
    public:
        int IndexOf(const ModelNode&) const override { return -1; }
        const ModelNodePtr& Item(int position) const override;
        int Add(ModelNodePtr node) override;
        void Insert(int position, ModelNodePtr node) override;
        void RemoveAt(int position) override;
        void Clear() override {}
        void ReIndex(int from, int to) override;
    };

    ModelNodeCollection& ContentNodes() override;
    void SetForeground(Argb) override {}
};

class MultipleModelNode : public ModelNode {
public:
    // The children of one node; every change notifies the owner.
    class SubCollection final : public ModelNodeCollection {
    public:
        explicit SubCollection(MultipleModelNode& owner) : owner_(owner) {}
        MultipleModelNode& Owner() const noexcept { return owner_; }

        int IndexOf(const ModelNode& node) const override;
        const ModelNodePtr& Item(int position) const override;
        int Add(ModelNodePtr node) override;
        void Insert(int position, ModelNodePtr node) override;
        void RemoveAt(int position) override;
        // Removes from the last child down, inside one update bracket.
        void Clear() override;
        void ReIndex(int from, int to) override;

    private:
        friend class MultipleModelNode;
        MultipleModelNode& owner_;
    };

    explicit MultipleModelNode(int capacity = 0);
    // Tears the subtree down with an explicit stack.
    ~MultipleModelNode() override;

    // The collection that children of the node go into: its own, unless the
    // kind holds them in a part of its own (a composite's body).
    ModelNodeCollection& ContentNodes() override { return children_; }
    // The node's own children (those whose Parent it is).
    SubCollection& Children() noexcept { return children_; }
    const SubCollection& Children() const noexcept { return children_; }

    // The lowest child position whose Index may be out of date, or -1.
    int StalePosition() const noexcept { return stale_; }

    void BeginUpdate();
    void EndUpdate();

    // Passes the brush to every child, and to every child added later.
    void SetForeground(Argb brush) override;
    void OnUpdated() override;
    void OnHierarchicalNodeSelectedChanged(const ModelNodeSelectionEventArgs& e) override;

    // Display: children are indented by Tab, the node's area has a padding
    // on every side and is shaded while its background is set.
    virtual bool HasHighlighting() const { return false; }
    virtual int Tab() const { return 24; }
    virtual int Padding() const { return 0; }
    const std::optional<Argb>& Background() const noexcept { return background_; }

protected:
    virtual void OnNodeAdded(ModelNode& node, int position);
    virtual void OnNodeRemoved(ModelNode& node, int position);
    virtual void OnNodeReIndexed(ModelNode& node, int from, int to);
    void UpdateIndex(int position);

private:
    void CheckUpdate();

    SubCollection children_;
    std::optional<Argb> background_;
    std::optional<Argb> foreground_;
};

inline MultipleModelNode* ModelNode::AsMultiple() noexcept {
    return multiple_ ? static_cast<MultipleModelNode*>(this) : nullptr;
}

inline const MultipleModelNode* ModelNode::AsMultiple() const noexcept {
    return multiple_ ? static_cast<const MultipleModelNode*>(this) : nullptr;
}

}  // namespace Corvanta::ModelTree
