#pragma once
// The pieces that the model writers of the auxiliary, the rate and the
// stock share: the node seen as an equation of the model text, its name,
// its comment and attribute lines, and the optional elements of its XML.
#include <string>
#include <string_view>

#include "basis/data/IEquationNode.h"
#include "basis/xml/XmlWriter.h"
#include "controls/modelnodes/DescriptiveNode.h"

namespace Corvanta::SFM::ModelWriting {

// The node's equation text and lookup table.
class NodeEquation final : public Data::IEquationNode {
public:
    explicit NodeEquation(const Diagrams::Nodes::TableNode& node) : node_(&node) {}
    std::string ExpressionText() const override { return node_->Expression(); }
    Data::TablePtr LookupTable() const override { return node_->ExpressionTable(); }

private:
    const Diagrams::Nodes::TableNode* node_;
};

// The dotted name path of the node's variable, "" without one.
std::string NameOf(const Diagrams::Nodes::ParameterNode& node);
// The text and the model text's line break.
void AppendLine(std::string& text, std::string_view line);
// The description comment and the attribute line, each when present, each
// after the indent.
void AppendHeader(std::string& text, const Diagrams::Nodes::DescriptiveNode& node, std::string_view indent);
// name " = " expression ";".
void AppendStatement(std::string& text, const Diagrams::Nodes::DescriptiveNode& node,
                     const std::string& expression);
// The element with the text as content when the text is not empty.
void WriteText(Xml::XmlWriter& writer, std::string_view element, std::string_view text);
// The element only when the text is present.
void WriteOptional(Xml::XmlWriter& writer, std::string_view element, std::string_view text);
// "description", then "value" (or the given element) and its table, for
// the auxiliary and the rate.
void WriteDescription(Xml::XmlWriter& writer, const Diagrams::Nodes::DescriptiveNode& node);
void WriteValue(Xml::XmlWriter& writer, const Diagrams::Nodes::TableNode& node, std::string_view value,
                std::string_view graph);
void WriteReferenceGraph(Xml::XmlWriter& writer, const Diagrams::Nodes::TableNode& node);

}  // namespace Corvanta::SFM::ModelWriting
