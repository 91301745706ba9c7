#pragma once
// Nodes assembled from components: a component node hands the writing,
// reading, initialising, copying, comparing and activating of its contents
// to each of its components in turn.  The geometric component gives a node
// its bounds (computed through allocation events) and its z order.
#include <cstdint>
#include <memory>
#include <vector>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "diagrams/geometric/Geometric.h"
#include "diagrams/geometric/GeometricInterfaces.h"
#include "diagrams/graph/Node.h"
#include "diagrams/operation/OperationInterfaces.h"
#include "diagrams/reader/XmlReaderModule.h"

namespace Corvanta::Diagrams::Graphs {

class Component;

// A direct watcher of a notification that one owner follows on every node
// (the editor showing the node): an event subscription would cost the
// event a handler block per node.  Called after the event's handlers.
struct ComponentWatch {
    void (*notify)(void* context, Component& source) = nullptr;
    void* context = nullptr;

    explicit operator bool() const noexcept { return notify != nullptr; }
    // Takes next into held unless another watch is held (then false);
    // an empty next ends the watch held.
    static bool Take(ComponentWatch& held, ComponentWatch next) noexcept {
        return Geometric::TakeDirectWatch(held, next);
    }
    void operator()(Component& source) const {
        if (notify != nullptr) notify(context, source);
    }
};

// Logs through its node, under the node's rules.
class Component : public Actions::IActionLogger, public Operations::ISourceOperationLogger {
public:
    explicit Component(Node& node) : node_(&node) {}
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const noexcept { return *node_; }

    virtual void WriteContents(Xml::XmlWriter&) const {}
    virtual XmlReader<Unit> InnerContentsReader() { return XmlReaderModule::Skip<Unit>(); }
    virtual void UnsafeInitContents() {}
    virtual void UnsafeCopyContents(const Component&) {}
    virtual bool EquivalentContents(const Component&) const { return true; }
    virtual void Activate() {}
    virtual void Deactivate() {}

    Actions::IActionLogger& RootLogger() override { return node_->RootLogger(); }
    bool IsLogging() const override { return node_->IsInnerLogging(); }
    bool IsRecording() const override { return node_->IsRecording(); }
    bool IsInteractive() const override { return node_->IsInteractive(); }
    void Log(std::shared_ptr<Actions::IAction> action) override { node_->Log(std::move(action)); }
    void SuspendLogging() override { node_->SuspendLogging(); }
    void ResumeLogging() override { node_->ResumeLogging(); }
    bool IsLogging(Operations::OperationLevel level) const override {
        return node_->IsLogging(level);
    }
    void SuspendLogging(Operations::OperationLevel level) override { node_->SuspendLogging(level); }
    void ResumeLogging(Operations::OperationLevel level) override { node_->ResumeLogging(level); }
    void Log(std::shared_ptr<Operations::ISourceOperation> operation) override {
        node_->Log(std::move(operation));
    }

private:
    Node* node_;
};

class ComponentNode : public Node {
public:
    using Node::Node;

    // The node's components, fixed in number and order for a kind.
    virtual std::vector<Component*> Components() const = 0;

    void WriteContents(Xml::XmlWriter& writer) const override;
    XmlReader<Unit> InnerContentsReader() override;
    void UnsafeInitContents() override;
    void UnsafeCopyContents(const Node& source) override;
    bool EquivalentContents(const Node& other) const override;
    void Activate() override;
    void Deactivate() override;
};

class AllocateEventArgs {
public:
    Geometric::Rect Rect;
};

class GeometricComponent : public Component, public Geometric::IGeometric {
public:
    using AllocateEvent = Base::Event<GeometricComponent&, AllocateEventArgs&>;

    explicit GeometricComponent(Node& node) : Component(node) {}

    // Final: Reallocate raises BoundsChanged and calls the bounds watch.
    Geometric::Rect Bounds() const final { return bounds_; }
    Base::Event<Geometric::IBounded&>& BoundsChanged() final { return boundsChanged_; }
    bool WatchBounds(Geometric::BoundsWatch watch) final {
        return Geometric::TakeDirectWatch(boundsWatch_, watch);
    }
    Geometric::TagMap& Tags() override { return GetNode().Tags(); }
    std::int32_t Z() const override { return z_; }
    void SetZ(std::int32_t z);
    Base::Event<Geometric::IGeometric&>& ZChanged() override { return zChanged_; }
    virtual std::int32_t DefaultZ() const { return 0; }
    // Closed intervals: touching counts.
    bool Intersects(const Geometric::Rect& r) const override;
    bool Intersects(Geometric::Point p) const override;

    AllocateEvent& Allocate() noexcept { return allocate_; }
    AllocateEvent& Allocated() noexcept { return allocated_; }
    AllocateEvent& Reallocated() noexcept { return reallocated_; }
    // Asks the allocation handlers for the bounds; BoundsChanged only when
    // they differ, Reallocated always.
    void Reallocate();
    // The one direct watch of Reallocated (see ComponentWatch).
    bool WatchReallocated(ComponentWatch watch) noexcept {
        return ComponentWatch::Take(reallocatedWatch_, watch);
    }

    // "z", always written, with the invariant minus sign.
    void WriteContents(Xml::XmlWriter& writer) const override;
    XmlReader<Unit> InnerContentsReader() override;
    void UnsafeInitContents() override { SetZ(DefaultZ()); }
    void UnsafeCopyContents(const Component& source) override;
    void Activate() override { Reallocate(); }

protected:
    virtual void OnAllocate(AllocateEventArgs& e) { allocate_.Raise(*this, e); }
    virtual void OnAllocated(AllocateEventArgs& e) { allocated_.Raise(*this, e); }
    virtual void OnReallocated(AllocateEventArgs& e) {
        reallocated_.Raise(*this, e);
        reallocatedWatch_(*this);
    }

private:
    AllocateEvent allocate_, allocated_, reallocated_;
    ComponentWatch reallocatedWatch_;
    Geometric::BoundsWatch boundsWatch_;
    Base::Event<Geometric::IBounded&> boundsChanged_;
    Base::Event<Geometric::IGeometric&> zChanged_;
    std::int32_t z_ = 0;
    Geometric::Rect bounds_;
};

}  // namespace Corvanta::Diagrams::Graphs
