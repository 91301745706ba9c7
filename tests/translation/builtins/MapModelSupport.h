#pragma once
// Models written directly as maps of named translations, as the language
// hands them to the translator: a translating function per name, the names
// that each name influences and the initial-value names, with a count of
// the translations made of each name.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Run.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/Translator.h"
#include "translation/values/TranslationOption.h"

namespace TranslationTests {

namespace MapModels {

namespace T = Corvanta::Lang::Translations;
namespace Z = Simulation::Zelmora;

using Key = std::string;
using Map = T::TranslationMap<Key>;
using Option = T::TranslationOption;
using Translate = std::function<Option(const Map&, const Z::Run&)>;

class FnTranslator final : public T::ITranslator<Key> {
public:
    explicit FnTranslator(Translate f) : f_(std::move(f)) {}
    T::SimulationOf<Option> GetTranslation(const Map& map) const override {
        return T::SimulationOf<Option>([f = f_, map](const Z::Run& r) { return f(map, r); });
    }

private:
    Translate f_;
};

// A model written as a map: a translator per name, the names each name
// influences and initial-value names, with a count of translations by name.
struct Model {
    std::map<Key, Translate> units;
    std::map<Key, std::vector<Key>> influence;
    std::map<Key, Key> init;
    // Counted under a lock: the runs of an experiment translate in parallel.
    struct Counts {
        std::mutex mutex;
        std::map<Key, int> byKey;
    };
    std::shared_ptr<Counts> translated = std::make_shared<Counts>();

    void Add(const Key& k, Translate f) {
        units[k] = [counts = translated, k, f = std::move(f)](const Map& m, const Z::Run& r) {
            {
                std::lock_guard lock(counts->mutex);
                ++counts->byKey[k];
            }
            return f(m, r);
        };
    }
    std::map<Key, int> Translated() const {
        std::lock_guard lock(translated->mutex);
        return translated->byKey;
    }
    T::SimulationOf<T::TranslatorModule::Translations<Key>> Translator(
        std::vector<Key> order) const {
        auto fs = std::make_shared<const std::map<Key, Translate>>(units);
        return T::TranslatorModule::Translate<Key>(
            std::move(order),
            [fs](const Key& k) -> T::ITranslatorPtr<Key> {
                return std::make_shared<FnTranslator>(fs->at(k));
            },
            [inf = influence](const Key& k) {
                auto it = inf.find(k);
                return it == inf.end() ? std::vector<Key>{} : it->second;
            },
            [in = init](const Key& k) -> std::optional<Key> {
                auto it = in.find(k);
                if (it == in.end()) return std::nullopt;
                return it->second;
            },
            [](const Key&) -> std::optional<Key> { return std::nullopt; });
    }
};

inline Translate Constant(Option o) {
    return [o](const Map&, const Z::Run&) { return o; };
}
// The translation of another name, as it is.
inline Translate Read(Key k) {
    return [k](const Map& m, const Z::Run& r) { return m.Item(k)(r); };
}

}  // namespace MapModels

}  // namespace TranslationTests
