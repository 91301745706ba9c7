#pragma once
// A functional node with its lookup tables: the expression table applied to
// the value of the equation, and a reference table that is only kept and
// copied with the node.
#include "basis/data/Table.h"
#include "controls/modelnodes/FunctionalNode.h"

namespace Corvanta::Diagrams::Nodes {

class TableNode : public FunctionalNode {
public:
    class SubEquation;
    using PlainEvent = Base::Event<TableNode&>;
    using FunctionalNode::FunctionalNode;

    // Null when the node has none.
    const Data::TablePtr& ExpressionTable() const noexcept { return expressionTable_; }
    const Data::TablePtr& ReferenceTable() const noexcept { return referenceTable_; }
    PlainEvent& ExpressionTableChanged() noexcept { return expressionTableChanged_; }
    // For an editor: a new expression table recompiles the equation.
    // Nothing for the same table.
    void SetExpressionTable(Data::TablePtr table);

    void WriteContents(Xml::XmlWriter& writer) const override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeCopyContents(const Graphs::Node& source) override;

protected:
    std::unique_ptr<EquationNode::SubEquation> CreateEquation(Variables::Variable& variable) override;

private:
    Data::TablePtr expressionTable_, referenceTable_;
    PlainEvent expressionTableChanged_;
};

// The equation of every node that is neither a stock nor a rate: its raw
// term with the node's expression table applied.
class TableNode::SubEquation : public EquationNode::SubEquation {
public:
    SubEquation(Variables::Variable& variable, TableNode& node)
        : EquationNode::SubEquation(variable, node), table_(node) {}
    Lang::Terms::CompTermPtr GetRawTerm() const override;

private:
    TableNode& table_;
};

}  // namespace Corvanta::Diagrams::Nodes
