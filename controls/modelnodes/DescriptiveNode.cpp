/*
 * Keeps a description text on the node, with events, undo records and storage in the file. An edit
 * logs the old text, changes the field between its two events and then logs the new text, all as
 * one action. Undo records come back through SetDescriptionUnlogged.
 */
#include "controls/modelnodes/DescriptiveNode.h"

#include "basis/actions/IActionLogger.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayerXml.h"

namespace Corvanta::Diagrams::Nodes {

namespace {
const Base::StringTable& Texts() {
    static const Base::StringTable table("DescriptiveNodeTexts", {
        {"changingDescription", "Changing the description", "Изменение описания"},
    });
    return table;
}

bool Logs(const Graphs::Node& node) {
    return node.IsInteractive() && node.IsRecording() && node.IsInnerLogging();
}
}  // namespace

void DescriptiveNode::SetDescription(const std::string& text) {
    if (text == description_) return;
    // Has to run before the assignment, since it records description_ as the old text; its
    // counterpart below records the new one and completes the action.
    LogDescriptionChanging();
    descriptionChanging_.Raise(*this);
    description_ = text;
    descriptionChanged_.Raise(*this);
    LogDescriptionChanged();
}

void DescriptiveNode::SetDescriptionUnlogged(const std::string& text) {
    // Replaying an undo record still raises the events but must not create new records.
    Actions::LoggingSuspension suspended(*this);
    SetDescription(text);
}

void DescriptiveNode::LogDescriptionChanging() {
    if (!Logs(*this)) return;
    StartAction(Texts().Text("changingDescription"));
    Log(std::make_shared<DescriptiveNodeChange>(*this, description_, false));
}

void DescriptiveNode::LogDescriptionChanged() {
    if (!Logs(*this)) return;
    Log(std::make_shared<DescriptiveNodeChange>(*this, description_, true));
    CompleteAction();
}

void DescriptiveNode::WriteContents(Xml::XmlWriter& writer) const {
    ComputationalNode::WriteContents(writer);
    if (!description_.empty()) writer.WriteElementString("description", description_);
}

bool DescriptiveNode::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("description")) return ComputationalNode::ReadInnerContents(reader);
    // Assigned directly, so loading raises no event and logs nothing.
    description_ = Layers::LayerXml::ReadText(reader);
    return true;
}

void DescriptiveNode::UnsafeCopyContents(const Graphs::Node& source) {
    ComputationalNode::UnsafeCopyContents(source);
    // A source of another kind leaves the description as it is.
    if (const auto* other = dynamic_cast<const DescriptiveNode*>(&source)) description_ = other->description_;
}

DescriptiveNodeChange::DescriptiveNodeChange(DescriptiveNode& node, std::string text, bool isNew)
    : NodeTextChange(node.weak_from_this(), std::move(text), isNew) {}

void DescriptiveNodeChange::Apply(const std::string& text) {
    // The record holds the node weakly; once the node is gone, applying it does nothing.
    if (auto node = std::static_pointer_cast<DescriptiveNode>(NodeRef().lock())) node->SetDescriptionUnlogged(text);
}

}  // namespace Corvanta::Diagrams::Nodes
