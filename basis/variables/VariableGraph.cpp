/*
 * Keeps a graph's spaces in a table, moves them through activation, and passes the notices of
 * spaces, variables and arguments on to the three collections. Adding or removing a space runs the
 * graph's hooks in a fixed order: the table entry is made inside the adding hook, before
 * activation, and erased inside the removed hook, after deactivation. References, incompleteness
 * and generations are plain counters whose hooks run only when a step reports a change. Allocation
 * is a flag apart from the reference count, and deallocation removes just the spaces whose count
 * is zero.
 */
#include "basis/variables/VariableGraph.h"

#include "basis/variables/Counters.h"
#include "basis/variables/Variable.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableItem.h"
#include "basis/variables/VariableSpace.h"
#include "basis/variables/VariableSystem.h"

namespace Corvanta::Variables {

// ---- VariableSpaceInteg ------------------------------------------------------

void VariableGraph::VariableSpaceInteg::Enter(VariableSpace& space) {
    // The table is keyed by the address of the space's key object, so that object must outlive the
    // entry. The space must already be owned by a shared pointer, or shared_from_this fails. The
    // flag comes second, so a failed insertion leaves it unset.
    table_.Insert(&space.Key(), space.shared_from_this());
    Detail::ItemAccess::SetIntegrated(space, true);
}

void VariableGraph::VariableSpaceInteg::Leave(VariableSpace& space) {
    // The entry may be the last owner of the space, and the next line still uses the space, so the
    // caller must hold it across this call.
    table_.Erase(&space.Key());
    Detail::ItemAccess::SetIntegrated(space, false);
}

void VariableGraph::VariableSpaceInteg::CallSpaceAdding(VariableSpace& space) {
    // Handlers run while the space is still outside the table; if one throws, Enter is not reached
    // and neither table nor flag changes.
    OnSpaceAdding(space);
    Enter(space);
}

void VariableGraph::VariableSpaceInteg::CallSpaceRemoved(VariableSpace& space) {
    // Holds the space through the erasure in Leave and through the hook, which receives it by
    // reference after its table entry is gone.
    const VariableSpacePtr keep = space.shared_from_this();
    Leave(space);
    OnSpaceRemoved(space);
}

void VariableGraph::VariableSpaceInteg::CallSpaceRangeAdding(const VariableSpaceRange& spaces) {
    OnSpaceRangeAdding(spaces);
    for (const VariableSpacePtr& s : spaces) Enter(*s);
}

void VariableGraph::VariableSpaceInteg::CallSpaceRangeRemoved(const VariableSpaceRange& spaces) {
    // Needs no extra holder, because the pointers in the range own the spaces. The whole range is
    // out of the table before the hook sees it.
    for (const VariableSpacePtr& s : spaces) Leave(*s);
    OnSpaceRangeRemoved(spaces);
}

// ---- VariableInteg -----------------------------------------------------------

VariableEnumerator VariableGraph::VariableInteg::GetEnumerator() const {
    // The enumerator gets the key of the owning system, not the graph's own key, with the graph as
    // a separate argument.
    return VariableEnumerator(*this, &owner_.System().Key(), &owner_);
}

// ---- IncompleteScope ---------------------------------------------------------

VariableGraph::IncompleteScope::IncompleteScope(VariableGraph& graph)
    : graph_(graph), exceptions_(std::uncaught_exceptions()) {
    // A constructor that throws gets no destructor call, so a failure here has to be balanced
    // here.
    try {
        graph_.UnsetComplete();
    } catch (...) {
        // The counter moved before the notification failed: close the
        // bracket that this scope will not get to close.
        graph_.SetComplete();
        throw;
    }
}

VariableGraph::IncompleteScope::~IncompleteScope() noexcept(false) {
    // Compares with the count stored at construction instead of testing for zero. A scope opened
    // while one exception is already in flight stores 1; on a normal exit 1 > 1 is false and it
    // closes as usual, while a new exception makes it 2 > 1.
    if (std::uncaught_exceptions() > exceptions_) {
        // An exception that left this destructor during unwinding would end the program, so it is
        // swallowed.
        try {
            graph_.SetComplete();
        } catch (...) {
            // The error under way is the one to report.
        }
    } else {
        // On a normal exit a failing completion handler reaches the caller, which is why the
        // destructor is declared noexcept(false).
        graph_.SetComplete();
    }
}

// ---- VariableGraph -----------------------------------------------------------

VariableGraph::VariableGraph(Names::INamed& key)
    : key_(key), spaces_(*this), variables_(*this), arguments_(*this) {}

VariableGraph::~VariableGraph() = default;

void VariableGraph::IncReference() {
    if (Detail::StepUp(referenceCount_)) {
        // The result of Hold() stays in a local until the hook has returned; the other counter
        // methods do the same.
        const auto keep = Hold();
        OnReferencedChanged();
    }
}
void VariableGraph::DecReference() {
    if (Detail::StepDown(referenceCount_)) {
        const auto keep = Hold();
        OnReferencedChanged();
    }
}
// Counts incompleteness, so the names run opposite to the counter: this steps it up and
// SetComplete steps it down. Calls nest, and each needs its partner, which IncompleteScope
// supplies.
void VariableGraph::UnsetComplete() {
    if (Detail::StepUp(incompleteCount_)) {
        const auto keep = Hold();
        OnCompleteChanged();
    }
}
void VariableGraph::SetComplete() {
    if (Detail::StepDown(incompleteCount_)) {
        const auto keep = Hold();
        OnCompleteChanged();
    }
}
void VariableGraph::IncGeneration() {
    IncGeneration(1);
}
void VariableGraph::IncGeneration(std::int64_t count) {
    // The count moves in one step, so IncGeneration(5) runs the hook at most once, where five
    // single calls would test for a change five times.
    if (Detail::Grow(generationCount_, count)) {
        const auto keep = Hold();
        OnDegeneratedChanged();
    }
}
void VariableGraph::DecGeneration() {
    if (Detail::StepDown(generationCount_)) {
        const auto keep = Hold();
        OnDegeneratedChanged();
    }
}
void VariableGraph::DecGeneration(std::int64_t count) {
    if (Detail::Shrink(generationCount_, count)) {
        const auto keep = Hold();
        OnDegeneratedChanged();
    }
}

VariableSpacePtr VariableGraph::AllocateSpace(Names::INameSpace& nameSpace) {
    // A space already in the table is only flagged again and returned; no adding or activation
    // hooks run for it.
    if (VariableSpacePtr found = spaces_.Item(&nameSpace)) {
        Detail::ItemAccess::SetAllocated(*found, true);
        return found;
    }
    VariableSpacePtr space = CreateSpace(nameSpace);
    // Set before AddSpace, so the hooks that run there already see the space as allocated.
    Detail::ItemAccess::SetAllocated(*space, true);
    AddSpace(space);
    return space;
}

// The order matters: OnSpaceAdding also enters the space in the table, so it can be found there by
// the time OnActivating runs, and OnSpaceAdded comes when it is both entered and active.
void VariableGraph::AddSpace(VariableSpacePtr space) {
    OnSpaceAdding(*space);
    space->OnActivating();
    Detail::ItemAccess::SetActive(*space, true);
    space->OnActivated();
    OnSpaceAdded(*space);
}

void VariableGraph::AddSpaceRange(const VariableSpaceRange& spaces) {
    OnSpaceRangeAdding(spaces);
    // Three passes instead of one loop: every space hears OnActivating while none of the range has
    // been activated here, and every flag is set before the first OnActivated, so a handler that
    // looks at a neighbour finds it active too.
    for (const VariableSpacePtr& s : spaces) s->OnActivating();
    for (const VariableSpacePtr& s : spaces) Detail::ItemAccess::SetActive(*s, true);
    for (const VariableSpacePtr& s : spaces) s->OnActivated();
    OnSpaceRangeAdded(spaces);
}

// Takes the pointer by value, so the space survives the loss of its table entry. It can still be
// found in the table during OnDeactivating and OnDeactivated; OnSpaceRemoved takes it out last.
void VariableGraph::RemoveSpace(VariableSpacePtr space) {
    OnSpaceRemoving(*space);
    space->OnDeactivating();
    Detail::ItemAccess::SetActive(*space, false);
    space->OnDeactivated();
    OnSpaceRemoved(*space);
}

void VariableGraph::RemoveSpaceRange(const VariableSpaceRange& spaces) {
    OnSpaceRangeRemoving(spaces);
    // Deactivates in the same three passes as AddSpaceRange, so no OnDeactivated handler meets a
    // half-deactivated range.
    for (const VariableSpacePtr& s : spaces) s->OnDeactivating();
    for (const VariableSpacePtr& s : spaces) Detail::ItemAccess::SetActive(*s, false);
    for (const VariableSpacePtr& s : spaces) s->OnDeactivated();
    OnSpaceRangeRemoved(spaces);
}

// Clears the allocated flag on every space but removes only the unreferenced ones, as one range.
// With reference counts 0, 2 and 0, the first and third are removed and the second stays in the
// graph, active but no longer allocated.
void VariableGraph::DeallocateSpaceRange(const VariableSpaceRange& spaces) {
    VariableSpaceRange unreferenced;
    for (const VariableSpacePtr& s : spaces) {
        Detail::ItemAccess::SetAllocated(*s, false);
        if (s->ReferenceCount() == 0) unreferenced.push_back(s);
    }
    // Without this test an empty list would still run the range hooks, since RemoveSpaceRange does
    // not check for one.
    if (!unreferenced.empty()) RemoveSpaceRange(unreferenced);
}

// ---- base hooks --------------------------------------------------------------

void VariableGraph::OnResolvedChanged() {
    resolvedChanged_.Raise(*this);
}
void VariableGraph::OnDefinedChanged() {
    definedChanged_.Raise(*this);
}
void VariableGraph::OnReferencedChanged() {
    referencedChanged_.Raise(*this);
}
void VariableGraph::OnCompleteChanged() {
    completeChanged_.Raise(*this);
}
void VariableGraph::OnDegeneratedChanged() {
    degeneratedChanged_.Raise(*this);
}

void VariableGraph::OnArgumentCompleteChanged(VariableArgument& a) {
    arguments_.OnArgumentCompleteChanged(a);
}

void VariableGraph::OnSpaceResolvedChanged(VariableSpace& s) {
    spaces_.OnSpaceResolvedChanged(s);
}
void VariableGraph::OnSpaceDefinedChanged(VariableSpace& s) {
    spaces_.OnSpaceDefinedChanged(s);
}
void VariableGraph::OnSpaceReferencedChanged(VariableSpace& s) {
    spaces_.OnSpaceReferencedChanged(s);
}
void VariableGraph::OnSpaceCompleteChanged(VariableSpace& s) {
    spaces_.OnSpaceCompleteChanged(s);
}
void VariableGraph::OnSpaceDegeneratedChanged(VariableSpace& s) {
    spaces_.OnSpaceDegeneratedChanged(s);
}
void VariableGraph::OnSpaceAdding(VariableSpace& s) {
    // Goes through the Call method, which also enters the space in the table; calling the
    // collection's OnSpaceAdding directly would leave it out.
    spaces_.CallSpaceAdding(s);
}
void VariableGraph::OnSpaceAdded(VariableSpace& s) {
    spaces_.OnSpaceAdded(s);
}
void VariableGraph::OnSpaceRemoving(VariableSpace& s) {
    spaces_.OnSpaceRemoving(s);
}
void VariableGraph::OnSpaceRemoved(VariableSpace& s) {
    // Counterpart of the adding hook: the table entry goes first, then the collection's own hook
    // runs.
    spaces_.CallSpaceRemoved(s);
}
void VariableGraph::OnSpaceRangeAdding(const VariableSpaceRange& r) {
    spaces_.CallSpaceRangeAdding(r);
}
void VariableGraph::OnSpaceRangeAdded(const VariableSpaceRange& r) {
    spaces_.OnSpaceRangeAdded(r);
}
void VariableGraph::OnSpaceRangeRemoving(const VariableSpaceRange& r) {
    spaces_.OnSpaceRangeRemoving(r);
}
void VariableGraph::OnSpaceRangeRemoved(const VariableSpaceRange& r) {
    spaces_.CallSpaceRangeRemoved(r);
}
void VariableGraph::OnSpaceIncluding(VariableSpace& s) {
    // Including and excluding go straight to the collection's hooks; unlike adding and removed,
    // they call neither Enter nor Leave from here.
    spaces_.OnSpaceIncluding(s);
}
void VariableGraph::OnSpaceIncluded(VariableSpace& s) {
    spaces_.OnSpaceIncluded(s);
}
void VariableGraph::OnSpaceExcluding(VariableSpace& s) {
    spaces_.OnSpaceExcluding(s);
}
void VariableGraph::OnSpaceExcluded(VariableSpace& s) {
    spaces_.OnSpaceExcluded(s);
}
void VariableGraph::OnSpaceRangeIncluding(const VariableSpaceRange& r) {
    spaces_.OnSpaceRangeIncluding(r);
}
void VariableGraph::OnSpaceRangeIncluded(const VariableSpaceRange& r) {
    spaces_.OnSpaceRangeIncluded(r);
}
void VariableGraph::OnSpaceRangeExcluding(const VariableSpaceRange& r) {
    spaces_.OnSpaceRangeExcluding(r);
}
void VariableGraph::OnSpaceRangeExcluded(const VariableSpaceRange& r) {
    spaces_.OnSpaceRangeExcluded(r);
}

void VariableGraph::OnVariableResolvedChanged(Variable& v) {
    variables_.OnVariableResolvedChanged(v);
}
void VariableGraph::OnVariableDefinedChanged(Variable& v) {
    variables_.OnVariableDefinedChanged(v);
}
void VariableGraph::OnVariableConnectedChanged(Variable& v) {
    variables_.OnVariableConnectedChanged(v);
}
void VariableGraph::OnVariableReferencedChanged(Variable& v) {
    variables_.OnVariableReferencedChanged(v);
}
void VariableGraph::OnVariableCompleteChanged(Variable& v) {
    variables_.OnVariableCompleteChanged(v);
}
void VariableGraph::OnVariableAdding(Variable& v) {
    // Variables follow the pattern of spaces: adding and removed, single or range, go through the
    // Call methods, the remaining notices straight to the hooks.
    variables_.CallVariableAdding(v);
}
void VariableGraph::OnVariableAdded(Variable& v) {
    variables_.OnVariableAdded(v);
}
void VariableGraph::OnVariableRemoving(Variable& v) {
    variables_.OnVariableRemoving(v);
}
void VariableGraph::OnVariableRemoved(Variable& v) {
    variables_.CallVariableRemoved(v);
}
void VariableGraph::OnVariableRangeAdding(const VariableRange& r) {
    variables_.CallVariableRangeAdding(r);
}
void VariableGraph::OnVariableRangeAdded(const VariableRange& r) {
    variables_.OnVariableRangeAdded(r);
}
void VariableGraph::OnVariableRangeRemoving(const VariableRange& r) {
    variables_.OnVariableRangeRemoving(r);
}
void VariableGraph::OnVariableRangeRemoved(const VariableRange& r) {
    variables_.CallVariableRangeRemoved(r);
}
void VariableGraph::OnVariableIncluding(Variable& v) {
    variables_.OnVariableIncluding(v);
}
void VariableGraph::OnVariableIncluded(Variable& v) {
    variables_.OnVariableIncluded(v);
}
void VariableGraph::OnVariableExcluding(Variable& v) {
    variables_.OnVariableExcluding(v);
}
void VariableGraph::OnVariableExcluded(Variable& v) {
    variables_.OnVariableExcluded(v);
}
void VariableGraph::OnVariableRangeIncluding(const VariableRange& r) {
    variables_.OnVariableRangeIncluding(r);
}
void VariableGraph::OnVariableRangeIncluded(const VariableRange& r) {
    variables_.OnVariableRangeIncluded(r);
}
void VariableGraph::OnVariableRangeExcluding(const VariableRange& r) {
    variables_.OnVariableRangeExcluding(r);
}
void VariableGraph::OnVariableRangeExcluded(const VariableRange& r) {
    variables_.OnVariableRangeExcluded(r);
}

void VariableGraph::OnArgumentAdding(VariableArgument& a) {
    // Arguments keep the same split between Call methods and plain hooks, but have no range forms.
    arguments_.CallArgumentAdding(a);
}
void VariableGraph::OnArgumentAdded(VariableArgument& a) {
    arguments_.OnArgumentAdded(a);
}
void VariableGraph::OnArgumentRemoving(VariableArgument& a) {
    arguments_.OnArgumentRemoving(a);
}
void VariableGraph::OnArgumentRemoved(VariableArgument& a) {
    arguments_.CallArgumentRemoved(a);
}
void VariableGraph::OnArgumentIncluding(VariableArgument& a) {
    arguments_.OnArgumentIncluding(a);
}
void VariableGraph::OnArgumentIncluded(VariableArgument& a) {
    arguments_.OnArgumentIncluded(a);
}
void VariableGraph::OnArgumentExcluding(VariableArgument& a) {
    arguments_.OnArgumentExcluding(a);
}
void VariableGraph::OnArgumentExcluded(VariableArgument& a) {
    arguments_.OnArgumentExcluded(a);
}

}  // namespace Corvanta::Variables
