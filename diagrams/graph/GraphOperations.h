#pragma once
// The source operations by which graph changes enter the undo history, and
// their undoable forms, which hold ids only and find graphs and nodes again
// through the operation context, so that a graph closed and reopened under
// its id is found again.
#include <memory>
#include <string>
#include <vector>

#include "basis/names/Name.h"
#include "diagrams/graph/GraphEvents.h"
#include "diagrams/graph/NodeCollections.h"
#include "diagrams/graph/Relation.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Graphs {

enum class NodeInnerRangeOp {
    LoadRange = 0,
    UnloadRange = 1,
    AddRange = 2,
    RemoveRange = 3,
    RelateRange = 4,
    UnrelateRange = 5,
};

enum class NodeOuterGraphOp { AddGraph = 0, RemoveGraph = 1 };

// A range event of the graph, replayed at the inner level.
class NodeInnerRangeOpSourceOperation : public Operations::ISourceOperation {
public:
    NodeInnerRangeOpSourceOperation(NodeInnerRangeOp op, NodeRange nodes, Graph& graph)
        : op_(op), nodes_(std::move(nodes)), graph_(&graph) {}
    bool IsInner() const override { return true; }
    bool IsOuter() const override { return false; }
    std::shared_ptr<Operations::IUndoableOperation> CreateUndoable(
        Operations::IOperationContext& context) override;
    NodeInnerRangeOp Op() const noexcept { return op_; }
    const NodeRange& Nodes() const noexcept { return nodes_; }

private:
    NodeInnerRangeOp op_;
    NodeRange nodes_;
    Graph* graph_;
};

// A whole sub-graph of nodes with its relations, added or removed.
class NodeOuterGraphOpSourceOperation : public Operations::ISourceOperation {
public:
    NodeOuterGraphOpSourceOperation(std::vector<Relation> relations, NodeOuterGraphOp op,
                                    NodeRange nodes, Graph& graph)
        : relations_(std::move(relations)), op_(op), nodes_(std::move(nodes)), graph_(&graph) {}
    bool IsInner() const override { return false; }
    bool IsOuter() const override { return true; }
    std::shared_ptr<Operations::IUndoableOperation> CreateUndoable(
        Operations::IOperationContext& context) override;
    NodeOuterGraphOp Op() const noexcept { return op_; }
    const NodeRange& Nodes() const noexcept { return nodes_; }
    const std::vector<Relation>& Relations() const noexcept { return relations_; }

private:
    std::vector<Relation> relations_;
    NodeOuterGraphOp op_;
    NodeRange nodes_;
    Graph* graph_;
};

// One relation added or removed between two model nodes.
class RelationOpSourceOperation : public Operations::ISourceOperation {
public:
    RelationOpSourceOperation(Relation relation, RelationOp op, bool isOuter, bool isInner)
        : relation_(std::move(relation)), op_(op), outer_(isOuter), inner_(isInner) {}
    // A removal with the positions the relation held in its ends' lists
    // (-1 when not known), where taking it back puts it again.
    RelationOpSourceOperation(Relation relation, RelationOp op, bool isOuter, bool isInner,
                              std::ptrdiff_t sourceAt, std::ptrdiff_t targetAt)
        : relation_(std::move(relation)),
          op_(op),
          outer_(isOuter),
          inner_(isInner),
          sourceAt_(sourceAt),
          targetAt_(targetAt) {}
    bool IsInner() const override { return inner_; }
    bool IsOuter() const override { return outer_; }
    std::shared_ptr<Operations::IUndoableOperation> CreateUndoable(
        Operations::IOperationContext& context) override;
    const Relation& GetRelation() const noexcept { return relation_; }
    RelationOp Op() const noexcept { return op_; }

private:
    Relation relation_;
    RelationOp op_;
    bool outer_;
    bool inner_;
    std::ptrdiff_t sourceAt_ = -1;
    std::ptrdiff_t targetAt_ = -1;
};

class GraphNameChangedSourceOperation : public Operations::ISourceOperation {
public:
    GraphNameChangedSourceOperation(Names::Name oldName, Names::Name newName, Graph& graph)
        : old_(std::move(oldName)), new_(std::move(newName)), graph_(&graph) {}
    bool IsInner() const override { return true; }
    bool IsOuter() const override { return false; }
    std::shared_ptr<Operations::IUndoableOperation> CreateUndoable(
        Operations::IOperationContext& context) override;

private:
    Names::Name old_, new_;
    Graph* graph_;
};

class GraphDescriptionChangedSourceOperation : public Operations::ISourceOperation {
public:
    GraphDescriptionChangedSourceOperation(std::string oldText, std::string newText, Graph& graph)
        : old_(std::move(oldText)), new_(std::move(newText)), graph_(&graph) {}
    bool IsInner() const override { return true; }
    bool IsOuter() const override { return false; }
    std::shared_ptr<Operations::IUndoableOperation> CreateUndoable(
        Operations::IOperationContext& context) override;

private:
    std::string old_, new_;
    Graph* graph_;
};

class GraphPresentableChangedSourceOperation : public Operations::ISourceOperation {
public:
    GraphPresentableChangedSourceOperation(Graph& graph, bool oldValue, bool newValue)
        : graph_(&graph), old_(oldValue), new_(newValue) {}
    bool IsInner() const override { return true; }
    bool IsOuter() const override { return false; }
    std::shared_ptr<Operations::IUndoableOperation> CreateUndoable(
        Operations::IOperationContext& context) override;

private:
    Graph* graph_;
    bool old_, new_;
};

}  // namespace Corvanta::Diagrams::Graphs
