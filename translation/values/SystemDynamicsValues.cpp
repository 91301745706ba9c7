#include "translation/values/SystemDynamicsValues.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SD.h"

namespace Corvanta::Lang::Translations::TranslationValueModule {

namespace {

namespace Z = Simulation::Zelmora;

// The deferred argument's translation, taken as an item at its first use in
// the run and held until the run goes.  A derivative that reads its own
// stock refers back to the integral that holds it; the run, which every
// integral belongs to, ends that cycle by releasing the held translation.
class RunHeldDynamics final : public Z::IRunReleasable,
                              public std::enable_shared_from_this<RunHeldDynamics> {
public:
    explicit RunHeldDynamics(DeferredValue a) : a_(std::move(a)) {}

    const DynamicsOf<double>& Get(const Z::Run& run) {
        if (value_) {
            if (runId_ != run.UniqueId)
                throw Corvanta::Base::InvalidOperationException(
                    "The argument of a system-dynamics function is read in another run.");
            return *value_;
        }
        return Fill(run);
    }

    // The run holds this object while it calls, so dropping the translation
    // (and with it, perhaps, the integral that owns this object) is safe.
    void ReleaseWithRun() noexcept override { value_.reset(); }

private:
    const DynamicsOf<double>& Fill(const Z::Run& run) {
        if (filling_)
            throw Corvanta::Base::InvalidOperationException(
                "The argument of a system-dynamics function demands its own value while it is "
                "being translated.");
        filling_ = true;
        try {
            auto d = toItemAs<DynamicsOf<double>>(a_(run));
            filling_ = false;
            value_.emplace(std::move(d));
            runId_ = run.UniqueId;
            run.ReleaseWithRun(weak_from_this());
            return *value_;
        } catch (...) {
            filling_ = false;
            throw;
        }
    }

    DeferredValue a_;
    std::optional<DynamicsOf<double>> value_;
    std::uint64_t runId_ = 0;
    bool filling_ = false;
};

// The deferred argument as the dynamics that the kernel receives lazily:
// its translation, held for the run, then evaluated at each point.
Z::SD::LazyDynamics Adapt(DeferredValue a) {
    return [a = std::move(a)]() -> DynamicsOf<double> {
        auto held = std::make_shared<RunHeldDynamics>(a);
        return DynamicsOf<double>([held](const Z::Point& p) { return held->Get(*p.Run)(p); });
    };
}

// The order of a chain of stages: below 1 there is no first stage to index.
// The kernel refuses it with an error of its own; the language reports it
// as an index out of range, before anything is built.
void CheckOrder(std::int32_t n) {
    if (n < 1) throw Corvanta::Base::IndexOutOfRangeException();
}

}  // namespace

TranslationValue integ(DeferredValue diff, const TranslationValue& init) {
    auto derivative = Adapt(std::move(diff));
    const auto& i = toItemAs<DynamicsOf<double>>(init);
    return TranslationValue::NewTranslationItem(Z::SD::Integ(std::move(derivative), i));
}

TranslationValue smoothN(DeferredValue input, DeferredValue delayTime, std::int32_t n,
                         const TranslationValue& init) {
    auto in = Adapt(std::move(input));
    auto dt = Adapt(std::move(delayTime));
    const auto& i = toItemAs<DynamicsOf<double>>(init);
    CheckOrder(n);
    return TranslationValue::NewTranslationItem(Z::SD::SmoothNI(std::move(in), std::move(dt), n, i));
}

TranslationValue delayN(DeferredValue input, const TranslationValue& delayTime, std::int32_t n,
                        const TranslationValue& init) {
    auto in = Adapt(std::move(input));
    const auto& dt = toItemAs<DynamicsOf<double>>(delayTime);
    const auto& i = toItemAs<DynamicsOf<double>>(init);
    CheckOrder(n);
    return TranslationValue::NewTranslationItem(Z::SD::DelayNI(std::move(in), dt, n, i));
}

}  // namespace Corvanta::Lang::Translations::TranslationValueModule
