/*
 * Keeps the running counts of a graph's units and raises a change event when a condition derived
 * from them flips. Unit notices enter through ReceiveUnitNotice, which passes each one on as a
 * unit event and then adjusts the counts, so handlers of that event still see the old counts. The
 * graph is fully defined or resolved when the matching count equals the total, and the methods
 * compare around each step to catch the moment this equality starts or ends.
 */
#include "lang/computations/CompGraph.h"

#include "basis/base/Errors.h"
#include "lang/computations/spaces/CompSpace.h"

namespace Corvanta::Lang::Computations {

namespace {
// Filters lazily: a unit's state is tested when the enumerator reaches it, and null entries are
// skipped.
class ProjectionEnumerator final : public CompUnitEnumerator {
public:
    ProjectionEnumerator(std::unique_ptr<CompUnitEnumerator> inner, bool resolved)
        : inner_(std::move(inner)), resolved_(resolved) {}
    bool MoveNext() override {
        while (inner_->MoveNext()) {
            CompUnit* u = inner_->Current();
            if (u && u->IsResolved() == resolved_) return true;
        }
        return false;
    }
    CompUnit* Current() const override { return inner_->Current(); }

private:
    std::unique_ptr<CompUnitEnumerator> inner_;
    bool resolved_;
};
}  // namespace

// Taken from the counters without a walk: with 7 units and 5 resolved, the unresolved projection
// counts 2.
std::int32_t CompGraph::UnitProjection::Count() const {
    return resolved_ ? graph_.ResolvedCount() : graph_.TotalCount() - graph_.ResolvedCount();
}

std::unique_ptr<CompUnitEnumerator> CompGraph::UnitProjection::GetEnumerator() const {
    return std::make_unique<ProjectionEnumerator>(graph_.Units().GetEnumerator(), resolved_);
}

void CompGraph::ClearModified() {
    if (!modified_) return;
    modified_ = false;
    OnGraphModifiedChanged(*this);
}

void CompGraph::SetModified() {
    if (modified_) return;
    // Set before the event, so a handler sees the new state and a nested call returns at once.
    modified_ = true;
    OnGraphModifiedChanged(*this);
}

// A new unit counts as unresolved, so a graph that was fully resolved stops being so. With 3 of 3
// defined, an undefined unit makes it 3 of 4 and raises the event; a defined one makes it 4 of 4
// and raises none.
void CompGraph::IncTotalCount(bool defined) {
    const std::int32_t old = totalCount_++;
    if (defined) {
        ++definedCount_;
    } else if (definedCount_ == old) {
        OnGraphDefinedChanged(*this);
    }
    if (resolvedCount_ == old) OnGraphResolvedChanged(*this);
    SetModified();
}

// The resolved count is not touched here, so a resolved unit must be untraced or unbranched before
// its removal. Removing the last undefined unit, from 3 of 4 to 3 of 3, raises the defined event.
void CompGraph::DecTotalCount(bool defined) {
    const std::int32_t now = --totalCount_;
    if (defined) {
        --definedCount_;
    } else if (definedCount_ == now) {
        OnGraphDefinedChanged(*this);
    }
    if (resolvedCount_ == now) OnGraphResolvedChanged(*this);
    SetModified();
}

void CompGraph::IncResolvedCount() {
    if (++resolvedCount_ == totalCount_) OnGraphResolvedChanged(*this);
}

void CompGraph::DecResolvedCount() {
    if (resolvedCount_-- == totalCount_) OnGraphResolvedChanged(*this);
}

void CompGraph::IncDefinedCount() {
    if (++definedCount_ == totalCount_) OnGraphDefinedChanged(*this);
}

void CompGraph::DecDefinedCount() {
    if (definedCount_-- == totalCount_) OnGraphDefinedChanged(*this);
}

// Raised only on the step from 10 to 11, and in DecDelayCount on the step back from 11 to 10.
void CompGraph::IncDelayCount() {
    if (++delayCount_ == 11) OnGraphComplexChanged(*this);
}

void CompGraph::DecDelayCount() {
    if (delayCount_-- == 11) OnGraphComplexChanged(*this);
}

void CompGraph::OnUnitCreated(CompUnit& unit) {
    RaiseUnitEvent({CompUnitKey::Created, &unit, nullptr, nullptr, nullptr, nullptr});
    IncTotalCount(unit.Expr() != nullptr);
    if (CompSpace* space = unit.Space(); space && space->Timing() == 1) IncDelayCount();
}

void CompGraph::OnUnitRemoved(CompUnit& unit) {
    RaiseUnitEvent({CompUnitKey::Removed, &unit, nullptr, nullptr, nullptr, nullptr});
    DecTotalCount(unit.Expr() != nullptr);
    if (CompSpace* space = unit.Space(); space && space->Timing() == 1) DecDelayCount();
}

void CompGraph::OnUnitExprChanging(CompUnit& unit) {
    RaiseUnitEvent({CompUnitKey::ExprChanging, &unit, nullptr, nullptr, nullptr, nullptr});
    // Withdraws the old expression from the count, and OnUnitExprChanged counts the new one, so
    // the notices must come in pairs around the change. Units not yet created are skipped because
    // IncTotalCount counts their expression on creation.
    if (unit.Expr() && unit.IsCreated()) DecDefinedCount();
}

void CompGraph::OnUnitExprChanged(CompUnit& unit) {
    RaiseUnitEvent({CompUnitKey::ExprChanged, &unit, nullptr, nullptr, nullptr, nullptr});
    if (unit.Expr() && unit.IsCreated()) IncDefinedCount();
    SetModified();
}

void CompGraph::ReceiveUnitNotice(const UnitNotice& n) {
    switch (n.key) {
        case CompUnitKey::Created:
            OnUnitCreated(*n.unit);
            return;
        case CompUnitKey::Removed:
            OnUnitRemoved(*n.unit);
            return;
        case CompUnitKey::ExprChanging:
            OnUnitExprChanging(*n.unit);
            return;
        case CompUnitKey::ExprChanged:
            OnUnitExprChanged(*n.unit);
            return;
        case CompUnitKey::Traced:
        case CompUnitKey::Branched:
            RaiseUnitEvent(n);
            IncResolvedCount();
            return;
        case CompUnitKey::Untraced:
        case CompUnitKey::Unbranched:
            RaiseUnitEvent(n);
            DecResolvedCount();
            return;
        default:
            RaiseUnitEvent(n);
            return;
    }
}

}  // namespace Corvanta::Lang::Computations
