#include "simulation/Simulation.Zelmora/ProcId.h"

#include <utility>
#include <vector>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora {

namespace Detail {

// The started identifiers of one run whose processes have not ended.  A
// suspended process keeps itself alive (its identifier reacts to its own
// cancellation), so the run releases what is left of them when it goes.
class ProcessTable {
public:
    ProcessTable() = default;
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    ~ProcessTable() {
        // Every entry is alive: an identifier leaves the table as the first
        // thing its destructor does.  Held here, none goes while the others
        // are released, and none looks back at the table any more.
        std::vector<ProcIdPtr> live;
        live.reserve(entries_.size());
        for (ProcId* pid : entries_) {
            pid->table_ = nullptr;
            live.push_back(ProcIdPtr::FromThis(pid));
        }
        entries_.clear();
        for (const auto& pid : live) {
            pid->reaction_.reset();
            pid->ReactCont.reset();
            pid->InterruptCont.reset();
            pid->ContId->ReleaseSubscriptions();
        }
    }

    static ProcessTable& Of(const Run& run) {
        if (!run.Processes) run.Processes = std::make_shared<ProcessTable>();
        return *run.Processes;
    }

    void Add(ProcId& pid) {
        entries_.push_back(&pid);
        pid.table_ = this;
        pid.tableIndex_ = entries_.size() - 1;
    }

    void Remove(ProcId& pid) noexcept {
        const std::size_t i = pid.tableIndex_;
        pid.table_ = nullptr;
        if (i >= entries_.size() || entries_[i] != &pid) return;
        if (i + 1 != entries_.size()) {
            entries_[i] = entries_.back();
            entries_[i]->tableIndex_ = i;
        }
        entries_.pop_back();
    }

    std::size_t Count() const noexcept { return entries_.size(); }

private:
    std::vector<ProcId*> entries_;
};

}  // namespace Detail

ProcId::ProcId(Token, ContIdPtr contId) : ContId(std::move(contId)) {}

ProcId::~ProcId() {
    if (table_) table_->Remove(*this);
}

ProcIdPtr ProcId::Create(const Run& run) {
    return MakeRunPtr<ProcId>(Token{}, Zelmora::ContId::Create(run));
}

Zelmora::Simulation<ProcIdPtr> ProcId::Create() {
    static const Zelmora::Simulation<ProcIdPtr> create([](const Run& run) { return Create(run); });
    return create;
}

std::string ProcId::ToString() const {
    using Corvanta::Base::FormatDouble;
    using Corvanta::Base::FormatInt;
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    return "{ Started = " + b(Started) + "; ReactCont = " + (ReactCont ? "Some <cont>" : "None") +
           "; ReactPriority = " + FormatInt(ReactPriority) + "; Interrupted = " + b(Interrupted) +
           "; InterruptCont = " + (InterruptCont ? "Some <cont>" : "None") +
           "; InterruptTime = " + FormatDouble(InterruptTime) +
           "; InterruptVersion = " + FormatInt(InterruptVersion) +
           "; InterruptPriority = " + FormatInt(InterruptPriority) +
           "; ContId = " + ContId->ToString() + " }";
}

namespace {

// What a holding or passive process does when its identifier is preempted.
void OnPreemptionBeginning(const ProcIdPtr& pid, const Point& p) {
    if (pid->InterruptCont) {
        ContParams<Unit> c = std::move(*pid->InterruptCont);
        pid->InterruptCont.reset();
        const std::int32_t q = pid->InterruptPriority;
        pid->Interrupted = true;
        pid->InterruptVersion = Corvanta::Base::WrapAdd(pid->InterruptVersion, 1);
        const double remaining = pid->InterruptTime - p.Time;
        // The rest of the hold, at the priority at which it began, once the
        // preemption is over.
        Callback<Unit, const Point&> rest = [pid, c, q, remaining](Unit, const Point& r) {
            const auto& proc = ProcWorkflow::proc;
            Proc<Unit> m = proc.Bind(ProcModule::WithPriority(q), [remaining](Unit) {
                return ProcWorkflow::proc.Bind(ProcModule::Hold(remaining), [](Unit) {
                    return ProcWorkflow::proc.Return(Unit{});
                });
            });
            m(pid, c, r);
        };
        ContInvoke::reenterCont(ContInvoke::substituteCont(c, std::move(rest)), Unit{}, p);
    } else if (pid->ReactCont) {
        ContParams<Unit> c = *pid->ReactCont;
        Callback<Unit, const Point&> wake = [c](Unit a, const Point& r) {
            ContInvoke::reenterCont(c, a, r);
        };
        pid->ReactCont = ContInvoke::substituteCont(c, std::move(wake));
    }
}

// What a started process does on the events of its identifier.
void React(const ProcIdPtr& pid, ContEvent e, const Point& q) {
    switch (e) {
        case ContEvent::ContCancellationInitiating:
            if (pid->ContId->CancellationActivated()) {
                Detail::InterruptAt(pid, q);
                Detail::ReactivateAt(pid, q);
            }
            break;
        case ContEvent::ContPreemptionBeginning:
            OnPreemptionBeginning(pid, q);
            break;
        case ContEvent::ContPreemptionEnding:
            break;
    }
}

}  // namespace

void PrepareProcId(const ProcIdPtr& pid, const Point& p) {
    if (pid->Started)
        throw Corvanta::Base::Exception(
            "Another process with the specified identifier has been started already.");
    pid->Started = true;
    // The reaction holds the identifier: a suspended process that only its
    // cancellation can reach is kept by it until it ends.  With no other
    // subscription yet it needs no signal machinery of its own.
    if (pid->ContId->SetReaction(pid, &React)) {
        pid->reactsDirectly_ = true;
    } else {
        pid->reaction_ = pid->ContId->Signal().Subscribe(
            SignalHandler<ContEvent>([pid](const ContEvent& e, const Point& q) { React(pid, e, q); }), p);
    }
    Detail::ProcessTable::Of(*p.Run).Add(*pid);
}

void FinishProcId(const ProcIdPtr& pid) noexcept {
    if (pid->reactsDirectly_) {
        pid->reactsDirectly_ = false;
        const ProcIdPtr keep = pid;  // clearing may drop the last other hold
        pid->ContId->ClearReaction();
        if (pid->table_) pid->table_->Remove(*pid);
        return;
    }
    if (pid->reaction_) {
        pid->reaction_->Dispose();
        pid->reaction_.reset();
    }
    if (pid->table_) pid->table_->Remove(*pid);
}

std::size_t LiveProcessCount(const Run& run) noexcept {
    if (!run.Processes) return 0;
    return run.Processes->Count();
}

}  // namespace Simulation::Zelmora
