#include "lang/application/CompTranslator.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/exprs/CompExprs.h"
#include "lang/terms/CompTerm.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/InitialAndConditional.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/builtins/TranslationResults.h"
#include "translation/builtins/Translator.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Application {

namespace {

namespace C = Computations;
namespace E = Exprs;
namespace TR = Translations;
namespace TO = Translations::TranslationOptionModule;
namespace Z = ::Simulation::Zelmora;
using Terms::TranslationSim;
using TR::TranslationOption;

struct Plan;
struct PlanUnit;

// A unit of the plan as the maps hold it.  Its creation number travels with
// it, so that ordering keys (the maps and the result set go by creation)
// compares two numbers in hand instead of reading two units from all over
// the plan.
struct Key {
    std::int64_t number = 0;
    const PlanUnit* unit = nullptr;

    const PlanUnit* operator->() const noexcept { return unit; }
    explicit operator bool() const noexcept { return unit != nullptr; }
    // The key's text in the map's messages (a cycle of definitions).
    const std::string& ToString() const noexcept;
};
struct KeyLess {
    bool operator()(const Key& a, const Key& b) const noexcept { return a.number < b.number; }
};
using Map = TR::TranslationMap<Key, KeyLess>;

// Translates one unit of the plan in a map of a run.
class PlanTranslator final : public TR::ITranslator<Key, KeyLess> {
public:
    PlanTranslator() = default;
    PlanTranslator(const Plan& plan, Key key) : plan_(&plan), key_(key) {}

    TranslationSim GetTranslation(const Map& map) const override;

private:
    const Plan* plan_ = nullptr;
    Key key_;
};

// What a run knows of one unit: copied from the graph when Translate is
// called, never read from the graph again.
// What a run reads of every unit comes first, the texts (read for the
// result set) after them.
struct PlanUnit {
    std::int64_t number = 0;
    E::CompExprPtr expr;
    // Handed to the maps as a pointer that shares the plan's ownership.
    PlanTranslator translator;
    // An initial twin reads its owner's translation when `reuseOwner`.
    Key owner;
    bool twin = false;
    bool reuseOwner = false;
    // What the translations of other units ask of this one.
    bool hasExpr = false;
    C::CompSignal signal;
    Key initial;
    Key parent;
    // The units it influences: a range of the plan's `influence`.
    std::size_t influenceAt = 0;
    std::size_t influenceCount = 0;
    std::string text;
    std::string encodedName;
};

const std::string& Key::ToString() const noexcept {
    return unit->text;
}

struct Plan {
    // A deque keeps the entries in place while the closure grows.
    std::deque<PlanUnit> units;
    std::unordered_map<const C::CompUnit*, Key> byAddress;
    std::vector<Key> presented;
    // The influence of every unit, one range after another.
    std::vector<Key> influence;
};

// The translations of units as the terms of one map read them.  Terms find
// units by their address: the address is only looked up in the plan, never
// followed, so a unit that the model has dropped since is still found as
// it was.  One look-up serves every unit translated in one map, and it
// lives as long as the run that uses it, since what the terms build from it
// may keep it.
class PlanLookup final : public Terms::TranslationLookup,
                         public Z::IRunReleasable,
                         public std::enable_shared_from_this<PlanLookup> {
public:
    PlanLookup(const Plan& plan, Map map) : plan_(plan), map_(std::move(map)) {}

    TranslationSim Find(C::CompUnit& unit) const override { return Find(KeyOf(unit)); }
    TranslationSim Arr(C::CompUnit& element,
                       const std::vector<C::CompUnit*>& indices) const override {
        std::vector<Key> keys;
        for (C::CompUnit* index : indices) keys.push_back(KeyOf(*index));
        return MapOrFail().Arr(KeyOf(element), std::move(keys));
    }
    TranslationSim Find(Key key) const { return MapOrFail().Item(key); }
    bool HasExpr(const C::CompUnit& unit) const override { return KeyOf(unit)->hasExpr; }
    C::CompSignal SignalOf(const C::CompUnit& unit) const override {
        return KeyOf(unit)->signal;
    }

    Key KeyOf(const C::CompUnit& unit) const {
        const auto it = plan_.byAddress.find(&unit);
        if (it == plan_.byAddress.end()) throw Base::KeyNotFoundException();
        return it->second;
    }
    Map MapOrFail() const {
        std::optional<Map> map;
        {
            std::lock_guard<std::mutex> guard(lock_);
            map = map_;
        }
        if (!map) throw Base::InvalidOperationException("The run of the translation has ended.");
        return *map;
    }

    // Keeps the look-up until the run goes.
    void Pin(const Z::Run& run) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (self_ || !map_) return;
            self_ = shared_from_this();
        }
        run.ReleaseWithRun(weak_from_this());
    }

    void ReleaseWithRun() noexcept override {
        std::shared_ptr<PlanLookup> self;
        std::optional<Map> map;
        {
            std::lock_guard<std::mutex> guard(lock_);
            self = std::move(self_);
            map = std::move(map_);
            map_.reset();
        }
        // Dropped here, outside the lock: the map may release the last
        // holder of this look-up.
    }

private:
    const Plan& plan_;
    mutable std::mutex lock_;
    std::optional<Map> map_;
    std::shared_ptr<PlanLookup> self_;
};

TranslationSim PlanTranslator::GetTranslation(const Map& map) const {
    if (!key_->expr) throw TR::TranslationException("Unit " + key_->text + " has no expression.");
    // One look-up serves every unit translated in the map.
    std::shared_ptr<PlanLookup> lookup = map.Companion<PlanLookup>(
        [this, &map] { return std::make_shared<PlanLookup>(*plan_, map); });
    TranslationSim translation;
    if (!key_->twin) {
        translation = key_->expr->GetTranslation(*lookup);
    } else {
        TranslationSim own =
            key_->reuseOwner ? lookup->Find(key_->owner) : key_->expr->GetTranslation(*lookup);
        translation = Z::SimulationModule::Map(
            [](const TranslationOption& o) { return TO::Init(o); }, std::move(own));
    }
    return TranslationSim(
        [lookup = std::move(lookup), translation = std::move(translation)](const Z::Run& run) {
            lookup->Pin(run);
            return translation(run);
        });
}

// ---- the walk of the domain -----------------------------------------------------------------

class PlanBuilder {
public:
    std::shared_ptr<Plan> Build(C::CompDomain& domain) {
        plan_ = std::make_shared<Plan>();
        plan_->byAddress.reserve(static_cast<std::size_t>(domain.Units().Count()));
        const std::vector<C::CompUnit*> units = CompTranslator::GetUnits(domain);
        plan_->presented.reserve(units.size());
        for (C::CompUnit* unit : units) {
            plan_->presented.push_back(Get(*unit));
            // Relations may reach units that are not presented: they join
            // the plan (unregistered in the maps) so that a run never asks
            // the graph.  They are related while the unit that reached them
            // is still fresh in the cache.
            while (!pending_.empty()) {
                auto [entry, related] = pending_.front();
                pending_.pop_front();
                Relate(*entry, *related);
            }
        }
        return std::move(plan_);
    }

private:
    Key Get(C::CompUnit& unit) {
        const auto it = plan_->byAddress.find(&unit);
        if (it != plan_->byAddress.end()) return it->second;
        PlanUnit& entry = plan_->units.emplace_back();
        entry.number = unit.Number();
        const Key key{entry.number, &entry};
        entry.expr = E::AsExpr(unit.Expr());
        entry.hasExpr = unit.Expr() != nullptr;
        entry.signal = unit.Signal();
        entry.text = unit.ToString();
        entry.encodedName = unit.GetEncodedName();
        entry.translator = PlanTranslator(*plan_, key);
        plan_->byAddress.emplace(&unit, key);
        pending_.emplace_back(&entry, &unit);
        return key;
    }

    void Relate(PlanUnit& entry, C::CompUnit& unit) {
        C::CompUnit* owner = unit.InitialOwner();
        entry.twin = owner != nullptr && owner != &unit && unit.InitialOrNull() == &unit;
        if (entry.twin) {
            entry.owner = Get(*owner);
            entry.reuseOwner = entry.expr && !entry.expr->HasInitialReTranslation() &&
                               owner->Expr() && !owner->Expr()->IsReferenceExpr();
        }
        if (C::CompUnit* initial = CompTranslator::GetInitialUnit(unit))
            entry.initial = Get(*initial);
        if (C::CompUnit* parent = CompTranslator::GetParentUnit(unit)) entry.parent = Get(*parent);
        entry.influenceAt = plan_->influence.size();
        for (C::CompUnit* u : CompTranslator::GetUnitInfluence(unit))
            plan_->influence.push_back(Get(*u));
        entry.influenceCount = plan_->influence.size() - entry.influenceAt;
    }

    std::shared_ptr<Plan> plan_;
    std::deque<std::pair<PlanUnit*, C::CompUnit*>> pending_;
};

}  // namespace

namespace CompTranslator {

std::vector<C::CompUnit*> GetUnits(const C::CompDomain& domain) {
    std::vector<C::CompUnit*> units;
    for (std::int32_t level : {1, 2, 4}) {
        auto branches = domain.Branches()[level].GetEnumerator();
        while (branches.MoveNext())
            for (C::CompUnit* unit : branches.Current()->Trace()) units.push_back(unit);
    }
    return units;
}

namespace {
bool OutsideIndex(const C::CompUnit& unit) {
    return !unit.Space()->IsIndexSpace();
}
}  // namespace

std::vector<C::CompUnit*> GetUnitInfluence(C::CompUnit& unit) {
    std::vector<C::CompUnit*> influence;
    if (C::CompUnit* parent = unit.Parent(); parent && OutsideIndex(*parent))
        influence.push_back(parent);
    for (auto children = unit.Children().GetEnumerator(); children->MoveNext();)
        if (OutsideIndex(*children->Current())) influence.push_back(children->Current());
    const C::CompSpace* scope = unit.Space()->Scope();
    for (auto outputs = unit.Outputs().GetEnumerator(); outputs->MoveNext();) {
        C::CompUnit* output = outputs->Current();
        const C::CompSpace* outScope = output->Space()->Scope();
        if ((outScope == scope || outScope->IsDescendantOf(scope)) && OutsideIndex(*output))
            influence.push_back(output);
    }
    return influence;
}

C::CompUnit* GetInitialUnit(const C::CompUnit& unit) {
    C::CompUnit* initial = unit.InitialOrNull();
    return initial != &unit ? initial : nullptr;
}

C::CompUnit* GetParentUnit(const C::CompUnit& unit) {
    return unit.Parent();
}

ModelSimulation Translate(C::CompDomain& domain) {
    std::shared_ptr<const Plan> plan = PlanBuilder().Build(domain);
    TR::SimulationOf<TR::TranslatorModule::Translations<Key, KeyLess>> step =
        TR::TranslatorModule::Translate<Key, KeyLess>(
            plan->presented,
            [plan](const Key& key) -> TR::ITranslatorPtr<Key, KeyLess> {
                return {plan, &key->translator};
            },
            [plan](const Key& key) {
                const auto first = plan->influence.begin() +
                                   static_cast<std::ptrdiff_t>(key->influenceAt);
                return std::vector<Key>(first,
                                        first + static_cast<std::ptrdiff_t>(key->influenceCount));
            },
            [plan](const Key& key) -> std::optional<Key> {
                if (key->initial) return key->initial;
                return std::nullopt;
            },
            [plan](const Key& key) -> std::optional<Key> {
                if (key->parent) return key->parent;
                return std::nullopt;
            });
    return ModelSimulation([plan, step = std::move(step)](const Z::Run& run) {
        const auto translations = step(run);
        return TO::Results(
            translations, [](const Key& key) { return key->encodedName; },
            [](const Key& key) { return Z::Results::ResultId::NewCustomResultId(key->text); });
    });
}

}  // namespace CompTranslator

}  // namespace Corvanta::Lang::Application
