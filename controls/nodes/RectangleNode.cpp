#include "controls/nodes/RectangleNode.h"

#include <cmath>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayerXml.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Nodes {

namespace {

bool IsMember(RectangleNodeMember m) noexcept {
    switch (m) {
        case RectangleNodeMember::Left:
        case RectangleNodeMember::Top:
        case RectangleNodeMember::Location:
        case RectangleNodeMember::Width:
        case RectangleNodeMember::Height:
        case RectangleNodeMember::Size:
        case RectangleNodeMember::Rectangle:
            return true;
    }
    return false;
}

bool Has(RectangleNodeMember m, RectangleNodeMember field) noexcept {
    return (static_cast<std::int32_t>(m) & static_cast<std::int32_t>(field)) != 0;
}

// The member's fields of value; the others zero.
Geometric::Rect Fields(RectangleNodeMember m, const Geometric::Rect& value) noexcept {
    return {Has(m, RectangleNodeMember::Left) ? value.X : 0,
            Has(m, RectangleNodeMember::Top) ? value.Y : 0,
            Has(m, RectangleNodeMember::Width) ? value.Width : 0,
            Has(m, RectangleNodeMember::Height) ? value.Height : 0};
}

bool SameFields(RectangleNodeMember m, const Geometric::Rect& a, const Geometric::Rect& b) noexcept {
    return (!Has(m, RectangleNodeMember::Left) || a.X == b.X) &&
           (!Has(m, RectangleNodeMember::Top) || a.Y == b.Y) &&
           (!Has(m, RectangleNodeMember::Width) || a.Width == b.Width) &&
           (!Has(m, RectangleNodeMember::Height) || a.Height == b.Height);
}

}  // namespace

std::string ToString(RectangleNodeMember member) {
    switch (member) {
        case RectangleNodeMember::Left: return "Left";
        case RectangleNodeMember::Top: return "Top";
        case RectangleNodeMember::Location: return "Location";
        case RectangleNodeMember::Width: return "Width";
        case RectangleNodeMember::Height: return "Height";
        case RectangleNodeMember::Size: return "Size";
        case RectangleNodeMember::Rectangle: return "Rectangle";
    }
    return std::to_string(static_cast<std::int32_t>(member));
}

// ---- change actions ----

namespace RectangleNodeLogging {

Change::Change(RectangleNode& node, RectangleNodeMember member, bool isNew)
    : node_(std::static_pointer_cast<RectangleNode>(node.shared_from_this())), member_(member) {
    const Geometric::Rect value = Fields(member, node.Rectangle());
    if (isNew) {
        new_ = value;
        hasNew_ = true;
    } else {
        old_ = value;
        hasOld_ = true;
    }
}

void Change::Undo() {
    Action::Undo();
    if (hasOld_) Apply(old_);
}

void Change::Redo() {
    Action::Redo();
    if (hasNew_) Apply(new_);
}

void Change::Apply(const Geometric::Rect& value) {
    auto node = node_.lock();
    if (!node) return;
    Actions::LoggingSuspension suspended(*node);
    Geometric::Rect r = node->Rectangle();
    if (Has(member_, RectangleNodeMember::Left)) r.X = value.X;
    if (Has(member_, RectangleNodeMember::Top)) r.Y = value.Y;
    if (Has(member_, RectangleNodeMember::Width)) r.Width = value.Width;
    if (Has(member_, RectangleNodeMember::Height)) r.Height = value.Height;
    node->Change(member_, r);
}

bool Change::CanInclude(const Actions::IAction& next) const {
    // Only the record taken after the change merges in: once it holds the
    // new value, the next setting is an action of its own.
    const auto* other = dynamic_cast<const Change*>(&next);
    return !hasNew_ && other != nullptr && other->member_ == member_ && !other->node_.owner_before(node_) &&
           !node_.owner_before(other->node_);
}

void Change::Include(Actions::IAction& next) {
    const auto& other = dynamic_cast<const Change&>(next);
    new_ = other.new_;
    hasNew_ = other.hasNew_;
}

bool Change::IsEmpty() const {
    return hasOld_ && hasNew_ && SameFields(member_, old_, new_);
}

}  // namespace RectangleNodeLogging

// ---- the node ----

void RectangleNode::OnConstructed() {
    ConnectableNode::OnConstructed();
    const Geometric::Size size = DefaultSize();
    left_ = 0;
    top_ = 0;
    width_ = size.Width;
    height_ = size.Height;
}

void RectangleNode::SetLeft(double left) {
    Change(RectangleNodeMember::Left, {left, top_, width_, height_});
}
void RectangleNode::SetTop(double top) {
    Change(RectangleNodeMember::Top, {left_, top, width_, height_});
}
void RectangleNode::SetWidth(double width) {
    Change(RectangleNodeMember::Width, {left_, top_, width, height_});
}
void RectangleNode::SetHeight(double height) {
    Change(RectangleNodeMember::Height, {left_, top_, width_, height});
}
void RectangleNode::SetLocation(Geometric::Point p) {
    Change(RectangleNodeMember::Location, {p.X, p.Y, width_, height_});
}
void RectangleNode::SetSize(Geometric::Size s) {
    Change(RectangleNodeMember::Size, {left_, top_, s.Width, s.Height});
}
void RectangleNode::SetRectangle(double left, double top, double width, double height) {
    Change(RectangleNodeMember::Rectangle, {left, top, width, height});
}

void RectangleNode::Change(RectangleNodeMember member, const Geometric::Rect& value) {
    if (left_ == value.X && top_ == value.Y && width_ == value.Width && height_ == value.Height)
        return;
    moveAllocated_ = false;
    changing_.Raise(*this, member);
    LogRectangleNodeChanging(member);
    left_ = value.X;
    top_ = value.Y;
    width_ = value.Width;
    height_ = value.Height;
    LogRectangleNodeChanged(member);
    OnRectangleNodeChanged(member);
}

void RectangleNode::ReportMove() {
    struct Take {
        bool& allocated;
        ~Take() { allocated = false; }
    } take{moveAllocated_};
    moveAllocated_ = true;
    OnRectangleNodeChanged(RectangleNodeMember::Location);
}

void RectangleNode::LogRectangleNodeChanging(RectangleNodeMember member) { LogChange(member, false); }
void RectangleNode::LogRectangleNodeChanged(RectangleNodeMember member) { LogChange(member, true); }

void RectangleNode::LogChange(RectangleNodeMember member, bool isNew) {
    if (!IsMember(member))
        throw Base::InvalidOperationException("Invalid rectangle member: " + ToString(member));
    if (!IsRecording()) return;
    using namespace RectangleNodeLogging;
    std::shared_ptr<Actions::IAction> action;
    switch (member) {
        case RectangleNodeMember::Left: action = std::make_shared<LeftChanging>(*this, isNew); break;
        case RectangleNodeMember::Top: action = std::make_shared<TopChanging>(*this, isNew); break;
        case RectangleNodeMember::Width: action = std::make_shared<WidthChanging>(*this, isNew); break;
        case RectangleNodeMember::Height:
            action = std::make_shared<HeightChanging>(*this, isNew);
            break;
        case RectangleNodeMember::Location:
            action = std::make_shared<LocationChanging>(*this, isNew);
            break;
        case RectangleNodeMember::Size: action = std::make_shared<SizeChanging>(*this, isNew); break;
        case RectangleNodeMember::Rectangle:
            action = std::make_shared<RectangleChanging>(*this, isNew);
            break;
    }
    Log(std::move(action));
}

Geometric::Point RectangleNode::Center() const noexcept {
    return {std::nearbyint(left_ + 0.5 * width_), std::nearbyint(top_ + 0.5 * height_)};
}

void RectangleNode::SetCenter(Geometric::Point c) {
    SetLocation({std::nearbyint(c.X - 0.5 * width_), std::nearbyint(c.Y - 0.5 * height_)});
}

RectangleNodeOrientation RectangleNode::GetOrientation() const {
    for (const Graphs::Relation& r : Relations()) {
        if (r.Descriptor.Type() != Graphs::RelationType::Composition || r.Target != this) continue;
        const auto* q = dynamic_cast<const RectangleNode*>(r.Source);
        if (q == nullptr) continue;
        std::int32_t o = 0;
        if (left_ >= q->left_ + q->width_)
            o |= static_cast<std::int32_t>(RectangleNodeOrientation::Right);
        else if (q->left_ >= left_ + width_)
            o |= static_cast<std::int32_t>(RectangleNodeOrientation::Left);
        if (top_ >= q->top_ + q->height_)
            o |= static_cast<std::int32_t>(RectangleNodeOrientation::Below);
        else if (q->top_ >= top_ + height_)
            o |= static_cast<std::int32_t>(RectangleNodeOrientation::Above);
        return static_cast<RectangleNodeOrientation>(o);
    }
    return RectangleNodeOrientation::None;
}

void RectangleNode::WriteContents(Xml::XmlWriter& writer) const {
    ConnectableNode::WriteContents(writer);
    writer.WriteStartElement("rectangle");
    Layers::LayerXml::WritePoint(writer, "p", {left_, top_});
    Layers::LayerXml::WriteSize(writer, "dp", {width_, height_});
    writer.WriteEndElement();
}

bool RectangleNode::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("rectangle")) return ConnectableNode::ReadInnerContents(reader);
    Layers::LayerXml::Once once;
    Layers::LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name == "p") {
            if (!once.Take(name)) return;
            const Utils::PointD p = Layers::LayerXml::ReadPoint(r);
            left_ = p.X;
            top_ = p.Y;
        } else if (name == "dp") {
            if (!once.Take(name)) return;
            // Negative sizes are kept: an older file must stay readable.
            const Utils::SizeD s = Layers::LayerXml::ReadSize(r);
            width_ = s.Width;
            height_ = s.Height;
        }
    });
    return true;
}

void RectangleNode::UnsafeCopyContents(const Graphs::Node& source) {
    const auto* other = dynamic_cast<const RectangleNode*>(&source);
    if (other == nullptr)
        throw Base::InvalidCastException("A rectangle node can only be copied from a rectangle node.");
    ConnectableNode::UnsafeCopyContents(source);
    left_ = other->left_;
    top_ = other->top_;
    width_ = other->width_;
    height_ = other->height_;
}

// ---- moving ----

RectangleNode::SubGeometricComponent::SubGeometricComponent(RectangleNode& node)
    : ConnectableNode::SubGeometricComponent(node), node_(&node) {}

RectangleNode::SubGeometricComponent::~SubGeometricComponent() = default;

Geometric::IMovingTarget& RectangleNode::SubGeometricComponent::Mover() {
    if (!mover_) mover_ = std::make_unique<NodeMovingTarget>(*node_, *this);
    return *mover_;
}

void MoveSuspension::Hold() {
    if (held_) return;
    if (auto node = node_.lock()) {
        node->SuspendLogging();
        held_ = true;
    }
}

void MoveSuspension::Release() noexcept {
    if (!held_) return;
    held_ = false;
    if (auto node = node_.lock()) node->ResumeLogging();
}

void RectangleNode::SubGeometricComponent::NodeMovingTarget::OnPhaseChanged() {
    const Geometric::MovingPhase phase = Phase();
    RectangleNode& n = *node_;
    if (phase.IsInit() || phase.IsRollback()) {
        // The old location starts where the node is, so that a commit with no
        // update before it logs nothing.
        old_ = n.Location();
        SetLocation(n.Location());
    } else if (phase.IsUpdate()) {
        const Geometric::Point target = Location();
        if (target == n.Location()) {
            old_ = n.Location();
            return;
        }
        n.changing_.Raise(n, RectangleNodeMember::Location);
        old_ = n.Location();
        n.StoreLocation(target);
        pair_ = std::make_shared<MoveRecords>(n);
        pair_->update.emplace(n, n.Location(), pair_->pair);
        n.Log(std::shared_ptr<MoveUpdate>(pair_, &*pair_->update));
    } else if (phase.IsCommit()) {
        if (old_ == n.Location()) return;
        component_->Reallocate();
        if (!pair_) pair_ = std::make_shared<MoveRecords>(n);
        const std::shared_ptr<MoveRecords> records = std::move(pair_);
        records->commit.emplace(n, old_, records->pair);
        n.Log(std::shared_ptr<MoveCommit>(records, &*records->commit));
        n.ReportMove();
    }
}

namespace {

// The opening step of the pair: the suspension is kept only when the step
// finishes.
template <class F>
void Opening(MoveSuspension& pair, F&& step) {
    const bool wasHeld = pair.IsHeld();
    pair.Hold();
    try {
        step();
    } catch (...) {
        if (!wasHeld) pair.Release();
        throw;
    }
}

// The closing step releases the suspension whatever happens.
template <class F>
void Closing(MoveSuspension& pair, F&& step) {
    struct Release {
        MoveSuspension& pair;
        ~Release() { pair.Release(); }
    } release{pair};
    step();
}

}  // namespace

void RectangleNode::MoveCommit::Undo() {
    Action::Undo();
    auto node = node_.lock();
    if (!node) return;
    Opening(*pair_, [&] {
        node->changing_.Raise(*node, RectangleNodeMember::Location);
        node->StoreLocation(location_);
    });
}

void RectangleNode::MoveUpdate::Undo() {
    Action::Undo();
    auto node = node_.lock();
    if (!node) {
        pair_->Release();
        return;
    }
    Closing(*pair_, [&] {
        node->GeometricComponent().Reallocate();
        node->ReportMove();
    });
}

void RectangleNode::MoveUpdate::Redo() {
    Action::Redo();
    auto node = node_.lock();
    if (!node) return;
    Opening(*pair_, [&] {
        node->changing_.Raise(*node, RectangleNodeMember::Location);
        node->StoreLocation(location_);
    });
}

void RectangleNode::MoveCommit::Redo() {
    Action::Redo();
    auto node = node_.lock();
    if (!node) {
        pair_->Release();
        return;
    }
    Closing(*pair_, [&] {
        node->GeometricComponent().Reallocate();
        node->ReportMove();
    });
}

}  // namespace Corvanta::Diagrams::Nodes
