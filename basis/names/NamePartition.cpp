/*
 * Tracks which names of a tree below one root are activated, selected and included, through agents
 * kept in a storage under the name and the partition. Select, Unselect and Deactivate open an
 * operation and run compound steps, which walk down to the subnames with PropagateSubrange and
 * along the ancestors with BackPropagateSubname. Changes come in pairs: the preparing step runs
 * from the top down, the completing step from the bottom up, and flags and counts change in
 * between. The filters rely on a selected space having all its subnames selected, and on an
 * activated name having activated ancestors up to the root. Agents of name spaces also follow
 * names that are added to or removed from their space.
 */
#include "basis/names/NamePartition.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/names/NameList.h"
#include "basis/names/NameSet.h"

namespace Corvanta::Names {

namespace {

using E = PartitionEvent;

// Tells the first half of a step pair from the second; what is not listed counts as completing.
// The answer decides both the order of logging and raising and the direction in which a step walks
// the tree.
bool IsPreparing(E step) {
    switch (step) {
        case E::Activating:
        case E::Deactivating:
        case E::Selecting:
        case E::Deselecting:
        case E::Including:
        case E::Excluding:
            return true;
        default:
            return false;
    }
}

// Collects the pointers first, so that callers can walk them while handlers change the collection.
// They do not own the items. A null space, or a space without a collection, gives an empty vector.
std::vector<INamed*> ItemsOf(INameSpace* space) {
    std::vector<INamed*> out;
    INameCollection* names = space ? space->Subnames() : nullptr;
    if (!names) return out;
    for (const auto& item : names->Items()) out.push_back(item.get());
    return out;
}

// Thrown when a walk up the name spaces ends without meeting the root.
[[noreturn]] void ThrowNotUnderRoot() {
    throw Base::ArgumentException("The name is not below the root of the partition.");
}

// Thrown when an agent is missing, or not activated, where the rules of the partition demand one.
[[noreturn]] void ThrowInconsistent() {
    throw Base::InvalidOperationException(
        "The state of the partition does not match the name tree.");
}

}  // namespace

// ---- NamePartition

NamePartition::NamePartition(INamed* root) : root_(root) {
    // Later code dereferences the root without asking again, so a null one has to stop here.
    if (!root) throw Base::ArgumentNullException();
}

// Detaches the agents without announcing anything, unlike Dispose. They are stored under this
// partition's address and point back to it, so they must not stay behind. Exceptions are swallowed
// because one that left a destructor would end the program.
NamePartition::~NamePartition() {
    try {
        ReleaseAgents(root_);
    } catch (...) {
    }
}

// Goes down only through names that have an agent; below a name without one there is nothing to
// release, because activation covers all ancestors. Subnames are released before the agent of
// their space.
void NamePartition::ReleaseAgents(INamed* name) {
    AgentPtr agent = GetAgent(name);
    if (!agent) return;
    if (SpaceAgent* space = agent->AsSpace())
        for (INamed* sub : ItemsOf(space->Space())) ReleaseAgents(sub);
    // The local pointer keeps the agent alive here, since this call drops the reference that the
    // storage holds.
    agent->Unregister();
}

// The partition is part of the key, so several partitions can each have an agent on the same name.
// A null name gives a null agent.
NamePartition::AgentPtr NamePartition::GetAgent(INamed* name) const {
    if (!name) return nullptr;
    // Read in place: a copy of the value would allocate for every item.
    const std::any* value = storage_.FindValue(*name, this);
    // The pointer form of any_cast yields null for a value of another type instead of throwing.
    const auto* agent = value ? std::any_cast<AgentPtr>(value) : nullptr;
    return agent ? *agent : nullptr;
}

// For places where a missing agent means broken state; GetAgent is for those where it is an
// ordinary answer.
NamePartition::AgentPtr NamePartition::RequireAgent(INamed* name) const {
    AgentPtr agent = GetAgent(name);
    if (!agent) ThrowInconsistent();
    return agent;
}

// Null both for a name without an agent and for one whose agent is not that of a space. The static
// cast rests on the AsSpace test before it.
std::shared_ptr<NamePartition::SpaceAgent> NamePartition::SpaceAgentOf(INamed* name) const {
    AgentPtr agent = GetAgent(name);
    if (!agent || !agent->AsSpace()) return nullptr;
    return std::static_pointer_cast<SpaceAgent>(agent);
}

// A name without an agent gets a default result, so asking does not create one.
NamePartitionResult NamePartition::Contains(INamed* name) const {
    AgentPtr agent = GetAgent(name);
    if (!agent) return {};
    return {agent->activated_, agent->selected_, agent->included_};
}

// The new agent is not registered yet: GetAgent finds it only after Register, and until then the
// caller's pointer is what keeps it.
NamePartition::AgentPtr NamePartition::CreateAgent(INamed* name) {
    if (auto* space = dynamic_cast<INameSpace*>(name))
        return std::make_shared<SpaceAgent>(*this, space);
    return std::make_shared<ItemAgent>(*this, name);
}

// A preparing step is logged before its handlers run, a completing one after them. For a selection
// the order is log Selecting, raise Selecting, raise Selected, log Selected, so whatever handlers
// log in between lies inside the pair.
void NamePartition::StepName(PartitionEvent step, const NameEventArgs& e) {
    if (IsPreparing(step)) {
        LogName(step, e);
        RaiseName(step, e);
    } else {
        RaiseName(step, e);
        LogName(step, e);
    }
}

// Same bracketing as StepName, for one name within its space.
void NamePartition::StepSubname(PartitionEvent step, const SubnameEventArgs& e) {
    if (IsPreparing(step)) {
        LogSubname(step, e);
        RaiseSubname(step, e);
    } else {
        RaiseSubname(step, e);
        LogSubname(step, e);
    }
}

// Same bracketing as StepName, for several names of one space at once.
void NamePartition::StepSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) {
    if (IsPreparing(step)) {
        LogSubrange(step, e);
        RaiseSubrange(step, e);
    } else {
        RaiseSubrange(step, e);
        LogSubrange(step, e);
    }
}

// ---- root searches

NamePartition::AgentPtr NamePartition::GetInitiationRoot(INamed* name) {
    // Starts at the parent and climbs to the nearest ancestor that has an agent. With A as root, B
    // in A and C in B, selecting C finds B if B has an agent, else A.
    for (INameSpace* ns = name->NameSpace(); ns; ns = static_cast<INamed*>(ns)->NameSpace()) {
        INamed* n = ns;
        if (AgentPtr agent = GetAgent(n)) {
            // An agent that is found but not activated means that an activation is half done, and
            // nothing can be built on it.
            if (!agent->activated_) ThrowInconsistent();
            return agent;
        }
        // The root has no agent yet. The fresh one is neither registered nor activated, and
        // GetInitiationArgs reads that as a sign that the root must be activated too.
        if (n == root_) return CreateAgent(root_);
    }
    ThrowNotUnderRoot();
}

NamePartition::AgentPtr NamePartition::GetDeselectionRoot(INamed* name) {
    // Climbs past selected ancestors, which lose their selection together with the name, and stops
    // at the first that is not selected or at the root. With C in B in root A and only B and C
    // selected, A is returned and stays as it is.
    for (INameSpace* ns = name->NameSpace(); ns; ns = static_cast<INamed*>(ns)->NameSpace()) {
        INamed* n = ns;
        AgentPtr agent = GetAgent(n);
        if (!agent || !agent->activated_) ThrowInconsistent();
        // The root ends the walk even when it is selected; GetDeselectionArgs then sees to its own
        // deselection.
        if (n == root_ || !agent->selected_) return agent;
    }
    ThrowNotUnderRoot();
}

NamePartition::AgentPtr NamePartition::GetDeactivationRoot(INamed* name) {
    // Climbs past ancestors that have no reason left to stay activated. One stays if it is the
    // root, is selected, or has more than one activated subname. With C as the one activated name
    // in an unselected B, B goes with C and the search continues above B.
    for (INameSpace* ns = name->NameSpace(); ns; ns = static_cast<INamed*>(ns)->NameSpace()) {
        INamed* n = ns;
        AgentPtr agent = GetAgent(n);
        if (!agent || !agent->activated_) ThrowInconsistent();
        if (n == root_ || agent->selected_ || (agent->AsSpace() && agent->activatedCount_ > 1))
            return agent;
    }
    ThrowNotUnderRoot();
}

std::optional<NameEventArgs> NamePartition::GetInitiationArgs(const NameAgent& top) const {
    // Filled only when the top agent was newly made for the root; an ancestor found by its agent
    // is activated already and needs no step.
    if (!top.activated_) return NameEventArgs(top.item_);
    return std::nullopt;
}

std::optional<NameEventArgs> NamePartition::GetDeselectionArgs(const NameAgent& top) const {
    // The search returns a selected agent only for the root, so these arguments are for the root.
    // It is in no subname step of the walk and needs a name step of its own.
    if (top.selected_) return NameEventArgs(top.item_);
    return std::nullopt;
}

std::optional<NameEventArgs> NamePartition::GetDeactivationArgs(const NameAgent& top) const {
    // The root goes too if it is unselected and its one activated subname is the branch that is
    // leaving. With a count of 2 another branch still needs it, and the result is empty.
    if (top.item_ == root_ && !top.selected_ && const_cast<NameAgent&>(top).AsSpace() &&
        top.activatedCount_ == 1)
        return NameEventArgs(root_);
    return std::nullopt;
}

// ---- compound steps

void NamePartition::CallNameInitiate(const NameEventArgs& e) {
    // Selects a root that has no agent. The subnames have none either, so the range is simply all
    // of them, and it is taken once for the four walks below.
    AgentPtr agent = CreateAgent(root_);
    SpaceAgent* space = agent->AsSpace();
    Subrange r = space ? space->GetSubrange(space->CurrentSubnames()) : std::nullopt;
    // Registers the root's agent before the walk. The subnames' steps lie between the root's
    // Activating and Activated, so the root counts as activated only when they do.
    agent->OnActivating(e);
    if (space) {
        space->PropagateSubrange(E::Activating, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Activated, r, PropagationReason::Selecting);
    }
    agent->OnActivated(e);
    StepName(E::Selecting, e);
    if (space) {
        space->PropagateSubrange(E::Selecting, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Selected, r, PropagationReason::Selecting);
    }
    // Set before the step is raised, so that handlers of Selected already see the new state.
    agent->selected_ = true;
    StepName(E::Selected, e);
}

void NamePartition::CallNameSelect(const NameEventArgs& e, NameAgent& agent) {
    // Handlers may detach the agent during the steps; this pointer keeps it alive until the end.
    auto keep = agent.shared_from_this();
    SpaceAgent* space = agent.AsSpace();
    // The root is activated already, so it gets no activation steps. The range holds subnames that
    // are not selected, some of which may be activated; OnLevel drops those from the activation.
    Subrange r = space ? space->GetSubrangeDeselected(PropagationReason::Selecting) : std::nullopt;
    if (space) {
        space->PropagateSubrange(E::Activating, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Activated, r, PropagationReason::Selecting);
    }
    StepName(E::Selecting, e);
    if (space) {
        space->PropagateSubrange(E::Selecting, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Selected, r, PropagationReason::Selecting);
    }
    agent.selected_ = true;
    StepName(E::Selected, e);
}

void NamePartition::CallSubnameInitiate(const SubnameEventArgs& e) {
    // Selects a name that has no agent: the missing ancestors are activated first, the name is
    // selected last. Top is the nearest activated ancestor or the new agent of the root.
    AgentPtr top = GetInitiationRoot(e.Named());
    std::optional<NameEventArgs> topArgs = GetInitiationArgs(*top);
    SpaceAgent& topSpace = top->RequireSpace();
    // Comes before the back-propagation, which looks up the agents of the levels below and their
    // spaces in the storage.
    if (topArgs) top->OnActivating(*topArgs);
    // Registers an agent at each level from top down to the name. The lookup in the next line
    // depends on it.
    topSpace.BackPropagateSubname(E::Activating, e);
    AgentPtr agent = RequireAgent(e.Named());
    SpaceAgent* space = agent->AsSpace();
    // A name that was not activated has no activated subnames, so no filter is needed.
    Subrange r = space ? space->GetSubrange(space->CurrentSubnames()) : std::nullopt;
    if (space) {
        space->PropagateSubrange(E::Activating, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Activated, r, PropagationReason::Selecting);
    }
    // Completes the levels from the name up to top, after the subnames of the name have been
    // activated. The root follows last if it was new.
    topSpace.BackPropagateSubname(E::Activated, e);
    if (topArgs) top->OnActivated(*topArgs);
    // Looked up only now because the parent's agent may have been created by the walk above.
    auto parent = SpaceAgentOf(e.NameSpace());
    if (!parent) ThrowInconsistent();
    StepSubname(E::Selecting, e);
    if (space) {
        space->PropagateSubrange(E::Selecting, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Selected, r, PropagationReason::Selecting);
    }
    // Marks the name and raises the parent's count of selected subnames. The parent does not
    // become selected by this, even when all its subnames are.
    parent->OnSubnameSelected(e, agent);
}

void NamePartition::CallSubnameSelect(const SubnameEventArgs& e, NameAgent& agent) {
    // The name has an agent, so its ancestors are activated and no search for a top is needed;
    // only the subnames that are not selected have to catch up.
    AgentPtr keep = agent.shared_from_this();
    SpaceAgent* space = agent.AsSpace();
    Subrange r = space ? space->GetSubrangeDeselected(PropagationReason::Selecting) : std::nullopt;
    if (space) {
        space->PropagateSubrange(E::Activating, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Activated, r, PropagationReason::Selecting);
    }
    auto parent = SpaceAgentOf(e.NameSpace());
    if (!parent) ThrowInconsistent();
    StepSubname(E::Selecting, e);
    if (space) {
        space->PropagateSubrange(E::Selecting, r, PropagationReason::Selecting);
        space->PropagateSubrange(E::Selected, r, PropagationReason::Selecting);
    }
    parent->OnSubnameSelected(e, keep);
}

void NamePartition::CallNameDeselect(const NameEventArgs& e, NameAgent& agent) {
    // Also used by Deactivate on a root that is not selected. The root's own steps are then left
    // out, but selected names further down are still cleared.
    AgentPtr keep = agent.shared_from_this();
    SpaceAgent* space = agent.AsSpace();
    // Takes the activated subnames, not just the selected ones: an unselected subname can still
    // have selected names below it. The range must be taken while the root's flag is still set,
    // since the filter reads it.
    Subrange r = space ? space->GetSubrangeActivated(PropagationReason::Deselecting) : std::nullopt;
    const bool selected = agent.selected_;
    if (selected) StepName(E::Deselecting, e);
    if (space) {
        space->PropagateSubrange(E::Deselecting, r, PropagationReason::Deselecting);
        space->PropagateSubrange(E::Deselected, r, PropagationReason::Deselecting);
    }
    if (selected) {
        // Only the selection goes; the agent stays registered and activated.
        agent.selected_ = false;
        StepName(E::Deselected, e);
    }
}

void NamePartition::CallSubnameDeselect(const SubnameEventArgs& e, NameAgent& agent) {
    AgentPtr keep = agent.shared_from_this();
    // Takes the selection from a name, from what is below it, and from the selected ancestors,
    // which no longer hold all their subnames. Siblings keep theirs: if A holds B and C and all
    // are selected, unselecting B also unselects A but not C.
    AgentPtr top = GetDeselectionRoot(e.Named());
    std::optional<NameEventArgs> topArgs = GetDeselectionArgs(*top);
    SpaceAgent& topSpace = top->RequireSpace();
    if (topArgs) StepName(E::Deselecting, *topArgs);
    // Kept in a local because the completing step clears the flag before the later tests.
    const bool selected = agent.selected_;
    // Announces the loss from top down to the name; the flags stay set until the completing walk.
    if (selected) topSpace.BackPropagateSubname(E::Deselecting, e);
    SpaceAgent* space = agent.AsSpace();
    Subrange r = space ? space->GetSubrangeActivated(PropagationReason::Deselecting) : std::nullopt;
    if (space) {
        space->PropagateSubrange(E::Deselecting, r, PropagationReason::Deselecting);
        space->PropagateSubrange(E::Deselected, r, PropagationReason::Deselecting);
    }
    if (selected) topSpace.BackPropagateSubname(E::Deselected, e);
    if (topArgs) {
        // The root comes last, after the levels below it have been deselected.
        top->selected_ = false;
        StepName(E::Deselected, *topArgs);
    }
}

void NamePartition::CallNameDeactivate(const NameEventArgs& e, NameAgent& agent) {
    // Expects the deselection to be done. Completing the step unregisters the agent, so this
    // pointer may be the last to hold it.
    AgentPtr keep = agent.shared_from_this();
    SpaceAgent* space = agent.AsSpace();
    Subrange r = space ? space->GetSubrangeActivated(PropagationReason::Deselecting) : std::nullopt;
    // The subnames leave between the root's two steps, while its agent is still registered.
    agent.OnDeactivating(e);
    if (space) {
        space->PropagateSubrange(E::Deactivating, r, PropagationReason::Deselecting);
        space->PropagateSubrange(E::Deactivated, r, PropagationReason::Deselecting);
    }
    agent.OnDeactivated(e);
}

void NamePartition::CallSubnameDeactivate(const SubnameEventArgs& e, NameAgent& agent) {
    AgentPtr keep = agent.shared_from_this();
    // Unselected ancestors with no other activated subname go along with the name. The counts must
    // be read before any step lowers them.
    AgentPtr top = GetDeactivationRoot(e.Named());
    std::optional<NameEventArgs> topArgs = GetDeactivationArgs(*top);
    SpaceAgent& topSpace = top->RequireSpace();
    if (topArgs) top->OnDeactivating(*topArgs);
    // Prepares the levels from top down to the name; the subnames of the name follow, so the whole
    // branch is prepared before its first agent goes.
    topSpace.BackPropagateSubname(E::Deactivating, e);
    SpaceAgent* space = agent.AsSpace();
    Subrange r = space ? space->GetSubrangeActivated(PropagationReason::Deselecting) : std::nullopt;
    if (space) {
        space->PropagateSubrange(E::Deactivating, r, PropagationReason::Deselecting);
        space->PropagateSubrange(E::Deactivated, r, PropagationReason::Deselecting);
    }
    // Runs from the name up to top. Each level unregisters its name and lowers the count of the
    // space above.
    topSpace.BackPropagateSubname(E::Deactivated, e);
    if (topArgs) top->OnDeactivated(*topArgs);
}

// ---- public operations

void NamePartition::Select(INamed* name) {
    if (!name) throw Base::ArgumentNullException();
    AgentPtr agent = GetAgent(name);
    // A selected name already covers all below it, so nothing is done and no operation is opened.
    if (agent && agent->selected_) return;
    // An existing agent means that the name is activated and only needs selecting; without one the
    // activation has to come first.
    Operation("Select a name for the partition", false, [&] {
        if (name == root_) {
            NameEventArgs e(root_);
            agent ? CallNameSelect(e, *agent) : CallNameInitiate(e);
        } else {
            // A name that is neither the root nor below it fails in the search for the initiation
            // root, before any step is raised.
            SubnameEventArgs e(name, name->NameSpace());
            agent ? CallSubnameSelect(e, *agent) : CallSubnameInitiate(e);
        }
    });
}

// Does nothing unless the name is selected. The name stays activated afterwards; Deactivate
// removes it altogether.
void NamePartition::Unselect(INamed* name) {
    if (!name) throw Base::ArgumentNullException();
    AgentPtr agent = GetAgent(name);
    if (!agent || !agent->selected_) return;
    Operation("Unselect a name for the partition", false, [&] {
        if (name == root_)
            CallNameDeselect(NameEventArgs(root_), *agent);
        else
            CallSubnameDeselect(SubnameEventArgs(name, name->NameSpace()), *agent);
    });
}

void NamePartition::Deactivate(INamed* name) {
    if (!name) throw Base::ArgumentNullException();
    AgentPtr agent = GetAgent(name);
    if (!agent) return;
    Operation("Deactivate a name from the partition", false, [&] {
        if (name == root_) {
            NameEventArgs e(root_);
            // Deselection comes first for a reason: a selected ancestor ends the search for the
            // deactivation root and would stay activated although its last subname is leaving.
            CallNameDeselect(e, *agent);
            CallNameDeactivate(e, *agent);
        } else {
            SubnameEventArgs e(name, name->NameSpace());
            CallSubnameDeselect(e, *agent);
            // Looks for its own top again, because the deselection may have cleared ancestors that
            // can now go as well.
            CallSubnameDeactivate(e, *agent);
        }
    });
}

// Brings the target to this partition's state; this one is only read. Names carry the state, so
// both must have the same root object. One operation of the target encloses the whole walk.
void NamePartition::Copy(NamePartition& target) {
    if (&target == this) return;
    if (target.root_ != root_)
        throw Base::ArgumentException("The partitions are over different name trees.");
    target.Operation("Copy a partition to another one", false, [&] { CopyName(root_, target); });
}

void NamePartition::CopyName(INamed* name, NamePartition& target) {
    NamePartitionResult here = Contains(name);
    // Select covers the whole branch, so the walk does not go below a selected name.
    if (here.Selected) {
        target.Select(name);
    } else if (here.Activated) {
        // Clears the selection of the branch in the target; the walk then sets each subname by its
        // own state. If A holds B, selected here, and C, absent here, a fully selected target
        // loses the selection of A, gets B selected and C deactivated.
        target.Unselect(name);
        if (auto* space = dynamic_cast<INameSpace*>(name))
            for (INamed* sub : ItemsOf(space)) CopyName(sub, target);
    } else {
        target.Deactivate(name);
    }
}

// Reports from the root downwards, the order in which names are entered. Without an agent at the
// root nothing is included and nothing is reported.
void NamePartition::TraceIncluding(INameTracer& tracer) {
    AgentPtr agent = GetAgent(root_);
    if (!agent) return;
    agent->TraceIncluding(tracer);
    agent->SubtraceIncluding(tracer);
}

// Reports the same names with the subnames before their space, so the root comes last.
void NamePartition::TraceIncluded(INameTracer& tracer) {
    AgentPtr agent = GetAgent(root_);
    if (!agent) return;
    agent->SubtraceIncluded(tracer);
    agent->TraceIncluded(tracer);
}

void NamePartition::Dispose() {
    if (disposed_) return;
    // Goes through the ordinary steps, so the departure is announced. The flag is set afterwards:
    // if this throws, Dispose can be called again.
    Deactivate(root_);
    disposed_ = true;
}

void NamePartition::StartReplica() {
    // Calls may nest, and only the outermost logs and raises. Two starts and two completions give
    // one pair of events, at the count going from 0 to 1 and back to 0.
    if (replicaCount_++ == 0) {
        LogReplicaStarted();
        replicaStarted_.Raise(this);
    }
}

void NamePartition::CompleteReplica() {
    // Must be matched with a start. Raising comes before logging here, the reverse of the start,
    // so that the log entries enclose what the handlers do.
    if (--replicaCount_ == 0) {
        replicaCompleted_.Raise(this);
        LogReplicaCompleted();
    }
}

void NamePartition::StartSemiReplica() {
    // Shares the counter and the events with the full replica; only the log entry differs. Inside
    // a replica that is already running it just counts.
    if (replicaCount_++ == 0) {
        LogSemiReplicaStarted();
        replicaStarted_.Raise(this);
    }
}

void NamePartition::CompleteSemiReplica() {
    // Logs the end of a semi-replica when it closes the outermost level, so starts and completions
    // have to be paired by kind as well as by number.
    if (--replicaCount_ == 0) {
        replicaCompleted_.Raise(this);
        LogSemiReplicaCompleted();
    }
}

// ---- single steps

void NamePartition::FireName(PartitionEvent step, const NameEventArgs& e) {
    // Carries out one step for a name as a whole, without walking to its subnames; the caller
    // supplies the others in order.
    switch (step) {
        case E::Activating: {
            // Activating is the one step that makes an agent; it registers it, and the remaining
            // steps rely on finding it.
            AgentPtr agent = CreateAgent(e.Named());
            agent->OnActivating(e);
            return;
        }
        case E::Activated:
            RequireAgent(e.Named())->OnActivated(e);
            return;
        case E::Deactivating:
            RequireAgent(e.Named())->OnDeactivating(e);
            return;
        case E::Deactivated:
            RequireAgent(e.Named())->OnDeactivated(e);
            return;
        case E::Selecting:
        case E::Deselecting:
            // Called for its check alone: announcing a selection step for a name without an agent
            // is an error.
            RequireAgent(e.Named());
            StepName(step, e);
            return;
        case E::Selected:
        case E::Deselected:
            RequireAgent(e.Named())->selected_ = step == E::Selected;
            StepName(step, e);
            return;
        default:
            throw Base::InvalidOperationException("Not a state step of the partition.");
    }
}

void NamePartition::FireSubname(PartitionEvent step, const SubnameEventArgs& e) {
    // The state of a subname is counted in its space, so the space must have an agent already, and
    // it must be that of a name space.
    SpaceAgent& p = RequireAgent(e.NameSpace())->RequireSpace();
    switch (step) {
        case E::Activating:
            p.OnSubnameActivating(e);
            return;
        case E::Activated:
            p.OnSubnameActivated(e);
            return;
        case E::Deactivating:
            p.OnSubnameDeactivating(e);
            return;
        case E::Deactivated:
            p.OnSubnameDeactivated(e);
            return;
        case E::Selected:
            p.OnSubnameSelected(e);
            return;
        case E::Deselected:
            p.OnSubnameDeselected(e);
            return;
        case E::Selecting:
        case E::Deselecting:
            // These two prepare a change without altering flags or counts, so they go straight to
            // the announcement.
            StepSubname(step, e);
            return;
        default:
            throw Base::InvalidOperationException("Not a state step of the partition.");
    }
}

void NamePartition::FireSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) {
    // The range counterpart of FireSubname. The range is used as given, without the filters that
    // OnLevel applies, so it must hold just the names that the step really changes.
    SpaceAgent& p = RequireAgent(e.NameSpace())->RequireSpace();
    switch (step) {
        case E::Activating:
            p.OnSubrangeActivating(e);
            return;
        case E::Activated:
            p.OnSubrangeActivated(e);
            return;
        case E::Deactivating:
            p.OnSubrangeDeactivating(e);
            return;
        case E::Deactivated:
            p.OnSubrangeDeactivated(e);
            return;
        case E::Selected:
            p.OnSubrangeSelected(e);
            return;
        case E::Deselected:
            p.OnSubrangeDeselected(e);
            return;
        case E::Selecting:
        case E::Deselecting:
            StepSubrange(step, e);
            return;
        default:
            throw Base::InvalidOperationException("Not a state step of the partition.");
    }
}

// ---- NameAgent

NamePartition::SpaceAgent& NamePartition::NameAgent::RequireSpace() {
    // For callers that cannot go on without subnames; AsSpace returns null where that is an
    // ordinary case.
    SpaceAgent* space = AsSpace();
    if (!space)
        throw Base::NotSupportedException("A name that is not a name space has no subnames.");
    return *space;
}

void NamePartition::NameAgent::Register() {
    // The storage gets a shared pointer and so becomes an owner of the agent. From here on
    // GetAgent finds it.
    partition_->storage_.AddValue(*item_, partition_, shared_from_this());
}

void NamePartition::NameAgent::Unregister() {
    // May drop the last reference to the agent, which is why the steps that get here hold a
    // pointer of their own.
    partition_->storage_.RemoveValue(*item_, partition_);
}

void NamePartition::NameAgent::OnActivating(const NameEventArgs& e) {
    auto self = shared_from_this();
    // Raised before Register, so handlers of Activating do not find an agent on the name yet.
    partition_->StepName(E::Activating, e);
    Register();
    // Inclusion is nested in activation. For a new root the order is Activating, Including, the
    // subnames' steps, Included, Activated.
    if (!included_) {
        partition_->Include(E::Including, e);
        including_ = true;
    }
}

void NamePartition::NameAgent::OnActivated(const NameEventArgs& e) {
    auto self = shared_from_this();
    // Inclusion is completed before the activation around it, each flag being set before its step
    // is announced.
    if (!included_) {
        included_ = true;
        partition_->Include(E::Included, e);
    }
    activated_ = true;
    partition_->StepName(E::Activated, e);
}

void NamePartition::NameAgent::OnDeactivating(const NameEventArgs& e) {
    auto self = shared_from_this();
    // Mirrors OnActivating: the exclusion starts inside the deactivation. The included flag stays
    // set, because the subnames' exclusion still depends on it.
    partition_->StepName(E::Deactivating, e);
    if (included_) {
        partition_->Include(E::Excluding, e);
        including_ = false;
    }
}

void NamePartition::NameAgent::OnDeactivated(const NameEventArgs& e) {
    auto self = shared_from_this();
    // Order is Excluded, then Deactivated. The agent is unregistered before the last step, so its
    // handlers find none on the name, just as handlers of Activating do.
    if (included_) {
        included_ = false;
        partition_->Include(E::Excluded, e);
    }
    activated_ = false;
    Unregister();
    partition_->StepName(E::Deactivated, e);
}

void NamePartition::NameAgent::TraceIncluding(INameTracer& tracer) {
    // An agent can exist without being included, and such a name is not reported.
    if (included_) tracer.NameTraced(*partition_, NameEventArgs(item_));
}

void NamePartition::NameAgent::TraceIncluded(INameTracer& tracer) {
    if (included_) tracer.NameTraced(*partition_, NameEventArgs(item_));
}

// ---- SpaceAgent: attachment and the tree

void NamePartition::SpaceAgent::Register() {
    // Comes first, so the agent can be found by the time the collection reports a change.
    NameAgent::Register();
    INameCollection* names = space_->Subnames();
    // The handlers hold the agent weakly; a strong pointer in the collection's events would keep
    // it alive after the partition had let it go.
    std::weak_ptr<NameAgent> weak = weak_from_this();
    // Gives an owning pointer for the length of one call, or null once the agent is gone.
    auto self = [weak]() { return std::static_pointer_cast<SpaceAgent>(weak.lock()); };
    // A set also reports whole ranges and needs four subscriptions; a list reports single names
    // and needs two. A space without a collection matches neither branch and gets no subscription.
    if (auto* set = dynamic_cast<INameSet*>(names)) {
        subscriptions_.push_back(set->NameAdded(
            [self](void*, const NameEventArgs& e) {
                if (auto a = self()) a->OnSubnameAdded(e.Named());
            },
            NamePostEventChannel::GroupOf(this)));
        subscriptions_.push_back(set->NameRemoved(
            [self](void*, const NameEventArgs& e) {
                if (auto a = self()) a->OnSubnameRemoved(e.Named());
            },
            NamePreEventChannel::GroupOf(this)));
        subscriptions_.push_back(set->RangeAdded(
            [self](void*, const NameRangeEventArgs& e) {
                if (auto a = self()) a->OnSubrangeAdded(e.Range());
            },
            NameRangePostEventChannel::GroupOf(this)));
        subscriptions_.push_back(set->RangeRemoved(
            [self](void*, const NameRangeEventArgs& e) {
                if (auto a = self()) a->OnSubrangeRemoved(e.Range());
            },
            NameRangePreEventChannel::GroupOf(this)));
    } else if (auto* list = dynamic_cast<INameList*>(names)) {
        // The group is derived from this agent, in place of the ordinary default of the list.
        subscriptions_.push_back(list->NameAdded(
            [self](void*, const IndexedNameEventArgs& e) {
                if (auto a = self()) a->OnSubnameAdded(e.Named());
            },
            IndexedNamePostEventChannel::GroupOf(this)));
        subscriptions_.push_back(list->NameRemoved(
            [self](void*, const IndexedNameEventArgs& e) {
                if (auto a = self()) a->OnSubnameRemoved(e.Named());
            },
            IndexedNamePreEventChannel::GroupOf(this)));
    }
}

void NamePartition::SpaceAgent::Unregister() {
    // Leaves the collection's events before the agent leaves the storage.
    subscriptions_.clear();
    NameAgent::Unregister();
}

bool NamePartition::SpaceAgent::IsSubagentIncluding(const NameAgent* q) const {
    // True for an agent whose inclusion is still due and whose name really sits in this space. A
    // null agent gives false, so callers can pass a lookup unchecked.
    return q && !q->included_ && q->item_->NameSpace() == space_;
}

void NamePartition::SpaceAgent::OnSubnameAdded(INamed* name) {
    // An agent that was detached meanwhile (its handler is still called by a
    // raise under way) has nothing to follow.
    if (!IsAttached()) return;
    auto self = shared_from_this();
    NamePartition& p = *partition_;
    // Made with this agent's own space, so it does not depend on what the name reports as its
    // space at this moment.
    SubnameEventArgs e(name, space_);
    if (IsNamePartitionInteractive(p)) {
        // A selected space must have all its subnames selected, so a newcomer has to join. In a
        // space that is merely activated it stays out.
        if (!selected_) return;
        p.Operation("Add a subname to the partition", true, [&] {
            p.InReplica(false, [&] {
                // Passed to the steps explicitly, since a lookup would fail until
                // OnSubnameActivating has registered it.
                AgentPtr q = p.CreateAgent(name);
                SpaceAgent* qs = q->AsSpace();
                OnSubnameActivating(e, q);
                if (qs) {
                    // The newcomer may bring a branch of its own, which is activated between its
                    // Activating and Activated.
                    Subrange r = qs->GetSubrangeDeselected(PropagationReason::Adding);
                    qs->PropagateSubrange(E::Activating, r, PropagationReason::Adding);
                    qs->PropagateSubrange(E::Activated, r, PropagationReason::Adding);
                }
                OnSubnameActivated(e, q);
                p.StepSubname(E::Selecting, e);
                if (qs) {
                    // Computed again after the activation. That set no selected flag, so the same
                    // subnames pass once more.
                    Subrange r = qs->GetSubrangeDeselected(PropagationReason::Adding);
                    qs->PropagateSubrange(E::Selecting, r, PropagationReason::Adding);
                    qs->PropagateSubrange(E::Selected, r, PropagationReason::Adding);
                }
                OnSubnameSelected(e, q);
            });
        });
        return;
    }
    // When the partition does not follow edits, no state changes here. A name that already has an
    // agent is only brought into the inclusion, if this space is being or has been included.
    AgentPtr q = p.GetAgent(name);
    if (!including_ || !IsSubagentIncluding(q.get())) return;
    p.Include(E::Including, e);
    q->including_ = true;
    if (SpaceAgent* qs = q->AsSpace()) {
        qs->PropagateSubrange(E::Including, qs->GetSubrangeIncluding(),
                              PropagationReason::Selecting);
        // The filter still finds the same names, because the Including step sets only the
        // including flag.
        qs->PropagateSubrange(E::Included, qs->GetSubrangeIncluding(),
                              PropagationReason::Selecting);
    }
    q->included_ = true;
    p.Include(E::Included, e);
}

void NamePartition::SpaceAgent::OnSubrangeAdded(const std::vector<INamed*>& range) {
    if (!IsAttached()) return;
    auto self = shared_from_this();
    NamePartition& p = *partition_;
    if (IsNamePartitionInteractive(p)) {
        if (!selected_) return;
        Subrange s = GetSubrange(range);
        // An empty range ends here, before an operation is opened for nothing.
        if (!s) return;
        p.Operation("Add a subrange to the partition", true, [&] {
            p.InReplica(false, [&] {
                // This space is selected although the new names have no state yet. The reason
                // Adding tells the filters so: they pass the whole range instead of taking it for
                // selected already.
                PropagateSubrange(E::Activating, s, PropagationReason::Adding);
                PropagateSubrange(E::Activated, s, PropagationReason::Adding);
                PropagateSubrange(E::Selecting, s, PropagationReason::Adding);
                PropagateSubrange(E::Selected, s, PropagationReason::Adding);
            });
        });
        return;
    }
    if (!including_) return;
    // Keeps names that have an agent, are not included and sit in this space. If none is left the
    // range is empty and both walks return at once.
    Subrange s = GetSubrange(GetSubdomainIncluding(range));
    PropagateSubrange(E::Including, s, PropagationReason::Selecting);
    PropagateSubrange(E::Included, s, PropagationReason::Selecting);
}

void NamePartition::SpaceAgent::OnSubnameRemoved(INamed* name) {
    if (!IsAttached()) return;
    auto self = shared_from_this();
    NamePartition& p = *partition_;
    // A name without an agent was not part of the partition, so its removal changes nothing here.
    AgentPtr q = p.GetAgent(name);
    if (!q) return;
    SubnameEventArgs e(name, space_);
    if (IsNamePartitionInteractive(p)) {
        p.Operation("Remove a subname from the partition", true, [&] {
            p.InReplica(true, [&] {
                SpaceAgent* qs = q->AsSpace();
                // Read before the steps, as the flag is cleared on the way. An unselected name
                // still has its subnames deselected, since some of them may be selected.
                const bool selected = q->selected_;
                if (selected) p.StepSubname(E::Deselecting, e);
                if (qs) {
                    Subrange r = qs->GetSubrangeActivated(PropagationReason::Removing);
                    qs->PropagateSubrange(E::Deselecting, r, PropagationReason::Removing);
                    qs->PropagateSubrange(E::Deselected, r, PropagationReason::Removing);
                }
                // The agent is handed over rather than looked up, which ties the steps to the one
                // found at the start.
                if (selected) OnSubnameDeselected(e, q);
                OnSubnameDeactivating(e, q);
                if (qs) {
                    // Taken anew: the deselection left the subnames activated, and all of those
                    // have to go before the name itself.
                    Subrange r = qs->GetSubrangeActivated(PropagationReason::Removing);
                    qs->PropagateSubrange(E::Deactivating, r, PropagationReason::Removing);
                    qs->PropagateSubrange(E::Deactivated, r, PropagationReason::Removing);
                }
                OnSubnameDeactivated(e, q);
            });
        });
        // The space may have lost its last activated subname and have no reason to stay.
        CheckRelease();
        return;
    }
    // Without following edits only the inclusion is withdrawn; the agent stays registered with its
    // activated and selected flags.
    if (!included_ || !q->included_) return;
    p.Include(E::Excluding, e);
    q->including_ = false;
    if (SpaceAgent* qs = q->AsSpace()) {
        qs->PropagateSubrange(E::Excluding, qs->GetSubrangeIncluded(),
                              PropagationReason::Deselecting);
        qs->PropagateSubrange(E::Excluded, qs->GetSubrangeIncluded(),
                              PropagationReason::Deselecting);
    }
    q->included_ = false;
    p.Include(E::Excluded, e);
}

void NamePartition::SpaceAgent::OnSubrangeRemoved(const std::vector<INamed*>& range) {
    if (!IsAttached()) return;
    auto self = shared_from_this();
    NamePartition& p = *partition_;
    if (IsNamePartitionInteractive(p)) {
        // For a selected space this is the whole range, otherwise the activated part of it. If no
        // name of the range has state, nothing is opened or announced.
        Subrange s = GetSubrange(GetSubdomainActivated(range, PropagationReason::Removing));
        if (!s) return;
        p.Operation("Remove a subrange from the partition", true, [&] {
            p.InReplica(true, [&] {
                PropagateSubrange(E::Deselecting, s, PropagationReason::Removing);
                PropagateSubrange(E::Deselected, s, PropagationReason::Removing);
                PropagateSubrange(E::Deactivating, s, PropagationReason::Removing);
                PropagateSubrange(E::Deactivated, s, PropagationReason::Removing);
            });
        });
        // Reached only when activated names have left, because the early return above skips it
        // otherwise.
        CheckRelease();
        return;
    }
    if (!included_) return;
    // Only names that are included need excluding; the rest of the range is left alone.
    Subrange s = GetSubrange(GetSubdomainIncluded(range));
    PropagateSubrange(E::Excluding, s, PropagationReason::Deselecting);
    PropagateSubrange(E::Excluded, s, PropagationReason::Deselecting);
}

void NamePartition::SpaceAgent::CheckRelease() {
    NamePartition& p = *partition_;
    if (!IsNamePartitionInteractive(p)) return;
    // A space stays while it is selected, even when empty, or while a subname is activated. If B
    // is unselected and its one activated subname is removed, the count falls from 1 to 0 and B is
    // deactivated, along with ancestors that were there just for B.
    if (selected_ || activatedCount_ != 0 || !activated_) return;
    // Deactivate unregisters this very agent, so a pointer is held until the call is over.
    auto self = shared_from_this();
    p.Operation("Release a name for the partition", true,
                [&] { p.InReplica(true, [&] { p.Deactivate(item_); }); });
}

// ---- SpaceAgent: subname steps

void NamePartition::SpaceAgent::OnSubnameActivating(const SubnameEventArgs& e, AgentPtr q) {
    auto self = shared_from_this();
    // Callers on the path of a walk or of a single step pass no agent; a new one is made for them.
    if (!q) q = partition_->CreateAgent(e.Named());
    partition_->StepSubname(E::Activating, e);
    // Follows the announcement, so handlers of Activating do not see the agent yet, as with the
    // root.
    q->Register();
    if (including_ && IsSubagentIncluding(q.get())) {
        partition_->Include(E::Including, e);
        q->including_ = true;
    }
}

void NamePartition::SpaceAgent::OnSubnameActivated(const SubnameEventArgs& e, AgentPtr q) {
    auto self = shared_from_this();
    if (!q) q = partition_->RequireAgent(e.Named());
    // Tests including, not included: this space completes its own inclusion only after its
    // subnames, so the included flag may still be clear.
    if (including_ && IsSubagentIncluding(q.get())) {
        q->included_ = true;
        partition_->Include(E::Included, e);
    }
    // Count and flag change together, before the step is raised. The release of a space and the
    // search for a deactivation root rely on this count.
    ++activatedCount_;
    q->activated_ = true;
    partition_->StepSubname(E::Activated, e);
}

void NamePartition::SpaceAgent::OnSubnameDeactivating(const SubnameEventArgs& e, AgentPtr q) {
    auto self = shared_from_this();
    if (!q) q = partition_->GetAgent(e.Named());
    partition_->StepSubname(E::Deactivating, e);
    // Tests included, not including: the space's own Excluding has run by now and cleared the
    // including flag, while the included flag lasts until its subnames are done.
    if (included_ && q && q->included_) {
        partition_->Include(E::Excluding, e);
        q->including_ = false;
    }
}

void NamePartition::SpaceAgent::OnSubnameDeactivated(const SubnameEventArgs& e, AgentPtr q) {
    auto self = shared_from_this();
    if (!q) q = partition_->GetAgent(e.Named());
    // Must precede Unregister, so that the exclusion ends while the agent is still attached.
    if (included_ && q && q->included_) {
        q->included_ = false;
        partition_->Include(E::Excluded, e);
    }
    if (q) {
        q->activated_ = false;
        q->Unregister();
    }
    --activatedCount_;
    partition_->StepSubname(E::Deactivated, e);
}

void NamePartition::SpaceAgent::OnSubnameSelected(const SubnameEventArgs& e, AgentPtr q) {
    auto self = shared_from_this();
    if (!q) q = partition_->RequireAgent(e.Named());
    // The count changes before the event, so handlers find the count and the flag in agreement.
    ++selectedCount_;
    q->selected_ = true;
    partition_->StepSubname(E::Selected, e);
}

void NamePartition::SpaceAgent::OnSubnameDeselected(const SubnameEventArgs& e, AgentPtr q) {
    auto self = shared_from_this();
    if (!q) q = partition_->RequireAgent(e.Named());
    // Cleared before the step is raised; the agent and its activation remain.
    q->selected_ = false;
    --selectedCount_;
    partition_->StepSubname(E::Deselected, e);
}

// ---- SpaceAgent: subrange steps

void NamePartition::SpaceAgent::OnSubrangeActivating(const SubnameRangeEventArgs& s) {
    auto self = shared_from_this();
    partition_->StepSubrange(E::Activating, s);
    // Every name gets a new agent, so the range must hold no activated names; OnLevel filters them
    // out.
    for (INamed* name : s.Range()) partition_->CreateAgent(name)->Register();
    // The filter looks up the agents that were registered in the line above, so it cannot run
    // earlier.
    if (including_)
        if (Subrange r = GetSubrange(GetSubdomainIncluding(s.Range()))) OnSubrangeIncluding(*r);
}

void NamePartition::SpaceAgent::OnSubrangeActivated(const SubnameRangeEventArgs& s) {
    auto self = shared_from_this();
    // Finds the names that OnSubrangeIncluding announced, as their included flag is still clear.
    // Inclusion is completed before the activation.
    if (including_)
        if (Subrange r = GetSubrange(GetSubdomainIncluding(s.Range()))) OnSubrangeIncluded(*r);
    // Adds the full length of the range: with 3 activated subnames and a range of 2 the count
    // becomes 5. Names that were activated before, or occur twice, would be counted twice.
    activatedCount_ += static_cast<int>(s.Range().size());
    for (INamed* name : s.Range()) partition_->RequireAgent(name)->activated_ = true;
    partition_->StepSubrange(E::Activated, s);
}

void NamePartition::SpaceAgent::OnSubrangeDeactivating(const SubnameRangeEventArgs& s) {
    auto self = shared_from_this();
    partition_->StepSubrange(E::Deactivating, s);
    // The exclusion starts within the deactivation; agents and flags of activation are left for
    // the completing step.
    if (included_)
        if (Subrange r = GetSubrange(GetSubdomainIncluded(s.Range()))) OnSubrangeExcluding(*r);
}

void NamePartition::SpaceAgent::OnSubrangeDeactivated(const SubnameRangeEventArgs& s) {
    auto self = shared_from_this();
    // Has to come before the loop: the filter finds included names through their agents, and the
    // loop unregisters them.
    if (included_)
        if (Subrange r = GetSubrange(GetSubdomainIncluded(s.Range()))) OnSubrangeExcluded(*r);
    for (INamed* name : s.Range()) {
        if (AgentPtr a = partition_->GetAgent(name)) {
            a->activated_ = false;
            a->Unregister();
        }
    }
    activatedCount_ -= static_cast<int>(s.Range().size());
    partition_->StepSubrange(E::Deactivated, s);
}

void NamePartition::SpaceAgent::OnSubrangeSelected(const SubnameRangeEventArgs& s) {
    auto self = shared_from_this();
    // Adds the length of the range, so it must hold only names that are not selected yet;
    // ChildFilter and the callers see to that.
    selectedCount_ += static_cast<int>(s.Range().size());
    for (INamed* name : s.Range()) partition_->RequireAgent(name)->selected_ = true;
    partition_->StepSubrange(E::Selected, s);
}

void NamePartition::SpaceAgent::OnSubrangeDeselected(const SubnameRangeEventArgs& s) {
    auto self = shared_from_this();
    for (INamed* name : s.Range())
        if (AgentPtr a = partition_->GetAgent(name)) a->selected_ = false;
    // Subtracts the length of the range, so unselected names must have been filtered out, as
    // OnLevel does.
    selectedCount_ -= static_cast<int>(s.Range().size());
    partition_->StepSubrange(E::Deselected, s);
}

void NamePartition::SpaceAgent::OnSubrangeIncluding(const SubnameRangeEventArgs& s) {
    // Announces first and sets the flag afterwards; the completing step does it the other way
    // round.
    partition_->Include(E::Including, s);
    for (INamed* name : s.Range())
        if (AgentPtr a = partition_->GetAgent(name)) a->including_ = true;
}

void NamePartition::SpaceAgent::OnSubrangeIncluded(const SubnameRangeEventArgs& s) {
    // The flags are set before the announcement, so handlers of Included see the names as
    // included.
    for (INamed* name : s.Range())
        if (AgentPtr a = partition_->GetAgent(name)) a->included_ = true;
    partition_->Include(E::Included, s);
}

void NamePartition::SpaceAgent::OnSubrangeExcluding(const SubnameRangeEventArgs& s) {
    // Clears only the including flag. The included flag must stay for the filter that finds these
    // names again in the completing step.
    partition_->Include(E::Excluding, s);
    for (INamed* name : s.Range())
        if (AgentPtr a = partition_->GetAgent(name)) a->including_ = false;
}

void NamePartition::SpaceAgent::OnSubrangeExcluded(const SubnameRangeEventArgs& s) {
    // Ends the inclusion of the names before it is announced; after this they no longer pass
    // GetSubdomainIncluded.
    for (INamed* name : s.Range())
        if (AgentPtr a = partition_->GetAgent(name)) a->included_ = false;
    partition_->Include(E::Excluded, s);
}

// ---- SpaceAgent: filters

namespace {

// Returns an empty optional when nothing passes, not an optional with an empty vector. The
// capacity is just a reservation: a wrong estimate costs memory or a reallocation but does not
// change the result.
template <class Pass>
NamePartition::Subdomain Filter(const NamePartition::Subdomain& d, std::size_t capacity,
                                Pass pass) {
    NamePartition::Subdomain out;
    if (!d) return out;
    for (INamed* name : *d) {
        if (!pass(name)) continue;
        // The vector is made at the first match, so a filter without a match allocates nothing.
        if (!out) {
            out.emplace();
            out->reserve(std::max<std::size_t>(capacity, 1));
        }
        out->push_back(name);
    }
    return out;
}

// Limits the reservation to between 0 and the size: 10 names with a bound of 3 give 3, and a bound
// of -1 gives 0 rather than a huge unsigned number.
std::size_t Capacity(std::size_t size, long long bound) {
    return static_cast<std::size_t>(
        std::max<long long>(0, std::min<long long>(static_cast<long long>(size), bound)));
}

}  // namespace

NamePartition::Subdomain NamePartition::SpaceAgent::CurrentSubnames() const {
    // A new copy on each call, so it shows the collection as it is now. It holds a value even for
    // an empty space.
    return ItemsOf(space_);
}

NamePartition::Subrange NamePartition::SpaceAgent::GetSubrange(const Subdomain& d) const {
    // Turns both no names and an empty list into no range, which lets the propagations stop with a
    // single test.
    if (!d || d->empty()) return std::nullopt;
    return SubnameRangeEventArgs(*d, space_);
}

NamePartition::Subdomain NamePartition::SpaceAgent::GetSubdomainActivated(
    const Subdomain& d, PropagationReason r) const {
    if (!d) return std::nullopt;
    // A selected space needs no lookup: all its subnames are activated. With Adding the names have
    // just arrived and have no state, so none of them counts as activated.
    if (selected_) return r == PropagationReason::Adding ? std::nullopt : d;
    return Filter(d, Capacity(d->size(), activatedCount_), [&](INamed* n) {
        AgentPtr a = partition_->GetAgent(n);
        return a && a->activated_;
    });
}

NamePartition::Subdomain NamePartition::SpaceAgent::GetSubdomainDeactivated(
    const Subdomain& d, PropagationReason r) const {
    if (!d) return std::nullopt;
    // The exact opposite of the activated filter: nothing in a selected space is inactive, except
    // names that are just being added.
    if (selected_) return r == PropagationReason::Adding ? d : std::nullopt;
    // Serves only the reservation: of 10 subnames with 7 activated at most 3 can pass.
    long long total = space_->Subnames() ? static_cast<long long>(space_->Subnames()->Count()) : 0;
    return Filter(d, Capacity(d->size(), total - activatedCount_), [&](INamed* n) {
        AgentPtr a = partition_->GetAgent(n);
        // A registered agent whose activation is not complete counts as deactivated. Thus the
        // filter gives the same names at Activating and at Activated.
        return !a || !a->activated_;
    });
}

NamePartition::Subdomain NamePartition::SpaceAgent::GetSubdomainSelected(
    const Subdomain& d, PropagationReason r) const {
    if (!d) return std::nullopt;
    // Same shortcut as for activated names, since a selected space has all its subnames selected.
    if (selected_) return r == PropagationReason::Adding ? std::nullopt : d;
    return Filter(d, Capacity(d->size(), selectedCount_), [&](INamed* n) {
        AgentPtr a = partition_->GetAgent(n);
        return a && a->selected_;
    });
}

NamePartition::Subdomain NamePartition::SpaceAgent::GetSubdomainDeselected(
    const Subdomain& d, PropagationReason r) const {
    if (!d) return std::nullopt;
    // Under Adding the whole list passes although the space is selected, because the newcomers
    // still have to be selected.
    if (selected_) return r == PropagationReason::Adding ? d : std::nullopt;
    long long total = space_->Subnames() ? static_cast<long long>(space_->Subnames()->Count()) : 0;
    return Filter(d, Capacity(d->size(), total - selectedCount_), [&](INamed* n) {
        AgentPtr a = partition_->GetAgent(n);
        // A name without an agent counts as deselected, so both inactive names and activated but
        // unselected ones pass.
        return !a || !a->selected_;
    });
}

NamePartition::Subdomain NamePartition::SpaceAgent::GetSubdomainIncluding(
    const Subdomain& d) const {
    if (!d) return std::nullopt;
    return Filter(d, d->size(), [&](INamed* n) {
        AgentPtr a = partition_->GetAgent(n);
        // Requires an agent, so names that are not activated are left out, and membership in this
        // space, so a name that belongs elsewhere is not included through it.
        return a && !a->included_ && n->NameSpace() == space_;
    });
}

NamePartition::Subdomain NamePartition::SpaceAgent::GetSubdomainIncluded(const Subdomain& d) const {
    if (!d) return std::nullopt;
    return Filter(d, d->size(), [&](INamed* n) {
        AgentPtr a = partition_->GetAgent(n);
        // Does not ask for the name's space, unlike the filter for including, so a name that has
        // already left the space can still be excluded.
        return a && a->included_;
    });
}

// ---- SpaceAgent: propagations

NamePartition::Subdomain NamePartition::SpaceAgent::ChildFilter(PartitionEvent step,
                                                                PropagationReason r) const {
    // Chooses the subnames into which a step descends, which can be more than the step changes;
    // OnLevel then narrows them.
    switch (step) {
        case E::Activating:
        case E::Activated:
        case E::Selecting:
        case E::Selected:
            // Activated but unselected subnames are kept even for the activation steps, as there
            // may be inactive names below them.
            return GetSubdomainDeselected(CurrentSubnames(), r);
        case E::Deselecting:
        case E::Deselected:
        case E::Deactivating:
        case E::Deactivated:
            // Deselection also descends through unselected subnames, because a selected name may
            // lie deeper.
            return GetSubdomainActivated(CurrentSubnames(), r);
        case E::Including:
        case E::Included:
            return GetSubdomainIncluding(CurrentSubnames());
        case E::Excluding:
        case E::Excluded:
            return GetSubdomainIncluded(CurrentSubnames());
    }
    // Reached only by a value that is none of the enumerators.
    return std::nullopt;
}

void NamePartition::SpaceAgent::OnLevel(PartitionEvent step, const SubnameRangeEventArgs& s,
                                        PropagationReason r) {
    // Applies the step to one level of the tree. Where the walk covers more names than the step
    // changes, the range is narrowed first.
    switch (step) {
        case E::Activating:
            // Part of the range may be activated already and must not get a second agent or be
            // counted again.
            if (Subrange f = GetSubrange(GetSubdomainDeactivated(s.Range(), r)))
                OnSubrangeActivating(*f);
            return;
        case E::Activated:
            if (Subrange f = GetSubrange(GetSubdomainDeactivated(s.Range(), r)))
                OnSubrangeActivated(*f);
            return;
        case E::Selecting:
            // Needs no filter, as the range already consists of names that are not selected.
            partition_->StepSubrange(E::Selecting, s);
            return;
        case E::Selected:
            OnSubrangeSelected(s);
            return;
        case E::Deselecting:
            // The range holds activated names. With B and C activated and only C selected, the
            // step is announced for C alone, while the walk goes below both.
            if (Subrange f = GetSubrange(GetSubdomainSelected(s.Range(), r)))
                partition_->StepSubrange(E::Deselecting, *f);
            return;
        case E::Deselected:
            if (Subrange f = GetSubrange(GetSubdomainSelected(s.Range(), r)))
                OnSubrangeDeselected(*f);
            return;
        case E::Deactivating:
            OnSubrangeDeactivating(s);
            return;
        case E::Deactivated:
            OnSubrangeDeactivated(s);
            return;
        case E::Including:
            OnSubrangeIncluding(s);
            return;
        case E::Included:
            OnSubrangeIncluded(s);
            return;
        case E::Excluding:
            OnSubrangeExcluding(s);
            return;
        case E::Excluded:
            OnSubrangeExcluded(s);
            return;
    }
}

void NamePartition::SpaceAgent::PropagateSubrange(PartitionEvent step, const Subrange& s,
                                                  PropagationReason r) {
    // Also ends the recursion: a space whose filter leaves nothing gives no range.
    if (!s) return;
    auto self = shared_from_this();
    const bool preparing = IsPreparing(step);
    // Preparing steps treat the level before going down. At Activating this is needed, because it
    // registers the agents that the loop then looks up.
    if (preparing) OnLevel(step, *s, r);
    // Walks the full range, not the part that OnLevel kept, so names further down are reached
    // through subnames that do not change themselves.
    for (INamed* name : s->Range()) {
        if (!dynamic_cast<INameSpace*>(name)) continue;
        auto child = partition_->SpaceAgentOf(name);
        if (!child) continue;
        // The child's filter reads the child's flags. In a completing step these are still the old
        // ones, because the child's own level is treated after this loop.
        child->PropagateSubrange(step, child->GetSubrange(child->ChildFilter(step, r)), r);
    }
    // Completing steps come after the subnames. Deactivated unregisters the agents of this level,
    // and earlier in the method that would cut the walk off from the names below.
    if (!preparing) OnLevel(step, *s, r);
}

// ---- SpaceAgent: back-propagations

void NamePartition::SpaceAgent::StepAt(PartitionEvent step, const SubnameEventArgs& e) {
    // Called on the agent of the space that the name is in. Selecting and Selected are missing
    // because selecting a name does not select its ancestors; they fall to the error.
    switch (step) {
        case E::Activating:
            OnSubnameActivating(e);
            return;
        case E::Activated:
            OnSubnameActivated(e);
            return;
        case E::Deactivating:
            OnSubnameDeactivating(e);
            return;
        case E::Deactivated:
            OnSubnameDeactivated(e);
            return;
        case E::Deselecting:
            partition_->StepSubname(E::Deselecting, e);
            return;
        case E::Deselected:
            OnSubnameDeselected(e);
            return;
        default:
            throw Base::InvalidOperationException("Not a step of a back-propagation.");
    }
}

void NamePartition::SpaceAgent::BackPropagateSubname(PartitionEvent step,
                                                     const SubnameEventArgs& e) {
    auto self = shared_from_this();
    // Goes one level up: from C in B it makes B in A. Running out of name spaces means that this
    // agent's space is not above the name.
    auto levelAbove = [](const SubnameEventArgs& level) {
        INamed* ns = level.NameSpace();
        INameSpace* up = ns ? ns->NameSpace() : nullptr;
        if (!up)
            throw Base::InvalidOperationException("The name is not below the partition's root.");
        return SubnameEventArgs(ns, up);
    };
    if (IsPreparing(step)) {
        // The level directly below this space is the top of the path and ends the recursion.
        if (e.NameSpace() == space_) {
            StepAt(step, e);
            return;
        }
        // Upper levels first. Activating C in B in A registers B's agent by the step in A, and
        // only then can the lookup below find B as the parent of C.
        BackPropagateSubname(step, levelAbove(e));
        auto parent = partition_->SpaceAgentOf(e.NameSpace());
        if (!parent) ThrowInconsistent();
        parent->StepAt(step, e);
        return;
    }
    // Completing steps run the other way: C in B, then B in A, until the level whose space is this
    // one.
    SubnameEventArgs level = e;
    for (;;) {
        if (level.NameSpace() == space_) {
            StepAt(step, level);
            return;
        }
        auto parent = partition_->SpaceAgentOf(level.NameSpace());
        if (!parent) ThrowInconsistent();
        parent->StepAt(step, level);
        // Moves up by the name tree, not by the agents, so it works although the step may just
        // have unregistered the level's agent.
        level = levelAbove(level);
    }
}

// ---- SpaceAgent: tracing

void NamePartition::SpaceAgent::SubtraceIncluding(INameTracer& tracer) {
    // Only names that are included are reported, and the walk goes on below those alone.
    Subrange r = GetSubrangeIncluded();
    if (!r) return;
    // Reports a range before its subnames, to match TraceIncluding.
    tracer.SubrangeTraced(*partition_, *r);
    for (INamed* name : r->Range())
        if (auto child = partition_->SpaceAgentOf(name)) child->SubtraceIncluding(tracer);
}

void NamePartition::SpaceAgent::SubtraceIncluded(INameTracer& tracer) {
    Subrange r = GetSubrangeIncluded();
    if (!r) return;
    // Goes below each name first and reports the range last, the reverse of SubtraceIncluding.
    for (INamed* name : r->Range())
        if (auto child = partition_->SpaceAgentOf(name)) child->SubtraceIncluded(tracer);
    tracer.SubrangeTraced(*partition_, *r);
}

}  // namespace Corvanta::Names
