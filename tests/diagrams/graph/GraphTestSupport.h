/*
 * Lets the tests build nodes and observe a graph without the real editor around it. MakeNode
 * creates nodes outside any graph, and Desc and Ids keep relations and expected results short.
 * RecordingRegister serves as operation register and as its own action logger, so what the graph
 * reports ends up in one object. TableContext keeps active and referenced elements apart, and only
 * references are counted.
 */
#pragma once
// Small stand-ins for the graph tests: a node kind with its factory, a
// register that records what the graph hands it, and an operation context
// with plain tables.
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/IActionLogger.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/NodeFactory.h"

namespace Corvanta::Diagrams::Graphs::Testing {

class TestNode : public Node {
public:
    using Node::Node;
    // Defined below TestFactory, because the body needs that class to be complete.
    const NodeFactory& Factory() const override;
    void UnsafeCopyContents(const Node& source) override {
        // The cast is unchecked: source must be a TestNode, as must other in EquivalentContents.
        value = static_cast<const TestNode&>(source).value;
    }
    bool EquivalentContents(const Node& other) const override {
        return value == static_cast<const TestNode&>(other).value;
    }
    int value = 0;
};

class TestFactory : public NodeFactory {
public:
    const std::string& QualifiedName() const override {
        // Static because the function returns a reference, which must outlive the call.
        static const std::string name = "Corvanta.Test.Node";
        return name;
    }
    NodePtr UnsafeCreate(const std::string& id) const override {
        return std::make_shared<TestNode>(id);
    }
    static const TestFactory& Instance() {
        static const TestFactory factory;
        return factory;
    }
};

inline const NodeFactory& TestNode::Factory() const {
    return TestFactory::Instance();
}

inline std::shared_ptr<TestNode> MakeNode(const std::string& id) {
    return std::make_shared<TestNode>(id);
}

// Records the calls of the graph as lines of text.
class RecordingRegister : public Operations::IOperationActionRegister,
                          public Actions::IActionLogger {
public:
    // Both arrays are indexed by the numeric value of OperationLevel, which must be 0 or 1. A
    // level logs only while its switch is on and its suspensions are all resumed.
    bool logging[2] = {true, true};
    int suspended[2] = {0, 0};
    // Rises with each begin and falls with each end or cancel, so 0 after a test step means that
    // the operations were balanced.
    int open = 0;
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<Operations::ISourceOperation>> logged;

    bool IsLogging(Operations::OperationLevel level) const override {
        int i = static_cast<int>(level);
        return logging[i] && suspended[i] == 0;
    }
    bool interactive = true;
    bool IsInteractive() const override { return interactive; }
    void SuspendLogging(Operations::OperationLevel level) override {
        ++suspended[static_cast<int>(level)];
    }
    void ResumeLogging(Operations::OperationLevel level) override {
        --suspended[static_cast<int>(level)];
    }
    // Stores the operation without looking at the level; the caller has to ask IsLogging first.
    void Log(std::shared_ptr<Operations::ISourceOperation> op) override { logged.push_back(op); }
    Actions::IActionLogger& ActionLogger() override { return *this; }
    void LogAction(std::shared_ptr<Actions::IAction>) override { calls.push_back("action"); }
    void BeginOperation(const std::string& text, bool append) override {
        ++open;
        calls.push_back("begin " + text + (append ? " append" : ""));
    }
    void EndOperation(bool) override {
        --open;
        calls.push_back("end");
    }
    // Closes the operation just as EndOperation does; only the last text in calls tells the two
    // apart.
    void CancelOperation() override {
        --open;
        calls.push_back("cancel");
    }

    // IActionLogger, for IsRecording and RootLogger.
    Actions::IActionLogger& RootLogger() override { return *this; }
    // Belongs to IActionLogger and ignores the level switches above.
    bool IsLogging() const override { return true; }
    bool IsRecording() const override { return true; }
    void Log(std::shared_ptr<Actions::IAction>) override {}
    void SuspendLogging() override {}
    void ResumeLogging() override {}
};

class TableContext : public Operations::IOperationContext {
public:
    std::unordered_map<std::string, std::shared_ptr<Operations::IOperationElement>> active, referenced;
    std::unordered_map<std::string, int> counts;
    // A second reference to the same id replaces the element and raises the count to 2, so it
    // takes two removals to drop the entry. Activities have no count: one removal is enough.
    void AddReference(const std::string& id,
                      std::shared_ptr<Operations::IOperationElement> e) override {
        referenced[id] = std::move(e);
        ++counts[id];
    }
    void RemoveReference(const std::string& id) override {
        if (--counts[id] == 0) referenced.erase(id);
    }
    void AddActivity(const std::string& id,
                     std::shared_ptr<Operations::IOperationElement> e) override {
        active[id] = std::move(e);
    }
    void RemoveActivity(const std::string& id) override { active.erase(id); }
    std::shared_ptr<Operations::IOperationElement> FindActive(
        const std::string& id) const override {
        auto it = active.find(id);
        return it == active.end() ? nullptr : it->second;
    }
    std::shared_ptr<Operations::IOperationElement> FindReferenced(
        const std::string& id) const override {
        auto it = referenced.find(id);
        return it == referenced.end() ? nullptr : it->second;
    }
};

// Joins without a separator, so nodes a and b give "ab"; one-letter ids keep this unambiguous.
inline std::string Ids(const NodeRange& nodes) {
    std::string out;
    for (const auto& n : nodes) out += n->Id();
    return out;
}

inline std::string Ids(const std::vector<Node*>& nodes) {
    std::string out;
    for (Node* n : nodes) out += n->Id();
    return out;
}

// Separate calls with the same arguments give descriptors that compare equal, so tests need not
// share one.
inline RelationDescriptor Desc(RelationType type,
                               RelationCardinality card = RelationCardinality::ManyToMany,
                               std::string name = "") {
    return RelationDescriptor(card, type, std::move(name));
}

}  // namespace Corvanta::Diagrams::Graphs::Testing
