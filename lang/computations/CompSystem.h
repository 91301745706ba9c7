#pragma once
// The computation graph of one model (CompSystem) and its sub-models
// (CompDomain).  The system owns every unit, the root domain with its root
// space, the collection of units that nothing needs any more and the stack
// of operations postponed while an operation or a computing state is in
// progress.  Every bracket (collection suspension, operation depth, the
// computing states) has an RAII guard, so an exception never leaves the
// system wedged.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"
#include "lang/computations/CompExpr.h"
#include "lang/computations/CompGraph.h"
#include "lang/computations/ScopeCompletion.h"
#include "lang/computations/SystemUnit.h"

namespace Corvanta::Lang::Computations {

class CompSpace;
class SimpleSpace;
class CompDomain;

// Work that a unit or a space hands to the system.
class CompOperation {
public:
    virtual ~CompOperation() = default;
    virtual void Operate() = 0;
    virtual std::string ToString() const { return std::string(); }
};
using CompOperationPtr = std::shared_ptr<CompOperation>;

// The postponed operations, last pushed on top.
class CompOperationStack {
public:
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t Version() const noexcept { return version_; }
    void Push(CompOperationPtr operation);
    // InvalidOperationException when empty.
    CompOperationPtr Pop();
    // From the top down.
    std::vector<CompOperationPtr> ToVector() const;

    class Enumerator {
    public:
        explicit Enumerator(const CompOperationStack& stack) noexcept
            : stack_(stack), version_(stack.version_), index_(stack.items_.size()) {}
        // Both fail with InvalidOperationException once the stack changed;
        // Current also before the first and after the last element.
        bool MoveNext();
        const CompOperationPtr& Current() const;

    private:
        const CompOperationStack& stack_;
        std::int32_t version_;
        std::size_t index_;
        bool started_ = false;
        bool ended_ = false;
    };
    Enumerator GetEnumerator() const noexcept { return Enumerator(*this); }

private:
    std::vector<CompOperationPtr> items_;
    std::int32_t version_ = 0;
};

class CompSystem : public CompGraph {
public:
    // The factory makes the expressions that the graph creates itself (twins'
    // raw expressions, default expressions, transact attributes, built-in
    // units); it may be null.
    explicit CompSystem(std::shared_ptr<const CompExprFactory> factory = nullptr);
    ~CompSystem() override;

    CompDomain& RootDomain() const noexcept { return *rootDomain_; }
    const CompUnitEnumeration& Units() const override { return units_; }
    SystemUnitList& UnitList() noexcept { return units_; }
    SystemUnitList& GarbageUnits() noexcept { return garbageUnits_; }
    SystemUnitList& CandidateUnits() noexcept { return candidateUnits_; }
    const CompOperationStack& Operations() const noexcept { return operations_; }
    const CompExprFactory* Factory() const noexcept { return factory_.get(); }

    std::int32_t SuspendCount() const noexcept { return suspendCount_; }
    std::int32_t OperationDepth() const noexcept { return operationDepth_; }
    bool IsForegroundComputing() const noexcept { return foregroundCount_ > 0; }
    bool IsBackgroundComputing() const noexcept { return backgroundCount_ > 0; }

    // (system, system) unless stated.
    Base::Event<CompSystem&> CollectionStarted;
    Base::Event<CompSystem&> CollectionCompleted;
    Base::Event<CompSystem&> CollectionSuspended;
    Base::Event<CompSystem&> CollectionResumed;
    Base::Event<CompSystem&, CompOperation&> OperationPerformed;
    Base::Event<CompSystem&> ForegroundComputing;
    Base::Event<CompSystem&> ForegroundComputed;
    Base::Event<CompSystem&> BackgroundComputing;
    Base::Event<CompSystem&> BackgroundComputed;

    void SuspendGC();
    // On the outermost resume: CollectionResumed, then a collection.
    void ResumeGC();
    // Collects every unit that nothing counted needs; nothing at all when
    // there are no candidates and nothing collected.
    void ForceGC();

    void CallUnitCounterChanged(CompUnit& unit);
    void CallUnitLinkRemoved(CompUnit& input, CompUnit& unit);
    void CallUnitChildRemoved(CompUnit& unit, CompUnit& child);

    // Performs the operation now when idle, else postpones it.
    void CreateOperation(const CompOperationPtr& operation);
    // Raises the operation depth (an operation has started).
    void StartOperation() noexcept { ++operationDepth_; }
    // At the outermost depth performs the postponed operations, last first;
    // lowers the depth on every path.
    void ResumeOperation();

    // Entering a state that is already entered, or leaving one that is not,
    // fails with InvalidOperationException and changes nothing.
    void SetForegroundComputing();
    void SetForegroundComputed();
    void SetBackgroundComputing();
    void SetBackgroundComputed();

    void ReceiveUnitNotice(const UnitNotice& notice) override;

    // The system owns every created unit (through its lists) and frees it
    // after its removal.  Called by a unit's removal: the system frees it when the next
    // collection starts (or with the system), so it stays readable as
    // "(removed)" until then.
    void Retire(CompUnit& unit);
    std::size_t RetiredCount() const noexcept { return retired_.size(); }

    // Holds the collection back for a scope.  The normal path calls Resume,
    // whose failure (the collection it starts) goes to the caller; a scope
    // left by an error resumes from the destructor, which throws nothing.
    class SuspendGuard {
    public:
        explicit SuspendGuard(CompSystem* system) : system_(system) {
            if (system_) system_->SuspendGC();
        }
        SuspendGuard(const SuspendGuard&) = delete;
        SuspendGuard& operator=(const SuspendGuard&) = delete;
        ~SuspendGuard() {
            if (system_) FinishInDestructor([this] { system_->ResumeGC(); }, exceptions_);
        }

        // Resumes now, once.
        void Resume() {
            if (CompSystem* system = std::exchange(system_, nullptr)) system->ResumeGC();
        }

    private:
        CompSystem* system_;
        int exceptions_ = std::uncaught_exceptions();
    };

private:
    friend class CompDomain;
    void PerformPostponed();

    std::shared_ptr<const CompExprFactory> factory_;
    CompOperationStack operations_;
    std::unique_ptr<CompDomain> rootDomain_;
    SystemUnitList units_;
    SystemUnitList garbageUnits_;
    SystemUnitList candidateUnits_;
    std::int32_t suspendCount_ = 0;
    std::int32_t operationDepth_ = 0;
    std::int32_t foregroundCount_ = 0;
    std::int32_t backgroundCount_ = 0;
    std::vector<std::unique_ptr<CompUnit>> retired_;
};

class CompDomain : public CompGraph {
public:
    // `parent` is null for the root domain, the system's root domain for a
    // sub-model.  The domain must outlive its units (they go through a
    // collection before it is dropped).
    CompDomain(CompSystem& system, CompDomain* parent);
    ~CompDomain() override;

    CompSystem& System() const noexcept { return *system_; }
    CompDomain* Parent() const noexcept { return parent_; }
    SimpleSpace& Space() const noexcept { return *space_; }
    const std::shared_ptr<SimpleSpace>& SpacePtr() const noexcept { return space_; }
    const CompUnitEnumeration& Units() const override { return units_; }
    DomainUnitList& UnitList() noexcept { return units_; }
    const DomainBranchSplitter& Branches() const noexcept { return branches_; }
    std::int64_t Id() const noexcept { return id_; }

    // Raise the domain's own event, then the system's, with this domain as
    // the graph.
    void OnGraphResolvedChanged(CompGraph& graph) override;
    void OnGraphDefinedChanged(CompGraph& graph) override;
    void OnGraphComplexChanged(CompGraph& graph) override;
    void OnGraphModifiedChanged(CompGraph& graph) override;

    // Put the branch into, or take it out of, the list of its level.
    void BeforeBranchCreated(DomainBranch& branch);
    void BeforeBranchRemoved(DomainBranch& branch);

    // Empty for the root domain; else the parent's text, "." when that is not
    // empty, and "(domain-" Id ")".
    std::string ToString() const;

    static std::int64_t PeekNextId() noexcept;

private:
    CompSystem* system_;
    CompDomain* parent_;
    std::int64_t id_;
    std::shared_ptr<SimpleSpace> space_;
    DomainUnitList units_;
    DomainBranchList level1_;
    DomainBranchList level2_;
    DomainBranchList level4_;
    DomainBranchSplitter branches_;
};

// The built-in units of a domain.
namespace CompDomains {
void Activate(CompDomain& domain);
void Deactivate(CompDomain& domain);
// The root space's unit of that name for the root domain; its partial unit
// for another domain; null when either is missing.
CompUnit* GetUnit(CompDomain& domain, std::string_view name);
}  // namespace CompDomains

namespace CompSystems {
// Creates the built-in units starttime, stoptime, time, dt and runCount with
// their levels, raw expressions (from the system's factory) and counters,
// and protects them.
void Initialize(CompSystem& system);
// The protection of the built-in units: fails with InvalidUnitException.
void InvalidUnitOperator(CompObject& sender, CompUnit& unit);
}  // namespace CompSystems

// A misuse of a unit, naming it by its text.
class InvalidUnitException : public Base::InvalidOperationException {
public:
    InvalidUnitException(std::string unitText, const std::string& message)
        : Base::InvalidOperationException(message), unitText_(std::move(unitText)) {}
    const std::string& UnitText() const noexcept { return unitText_; }

private:
    std::string unitText_;
};

}  // namespace Corvanta::Lang::Computations
