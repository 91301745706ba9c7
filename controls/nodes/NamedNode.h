#pragma once
// A text node whose label text is a model name in the graph's name space.
// While the node belongs to the model (name-active), a change of the label
// text is a rename: it is probed first (an empty encoded base, or a probing
// handler, refuses it and the label keeps its text), then announced before
// and after.  The node knows the binding node whose name it shows.
#include <optional>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "controls/nodes/LabelNode.h"

namespace Corvanta::Diagrams::Nodes {

class BindingNode;

class NamedNode : public TextNode, public Names::INamed {
public:
    using PlainEvent = Base::Event<NamedNode&, const Graphs::EventArgs&>;
    using TextNode::TextNode;

    // The second layer of the kind (IndexOutOfRangeException without one,
    // InvalidCastException when it is not a label layer).
    Layers::LabelLayer& LabelLayer() const final;

    bool IsNameActive() const noexcept { return nameActive_; }
    void SetNameActive(bool active);
    // Null while not name-active.
    const Names::Name* NameOrNull() const;

    BindingNode* GetBindingNode() const noexcept { return bindingNode_; }
    // Only the binding node calls it.
    void SetBindingNode(BindingNode* node);
    PlainEvent& BindingNodeChanging() noexcept { return bindingChanging_; }
    PlainEvent& BindingNodeChanged() noexcept { return bindingChanged_; }

    // INamed.  The name is the empty name while not name-active; renaming
    // then is an InvalidOperationException.
    Names::NameContext& Context() override { return Tags(); }
    const Names::Name& GetName() const override;
    void SetName(const Names::Name& name) override;
    // The graph while attached.
    Names::INameSpace* NameSpace() const override;
    Base::Subscription NameProbing(Names::NameProbeHandler handler) override {
        return probing_.Subscribe(std::move(handler));
    }
    Base::Subscription NameChanging(
        Names::NameChangeHandler handler,
        Names::NameChangeChannel::Group group = Names::NameChangeChannel::Group::Other) override {
        return changing_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameChanged(
        Names::NameChangeHandler handler,
        Names::NameChangeChannel::Group group = Names::NameChangeChannel::Group::Other) override {
        return changed_.Subscribe(std::move(handler), group);
    }
    // Raised when the node is attached or detached.
    Base::Subscription NameSpaceChanged(Names::NameEventHandler handler) override;

    void Activate() override;

protected:
    void OnConstructed() override;
    virtual void OnNameChanging(const Names::NameChangeArgs& args);
    virtual void OnNameChanged(const Names::NameChangeArgs& args);
    void OnNormalizing(const Graphs::EventArgs& e) override;
    void OnAttachedChanging(const Graphs::EventArgs& e) override;

private:
    void OnTextEntryProbing(Environments::TextProbeArgs& args);
    void OnTextEntryChanging();
    void OnTextEntryChanged();
    Names::INamed* Self() noexcept { return this; }

    std::optional<Names::Name> oldName_, newName_;
    Base::Event<void*, Names::NameProbeArgs&> probing_;
    Names::NameChangeChannel changing_, changed_;
    BindingNode* bindingNode_ = nullptr;
    PlainEvent bindingChanging_, bindingChanged_;
    bool nameActive_ = false;
    Base::Subscription textProbing_, textChanging_, textChanged_;
};

}  // namespace Corvanta::Diagrams::Nodes
