/*
 * Integrates a system of stocks written as flat instructions over numbered registers. The plan is
 * prepared once: its code is sorted by depth and operation and its registers are renumbered, so
 * that long stretches run as two-lane loops. A FlatRun then executes the plan for one run on
 * demand: a read past the stored iterations advances the run to that point and a little further.
 * Phase 0 values are kept for the whole run, stage points only for a batch of iterations, and an
 * overwritten one is computed again from the stored values. FlatRuns finds or makes the FlatRun of
 * a point's run and drops it when that run ends.
 */
#include "simulation/Simulation.Zelmora/FlatPlan.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

namespace Detail {

// A stock of the plan as a dynamics of one run.  Its table shows the run's
// stored values of the stock, so a reader of a stored point makes no call.
class FlatStockFn final : public ComputationFn<double, Point> {
public:
    // Not a plain lookup: a read of a point that is not computed yet advances the whole run, with
    // its other stocks, up to it.
    double Invoke(const Point& p) const override { return run_->ValueAt(stock_, p); }
    bool IsPure() const noexcept override { return true; }
    MemoHitTable<double>& Table() const noexcept { return HitTable(); }

    FlatRun* run_ = nullptr;
    std::int32_t stock_ = 0;
};

// The same, of the run of each point.  Its table shows the stored values
// of the run in the first slot.
class FlatRunsStockFn final : public ComputationFn<double, Point> {
public:
    double Invoke(const Point& p) const override { return runs_->Of(p).ValueAtOwn(stock_, p); }
    bool IsPure() const noexcept override { return true; }
    MemoHitTable<double>& Table() const noexcept { return HitTable(); }

    const FlatRuns* runs_ = nullptr;
    std::int32_t stock_ = 0;
};

// A formula of the plan, evaluated anew at every call since no value of it is stored. Exactly one
// of run_ and runs_ is set by whoever makes it: run_ by a FlatRun, runs_ by a FlatRuns, which
// picks the run by the point.
class FlatFormulaFn final : public ComputationFn<double, Point> {
public:
    double Invoke(const Point& p) const override {
        return (runs_ ? runs_->Of(p) : *run_).FormulaAt(formula_, p);
    }
    bool IsPure() const noexcept override { return true; }

    FlatRun* run_ = nullptr;
    const FlatRuns* runs_ = nullptr;
    std::int32_t formula_ = 0;
};

}  // namespace Detail

// Cuts out of the step code what each given register depends on, renumbered to a few local
// registers, and returns the formulas' indices, or -1 for a register that needs more than limit
// instructions. Say r7 = r3 * r5 and r5 = time + r2, with r3 a stock's value: the loads are r3,
// time and r2 into locals 0, 1 and 2, the code writes r5 to local 3 and r7 to local 4, and the
// formula has result 4 and 5 registers.
std::vector<std::int32_t> FlatPlan::AddFormulas(const std::vector<std::int32_t>& regs,
                                                std::size_t limit) {
    // By register: the step instruction that writes it (-1: none), the
    // stock whose value it holds (-1: none).
    std::vector<std::int32_t> producer(registers.size(), -1), stockOf(registers.size(), -1);
    // Relies on a register being written by at most one step instruction; of two writers the later
    // would be taken for both.
    for (std::size_t k = 0; k < step.size(); ++k)
        producer[std::size_t(step[k].target)] = std::int32_t(k);
    for (std::size_t k = 0; k < stocks.size(); ++k)
        stockOf[std::size_t(stocks[k].value)] = std::int32_t(k);
    std::vector<std::int32_t> out;
    out.reserve(regs.size());
    // A formula's own registers: few, so looked up by a walk.
    std::vector<std::pair<std::int32_t, std::int32_t>> local;
    const auto localOf = [&local](std::int32_t r) {
        for (const auto& [reg, l] : local)
            if (reg == r) return l;
        return std::int32_t(-1);
    };
    std::vector<std::pair<std::int32_t, bool>> work;
    for (const std::int32_t reg : regs) {
        const std::size_t codeBegin = formulaCode.size(), loadBegin = formulaLoads.size();
        local.clear();
        // The instructions after the ones they read (post-order), the
        // registers they read that no step instruction writes loaded first.
        work.assign(1, {reg, false});
        bool fits = true;
        // A depth-first walk on an explicit stack. An entry with false is a register met for the
        // first time, one with true is a register whose operands have been placed by now.
        while (!work.empty() && fits) {
            const auto [r, expanded] = work.back();
            work.pop_back();
            // A register used twice, as in x * x, is on the stack twice; the second entry finds it
            // placed and adds nothing.
            if (localOf(r) >= 0) continue;
            const std::int32_t p = producer[std::size_t(r)];
            // Counts on the final visit, after the operands have taken their numbers; the number
            // computed on a first visit that only expands is dropped.
            const std::int32_t l = std::int32_t(local.size());
            if (p < 0) {
                const std::int32_t st = stockOf[std::size_t(r)];
                local.emplace_back(r, l);
                // A load is one of three: a stock's index, the mark for the time, or -1 for a
                // register that keeps its content through the run and is copied from there.
                formulaLoads.push_back({l, r == time ? Load::kTime : st, r});
                continue;
            }
            const FlatInstruction& i = step[std::size_t(p)];
            if (!expanded) {
                // The register goes under its operands, and b under a, so a is finished first.
                // This order also decides which stock FormulaAt reads first, and so which failure
                // a reader sees.
                work.push_back({r, true});
                if (ReadsB(i.op)) work.push_back({i.b, false});
                work.push_back({i.a, false});
                continue;
            }
            local.emplace_back(r, l);
            // A lookup's b is no register but an operand for LookUp, so it is passed on unchanged;
            // Neg has no second operand and gets 0.
            const std::int32_t b = ReadsB(i.op) ? localOf(i.b) : IsLookup(i.op) ? i.b : 0;
            formulaCode.push_back({i.op, l, localOf(i.a), b});
            // Tested after the instruction is added, so exactly limit instructions still fit. A
            // register that is merely loaded has no instruction and fits even a limit of 0.
            fits = formulaCode.size() - codeBegin <= limit;
        }
        if (!fits) {
            // The half-written formula is cut off again, so that the next one starts where this
            // one did and the ranges stay gapless.
            formulaCode.resize(codeBegin);
            formulaLoads.resize(loadBegin);
            out.push_back(-1);
            continue;
        }
        out.push_back(std::int32_t(formulas.size()));
        formulas.push_back({std::uint32_t(codeBegin), std::uint32_t(formulaCode.size()),
                            std::uint32_t(loadBegin), std::uint32_t(formulaLoads.size()),
                            localOf(reg), std::int32_t(local.size())});
    }
    return out;
}

// Works out how the stocks can be moved and reserves the tables: a row of stock values per
// iteration, and the stage points of one batch. Nothing is computed until the first read.
FlatRun::FlatRun(std::shared_ptr<const FlatPlan> plan, const Run& run)
    : plan_(std::move(plan)),
      runId_(run.UniqueId),
      iterationCount_(run.Specs.IterationCount()),
      phaseCount_(run.Specs.PhaseCount()),
      stockCount_(plan_->stocks.size()) {
    const std::size_t stocks = stockCount_;
    a_.resize(stocks);
    k1_.resize(stocks);
    k2_.resize(stocks);
    k3_.resize(stocks);
    k4_.resize(stocks);
    for (const FlatPlan::Stock& st : plan_->stocks) {
        valueRegs_.push_back(st.value);
        derivativeRegs_.push_back(st.derivative);
    }
    // By register: it holds a stock's value (a table over the registers,
    // not a set of them built in every run).
    std::vector<bool> isValue(plan_->registers.size(), false);
    for (const std::int32_t v : valueRegs_) isValue[std::size_t(v)] = true;
    // True when no stock's derivative is itself a stock's value register. With dx/dt = y and dy/dt
    // = x it is false: once x has moved, y would be moved with the new x, so Stage has to read
    // both derivatives beforehand.
    apart_ = std::none_of(derivativeRegs_.begin(), derivativeRegs_.end(),
                          [&isValue](std::int32_t d) { return isValue[std::size_t(d)]; });
    // Values and derivatives each in consecutive registers, in stock order, which lets a move walk
    // two arrays instead of looking registers up. FlatPlan::Arrange numbers the registers with
    // this in view.
    contiguous_ = apart_ && stocks > 0;
    for (std::size_t i = 0; i < stocks && contiguous_; ++i)
        contiguous_ = valueRegs_[i] == valueRegs_[0] + std::int32_t(i) &&
                      derivativeRegs_[i] == derivativeRegs_[0] + std::int32_t(i);
    // Sized up front and left unwritten: a page is touched when its first
    // point is stored.
    // Refused as a memoised integral's table is, with the same error.
    if (iterationCount_ > 0 && stocks > 0) {
        const std::size_t slots = std::size_t(iterationCount_) * std::size_t(phaseCount_);
        // Compared by division, because the product of slots and stocks could overflow before it
        // was tested.
        if (slots > values_.max_size() / stocks || slots > Detail::MaxMemoTableBytes / sizeof(double))
            Detail::ThrowMemoTableTooLarge(iterationCount_, phaseCount_, sizeof(double));
        // Iterations are computed a few at a time, so that what shows them
        // to their readers and the step's own setup are paid once for
        // several; few enough that a batch stays in the cache its readers
        // then read it from.
        batch_ = std::clamp<std::size_t>(kBatchValues / stocks, 1, kMaxBatch);
        // Which iteration's stages a place of the batch holds; -1 is none yet. Iteration n has the
        // place n modulo batch_, so with a batch of 4 iterations 10 and 14 share place 2.
        stageOf_.assign(batch_, -1);
        try {
            values_.resize(std::size_t(iterationCount_) * stocks);
            // A method with a single phase has no stage points, and this size is then 0.
            stages_.resize(batch_ * std::size_t(phaseCount_ - 1) * stocks);
        } catch (const std::bad_alloc&) {
            Detail::ThrowMemoTableTooLarge(iterationCount_, phaseCount_, sizeof(double));
        }
    }
}

// Defined here because deleting the arrays of function objects needs their complete types.
FlatRun::~FlatRun() = default;

// The functions of all stocks are made together at the first request. The handle shares ownership
// of the FlatRun and merely points at one function inside it, so a handle keeps the whole run's
// tables alive; the FlatRun itself must be held by a shared_ptr.
Dynamics<double> FlatRun::Stock(std::int32_t stock) {
    std::call_once(stockFnsMade_, [this] {
        stockFns_ = std::make_unique<Detail::FlatStockFn[]>(stockCount_);
        for (std::size_t i = 0; i < stockCount_; ++i) {
            stockFns_[i].run_ = this;
            stockFns_[i].stock_ = std::int32_t(i);
        }
        // The run may have advanced before the first handle was asked for, so the tables start
        // with the present count of stored rows.
        BindTables(stockFns_.get());
    });
    return Dynamics<double>(std::shared_ptr<const ComputationFn<double, Point>>(
        shared_from_this(), &stockFns_[std::size_t(stock)]));
}

Dynamics<double> FlatRun::Formula(std::int32_t formula) {
    std::call_once(formulaFnsMade_, [this] {
        const std::size_t n = plan_->formulas.size();
        formulaFns_ = std::make_unique<Detail::FlatFormulaFn[]>(n);
        for (std::size_t i = 0; i < n; ++i) {
            formulaFns_[i].run_ = this;
            formulaFns_[i].formula_ = std::int32_t(i);
        }
    });
    return Dynamics<double>(std::shared_ptr<const ComputationFn<double, Point>>(
        shared_from_this(), &formulaFns_[std::size_t(formula)]));
}

// Evaluates a formula at the point in three moves: stocks into local registers, then the time and
// the static registers, then the formula's code in order.
double FlatRun::FormulaAt(std::int32_t formula, const Point& p) {
    const FlatPlan::Formula& f = plan_->formulas[std::size_t(formula)];
    // The static registers are set when the run starts.
    if (next_ < 0) Start();
    // One scratch buffer serves the formulas of this run and only grows. Nothing in it outlives a
    // call, as the loads come before the code that reads them.
    if (formulaRegisters_.size() < std::size_t(f.registerCount))
        formulaRegisters_.resize(std::size_t(f.registerCount));
    // The stocks first, in the order the formula reads them: they compute
    // the run up to the point (and so start it), and fail as the first
    // stock read fails.
    for (std::uint32_t k = f.loadBegin; k < f.loadEnd; ++k) {
        const FlatPlan::Load& l = plan_->formulaLoads[k];
        if (l.stock >= 0) formulaRegisters_[std::size_t(l.local)] = ValueAt(l.stock, p);
    }
    for (std::uint32_t k = f.loadBegin; k < f.loadEnd; ++k) {
        const FlatPlan::Load& l = plan_->formulaLoads[k];
        // Taken from the point, not from the plan's time register, which holds the time of the
        // last executed stage. At an event point the stocks are those of the iteration's phase 0,
        // while the time is the event's own.
        if (l.stock == FlatPlan::Load::kTime)
            formulaRegisters_[std::size_t(l.local)] = p.Time;
        else if (l.stock < 0)
            formulaRegisters_[std::size_t(l.local)] = r_[std::size_t(l.reg)];
    }
    double* r = formulaRegisters_.data();
    for (std::uint32_t k = f.codeBegin; k < f.codeEnd; ++k) {
        const FlatInstruction& i = plan_->formulaCode[k];
        switch (i.op) {
            case FlatOp::Add: r[i.target] = r[i.a] + r[i.b]; break;
            case FlatOp::Sub: r[i.target] = r[i.a] - r[i.b]; break;
            case FlatOp::Mul: r[i.target] = r[i.a] * r[i.b]; break;
            case FlatOp::Div: r[i.target] = r[i.a] / r[i.b]; break;
            case FlatOp::Neg: r[i.target] = -r[i.a]; break;
            case FlatOp::Lookup:
            case FlatOp::LookupStepwise: r[i.target] = plan_->LookUp(i, r[i.a]); break;
        }
    }
    return r[f.result];
}

// Serves reads by computing what is missing. Phase 0 of iteration k is ready once iteration k - 1
// has been executed, since that stores it; a later phase needs iteration k itself to be executed,
// and its stages to be still in the batch.
double FlatRun::ValueAtSlow(std::int32_t stock, const Point& p) {
    if (p.Run->UniqueId != runId_)
        throw Corvanta::Base::InvalidOperationException("The stock is read in another run.");
    std::int32_t k = p.Iteration;
    std::int32_t h = p.Phase;
    if (h < 0) {
        // An event point reads its iteration's value, as an integral does.
        h = 0;
        // Has the time of the iteration's phase 0, so that the error names the integration point
        // that was asked for and not the event's time.
        const Point q{p.Run, p.Specs, SpecsModule::integTime(*p.Specs, k, 0), p.Priority, k, 0};
        if (k < 0 || k >= iterationCount_) Detail::ThrowPointOutsideMemoTable(q, iterationCount_, phaseCount_);
    } else if (k < 0 || k >= iterationCount_ || h >= phaseCount_) {
        Detail::ThrowPointOutsideMemoTable(p, iterationCount_, phaseCount_);
    }
    // One relaxed load per integration step, as the integrals check.
    if (h == 0) {
        if (std::size_t(k) >= filled_) {
            // On a fresh run a read of iteration 2 takes three turns: the first starts the run and
            // stores row 0, the next two store rows 1 and 2.
            while (std::size_t(k) >= filled_) {
                p.Run->CheckCancellation();
                Advance(p);
            }
            Ahead(p, k);
        }
        return values_[std::size_t(k) * stockCount_ + std::size_t(stock)].value;
    }
    if (k >= next_) {
        while (k >= next_) {
            p.Run->CheckCancellation();
            Advance(p);
        }
        Ahead(p, k);
    }
    // The place may have been taken over by a later iteration of the same remainder, as happens
    // when a reader goes back.
    if (stageOf_[std::size_t(k) % batch_] != k) Recompute(p, k);
    return stages_[StageAt(k, h) + std::size_t(stock)];
}

// Goes on past k while its data is at hand. With a batch of 4 and a read of iteration 10 at phase
// 0, it executes 10 to 13 and so stores the rows 11 to 14. It must stop before k + batch_:
// iteration 14 would overwrite the stages of 10, which the caller may be about to read.
void FlatRun::Ahead(const Point& p, std::int32_t k) {
    // The last iteration's stages wait for a read of them: no next point
    // is stored with them.
    const std::int64_t until = std::min<std::int64_t>(std::int64_t(k) + std::int64_t(batch_),
                                                      std::int64_t(iterationCount_) - 1);
    while (next_ < until) {
        // A cancellation falls between whole iterations, so the registers and next_ still agree.
        // Rows finished before it count in filled_, but the tables show them only after a later
        // Publish.
        p.Run->CheckCancellation();
        Iterate(p, next_, true);
        ++next_;
    }
    Publish();
}

// Brings back the stage points of an iteration that was executed before, overwriting those in its
// place of the batch. It starts from the stored row of n and leaves the stored rows alone.
void FlatRun::Recompute(const Point& p, std::int32_t n) {
    // The registers hold nothing from one iteration to the next but the
    // stocks' values, which are put back afterwards.
    const std::int32_t* v = valueRegs_.data();
    const auto load = [&](std::int32_t iteration) {
        const Detail::MemoSlot<double>* row = values_.data() + std::size_t(iteration) * stockCount_;
        for (std::size_t i = 0; i < stockCount_; ++i) r_[std::size_t(v[i])] = row[i].value;
    };
    load(n);
    Iterate(p, n, false);
    // Iterate left the stocks at n + 1, while Advance expects them at next_. After the last
    // iteration there is no such row, and no further step to prepare for.
    if (std::size_t(next_) < filled_) load(next_);
}

// Lets each function's table look straight into values_: stock i begins at element i and its
// iterations are stockCount_ apart. With 3 stocks, stock 1 at iteration 2 is element 2 * 3 + 1 =
// 7. Since the table refers to this storage, it has to be unbound before the storage goes if the
// functions live longer.
template <class Fn>
void FlatRun::BindTables(Fn* fns) noexcept {
    if (values_.empty()) return;
    for (std::size_t i = 0; i < stockCount_; ++i) {
        Detail::MemoHitTable<double>& t = fns[i].Table();
        t.filled = filled_;
        // Only the first phase of an iteration is stored.
        t.Bind(runId_, 1, values_.data() + i, stockCount_);
    }
}

// Raises the count of rows the readers' tables may use. No value is copied, as the tables refer to
// values_ itself; until this is called, newly stored rows are reached through ValueAtSlow. The
// run's own functions and the shared ones of FlatRuns may both be present.
void FlatRun::Publish() noexcept {
    if (stockFns_)
        for (std::size_t i = 0; i < stockCount_; ++i) stockFns_[i].Table().filled = filled_;
    if (sharedFns_)
        for (std::size_t i = 0; i < stockCount_; ++i) sharedFns_[i].Table().filled = filled_;
}

namespace {

// The scalar form of an operation. Neg ignores b, and the lookups have no branch here because they
// need the plan's data, so they must be dispatched before this is instantiated.
template <FlatOp Op>
[[gnu::always_inline]] inline double Apply(double a, double b) noexcept {
    if constexpr (Op == FlatOp::Add) return a + b;
    if constexpr (Op == FlatOp::Sub) return a - b;
    if constexpr (Op == FlatOp::Mul) return a * b;
    if constexpr (Op == FlatOp::Div) return a / b;
    if constexpr (Op == FlatOp::Neg) return -a;
}

template <FlatOp Op>
void RunOf(double* r, const FlatInstruction* i, const FlatInstruction* end) noexcept {
    // Unrolled: the loop's own count and test are most of what a stretch of
    // short instructions costs beside them.
#pragma GCC unroll 4
    for (; i != end; ++i) r[i->target] = Apply<Op>(r[i->a], r[i->b]);
}

// A stretch whose registers advance together: the targets, and each operand
// that advances, lie side by side.  No instruction of a stretch reads what
// another one writes (they are of one depth), so the arrays do not overlap
// where they are used.
// Two lanes at a time, written out, since the build's optimisation level
// does not vectorise a loop whose count it does not know.  Each lane is the
// scalar operation, so the values are the same bit for bit.
using Lanes = double __attribute__((vector_size(16)));

// Two neighbouring elements from j on for S = 1, the first element in both lanes for S = 0. The
// copy by memcpy is for alignment: a register number may be odd, and a pair then does not start on
// a 16-byte boundary.
template <int S>
[[gnu::always_inline]] inline Lanes LanesAt(const double* x, std::size_t j) noexcept {
    Lanes v;
    if constexpr (S == 1) {
        std::memcpy(&v, x + j, sizeof v);
    } else {
        v = Lanes{x[0], x[0]};
    }
    return v;
}

template <FlatOp Op>
[[gnu::always_inline]] inline Lanes ApplyLanes(Lanes a, Lanes b) noexcept {
    if constexpr (Op == FlatOp::Add) return a + b;
    if constexpr (Op == FlatOp::Sub) return a - b;
    if constexpr (Op == FlatOp::Mul) return a * b;
    if constexpr (Op == FlatOp::Div) return a / b;
    if constexpr (Op == FlatOp::Neg) return -a;
}

// SA and SB are the steps of the operands, 1 for one that advances and 0 for one that all
// instructions share. Seven instructions take one pass of four, as two pairs, and three scalar
// steps. Only the first instruction is read, so the stretch must really advance as its shape says.
template <FlatOp Op, int SA, int SB>
void LoopOf(double* r, const FlatInstruction& first, std::size_t n) noexcept {
    double* __restrict t = r + first.target;
    const double* __restrict a = r + first.a;
    const double* __restrict b = r + first.b;
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const Lanes x = ApplyLanes<Op>(LanesAt<SA>(a, j), LanesAt<SB>(b, j));
        const Lanes y = ApplyLanes<Op>(LanesAt<SA>(a, j + 2), LanesAt<SB>(b, j + 2));
        std::memcpy(t + j, &x, sizeof x);
        std::memcpy(t + j + 2, &y, sizeof y);
    }
    for (; j < n; ++j) t[j] = Apply<Op>(a[SA * j], b[SB * j]);
}

template <FlatOp Op>
void StretchOf(double* r, const FlatInstruction* base, const FlatRunOfOp& run) noexcept {
    const FlatInstruction* b = base + run.begin;
    const std::size_t n = run.end - run.begin;
    // A loop takes its registers from the first instruction alone; Indexed looks up the registers
    // of each one.
    switch (run.shape) {
        case FlatShape::Indexed: RunOf<Op>(r, b, b + n); break;
        case FlatShape::BothAdvance: LoopOf<Op, 1, 1>(r, *b, n); break;
        case FlatShape::AAdvances: LoopOf<Op, 1, 0>(r, *b, n); break;
        case FlatShape::BAdvances: LoopOf<Op, 0, 1>(r, *b, n); break;
    }
}

// Sorts the code by depth and operation and records the stretches of equal ones. A register that
// no instruction writes has depth 0, and an instruction is one deeper than its deepest operand. So
// c = a + b, d = c * a, e = a + b becomes c, e, d, with an Add stretch of two and a Mul stretch of
// one. The code must come with operands written before they are read.
void Arrange(std::vector<FlatInstruction>& code, std::vector<FlatRunOfOp>& runs) {
    runs.clear();
    if (code.empty()) return;
    // The depth of the register each instruction writes, by register: the
    // registers are numbered densely (a table, not a map of them).
    std::int32_t low = code.front().target, high = low;
    const auto cover = [&low, &high](std::int32_t reg) {
        low = std::min(low, reg);
        high = std::max(high, reg);
    };
    for (const FlatInstruction& i : code) {
        cover(i.target);
        cover(i.a);
        // A lookup's b is no register and must not widen the range of the table.
        if (ReadsB(i.op)) cover(i.b);
    }
    std::vector<std::uint32_t> depthOf(std::size_t(std::int64_t(high) - low) + 1, 0);
    const auto depth = [&](std::int32_t reg) -> std::uint32_t& {
        return depthOf[std::size_t(std::int64_t(reg) - low)];
    };
    std::vector<std::uint32_t> depths(code.size());
    std::uint32_t deepest = 0;
    for (std::size_t k = 0; k < code.size(); ++k) {
        const FlatInstruction& i = code[k];
        std::uint32_t d = depth(i.a);
        if (ReadsB(i.op)) d = std::max(d, depth(i.b));
        depth(i.target) = depths[k] = d + 1;
        deepest = std::max(deepest, d + 1);
    }
    // By depth, then by operation, then in the order of the code: one
    // counting pass over the pairs of depth and operation.
    constexpr std::size_t kOps = std::size_t(FlatOp::LookupStepwise) + 1;
    const auto bucket = [&](std::size_t k) {
        return std::size_t(depths[k]) * kOps + std::size_t(code[k].op);
    };
    // One entry longer than the number of buckets: counts are entered one place up, so that after
    // the summing start[b] is the position of the first instruction of bucket b.
    std::vector<std::uint32_t> start((std::size_t(deepest) + 1) * kOps + 1, 0);
    for (std::size_t k = 0; k < code.size(); ++k) ++start[bucket(k) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::vector<std::uint32_t> order(code.size());
    // Taking the instructions in code order and moving the start on by one each time keeps equal
    // ones in their former order.
    for (std::size_t k = 0; k < code.size(); ++k) order[start[bucket(k)]++] = std::uint32_t(k);
    std::vector<FlatInstruction> arranged;
    arranged.reserve(code.size());
    for (const std::uint32_t k : order) {
        const FlatInstruction& i = code[k];
        // The depth must match as well as the operation: an Add of depth 2 may read what an Add of
        // depth 1 writes, and a loop in lanes would then read it too early. The begin of a stretch
        // is a position in the new order, so order leads back to its depth.
        if (runs.empty() || runs.back().op != i.op ||
            depths[k] != depths[order[runs.back().begin]])
            runs.push_back({i.op, std::uint32_t(arranged.size()), std::uint32_t(arranged.size())});
        arranged.push_back(i);
        runs.back().end = std::uint32_t(arranged.size());
    }
    code = std::move(arranged);
}

// The stretches split where their registers advance together for long
// enough to pay for a loop of their own.
void Shape(const std::vector<FlatInstruction>& code, std::vector<FlatRunOfOp>& runs) {
    // Four is one full pass of LoopOf; a shorter stretch would run in its scalar tail alone.
    constexpr std::uint32_t kLeast = 4;
    std::vector<FlatRunOfOp> shaped;
    for (const FlatRunOfOp& run : runs) {
        if (IsLookup(run.op)) {
            shaped.push_back(run);
            continue;
        }
        // What lies between pending and j has been passed over and not yet put out. In a stretch
        // of 10 where the instructions 3 to 8 advance together, the result is an indexed stretch
        // of 3, a shaped one of 6 and an indexed one of 1.
        std::uint32_t pending = run.begin, j = run.begin;
        while (j < run.end) {
            std::uint32_t k = j + 1;
            FlatShape shape = FlatShape::Indexed;
            // The first two instructions fix the shape, and the walk below extends it as long as
            // the registers keep their distance from those of j. For Neg the b operand plays no
            // part, so whatever it does is accepted.
            if (k < run.end && code[k].target == code[j].target + 1) {
                const std::int32_t da = code[k].a - code[j].a, db = code[k].b - code[j].b;
                const bool neg = run.op == FlatOp::Neg;
                if (da == 1 && (db == 1 || neg))
                    shape = neg ? FlatShape::AAdvances : FlatShape::BothAdvance;
                else if (da == 1 && db == 0)
                    shape = FlatShape::AAdvances;
                else if (da == 0 && db == 1 && !neg)
                    shape = FlatShape::BAdvances;
                if (shape != FlatShape::Indexed) {
                    const std::int32_t sa = shape == FlatShape::BAdvances ? 0 : 1;
                    const std::int32_t sb = shape == FlatShape::AAdvances && !neg ? 0 : 1;
                    while (k < run.end && code[k].target == code[j].target + std::int32_t(k - j) &&
                           code[k].a == code[j].a + sa * std::int32_t(k - j) &&
                           (neg || code[k].b == code[j].b + sb * std::int32_t(k - j)))
                        ++k;
                }
            }
            // Only one instruction is passed over, not the whole short piece, because a longer one
            // of another shape may begin at the next.
            if (shape == FlatShape::Indexed || k - j < kLeast) {
                ++j;
                continue;
            }
            if (pending < j) shaped.push_back({run.op, pending, j});
            shaped.push_back({run.op, j, k, shape});
            pending = j = k;
        }
        if (pending < run.end) shaped.push_back({run.op, pending, run.end});
    }
    runs = std::move(shaped);
}

}  // namespace

// Sorts both codes, then renumbers the registers so that those used together lie together. Returns
// the new number by old number, by which a caller must translate the register numbers it still
// holds.
std::vector<std::int32_t> FlatPlan::Arrange() {
    // Comes before the renumbering, which follows the sorted order of the targets.
    Zelmora::Arrange(initial, initialRuns);
    Zelmora::Arrange(step, stepRuns);
    const std::size_t count = registers.size();
    std::vector<std::int32_t> newOf(count, -1);
    std::int32_t next = 0;
    const auto take = [&](std::int32_t r) {
        if (r >= 0 && newOf[std::size_t(r)] < 0) newOf[std::size_t(r)] = next++;
    };
    std::vector<bool> stepTarget(count, false);
    for (const FlatInstruction& i : step) stepTarget[std::size_t(i.target)] = true;
    // Values first, in stock order, and after them the derivatives that the step computes. Three
    // stocks with a computed derivative each get 0 to 2 and 3 to 5, which is what FlatRun
    // recognises as contiguous. A derivative shared by two stocks is numbered once and breaks the
    // pattern.
    for (const Stock& st : stocks) take(st.value);
    for (const Stock& st : stocks)
        if (stepTarget[std::size_t(st.derivative)]) take(st.derivative);
    // In executed order, so that neighbours in a stretch write neighbouring registers, the first
    // thing Shape looks for.
    for (const FlatInstruction& i : step) take(i.target);
    // The rest, constants among them, keep their relative order; after this no register is without
    // a number.
    for (std::size_t r = 0; r < count; ++r) take(std::int32_t(r));
    const auto to = [&newOf](std::int32_t& r) { r = newOf[std::size_t(r)]; };
    std::vector<double> renumbered(count);
    // The initial contents move with their registers.
    for (std::size_t r = 0; r < count; ++r) renumbered[std::size_t(newOf[r])] = registers[r];
    registers = std::move(renumbered);
    for (auto* code : {&initial, &step})
        for (FlatInstruction& i : *code) {
            to(i.target);
            to(i.a);
            // Neg's b is translated too, and the loops read that register although its value is
            // ignored, so it has to be a valid register number.
            if (!IsLookup(i.op)) to(i.b);
        }
    for (Stock& st : stocks) {
        to(st.value);
        to(st.derivative);
        to(st.init);
    }
    if (time >= 0) to(time);
    // Of a formula, only the registers it loads from belong to the plan; its code uses local
    // numbers and stays as it is.
    for (Load& l : formulaLoads)
        if (l.reg >= 0) to(l.reg);
    // Last, because the shapes are judged by the new numbers.
    Zelmora::Shape(step, stepRuns);
    return newOf;
}

// The registers as the initial code leaves them, worked out without a run. Start goes one step
// further and copies the initial values into the stocks' registers; that is not done here.
std::vector<double> FlatPlan::StaticRegisters() const {
    std::vector<double> r = registers;
    // In the order the run executes them, which each instruction's own
    // register makes immaterial.
    for (const FlatInstruction& i : initial) {
        double& t = r[std::size_t(i.target)];
        const double a = r[std::size_t(i.a)], b = ReadsB(i.op) ? r[std::size_t(i.b)] : 0.0;
        switch (i.op) {
            case FlatOp::Add: t = Apply<FlatOp::Add>(a, b); break;
            case FlatOp::Sub: t = Apply<FlatOp::Sub>(a, b); break;
            case FlatOp::Mul: t = Apply<FlatOp::Mul>(a, b); break;
            case FlatOp::Div: t = Apply<FlatOp::Div>(a, b); break;
            case FlatOp::Neg: t = Apply<FlatOp::Neg>(a, b); break;
            case FlatOp::Lookup:
            case FlatOp::LookupStepwise: t = LookUp(i, a); break;
        }
    }
    return r;
}

void FlatRun::Execute(const std::vector<FlatInstruction>& code,
                      const std::vector<FlatRunOfOp>& runs) noexcept {
    double* r = r_.data();
    const FlatInstruction* base = code.data();
    // A plan that was not arranged has no stretches and is executed in the order of its code, one
    // instruction at a time.
    if (runs.empty() && !code.empty()) {
        for (const FlatInstruction& i : code) {
            switch (i.op) {
                case FlatOp::Add: RunOf<FlatOp::Add>(r, &i, &i + 1); break;
                case FlatOp::Sub: RunOf<FlatOp::Sub>(r, &i, &i + 1); break;
                case FlatOp::Mul: RunOf<FlatOp::Mul>(r, &i, &i + 1); break;
                case FlatOp::Div: RunOf<FlatOp::Div>(r, &i, &i + 1); break;
                case FlatOp::Neg: RunOf<FlatOp::Neg>(r, &i, &i + 1); break;
                case FlatOp::Lookup:
                case FlatOp::LookupStepwise: r[i.target] = plan_->LookUp(i, r[i.a]); break;
            }
        }
        return;
    }
    for (const FlatRunOfOp& run : runs) {
        switch (run.op) {
            case FlatOp::Add: StretchOf<FlatOp::Add>(r, base, run); break;
            case FlatOp::Sub: StretchOf<FlatOp::Sub>(r, base, run); break;
            case FlatOp::Mul: StretchOf<FlatOp::Mul>(r, base, run); break;
            case FlatOp::Div: StretchOf<FlatOp::Div>(r, base, run); break;
            case FlatOp::Neg: StretchOf<FlatOp::Neg>(r, base, run); break;
            case FlatOp::Lookup:
            case FlatOp::LookupStepwise:
                // Lookups go one by one, as Shape leaves their stretches unsplit and without
                // lanes.
                for (std::uint32_t k = run.begin; k < run.end; ++k)
                    r[base[k].target] = plan_->LookUp(base[k], r[base[k].a]);
                break;
        }
    }
}

// Copies the stocks from the registers to the iteration's row. The count it sets declares every
// earlier row stored as well, so rows have to be filled in order.
void FlatRun::Store(std::int32_t iteration) noexcept {
    const std::size_t index = std::size_t(iteration);
    const std::int32_t* v = valueRegs_.data();
    const double* r = r_.data();
    Detail::MemoSlot<double>* values = values_.data() + index * stockCount_;
    for (std::size_t i = 0; i < stockCount_; ++i) values[i].value = r[v[i]];
    filled_ = index + 1;
}

// Sets the registers and stores row 0. From here on the registers hold the stocks at phase 0 of
// next_, the iteration to execute next, whose row is stored already.
void FlatRun::Start() {
    r_ = plan_->registers;
    Execute(plan_->initial, plan_->initialRuns);
    // After the initial code, which may be what computes the initial values.
    for (const FlatPlan::Stock& s : plan_->stocks)
        r_[std::size_t(s.value)] = r_[std::size_t(s.init)];
    Store(0);
    next_ = 0;
}

// One evaluation of the derivatives at the present registers, followed by the move of each stock
// to update(index, derivative, present value). Keep saves the derivatives in k for a later stage;
// store says whether the result is recorded as the point of the given iteration and phase.
template <bool Keep, class Update>
void FlatRun::Stage(std::vector<double>& k, Update update, bool store, std::int32_t iteration,
                    std::int32_t phase) noexcept {
    Execute(plan_->step, plan_->stepRuns);
    double* r = r_.data();
    double* kk = k.data();
    const std::int32_t* v = valueRegs_.data();
    const std::int32_t* d = derivativeRegs_.data();
    // The stocks' new values go to the registers and, where the point is
    // kept, to the point's values as they are made: a first phase among the
    // stored ones, a stage point among the stages.
    const auto move = [&](auto stores) {
        double* out = nullptr;
        if constexpr (decltype(stores)::value)
            out = phase == 0 ? &values_[std::size_t(iteration) * stockCount_].value
                             : stages_.data() + StageAt(iteration, phase);
        if (contiguous_) {
            // The stocks' values and their derivatives each side by side.
            double* __restrict val = r + v[0];
            const double* __restrict der = r + d[0];
            double* __restrict o = out;
            double* __restrict kq = kk;
#pragma GCC unroll 2
            for (std::size_t i = 0; i < stockCount_; ++i) {
                const double di = der[i];
                if constexpr (Keep) kq[i] = di;
                const double x = update(i, di, val[i]);
                val[i] = x;
                if constexpr (decltype(stores)::value) o[i] = x;
            }
        } else if (apart_) {
#pragma GCC unroll 2
            for (std::size_t i = 0; i < stockCount_; ++i) {
                const double di = r[d[i]];
                if constexpr (Keep) kk[i] = di;
                const double x = update(i, di, r[v[i]]);
                r[v[i]] = x;
                if constexpr (decltype(stores)::value) out[i] = x;
            }
        } else {
            // A derivative is another stock's register: every derivative is
            // read before any stock moves.
            for (std::size_t i = 0; i < stockCount_; ++i) kk[i] = r[d[i]];
            for (std::size_t i = 0; i < stockCount_; ++i) {
                const double x = update(i, kk[i], r[v[i]]);
                r[v[i]] = x;
                if constexpr (decltype(stores)::value) out[i] = x;
            }
        }
    };
    if (store) {
        move(std::true_type{});
        // Stage points do not count: filled_ is the number of rows with a stored phase 0.
        if (phase == 0) filled_ = std::size_t(iteration) + 1;
    } else {
        move(std::false_type{});
    }
}

namespace {

// The same expression as the Euler update passed to Stage, so a contiguous plan and a scattered
// one give the same values. An odd last stock is moved by the scalar loop.
template <bool Stores>
void EulerLanes(double* __restrict val, const double* __restrict der, double* __restrict out,
                std::size_t n, double dt) noexcept {
    const Lanes step{dt, dt};
    std::size_t i = 0;
    // Two lanes at a time, each the scalar d * dt + x.
    for (; i + 2 <= n; i += 2) {
        Lanes d, x;
        std::memcpy(&d, der + i, sizeof d);
        std::memcpy(&x, val + i, sizeof x);
        x = d * step + x;
        std::memcpy(val + i, &x, sizeof x);
        if constexpr (Stores) std::memcpy(out + i, &x, sizeof x);
    }
    for (; i < n; ++i) {
        val[i] = der[i] * dt + val[i];
        if constexpr (Stores) out[i] = val[i];
    }
}

}  // namespace

// Requires contiguous_, since it takes the first value and first derivative register as the starts
// of two arrays. A null out moves the stocks without recording them.
void FlatRun::MoveByEuler(double dt, double* out) noexcept {
    double* val = r_.data() + valueRegs_[0];
    const double* der = r_.data() + derivativeRegs_[0];
    if (out)
        EulerLanes<true>(val, der, out, stockCount_, dt);
    else
        EulerLanes<false>(val, der, nullptr, stockCount_, dt);
}

// Computed from the iteration and phase each time, not summed up, so rounding does not build up
// over the run. A plan without a time register skips it.
void FlatRun::SetTime(const Point& p, std::int32_t iteration, std::int32_t phase) noexcept {
    if (plan_->time >= 0)
        r_[std::size_t(plan_->time)] = SpecsModule::integTime(*p.Specs, iteration, phase);
}

// One step forward: the first call merely starts the run, a later one executes iteration next_.
// The counter moves after Iterate has returned.
void FlatRun::Advance(const Point& p) {
    if (next_ < 0) {
        Start();
        return;
    }
    Iterate(p, next_, true);
    next_ = next_ + 1;
}

// Executes the stages of iteration n by the run's method. The registers must hold the stocks at
// phase 0 of n, and end up at phase 0 of n + 1.
void FlatRun::Iterate(const Point& p, std::int32_t n, bool storeNext) {
    const double dt = p.Specs->DT;
    // False for the last iteration, which has no row after it, and for Recompute, whose next row
    // exists. The last stage then still moves the registers but records nothing.
    const bool hasNext = storeNext && n + 1 < iterationCount_;
    const double* k1 = k1_.data();
    const double* k2 = k2_.data();
    const double* k3 = k3_.data();
    const double* a = a_.data();
    // The later stages all start again from the values at phase 0, which the first stage
    // overwrites in the registers.
    if (p.Specs->Method != Method::Euler)
        for (std::size_t i = 0; i < stockCount_; ++i) a_[i] = r_[std::size_t(valueRegs_[i])];
    switch (p.Specs->Method) {
        case Method::Euler:
            // A stock still holds its value at phase 0 when it moves (each
            // stock moves only itself), so it needs no copy; no later stage
            // reads the derivatives.
            SetTime(p, n, 0);
            if (contiguous_) {
                Execute(plan_->step, plan_->stepRuns);
                MoveByEuler(dt, hasNext ? &values_[std::size_t(n + 1) * stockCount_].value : nullptr);
                // Rows 0 to n + 1 are stored now. In the other branch Stage sets the count itself.
                if (hasNext) filled_ = std::size_t(n) + 2;
            } else {
                Stage<false>(k1_, [&](std::size_t, double d1, double x) { return d1 * dt + x; },
                             hasNext, n + 1, 0);
            }
            break;
        // A full step along the first slope, then a step from the start along the mean of both.
        // For dx/dt = x with x = 1 and dt = 0.1: k1 = 1, the stage point is 1.1, k2 = 1.1, and the
        // next value is 2.1 * 0.05 + 1 = 1.105.
        case Method::RungeKutta2:
            SetTime(p, n, 0);
            Stage<true>(k1_, [&](std::size_t i, double d1, double) { return d1 * dt + a[i]; }, true,
                        n, 1);
            SetTime(p, n, 1);
            Stage<false>(
                k2_,
                [&](std::size_t i, double d2, double) { return (d2 + k1[i]) * (dt * 0.5) + a[i]; },
                hasNext, n + 1, 0);
            break;
        // Two half steps and a full one, each from the phase 0 values, then the slopes weighted 1,
        // 2, 2, 1. For dx/dt = x with x = 1 and dt = 0.1 the stage points are 1.05, 1.0525 and
        // 1.10525, and the next value is 1 + 6.31025 * 0.1 / 6, about 1.10517.
        case Method::RungeKutta4:
            SetTime(p, n, 0);
            Stage<true>(k1_, [&](std::size_t i, double d1, double) { return d1 * (dt * 0.5) + a[i]; },
                        true, n, 1);
            SetTime(p, n, 1);
            Stage<true>(k2_, [&](std::size_t i, double d2, double) { return (dt * 0.5) * d2 + a[i]; },
                        true, n, 2);
            SetTime(p, n, 2);
            Stage<true>(k3_, [&](std::size_t i, double d3, double) { return d3 * dt + a[i]; }, true, n,
                        3);
            SetTime(p, n, 3);
            Stage<false>(
                k4_,
                [&](std::size_t i, double d4, double) {
                    // The grouping decides the rounding: regrouping the sum may change the last
                    // bits of the results.
                    return (d4 + ((k3[i] + k3[i]) + ((k2[i] + k2[i]) + k1[i]))) * (dt / 6.0) + a[i];
                },
                hasNext, n + 1, 0);
            break;
    }
    // Set when the stages are complete, so that ValueAtSlow can tell them from those of another
    // iteration in the same place.
    stageOf_[std::size_t(n) % batch_] = n;
}

// Ends a run's FlatRun when the run goes.
class FlatRuns::Ender final : public IRunReleasable {
public:
    // The reference is weak, so a run still under way does not keep the functions alive; if they
    // are gone by the time it ends, there is nothing to do.
    Ender(std::weak_ptr<const FlatRuns> runs, std::uint64_t runId)
        : runs_(std::move(runs)), runId_(runId) {}
    void ReleaseWithRun() noexcept override {
        if (const auto runs = runs_.lock()) runs->End(runId_);
    }

private:
    const std::weak_ptr<const FlatRuns> runs_;
    const std::uint64_t runId_;
};

FlatRuns::FlatRuns(std::shared_ptr<const FlatPlan> plan) : plan_(std::move(plan)) {
    const std::size_t stocks = plan_->stocks.size(), formulas = plan_->formulas.size();
    stockFns_ = std::make_unique<Detail::FlatRunsStockFn[]>(stocks);
    for (std::size_t i = 0; i < stocks; ++i) {
        // A plain pointer back is enough, as the functions are members' storage and handles to
        // them share ownership of the FlatRuns.
        stockFns_[i].runs_ = this;
        stockFns_[i].stock_ = std::int32_t(i);
    }
    formulaFns_ = std::make_unique<Detail::FlatFormulaFn[]>(formulas);
    for (std::size_t i = 0; i < formulas; ++i) {
        formulaFns_[i].runs_ = this;
        formulaFns_[i].formula_ = std::int32_t(i);
    }
}

FlatRuns::~FlatRuns() {
    // A run that outlives the functions (held by its own handles) no longer
    // shows them its values.
    for (const Owned& o : owned_) o.run->sharedFns_ = nullptr;
}

Dynamics<double> FlatRuns::Stock(std::int32_t stock) const {
    return Dynamics<double>(std::shared_ptr<const ComputationFn<double, Point>>(
        shared_from_this(), &stockFns_[std::size_t(stock)]));
}

Dynamics<double> FlatRuns::Formula(std::int32_t formula) const {
    return Dynamics<double>(std::shared_ptr<const ComputationFn<double, Point>>(
        shared_from_this(), &formulaFns_[std::size_t(formula)]));
}

// Finds or makes the FlatRun of a run. The search under the lock is needed although OfSlow has
// looked through the slots: another thread may have made it in between, or it may have found no
// free slot.
FlatRun& FlatRuns::Begin(const Run& run) const {
    std::shared_ptr<Ender> ender;
    FlatRun* made = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const Owned& o : owned_)
            if (o.runId == run.UniqueId) return *o.run;
        Owned o{run.UniqueId, std::make_shared<FlatRun>(plan_, run),
                std::make_shared<Ender>(weak_from_this(), run.UniqueId)};
        made = o.run.get();
        ender = o.ender;
        owned_.push_back(std::move(o));
        // With the slots taken, the run lives in owned_ alone, and a read that reaches OfSlow
        // finds it there under the lock.
        for (Slot& s : slots_)
            if (s.runId.load(std::memory_order_relaxed) == kFree) {
                // The pointer before the id, and the id with release: a reader that acquires a
                // matching id then sees the pointer that belongs to it.
                s.run.store(made, std::memory_order_relaxed);
                s.runId.store(run.UniqueId, std::memory_order_release);
                // The run in the first slot is read through the functions'
                // own tables.
                if (&s == &slots_[0]) {
                    made->BindTables(stockFns_.get());
                    made->sharedFns_ = stockFns_.get();
                }
                break;
            }
    }
    // Done after the lock is given up, because the ender leads to End, which takes the same
    // non-recursive mutex. The run gets a weak reference; the entry in owned_ owns the ender.
    run.ReleaseWithRun(std::weak_ptr<IRunReleasable>(ender));
    return *made;
}

std::size_t FlatRuns::RunsUnderWay() const {
    std::lock_guard<std::mutex> guard(lock_);
    return owned_.size();
}

// The slots are searched without the lock; a run that is new or has no slot goes on to Begin.
FlatRun& FlatRuns::OfSlow(const Point& p) const {
    const std::uint64_t id = p.Run->UniqueId;
    for (const Slot& s : slots_)
        if (s.runId.load(std::memory_order_acquire) == id) return *s.run.load(std::memory_order_relaxed);
    return Begin(*p.Run);
}

// Forgets a run: its slot becomes free and its entry is taken out. An id that is not known changes
// nothing.
void FlatRuns::End(std::uint64_t runId) const noexcept {
    // Declared outside the locked block, so that the FlatRun, whose tables may be large, is not
    // freed while other threads wait for the lock.
    Owned ended;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (Slot& s : slots_)
            if (s.runId.load(std::memory_order_relaxed) == runId) {
                if (&s == &slots_[0]) {
                    const std::size_t stocks = plan_->stocks.size();
                    // The tables refer to the run's own storage, which may go with it, so they are
                    // cleared before the entry is dropped.
                    for (std::size_t i = 0; i < stocks; ++i) stockFns_[i].Table().Unbind();
                    // A handle may keep this FlatRun alive and advancing; it must not publish its
                    // count to tables that by then show another run.
                    s.run.load(std::memory_order_relaxed)->sharedFns_ = nullptr;
                }
                s.runId.store(kFree, std::memory_order_release);
                s.run.store(nullptr, std::memory_order_relaxed);
            }
        for (auto it = owned_.begin(); it != owned_.end(); ++it)
            if (it->runId == runId) {
                ended = std::move(*it);
                owned_.erase(it);
                break;
            }
    }
    // Dropped here, outside the lock.
}

}  // namespace Simulation::Zelmora
