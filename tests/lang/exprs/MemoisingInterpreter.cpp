/*
 * Adapts equation units to the translation map and evaluates them inside simulation runs.
 * UnitFunctions tells the map how to translate a unit, which units it influences and what its
 * initial twin is; UnitTranslator does the translating against whichever map it is handed.
 * Interpreter fixes its key list with Closure on construction and builds a new map on each call.
 * Trajectories takes another path: it hands the whole system to TranslatorModule::Translate and
 * samples the chosen items with ValueAt.
 */
#include "tests/lang/exprs/MemoisingInterpreter.h"

#include <optional>
#include <set>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationComp.h"

namespace Corvanta::Lang::Exprs::Testing {

namespace {

namespace T = Translations;
namespace Z = Simulation::Zelmora;

// Holds the unit but not a map: the map comes with each GetTranslation call, so one unit can be
// translated again under a derived map that binds an index differently.
class UnitTranslator final : public T::ITranslator<Key> {
public:
    explicit UnitTranslator(Key unit) : unit_(unit) {}
    Terms::TranslationSim GetTranslation(const UnitMap& map) const override {
        auto lookup = std::make_shared<const MapLookup>(map);
        Terms::TranslationSim t = GetUnitTranslation(*unit_, *lookup);
        // The look-up lives as long as the computation built over it.
        return Terms::TranslationSim([lookup, t](const Z::Run& r) { return t(r); });
    }

private:
    Key unit_;
};

std::vector<Key> Enumerated(const Computations::CompUnitEnumeration& set) {
    std::vector<Key> units;
    auto e = set.GetEnumerator();
    while (e->MoveNext()) units.push_back(e->Current());
    return units;
}

}  // namespace

std::shared_ptr<const T::TranslationFunctions<Key>> UnitFunctions() {
    // The last two functions have the same signature, so exchanging them would still compile; keep
    // the order of twin, then parent.
    return std::make_shared<const T::TranslationFunctions<Key>>(T::TranslationFunctions<Key>{
        [](const Key& u) -> T::ITranslatorPtr<Key> { return std::make_shared<UnitTranslator>(u); },
        [](const Key& u) { return Enumerated(u->Outputs()); },
        [](const Key& u) -> std::optional<Key> {
            // A unit may have no twin or be its own. Both give nullopt, so the map is not sent
            // from a unit to itself.
            Key twin = u->InitialOrNull();
            if (twin && twin != u) return twin;
            return std::nullopt;
        },
        [](const Key&) -> std::optional<Key> { return std::nullopt; }});
}

// Walks the units with an explicit stack, so the result is in order of visit, not of dependency.
// The last root is popped first: roots {a, b} give a list that begins with b.
std::vector<Key> Closure(const std::vector<Key>& roots) {
    std::set<Key> seen;
    std::vector<Key> order, pending(roots.begin(), roots.end());
    auto push = [&](const Computations::CompUnitEnumeration& set) {
        for (Key u : Enumerated(set)) pending.push_back(u);
    };
    while (!pending.empty()) {
        Key u = pending.back();
        pending.pop_back();
        // Twins and owners are pushed unchecked, so nulls are dropped here. The insertion into
        // `seen` also ends cycles, such as units that read each other.
        if (!u || !seen.insert(u).second) continue;
        order.push_back(u);
        push(u->Inputs());
        push(u->Children());
        pending.push_back(u->InitialOrNull());
        pending.push_back(u->InitialOwner());
    }
    return order;
}

std::vector<Key> UnitsOf(const Computations::CompSystem& system) {
    return Enumerated(system.Units());
}

// `roots_` is declared before `units_` and so is initialised first; Closure must read the member,
// since the parameter has been moved from by then.
Interpreter::Interpreter(std::vector<Key> roots)
    : roots_(std::move(roots)),
      functions_(UnitFunctions()),
      units_(std::make_shared<const std::vector<Key>>(Closure(roots_))) {}

std::vector<T::TranslationOption> Interpreter::Translate(const Z::Run& run) const {
    const UnitMap map = UnitMap::ForRun(functions_, units_, run);
    std::vector<T::TranslationOption> out;
    for (Key k : roots_) out.push_back(map.Item(k)(run));
    return out;
}

std::vector<T::TranslationOption> Interpreter::Run(const Z::Run& run) const {
    const UnitMap map = UnitMap::ForRun(functions_, units_, run);
    std::vector<T::TranslationOption> out;
    for (Key k : roots_) {
        // Each root's action is performed before the next root is evaluated, so effects follow the
        // order of `roots_`.
        out.push_back(map.Item(k)(run));
        T::Detail::PerformDoAction(out.back(), run);
    }
    // The eventive itself does nothing. It comes after the loop so that every root's action has
    // been performed before the run is taken to its stop time.
    Z::EventiveModule::RunInStopTime(Z::Eventive<Z::Unit>::From(Z::Unit{}))(run);
    return out;
}

double ValueAt(const T::TranslationOption& o, const Z::Point& p) {
    const auto& comp = o.Item().Comp();
    // A constant ignores the point. An integer one is read as std::int32_t and widened on return;
    // any other is read as a double.
    if (comp.IsConstTranslation()) {
        if (o.Item().IsIntTranslation()) return comp.Value().ItemAs<std::int32_t>();
        return comp.Value().ItemAs<double>();
    }
    if (!comp.IsDynamicsTranslation()) throw Base::InvalidOperationException();
    return comp.Value().ItemAs<T::DynamicsOf<double>>()(p);
}

std::vector<std::vector<double>> Trajectories(const Computations::CompSystem& system,
                                              const std::vector<TrajectoryItem>& items,
                                              Z::Method method, double dt, double stop) {
    const auto f = UnitFunctions();
    auto translate = T::TranslatorModule::Translate<Key>(UnitsOf(system), f->tr, f->influence,
                                                         f->init, f->parent);
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = stop;
    specs.DT = dt;
    specs.Method = method;
    using Result = std::vector<std::vector<double>>;
    T::SimulationOf<Result> run([translate, items](const Z::Run& r) {
        const auto translations = translate(r);
        Result out;
        for (const TrajectoryItem& item : items) {
            T::TranslationOption o = translations.at(item.unit);
            // The default index of -1 leaves the option of the whole unit; 0 or more narrows it to
            // one element before any value is read.
            if (item.index >= 0)
                o = T::TranslationOptionModule::Nths(
                    o, {T::TranslationOptionModule::FromInt(item.index)});
            auto& values = out.emplace_back();
            // All items are sampled at the same points, so the rows have equal length and follow
            // the order of `items`.
            for (const Z::Point& p : r.IntegPoints()) values.push_back(ValueAt(o, p));
        }
        return out;
    });
    return Z::SimulationModule::RunBySeriesIndex(1, 0, specs, run);
}

}  // namespace Corvanta::Lang::Exprs::Testing
