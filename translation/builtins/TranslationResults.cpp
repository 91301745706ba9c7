#include "translation/builtins/TranslationResults.h"

#include <cstdint>

#include "simulation/Simulation.Zelmora.Results/ResultSourceExtensions.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/KindChecks.h"
#include "translation/computations/CompOf.h"

namespace Corvanta::Lang::Translations {

namespace {

namespace R = Simulation::Zelmora::Results;
namespace Z = Simulation::Zelmora;

// The name and id a source may take over: the caller's own, moved into the
// item of a single value (which is made from the very name and id passed
// down); the elements of an array get names of their own and copy.
struct Sink {
    std::string* name = nullptr;
    R::ResultId* id = nullptr;
};

// The items of a value of one type, as dynamics at the current time point.
template <class T>
R::ResultSource ValueSource(const std::string& name, const TranslationComp& c,
                            const R::ResultId& id, Sink sink) {
    return TranslationCompModule::resultSource<T>(
        name, c, id, [sink](const std::string& n, const DynamicsOf<T>& d, const R::ResultId& rid) {
            if (&n == sink.name && &rid == sink.id)
                return R::ResultSourceExtensions::From(std::move(*sink.name), d,
                                                       std::move(*sink.id));
            return R::ResultSourceExtensions::From(n, d, rid);
        });
}

// A source with no value, taking the name and id over when the sink holds them.
R::ResultSource EmptyOf(const std::string& name, const R::ResultId& id, Sink sink) {
    if (sink.name) return R::ResultSourceModule::Empty(std::move(*sink.name), std::move(*sink.id));
    return R::ResultSourceModule::Empty(name, id);
}

R::ResultSource SourceOf(const std::string& name, const Translation& t, const R::ResultId& id,
                         Sink sink) {
    using Tags = Translation::Tags;
    switch (t.TagOf()) {
        case Tags::BooleanTranslation:
            // Published as 1 and 0, which charts and tables can show.
            return ValueSource<std::int32_t>(name, TranslationModule::ToInt(t), id, sink);
        case Tags::StringTranslation:
            return ValueSource<std::string>(name, t.Comp(), id, sink);
        case Tags::IntTranslation:
            return ValueSource<std::int32_t>(name, t.Comp(), id, sink);
        case Tags::DoubleTranslation:
            return ValueSource<double>(name, t.Comp(), id, sink);
        case Tags::IntSamplingStatsTranslation:
            return ValueSource<Z::SamplingStats<std::int32_t>>(name, t.Comp(), id, sink);
        case Tags::DoubleSamplingStatsTranslation:
            return ValueSource<Z::SamplingStats<double>>(name, t.Comp(), id, sink);
        case Tags::IntTimingStatsTranslation:
            return ValueSource<Z::TimingStats<std::int32_t>>(name, t.Comp(), id, sink);
        case Tags::DoubleTimingStatsTranslation:
            return ValueSource<Z::TimingStats<double>>(name, t.Comp(), id, sink);
        case Tags::EntityTranslation:
            return EntityTranslationModule::resultSource(name, t.Entity(), id);
        default:
            return EmptyOf(name, id, sink);
    }
}

R::ResultSource OptionSourceOf(const std::string& name, const TranslationOption& o,
                               const R::ResultId& id, Sink sink) {
    if (!o.IsSomeTranslation()) return EmptyOf(name, id, sink);
    return SourceOf(name, o.Item(), id, sink);
}

}  // namespace

namespace TranslationModule {

R::ResultSource ResultSource(const std::string& name, const Translation& t, const R::ResultId& id) {
    return SourceOf(name, t, id, {});
}

R::ResultSource ResultSource(std::string&& name, const Translation& t, R::ResultId&& id) {
    return SourceOf(name, t, id, {&name, &id});
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

R::ResultSource ResultSource(const std::string& name, const TranslationOption& o,
                             const R::ResultId& id) {
    return OptionSourceOf(name, o, id, {});
}

R::ResultSource ResultSource(std::string&& name, const TranslationOption& o, R::ResultId&& id) {
    return OptionSourceOf(name, o, id, {&name, &id});
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
