#pragma once
// The identifier of a discontinuous process: what other parts of the model
// need to reach the process from outside (its passivation and hold
// continuations and times) and its continuation identifier.
//
// Ownership: a started identifier keeps itself alive through its reaction to
// its own events until its process ends, because nothing else may hold a
// process that only cancellation can reach (a process that never resumes).
// When the process ends, the reaction is dropped; the identifiers whose
// processes are still suspended when their run is destroyed are released
// with the run, so nothing outlives it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Disposable.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/RunPtr.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

class ProcId;
// An identifier belongs to the run that made it (see RunPtr).
using ProcIdPtr = RunPtr<ProcId>;
using ProcIdWeakPtr = RunWeakPtr<ProcId>;

namespace Detail {
class ProcessTable;
}

class ProcId {
    struct Token {};

public:
    ProcId(Token, ContIdPtr contId);
    ProcId(const ProcId&) = delete;
    ProcId& operator=(const ProcId&) = delete;
    ~ProcId();

    // A fresh identifier with a fresh continuation identifier of the run.
    static Zelmora::Simulation<ProcIdPtr> Create();
    static ProcIdPtr Create(const Run& run);

    bool Started = false;
    std::optional<ContParams<Unit>> ReactCont;
    std::int32_t ReactPriority = 0;
    bool Interrupted = false;
    std::optional<ContParams<Unit>> InterruptCont;
    double InterruptTime = 0.0;
    std::int32_t InterruptVersion = 0;
    std::int32_t InterruptPriority = 0;
    const ContIdPtr ContId;

    std::string ToString() const;

private:
    friend class Detail::ProcessTable;
    friend void PrepareProcId(const ProcIdPtr& pid, const Point& p);
    friend void FinishProcId(const ProcIdPtr& pid) noexcept;

    // The subscription of the reaction handler while the process runs, or
    // the reaction kept by the continuation identifier itself.
    std::optional<Disposable> reaction_;
    bool reactsDirectly_ = false;
    // Where the identifier stands in its run's table of live processes; the
    // table clears it when it goes first.
    Detail::ProcessTable* table_ = nullptr;
    std::size_t tableIndex_ = 0;
};

// Marks the identifier started and subscribes its reaction to cancellation
// and preemption; fails if a process was started under it already.
void PrepareProcId(const ProcIdPtr& pid, const Point& p);

// The process under the identifier has ended: its reaction is dropped.
void FinishProcId(const ProcIdPtr& pid) noexcept;

// The number of started identifiers whose processes have not ended, in the
// run (for tests and diagnostics).
std::size_t LiveProcessCount(const Run& run) noexcept;

}  // namespace Simulation::Zelmora
