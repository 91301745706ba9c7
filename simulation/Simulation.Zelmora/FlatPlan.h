#pragma once
// A flat evaluation plan: the part of a model whose values at a time point
// are a pure function of the earlier points and constants, evaluated
// iteration by iteration over one register file instead of through memoised
// computations that call one another.
//
// The plan holds the stocks (integrals) and the formulas they need.  Every
// value has a register; a formula is a run of three-address instructions
// that read registers and write one.  The static formulas (constants and
// what reads only constants) run once, when the run starts; the dynamic ones
// run at every phase of every iteration, in an order where each reads only
// registers written before it or stock values.  The stocks are integrated by
// the run's method with the arithmetic of SD::Integ (the same operations in
// the same order), so a stock of the plan has the values bit for bit that an
// integral of the same derivative has.
//
// A FlatRun is the plan in one run: its registers, the stages of the
// current iteration and the stored values of every stock at every
// iteration's first phase, iteration by iteration (the stocks of one point
// side by side, as they are computed and as a reader of every stock at a
// time reads them).  The stage points of an iteration are kept only for the
// last iterations computed, overwritten by later ones; a stage point of an
// earlier one is computed again from its iteration's first phase, with the
// same operations and so the same values.  Each stock is read as a pure
// Dynamics<double>.  The plan computes whole iterations, a few at a time,
// when a point not computed yet is asked for; since nothing in it has an
// effect, computing ahead changes no value.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/RunBuffers.h"
#include "simulation/Simulation.Zelmora/Table.h"

namespace Simulation::Zelmora {

enum class FlatOp : std::uint8_t { Add, Sub, Mul, Div, Neg, Lookup, LookupStepwise };

// r[target] = r[a] op r[b]; Neg reads only a, and a lookup reads a and
// looks it up in the plan's table b.
inline constexpr bool ReadsB(FlatOp op) noexcept { return op < FlatOp::Neg; }
inline constexpr bool IsLookup(FlatOp op) noexcept { return op > FlatOp::Neg; }
struct FlatInstruction {
    FlatOp op;
    std::int32_t target;
    std::int32_t a;
    std::int32_t b;
};

// A stretch [begin, end) of a code's instructions with one operation.  In a
// stretch of a shape other than Indexed the registers advance by one from
// instruction to instruction (the target always, each operand by its
// shape), so it runs as a loop over three arrays, which the compiler
// vectorises, with no instruction read.
enum class FlatShape : std::uint8_t { Indexed, BothAdvance, AAdvances, BAdvances };
struct FlatRunOfOp {
    FlatOp op;
    std::uint32_t begin;
    std::uint32_t end;
    FlatShape shape = FlatShape::Indexed;
};

struct FlatPlan {
    // The registers' contents when a run starts: the constants, zero elsewhere.
    std::vector<double> registers;
    // Once, at the start of the run, before the stocks take their initial values.
    std::vector<FlatInstruction> initial;
    // At every phase of every iteration, after the stocks' registers hold
    // their values at that point.
    std::vector<FlatInstruction> step;
    // Per stock: the register of its value, of its derivative and of its
    // initial value (a register that the initial instructions have set).
    struct Stock {
        std::int32_t value;
        std::int32_t derivative;
        std::int32_t init;
    };
    std::vector<Stock> stocks;
    // The register of the time, set to the time of each stage's point before
    // the step instructions run; -1 when nothing reads the time.
    std::int32_t time = -1;
    // The lookup tables that the lookups read, by number.
    std::vector<std::shared_ptr<const Table>> tables;
    // The value of a lookup instruction at x, as a lookup of the table does.
    double LookUp(const FlatInstruction& i, double x) const {
        const Table& t = *tables[std::size_t(i.b)];
        return i.op == FlatOp::Lookup ? t.Lookup(x) : t.LookupStepwise(x);
    }

    // Reorders each code by the depth of its instructions (an instruction
    // after every one whose register it reads), then by operation within a
    // depth, and notes the stretches of one operation, which run as plain
    // loops.  Every instruction writes a register of its own, so the order
    // changes no value.  A code without stretches runs instruction by
    // instruction, in its order.  The registers are numbered anew: the
    // stocks' values first, then their derivatives, in the stocks' order,
    // then the step's targets as they run, so that stretches whose
    // registers advance together run as plain array loops, and the stocks
    // move over two arrays.  Gives every former register's new number.
    std::vector<std::int32_t> Arrange();
    // The registers once the initial instructions have run: the static
    // values, the same in every run.
    std::vector<double> StaticRegisters() const;
    std::vector<FlatRunOfOp> initialRuns;
    std::vector<FlatRunOfOp> stepRuns;

    // A dynamic register read on its own at any point, as a formula of the
    // model that a result presents: the step instructions it needs, over
    // registers of its own, from the stocks' values at the point and the
    // static registers.  The same operations in the same order as the step,
    // so the same values.
    struct Load {
        std::int32_t local;
        // The stock whose value at the point it takes, -1 for the static
        // register `reg`, kTime for the time of the point.
        std::int32_t stock;
        static constexpr std::int32_t kTime = -2;
        std::int32_t reg;
    };
    struct Formula {
        std::uint32_t codeBegin, codeEnd;
        std::uint32_t loadBegin, loadEnd;
        std::int32_t result;
        std::int32_t registerCount;
    };
    std::vector<Formula> formulas;
    std::vector<FlatInstruction> formulaCode;
    std::vector<Load> formulaLoads;
    // The formulas of the registers (each written by a step instruction),
    // -1 for one that needs more than `limit` instructions.
    std::vector<std::int32_t> AddFormulas(const std::vector<std::int32_t>& regs, std::size_t limit);
};

class FlatRuns;
namespace Detail {
class FlatStockFn;
class FlatRunsStockFn;
class FlatFormulaFn;
}  // namespace Detail

class FlatRun : public std::enable_shared_from_this<FlatRun> {
public:
    FlatRun(std::shared_ptr<const FlatPlan> plan, const Run& run);
    ~FlatRun();
    FlatRun(const FlatRun&) = delete;
    FlatRun& operator=(const FlatRun&) = delete;

    // The stock as the model reads it: a pure dynamics that holds this run.
    Dynamics<double> Stock(std::int32_t stock);
    // A formula of the plan (FlatPlan::formulas) likewise.
    Dynamics<double> Formula(std::int32_t formula);
    double FormulaAt(std::int32_t formula, const Point& p);

    // The stock's value at the point, computed up to it where it is not yet;
    // an event point (phase -1) reads its iteration's phase 0, and a point
    // off the grid fails as a memoised integral's read does.
    [[gnu::always_inline]] double ValueAt(std::int32_t stock, const Point& p) {
        if (p.Run->UniqueId == runId_) [[likely]]
            return ValueAtOwn(stock, p);
        return ValueAtSlow(stock, p);
    }
    // The same, of a point known to be of this run.
    [[gnu::always_inline]] double ValueAtOwn(std::int32_t stock, const Point& p) {
        // An iteration before the grid gives an index past every stored
        // one, as one after it does.
        if (p.Phase == 0 && std::size_t(std::uint32_t(p.Iteration)) < filled_) [[likely]]
            return values_[std::size_t(p.Iteration) * stockCount_ + std::size_t(stock)].value;
        return ValueAtSlow(stock, p);
    }

private:
    [[gnu::noinline]] double ValueAtSlow(std::int32_t stock, const Point& p);
    // Computes the iteration after the last computed one, its stage values
    // and the next iteration's phase 0 (where the grid has it).
    void Start();
    void Advance(const Point& p);
    // Computes ahead of the iteration k up to a batch, short of the last
    // iteration, and shows the stored points to the readers.
    void Ahead(const Point& p, std::int32_t k);
    // Where the stage point (iteration, phase > 0) lies in the stages.
    std::size_t StageAt(std::int32_t iteration, std::int32_t phase) const noexcept {
        return ((std::size_t(iteration) % batch_) * std::size_t(phaseCount_ - 1) +
                std::size_t(phase - 1)) *
               stockCount_;
    }
    // The stages of iteration n, and its next iteration's first phase
    // stored where `storeNext` and the grid has it.
    void Iterate(const Point& p, std::int32_t n, bool storeNext);
    // The stages of an iteration computed before, again.
    void Recompute(const Point& p, std::int32_t n);
    // The derivatives at the current point into k, and every stock moved to
    // update(i); the stocks' new values stored as the point (iteration,
    // phase) where `store`.
    // k is kept for a later stage only where `Keep`.
    template <bool Keep, class Update>
    void Stage(std::vector<double>& k, Update update, bool store, std::int32_t iteration,
               std::int32_t phase) noexcept;
    // Every stock moved by one Euler step, where the values and the
    // derivatives each lie side by side; the new values stored at `out`
    // too, unless it is null.
    void MoveByEuler(double dt, double* out) noexcept;
    // The time register at the point (iteration, phase) of the grid.
    void SetTime(const Point& p, std::int32_t iteration, std::int32_t phase) noexcept;
    void Execute(const std::vector<FlatInstruction>& code,
                 const std::vector<FlatRunOfOp>& runs) noexcept;
    void Store(std::int32_t iteration) noexcept;
    // Shows the stored points to the stocks' functions bound to this run,
    // whose readers then read them with no call.
    void Publish() noexcept;
    // Binds the functions' tables to this run's stored values (every
    // function, one per stock, in the stocks' order).
    template <class Fn>
    void BindTables(Fn* fns) noexcept;
    friend class FlatRuns;

    std::shared_ptr<const FlatPlan> plan_;
    const std::uint64_t runId_;
    const std::int32_t iterationCount_;
    const std::int32_t phaseCount_;
    std::vector<double> r_;
    // Per stock: its value at phase 0 of the current iteration and the
    // derivative's values at the stage points computed so far.
    std::vector<double> a_, k1_, k2_, k3_, k4_;
    // The stocks' value and derivative registers, and whether no derivative
    // is a stock's own register (a stock may then move as soon as its
    // derivative is read).
    std::vector<std::int32_t> valueRegs_, derivativeRegs_;
    bool apart_ = true;
    // Whether, besides, the values and the derivatives each lie side by
    // side, in the stocks' order.
    bool contiguous_ = false;
    // Iteration by iteration, the stocks of its first phase side by side.
    const std::size_t stockCount_;
    std::vector<Detail::MemoSlot<double>, Detail::RunBufferAllocator<Detail::MemoSlot<double>>> values_;
    // The first phases of the iterations [0, filled_) are stored.
    std::size_t filled_ = 0;
    // How many iterations are computed at a time, at most.
    static constexpr std::size_t kBatchValues = 65536, kMaxBatch = 64;
    std::size_t batch_ = 1;
    // Phase by phase from 1, the stocks at the stage points of the last
    // iterations computed, iteration n in the place n % batch_, which holds
    // the stages of the iteration stageOf_[n % batch_] (-1: none).
    std::vector<double> stages_;
    std::vector<std::int32_t> stageOf_;
    // The next iteration whose stages are to be computed; -1 before the start.
    std::int32_t next_ = -1;
    // The registers of the formula being read.
    std::vector<double> formulaRegisters_;
    // The functions of the stocks and formulas as the model reads them,
    // made together at the first demand and lying side by side, so that a
    // reader of every stock at a point walks them in order; each handle
    // shares the ownership of the run.
    std::once_flag stockFnsMade_, formulaFnsMade_;
    std::unique_ptr<Detail::FlatStockFn[]> stockFns_;
    std::unique_ptr<Detail::FlatFormulaFn[]> formulaFns_;
    // The functions of every run's stocks (FlatRuns) while they are bound
    // to this run, else null.
    Detail::FlatRunsStockFn* sharedFns_ = nullptr;
};

// The plan in every run of a series at once: its stocks and formulas as
// functions that hold no run, each reading the FlatRun of its point's run,
// so that what presents them is made once for every run.  A run's FlatRun
// is made when the run begins it (or at its first read) and dropped when
// the run ends.
class FlatRuns : public std::enable_shared_from_this<FlatRuns> {
public:
    explicit FlatRuns(std::shared_ptr<const FlatPlan> plan);
    ~FlatRuns();
    FlatRuns(const FlatRuns&) = delete;
    FlatRuns& operator=(const FlatRuns&) = delete;

    Dynamics<double> Stock(std::int32_t stock) const;
    Dynamics<double> Formula(std::int32_t formula) const;

    // The run's FlatRun, made now if it is not yet: a run too long for the
    // stocks' tables fails here.
    FlatRun& Begin(const Run& run) const;
    // How many runs have a FlatRun now.
    std::size_t RunsUnderWay() const;

    // The FlatRun of the point's run.  A series run on one thread after
    // another finds its run in the first slot.
    [[gnu::always_inline]] FlatRun& Of(const Point& p) const {
        if (slots_[0].runId.load(std::memory_order_acquire) == p.Run->UniqueId) [[likely]]
            return *slots_[0].run.load(std::memory_order_relaxed);
        return OfSlow(p);
    }

private:
    class Ender;
    [[gnu::noinline]] FlatRun& OfSlow(const Point& p) const;
    void End(std::uint64_t runId) const noexcept;

    // The runs under way, looked up without a lock: a slot's run is set
    // before its identifier, and only the run's own end clears it.
    // No run has this identifier.
    static constexpr std::uint64_t kFree = ~std::uint64_t(0);
    struct Slot {
        std::atomic<std::uint64_t> runId{kFree};
        std::atomic<FlatRun*> run{nullptr};
    };
    static constexpr std::size_t kSlots = 16;
    mutable Slot slots_[kSlots];
    struct Owned {
        std::uint64_t runId = 0;
        std::shared_ptr<FlatRun> run;
        std::shared_ptr<Ender> ender;
    };
    mutable std::mutex lock_;
    // Every run under way; those beyond the slots are found here.
    mutable std::vector<Owned> owned_;
    const std::shared_ptr<const FlatPlan> plan_;
    std::unique_ptr<Detail::FlatRunsStockFn[]> stockFns_;
    std::unique_ptr<Detail::FlatFormulaFn[]> formulaFns_;
};

}  // namespace Simulation::Zelmora
