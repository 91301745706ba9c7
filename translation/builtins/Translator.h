#pragma once
// The translator of a model: the simulation that, in every run, builds that
// run's translation map over the units, translates every unit in order, runs
// the do-actions that the model flags, and yields each unit's translation.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace Detail {
// Runs the do-action of an option in the run, if it has one.
void PerformDoAction(const TranslationOption& o, const Simulation::Zelmora::Run& r);
}  // namespace Detail

namespace TranslatorModule {

template <class Key, class Less = std::less<Key>>
using Translations = std::map<Key, TranslationOption, Less>;

// The keys are visited in the order of units (a repeated key again: its
// entry gives the stored translation); errors of a translation propagate
// out of the run.
template <class Key, class Less = std::less<Key>>
SimulationOf<Translations<Key, Less>> Translate(
    std::vector<Key> units,
    std::type_identity_t<std::function<ITranslatorPtr<Key, Less>(const Key&)>> tr,
    std::type_identity_t<std::function<std::vector<Key>(const Key&)>> influence,
    std::type_identity_t<std::function<std::optional<Key>(const Key&)>> init,
    std::type_identity_t<std::function<std::optional<Key>(const Key&)>> parent) {
    auto functions =
        std::make_shared<const TranslationFunctions<Key, Less>>(TranslationFunctions<Key, Less>{
            std::move(tr), std::move(influence), std::move(init), std::move(parent)});
    auto keys = std::make_shared<const std::vector<Key>>(std::move(units));
    return SimulationOf<Translations<Key, Less>>([functions = std::move(functions),
                                                  keys = std::move(keys)](
                                                     const Simulation::Zelmora::Run& r) {
        const TranslationMap<Key, Less> map = TranslationMap<Key, Less>::ForRun(functions, keys, r);
        // Collected in the order of units, then put into the map in key
        // order: appending at the end of the tree takes no search, and its
        // nodes lie in memory in the order in which they are read.  As with
        // one insert_or_assign after another, a repeated key keeps its first
        // occurrence and its last translation (the stable sort keeps them in
        // the order of units).
        std::vector<std::pair<Key, TranslationOption>> translated;
        translated.reserve(keys->size());
        for (const Key& k : *keys) {
            TranslationOption o = map.Item(k)(r);
            Detail::PerformDoAction(o, r);
            translated.emplace_back(k, std::move(o));
        }
        const Less less;
        std::stable_sort(translated.begin(), translated.end(),
                         [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
        Translations<Key, Less> result;
        for (std::size_t first = 0, last = 0; first < translated.size(); first = ++last) {
            while (last + 1 < translated.size() &&
                   !less(translated[first].first, translated[last + 1].first))
                ++last;
            result.emplace_hint(result.end(), std::move(translated[first].first),
                                std::move(translated[last].second));
        }
        return result;
    });
}

}  // namespace TranslatorModule

}  // namespace Corvanta::Lang::Translations
