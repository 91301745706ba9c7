#pragma once
// The project's graphs.  A model graph is the graph whose nodes form the
// model: its name and its nodes' names share one space of names (a graph
// may not take the name of one of its nodes, nor a node its graph's), and
// while it is in the project's solution it holds the variable space that
// belongs to it complete.  A logging graph logs through the project
// window's register and tells when a top-level group of its undoable
// actions opens and closes.
#include <memory>
#include <string>

#include "basis/actions/ActionRecorder.h"
#include "basis/names/NameSet.h"
#include "controls/project/SolutionPort.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Projects {

class ModelGraph : public Diagrams::Graphs::Graph {
public:
    // The names of the graph's nodes; refuses a node name equal to the
    // graph's name.
    class SubSet : public Names::NameSet {
    public:
        explicit SubSet(ModelGraph& graph) : graph_(&graph) {}
        ModelGraph& GetGraph() const noexcept { return *graph_; }

    protected:
        void OnNameProbing(Names::NameProbeArgs& e) override;

    private:
        ModelGraph* graph_;
    };

    explicit ModelGraph(std::string id) : Graph(std::move(id)) {}

    bool IsModeling() const override { return true; }
    Names::INameCollection* Subnames() override { return &subnames_; }
    SubSet& GetSubnames() noexcept { return subnames_; }
    // The space completed on entering the solution, or null outside it.
    const std::shared_ptr<ICompletion>& VariableSpace() const noexcept { return space_; }

protected:
    void OnNameProbing(Names::NameProbeArgs& args) override;
    // Node names join the graph's names before the nodes join the graph,
    // and leave before the nodes leave.
    void OnNodeRangeAdding(const Diagrams::Graphs::NodeRangeEventArgs& e) override;
    void OnNodeRangeRemoving(const Diagrams::Graphs::NodeRangeEventArgs& e) override;
    void OnSolutionEnter(const Diagrams::Graphs::EventArgs& e) override;
    void OnSolutionLeave(const Diagrams::Graphs::EventArgs& e) override;

private:
    SubSet subnames_{*this};
    std::shared_ptr<ICompletion> space_;
};

class LoggingGraph : public ModelGraph {
public:
    // A graph logging through the register, active in the context (the
    // context keeps the graph by id, which needs the graph's shared handle,
    // so graphs are made here).
    static std::shared_ptr<LoggingGraph> Create(
        std::string id, std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg,
        std::shared_ptr<Diagrams::Operations::IOperationContext> context);

    // The graph's own channel into the register, as a recorder: what the
    // graph and its nodes log (actions, and the groups opened and closed
    // through the register) passes it, and a top-level group raises
    // RecordStarted and RecordCompleted with the graph as sender.
    Actions::IActionRecorder& Recorder() noexcept { return recorder_; }
    Base::Subscription RecordStarted(Actions::ActionEventHandler h) {
        return recordStarted_.Subscribe(std::move(h));
    }
    Base::Subscription RecordCompleted(Actions::ActionEventHandler h) {
        return recordCompleted_.Subscribe(std::move(h));
    }

protected:
    LoggingGraph(std::string id,
                 std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg);

private:
    class Channel;
    class Forward;

    std::unique_ptr<Forward> forward_;
    Actions::ActionRecorder recorder_;
    std::shared_ptr<Channel> channel_;
    Base::Event<void*, const Actions::ActionEventArgs&> recordStarted_, recordCompleted_;
    Base::Subscription started_, completed_;
};

}  // namespace Corvanta::Projects
