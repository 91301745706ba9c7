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

// The items of a value of one type, as dynamics at the current time point.
template <class T>
R::ResultSource ValueSource(const std::string& name, const TranslationComp& c,
                            const R::ResultId& id) {
    return TranslationCompModule::resultSource<T>(
        name, c, id, [](const std::string& n, const DynamicsOf<T>& d, const R::ResultId& rid) {
            return R::ResultSourceExtensions::From(n, d, rid);
        });
}

}  // namespace

namespace TranslationModule {

R::ResultSource ResultSource(const std::string& name, const Translation& t, const R::ResultId& id) {
    using Tags = Translation::Tags;
    switch (t.TagOf()) {
        case Tags::BooleanTranslation:
            // Published as 1 and 0, which charts and tables can show.
            return ValueSource<std::int32_t>(name, ToInt(t), id);
        case Tags::StringTranslation:
            return ValueSource<std::string>(name, t.Comp(), id);
        case Tags::IntTranslation:
            return ValueSource<std::int32_t>(name, t.Comp(), id);
        case Tags::DoubleTranslation:
            return ValueSource<double>(name, t.Comp(), id);
        case Tags::IntSamplingStatsTranslation:
            return ValueSource<Z::SamplingStats<std::int32_t>>(name, t.Comp(), id);
        case Tags::DoubleSamplingStatsTranslation:
            return ValueSource<Z::SamplingStats<double>>(name, t.Comp(), id);
        case Tags::IntTimingStatsTranslation:
            return ValueSource<Z::TimingStats<std::int32_t>>(name, t.Comp(), id);
        case Tags::DoubleTimingStatsTranslation:
            return ValueSource<Z::TimingStats<double>>(name, t.Comp(), id);
        case Tags::EntityTranslation:
            return EntityTranslationModule::resultSource(name, t.Entity(), id);
        default:
            return R::ResultSourceModule::Empty(name, id);
    }
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

R::ResultSource ResultSource(const std::string& name, const TranslationOption& o,
                             const R::ResultId& id) {
    if (!o.IsSomeTranslation()) return R::ResultSourceModule::Empty(name, id);
    return TranslationModule::ResultSource(name, o.Item(), id);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
