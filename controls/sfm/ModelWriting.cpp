/*
 * Builds model text by appending to a caller's string, and XML by writing elements straight to a
 * caller's writer. The text helpers all end their output through AppendLine, so the line break is
 * chosen in one place. The XML helpers differ in what they do with missing content: some leave the
 * element out, others write it empty.
 */
#include "controls/sfm/ModelWriting.h"

#include "basis/data/Table.h"
#include "basis/data/VariableModelExporter.h"
#include "controls/project/ProjectSettings.h"

namespace Corvanta::SFM::ModelWriting {

namespace Exporter = Data::VariableModelExporter;

std::string NameOf(const Diagrams::Nodes::ParameterNode& node) {
    return Names::NamePath::ToString(node.ParameterName().get());
}

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += Projects::ModelLineEnd;
}

void AppendHeader(std::string& text, const Diagrams::Nodes::DescriptiveNode& node, std::string_view indent) {
    // A missing and an empty description are both skipped, so no line holding just the indent
    // appears.
    if (auto description = Exporter::ExportDescription(node.Description()); description && !description->empty()) {
        AppendLine(text, std::string(indent) + *description);
    }
    if (auto attribute = Exporter::ExportAttribute(NodeEquation(node)); attribute && !attribute->empty()) {
        AppendLine(text, std::string(indent) + *attribute);
    }
}

void AppendStatement(std::string& text, const Diagrams::Nodes::DescriptiveNode& node,
                     const std::string& expression) {
    // A node named a.b with the expression 2*x gives "a.b = 2*x;" and the line break.
    AppendLine(text, NameOf(node) + " = " + expression + ";");
}

void WriteText(Xml::XmlWriter& writer, std::string_view element, std::string_view text) {
    writer.WriteStartElement(element);
    // Empty text still leaves a start and an end, so the element itself is kept.
    if (!text.empty()) writer.WriteString(text);
    writer.WriteEndElement();
}

void WriteOptional(Xml::XmlWriter& writer, std::string_view element, std::string_view text) {
    if (!text.empty()) WriteText(writer, element, text);
}

void WriteDescription(Xml::XmlWriter& writer, const Diagrams::Nodes::DescriptiveNode& node) {
    WriteOptional(writer, "description", node.Description());
}

void WriteValue(Xml::XmlWriter& writer, const Diagrams::Nodes::TableNode& node, std::string_view value,
                std::string_view graph) {
    WriteOptional(writer, value, node.Expression());
    // The table's presence decides here, not its text: a table that prints as nothing still gets
    // its element.
    if (const auto& table = node.ExpressionTable()) WriteText(writer, graph, table->ToString());
}

void WriteReferenceGraph(Xml::XmlWriter& writer, const Diagrams::Nodes::TableNode& node) {
    if (const auto& table = node.ReferenceTable()) WriteText(writer, "reference-graph", table->ToString());
}

}  // namespace Corvanta::SFM::ModelWriting
