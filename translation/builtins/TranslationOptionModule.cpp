/*
 * Builds and inspects options of translations, the values that built-in operations take and give.
 * The lifting templates in the header rest on these functions: IsSome decides whether a worker
 * runs, Get unwraps its operands, GetAll does both for an array, and SomeInRun or NoneInRun wraps
 * what belongs to a run. Here an index counts as not present, just like None, so it has to be
 * asked for through ToIndex. Functions that return references give either shared constants or a
 * view into their argument.
 */
#include "translation/builtins/TranslationOptionModule.h"

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/KindChecks.h"
#include "translation/computations/TranslationCompModule.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

const Translation& Time() { return TimeTranslations::Time(); }
const Translation& StartTime() { return TimeTranslations::StartTime(); }
const Translation& StopTime() { return TimeTranslations::StopTime(); }
const Translation& RunIndex() { return TimeTranslations::RunIndex(); }
const Translation& RunCount() { return TimeTranslations::RunCount(); }

const Translation& DT() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const Translation dt = Translation::NewDoubleTranslation(
        TranslationComp::OfItem<CompKind::Parameter, double>(Simulation::Zelmora::ParameterModule::DT()));
    return dt;
}

Translation FromRange(const Translation& low, const Translation& high) {
    namespace TC = TranslationCompModule;
    namespace TV = TranslationValueModule;
    // Each bound goes through an int computation and then a constant one before its item is read;
    // low comes first, so its error wins when both fail.
    auto bound = [](const Translation& t) {
        const TranslationComp c = ToInt(t);
        const TranslationValue v = TC::toConst(c);
        return TV::toItemAs<std::int32_t>(v);
    };
    const std::int32_t l = bound(low);
    const std::int32_t h = bound(high);
    return Translation::NewEnumTranslation(EnumTranslation::NewRangeTranslation(
        TranslationValue::NewTranslationItem(std::pair<std::int32_t, std::int32_t>{l, h})));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

const TranslationOption& None() { return TranslationOption::NoneTranslation(); }

bool IsSome(const TranslationOption& o) noexcept { return o.IsSomeTranslation(); }

const Translation& Get(const TranslationOption& o) {
    // An index throws here too, not just None. The result refers into o and must not outlive it.
    if (!o.IsSomeTranslation()) throw Corvanta::Base::Exception("Expected some translation.");
    return o.Item();
}

const Translation& ToIndex(const TranslationOption& o) {
    if (!o.IsIndexTranslation()) throw Corvanta::Base::Exception("Expected to see index.");
    return o.Item();
}

TranslationOption FromIndex(const TranslationOption& o) {
    // An index gives None as well, so applying this twice to Some t loses t.
    if (!o.IsSomeTranslation()) return None();
    return TranslationOption::NewIndexTranslation(o.Item());
}

namespace {

template <class T>
TranslationOption Literal(T x) {
    // FromInt(3) becomes Some of a value translation whose Const item is the int 3.
    return TranslationOption::NewSomeTranslation(
        Translation::NewValueTranslation(TranslationComp::OfItem<CompKind::Const, T>(std::move(x))));
}

}  // namespace

TranslationOption FromBoolean(bool x) { return Literal<bool>(x); }
TranslationOption FromString(std::string x) { return Literal<std::string>(std::move(x)); }
TranslationOption FromInt(std::int32_t x) { return Literal<std::int32_t>(x); }
TranslationOption FromDouble(double x) { return Literal<double>(x); }
TranslationOption FromIntSamplingStats(Simulation::Zelmora::SamplingStats<std::int32_t> x) {
    return Literal(std::move(x));
}
TranslationOption FromDoubleSamplingStats(Simulation::Zelmora::SamplingStats<double> x) {
    return Literal(std::move(x));
}
TranslationOption FromIntTimingStats(Simulation::Zelmora::TimingStats<std::int32_t> x) {
    return Literal(std::move(x));
}
TranslationOption FromDoubleTimingStats(Simulation::Zelmora::TimingStats<double> x) {
    return Literal(std::move(x));
}

TranslationOption FromRange(const TranslationOption& low, const TranslationOption& high) {
    // Lift gives None unless both bounds are Some, so the bounds are converted only when both are
    // present.
    return Lift([](const Translation& l, const Translation& h) { return TranslationModule::FromRange(l, h); }, low,
                high);
}

const TranslationOption& Time() { return TimeTranslations::TimeOption(); }
const TranslationOption& StartTime() { return TimeTranslations::StartTimeOption(); }
const TranslationOption& StopTime() { return TimeTranslations::StopTimeOption(); }
const TranslationOption& RunIndex() { return TimeTranslations::RunIndexOption(); }
const TranslationOption& RunCount() { return TimeTranslations::RunCountOption(); }
const TranslationOption& DT() {
    // The qualified name is needed: a plain DT() would call this function again.
    static const TranslationOption dt = TranslationOption::NewSomeTranslation(TranslationModule::DT());
    return dt;
}

std::optional<std::vector<Translation>> GetAll(const std::vector<TranslationOption>& os) {
    std::vector<Translation> ts;
    ts.reserve(os.size());
    for (const auto& o : os) {
        // One None or index element discards the whole array, while an empty array gives an empty
        // vector, not nullopt, so LiftArray still calls its worker.
        if (!o.IsSomeTranslation()) return std::nullopt;
        ts.push_back(o.Item());
    }
    return ts;
}

SimulationOf<TranslationOption> SomeInRun(SimulationOf<Translation> t) {
    return Simulation::Zelmora::SimulationModule::Map(
        [](Translation x) { return TranslationOption::NewSomeTranslation(std::move(x)); }, std::move(t));
}

SimulationOf<TranslationOption> NoneInRun() {
    // One simulation serves all callers, each getting a copy.
    static const SimulationOf<TranslationOption> none = SimulationOf<TranslationOption>::From(None());
    return none;
}

SimulationOf<Translation> Defaulting(SimulationOf<TranslationOption> operand, Translation constant) {
    // The lambda owns the constant because it runs after this call has returned. With constant 7,
    // Some 3 gives 3, while None or an index gives 7.
    return Simulation::Zelmora::SimulationModule::Map(
        [constant = std::move(constant)](TranslationOption o) { return o.IsSomeTranslation() ? o.Item() : constant; },
        std::move(operand));
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
