#pragma once
// The result sources of translated names: what charts, tables and panels
// find by name once a run has translated its model.  Only values that can be
// watched over time become result items (booleans as ints, ints, doubles,
// strings, the four statistics and the entities); every other translation,
// an absent one and an index set give the empty source of the name.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

Simulation::Zelmora::Results::ResultSource ResultSource(
    const std::string& name, const Translation& t,
    const Simulation::Zelmora::Results::ResultId& id);
// The same, the source taking the name and id over where it can.
Simulation::Zelmora::Results::ResultSource ResultSource(
    std::string&& name, const Translation& t, Simulation::Zelmora::Results::ResultId&& id);

}  // namespace TranslationModule

namespace TranslationOptionModule {

Simulation::Zelmora::Results::ResultSource ResultSource(
    const std::string& name, const TranslationOption& o,
    const Simulation::Zelmora::Results::ResultId& id);
// The same, the source taking the name and id over where it can.
Simulation::Zelmora::Results::ResultSource ResultSource(
    std::string&& name, const TranslationOption& o,
    Simulation::Zelmora::Results::ResultId&& id);

// The result set of a run's translations, in ascending key order; for every
// key its name is asked before its description.
// The translations are a dictionary or pairs of key and translation in key
// order.
template <class Translations, class Name, class Id>
Simulation::Zelmora::Results::ResultSetPtr Results(const Translations& translations, Name&& name,
                                                    Id&& id) {
    std::vector<Simulation::Zelmora::Results::ResultSource> sources;
    sources.reserve(translations.size());
    for (const auto& [key, option] : translations) {
        std::string n = name(key);
        Simulation::Zelmora::Results::ResultId d = id(key);
        sources.push_back(ResultSource(std::move(n), option, std::move(d)));
    }
    return Simulation::Zelmora::Results::ResultSetModule::Create(std::move(sources));
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
