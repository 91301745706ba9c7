#pragma once
// A connectable node that occupies an axis-aligned rectangle.  Every change
// of the rectangle is announced before and after with the changed member,
// is undoable, and is saved as the "rectangle" element.  A whole drag is
// one pair of undo records (MoveUpdate, MoveCommit) rather than one change
// per pointer step, and the spatial index sees the node at its new bounds
// once, at the end.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "basis/actions/Action.h"
#include "controls/nodes/BasicNode.h"
#include "diagrams/geometric/MovingTarget.h"

namespace Corvanta::Diagrams::Nodes {

// Bit flags of the changed fields.
enum class RectangleNodeMember : std::int32_t {
    Left = 1,
    Top = 2,
    Location = 3,
    Width = 4,
    Height = 8,
    Size = 12,
    Rectangle = 15,
};
// "Left", "Location"...; any other value as its number.
std::string ToString(RectangleNodeMember member);

// Bit flags of the side on which a node lies relative to the rectangle node
// that composes it.
enum class RectangleNodeOrientation : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Above = 4,
    Below = 8,
};

class RectangleNode;

namespace RectangleNodeLogging {

// The change action of one member: old and new values of the member's
// fields (the others are left at zero).  The logger merges the record taken
// after a change into the one taken before it.
class Change : public Actions::Action {
public:
    Change(RectangleNode& node, RectangleNodeMember member, bool isNew);

    RectangleNodeMember Member() const noexcept { return member_; }
    bool HasOld() const noexcept { return hasOld_; }
    bool HasNew() const noexcept { return hasNew_; }
    // Left, Top, Width, Height.
    const Geometric::Rect& OldValue() const noexcept { return old_; }
    const Geometric::Rect& NewValue() const noexcept { return new_; }

    void Undo() override;
    void Redo() override;
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override;

private:
    void Apply(const Geometric::Rect& value);

    std::weak_ptr<RectangleNode> node_;
    RectangleNodeMember member_;
    Geometric::Rect old_, new_;
    bool hasOld_ = false;
    bool hasNew_ = false;
};

// One class per member, so that only records of the same member merge.
template <RectangleNodeMember M>
class ChangeOf final : public Change {
public:
    ChangeOf(RectangleNode& node, bool isNew) : Change(node, M, isNew) {}
    bool CanInclude(const Actions::IAction& next) const override {
        return dynamic_cast<const ChangeOf*>(&next) != nullptr && Change::CanInclude(next);
    }
};

using LeftChanging = ChangeOf<RectangleNodeMember::Left>;
using TopChanging = ChangeOf<RectangleNodeMember::Top>;
using WidthChanging = ChangeOf<RectangleNodeMember::Width>;
using HeightChanging = ChangeOf<RectangleNodeMember::Height>;
using LocationChanging = ChangeOf<RectangleNodeMember::Location>;
using SizeChanging = ChangeOf<RectangleNodeMember::Size>;
using RectangleChanging = ChangeOf<RectangleNodeMember::Rectangle>;

}  // namespace RectangleNodeLogging

class RectangleNode : public ConnectableNode {
public:
    using ChangeEvent = Base::Event<RectangleNode&, RectangleNodeMember>;
    using ConnectableNode::ConnectableNode;

    ChangeEvent& RectangleNodeChanging() noexcept { return changing_; }
    ChangeEvent& RectangleNodeChanged() noexcept { return changed_; }

    double Left() const noexcept { return left_; }
    double Top() const noexcept { return top_; }
    double Width() const noexcept { return width_; }
    double Height() const noexcept { return height_; }
    Geometric::Point Location() const noexcept { return {left_, top_}; }
    Geometric::Size Size() const noexcept { return {width_, height_}; }
    Geometric::Rect Rectangle() const noexcept { return {left_, top_, width_, height_}; }

    // Each does nothing when the fields it changes already hold the values.
    void SetLeft(double left);
    void SetTop(double top);
    void SetWidth(double width);
    void SetHeight(double height);
    void SetLocation(Geometric::Point location);
    void SetSize(Geometric::Size size);
    void SetRectangle(double left, double top, double width, double height);

    // The centre rounded to whole units, halves to even.
    Geometric::Point Center() const noexcept;
    void SetCenter(Geometric::Point center);

    // Where this node lies against the first rectangle node that composes it.
    RectangleNodeOrientation GetOrientation() const;

    virtual Geometric::Size DefaultSize() const { return {0, 0}; }

    void WriteContents(Xml::XmlWriter& writer) const override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    // The source must be a rectangle node (InvalidCastException).
    void UnsafeCopyContents(const Graphs::Node& source) override;

    class SubGeometricComponent;

    // The undo records of a drag (see NodeMovingTarget).
    class MoveUpdate;
    class MoveCommit;
    struct MoveRecords;

protected:
    void OnConstructed() override;
    virtual void OnRectangleNodeChanged(RectangleNodeMember member) {
        changed_.Raise(*this, member);
    }
    // True once while a move reports itself (ReportMove): the component was
    // reallocated for the rectangle as it still is, so a kind that
    // reallocates on every change need not do it again.  A change of the
    // rectangle meanwhile takes it back.
    bool TakeMoveAllocation() noexcept { return std::exchange(moveAllocated_, false); }
    // Log the record before and after a change while the graph records;
    // a member outside the table: InvalidOperationException.
    void LogRectangleNodeChanging(RectangleNodeMember member);
    void LogRectangleNodeChanged(RectangleNodeMember member);

private:
    friend class RectangleNodeLogging::Change;

    void Change(RectangleNodeMember member, const Geometric::Rect& value);
    void LogChange(RectangleNodeMember member, bool isNew);
    void StoreLocation(Geometric::Point p) noexcept {
        left_ = p.X;
        top_ = p.Y;
    }
    // Reports the new location of a move once the component has been
    // reallocated for it: one reallocation per moved node, so that its
    // drawing and the routes of its links are made once, not twice.
    void ReportMove();

    ChangeEvent changing_, changed_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool moveAllocated_ = false;
};

// Lets the diagram drag the node: only the target follows the pointer; the
// node is changed at Update and finished at Commit.
class RectangleNode::SubGeometricComponent : public ConnectableNode::SubGeometricComponent,
                                             public Geometric::IMovable {
public:
    explicit SubGeometricComponent(RectangleNode& node);
    ~SubGeometricComponent() override;
    Geometric::IMovingTarget& Mover() override;

    class NodeMovingTarget;

private:
    RectangleNode* node_;
    std::unique_ptr<NodeMovingTarget> mover_;
};

// The graph's logging, suspended between the two records of a drag while
// they are undone or redone.  It is released by the record that closes the
// pair, when the opening step fails, and at the latest when the records are
// dropped: a group whose undo stops half-way cannot leave it suspended.
class MoveSuspension {
public:
    explicit MoveSuspension(RectangleNode& node) : node_(node.weak_from_this()) {}
    MoveSuspension(const MoveSuspension&) = delete;
    MoveSuspension& operator=(const MoveSuspension&) = delete;
    ~MoveSuspension() { Release(); }
    void Hold();
    void Release() noexcept;
    bool IsHeld() const noexcept { return held_; }

private:
    std::weak_ptr<Graphs::Node> node_;
    bool held_ = false;
};

class RectangleNode::SubGeometricComponent::NodeMovingTarget : public Geometric::MovingTarget {
public:
    NodeMovingTarget(RectangleNode& node, SubGeometricComponent& component)
        : node_(&node), component_(&component) {}
    Geometric::Point OldLocation() const noexcept { return old_; }

protected:
    void OnPhaseChanged() override;

private:
    RectangleNode* node_;
    SubGeometricComponent* component_;
    Geometric::Point old_;
    // The records of the drag under way, from its Update to its Commit.
    std::shared_ptr<MoveRecords> pair_;
};

// The two records of a drag share their suspension, which the pair's block
// holds (MoveRecords); the log holds each record as a handle on the block.
class RectangleNode::MoveUpdate final : public Actions::Action {
public:
    MoveUpdate(RectangleNode& node, Geometric::Point location, MoveSuspension& pair)
        : node_(std::static_pointer_cast<RectangleNode>(node.shared_from_this())),
          location_(location), pair_(&pair) {}
    Geometric::Point Location() const noexcept { return location_; }
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "MoveUpdate"; }

private:
    std::weak_ptr<RectangleNode> node_;
    Geometric::Point location_;
    MoveSuspension* pair_;
};

class RectangleNode::MoveCommit final : public Actions::Action {
public:
    MoveCommit(RectangleNode& node, Geometric::Point location, MoveSuspension& pair)
        : node_(std::static_pointer_cast<RectangleNode>(node.shared_from_this())),
          location_(location), pair_(&pair) {}
    Geometric::Point Location() const noexcept { return location_; }
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "MoveCommit"; }

private:
    std::weak_ptr<RectangleNode> node_;
    Geometric::Point location_;
    MoveSuspension* pair_;
};

// One heap block for a drag's records and their suspension: a drag commit
// logs a pair for every moved node.  The suspension ends with the block,
// when the log has dropped both records.
struct RectangleNode::MoveRecords {
    explicit MoveRecords(RectangleNode& node) : pair(node) {}
    MoveSuspension pair;
    std::optional<MoveUpdate> update;
    std::optional<MoveCommit> commit;
};

}  // namespace Corvanta::Diagrams::Nodes
