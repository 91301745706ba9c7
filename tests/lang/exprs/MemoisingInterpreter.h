#pragma once
// A run of equation-written units through the interpreter's memoising
// translation map: every unit that the roots read (inputs, children, twins
// and their owners) is a key of one map per run, so that a unit is
// translated once per run as the interpreter does.
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "lang/computations/CompUnit.h"
#include "lang/exprs/CompExprs.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/Translator.h"

namespace Corvanta::Lang::Exprs::Testing {

using Key = Computations::CompUnit*;
using UnitMap = Translations::TranslationMap<Key>;

// The terms' view of one run's map.
class MapLookup final : public Terms::TranslationLookup {
public:
    explicit MapLookup(UnitMap map) : map_(std::move(map)) {}
    Terms::TranslationSim Find(Computations::CompUnit& unit) const override {
        return map_.Item(&unit);
    }

private:
    UnitMap map_;
};

class UnitTranslator final : public Translations::ITranslator<Key> {
public:
    explicit UnitTranslator(Key unit) : unit_(unit) {}
    Terms::TranslationSim GetTranslation(const UnitMap& map) const override {
        auto lookup = std::make_shared<const MapLookup>(map);
        Terms::TranslationSim t = GetUnitTranslation(*unit_, *lookup);
        // The look-up lives as long as the computation built over it.
        return Terms::TranslationSim(
            [lookup, t](const Simulation::Zelmora::Run& r) { return t(r); });
    }

private:
    Key unit_;
};

inline std::vector<Key> Closure(const std::vector<Key>& roots) {
    std::set<Key> seen;
    std::vector<Key> order, pending(roots.begin(), roots.end());
    auto push = [&](const Computations::CompUnitEnumeration& set) {
        auto e = set.GetEnumerator();
        while (e->MoveNext()) pending.push_back(e->Current());
    };
    while (!pending.empty()) {
        Key u = pending.back();
        pending.pop_back();
        if (!u || !seen.insert(u).second) continue;
        order.push_back(u);
        push(u->Inputs());
        push(u->Children());
        pending.push_back(u->InitialOrNull());
        pending.push_back(u->InitialOwner());
    }
    return order;
}

// The options of the roots in one run, through one map.
class Interpreter {
public:
    explicit Interpreter(std::vector<Key> roots) : roots_(std::move(roots)) {
        functions_ = std::make_shared<const Translations::TranslationFunctions<Key>>(
            Translations::TranslationFunctions<Key>{
                [](const Key& k) { return std::make_shared<const UnitTranslator>(k); },
                [](const Key&) { return std::vector<Key>{}; },
                [](const Key&) { return std::optional<Key>{}; },
                [](const Key&) { return std::optional<Key>{}; }});
        units_ = std::make_shared<const std::vector<Key>>(Closure(roots_));
    }
    std::vector<Translations::TranslationOption> Translate(
        const Simulation::Zelmora::Run& run) const {
        const UnitMap map = UnitMap::ForRun(functions_, units_, run);
        std::vector<Translations::TranslationOption> out;
        for (Key k : roots_) out.push_back(map.Item(k)(run));
        return out;
    }
    // Translates, performs the roots' do-actions, and runs the events to
    // the stop time.
    std::vector<Translations::TranslationOption> Run(const Simulation::Zelmora::Run& run) const {
        const UnitMap map = UnitMap::ForRun(functions_, units_, run);
        std::vector<Translations::TranslationOption> out;
        for (Key k : roots_) {
            out.push_back(map.Item(k)(run));
            Translations::Detail::PerformDoAction(out.back(), run);
        }
        namespace Z = Simulation::Zelmora;
        Z::EventiveModule::RunInStopTime(Z::Eventive<Z::Unit>::From(Z::Unit{}))(run);
        return out;
    }

private:
    std::vector<Key> roots_;
    std::shared_ptr<const Translations::TranslationFunctions<Key>> functions_;
    std::shared_ptr<const std::vector<Key>> units_;
};

}  // namespace Corvanta::Lang::Exprs::Testing
