#pragma once
// A name partition singles out a part of a name tree: which names a
// sub-model takes.  Every name is outside, activated, selected (chosen, with
// everything below it) or included (activated and reported to the users of
// the inclusion events).  The state of a name that is not outside lives in
// its agent, attached to the name's own context, so several partitions over
// one tree keep independent states and the partition keeps no table of its
// names.  Space agents follow their name spaces' subnames by themselves.
//
// Every event has the partition as sender.  The state events come through
// one raiser per scope (root name, one subname, a subrange of one name
// space) and are accompanied by one log hook per scope, both taking the
// event; LoggingNamePartition records the hooks as undoable actions and
// ProtoNamePartition watches the raisers.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameChannels.h"
#include "basis/names/NameEventArgs.h"
#include "basis/names/NameStorage.h"

namespace Corvanta::Names {

// The events of each scope; the first eight are the state events.
enum class PartitionEvent : int {
    Activating = 0,
    Activated,
    Deactivating,
    Deactivated,
    Selecting,
    Selected,
    Deselecting,
    Deselected,
    Including,
    Included,
    Excluding,
    Excluded,
};
constexpr int PartitionStateEventCount = 8;
constexpr int PartitionEventCount = 12;

enum class PropagationReason : int {
    Selecting = 0,
    Deselecting = 1,
    Adding = 2,
    Removing = 3,
    Tracing = 4,
};

struct NamePartitionResult {
    bool Activated = false;
    bool Selected = false;
    bool Included = false;
    friend bool operator==(const NamePartitionResult&, const NamePartitionResult&) = default;
};

class NamePartition;

class INameTracer {
public:
    virtual ~INameTracer() = default;
    virtual void NameTraced(NamePartition& partition, const NameEventArgs& e) = 0;
    virtual void SubrangeTraced(NamePartition& partition, const SubnameRangeEventArgs& e) = 0;
};

class NamePartition {
public:
    class NameAgent;
    class ItemAgent;
    class SpaceAgent;
    using AgentPtr = std::shared_ptr<NameAgent>;
    // A list of names, or nothing.
    using Subdomain = std::optional<std::vector<INamed*>>;
    // A non-empty range of subnames of one name space, or nothing.
    using Subrange = std::optional<SubnameRangeEventArgs>;
    using Handler = std::function<void(void* sender)>;

    explicit NamePartition(INamed* root);
    NamePartition(const NamePartition&) = delete;
    NamePartition& operator=(const NamePartition&) = delete;
    // Detaches every agent from the tree without announcing anything.
    virtual ~NamePartition();

    INamed* Root() const noexcept { return root_; }
    const NameStorage& Storage() const noexcept { return storage_; }
    NamePartitionResult Contains(INamed* name) const;
    // A new, unattached agent: a space agent for a name space.
    AgentPtr CreateAgent(INamed* name);
    // The name's agent in this partition, or null.
    AgentPtr GetAgent(INamed* name) const;
    static bool IsNamePartitionInteractive(const NamePartition& partition) {
        return partition.IsInteractive();
    }

    // Public operations; each runs as one action group of this partition.
    void Select(INamed* name);
    void Unselect(INamed* name);
    void Deactivate(INamed* name);
    // Makes the target's state equal to this one's (one group of the
    // target's); a target over another root fails with an argument error.
    void Copy(NamePartition& target);

    void TraceIncluding(INameTracer& tracer);
    void TraceIncluded(INameTracer& tracer);
    // Empties the partition once.
    void Dispose();
    bool IsDisposed() const noexcept { return disposed_; }

    // Replica brackets share one counter; only the outermost pair reports.
    void StartReplica();
    void CompleteReplica();
    void StartSemiReplica();
    void CompleteSemiReplica();
    int ReplicaCount() const noexcept { return replicaCount_; }

    // Single steps: exactly one state step of the partition with the
    // arguments of its event, as undo, redo and mirroring replay them.
    void FireName(PartitionEvent step, const NameEventArgs& e);
    void FireSubname(PartitionEvent step, const SubnameEventArgs& e);
    void FireSubrange(PartitionEvent step, const SubnameRangeEventArgs& e);

    Base::Subscription ReplicaStarted(Handler h) { return replicaStarted_.Subscribe(std::move(h)); }
    Base::Subscription ReplicaCompleted(Handler h) {
        return replicaCompleted_.Subscribe(std::move(h));
    }
    Base::Subscription OnName(PartitionEvent e, NameEventHandler h) {
        return nameEvents_[static_cast<int>(e)].Subscribe(std::move(h));
    }
    Base::Subscription OnSubname(PartitionEvent e, SubnameEventHandler h) {
        return subnameEvents_[static_cast<int>(e)].Subscribe(std::move(h));
    }
    Base::Subscription OnSubrange(PartitionEvent e, SubnameRangeEventHandler h) {
        return subrangeEvents_[static_cast<int>(e)].Subscribe(std::move(h));
    }

#define CORVANTA_PARTITION_EVENTS(Step)                             \
    Base::Subscription Name##Step(NameEventHandler h) {             \
        return OnName(PartitionEvent::Step, std::move(h));          \
    }                                                               \
    Base::Subscription Subname##Step(SubnameEventHandler h) {       \
        return OnSubname(PartitionEvent::Step, std::move(h));       \
    }                                                               \
    Base::Subscription Subrange##Step(SubnameRangeEventHandler h) { \
        return OnSubrange(PartitionEvent::Step, std::move(h));      \
    }                                                               \
    void FireName##Step(const NameEventArgs& e) {                   \
        FireName(PartitionEvent::Step, e);                          \
    }                                                               \
    void FireSubname##Step(const SubnameEventArgs& e) {             \
        FireSubname(PartitionEvent::Step, e);                       \
    }                                                               \
    void FireSubrange##Step(const SubnameRangeEventArgs& e) {       \
        FireSubrange(PartitionEvent::Step, e);                      \
    }
    CORVANTA_PARTITION_EVENTS(Activating)
    CORVANTA_PARTITION_EVENTS(Activated)
    CORVANTA_PARTITION_EVENTS(Deactivating)
    CORVANTA_PARTITION_EVENTS(Deactivated)
    CORVANTA_PARTITION_EVENTS(Selecting)
    CORVANTA_PARTITION_EVENTS(Selected)
    CORVANTA_PARTITION_EVENTS(Deselecting)
    CORVANTA_PARTITION_EVENTS(Deselected)
#undef CORVANTA_PARTITION_EVENTS
#define CORVANTA_PARTITION_INCLUSION_EVENTS(Step)                   \
    Base::Subscription Name##Step(NameEventHandler h) {             \
        return OnName(PartitionEvent::Step, std::move(h));          \
    }                                                               \
    Base::Subscription Subname##Step(SubnameEventHandler h) {       \
        return OnSubname(PartitionEvent::Step, std::move(h));       \
    }                                                               \
    Base::Subscription Subrange##Step(SubnameRangeEventHandler h) { \
        return OnSubrange(PartitionEvent::Step, std::move(h));      \
    }
    CORVANTA_PARTITION_INCLUSION_EVENTS(Including)
    CORVANTA_PARTITION_INCLUSION_EVENTS(Included)
    CORVANTA_PARTITION_INCLUSION_EVENTS(Excluding)
    CORVANTA_PARTITION_INCLUSION_EVENTS(Excluded)
#undef CORVANTA_PARTITION_INCLUSION_EVENTS

protected:
    // True when changes come from the user, false while undo or redo
    // replays logged steps.
    virtual bool IsInteractive() const {
        return true;
    }
    virtual void StartAction(const std::string& text) {
        (void)text;
    }
    // An automatic follow-up: a group of its own that goes with the group
    // before it.
    virtual void StartAction(const std::string& text, bool append) {
        (void)text;
        (void)append;
    }
    virtual void CompleteAction() {}
    // Closes the bracket of an operation that failed half-way and takes its
    // partial group back; a partition that logs nothing has nothing to take.
    virtual void AbortAction() {}
    virtual void LogReplicaStarted() {}
    virtual void LogReplicaCompleted() {}
    virtual void LogSemiReplicaStarted() {}
    virtual void LogSemiReplicaCompleted() {}
    // State events only: an ...ing step calls its hook just before its
    // event, an ...ed step just after.
    virtual void LogName(PartitionEvent step, const NameEventArgs& e) {
        (void)step;
        (void)e;
    }
    virtual void LogSubname(PartitionEvent step, const SubnameEventArgs& e) {
        (void)step;
        (void)e;
    }
    virtual void LogSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) {
        (void)step;
        (void)e;
    }
    virtual void RaiseName(PartitionEvent step, const NameEventArgs& e) {
        nameEvents_[static_cast<int>(step)].Raise(this, e);
    }
    virtual void RaiseSubname(PartitionEvent step, const SubnameEventArgs& e) {
        subnameEvents_[static_cast<int>(step)].Raise(this, e);
    }
    virtual void RaiseSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) {
        subrangeEvents_[static_cast<int>(step)].Raise(this, e);
    }

    // Runs body as one action group opened with StartAction(text), or with
    // the appended form; a failure takes the partial group back.
    template <class Body>
    void Operation(const std::string& text, bool appended, Body&& body) {
        if (appended)
            StartAction(text, true);
        else
            StartAction(text);
        try {
            body();
        } catch (...) {
            // The original error is what the caller needs to see.
            try {
                AbortAction();
            } catch (...) {
            }
            throw;
        }
        CompleteAction();
    }

private:
    friend class NameAgent;
    friend class ItemAgent;
    friend class SpaceAgent;
    friend class NamePartitionReader;

    // Both logged and raised.
    void StepName(PartitionEvent step, const NameEventArgs& e);
    void StepSubname(PartitionEvent step, const SubnameEventArgs& e);
    void StepSubrange(PartitionEvent step, const SubnameRangeEventArgs& e);
    // Inclusion events are neither logged nor routed through the raisers.
    void Include(PartitionEvent step, const NameEventArgs& e) {
        nameEvents_[static_cast<int>(step)].Raise(this, e);
    }
    void Include(PartitionEvent step, const SubnameEventArgs& e) {
        subnameEvents_[static_cast<int>(step)].Raise(this, e);
    }
    void Include(PartitionEvent step, const SubnameRangeEventArgs& e) {
        subrangeEvents_[static_cast<int>(step)].Raise(this, e);
    }

    std::shared_ptr<SpaceAgent> SpaceAgentOf(INamed* name) const;
    AgentPtr GetInitiationRoot(INamed* name);
    AgentPtr GetDeselectionRoot(INamed* name);
    AgentPtr GetDeactivationRoot(INamed* name);
    std::optional<NameEventArgs> GetInitiationArgs(const NameAgent& top) const;
    std::optional<NameEventArgs> GetDeselectionArgs(const NameAgent& top) const;
    std::optional<NameEventArgs> GetDeactivationArgs(const NameAgent& top) const;

    void CallNameInitiate(const NameEventArgs& e);
    void CallNameSelect(const NameEventArgs& e, NameAgent& agent);
    void CallSubnameInitiate(const SubnameEventArgs& e);
    void CallSubnameSelect(const SubnameEventArgs& e, NameAgent& agent);
    void CallNameDeselect(const NameEventArgs& e, NameAgent& agent);
    void CallSubnameDeselect(const SubnameEventArgs& e, NameAgent& agent);
    void CallNameDeactivate(const NameEventArgs& e, NameAgent& agent);
    void CallSubnameDeactivate(const SubnameEventArgs& e, NameAgent& agent);
    // Runs body inside a replica (or semi-replica) bracket, closed on every
    // path.
    template <class Body>
    void InReplica(bool semi, Body&& body) {
        semi ? StartSemiReplica() : StartReplica();
        try {
            body();
        } catch (...) {
            try {
                semi ? CompleteSemiReplica() : CompleteReplica();
            } catch (...) {
            }
            throw;
        }
        semi ? CompleteSemiReplica() : CompleteReplica();
    }
    AgentPtr RequireAgent(INamed* name) const;
    void CopyName(INamed* name, NamePartition& target);
    void ReleaseAgents(INamed* name);

    INamed* root_;
    NameStorage storage_;
    Base::Event<void*> replicaStarted_, replicaCompleted_;
    Base::Event<void*, const NameEventArgs&> nameEvents_[PartitionEventCount];
    Base::Event<void*, const SubnameEventArgs&> subnameEvents_[PartitionEventCount];
    Base::Event<void*, const SubnameRangeEventArgs&> subrangeEvents_[PartitionEventCount];
    int replicaCount_ = 0;
    bool disposed_ = false;
};

// The state of one name that is in the partition.
class NamePartition::NameAgent : public INamePostEventAgent,
                                 public INamePreEventAgent,
                                 public INameRangePostEventAgent,
                                 public INameRangePreEventAgent,
                                 public IIndexedNamePostEventAgent,
                                 public IIndexedNamePreEventAgent,
                                 public std::enable_shared_from_this<NameAgent> {
public:
    NameAgent(NamePartition& partition, INamed* item) : partition_(&partition), item_(item) {}
    virtual ~NameAgent() = default;

    NamePartition& Partition() const noexcept { return *partition_; }
    INamed* Item() const noexcept { return item_; }
    bool Activated() const noexcept { return activated_; }
    bool Selected() const noexcept { return selected_; }
    bool Including() const noexcept { return including_; }
    bool Included() const noexcept { return included_; }
    int ActivatedCount() const noexcept { return activatedCount_; }

    // The same agent as a space agent; an item agent has no subnames and
    // answers every subname and subrange step with a not-supported error.
    virtual SpaceAgent* AsSpace() noexcept { return nullptr; }
    bool IsAttached() const { return partition_->GetAgent(item_).get() == this; }
    SpaceAgent& RequireSpace();

    // Attaches the agent to its name (and a space agent to its subnames).
    virtual void Register();
    virtual void Unregister();

    // Root steps.
    void OnActivating(const NameEventArgs& e);
    void OnActivated(const NameEventArgs& e);
    void OnDeactivating(const NameEventArgs& e);
    void OnDeactivated(const NameEventArgs& e);

    void TraceIncluding(INameTracer& tracer);
    void TraceIncluded(INameTracer& tracer);
    virtual void SubtraceIncluding(INameTracer& tracer) { (void)tracer; }
    virtual void SubtraceIncluded(INameTracer& tracer) { (void)tracer; }

protected:
    friend class NamePartition;
    friend class SpaceAgent;

    NamePartition* partition_;
    INamed* item_;
    bool activated_ = false;
    bool selected_ = false;
    bool including_ = false;
    bool included_ = false;
    int activatedCount_ = 0;
};

class NamePartition::ItemAgent final : public NamePartition::NameAgent {
public:
    using NameAgent::NameAgent;
};

class NamePartition::SpaceAgent final : public NamePartition::NameAgent {
public:
    SpaceAgent(NamePartition& partition, INameSpace* space)
        : NameAgent(partition, space), space_(space) {}

    SpaceAgent* AsSpace() noexcept override { return this; }
    INameSpace* Space() const noexcept { return space_; }
    int SelectedCount() const noexcept { return selectedCount_; }

    void Register() override;
    void Unregister() override;

    // Subname steps; the subagent is looked up when not given (and created
    // for the activating step).
    void OnSubnameActivating(const SubnameEventArgs& e, AgentPtr q = nullptr);
    void OnSubnameActivated(const SubnameEventArgs& e, AgentPtr q = nullptr);
    void OnSubnameDeactivating(const SubnameEventArgs& e, AgentPtr q = nullptr);
    void OnSubnameDeactivated(const SubnameEventArgs& e, AgentPtr q = nullptr);
    void OnSubnameSelected(const SubnameEventArgs& e, AgentPtr q = nullptr);
    void OnSubnameDeselected(const SubnameEventArgs& e, AgentPtr q = nullptr);

    // Subrange steps.
    void OnSubrangeActivating(const SubnameRangeEventArgs& s);
    void OnSubrangeActivated(const SubnameRangeEventArgs& s);
    void OnSubrangeDeactivating(const SubnameRangeEventArgs& s);
    void OnSubrangeDeactivated(const SubnameRangeEventArgs& s);
    void OnSubrangeSelected(const SubnameRangeEventArgs& s);
    void OnSubrangeDeselected(const SubnameRangeEventArgs& s);
    void OnSubrangeIncluding(const SubnameRangeEventArgs& s);
    void OnSubrangeIncluded(const SubnameRangeEventArgs& s);
    void OnSubrangeExcluding(const SubnameRangeEventArgs& s);
    void OnSubrangeExcluded(const SubnameRangeEventArgs& s);

    // Filters over a subdomain.
    Subdomain GetSubdomainActivated(const Subdomain& d, PropagationReason r) const;
    Subdomain GetSubdomainDeactivated(const Subdomain& d, PropagationReason r) const;
    Subdomain GetSubdomainSelected(const Subdomain& d, PropagationReason r) const;
    Subdomain GetSubdomainDeselected(const Subdomain& d, PropagationReason r) const;
    Subdomain GetSubdomainIncluding(const Subdomain& d) const;
    Subdomain GetSubdomainIncluded(const Subdomain& d) const;
    Subrange GetSubrange(const Subdomain& d) const;
    Subdomain CurrentSubnames() const;
    Subrange GetSubrangeActivated(PropagationReason r) const {
        return GetSubrange(GetSubdomainActivated(CurrentSubnames(), r));
    }
    Subrange GetSubrangeDeselected(PropagationReason r) const {
        return GetSubrange(GetSubdomainDeselected(CurrentSubnames(), r));
    }
    Subrange GetSubrangeIncluding() const {
        return GetSubrange(GetSubdomainIncluding(CurrentSubnames()));
    }
    Subrange GetSubrangeIncluded() const {
        return GetSubrange(GetSubdomainIncluded(CurrentSubnames()));
    }

    // Propagations over a subrange and everything below it.
    void PropagateSubrange(PartitionEvent step, const Subrange& s, PropagationReason r);

    // Back-propagations over the levels between this agent's space and the
    // subname of the arguments.
    void BackPropagateSubname(PartitionEvent step, const SubnameEventArgs& e);

    void SubtraceIncluding(INameTracer& tracer) override;
    void SubtraceIncluded(INameTracer& tracer) override;

private:
    bool IsSubagentIncluding(const NameAgent* q) const;
    void OnLevel(PartitionEvent step, const SubnameRangeEventArgs& s, PropagationReason r);
    Subdomain ChildFilter(PartitionEvent step, PropagationReason r) const;
    void StepAt(PartitionEvent step, const SubnameEventArgs& e);

    // Following the tree.
    void OnSubnameAdded(INamed* name);
    void OnSubrangeAdded(const std::vector<INamed*>& range);
    void OnSubnameRemoved(INamed* name);
    void OnSubrangeRemoved(const std::vector<INamed*>& range);
    void CheckRelease();

    INameSpace* space_;
    int selectedCount_ = 0;
    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::Names
