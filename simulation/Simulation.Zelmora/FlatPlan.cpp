#include "simulation/Simulation.Zelmora/FlatPlan.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

namespace {

// A stock of the plan as a dynamics.
class StockFn final : public ComputationFn<double, Point> {
public:
    StockFn(std::shared_ptr<FlatRun> run, std::int32_t stock)
        : run_(std::move(run)), stock_(stock) {}

    double Invoke(const Point& p) const override { return run_->ValueAt(stock_, p); }
    bool IsPure() const noexcept override { return true; }

private:
    const std::shared_ptr<FlatRun> run_;
    const std::int32_t stock_;
};

}  // namespace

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
    // Sized up front and left unwritten: a page is touched when its first
    // point is stored.
    // Refused as a memoised integral's table is, with the same error.
    if (iterationCount_ > 0 && stocks > 0) {
        const std::size_t slots = std::size_t(iterationCount_) * std::size_t(phaseCount_);
        if (slots > values_.max_size() / stocks)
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
    return Dynamics<double>(std::make_shared<const StockFn>(shared_from_this(), stock));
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
    while (index >= filled_) Advance(p);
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
    const auto& stocks = plan_->stocks;
    double* values = values_.data() + index * stockCount_;
    for (std::size_t i = 0; i < stockCount_; ++i) values[i] = r_[std::size_t(stocks[i].value)];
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

void FlatRun::Advance(const Point& p) {
    if (next_ < 0) {
        Start();
        return;
    }
    const Specs& specs = *p.Specs;
    const double dt = specs.DT;
    const std::int32_t n = next_;
    const bool hasNext = n + 1 < iterationCount_;
    const auto& stocks = plan_->stocks;
    const std::size_t count = stocks.size();
    double* r = r_.data();
    // Every derivative is read before any stock moves: a derivative may be
    // another stock's register.
    const auto derivatives = [&](std::vector<double>& k) {
        Execute(plan_->step, plan_->stepRuns);
        for (std::size_t i = 0; i < count; ++i) k[i] = r[stocks[i].derivative];
    };
    for (std::size_t i = 0; i < count; ++i) a_[i] = r[stocks[i].value];
    switch (specs.Method) {
        case Method::Euler:
            derivatives(k1_);
            for (std::size_t i = 0; i < count; ++i) r[stocks[i].value] = k1_[i] * dt + a_[i];
            if (hasNext) Store(n + 1, 0);
            break;
        case Method::RungeKutta2:
            derivatives(k1_);
            for (std::size_t i = 0; i < count; ++i) r[stocks[i].value] = k1_[i] * dt + a_[i];
            Store(n, 1);
            derivatives(k2_);
            for (std::size_t i = 0; i < count; ++i)
                r[stocks[i].value] = (k2_[i] + k1_[i]) * (dt * 0.5) + a_[i];
            if (hasNext) Store(n + 1, 0);
            break;
        case Method::RungeKutta4:
            derivatives(k1_);
            for (std::size_t i = 0; i < count; ++i)
                r[stocks[i].value] = k1_[i] * (dt * 0.5) + a_[i];
            Store(n, 1);
            derivatives(k2_);
            for (std::size_t i = 0; i < count; ++i)
                r[stocks[i].value] = (dt * 0.5) * k2_[i] + a_[i];
            Store(n, 2);
            derivatives(k3_);
            for (std::size_t i = 0; i < count; ++i) r[stocks[i].value] = k3_[i] * dt + a_[i];
            Store(n, 3);
            derivatives(k4_);
            for (std::size_t i = 0; i < count; ++i)
                r[stocks[i].value] =
                    (k4_[i] + ((k3_[i] + k3_[i]) + ((k2_[i] + k2_[i]) + k1_[i]))) * (dt / 6.0) +
                    a_[i];
            if (hasNext) Store(n + 1, 0);
            break;
    }
    next_ = n + 1;
}

}  // namespace Simulation::Zelmora
