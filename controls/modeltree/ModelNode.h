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
#include <cstddef>
#include <cstdint>
#include <iterator>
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

// One block of memory for a node and the lines it makes for itself at
// once.  A variable block and its four lines are made one after another
// and attached one after another; in one block the walks read adjacent
// lines instead of five heap blocks of five sizes, and building costs one
// allocation instead of five.  The block lives while anything placed in it
// does; what does not fit goes to the heap.  Its count is plain, as the
// tree is used on one thread.
class NodeArena {
public:
    // Holds the creator's share until it goes out of scope.
    class Hold {
    public:
        explicit Hold(std::size_t bytes) : arena_(Create(bytes)) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { arena_->Release(); }
        NodeArena* get() const noexcept { return arena_; }

    private:
        NodeArena* arena_;
    };

    // Room for the given bytes, or null when they do not fit; either way
    // the caller holds a share until it gives the memory back.
    void* Take(std::size_t bytes, std::size_t align) noexcept;
    // Room without a share, for memory of an object that lives in the
    // arena itself; null when it does not fit.
    void* Carve(std::size_t bytes, std::size_t align) noexcept;
    bool Owns(const void* p) const noexcept {
        const auto* at = static_cast<const unsigned char*>(p);
        return at >= Begin() && at < Begin() + size_;
    }
    void Release() noexcept;

private:
    // Small: the header shares the block's first line with the node.
    static constexpr std::size_t MaxBytes = 0xFFFF;
    static NodeArena* Create(std::size_t bytes);
    explicit NodeArena(std::uint16_t size) noexcept : size_(size) {}
    unsigned char* Begin() noexcept { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Begin() const noexcept { return reinterpret_cast<const unsigned char*>(this + 1); }

    std::uint32_t refs_ = 1;
    std::uint16_t used_ = 0;
    std::uint16_t size_;
};

template <class T>
class ArenaAllocator {
public:
    using value_type = T;
    explicit ArenaAllocator(NodeArena* arena) noexcept : arena_(arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : arena_(other.arena_) {}

    T* allocate(std::size_t n) {
        if (void* p = arena_->Take(n * sizeof(T), alignof(T))) return static_cast<T*>(p);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept {
        if (!arena_->Owns(p)) ::operator delete(p);
        arena_->Release();
    }
    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return arena_ == other.arena_;
    }

private:
    template <class U>
    friend class ArenaAllocator;
    NodeArena* arena_;
};

// The room a node made by MakeIn takes in an arena: the node and the
// shared pointer's count block (its table, two counts and the allocator).
template <class T>
inline constexpr std::size_t ArenaRoom =
    (sizeof(T) + 3 * sizeof(void*) + (alignof(T) > alignof(void*) ? alignof(T) : 0) + alignof(void*) - 1) &
    ~(alignof(void*) - 1);

// Nodes are made by Make, which runs Initialize on the complete object, so
// that a kind's constructor-time work may call virtual members of the most
// derived kind.  A kind that names the room it needs for itself and its own
// lines (ArenaBytes) is made in an arena of that size, which it is given
// (UseArena) for the time of its Initialize.
template <class T, class... A>
std::shared_ptr<T> MakeIn(NodeArena* arena, A&&... args) {
    std::shared_ptr<T> node = arena ? std::allocate_shared<T>(ArenaAllocator<T>(arena), std::forward<A>(args)...)
                                    : std::make_shared<T>(std::forward<A>(args)...);
    node->Initialize();
    return node;
}

template <class T, class... A>
std::shared_ptr<T> Make(A&&... args) {
    if constexpr (requires(T& t, NodeArena* a) {
                      T::ArenaBytes;
                      t.UseArena(a);
                  }) {
        const NodeArena::Hold arena(T::ArenaBytes);
        auto node = std::allocate_shared<T>(ArenaAllocator<T>(arena.get()), std::forward<A>(args)...);
        node->UseArena(arena.get());
        node->Initialize();
        node->UseArena(nullptr);
        return node;
    } else {
        return MakeIn<T>(nullptr, std::forward<A>(args)...);
    }
}

// The children of a node, held in the node itself: the storage is made on
// first need, so that counting and enumerating an empty collection allocate
// nothing.  A child is kept in a slot that does not move while the child
// stays; the positions are a list of slot numbers.  A child's Index lives in
// its slot, so a renumbering writes two small arrays of the parent instead
// of one line of every child, and an insertion moves plain numbers.
class ModelNodeCollection {
public:
    struct Slot {
        ModelNodePtr Node;
        // The child's Index (it may lag behind, see MultipleModelNode); on
        // a free slot the next free one, or -1.
        int Index = -1;
        // The child has stale positions of its own.
        bool Stale = false;
    };

    // The children in position order.
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = ModelNodePtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const ModelNodePtr*;
        using reference = const ModelNodePtr&;

        Iterator() = default;
        Iterator(const int* at, const Slot* slots) noexcept : at_(at), slots_(slots) {}
        reference operator*() const noexcept { return slots_[*at_].Node; }
        pointer operator->() const noexcept { return &slots_[*at_].Node; }
        Iterator& operator++() noexcept {
            ++at_;
            return *this;
        }
        Iterator operator++(int) noexcept {
            Iterator old = *this;
            ++at_;
            return old;
        }
        Iterator& operator--() noexcept {
            --at_;
            return *this;
        }
        Iterator operator--(int) noexcept {
            Iterator old = *this;
            --at_;
            return old;
        }
        bool operator==(const Iterator& other) const noexcept { return at_ == other.at_; }

    private:
        const int* at_ = nullptr;
        const Slot* slots_ = nullptr;
    };

    // The children without a copy: valid until the next change.
    class Range {
    public:
        Range(Iterator first, Iterator last, std::size_t size) noexcept : first_(first), last_(last), size_(size) {}
        Iterator begin() const noexcept { return first_; }
        Iterator end() const noexcept { return last_; }
        std::reverse_iterator<Iterator> rbegin() const noexcept { return std::reverse_iterator<Iterator>(last_); }
        std::reverse_iterator<Iterator> rend() const noexcept { return std::reverse_iterator<Iterator>(first_); }
        std::size_t size() const noexcept { return size_; }
        bool empty() const noexcept { return size_ == 0; }

    private:
        Iterator first_, last_;
        std::size_t size_;
    };

    ModelNodeCollection() = default;
    ModelNodeCollection(const ModelNodeCollection&) = delete;
    ModelNodeCollection& operator=(const ModelNodeCollection&) = delete;
    virtual ~ModelNodeCollection();
    int Count() const noexcept { return count_; }
    int Capacity() const noexcept { return capacity_; }
    // Makes the storage when there is none and the capacity is above 0.
    void SetCapacity(int capacity);
    void CopyTo(std::vector<ModelNodePtr>& target) const;
    Iterator begin() const noexcept { return {order_, slots_}; }
    Iterator end() const noexcept { return {order_ + count_, slots_}; }
    bool HasList() const noexcept { return capacity_ != 0; }
    // The children themselves, without a copy: valid until the next change.
    Range Items() const noexcept { return {begin(), end(), static_cast<std::size_t>(count_)}; }

    // The bytes of the storage for the given number of children.
    static constexpr std::size_t StorageBytes(int capacity) noexcept {
        return static_cast<std::size_t>(capacity) * (sizeof(Slot) + sizeof(int));
    }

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
    friend class ModelNode;
    friend class MultipleModelNode;

    // Room for one more child, so that placing it cannot fail.
    void Reserve();
    // A slot for a new child (a free one first); needs the room of Reserve.
    int AcquireSlot(ModelNodePtr node) noexcept;
    void ReleaseSlot(int slot) noexcept;
    // Empties the collection and gives its storage back.
    void Release() noexcept;
    // Storage that lives as long as the collection and is not freed with
    // it (memory of the owner's arena), for an empty collection without
    // storage of its own.
    void UseStorage(void* block, int capacity) noexcept;

    // One block holds the slots and, after them, the positions (the slot
    // of the child at each position): a collection costs one allocation.
    Slot* slots_ = nullptr;
    int* order_ = nullptr;
    int count_ = 0;
    // Slots made so far (taken or free), and room for how many.
    int slotCount_ = 0;
    int capacity_ = 0;
    int free_ = -1;
    // The storage is not the collection's to free.
    bool borrowed_ = false;

private:
    void Grow(int capacity);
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
    int Index() const noexcept;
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
    // Under a parent, the node's slot in the parent's collection; without
    // one, its Index (-1, or the last one it had when its parent went away).
    int place_ = -1;
    // A node with children: the lowest child position whose Index may be
    // out of date, or -1.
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
    // A line has nothing to renumber, so a renumbering passes lines by
    // without reading them.
    void OnUpdated() final {}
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
    // Gives an empty node without storage room for its children in the
    // arena it lives in (or on the heap without one).
    void PlaceChildren(NodeArena* arena, int capacity);

private:
    friend class ModelNode;
    void CheckUpdate();
    // Moves the children, in position order, out of a node being torn down.
    void TakeChildren(std::vector<ModelNodePtr>& into);

    SubCollection children_;
    std::optional<Argb> background_;
    std::optional<Argb> foreground_;
};

inline int ModelNode::Index() const noexcept {
    return parent_ ? parent_->children_.slots_[place_].Index : place_;
}

inline MultipleModelNode* ModelNode::AsMultiple() noexcept {
    return multiple_ ? static_cast<MultipleModelNode*>(this) : nullptr;
}

inline const MultipleModelNode* ModelNode::AsMultiple() const noexcept {
    return multiple_ ? static_cast<const MultipleModelNode*>(this) : nullptr;
}

}  // namespace Corvanta::ModelTree
