#include "controls/project/ModelGraph.h"

#include "basis/names/NameExtractor.h"

namespace Corvanta::Projects {

using Diagrams::Graphs::EventArgs;
using Diagrams::Graphs::NodeRangeEventArgs;

void ModelGraph::SubSet::OnNameProbing(Names::NameProbeArgs& e) {
    NameSet::OnNameProbing(e);
    if (e.IsAccepted() && e.NewName() == graph_->GetName()) e.SetIsAccepted(false);
}

void ModelGraph::OnNameProbing(Names::NameProbeArgs& args) {
    Graph::OnNameProbing(args);
    if (args.IsAccepted() && subnames_.Contains(args.NewName())) args.SetIsAccepted(false);
}

void ModelGraph::OnNodeRangeAdding(const NodeRangeEventArgs& e) {
    Graph::OnNodeRangeAdding(e);
    auto names = Names::NameExtractor::ToNameRange(e.Nodes());
    if (!names.empty()) subnames_.AddRange(names);
}

void ModelGraph::OnNodeRangeRemoving(const NodeRangeEventArgs& e) {
    Graph::OnNodeRangeRemoving(e);
    auto names = Names::NameExtractor::ToNameRange(e.Nodes());
    if (!names.empty()) subnames_.RemoveRange(names);
}

void ModelGraph::OnSolutionEnter(const EventArgs& e) {
    Graph::OnSolutionEnter(e);
    if (space_) return;
    auto* solution = dynamic_cast<ISolutionPort*>(SolutionOrNull());
    if (!solution) return;
    space_ = solution->VariableSpaceOf(*this);
    if (space_) space_->SetComplete();
}

void ModelGraph::OnSolutionLeave(const EventArgs& e) {
    Graph::OnSolutionLeave(e);
    if (!space_ || !dynamic_cast<ISolutionPort*>(SolutionOrNull())) return;
    std::shared_ptr<ICompletion> space = std::move(space_);
    space_.reset();
    space->UnsetComplete();
}

LoggingGraph::LoggingGraph(std::string id,
                           std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg)
    : ModelGraph(std::move(id)) {
    SetOperationActionRegister(std::move(reg));
    started_ = recorder_.RecordStarted(
        [this](void*, const Actions::ActionEventArgs& e) { recordStarted_.Raise(this, e); });
    completed_ = recorder_.RecordCompleted(
        [this](void*, const Actions::ActionEventArgs& e) { recordCompleted_.Raise(this, e); });
}

std::shared_ptr<LoggingGraph> LoggingGraph::Create(
    std::string id, std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg,
    std::shared_ptr<Diagrams::Operations::IOperationContext> context) {
    std::shared_ptr<LoggingGraph> graph(new LoggingGraph(std::move(id), std::move(reg)));
    graph->SetActiveContext(std::move(context));
    return graph;
}

}  // namespace Corvanta::Projects
