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
// The translations in ascending key order, each key once.
template <class Key>
using OrderedTranslations = std::vector<std::pair<Key, TranslationOption>>;

// The keys are visited in the order of units (a repeated key again: its
// entry gives the stored translation); errors of a translation propagate
// out of the run.
template <class Key, class Less = std::less<Key>>
SimulationOf<OrderedTranslations<Key>> TranslateInOrder(
    std::vector<Key> units,
    std::type_identity_t<std::function<ITranslatorPtr<Key, Less>(const Key&)>> tr,
    std::type_identity_t<std::function<std::vector<Key>(const Key&)>> influence,
    std::type_identity_t<std::function<std::optional<Key>(const Key&)>> init,
    std::type_identity_t<std::function<std::optional<Key>(const Key&)>> parent) {
    auto functions =
        std::make_shared<const TranslationFunctions<Key, Less>>(TranslationFunctions<Key, Less>{
            std::move(tr), std::move(influence), std::move(init), std::move(parent)});
    auto keys = std::make_shared<const std::vector<Key>>(std::move(units));
    // The run's map and its result dictionary are filled in key order, each
    // key appended at the end of the tree: no search, and the nodes lie in
    // memory in the order in which they are read.  Worked out here, once.
    const Less less;
    auto order = std::make_shared<std::vector<std::size_t>>(Detail::StableKeyOrder(*keys, less));
    // Where each group of equal keys ends in `order`, and the keys once each.
    auto groupEnds = std::make_shared<std::vector<std::size_t>>();
    auto distinct = std::make_shared<std::vector<Key>>();
    for (std::size_t i = 0; i < order->size(); ++i)
        if (i + 1 == order->size() || less((*keys)[(*order)[i]], (*keys)[(*order)[i + 1]])) {
            groupEnds->push_back(i + 1);
            distinct->push_back((*keys)[(*order)[i]]);
        }
    return SimulationOf<OrderedTranslations<Key>>(
        [functions = std::move(functions), keys = std::move(keys),
         order = std::shared_ptr<const std::vector<std::size_t>>(std::move(order)),
         groupEnds = std::shared_ptr<const std::vector<std::size_t>>(std::move(groupEnds)),
         distinct = std::shared_ptr<const std::vector<Key>>(std::move(distinct))](
            const Simulation::Zelmora::Run& r) {
            const TranslationMap<Key, Less> map =
                TranslationMap<Key, Less>::ForRun(functions, distinct, r);
            std::vector<TranslationOption> translated;
            translated.reserve(keys->size());
            for (const Key& k : *keys) {
                TranslationOption o = map.Item(k)(r);
                Detail::PerformDoAction(o, r);
                translated.push_back(std::move(o));
            }
            // As with one insert_or_assign after another in the order of
            // units, a repeated key keeps its first occurrence and its last
            // translation.
            OrderedTranslations<Key> result;
            result.reserve(groupEnds->size());
            std::size_t first = 0;
            for (const std::size_t end : *groupEnds) {
                result.emplace_back((*keys)[(*order)[first]],
                                    std::move(translated[(*order)[end - 1]]));
                first = end;
            }
            return result;
        });
}

// The same translations as a dictionary.
template <class Key, class Less = std::less<Key>>
SimulationOf<Translations<Key, Less>> Translate(
    std::vector<Key> units,
    std::type_identity_t<std::function<ITranslatorPtr<Key, Less>(const Key&)>> tr,
    std::type_identity_t<std::function<std::vector<Key>(const Key&)>> influence,
    std::type_identity_t<std::function<std::optional<Key>(const Key&)>> init,
    std::type_identity_t<std::function<std::optional<Key>(const Key&)>> parent) {
    SimulationOf<OrderedTranslations<Key>> inOrder = TranslateInOrder<Key, Less>(
        std::move(units), std::move(tr), std::move(influence), std::move(init), std::move(parent));
    return SimulationOf<Translations<Key, Less>>(
        [inOrder = std::move(inOrder)](const Simulation::Zelmora::Run& r) {
            OrderedTranslations<Key> ordered = inOrder(r);
            Translations<Key, Less> result;
            for (auto& [key, option] : ordered)
                result.emplace_hint(result.end(), std::move(key), std::move(option));
            return result;
        });
}

}  // namespace TranslatorModule

}  // namespace Corvanta::Lang::Translations
