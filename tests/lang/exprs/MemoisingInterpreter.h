#pragma once
// Runs of equation-written units through the interpreter's memoising
// translation map: every unit is a key of one map per run, so that a unit is
// translated once per run as the interpreter does; a unit's readers are the
// units that it influences and its initial twin the key of its initial
// value, so arrays re-translate what reads their index units.
#include <cstdint>
#include <memory>
#include <vector>

#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/exprs/CompExprs.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Specs.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/Translator.h"

namespace Corvanta::Lang::Exprs::Testing {

using Key = Computations::CompUnit*;
using UnitMap = Translations::TranslationMap<Key>;

// The terms' view of one run's map; arrays bind their index units in maps
// derived from it.
class MapLookup final : public Terms::TranslationLookup {
public:
    explicit MapLookup(UnitMap map) : map_(std::move(map)) {}
    Terms::TranslationSim Find(Computations::CompUnit& unit) const override {
        return map_.Item(&unit);
    }
    Terms::TranslationSim Arr(Computations::CompUnit& element,
                              const std::vector<Computations::CompUnit*>& indices) const override {
        return map_.Arr(&element, indices);
    }

private:
    UnitMap map_;
};

// The map's functions over units: each unit's translator, the units that
// read it, and its initial twin when that is another unit.
std::shared_ptr<const Translations::TranslationFunctions<Key>> UnitFunctions();

// The roots and every unit that they read (inputs, children, twins and
// their owners), each once.
std::vector<Key> Closure(const std::vector<Key>& roots);

// Every unit of the system, in its order.
std::vector<Key> UnitsOf(const Computations::CompSystem& system);

// The options of the roots in one run, through one map over their closure.
class Interpreter {
public:
    explicit Interpreter(std::vector<Key> roots);
    std::vector<Translations::TranslationOption> Translate(
        const Simulation::Zelmora::Run& run) const;
    // Translates, performs the roots' do-actions, and runs the events to
    // the stop time.
    std::vector<Translations::TranslationOption> Run(const Simulation::Zelmora::Run& run) const;

private:
    std::vector<Key> roots_;
    std::shared_ptr<const Translations::TranslationFunctions<Key>> functions_;
    std::shared_ptr<const std::vector<Key>> units_;
};

// The value at the point of a constant or dynamics scalar translation;
// InvalidOperationException for another kind.
double ValueAt(const Translations::TranslationOption& o, const Simulation::Zelmora::Point& p);

// A unit, or the element `index` of an array unit.
struct TrajectoryItem {
    Key unit;
    std::int32_t index = -1;
};

// The values of the items at the integration times of one run from time 0
// to `stop`, every unit of the system translated in order through one
// memoising map with the do-actions performed, as the model's translator
// does.
std::vector<std::vector<double>> Trajectories(const Computations::CompSystem& system,
                                              const std::vector<TrajectoryItem>& items,
                                              Simulation::Zelmora::Method method, double dt,
                                              double stop);

}  // namespace Corvanta::Lang::Exprs::Testing
