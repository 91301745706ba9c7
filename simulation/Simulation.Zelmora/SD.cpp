#include "simulation/Simulation.Zelmora/SD.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora::SD {

namespace {

using Corvanta::Base::FormatInt;

// Makes the derivative of an integral; it is given the integral itself as a
// handle that does not own it, for derivatives that read their own stock.
using DerivativeFactory = std::function<Dynamics<double>(const Dynamics<double>& self)>;

[[noreturn]] void ThrowIncorrectPhase(const char* method, std::int32_t phase) {
    throw Corvanta::Base::Exception(std::string("integ (") + method +
                                    "): incorrect phase = " + FormatInt(phase));
}

[[noreturn]] void ThrowNull(const char* parameter) {
    throw Corvanta::Base::ArgumentNullException(std::string("Value cannot be null. (Parameter '") +
                                                parameter + "')");
}

// The integral: the integration step, memoised per iteration and phase, with
// the memo's lookup as the values of the integral at earlier points.  The
// step reaches the integral through this object itself, so the integral does
// not own itself.
class IntegFn final : public ComputationFn<double, Point> {
public:
    IntegFn(DerivativeFactory derivative, Dynamics<double> init)
        : factory_(std::move(derivative)), init_(std::move(init)), core_(this) {}

    // Most reads of a stored value find it through the table this integral
    // shows to its callers, without calling it; what comes here is mostly
    // the next value to compute.
    double Invoke(const Point& p) const override {
        if (p.Phase >= 0) return core_.LookupPastHit(p, Stepper{this});
        return core_.LookupAt(p, p.Iteration, 0, Stepper{this});
    }

    // A read of an integral gives its stored value (computing it once).
    bool IsPure() const noexcept override { return true; }

    // The integral as a handle that does not own it; valid while this lives.
    Dynamics<double> Self() const { return Dynamics<double>(std::make_shared<const SelfFn>(this)); }

private:
    class SelfFn final : public ComputationFn<double, Point> {
    public:
        explicit SelfFn(const IntegFn* owner) : owner_(owner) {}
        double Invoke(const Point& p) const override {
            if (const double* v = owner_->StoredAt(p)) return *v;
            return owner_->Invoke(p);
        }
        bool IsPure() const noexcept override { return true; }
        // The derivatives that hold this handle belong to the integral.
        const ComputationFn* Target() const noexcept override { return owner_; }

    private:
        const IntegFn* owner_;
    };

    using Slots = Zelmora::Detail::FilledSlots<double>;
    using Filler = Zelmora::Detail::SlotFiller<double>;

    // The memo's step: the integration step of one slot, which reads the
    // integral's own earlier values from the slots before it.
    struct Stepper {
        const IntegFn* self;
        [[gnu::always_inline]] double operator()(const Point& p, std::int32_t n, std::int32_t g,
                                                 const Slots& done) const {
            return self->Step(p, n, g, done);
        }
        [[gnu::always_inline]] bool FillStretch(const Point& p, std::int32_t k, std::int32_t,
                                                const Filler& w) const {
            return self->FillIteration(p, k, w);
        }
    };

    // The auxiliary point of iteration n and phase g, in p's run, with p's
    // priority, under the run's method M.
    template <Method M>
    static Point At(const Point& p, std::int32_t n, std::int32_t g) {
        return Point{p.Run, p.Specs, Zelmora::Detail::IntegTimeBy<M>(*p.Specs, n, g), p.Priority, n, g};
    }

    const Dynamics<double>& Derivative() const {
        if (derivative_) [[likely]]
            return derivative_;
        return ForceDerivative();
    }

    [[gnu::noinline]] const Dynamics<double>& ForceDerivative() const {
        if (!derivative_) {
            if (forcing_)
                throw Corvanta::Base::InvalidOperationException(
                    "The derivative of the integral asked for the integral while it was being "
                    "created.");
            forcing_ = true;
            Dynamics<double> f;
            try {
                f = factory_(Self());
            } catch (...) {
                forcing_ = false;
                throw;
            }
            forcing_ = false;
            if (!f)
                throw Corvanta::Base::InvalidOperationException(
                    "The derivative of the integral is empty.");
            derivative_ = std::move(f);
            derivativePure_ = derivative_.Invoke()->IsPure();
            factory_ = nullptr;  // whatever it captured is no longer needed
        }
        return derivative_;
    }

    // The value of (n, g), every earlier slot being stored in done.
    [[gnu::always_inline]] double Step(const Point& p, std::int32_t n, std::int32_t g,
                                       const Slots& done) const {
        const double dt = p.Specs->DT;
        switch (p.Specs->Method) {
            case Method::RungeKutta2:
                return StepRK2(p, n, g, dt, done);
            case Method::RungeKutta4:
                return StepRK4(p, n, g, dt, done);
            default:
                return StepEuler(p, n, g, dt, done);
        }
    }

    [[gnu::always_inline]] double StepEuler(const Point& p, std::int32_t n, std::int32_t g, double dt,
                                            const Slots& done) const {
        if (g != 0) ThrowIncorrectPhase("Euler", g);
        if (n == 0) return init_(At<Method::Euler>(p, 0, 0));
        const double a = done.At(n - 1, 0);
        const double k1 = Derivative()(At<Method::Euler>(p, n - 1, 0));
        return k1 * dt + a;
    }

    [[gnu::always_inline]] double StepRK2(const Point& p, std::int32_t n, std::int32_t g, double dt,
                                          const Slots& done) const {
        switch (g) {
            case 0: {
                if (n == 0) return init_(At<Method::RungeKutta2>(p, 0, 0));
                const double a = done.At(n - 1, 0);
                const Dynamics<double>& d = Derivative();
                const double k1 =
                    Reused(n - 1, 1) ? stages_.k[0] : d(At<Method::RungeKutta2>(p, n - 1, 0));
                const double k2 = d(At<Method::RungeKutta2>(p, n - 1, 1));
                return (k2 + k1) * (dt * 0.5) + a;
            }
            case 1: {
                const double a = done.At(n, 0);
                const double k1 = Derivative()(At<Method::RungeKutta2>(p, n, 0));
                KeepStage(n, 0, k1);
                return k1 * dt + a;
            }
            default:
                ThrowIncorrectPhase("RK2", g);
        }
    }

    [[gnu::always_inline]] double StepRK4(const Point& p, std::int32_t n, std::int32_t g, double dt,
                                          const Slots& done) const {
        switch (g) {
            case 0: {
                if (n == 0) return init_(At<Method::RungeKutta4>(p, 0, 0));
                const double a = done.At(n - 1, 0);
                const Dynamics<double>& d = Derivative();
                double k1, k2, k3;
                if (Reused(n - 1, 3)) {
                    k1 = stages_.k[0];
                    k2 = stages_.k[1];
                    k3 = stages_.k[2];
                } else {
                    k1 = d(At<Method::RungeKutta4>(p, n - 1, 0));
                    k2 = d(At<Method::RungeKutta4>(p, n - 1, 1));
                    k3 = d(At<Method::RungeKutta4>(p, n - 1, 2));
                }
                const double k4 = d(At<Method::RungeKutta4>(p, n - 1, 3));
                return (k4 + ((k3 + k3) + ((k2 + k2) + k1))) * (dt / 6.0) + a;
            }
            case 1: {
                const double a = done.At(n, 0);
                const double k1 = Derivative()(At<Method::RungeKutta4>(p, n, 0));
                KeepStage(n, 0, k1);
                return k1 * (dt * 0.5) + a;
            }
            case 2: {
                const double a = done.At(n, 0);
                const double k2 = Derivative()(At<Method::RungeKutta4>(p, n, 1));
                KeepStage(n, 1, k2);
                return (dt * 0.5) * k2 + a;
            }
            case 3: {
                const double a = done.At(n, 0);
                const double k3 = Derivative()(At<Method::RungeKutta4>(p, n, 2));
                KeepStage(n, 2, k3);
                return k3 * dt + a;
            }
            default:
                ThrowIncorrectPhase("RK4", g);
        }
    }

    // Under Runge-Kutta 4, a read that reaches past the next iteration n
    // while its phase 1 is next fills phases 1, 2 and 3 of n and phase 0 of
    // n + 1 in one go: the same evaluations, in the same order, at the same
    // points, with the same arithmetic as slot by slot, without going back
    // to the memo between the slots.  False where the read stops inside n,
    // or under another method, and the memo fills slot by slot.
    // (Any phase of a later iteration than n comes after phase 0 of n + 1.)
    [[gnu::always_inline]] bool FillIteration(const Point& p, std::int32_t k, const Filler& w) const {
        const std::int32_t n = w.NextIteration();
        if (p.Specs->Method != Method::RungeKutta4 || w.NextPhase() != 1 || k <= n ||
            w.PhaseCount() != 4)
            return false;
        constexpr Method M = Method::RungeKutta4;
        const Specs& specs = *p.Specs;
        const double dt = specs.DT;
        // Taken before any value is stored, which the compiler could not
        // tell from these.
        const double times[4] = {Zelmora::Detail::IntegTimeBy<M>(specs, n, 0),
                                 Zelmora::Detail::IntegTimeBy<M>(specs, n, 1),
                                 Zelmora::Detail::IntegTimeBy<M>(specs, n, 2),
                                 Zelmora::Detail::IntegTimeBy<M>(specs, n, 3)};
        const double a = w.Done().At(n, 0);
        // Called as it is: a derivative that is a memo itself looks its
        // stored values up in its own call.
        const ComputationFn<double, Point>& d = *Derivative().Invoke();
        // The stage values of this iteration are not kept: no later step reads them.
        stages_.count = 0;
        Point q{p.Run, p.Specs, times[0], p.Priority, n, 0};
        // The derivative at stage point g of iteration n.
        const auto at = [&](std::int32_t g) {
            q.Time = times[g];
            q.Phase = g;
            return d.Invoke(q);
        };
        const double k1 = at(0);
        w.Put<4>(n, 1, k1 * (dt * 0.5) + a);
        const double k2 = at(1);
        w.Put<4>(n, 2, (dt * 0.5) * k2 + a);
        const double k3 = at(2);
        w.Put<4>(n, 3, k3 * dt + a);
        double r1 = k1, r2 = k2, r3 = k3;
        if (!derivativePure_) {
            // It may draw or count its calls: evaluated again, as written.
            r1 = at(0);
            r2 = at(1);
            r3 = at(2);
        }
        const double k4 = at(3);
        w.Put<4>(n + 1, 0, (k4 + ((r3 + r3) + ((r2 + r2) + r1))) * (dt / 6.0) + a);
        return true;
    }

    // The derivative's values at phases 0, 1, ... of one iteration, kept by
    // the steps of its later phases in order.  The step of the next
    // iteration would evaluate the derivative at the same points again; a
    // pure derivative would give the same values and do nothing else, so
    // they are reused.  Any other derivative is evaluated as written, since
    // it may draw random numbers or count its calls.
    struct StageValues {
        std::int32_t iteration = -1;
        std::int32_t count = 0;  // k[0 .. count) are kept
        double k[3] = {};
    };

    void KeepStage(std::int32_t n, std::int32_t g, double value) const {
        if (g == 0) {
            stages_.iteration = n;
            stages_.count = 0;
        } else if (stages_.iteration != n || stages_.count != g) {
            stages_.count = 0;  // a stage went missing (an error): keep nothing
            return;
        }
        stages_.k[g] = value;
        stages_.count = g + 1;
    }

    // Whether the first `count` stage values of iteration n may stand for
    // the derivative's values (the derivative has been forced).
    bool Reused(std::int32_t n, std::int32_t count) const {
        return derivativePure_ && stages_.iteration == n && stages_.count >= count;
    }

    // Touched only by the thread of the run the integral is bound to: the
    // memo refuses every other run before a step runs.
    mutable DerivativeFactory factory_;
    mutable Dynamics<double> derivative_;
    mutable bool forcing_ = false;
    mutable bool derivativePure_ = false;
    mutable StageValues stages_;
    const Dynamics<double> init_;
    Zelmora::Detail::DynamicsMemoCore<double> core_;
};

Dynamics<double> NewInteg(DerivativeFactory derivative, Dynamics<double> init) {
    return Dynamics<double>(
        std::make_shared<const IntegFn>(std::move(derivative), std::move(init)));
}

// A lazy dynamics shared by several derivatives and forced by the first.
class SharedLazy {
public:
    explicit SharedLazy(LazyDynamics f) : f_(std::move(f)) {}
    const Dynamics<double>& Force() {
        if (!value_) {
            value_ = f_();
            f_ = nullptr;
        }
        return value_;
    }

private:
    LazyDynamics f_;
    Dynamics<double> value_;
};

void CheckOrder(const char* operation, std::int32_t order) {
    if (order < 1)
        throw Corvanta::Base::Exception(std::string("The order of ") + operation +
                                        " must be at least 1, not " + FormatInt(order) + ".");
    // Every stage is an integral with a memo table of its own in each run;
    // a chain longer than this would take the memory before its first step.
    if (order > MaxChainOrder)
        throw Corvanta::Base::InvalidOperationException(
            std::string("The chain of ") + FormatInt(order) + " integrals of " + operation +
            " does not fit in memory.");
}

// The handle that StockRef makes.  It does not own what the place holds;
// its target is the place's computation once the place holds one, so that
// an operation over the handle reads a stored value of an integral without
// a call.
class StockRefFn final : public ComputationFn<double, Point> {
public:
    explicit StockRefFn(const Dynamics<double>* place) : place_(place) {}

    double Invoke(const Point& p) const override {
        const Fn* f = place_->Invoke().get();
        if (!f)
            throw Corvanta::Base::InvalidOperationException(
                "The stock was read before the place that refers to it held one.");
        return Dynamics<double>::InvokeFn(*f, p);
    }

    bool IsPure() const noexcept override {
        const Fn* f = Held();
        return f && f->IsPure();
    }

    const ComputationFn* Target() const noexcept override {
        const Fn* f = Held();
        return f ? f->Target() : this;
    }

private:
    using Fn = ComputationFn<double, Point>;

    // The place's computation; a handle held by the place it reads (or by
    // another handle's place) is not looked through, so that a place that
    // refers to itself reads as the endless loop it is rather than being
    // followed when the derivative is made.
    const Fn* Held() const noexcept {
        const Fn* f = place_->Invoke().get();
        if (!f || typeid(*f) == typeid(StockRefFn)) return nullptr;
        return f;
    }

    const Dynamics<double>* place_;
};

// The output of a chain of integrals that owns the chain's stages, each of
// which reads the one before it through a handle that does not own it: the
// stages then go one after the other when the chain goes, where stages that
// owned their predecessors would go in one recursion as deep as the chain.
// It reads as its output does.
class ChainFn final : public ComputationFn<double, Point> {
public:
    ChainFn(std::shared_ptr<const std::vector<Dynamics<double>>> stages, Dynamics<double> output)
        : stages_(std::move(stages)), output_(std::move(output)) {}

    double Invoke(const Point& p) const override {
        return Dynamics<double>::InvokeFn(*output_.Invoke(), p);
    }
    bool IsPure() const noexcept override { return output_.Invoke()->IsPure(); }
    const ComputationFn* Target() const noexcept override { return output_.Invoke()->Target(); }

private:
    std::shared_ptr<const std::vector<Dynamics<double>>> stages_;
    Dynamics<double> output_;
};

// The places of a chain's stages, which must not move once a stage refers to
// the one before it.
std::shared_ptr<std::vector<Dynamics<double>>> ChainStages(std::int32_t order) {
    auto stages = std::make_shared<std::vector<Dynamics<double>>>();
    stages->reserve(static_cast<std::size_t>(order));
    return stages;
}

}  // namespace

Dynamics<double> StockRef(const Dynamics<double>& place) {
    return Dynamics<double>(std::make_shared<const StockRefFn>(&place));
}

Dynamics<double> Integ(LazyDynamics derivative, Dynamics<double> init) {
    if (!derivative) ThrowNull("derivative");
    if (!init) ThrowNull("init");
    return NewInteg([d = std::move(derivative)](const Dynamics<double>&) { return d(); },
                    std::move(init));
}

Dynamics<double> SmoothNI(LazyDynamics input, LazyDynamics averagingTime, std::int32_t order,
                          Dynamics<double> init) {
    CheckOrder("SmoothNI", order);
    if (!input) ThrowNull("input");
    if (!averagingTime) ThrowNull("averagingTime");
    if (!init) ThrowNull("init");
    const double n = static_cast<double>(order);
    auto t = std::make_shared<SharedLazy>(std::move(averagingTime));
    const auto stages = ChainStages(order);
    // y0' = (x - y0) / (t / n); yk' = (y(k-1) - yk) / (t / n).
    stages->push_back(NewInteg(
        [x = std::move(input), t, n](const Dynamics<double>& self) {
            const Dynamics<double> xs = x();
            const Dynamics<double>& ts = t->Force();
            return (xs - self) / (ts / n);
        },
        init));
    for (std::int32_t k = 1; k < order; ++k) {
        const Dynamics<double>* previous = &stages->back();
        stages->push_back(NewInteg(
            [previous, t, n](const Dynamics<double>& self) {
                const Dynamics<double>& ts = t->Force();
                return (StockRef(*previous) - self) / (ts / n);
            },
            init));
    }
    Dynamics<double> output = StockRef(stages->back());
    return Dynamics<double>(std::make_shared<const ChainFn>(stages, std::move(output)));
}

Dynamics<double> DelayNI(LazyDynamics input, Dynamics<double> delayTime, std::int32_t order,
                         Dynamics<double> init) {
    CheckOrder("DelayNI", order);
    if (!input) ThrowNull("input");
    if (!delayTime) ThrowNull("delayTime");
    if (!init) ThrowNull("init");
    const Dynamics<double> share = delayTime / static_cast<double>(order);
    // Every stage starts in equilibrium with an inflow of init: (t / n) x init,
    // init invoked first.
    const Dynamics<double> stageInit([init, share](const Point& p) {
        const double i = init(p);
        const double s = share(p);
        return s * i;
    });
    const auto stages = ChainStages(order);
    // y0' = x - o0; yk' = o(k-1) - ok; ok = yk / (t / n).
    stages->push_back(NewInteg(
        [x = std::move(input), share](const Dynamics<double>& self) {
            const Dynamics<double> xs = x();
            return xs - self / share;
        },
        stageInit));
    for (std::int32_t k = 1; k < order; ++k) {
        const Dynamics<double>* previous = &stages->back();
        stages->push_back(NewInteg(
            [previous, share](const Dynamics<double>& self) {
                return StockRef(*previous) / share - self / share;
            },
            stageInit));
    }
    Dynamics<double> outflow = StockRef(stages->back()) / share;
    return Dynamics<double>(std::make_shared<const ChainFn>(stages, std::move(outflow)));
}

}  // namespace Simulation::Zelmora::SD
