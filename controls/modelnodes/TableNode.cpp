#include "controls/modelnodes/TableNode.h"

#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"

namespace Corvanta::Diagrams::Nodes {

namespace {

// A blank table writes nothing of itself, and a missing or empty element
// reads as no table: the node writes an empty data part instead, which every
// reader takes for a table without points, so the node keeps its table
// through a save and an open.
void WriteTable(Xml::XmlWriter& writer, const Data::TablePtr& table, std::string_view element) {
    if (!table) return;
    if (!table->IsBlank()) {
        table->WriteXml(writer, element);
        return;
    }
    writer.WriteStartElement(element);
    writer.WriteStartElement("data");
    writer.WriteEndElement();
    writer.WriteEndElement();
}

}  // namespace

void TableNode::WriteContents(Xml::XmlWriter& writer) const {
    FunctionalNode::WriteContents(writer);
    WriteTable(writer, expressionTable_, "expression-table");
    WriteTable(writer, referenceTable_, "reference-table");
}

bool TableNode::ReadInnerContents(Xml::XmlReader& reader) {
    if (reader.IsStartElement("expression-table")) {
        expressionTable_ = Data::Table::ReadXml(reader, "expression-table");
        return true;
    }
    if (reader.IsStartElement("reference-table")) {
        referenceTable_ = Data::Table::ReadXml(reader, "reference-table");
        return true;
    }
    return FunctionalNode::ReadInnerContents(reader);
}

void TableNode::UnsafeCopyContents(const Graphs::Node& source) {
    FunctionalNode::UnsafeCopyContents(source);
    if (const auto* other = dynamic_cast<const TableNode*>(&source)) {
        expressionTable_ = other->expressionTable_;
        referenceTable_ = other->referenceTable_;
    }
}

void TableNode::SetExpressionTable(Data::TablePtr table) {
    if (table == expressionTable_) return;
    expressionTable_ = std::move(table);
    if (Equation() != nullptr) Equation()->Recompile();
    expressionTableChanged_.Raise(*this);
}

std::unique_ptr<EquationNode::SubEquation> TableNode::CreateEquation(Variables::Variable& variable) {
    return std::make_unique<SubEquation>(variable, *this);
}

Lang::Terms::CompTermPtr TableNode::SubEquation::GetRawTerm() const {
    Lang::Terms::CompTermPtr raw = EquationNode::SubEquation::GetRawTerm();
    const Data::TablePtr& table = table_.ExpressionTable();
    return table ? table->ApplyTo(std::move(raw)) : raw;
}

}  // namespace Corvanta::Diagrams::Nodes
