#pragma once
// A computational node with a free description text, undoable and saved.
#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "controls/modelnodes/ComputationalNode.h"
#include "controls/modelnodes/NodeTextChange.h"

namespace Corvanta::Diagrams::Nodes {

class DescriptiveNode : public ComputationalNode {
public:
    using PlainEvent = Base::Event<DescriptiveNode&>;
    using ComputationalNode::ComputationalNode;

    const std::string& Description() const noexcept { return description_; }
    // Nothing for an equal text; else one undoable "Changing the
    // description" on an interactive node.
    void SetDescription(const std::string& text);
    void set_Description(const std::string& text) { SetDescription(text); }
    PlainEvent& DescriptionChanged() noexcept { return descriptionChanged_; }
    // Raised before the text changes; only the node's own classes listen.
    PlainEvent& InternalDescriptionChanging() noexcept { return descriptionChanging_; }

    void LogDescriptionChanging();
    void LogDescriptionChanged();

    void WriteContents(Xml::XmlWriter& writer) const override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeCopyContents(const Graphs::Node& source) override;

private:
    friend class DescriptiveNodeChange;
    void SetDescriptionUnlogged(const std::string& text);

    std::string description_;
    PlainEvent descriptionChanging_, descriptionChanged_;
};

// The old and the new description of one change.
class DescriptiveNodeChange final : public NodeTextChange {
public:
    DescriptiveNodeChange(DescriptiveNode& node, std::string text, bool isNew);
    std::string ToString() const override { return "DescriptiveNodeChange"; }

private:
    void Apply(const std::string& text) override;
};

}  // namespace Corvanta::Diagrams::Nodes
