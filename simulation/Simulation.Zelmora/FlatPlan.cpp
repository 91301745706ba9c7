#include "simulation/Simulation.Zelmora/FlatPlan.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

namespace Detail {

// A stock of the plan as a dynamics of one run.
class FlatStockFn final : public ComputationFn<double, Point> {
public:
    double Invoke(const Point& p) const override { return run_->ValueAt(stock_, p); }
    bool IsPure() const noexcept override { return true; }

    FlatRun* run_ = nullptr;
    std::int32_t stock_ = 0;
};

// The same, of the run of each point.
class FlatRunsStockFn final : public ComputationFn<double, Point> {
public:
    double Invoke(const Point& p) const override { return runs_->Of(p).ValueAtOwn(stock_, p); }
    bool IsPure() const noexcept override { return true; }

    const FlatRuns* runs_ = nullptr;
    std::int32_t stock_ = 0;
};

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

std::vector<std::int32_t> FlatPlan::AddFormulas(const std::vector<std::int32_t>& regs,
                                                std::size_t limit) {
    // By register: the step instruction that writes it (-1: none), the
    // stock whose value it holds (-1: none).
    std::vector<std::int32_t> producer(registers.size(), -1), stockOf(registers.size(), -1);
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
        while (!work.empty() && fits) {
            const auto [r, expanded] = work.back();
            work.pop_back();
            if (localOf(r) >= 0) continue;
            const std::int32_t p = producer[std::size_t(r)];
            const std::int32_t l = std::int32_t(local.size());
            if (p < 0) {
                const std::int32_t st = stockOf[std::size_t(r)];
                local.emplace_back(r, l);
                formulaLoads.push_back({l, r == time ? Load::kTime : st, r});
                continue;
            }
            const FlatInstruction& i = step[std::size_t(p)];
            if (!expanded) {
                work.push_back({r, true});
                if (i.op != FlatOp::Neg) work.push_back({i.b, false});
                work.push_back({i.a, false});
                continue;
            }
            local.emplace_back(r, l);
            const std::int32_t b = i.op == FlatOp::Neg ? 0 : localOf(i.b);
            formulaCode.push_back({i.op, l, localOf(i.a), b});
            fits = formulaCode.size() - codeBegin <= limit;
        }
        if (!fits) {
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
    const std::unordered_set<std::int32_t> values(valueRegs_.begin(), valueRegs_.end());
    apart_ = std::none_of(derivativeRegs_.begin(), derivativeRegs_.end(),
                          [&values](std::int32_t d) { return values.contains(d); });
    // Sized up front and left unwritten: a page is touched when its first
    // point is stored.
    // Refused as a memoised integral's table is, with the same error.
    if (iterationCount_ > 0 && stocks > 0) {
        const std::size_t slots = std::size_t(iterationCount_) * std::size_t(phaseCount_);
        if (slots > values_.max_size() / stocks || slots > Detail::MaxMemoTableBytes / sizeof(double))
            Detail::ThrowMemoTableTooLarge(iterationCount_, phaseCount_, sizeof(double));
        try {
            values_.resize(slots * stocks);
        } catch (const std::bad_alloc&) {
            Detail::ThrowMemoTableTooLarge(iterationCount_, phaseCount_, sizeof(double));
        }
    }
}

FlatRun::~FlatRun() = default;

Dynamics<double> FlatRun::Stock(std::int32_t stock) {
    std::call_once(stockFnsMade_, [this] {
        stockFns_ = std::make_unique<Detail::FlatStockFn[]>(stockCount_);
        for (std::size_t i = 0; i < stockCount_; ++i) {
            stockFns_[i].run_ = this;
            stockFns_[i].stock_ = std::int32_t(i);
        }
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

double FlatRun::FormulaAt(std::int32_t formula, const Point& p) {
    const FlatPlan::Formula& f = plan_->formulas[std::size_t(formula)];
    // The static registers are set when the run starts.
    if (next_ < 0) Start();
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
        }
    }
    return r[f.result];
}

double FlatRun::ValueAtSlow(std::int32_t stock, const Point& p) {
    if (p.Run->UniqueId != runId_)
        throw Corvanta::Base::InvalidOperationException("The stock is read in another run.");
    std::int32_t k = p.Iteration;
    std::int32_t h = p.Phase;
    if (h < 0) {
        // An event point reads its iteration's value, as an integral does.
        h = 0;
        const Point q{p.Run, p.Specs, SpecsModule::integTime(*p.Specs, k, 0), p.Priority, k, 0};
        if (k < 0 || k >= iterationCount_) Detail::ThrowPointOutsideMemoTable(q, iterationCount_, phaseCount_);
    } else if (k < 0 || k >= iterationCount_ || h >= phaseCount_) {
        Detail::ThrowPointOutsideMemoTable(p, iterationCount_, phaseCount_);
    }
    const std::size_t index = std::size_t(k) * std::size_t(phaseCount_) + std::size_t(h);
    // One relaxed load per integration step, as the integrals check.
    while (index >= filled_) {
        p.Run->CheckCancellation();
        Advance(p);
    }
    return values_[index * stockCount_ + std::size_t(stock)];
}

namespace {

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
    for (; i != end; ++i) r[i->target] = Apply<Op>(r[i->a], r[i->b]);
}

void Arrange(std::vector<FlatInstruction>& code, std::vector<FlatRunOfOp>& runs) {
    runs.clear();
    if (code.empty()) return;
    // The depth of the register each instruction writes.
    std::unordered_map<std::int32_t, std::uint32_t> depthOf;
    std::vector<std::pair<std::uint32_t, std::size_t>> keyed;
    keyed.reserve(code.size());
    const auto depth = [&](std::int32_t reg) {
        const auto it = depthOf.find(reg);
        return it == depthOf.end() ? 0u : it->second;
    };
    for (std::size_t k = 0; k < code.size(); ++k) {
        const FlatInstruction& i = code[k];
        std::uint32_t d = depth(i.a);
        if (i.op != FlatOp::Neg) d = std::max(d, depth(i.b));
        depthOf[i.target] = d + 1;
        keyed.emplace_back(d + 1, k);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&code](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        return code[x.second].op < code[y.second].op;
    });
    std::vector<FlatInstruction> arranged;
    arranged.reserve(code.size());
    for (const auto& [d, k] : keyed) {
        const FlatInstruction& i = code[k];
        if (runs.empty() || runs.back().op != i.op || d != keyed[runs.back().begin].first)
            runs.push_back({i.op, std::uint32_t(arranged.size()), std::uint32_t(arranged.size())});
        arranged.push_back(i);
        runs.back().end = std::uint32_t(arranged.size());
    }
    code = std::move(arranged);
}

}  // namespace

void FlatPlan::Arrange() {
    Zelmora::Arrange(initial, initialRuns);
    Zelmora::Arrange(step, stepRuns);
}

std::vector<double> FlatPlan::StaticRegisters() const {
    std::vector<double> r = registers;
    // In the order the run executes them, which each instruction's own
    // register makes immaterial.
    for (const FlatInstruction& i : initial) {
        double& t = r[std::size_t(i.target)];
        const double a = r[std::size_t(i.a)], b = r[std::size_t(i.b)];
        switch (i.op) {
            case FlatOp::Add: t = Apply<FlatOp::Add>(a, b); break;
            case FlatOp::Sub: t = Apply<FlatOp::Sub>(a, b); break;
            case FlatOp::Mul: t = Apply<FlatOp::Mul>(a, b); break;
            case FlatOp::Div: t = Apply<FlatOp::Div>(a, b); break;
            case FlatOp::Neg: t = Apply<FlatOp::Neg>(a, b); break;
        }
    }
    return r;
}

void FlatRun::Execute(const std::vector<FlatInstruction>& code,
                      const std::vector<FlatRunOfOp>& runs) noexcept {
    double* r = r_.data();
    const FlatInstruction* base = code.data();
    if (runs.empty() && !code.empty()) {
        for (const FlatInstruction& i : code) {
            switch (i.op) {
                case FlatOp::Add: RunOf<FlatOp::Add>(r, &i, &i + 1); break;
                case FlatOp::Sub: RunOf<FlatOp::Sub>(r, &i, &i + 1); break;
                case FlatOp::Mul: RunOf<FlatOp::Mul>(r, &i, &i + 1); break;
                case FlatOp::Div: RunOf<FlatOp::Div>(r, &i, &i + 1); break;
                case FlatOp::Neg: RunOf<FlatOp::Neg>(r, &i, &i + 1); break;
            }
        }
        return;
    }
    for (const FlatRunOfOp& run : runs) {
        const FlatInstruction* b = base + run.begin;
        const FlatInstruction* e = base + run.end;
        switch (run.op) {
            case FlatOp::Add: RunOf<FlatOp::Add>(r, b, e); break;
            case FlatOp::Sub: RunOf<FlatOp::Sub>(r, b, e); break;
            case FlatOp::Mul: RunOf<FlatOp::Mul>(r, b, e); break;
            case FlatOp::Div: RunOf<FlatOp::Div>(r, b, e); break;
            case FlatOp::Neg: RunOf<FlatOp::Neg>(r, b, e); break;
        }
    }
}

void FlatRun::Store(std::int32_t iteration, std::int32_t phase) noexcept {
    const std::size_t index =
        std::size_t(iteration) * std::size_t(phaseCount_) + std::size_t(phase);
    const std::int32_t* v = valueRegs_.data();
    const double* r = r_.data();
    double* values = values_.data() + index * stockCount_;
    for (std::size_t i = 0; i < stockCount_; ++i) values[i] = r[v[i]];
    filled_ = index + 1;
}

void FlatRun::Start() {
    r_ = plan_->registers;
    Execute(plan_->initial, plan_->initialRuns);
    for (const FlatPlan::Stock& s : plan_->stocks)
        r_[std::size_t(s.value)] = r_[std::size_t(s.init)];
    Store(0, 0);
    next_ = 0;
}

template <class Update>
void FlatRun::Stage(std::vector<double>& k, Update update, bool store, std::int32_t iteration,
                    std::int32_t phase) noexcept {
    Execute(plan_->step, plan_->stepRuns);
    double* r = r_.data();
    double* kk = k.data();
    const std::int32_t* v = valueRegs_.data();
    const std::int32_t* d = derivativeRegs_.data();
    const std::size_t index =
        std::size_t(iteration) * std::size_t(phaseCount_) + std::size_t(phase);
    // The stocks' new values go to the registers and, where the point is
    // stored, to the point's values as they are made.
    const auto move = [&](auto stores) {
        double* out = stores ? values_.data() + index * stockCount_ : nullptr;
        if (apart_) {
            for (std::size_t i = 0; i < stockCount_; ++i) {
                kk[i] = r[d[i]];
                const double x = update(i);
                r[v[i]] = x;
                if constexpr (decltype(stores)::value) out[i] = x;
            }
        } else {
            // A derivative is another stock's register: every derivative is
            // read before any stock moves.
            for (std::size_t i = 0; i < stockCount_; ++i) kk[i] = r[d[i]];
            for (std::size_t i = 0; i < stockCount_; ++i) {
                const double x = update(i);
                r[v[i]] = x;
                if constexpr (decltype(stores)::value) out[i] = x;
            }
        }
    };
    if (store) {
        move(std::true_type{});
        filled_ = index + 1;
    } else {
        move(std::false_type{});
    }
}

void FlatRun::SetTime(const Point& p, std::int32_t iteration, std::int32_t phase) noexcept {
    if (plan_->time >= 0)
        r_[std::size_t(plan_->time)] = SpecsModule::integTime(*p.Specs, iteration, phase);
}

void FlatRun::Advance(const Point& p) {
    if (next_ < 0) {
        Start();
        return;
    }
    const double dt = p.Specs->DT;
    const std::int32_t n = next_;
    const bool hasNext = n + 1 < iterationCount_;
    const double* k1 = k1_.data();
    const double* k2 = k2_.data();
    const double* k3 = k3_.data();
    const double* k4 = k4_.data();
    const double* a = a_.data();
    if (p.Specs->Method != Method::Euler)
        for (std::size_t i = 0; i < stockCount_; ++i) a_[i] = r_[std::size_t(valueRegs_[i])];
    switch (p.Specs->Method) {
        case Method::Euler: {
            // A stock's register still holds its value at phase 0 when it
            // moves (each stock moves only itself), so it needs no copy.
            const double* r = r_.data();
            const std::int32_t* v = valueRegs_.data();
            SetTime(p, n, 0);
            Stage(k1_, [&](std::size_t i) { return k1[i] * dt + r[v[i]]; }, hasNext, n + 1, 0);
            break;
        }
        case Method::RungeKutta2:
            SetTime(p, n, 0);
            Stage(k1_, [&](std::size_t i) { return k1[i] * dt + a[i]; }, true, n, 1);
            SetTime(p, n, 1);
            Stage(k2_, [&](std::size_t i) { return (k2[i] + k1[i]) * (dt * 0.5) + a[i]; }, hasNext,
                  n + 1, 0);
            break;
        case Method::RungeKutta4:
            SetTime(p, n, 0);
            Stage(k1_, [&](std::size_t i) { return k1[i] * (dt * 0.5) + a[i]; }, true, n, 1);
            SetTime(p, n, 1);
            Stage(k2_, [&](std::size_t i) { return (dt * 0.5) * k2[i] + a[i]; }, true, n, 2);
            SetTime(p, n, 2);
            Stage(k3_, [&](std::size_t i) { return k3[i] * dt + a[i]; }, true, n, 3);
            SetTime(p, n, 3);
            Stage(
                k4_,
                [&](std::size_t i) {
                    return (k4[i] + ((k3[i] + k3[i]) + ((k2[i] + k2[i]) + k1[i]))) * (dt / 6.0) +
                           a[i];
                },
                hasNext, n + 1, 0);
            break;
    }
    next_ = n + 1;
}

// Ends a run's FlatRun when the run goes.
class FlatRuns::Ender final : public IRunReleasable {
public:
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
        stockFns_[i].runs_ = this;
        stockFns_[i].stock_ = std::int32_t(i);
    }
    formulaFns_ = std::make_unique<Detail::FlatFormulaFn[]>(formulas);
    for (std::size_t i = 0; i < formulas; ++i) {
        formulaFns_[i].runs_ = this;
        formulaFns_[i].formula_ = std::int32_t(i);
    }
}

FlatRuns::~FlatRuns() = default;

Dynamics<double> FlatRuns::Stock(std::int32_t stock) const {
    return Dynamics<double>(std::shared_ptr<const ComputationFn<double, Point>>(
        shared_from_this(), &stockFns_[std::size_t(stock)]));
}

Dynamics<double> FlatRuns::Formula(std::int32_t formula) const {
    return Dynamics<double>(std::shared_ptr<const ComputationFn<double, Point>>(
        shared_from_this(), &formulaFns_[std::size_t(formula)]));
}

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
        for (Slot& s : slots_)
            if (s.runId.load(std::memory_order_relaxed) == kFree) {
                s.run.store(made, std::memory_order_relaxed);
                s.runId.store(run.UniqueId, std::memory_order_release);
                break;
            }
    }
    run.ReleaseWithRun(std::weak_ptr<IRunReleasable>(ender));
    return *made;
}

std::size_t FlatRuns::RunsUnderWay() const {
    std::lock_guard<std::mutex> guard(lock_);
    return owned_.size();
}

FlatRun& FlatRuns::OfSlow(const Point& p) const {
    const std::uint64_t id = p.Run->UniqueId;
    for (const Slot& s : slots_)
        if (s.runId.load(std::memory_order_acquire) == id) return *s.run.load(std::memory_order_relaxed);
    return Begin(*p.Run);
}

void FlatRuns::End(std::uint64_t runId) const noexcept {
    Owned ended;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (Slot& s : slots_)
            if (s.runId.load(std::memory_order_relaxed) == runId) {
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
