#pragma once
// A computational node with a free description text, undoable and saved.
#include <memory>
#include <string>

#include "basis/actions/Action.h"
#include "basis/base/Event.h"
#include "controls/modelnodes/ComputationalNode.h"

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

// The old and the new description of one change; the record taken after the
// change merges into the one taken before it.
class DescriptiveNodeChange final : public Actions::Action {
public:
    DescriptiveNodeChange(DescriptiveNode& node, std::string text, bool isNew);
    void Undo() override;
    void Redo() override;
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override { return hasOld_ && hasNew_ && old_ == new_; }
    std::string ToString() const override { return "DescriptiveNodeChange"; }

private:
    void Apply(const std::string& text);

    std::weak_ptr<Graphs::Node> node_;
    std::string old_, new_;
    bool hasOld_ = false, hasNew_ = false;
};

}  // namespace Corvanta::Diagrams::Nodes
