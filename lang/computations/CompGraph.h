#pragma once
// The two owners of units, the system and its domains, are graphs: they
// count their units, know whether all of them are defined and resolved, and
// announce every change of a unit.  The states follow from the counters at
// every step; they are never recomputed by a walk.
#include <array>
#include <cstdint>
#include <memory>

#include "basis/base/Event.h"
#include "lang/computations/CompObject.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/CompUnitEnumeration.h"

namespace Corvanta::Lang::Computations {

class CompGraph;
class CompBranch;
class CompSpace;
class CompOperation;

inline constexpr std::size_t kUnitKeyCount =
    static_cast<std::size_t>(CompUnitKey::WholeRemoved) + 1;

// The events of a model.  Every event is raised synchronously, in
// subscription order, on the thread that made the change; each handler gets
// the raising model first.
class CompModel : public CompObject {
public:
    using UnitEventType = Base::Event<CompModel&, const UnitNotice&>;
    using GraphEventType = Base::Event<CompModel&, CompGraph&>;
    using BranchEventType = Base::Event<CompModel&, CompBranch&>;
    using SpaceEventType = Base::Event<CompModel&, CompSpace&>;
    // (model, unit or space, operation); the operation is null for started
    // and completed.
    using OperationEventType = Base::Event<CompModel&, CompObject&, CompOperation*>;

    // The event `Unit` + the notification's name (UnitCreated, UnitRemoved,
    // UnitLevelChanging, ...), one per key.  The notice carries the
    // notification's arguments.
    UnitEventType& UnitEvent(CompUnitKey key) noexcept {
        return unitEvents_[static_cast<std::size_t>(key)];
    }
    BranchEventType BranchCreated;
    BranchEventType BranchRemoved;
    SpaceEventType SpaceNameChanging;
    SpaceEventType SpaceNameChanged;
    OperationEventType SpaceOperationStarted;
    OperationEventType SpaceOperationCreated;
    OperationEventType SpaceOperationCompleted;
    GraphEventType GraphResolvedChanged;
    GraphEventType GraphDefinedChanged;
    GraphEventType GraphComplexChanged;
    GraphEventType GraphModifiedChanged;

    virtual void OnGraphResolvedChanged(CompGraph& graph) {
        GraphResolvedChanged.Raise(*this, graph);
    }
    virtual void OnGraphDefinedChanged(CompGraph& graph) {
        GraphDefinedChanged.Raise(*this, graph);
    }
    virtual void OnGraphComplexChanged(CompGraph& graph) {
        GraphComplexChanged.Raise(*this, graph);
    }
    virtual void OnGraphModifiedChanged(CompGraph& graph) {
        GraphModifiedChanged.Raise(*this, graph);
    }

    void RaiseUnitEvent(const UnitNotice& notice) { UnitEvent(notice.key).Raise(*this, notice); }

private:
    std::array<UnitEventType, kUnitKeyCount> unitEvents_;
};

class CompGraph : public CompModel {
public:
    std::int32_t DefinedCount() const noexcept { return definedCount_; }
    std::int32_t ResolvedCount() const noexcept { return resolvedCount_; }
    std::int32_t TotalCount() const noexcept { return totalCount_; }
    std::int32_t DelayCount() const noexcept { return delayCount_; }
    bool Modified() const noexcept { return modified_; }

    bool IsGraphResolved() const noexcept { return resolvedCount_ == totalCount_; }
    bool IsGraphDefined() const noexcept { return definedCount_ == totalCount_; }
    bool IsGraphComplex() const noexcept { return 2 * delayCount_ > 20; }
    bool IsGraphModified() const noexcept { return modified_; }

    // All created units of the graph.
    virtual const CompUnitEnumeration& Units() const = 0;

    // A filtered view of the graph's units; it takes no snapshot, so the
    // graph must not change while it is enumerated.
    class UnitProjection : public CompUnitEnumeration {
    public:
        UnitProjection(const CompGraph& graph, bool resolved) noexcept
            : graph_(graph), resolved_(resolved) {}
        std::int32_t Count() const override;
        std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;

    private:
        const CompGraph& graph_;
        bool resolved_;
    };
    const UnitProjection& ResolvedUnits() const noexcept { return resolvedUnits_; }
    const UnitProjection& UnresolvedUnits() const noexcept { return unresolvedUnits_; }

    // The owner clears the flag when it has rebuilt or released what it made
    // from the graph; raises GraphModifiedChanged when it was set.
    void ClearModified();

    // A unit's notification reaching this graph: the matching event and the
    // bookkeeping of the counters.
    virtual void ReceiveUnitNotice(const UnitNotice& notice);

protected:
    CompGraph() : resolvedUnits_(*this, true), unresolvedUnits_(*this, false) {}

    void OnUnitCreated(CompUnit& unit);
    void OnUnitRemoved(CompUnit& unit);
    void OnUnitExprChanging(CompUnit& unit);
    void OnUnitExprChanged(CompUnit& unit);
    void IncTotalCount(bool defined);
    void DecTotalCount(bool defined);
    void IncResolvedCount();
    void DecResolvedCount();
    void IncDefinedCount();
    void DecDefinedCount();
    void IncDelayCount();
    void DecDelayCount();
    void SetModified();

private:
    std::int32_t definedCount_ = 0;
    std::int32_t resolvedCount_ = 0;
    std::int32_t totalCount_ = 0;
    std::int32_t delayCount_ = 0;
    bool modified_ = false;
    UnitProjection resolvedUnits_;
    UnitProjection unresolvedUnits_;
};

}  // namespace Corvanta::Lang::Computations
