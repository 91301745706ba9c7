/*
 * Keeps a graph's name apart from its nodes' names, holds a variable space complete while the
 * graph is in a solution, and puts a recorder between a logging graph and the project window's
 * register. What the graph logs enters Channel, passes the recorder and comes out in Forward,
 * which turns bracket actions back into register calls. Channel and Forward share one register
 * through weak handles, so either may outlive it and then answers with fixed defaults.
 */
#include "controls/project/ModelGraph.h"

#include <optional>
#include <utility>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/names/NameExtractor.h"

namespace Corvanta::Projects {

using Diagrams::Graphs::EventArgs;
using Diagrams::Graphs::NodeRangeEventArgs;

void ModelGraph::SubSet::OnNameProbing(Names::NameProbeArgs& e) {
    NameSet::OnNameProbing(e);
    // The base decides first, and this step can just withdraw an acceptance, so a name the base
    // has refused stays refused. With a graph named "Tank", a node probing for "Tank" is turned
    // down here.
    if (e.IsAccepted() && e.NewName() == graph_->GetName()) e.SetIsAccepted(false);
}

void ModelGraph::OnNameProbing(Names::NameProbeArgs& args) {
    Graph::OnNameProbing(args);
    // The same rule from the graph's side: the new graph name is looked up among the node names
    // that the range hooks below maintain.
    if (args.IsAccepted() && subnames_.Contains(args.NewName())) args.SetIsAccepted(false);
}

void ModelGraph::OnNodeRangeAdding(const NodeRangeEventArgs& e) {
    Graph::OnNodeRangeAdding(e);
    auto names = Names::NameExtractor::ToNameRange(e.Nodes());
    // A range may hold no named nodes at all; the name set is then left untouched.
    if (!names.empty()) subnames_.AddRange(names);
}

void ModelGraph::OnNodeRangeRemoving(const NodeRangeEventArgs& e) {
    Graph::OnNodeRangeRemoving(e);
    auto names = Names::NameExtractor::ToNameRange(e.Nodes());
    // The names are extracted in the same way as on adding, so what leaves matches what came in.
    if (!names.empty()) subnames_.RemoveRange(names);
}

void ModelGraph::OnSolutionEnter(const EventArgs& e) {
    Graph::OnSolutionEnter(e);
    // A space already held means that an earlier enter did the work. Returning here keeps
    // SetComplete paired one to one with the UnsetComplete on leaving.
    if (space_) return;
    // The cast also gives null when there is no solution, so a missing solution and one that is no
    // ISolutionPort both end here with no space held.
    auto* solution = dynamic_cast<ISolutionPort*>(SolutionOrNull());
    if (!solution) return;
    space_ = solution->VariableSpaceOf(*this);
    if (space_) space_->SetComplete();
}

// Has to run while the graph still has its solution, since the test below finds nothing to do once
// that is null. Project's OnNameRemoved therefore triggers the leave before it clears the
// solution.
void ModelGraph::OnSolutionLeave(const EventArgs& e) {
    Graph::OnSolutionLeave(e);
    if (!space_ || !dynamic_cast<ISolutionPort*>(SolutionOrNull())) return;
    // The handle moves to a local first: VariableSpace() already reads null while UnsetComplete
    // runs, and the local keeps the space alive until that call returns.
    std::shared_ptr<ICompletion> space = std::move(space_);
    space_.reset();
    space->UnsetComplete();
}

// The recorder's inner logger: a bracket that the channel passes through
// the recorder goes on to the register as the operation bracket it stands
// for; every other action is logged as is.
class LoggingGraph::Forward final : public Actions::IActionLogger {
public:
    enum class Bracket { Begin, End, Cancel };
    // A bracket on its way through the recorder. The action pointer is a key to compare and is not
    // followed; flag is "append" for Begin, "prepend" for End and without meaning for Cancel.
    struct Pending {
        const Actions::IAction* action;
        Bracket kind;
        std::string text;
        bool flag;
    };

    Forward(std::weak_ptr<Diagrams::Operations::IOperationActionRegister> reg, Actions::IActionLogger& self)
        : register_(std::move(reg)), self_(&self) {}

    // Logs the bracket through the recorder; one that the recorder did not
    // pass on (while it is suspended) still reaches the register, whose
    // count of open operations must stay right.
    void Pass(Actions::ActionRecorder& recorder, std::shared_ptr<Actions::IAction> bracket, Bracket kind,
              std::string text, bool flag) {
        // Taken before the handle is moved into the recorder, because the bracket is recognised by
        // its address alone.
        const Actions::IAction* key = bracket.get();
        // Queued before the recorder is called, since the recorder may call Log below from within
        // its own Log, and Log must find the entry by then.
        pending_.push_back({key, kind, std::move(text), flag});
        struct Left {
            Forward& forward;
            const Actions::IAction* key;
            // Runs on a normal return and on an exception alike. If Log has already taken the
            // entry, Take finds nothing and the register is not told twice; if not, the bracket is
            // sent from here.
            ~Left() {
                if (auto p = forward.Take(key)) forward.Send(*p);
            }
        } left{*this, key};
        recorder.Log(std::move(bracket));
    }

    Actions::IActionLogger& RootLogger() override {
        auto r = register_.lock();
        // Without a register the root is the logger given as self, which is the graph that owns
        // this object.
        return r ? r->ActionLogger().RootLogger() : *self_;
    }
    bool IsLogging() const override {
        auto r = register_.lock();
        return r && r->IsLogging(Diagrams::Operations::OperationLevel::InnerLevel);
    }
    bool IsRecording() const override {
        auto r = register_.lock();
        return r && r->ActionLogger().IsRecording();
    }
    bool IsInteractive() const override {
        auto r = register_.lock();
        // A register that is gone counts as interactive, though as neither logging nor recording.
        return !r || r->IsInteractive();
    }
    void Log(std::shared_ptr<Actions::IAction> action) override {
        // A queued bracket becomes Begin, End or Cancel on the register, and the action that stood
        // for it goes no further.
        if (auto p = Take(action.get())) {
            Send(*p);
            return;
        }
        if (auto r = register_.lock()) r->LogAction(std::move(action));
    }
    void SuspendLogging() override {
        if (auto r = register_.lock()) r->SuspendLogging(Diagrams::Operations::OperationLevel::InnerLevel);
    }
    void ResumeLogging() override {
        if (auto r = register_.lock()) r->ResumeLogging(Diagrams::Operations::OperationLevel::InnerLevel);
    }

private:
    // Removes the entry as it hands it over, so each bracket can be sent at most once, either by
    // Log or by the guard in Pass.
    std::optional<Pending> Take(const Actions::IAction* action) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->action == action) {
                // Moved out before the erase, which destroys the element.
                Pending p = std::move(*it);
                pending_.erase(it);
                return p;
            }
        return std::nullopt;
    }
    void Send(const Pending& p) {
        auto r = register_.lock();
        if (!r) return;
        switch (p.kind) {
            case Bracket::Begin: r->BeginOperation(p.text, p.flag); break;
            case Bracket::End: r->EndOperation(p.flag); break;
            case Bracket::Cancel: r->CancelOperation(); break;
        }
    }

    std::weak_ptr<Diagrams::Operations::IOperationActionRegister> register_;
    Actions::IActionLogger* self_;
    std::vector<Pending> pending_;
};

// The register as the graph sees it: the project window's register, except
// that the graph's actions and operation brackets pass the graph's recorder
// first.  Operations themselves go straight on.
class LoggingGraph::Channel final : public Diagrams::Operations::IOperationActionRegister {
public:
    Channel(std::weak_ptr<Diagrams::Operations::IOperationActionRegister> reg, Forward& forward,
            Actions::ActionRecorder& recorder)
        : register_(std::move(reg)), forward_(&forward), recorder_(&recorder) {}

    bool IsLogging(Diagrams::Operations::OperationLevel level) const override {
        auto r = register_.lock();
        return r && r->IsLogging(level);
    }
    bool IsInteractive() const override {
        auto r = register_.lock();
        return !r || r->IsInteractive();
    }
    void SuspendLogging(Diagrams::Operations::OperationLevel level) override {
        if (auto r = register_.lock()) r->SuspendLogging(level);
    }
    void ResumeLogging(Diagrams::Operations::OperationLevel level) override {
        if (auto r = register_.lock()) r->ResumeLogging(level);
    }
    void Log(std::shared_ptr<Diagrams::Operations::ISourceOperation> operation) override {
        if (auto r = register_.lock()) r->Log(std::move(operation));
    }
    Actions::IActionLogger& ActionLogger() override {
        auto r = register_.lock();
        // With the register gone, callers get Forward, whose own lock then fails as well, so it
        // reports that nothing is logged and drops what it is given.
        return r ? r->ActionLogger() : *forward_;
    }
    // What the register would drop is not recorded either.
    void LogAction(std::shared_ptr<Actions::IAction> action) override {
        auto r = register_.lock();
        // Tested before the recorder sees the action; otherwise the recorder could report a group
        // holding actions that never reach the register.
        if (!r || !r->IsLogging(Diagrams::Operations::OperationLevel::InnerLevel)) return;
        recorder_->Log(std::move(action));
    }
    void BeginOperation(const std::string& text, bool append) override {
        // With no register there is no operation to open, so the recorder is not told either.
        if (register_.expired()) return;
        // Text and flag travel twice: in the OpenAction for the recorder, and beside it for the
        // BeginOperation call that Forward makes later.
        forward_->Pass(*recorder_, std::make_shared<Actions::OpenAction>(text, append), Forward::Bracket::Begin,
                       text, append);
    }
    void EndOperation(bool prepend) override {
        if (register_.expired()) return;
        forward_->Pass(*recorder_, std::make_shared<Actions::CloseAction>(prepend), Forward::Bracket::End, {},
                       prepend);
    }
    void CancelOperation() override {
        if (register_.expired()) return;
        forward_->Pass(*recorder_, std::make_shared<Actions::BreakAction>(), Forward::Bracket::Cancel, {}, false);
    }

private:
    std::weak_ptr<Diagrams::Operations::IOperationActionRegister> register_;
    Forward* forward_;
    Actions::ActionRecorder* recorder_;
};

// The members are built in the order of their declaration, which matters here: the recorder needs
// Forward, and the channel needs both. The channel is installed in the base last, once the whole
// path exists.
LoggingGraph::LoggingGraph(std::string id,
                           std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg)
    : ModelGraph(std::move(id)),
      forward_(std::make_unique<Forward>(reg, *this)),
      recorder_(*forward_),
      channel_(std::make_shared<Channel>(reg, *forward_, recorder_)) {
    SetOperationActionRegister(channel_);
    // Relays the recorder's event with the graph as sender in place of the recorder. The
    // subscriptions are the last members, so they are dropped before the events that they raise.
    started_ = recorder_.RecordStarted(
        [this](void*, const Actions::ActionEventArgs& e) { recordStarted_.Raise(this, e); });
    completed_ = recorder_.RecordCompleted(
        [this](void*, const Actions::ActionEventArgs& e) { recordCompleted_.Raise(this, e); });
}

std::shared_ptr<LoggingGraph> LoggingGraph::Create(
    std::string id, std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg,
    std::shared_ptr<Diagrams::Operations::IOperationContext> context) {
    // The constructor is protected, so make_shared cannot call it. The context is set only after
    // this line, when a shared handle owns the graph.
    std::shared_ptr<LoggingGraph> graph(new LoggingGraph(std::move(id), std::move(reg)));
    graph->SetActiveContext(std::move(context));
    return graph;
}

}  // namespace Corvanta::Projects
