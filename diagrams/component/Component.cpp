/*
 * Runs each content operation of a node through the Node base and its components, and keeps the
 * bounds and z order of a geometric component. Copying and comparing pair the components of two
 * nodes by index, so both must list them in the same order. Activating a geometric component
 * reallocates it, which is how its bounds are first computed from the allocation handlers.
 */
#include "diagrams/component/Component.h"

#include "basis/base/Errors.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/reader/XmlReaderPrimitive.h"

namespace Corvanta::Diagrams::Graphs {

namespace {

// Checks the node type and the number of components, not the type of each one; a mismatch throws.
const ComponentNode& SameKind(const ComponentNode& self, const Node& other) {
    const auto* node = dynamic_cast<const ComponentNode*>(&other);
    if (node == nullptr || node->Components().size() != self.Components().size())
        throw Base::ArgumentException("Arrays must be of equal length.");
    return *node;
}

}  // namespace

void ComponentNode::WriteContents(Xml::XmlWriter& writer) const {
    Node::WriteContents(writer);
    for (Component* c : Components()) c->WriteContents(writer);
}

// Joins the components' readers in order and puts the node's own last. The first one replaces the
// Skip placeholder instead of being joined to it; without components the node's reader is used
// alone.
XmlReader<Unit> ComponentNode::InnerContentsReader() {
    XmlReader<Unit> reader = XmlReaderModule::Skip<Unit>();
    bool first = true;
    for (Component* c : Components()) {
        reader = first ? c->InnerContentsReader() : std::move(reader) | c->InnerContentsReader();
        first = false;
    }
    return first ? Node::InnerContentsReader() : std::move(reader) | Node::InnerContentsReader();
}

void ComponentNode::UnsafeInitContents() {
    Node::UnsafeInitContents();
    for (Component* c : Components()) c->UnsafeInitContents();
}

void ComponentNode::UnsafeCopyContents(const Node& source) {
    Node::UnsafeCopyContents(source);
    const ComponentNode& other = SameKind(*this, source);
    std::vector<Component*> mine = Components();
    std::vector<Component*> theirs = other.Components();
    for (std::size_t i = 0; i < mine.size(); ++i) mine[i]->UnsafeCopyContents(*theirs[i]);
}

// Differing base contents return false before SameKind runs, so its exception can only come from
// nodes whose base contents match.
bool ComponentNode::EquivalentContents(const Node& other) const {
    if (!Node::EquivalentContents(other)) return false;
    const ComponentNode& node = SameKind(*this, other);
    std::vector<Component*> mine = Components();
    std::vector<Component*> theirs = node.Components();
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!mine[i]->EquivalentContents(*theirs[i])) return false;
    return true;
}

void ComponentNode::Activate() {
    Node::Activate();
    for (Component* c : Components()) c->Activate();
}

void ComponentNode::Deactivate() {
    Node::Deactivate();
    for (Component* c : Components()) c->Deactivate();
}

// z_ is stored before the event, so handlers read the new value; an equal z raises nothing.
void GeometricComponent::SetZ(std::int32_t z) {
    if (z == z_) return;
    z_ = z;
    zChanged_.Raise(*this);
}

bool GeometricComponent::Intersects(const Geometric::Rect& r) const {
    const Geometric::Rect& b = bounds_;
    return b.X <= r.X + r.Width && r.X <= b.X + b.Width && b.Y <= r.Y + r.Height &&
           r.Y <= b.Y + b.Height;
}

bool GeometricComponent::Intersects(Geometric::Point p) const {
    const Geometric::Rect& b = bounds_;
    return b.X <= p.X && p.X <= b.X + b.Width && b.Y <= p.Y && p.Y <= b.Y + b.Height;
}

// One args object passes through all three stages: handlers of Allocate and Allocated may both
// change Rect, and it is read only after they have run.
void GeometricComponent::Reallocate() {
    AllocateEventArgs args;
    OnAllocate(args);
    OnAllocated(args);
    const Geometric::Rect& r = args.Rect;
    if (!(r.X == bounds_.X && r.Y == bounds_.Y && r.Width == bounds_.Width &&
          r.Height == bounds_.Height)) {
        // Stored before notifying, so that handlers and the watch see the new bounds through
        // Bounds().
        bounds_ = r;
        boundsChanged_.Raise(*this);
        if (boundsWatch_) boundsWatch_.notify(boundsWatch_.owner, boundsWatch_.item);
    }
    OnReallocated(args);
}

void GeometricComponent::WriteContents(Xml::XmlWriter& writer) const {
    // The XML integer form is invariant: a z of -3 is "-3" whatever the
    // culture's negative sign.
    writer.WriteElementInteger("z", z_);
}

// Reading goes through SetZ, so a changed z raises ZChanged.
XmlReader<Unit> GeometricComponent::InnerContentsReader() {
    return XmlReaderModule::Elem("z", XmlReaderModule::Map(
                                          [this](std::int32_t z) {
                                              SetZ(z);
                                              return Unit{};
                                          },
                                          XmlReaderPrimitive::ReadInt())) |
           Component::InnerContentsReader();
}

// Only z is copied; the bounds stay as they are until the next Reallocate.
void GeometricComponent::UnsafeCopyContents(const Component& source) {
    const auto* other = dynamic_cast<const GeometricComponent*>(&source);
    if (other != nullptr) SetZ(other->z_);
}

}  // namespace Corvanta::Diagrams::Graphs
