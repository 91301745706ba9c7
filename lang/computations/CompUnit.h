#pragma once
// One node of the computation graph: a model variable or a hidden unit that
// an expression creates for itself.  A unit holds its raw expression and the
// resolved expression made from it, its signal, level, parameter, counter and
// initial twin, and its links: inputs and outputs, hidden children and
// per-domain partial units, each link a small object threaded into two
// intrusive rings.  The system owns every unit; links and the units' own
// pointers to one another do not own.
//
// Placement into branches (CompUnitPlacement.cpp) and the graph walks of the
// collection (CompUnitCollection.cpp) keep their return paths in the units'
// own scratch fields and never recurse.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "lang/computations/CompExpr.h"
#include "lang/computations/CompLevel.h"
#include "lang/computations/CompObject.h"
#include "lang/computations/CompParameter.h"
#include "lang/computations/CompSignal.h"
#include "lang/computations/CompUnitChannel.h"
#include "lang/computations/CompUnitEnumeration.h"

namespace Corvanta::Lang::Computations {

class CompSystem;
class CompDomain;
class CompSpace;
class CompBranch;
class CompOperation;
class CompUnit;

// The link from an input S to a dependent D, in D's input ring and S's
// output ring.  A and B are the placement flags.  The ring pointers come
// first: a unit's sentinels are read only for them.
struct UnitSlot {
    UnitSlot* nextIn = nullptr;
    UnitSlot* nextOut = nullptr;
    CompUnit* input = nullptr;
    CompUnit* dependent = nullptr;
    UnitSlot* prevIn = nullptr;
    UnitSlot* prevOut = nullptr;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
};

// The link from a parent to one of its hidden children.  It lives in the
// child (a child has one parent at most), so reading a unit's parent or
// walking a parent's children reads no object of its own.
struct UnitRelation {
    CompUnit* parent = nullptr;
    CompUnit* child = nullptr;
    UnitRelation* next = nullptr;
    UnitRelation* prev = nullptr;
};

// The states of a partial unit's entry in its whole's ring.
enum class PartialState : std::int32_t {
    Detached = 0,
    Deactivated = 1,
    Activating = 2,
    Activated = 3
};

// The entry of a partial unit in its whole unit's ring.
struct UnitPart {
    CompUnit* whole = nullptr;
    CompUnit* partial = nullptr;
    UnitPart* next = nullptr;
    UnitPart* prev = nullptr;
    PartialState state = PartialState::Detached;
};

// A notification as it travels through the fan-out: the notifying unit, the
// two units of a link notification (input and dependent; unit and child;
// unit and partial), the operation of OperationCreated and the tag of the
// tag notifications.
struct UnitNotice {
    CompUnitKey key;
    CompUnit* unit;
    CompUnit* first;
    CompUnit* second;
    std::shared_ptr<CompOperation> operation;
    const void* tag;
};

class CompUnit : public CompObject {
public:
    ~CompUnit() override;

    // ---- identity -------------------------------------------------------
    // Creation number from one process-wide counter; the first unit gets 1.
    std::int64_t Number() const noexcept { return number_; }
    virtual std::string Name() const = 0;
    // The unit's text: its space's path, ".", its name; "(removed)" after
    // removal.
    std::string ToString() const { return ToStringBuilder(); }
    virtual std::string ToStringBuilder() const = 0;
    // The name results and generated code give the unit: its text unless
    // the unit has a name of its own.
    std::string GetEncodedName() const {
        std::optional<std::string> own = OwnEncodedName();
        return own ? std::move(*own) : ToStringBuilder();
    }
    // The unit's own encoded name, none when it is the unit's text (so a
    // walk with the text in hand does not build it twice).
    virtual std::optional<std::string> OwnEncodedName() const { return std::nullopt; }
    int CompareTo(const CompUnit& other) const noexcept {
        return number_ < other.number_ ? -1 : (number_ > other.number_ ? 1 : 0);
    }

    CompSystem* System() const noexcept { return system_; }
    CompDomain* Domain() const noexcept { return domain_; }
    CompSpace* Space() const noexcept { return space_.get(); }
    const std::shared_ptr<CompSpace>& SpacePtr() const noexcept { return space_; }

    // ---- expression -----------------------------------------------------
    const CompExprPtr& Expr() const noexcept { return expr_; }
    // The raw expression; an initial twin without one reads the initial
    // form of its owner's raw expression (made once).
    CompExprPtr RawExpr();
    // Fails for an initial twin and for a partial unit of another unit.
    void SetRawExpr(CompExprPtr raw);
    const std::optional<CompParameter>& Parameter() const noexcept { return parameter_; }
    void SetParameter(const std::optional<CompParameter>& parameter);
    // A term expression over the expression's term (wrapped in an initial
    // value term unless direct); null without an expression or factory.
    CompExprPtr GetDefaultExpr(bool direct) const;
    virtual CompExprPtr GetPartialExpr(bool activated) const;

    // ---- signal, level, counter ------------------------------------------
    const CompSignal& Signal() const noexcept { return signal_; }
    const CompSignal& SyncedSignal() const noexcept { return syncedSignal_; }
    CompSignal CalculateSignal() const;
    void SyncSignal();
    CompLevel Level() const noexcept { return level_; }
    void SetLevel(CompLevel level);
    std::int32_t Counter() const noexcept { return counter_; }
    void SetCounter(std::int32_t counter);
    bool Ready() const noexcept { return ready_; }
    virtual const void* GetTag(const void* key) const;

    // ---- twin ------------------------------------------------------------
    // The initial twin, created on first request; a twin is its own twin.
    CompUnit* Initial();
    CompUnit* InitialOrNull() const noexcept { return initial_; }
    CompUnit* InitialOwner() const noexcept { return initialOwner_; }
    bool IsInitializable() const noexcept;
    bool IsPostInitializable() const noexcept;

    // ---- state ------------------------------------------------------------
    bool IsResolved() const noexcept {
        return resolvedCount_ == inputCount_ && ownBranch_ != nullptr;
    }
    bool IsUnresolved() const noexcept { return !IsResolved(); }
    bool IsCreated() const noexcept { return created_; }
    bool IsCollected() const noexcept { return collected_; }
    bool IsUtilized() const noexcept { return utilized_; }
    bool IsRemoved() const noexcept { return removed_; }
    std::int32_t EditDepth() const noexcept { return editDepth_; }
    // The branch the unit belongs to (traced into or heading), or null.
    CompBranch* Branch() const noexcept { return ownBranch_.get(); }
    CompBranch* CandidateBranch() const noexcept { return candidate_.get(); }
    bool IsTraced() const noexcept;
    bool IsBranchRoot() const noexcept;

    // ---- links -------------------------------------------------------------
    class InputUnitSet;
    class OutputUnitSet;
    class ChildUnitSet;
    class PartialUnitSet;
    // Views over the rings; cheap to make, they hold only the owner.
    InputUnitSet Inputs() noexcept;
    OutputUnitSet Outputs() noexcept;
    ChildUnitSet Children() noexcept;
    PartialUnitSet Partials() noexcept;
    // The dependents / the hidden children in ring order, as their
    // enumerators give them but without one (for walks over every unit).
    template <class F>
    void ForEachOutput(F&& f) const {
        if (!outputRing_) return;
        for (UnitSlot* s = outputRing_->nextOut; s != outputRing_; s = s->nextOut) f(*s->dependent);
    }
    template <class F>
    void ForEachChild(F&& f) const {
        UnitRelation* ring = childRing_.get();
        if (!ring) return;
        for (UnitRelation* r = ring->next; r != ring; r = r->next) f(*r->child);
    }
    // Asks for the lines that a walk over the unit's relations reads first
    // (twin and owner, parent and rings, the output ring's head), for a
    // walk that knows a few units ahead which units it reads.
    void PrefetchRelations() const noexcept {
        __builtin_prefetch(&initialOwner_);
        __builtin_prefetch(&parentRelation_);
        __builtin_prefetch(&outputSentinel_.nextOut);
    }
    // Asks for the lines that a trace reads of the unit (its rings, its
    // placement, its state).
    void PrefetchTrace() const noexcept {
        __builtin_prefetch(&outputRing_);
        __builtin_prefetch(&resolvedCount_);
        __builtin_prefetch(&traceConsumed_);
        __builtin_prefetch(&outputSentinel_.nextOut);
    }
    // The output ring's sentinel (null without one): a walk that fetches
    // the ring ahead of reading it goes from its nextOut to the sentinel.
    const UnitSlot* OutputRing() const noexcept { return outputRing_; }
    // The child ring's sentinel (null without one), for the same walks.
    const UnitRelation* ChildRing() const noexcept { return childRing_.get(); }
    // The link a trace enters the unit over (null without one), and whether
    // a trace has reached the unit since it was last placed: what a walk
    // that replays the traces from a copy of the graph reads of the unit.
    const UnitSlot* PrimarySlot() const noexcept { return primarySlot_; }
    bool IsTraceConsumed() const noexcept { return traceConsumed_; }
    std::int32_t InputCount() const noexcept { return inputCount_; }
    std::int32_t OutputCount() const noexcept { return outputCount_; }
    std::int32_t ChildCount() const noexcept { return childCount_; }
    std::int32_t PartialCount() const noexcept { return partialCount_; }
    std::int32_t ResolvedCount() const noexcept { return resolvedCount_; }
    CompUnit* Parent() const noexcept;
    // The entry in the parent's child ring, or null without a parent.
    UnitRelation* ParentRelation() noexcept {
        return parentRelation_.parent ? &parentRelation_ : nullptr;
    }
    UnitPart* WholePart() const noexcept { return wholePart_; }
    // The unit that holds this unit as a partial unit, or null.
    CompUnit* Whole() const noexcept { return wholePart_ ? wholePart_->whole : nullptr; }
    // Raises the edit depth for the lifetime of the guard (the lock of the
    // input and child sets).
    class EditGuard {
    public:
        explicit EditGuard(CompUnit& unit) noexcept : unit_(unit) { ++unit_.editDepth_; }
        EditGuard(const EditGuard&) = delete;
        EditGuard& operator=(const EditGuard&) = delete;
        ~EditGuard() { --unit_.editDepth_; }

    private:
        CompUnit& unit_;
    };

    // ---- annotations ------------------------------------------------------------
    // Values that other components bind to the unit under key objects of
    // their own (compared by identity); the unit never reads them.
    const std::shared_ptr<const void>* FindAnnotation(const void* key) const noexcept;
    void SetAnnotation(const void* key, std::shared_ptr<const void> value);
    void RemoveAnnotation(const void* key) noexcept;

    // ---- handlers and events ------------------------------------------------
    void AddHandler(CompUnitKey key, CompUnitHandler handler) {
        CompUnitChannel::Add(handlers_, key, std::move(handler));
    }
    void AddHandler(CompUnitKey key, CompUnitLinker handler) {
        CompUnitChannel::Add(handlers_, key, std::move(handler));
    }
    const CompUnitHandlerStore* Handlers() const noexcept { return handlers_.get(); }
    Base::Event<CompUnit&>& Removed();
    Base::Event<CompUnit&, const void*>& TagChanged();

    // ---- placement (CompUnitPlacement.cpp) ------------------------------------
    // Places the unit anew: into an input's branch, as the root of a branch,
    // or nowhere; then re-places what changes downstream.
    void DefineBranch();
    // Closes and erases the placement (used by the collection).
    void CloseBranch();
    void EraseBranch();

    // ---- lifecycle ------------------------------------------------------------
    // Puts the unit into its lists and raises Created (called by the unit map
    // right after construction).
    virtual void Create() = 0;
    // Only for a unit that a collection has utilized.
    virtual void Remove();

    // ---- notifications ----------------------------------------------------------
    // Raises a notification through the fan-out (own handlers, system,
    // domain, spaces).  Public so that the link sets, the collection and the
    // subclasses of other layers can raise theirs.
    void Notify(CompUnitKey key) {
        OnNotification({key, this, nullptr, nullptr, nullptr, nullptr});
    }
    void NotifyLink(CompUnitKey key, CompUnit& first, CompUnit& second) {
        OnNotification({key, this, &first, &second, nullptr, nullptr});
    }
    void NotifyOperation(std::shared_ptr<CompOperation> operation) {
        OnNotification(
            {CompUnitKey::OperationCreated, this, nullptr, nullptr, std::move(operation), nullptr});
    }
    void NotifyTag(CompUnitKey key, const void* tag) {
        OnNotification({key, this, nullptr, nullptr, nullptr, tag});
    }

    // The number the next unit will get (for tests that derive names).
    static std::int64_t PeekNextNumber() noexcept;

protected:
    explicit CompUnit(std::shared_ptr<CompSpace> space);

    virtual void OnNotification(const UnitNotice& notice) = 0;
    virtual void OnCollected() = 0;
    virtual void OnForegroundComputing() = 0;
    virtual void OnForegroundComputed() = 0;
    virtual void OnBackgroundComputing() = 0;
    virtual void OnBackgroundComputed() = 0;
    // Creates the partial unit of this unit for a domain.
    virtual CompUnit* GetPartial(CompDomain& domain);

    void SetCreated(bool created) noexcept { created_ = created; }
    void RaiseRemovedEvent() {
        if (removedEvent_) removedEvent_->Raise(*this);
    }
    void RaiseTagChangedEvent(const void* tag) {
        if (tagChangedEvent_) tagChangedEvent_->Raise(*this, tag);
    }
    void SetReady(bool ready) noexcept { ready_ = ready; }
    // Used by the system when it frees units: unlinks without notifying.
    void ReleaseLinks() noexcept;

private:
    friend class CompSystem;
    friend class SystemUnit;
    friend class DomainUnit;
    friend class UnitTracer;
    friend struct UnitPlacement;
    friend struct UnitCollection;
    friend struct UnitWalks;
    friend class SystemUnitList;
    friend class DomainUnitList;

    void SetRawExprCore(CompExprPtr raw);
    void BuildTwinExpr(bool resetSignal, bool indexed);
    CompUnit* CreateInitial();
    void PreInitialize();
    void Initialize();
    void PostInitialize();
    bool IndexedSpace() const;
    void AddIndexInputs();

    // What the walks over every unit read (placement, tracing, translation)
    // comes first, in four cache lines: a large model's units are read
    // from memory one after another, and the rest of a unit is seldom
    // needed on those walks.
    std::int64_t number_;
    std::shared_ptr<CompSpace> space_;
    CompExprPtr expr_;
    CompUnit* initial_ = nullptr;
    CompUnit* initialOwner_ = nullptr;
    // rings: the sentinels live in the unit; the pointers are cleared on
    // removal
    UnitSlot* inputRing_;
    UnitSlot* outputRing_;
    // placement
    UnitSlot* primarySlot_ = nullptr;
    std::unique_ptr<UnitRelation> childRing_;
    // This unit's entry in its parent's child ring; parent is null while
    // the unit has none.
    UnitRelation parentRelation_;
    std::shared_ptr<CompBranch> ownBranch_;
    std::int32_t resolvedCount_ = 0;
    std::int32_t inputCount_ = 0;
    CompSignal signal_;
    bool traceConsumed_ = false;
    bool ready_ = true;
    bool utilized_ = false;
    bool collected_ = false;
    bool created_ = false;
    bool removed_ = false;
    bool garbage_ = false;
    // The rings' heads: what a walk reads of them (the output sentinel's
    // next output, the input sentinel's next input) lies in the third and
    // fourth lines.
    UnitSlot outputSentinel_;
    UnitSlot inputSentinel_;
    CompLevel level_ = CompLevel::Variable;
    std::int32_t outputCount_ = 0;
    std::int32_t childCount_ = 0;
    std::int32_t partialCount_ = 0;
    std::int32_t counter_ = 0;
    std::int32_t editDepth_ = 0;

    // identity and owners
    struct Annotation {
        const void* key;
        std::shared_ptr<const void> value;
    };
    std::unique_ptr<std::vector<Annotation>> annotations_;
    CompSystem* system_;
    CompDomain* domain_;

    // expression
    CompExprPtr rawExpr_;
    std::optional<CompParameter> parameter_;

    std::unique_ptr<UnitPart> partialRing_;
    UnitPart* wholePart_ = nullptr;

    UnitSlot* tracedSlot_ = nullptr;
    std::shared_ptr<CompBranch> candidate_;
    UnitSlot* branchReturn_ = nullptr;
    // The number of the last cycle search that entered the unit: a search
    // takes a new number, so no walk is needed to clear the marks.
    std::uint64_t cycleMark_ = 0;

    // collection walks
    UnitSlot* primaryReturnSlot_ = nullptr;
    UnitRelation* primaryReturnRelation_ = nullptr;
    UnitSlot* secondaryReturnSlot_ = nullptr;
    UnitRelation* secondaryReturnRelation_ = nullptr;
    // Scanned: the number of the collection that last scanned the unit (a
    // collection takes a new number, so the marks of the previous one, or
    // of one that an error cut short, read as clear); garbage counts only
    // while the unit is scanned.
    std::uint64_t scanMark_ = 0;

    // handlers and events
    std::unique_ptr<CompUnitHandlerStore> handlers_;
    std::unique_ptr<Base::Event<CompUnit&>> removedEvent_;
    std::unique_ptr<Base::Event<CompUnit&, const void*>> tagChangedEvent_;

    CompSignal syncedSignal_;

    // system lists (SystemUnit) and the domain list (DomainUnit)
    struct ListLinks {
        void* list = nullptr;
        CompUnit* prev = nullptr;
        CompUnit* next = nullptr;
    };
    ListLinks systemLinks_[2];
    ListLinks domainLinks_;
};

// ---- link sets ---------------------------------------------------------------

class CompUnit::InputUnitSet final : public CompUnitEnumeration {
public:
    explicit InputUnitSet(CompUnit& owner) noexcept : owner_(owner) {}
    std::int32_t Count() const override { return owner_.inputCount_; }
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;
    // Makes `input` an input of the owner; fails when the owner is locked.
    void Add(CompUnit& input);
    void AddRange(const CompUnitEnumeration* units);
    void RemoveAt(UnitSlot* slot);
    void Clear();
    UnitSlot* SlotOf(const CompUnit& input) const noexcept;

private:
    CompUnit& owner_;
};

class CompUnit::OutputUnitSet final : public CompUnitEnumeration {
public:
    explicit OutputUnitSet(CompUnit& owner) noexcept : owner_(owner) {}
    std::int32_t Count() const override { return owner_.outputCount_; }
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;
    // Makes the owner an input of `dependent`.
    void Add(CompUnit& dependent);
    UnitSlot* SlotOf(const CompUnit& dependent) const noexcept;

private:
    CompUnit& owner_;
};

class CompUnit::ChildUnitSet final : public CompUnitEnumeration {
public:
    explicit ChildUnitSet(CompUnit& owner) noexcept : owner_(owner) {}
    std::int32_t Count() const override { return owner_.childCount_; }
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;
    void Add(CompUnit& child);
    void Remove(CompUnit& child);
    void RemoveAt(UnitRelation* relation);
    UnitRelation* RelationOf(const CompUnit* child) const noexcept;

private:
    CompUnit& owner_;
};

class CompUnit::PartialUnitSet final : public CompUnitEnumeration {
public:
    explicit PartialUnitSet(CompUnit& owner) noexcept : owner_(owner) {}
    std::int32_t Count() const override { return owner_.partialCount_; }
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;
    UnitPart* Add(CompUnit& partial);
    void RemoveAt(UnitPart* entry);
    UnitPart* PartOf(const CompDomain* domain) const noexcept;
    UnitPart* PartOf(const CompUnit* unit) const noexcept;
    // The entry for the domain, created when missing.
    UnitPart* Request(CompDomain& domain);
    // The partial unit for the domain; a new one is deactivated by an
    // operation that runs when the outermost bracket closes.
    CompUnit* Resolve(CompDomain& domain);
    void SetDeactivating(UnitPart* entry);
    void SetDeactivated(UnitPart* entry);
    void SetActivating(UnitPart* entry);
    void SetActivated(UnitPart* entry);
    void Recalculate();
    // The postponed deactivation of a new partial unit: held (uncounted for
    // the collection) while it changes.
    void DeactivateNew(UnitPart* entry);

private:
    void SetState(UnitPart* entry, PartialState target);
    CompUnit& owner_;
};

inline CompUnit::InputUnitSet CompUnit::Inputs() noexcept {
    return InputUnitSet(*this);
}
inline CompUnit::OutputUnitSet CompUnit::Outputs() noexcept {
    return OutputUnitSet(*this);
}
inline CompUnit::ChildUnitSet CompUnit::Children() noexcept {
    return ChildUnitSet(*this);
}
inline CompUnit::PartialUnitSet CompUnit::Partials() noexcept {
    return PartialUnitSet(*this);
}

// The units of a branch's root in computation order: the root first, then
// every unit after all of its inputs in the branch.
class UnitTracer {
public:
    explicit UnitTracer(CompUnit& root) noexcept : root_(root) {}
    bool MoveNext();
    CompUnit* Current() const noexcept { return current_; }

private:
    CompUnit& root_;
    CompUnit* current_ = nullptr;
    CompUnit* at_ = nullptr;
    UnitSlot* link_ = nullptr;
    bool started_ = false;
    bool done_ = false;
};

}  // namespace Corvanta::Lang::Computations
