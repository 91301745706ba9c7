/*
 * Keeps a node's label text and its model name in step. Both a SetName() call and an edit of the
 * label go through the label layer's text entry, whose probing, changing and changed events drive
 * the rename here. Between the probe and the changed event the pending name waits in newName_,
 * while oldName_ caches the name in force. SetNameActive() lets the node enter or leave the name
 * space and announces that as a rename from or to the empty name.
 */
#include "controls/nodes/NamedNode.h"

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Nodes {

using Names::Name;
using Names::NameChangeArgs;

Layers::LabelLayer& NamedNode::LabelLayer() const {
    if (LayerCount() < 2)
        throw Base::IndexOutOfRangeException("A named node keeps its label in its second layer.");
    auto* label = dynamic_cast<Layers::LabelLayer*>(Layers()[1].get());
    if (label == nullptr)
        throw Base::InvalidCastException("The second layer of a named node must be a label layer.");
    return *label;
}

void NamedNode::OnConstructed() {
    TextNode::OnConstructed();
    // Taking the entry here also checks the layer layout: without a label layer in second place
    // LabelLayer() throws before anything is subscribed.
    Environments::ITextEntry& entry = LabelLayer();
    textProbing_ = entry.TextProbing(
        [this](Environments::ITextEntry&, Environments::TextProbeArgs& e) { OnTextEntryProbing(e); });
    textChanging_ = entry.TextChanging(
        [this](Environments::ITextEntry&, const Environments::TextChangeArgs&) {
            OnTextEntryChanging();
        });
    textChanged_ = entry.TextChanged(
        [this](Environments::ITextEntry&, const Environments::TextChangeArgs&) {
            OnTextEntryChanged();
        });
}

// Parses the label text on first use and keeps the result in oldName_; the const_cast is there to
// fill that cache from a const method.
const Name* NamedNode::NameOrNull() const {
    if (!nameActive_) return nullptr;
    auto& self = const_cast<NamedNode&>(*this);
    if (!self.oldName_) self.oldName_ = Name::FromText(LabelLayer().Text());
    return &*oldName_;
}

const Name& NamedNode::GetName() const {
    const Name* name = NameOrNull();
    return name != nullptr ? *name : Name::Empty();
}

void NamedNode::SetName(const Name& name) {
    if (!nameActive_)
        throw Base::InvalidOperationException("The node does not stand for a name of the model.");
    (void)NameOrNull();
    // Parked before the text is written, so that the probe finds a pending name with the same text
    // and uses this object instead of parsing again.
    newName_ = name;
    // Clears the pending name however SetText() ends, by a refusal or an exception as well, so
    // that a later edit cannot pick it up.
    struct Drop {
        std::optional<Name>& pending;
        ~Drop() { pending.reset(); }
    } drop{newName_};
    LabelLayer().SetText(name.Text());
}

Names::INameSpace* NamedNode::NameSpace() const {
    if (!IsAttached()) return nullptr;
    return GraphOrNull();
}

Base::Subscription NamedNode::NameSpaceChanged(Names::NameEventHandler handler) {
    return AttachedChanged().Subscribe(
        [this, handler = std::move(handler)](Graphs::Node&, const Graphs::EventArgs&) {
            handler(Self(), Names::NameEventArgs(Self()));
        });
}

void NamedNode::SetBindingNode(BindingNode* node) {
    if (node == bindingNode_) return;
    // Raised before the assignment: handlers still read the old node from GetBindingNode().
    bindingChanging_.Raise(*this, Graphs::EventArgs::Empty());
    bindingNode_ = node;
    bindingChanged_.Raise(*this, Graphs::EventArgs::Empty());
}

void NamedNode::OnNameChanging(const NameChangeArgs& args) { changing_.Invoke(Self(), args); }
void NamedNode::OnNameChanged(const NameChangeArgs& args) { changed_.Invoke(Self(), args); }

void NamedNode::Activate() {
    TextNode::Activate();
    if (!IsPrototype()) SetNameActive(true);
}

void NamedNode::OnAttachedChanging(const Graphs::EventArgs& e) {
    TextNode::OnAttachedChanging(e);
    // A prototype is not activated here; OnNormalizing() decides for it by whether it is attached.
    if (!IsAttached()) SetNameActive(!IsPrototype());
}

void NamedNode::OnNormalizing(const Graphs::EventArgs& e) {
    TextNode::OnNormalizing(e);
    if (IsPrototype()) SetNameActive(IsAttached());
}

void NamedNode::SetNameActive(bool active) {
    if (active == nameActive_) return;
    nameActive_ = active;
    std::optional<Name> next;
    if (active) next = Name::FromText(LabelLayer().Text());
    // Equal names raise no event. When deactivating, next stays empty, so a cached "a" is
    // announced as a change from "a" to the empty name.
    if (next == oldName_) return;
    NameChangeArgs args(Self(), oldName_.value_or(Name()), next.value_or(Name()));
    OnNameChanging(args);
    oldName_ = std::move(next);
    newName_.reset();
    OnNameChanged(args);
}

void NamedNode::OnTextEntryProbing(Environments::TextProbeArgs& e) {
    if (!nameActive_ || !e.Accepted()) return;
    if (!oldName_) oldName_ = Name::FromText(e.OldText());
    // A name parked by SetName() is kept if its text matches; typed text, or a leftover with other
    // text, is parsed anew.
    if (!newName_ || newName_->Text() != e.NewText()) newName_ = Name::FromText(e.NewText());
    if (newName_->EncodedBase().empty()) {
        e.SetAccepted(false);
        newName_.reset();
        return;
    }
    Names::NameProbeArgs probe(Self(), *oldName_, *newName_);
    probing_.Raise(Self(), probe);
    if (!probe.IsAccepted()) {
        e.SetAccepted(false);
        // Without a pending name the changing and changed handlers below return at once.
        newName_.reset();
    }
}

void NamedNode::OnTextEntryChanging() {
    if (!nameActive_ || !oldName_ || !newName_) return;
    OnNameChanging(NameChangeArgs(Self(), *oldName_, *newName_));
}

void NamedNode::OnTextEntryChanged() {
    if (!nameActive_ || !oldName_ || !newName_) return;
    NameChangeArgs args(Self(), *oldName_, *newName_);
    // The cache moves on before the event, so handlers of OnNameChanged() read the new name from
    // GetName(). The reset is needed because a moved-from optional still counts as filled.
    oldName_ = std::move(newName_);
    newName_.reset();
    OnNameChanged(args);
}

}  // namespace Corvanta::Diagrams::Nodes
