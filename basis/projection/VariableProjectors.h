#pragma once
// The projectors: the views' window on the model as seen in one chosen
// sub-model, the projected domain.  The variable system owns one system
// projector; every principal space, variable and argument owns one projector
// for its whole life (its parts in the sub-models share it).  A projector
// points at its item's counterpart in the projected domain (the principal
// item itself when no domain is projected, none when the sub-model lacks the
// item) and relays that item's state changes as its own events, so a view
// subscribes once and never re-subscribes when the sub-model changes.
//
// The system projector and each space projector expose projections: live
// collections of the projectors below them, with events for projectors that
// are added, removed, enabled, disabled, included and excluded, singly and
// in ranges, and for the state changes of any of them.  A projection owns no
// list: it reads its item collection afresh, and its enumerator fails with
// an assertion once the collection changed.
//
// The projected layer (ProjectedLayers.h) raises the events; setting the
// projected domain switches every projector at once (ProjectionPatches.h).
// A projector caches nothing but its projected item: each state is read
// from the projected (or principal) item when asked for.
#include <cstddef>
#include <cstdint>
#include <span>

#include "basis/base/Errors.h"
#include "basis/base/Event.h"
#include "basis/projection/VariableProjectorRanges.h"
#include "basis/variables/VariableCollections.h"
#include "basis/variables/VariableGraph.h"
#include "basis/variables/VariableSpace.h"

// The membership events of a projection (added, removed, enabled, disabled,
// included, excluded; single and range).  Leaves the class private.
#define CORVANTA_PROJECTION_EVENTS(P, Args, RangeArgs, Range)                   \
    CORVANTA_VARIABLES_EVENT(ProjectorAdding, Args, P&)                         \
    CORVANTA_VARIABLES_EVENT(ProjectorAdded, Args, P&)                          \
    CORVANTA_VARIABLES_EVENT(ProjectorRemoving, Args, P&)                       \
    CORVANTA_VARIABLES_EVENT(ProjectorRemoved, Args, P&)                        \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeAdding, RangeArgs, const Range&)     \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeAdded, RangeArgs, const Range&)      \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeRemoving, RangeArgs, const Range&)   \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeRemoved, RangeArgs, const Range&)    \
    CORVANTA_VARIABLES_EVENT(ProjectorEnabling, Args, P&)                       \
    CORVANTA_VARIABLES_EVENT(ProjectorEnabled, Args, P&)                        \
    CORVANTA_VARIABLES_EVENT(ProjectorDisabling, Args, P&)                      \
    CORVANTA_VARIABLES_EVENT(ProjectorDisabled, Args, P&)                       \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeEnabling, RangeArgs, const Range&)   \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeEnabled, RangeArgs, const Range&)    \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeDisabling, RangeArgs, const Range&)  \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeDisabled, RangeArgs, const Range&)   \
    CORVANTA_VARIABLES_EVENT(ProjectorIncluding, Args, P&)                      \
    CORVANTA_VARIABLES_EVENT(ProjectorIncluded, Args, P&)                       \
    CORVANTA_VARIABLES_EVENT(ProjectorExcluding, Args, P&)                      \
    CORVANTA_VARIABLES_EVENT(ProjectorExcluded, Args, P&)                       \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeIncluding, RangeArgs, const Range&)  \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeIncluded, RangeArgs, const Range&)   \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeExcluding, RangeArgs, const Range&)  \
    CORVANTA_VARIABLES_EVENT(ProjectorRangeExcluded, RangeArgs, const Range&)

// A projector's own event (sender the projector, no data).
#define CORVANTA_PROJECTOR_EVENT(Name)                 \
public:                                                \
    Event& Name() noexcept { return Name##_; }         \
                                                       \
private:                                               \
    Event Name##_;

namespace Corvanta::Variables {

class ProjectedSystem;
class ProjectedDomain;
class ProjectedSpace;
class ProjectedVariable;
class ProjectedArgument;

namespace Detail {

// Stores projected items; only the projected layer and the switch do.
struct ProjectorAccess;

// The projectors of a table of items (spaces or arguments), in the table's
// order.  A step after the table changed fails with an assertion.
template <class Table, class Projector>
class TableProjectorEnumerator {
public:
    explicit TableProjectorEnumerator(const Table& table) noexcept
        : items(table), state(table.Version()) {}
    bool MoveNext() {
        CORVANTA_ASSERT(state == items.Version());
        if (next_ >= items.Count()) return false;
        current_ = (items.begin() + static_cast<std::ptrdiff_t>(next_++))->get();
        return true;
    }
    Projector& Current() const { return ProjectorOf(*current_); }

private:
    const Table& items;
    std::int64_t state;
    std::size_t next_ = 0;
    typename std::remove_reference_t<decltype(**std::declval<const Table&>().begin())>* current_ =
        nullptr;
};

// The projectors of a variable collection, in its enumerator's order.
class VariableProjectionEnumerator {
public:
    explicit VariableProjectionEnumerator(VariableEnumerator e) : e_(std::move(e)) {}
    bool MoveNext() { return e_.MoveNext(); }
    VariableProjector& Current() const { return VariableProjectorOf(*e_.Current()); }

private:
    VariableEnumerator e_;
};

}  // namespace Detail

// ---- projections --------------------------------------------------------------

// The projectors of a collection of spaces.
class VariableSpaceProjection {
public:
    using Enumerator = Detail::TableProjectorEnumerator<VariableGraph::VariableSpaceInteg,
                                                        VariableSpaceProjector>;
    VariableSpaceProjection(const VariableSpaceProjection&) = delete;
    VariableSpaceProjection& operator=(const VariableSpaceProjection&) = delete;

    std::size_t Count() const { return Items().Count(); }
    Enumerator GetEnumerator() const { return Enumerator(Items()); }
    void CopyTo(std::span<VariableSpaceProjector*> target, std::size_t index) const {
        Detail::CopyProjectors(GetEnumerator(), Count(), target, index);
    }
    Detail::EnumeratorIterator<Enumerator> begin() const {
        return Detail::EnumeratorIterator<Enumerator>(GetEnumerator());
    }
    std::default_sentinel_t end() const noexcept { return {}; }

    CORVANTA_PROJECTION_EVENTS(VariableSpaceProjector, VariableSpaceProjectorEventArgs,
                               VariableSpaceProjectorRangeEventArgs, VariableSpaceRange)
    CORVANTA_VARIABLES_EVENT(ProjectorResolvedChanged, VariableSpaceProjectorEventArgs,
                             VariableSpaceProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorDefinedChanged, VariableSpaceProjectorEventArgs,
                             VariableSpaceProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorReferencedChanged, VariableSpaceProjectorEventArgs,
                             VariableSpaceProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorCompleteChanged, VariableSpaceProjectorEventArgs,
                             VariableSpaceProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorDegeneratedChanged, VariableSpaceProjectorEventArgs,
                             VariableSpaceProjector&)

protected:
    VariableSpaceProjection() = default;
    ~VariableSpaceProjection() = default;
    virtual const VariableGraph::VariableSpaceInteg& Items() const = 0;
};

// The projectors of a collection of variables (a graph's or a space's).
class VariableProjection {
public:
    using Enumerator = Detail::VariableProjectionEnumerator;
    VariableProjection(const VariableProjection&) = delete;
    VariableProjection& operator=(const VariableProjection&) = delete;

    std::size_t Count() const { return static_cast<std::size_t>(CountItems()); }
    Enumerator GetEnumerator() const { return Enumerator(Items()); }
    void CopyTo(std::span<VariableProjector*> target, std::size_t index) const {
        Detail::CopyProjectors(GetEnumerator(), Count(), target, index);
    }
    Detail::EnumeratorIterator<Enumerator> begin() const {
        return Detail::EnumeratorIterator<Enumerator>(GetEnumerator());
    }
    std::default_sentinel_t end() const noexcept { return {}; }

    CORVANTA_PROJECTION_EVENTS(VariableProjector, VariableProjectorEventArgs,
                               VariableProjectorRangeEventArgs, VariableRange)
    CORVANTA_VARIABLES_EVENT(ProjectorResolvedChanged, VariableProjectorEventArgs,
                             VariableProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorDefinedChanged, VariableProjectorEventArgs,
                             VariableProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorConnectedChanged, VariableProjectorEventArgs,
                             VariableProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorReferencedChanged, VariableProjectorEventArgs,
                             VariableProjector&)
    CORVANTA_VARIABLES_EVENT(ProjectorCompleteChanged, VariableProjectorEventArgs,
                             VariableProjector&)

protected:
    VariableProjection() = default;
    ~VariableProjection() = default;
    virtual std::int32_t CountItems() const = 0;
    virtual VariableEnumerator Items() const = 0;
};

// The projectors of a table of arguments (a graph's or a space's).
class VariableArgumentProjection {
public:
    using Enumerator =
        Detail::TableProjectorEnumerator<VariableArgumentTable, VariableArgumentProjector>;
    VariableArgumentProjection(const VariableArgumentProjection&) = delete;
    VariableArgumentProjection& operator=(const VariableArgumentProjection&) = delete;

    std::size_t Count() const { return Items().Count(); }
    Enumerator GetEnumerator() const { return Enumerator(Items()); }
    void CopyTo(std::span<VariableArgumentProjector*> target, std::size_t index) const {
        Detail::CopyProjectors(GetEnumerator(), Count(), target, index);
    }
    Detail::EnumeratorIterator<Enumerator> begin() const {
        return Detail::EnumeratorIterator<Enumerator>(GetEnumerator());
    }
    std::default_sentinel_t end() const noexcept { return {}; }

    CORVANTA_PROJECTION_EVENTS(VariableArgumentProjector, VariableArgumentProjectorEventArgs,
                               VariableArgumentProjectorRangeEventArgs, VariableArgumentRange)
    CORVANTA_VARIABLES_EVENT(ProjectorCompleteChanged, VariableArgumentProjectorEventArgs,
                             VariableArgumentProjector&)

protected:
    VariableArgumentProjection() = default;
    ~VariableArgumentProjection() = default;
    virtual const VariableArgumentTable& Items() const = 0;
};

// ---- the system projector -------------------------------------------------------

class VariableSystemProjector {
public:
    class SubVariableSpaceProjection final : public VariableSpaceProjection {
    public:
        explicit SubVariableSpaceProjection(VariableSystemProjector& owner) noexcept
            : owner_(owner) {}
        VariableSystemProjector& Owner() const noexcept { return owner_; }

    protected:
        const VariableGraph::VariableSpaceInteg& Items() const override;

    private:
        VariableSystemProjector& owner_;
    };
    class SubVariableProjection final : public VariableProjection {
    public:
        explicit SubVariableProjection(VariableSystemProjector& owner) noexcept : owner_(owner) {}
        VariableSystemProjector& Owner() const noexcept { return owner_; }

    protected:
        std::int32_t CountItems() const override;
        VariableEnumerator Items() const override;

    private:
        VariableSystemProjector& owner_;
    };
    class SubVariableArgumentProjection final : public VariableArgumentProjection {
    public:
        explicit SubVariableArgumentProjection(VariableSystemProjector& owner) noexcept
            : owner_(owner) {}
        VariableSystemProjector& Owner() const noexcept { return owner_; }

    protected:
        const VariableArgumentTable& Items() const override;

    private:
        VariableSystemProjector& owner_;
    };

    using Event = Base::Event<VariableSystemProjector&>;

    // Made by the system it projects, before anything is added to it.
    explicit VariableSystemProjector(Variables::ProjectedSystem& system);
    VariableSystemProjector(const VariableSystemProjector&) = delete;
    VariableSystemProjector& operator=(const VariableSystemProjector&) = delete;

    VariableSystem& System() const noexcept;
    // The projected sub-model's domain, or null for the whole model.
    VariableDomain* ProjectedDomain() const noexcept;
    // Switches every projector of the model to the domain (null: the whole
    // model) in one batched update; the current value does nothing.  A
    // handler of the switch that switches again fails "counter == 0".  A
    // domain of a class without the projected layer fails the cast.
    void SetProjectedDomain(VariableDomain* domain);
    // The projected domain, or the system when none is.
    VariableGraph& ProjectedGraph() const noexcept;

    bool IsResolved() const;
    bool IsDefined() const;
    bool IsReferenced() const;
    bool IsComplete() const;
    bool IsDegenerated() const;
    // 1 while a switch is under way, else 0.
    std::int32_t UpdateCounter() const noexcept { return counter; }

    SubVariableSpaceProjection& SpaceProjectors() noexcept { return spaceProjection_; }
    SubVariableProjection& VariableProjectors() noexcept { return variableProjection_; }
    SubVariableArgumentProjection& ArgumentProjectors() noexcept { return argumentProjection_; }

    CORVANTA_PROJECTOR_EVENT(ProjectedDomainChanged)
    CORVANTA_PROJECTOR_EVENT(ResolvedChanged)
    CORVANTA_PROJECTOR_EVENT(DefinedChanged)
    CORVANTA_PROJECTOR_EVENT(ReferencedChanged)
    CORVANTA_PROJECTOR_EVENT(CompleteChanged)
    CORVANTA_PROJECTOR_EVENT(DegeneratedChanged)

private:
    friend struct Detail::ProjectorAccess;

    Variables::ProjectedSystem& system_;
    Variables::ProjectedDomain* projectedDomain_ = nullptr;
    SubVariableSpaceProjection spaceProjection_;
    SubVariableProjection variableProjection_;
    SubVariableArgumentProjection argumentProjection_;
    std::int32_t counter = 0;
};

// ---- space, variable and argument projectors ---------------------------------------

class VariableSpaceProjector {
public:
    class SubVariableProjection final : public VariableProjection {
    public:
        explicit SubVariableProjection(VariableSpaceProjector& owner) noexcept : owner_(owner) {}
        VariableSpaceProjector& Owner() const noexcept { return owner_; }

    protected:
        std::int32_t CountItems() const override;
        VariableEnumerator Items() const override;

    private:
        VariableSpaceProjector& owner_;
    };
    class SubVariableArgumentProjection final : public VariableArgumentProjection {
    public:
        explicit SubVariableArgumentProjection(VariableSpaceProjector& owner) noexcept
            : owner_(owner) {}
        VariableSpaceProjector& Owner() const noexcept { return owner_; }

    protected:
        const VariableArgumentTable& Items() const override;

    private:
        VariableSpaceProjector& owner_;
    };

    // The states of a projected space (or of none), as the projector reports them.
    struct State {
        bool Enabled, Included, Resolved, Defined, Referenced, Complete, Degenerated;
    };

    using Event = Base::Event<VariableSpaceProjector&>;

    // Made with its principal space, before the space is added anywhere.
    explicit VariableSpaceProjector(Variables::ProjectedSpace& space);
    VariableSpaceProjector(const VariableSpaceProjector&) = delete;
    VariableSpaceProjector& operator=(const VariableSpaceProjector&) = delete;

    // The principal space.
    Variables::ProjectedSpace& Space() const noexcept { return space_; }
    // Its counterpart in the projected domain, or null.
    Variables::ProjectedSpace* ProjectedSpace() const noexcept { return projected_; }
    // What the projector reports when it projects the item (or none).
    State StateOf(const Variables::ProjectedSpace* item) const;

    bool IsEnabled() const noexcept { return projected_ != nullptr; }
    bool IsIncluded() const;
    bool IsResolved() const;
    bool IsDefined() const;
    bool IsReferenced() const;
    // Without a projected space, the principal space's.
    bool IsComplete() const;
    // Without a projected space, true.
    bool IsDegenerated() const;

    SubVariableProjection& VariableProjectors() noexcept { return variableProjection_; }
    SubVariableArgumentProjection& ArgumentProjectors() noexcept { return argumentProjection_; }

    CORVANTA_PROJECTOR_EVENT(ProjectedSpaceChanged)
    CORVANTA_PROJECTOR_EVENT(EnabledChanged)
    CORVANTA_PROJECTOR_EVENT(IncludedChanged)
    CORVANTA_PROJECTOR_EVENT(ResolvedChanged)
    CORVANTA_PROJECTOR_EVENT(DefinedChanged)
    CORVANTA_PROJECTOR_EVENT(ReferencedChanged)
    CORVANTA_PROJECTOR_EVENT(CompleteChanged)
    CORVANTA_PROJECTOR_EVENT(DegeneratedChanged)

private:
    friend struct Detail::ProjectorAccess;

    Variables::ProjectedSpace& space_;
    Variables::ProjectedSpace* projected_ = nullptr;
    SubVariableProjection variableProjection_;
    SubVariableArgumentProjection argumentProjection_;
};

class VariableProjector {
public:
    struct State {
        bool Enabled, Included, Resolved, Defined, Connected, Referenced, Complete;
    };

    using Event = Base::Event<VariableProjector&>;

    // Made with its principal variable, before the variable is added anywhere.
    explicit VariableProjector(Variables::ProjectedVariable& variable);
    VariableProjector(const VariableProjector&) = delete;
    VariableProjector& operator=(const VariableProjector&) = delete;

    Variables::ProjectedVariable& GetVariable() const noexcept { return variable_; }
    Variables::ProjectedVariable* ProjectedVariable() const noexcept { return projected_; }
    State StateOf(const Variables::ProjectedVariable* item) const;

    bool IsEnabled() const noexcept { return projected_ != nullptr; }
    bool IsIncluded() const;
    bool IsResolved() const;
    bool IsDefined() const;
    bool IsConnected() const;
    bool IsReferenced() const;
    // Without a projected variable, the principal variable's.
    bool IsComplete() const;

    // A variable projector does nothing with ranges of arguments; these only
    // require that every argument's variable has a projector (a phantom
    // fails with a not-supported error).  The switch calls them.
    static void CallArgumentProjectorRangeEnabling(const VariableArgumentRange& arguments);
    static void CallArgumentProjectorRangeEnabled(const VariableArgumentRange& arguments);
    static void CallArgumentProjectorRangeDisabling(const VariableArgumentRange& arguments);
    static void CallArgumentProjectorRangeDisabled(const VariableArgumentRange& arguments);
    static void CallArgumentProjectorRangeIncluding(const VariableArgumentRange& arguments);
    static void CallArgumentProjectorRangeIncluded(const VariableArgumentRange& arguments);
    static void CallArgumentProjectorRangeExcluding(const VariableArgumentRange& arguments);
    static void CallArgumentProjectorRangeExcluded(const VariableArgumentRange& arguments);

    CORVANTA_PROJECTOR_EVENT(ProjectedVariableChanged)
    CORVANTA_PROJECTOR_EVENT(EnabledChanged)
    CORVANTA_PROJECTOR_EVENT(IncludedChanged)
    CORVANTA_PROJECTOR_EVENT(ResolvedChanged)
    CORVANTA_PROJECTOR_EVENT(DefinedChanged)
    CORVANTA_PROJECTOR_EVENT(ConnectedChanged)
    CORVANTA_PROJECTOR_EVENT(ReferencedChanged)
    CORVANTA_PROJECTOR_EVENT(CompleteChanged)

private:
    friend struct Detail::ProjectorAccess;

    Variables::ProjectedVariable& variable_;
    Variables::ProjectedVariable* projected_ = nullptr;
};

class VariableArgumentProjector {
public:
    struct State {
        bool Enabled, Included, Complete;
    };

    using Event = Base::Event<VariableArgumentProjector&>;

    // Made with its principal argument, before the argument is attached.
    explicit VariableArgumentProjector(Variables::ProjectedArgument& argument);
    VariableArgumentProjector(const VariableArgumentProjector&) = delete;
    VariableArgumentProjector& operator=(const VariableArgumentProjector&) = delete;

    Variables::ProjectedArgument& Argument() const noexcept { return argument_; }
    Variables::ProjectedArgument* ProjectedArgument() const noexcept { return projected_; }
    State StateOf(const Variables::ProjectedArgument* item) const;

    bool IsEnabled() const noexcept { return projected_ != nullptr; }
    bool IsIncluded() const;
    // Without a projected argument, the principal argument's.
    bool IsComplete() const;

    CORVANTA_PROJECTOR_EVENT(ProjectedArgumentChanged)
    CORVANTA_PROJECTOR_EVENT(EnabledChanged)
    CORVANTA_PROJECTOR_EVENT(IncludedChanged)
    CORVANTA_PROJECTOR_EVENT(CompleteChanged)

private:
    friend struct Detail::ProjectorAccess;

    Variables::ProjectedArgument& argument_;
    Variables::ProjectedArgument* projected_ = nullptr;
};

namespace Detail {

struct ProjectorAccess {
    static void Store(VariableSystemProjector& p, Variables::ProjectedDomain* domain) noexcept {
        p.projectedDomain_ = domain;
    }
    static void Store(VariableSpaceProjector& p, Variables::ProjectedSpace* space) noexcept {
        p.projected_ = space;
    }
    static void Store(VariableProjector& p, Variables::ProjectedVariable* variable) noexcept {
        p.projected_ = variable;
    }
    static void Store(VariableArgumentProjector& p, Variables::ProjectedArgument* argument) noexcept {
        p.projected_ = argument;
    }
    static std::int32_t& Counter(VariableSystemProjector& p) noexcept { return p.counter; }
    static Variables::ProjectedDomain* Domain(const VariableSystemProjector& p) noexcept {
        return p.projectedDomain_;
    }
};

}  // namespace Detail

}  // namespace Corvanta::Variables
