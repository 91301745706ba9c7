#include "lang/application/CompTranslator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/types/CompType.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/exprs/CompExprs.h"
#include "lang/exprs/DynamicsExprs.h"
#include "lang/exprs/ModuleExprs.h"
#include "lang/exprs/ValueExprs.h"
#include "lang/terms/CompTerm.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora/FlatPlan.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/InitialAndConditional.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/builtins/TranslationResults.h"
#include "translation/builtins/Translator.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationException.h"
#include "translation/values/TranslationComp.h"
#include "translation/values/TranslationException.h"
#include "translation/values/TranslationValue.h"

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
    std::string ToString() const;
};
struct KeyLess {
    bool operator()(const Key& a, const Key& b) const noexcept { return a.number < b.number; }
};
using Map = TR::TranslationMap<Key, KeyLess>;

// Translates one unit of the plan in a map of a run.
class PlanTranslator final : public TR::ITranslator<Key, KeyLess> {
public:
    PlanTranslator() = default;
    PlanTranslator(const Plan& plan, const PlanUnit& unit) : plan_(&plan), unit_(&unit) {}

    TranslationSim GetTranslation(const Map& map) const override;

private:
    const Plan* plan_ = nullptr;
    const PlanUnit* unit_ = nullptr;
};

// No unit (of a unit's owner, initial twin or parent).
constexpr std::uint32_t kNoUnit = static_cast<std::uint32_t>(-1);

// What a run knows of one unit: copied from the graph when Translate is
// called, never read from the graph again.  A large model's plan is walked
// several times while Translate runs and once more when it goes, so a unit
// is kept to one cache line: its relations are places in the plan's units,
// its texts lie in the plan's text store, its expression in the plan's
// `exprs` and its fixed value in the plan's `fixed`.
struct PlanUnit {
    std::int64_t number = 0;
    // Its place in the plan's units.
    std::uint32_t index = 0;
    // The stock of the flat plan that it is (`flatIsStock`), or another
    // pure unit that the flat plan computes: the stock it names or the
    // formula of the plan that it is (`flatFormula`); -1 when it is none.
    std::int32_t flat = -1;
    // A unit of the plan whose value is the same in every run (a constant,
    // as its lazy translation folds it) or that reads the flat plan: its
    // place in the plan's `fixed`; -1 for any other.
    std::int32_t fixed = -1;
    // An initial twin reads its owner's translation when `reuseOwner`.
    std::uint32_t owner = kNoUnit;
    std::uint32_t initial = kNoUnit;
    std::uint32_t parent = kNoUnit;
    // The units it influences: a range of the plan's `influence`.
    std::uint32_t influenceAt = 0;
    std::uint32_t influenceCount = 0;
    std::uint32_t textSize = 0;
    std::uint32_t nameSize = 0;
    bool flatIsStock : 1 = false;
    bool flatFormula : 1 = false;
    // A delay or smoothing whose stages the flat plan computes.
    bool flatChain : 1 = false;
    // Translated again for every value of an index, in or under an index
    // space: the flat plan leaves it alone.
    bool indexed : 1 = false;
    bool twin : 1 = false;
    bool reuseOwner : 1 = false;
    // What the translations of other units ask of this one.
    bool hasExpr : 1 = false;
    // It has an expression of this language (a run fails on it without).
    bool exprOk : 1 = false;
    // The result name is the text; otherwise it follows the text.
    bool nameIsText : 1 = true;
    // Its signal in the plan's `signals`.
    std::uint32_t signal = 0;
    // The unit's text and then, unless the same, its result name, in the
    // plan's text store.
    const char* textData = nullptr;

    std::string_view Text() const noexcept { return {textData, textSize}; }
    std::string_view Name() const noexcept {
        return {nameIsText ? textData : textData + textSize, nameSize};
    }
    // The stock of the flat plan that the unit is, or -1.
    std::int32_t FlatStock() const noexcept { return flatIsStock ? flat : -1; }
};

static_assert(sizeof(PlanUnit) <= 64);
// The plan frees its units without reading them.
static_assert(std::is_trivially_destructible_v<PlanUnit>);

std::string Key::ToString() const {
    return std::string(unit->Text());
}

// A unit whose translation the flat plan gives in every run, with no entry
// in the run's map: a constant, a stock, a name for one or a formula of
// the plan.
bool FromPlan(const PlanUnit& u) noexcept {
    return u.fixed >= 0;
}

// The texts of the plan's units, one after another in large blocks that
// never move: no block of its own for every text.
class TextStore {
public:
    // The two texts, one right after the other.
    const char* Add(std::string_view text, std::string_view next = {}) {
        const std::size_t length = text.size() + next.size();
        if (length > left_) {
            const std::size_t size = std::max(kBlock, length);
            blocks_.push_back(std::make_unique<char[]>(size));
            at_ = blocks_.back().get();
            left_ = size;
        }
        char* const data = at_;
        text.copy(data, text.size());
        next.copy(data + text.size(), next.size());
        at_ += length;
        left_ -= length;
        return data;
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* at_ = nullptr;
    std::size_t left_ = 0;
};

// The keys of the plan by the graph's units: open addressing over one
// array, so that a look-up reads one place of it (the terms of a large
// model read units all over it, where a map of nodes reads three).
class AddressIndex {
public:
    void Reserve(std::size_t count) {
        if (count + count / 3 + 1 > slots_.size()) Rehash(count + count / 3 + 1);
    }
    // A unit's entry: its address in two halves and its place in the
    // plan's units, twelve bytes with no padding (the less of the index
    // there is, the more of it stays in the cache).
    struct Slot {
        std::uint32_t low = 0, high = 0;
        std::uint32_t index = 0;

        const C::CompUnit* Unit() const noexcept {
            return reinterpret_cast<const C::CompUnit*>((std::uintptr_t(high) << 32) | low);
        }
    };
    static_assert(sizeof(Slot) == 12);
    // The unit's place in the plan's units, read without the unit; none
    // for a unit that was copied and is not in the plan (no place).
    std::optional<std::uint32_t> IndexOf(const C::CompUnit* unit) const noexcept {
        const Slot* s = SlotOf(unit);
        return s && s->index != kNoUnit ? std::optional<std::uint32_t>(s->index) : std::nullopt;
    }
    // The unit is not in the index yet.
    void Add(const C::CompUnit* unit, std::uint32_t index) {
        // At most three quarters full.
        if (4 * (size_ + 1) > 3 * slots_.size()) Rehash(2 * (size_ + 1));
        const auto address = reinterpret_cast<std::uintptr_t>(unit);
        Place({static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 32), index});
        ++size_;
    }
    // Adds the unit unless it is in the index; gives its place.
    std::uint32_t AddOrFind(const C::CompUnit* unit, std::uint32_t index) {
        if (4 * (size_ + 1) > 3 * slots_.size()) Rehash(2 * (size_ + 1));
        std::size_t i = Start(unit);
        for (; slots_[i].Unit(); i = Next(i))
            if (slots_[i].Unit() == unit) return slots_[i].index;
        const auto address = reinterpret_cast<std::uintptr_t>(unit);
        slots_[i] = {static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 32),
                     index};
        ++size_;
        return index;
    }
    // Gives every entry the place `f` makes of its place.
    template <class F>
    void Renumber(F&& f) {
        for (Slot& s : slots_)
            if (s.Unit()) s.index = f(s.index);
    }
    // Asks for the place where the unit's entry is, to be read soon.
    void Prefetch(const C::CompUnit* unit) const noexcept {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Start(unit)]);
    }
    // The unit's entry, or null when it is not in the index.
    const Slot* SlotOf(const C::CompUnit* unit) const noexcept {
        if (!unit || slots_.empty()) return nullptr;
        for (std::size_t i = Start(unit);; i = Next(i)) {
            const Slot& s = slots_[i];
            if (s.Unit() == unit) return &s;
            if (!s.Unit()) return nullptr;
        }
    }

private:
    static std::size_t Hash(const C::CompUnit* unit) noexcept {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(unit);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
    // The first slot of a unit's probe: the hash scaled to the capacity,
    // which need not be a power of two (the index is read at random, so
    // the fewer empty slots it has, the more of it stays in the cache).
    std::size_t Start(const C::CompUnit* unit) const noexcept {
        return static_cast<std::size_t>(
            (static_cast<unsigned __int128>(Hash(unit)) * slots_.size()) >> 64);
    }
    std::size_t Next(std::size_t i) const noexcept { return i + 1 == slots_.size() ? 0 : i + 1; }
    void Place(const Slot& slot) noexcept {
        std::size_t i = Start(slot.Unit());
        while (slots_[i].Unit()) i = Next(i);
        slots_[i] = slot;
    }
    void Rehash(std::size_t atLeast) {
        std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(16, atLeast)));
        for (const Slot& s : old)
            if (s.Unit()) Place(s);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// The value of a unit that the flat plan gives, the same in every run.
struct FixedValue {
    TranslationOption value;
    TranslationSim sim;
};

struct Plan {
    // A deque keeps the entries in place while the closure grows.
    std::deque<PlanUnit> units;
    AddressIndex byAddress;
    std::vector<Key> presented;
    // The places of the presented units, and by place whether a unit's
    // value is fixed (once the flat plan is compiled): whether a presented
    // unit comes from the plan is read without the unit.
    std::vector<std::uint32_t> presentedAt;
    std::vector<bool> fixedFlags;
    // The influence of every unit, one range after another.
    std::vector<std::uint32_t> influence;
    TextStore texts;
    std::vector<FixedValue> fixed;
    // The graph's unit of every unit of the plan, while Translate runs.
    std::vector<C::CompUnit*> graph;
    // The expression of every unit of the plan (null when it has none of
    // this language).  Once Translate is done it is kept only for a unit
    // that translates lazily, whose run reads it after the model may have
    // dropped it (`owned` holds it); a unit that the flat plan gives never
    // reads it again.
    std::vector<const E::CompExpr*> exprs;
    // The units' signals, each once (a model has few: units share them).
    std::vector<C::CompSignal> signals;
    // By the units' places: their translators, handed to the maps as
    // pointers that share the plan's ownership.
    std::vector<PlanTranslator> translators;
    // The expressions of the units that translate lazily.
    std::vector<E::CompExprPtr> owned;

    Key KeyAt(std::uint32_t index) const {
        const PlanUnit& u = units[index];
        return {u.number, &u};
    }
    std::optional<Key> KeyOf(const C::CompUnit* unit) const {
        const auto at = byAddress.IndexOf(unit);
        if (!at) return std::nullopt;
        return KeyAt(*at);
    }
    // Takes shared ownership of the expressions of the units that translate
    // lazily: all of them, or, once the flat plan is compiled, those without
    // a fixed value (by place; the others' expressions are dropped).  The
    // graph is not read again.
    void OwnExpressions(const std::vector<bool>* fixedByPlace = nullptr) {
        for (std::size_t i = 0; i < exprs.size(); ++i) {
            if (!exprs[i]) continue;
            if (fixedByPlace && (*fixedByPlace)[i])
                exprs[i] = nullptr;
            else
                owned.emplace_back(graph[i]->Expr(), exprs[i]);
        }
        graph = {};
    }
    const E::CompExpr* ExprOf(const PlanUnit& u) const { return exprs[u.index]; }
    const C::CompSignal& SignalOf(const PlanUnit& u) const { return signals[u.signal]; }
    const FixedValue& FixedOf(const PlanUnit& u) const { return fixed[std::size_t(u.fixed)]; }

    // The pure part of the model, evaluated flat; null when it has no stock.
    std::shared_ptr<const Z::FlatPlan> flat;
    // The flat plan in every run, which its stocks and formulas read.
    std::shared_ptr<const Z::FlatRuns> flatRuns;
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
    TranslationSim Find(Key key) const {
        if (FromPlan(*key.unit)) {
            // As a read of the map, after the run it fails alike.
            MapOrFail();
            return plan_.FixedOf(*key.unit).sim;
        }
        return MapOrFail().Item(key);
    }
    bool HasExpr(const C::CompUnit& unit) const override { return KeyOf(unit)->hasExpr; }
    C::CompSignal SignalOf(const C::CompUnit& unit) const override {
        return plan_.SignalOf(*KeyOf(unit).unit);
    }

    Key KeyOf(const C::CompUnit& unit) const {
        const std::optional<Key> key = plan_.KeyOf(&unit);
        if (!key) throw Base::KeyNotFoundException();
        return *key;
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

// The look-up as the translation of one unit reads it: a read that the run
// cannot answer names the reading unit and what it read, instead of failing
// as a bare dictionary miss.  It lives only while the unit is translated
// (terms ask their look-up while they translate, never later).
class ReaderLookup final : public Terms::TranslationLookup {
public:
    ReaderLookup(const Plan& plan, const PlanLookup& lookup, const PlanUnit& reader)
        : plan_(plan), lookup_(lookup), reader_(reader) {}

    TranslationSim Find(C::CompUnit& unit) const override { return Find(KeyOf(unit)); }
    TranslationSim Arr(C::CompUnit& element,
                       const std::vector<C::CompUnit*>& indices) const override {
        KeyOf(element);
        for (C::CompUnit* index : indices) KeyOf(*index);
        return lookup_.Arr(element, indices);
    }
    bool HasExpr(const C::CompUnit& unit) const override { return KeyOf(unit)->hasExpr; }
    C::CompSignal SignalOf(const C::CompUnit& unit) const override {
        return plan_.SignalOf(*KeyOf(unit).unit);
    }

    TranslationSim Find(Key key) const {
        try {
            return lookup_.Find(key);
        } catch (const Base::KeyNotFoundException&) {
            throw TR::TranslationException("Unit " + std::string(reader_.Text()) +
                                           " reads an unknown name: " + key.ToString() + ".");
        }
    }

private:
    Key KeyOf(const C::CompUnit& unit) const {
        const std::optional<Key> key = plan_.KeyOf(&unit);
        // The unit is outside the copy of the model the run has; the model
        // may have dropped it since, so it is not asked for its name.
        if (!key)
            throw TR::TranslationException("Unit " + std::string(reader_.Text()) +
                                           " reads a unit outside the model.");
        return *key;
    }

    const Plan& plan_;
    const PlanLookup& lookup_;
    const PlanUnit& reader_;
};

TranslationSim PlanTranslator::GetTranslation(const Map& map) const {
    const PlanUnit& u = *unit_;
    if (!u.exprOk)
        throw TR::TranslationException("Unit " + std::string(u.Text()) + " has no expression.");
    // One look-up serves every unit translated in the map.
    std::shared_ptr<PlanLookup> lookup = map.Companion<PlanLookup>(
        [this, &map] { return std::make_shared<PlanLookup>(*plan_, map); });
    // A constant, a stock, a name for one or a formula over them reads the
    // flat plan's values: a pure dynamics of doubles, as its lazy
    // translation is, and nothing else of it is translated.
    if (FromPlan(u)) return plan_->FixedOf(u).sim;
    TranslationSim translation;
    if (!u.twin) {
        translation = plan_->ExprOf(u)->GetTranslation(ReaderLookup(*plan_, *lookup, u));
    } else {
        const ReaderLookup reader(*plan_, *lookup, u);
        TranslationSim own = u.reuseOwner ? reader.Find(plan_->KeyAt(u.owner))
                                          : plan_->ExprOf(u)->GetTranslation(reader);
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

// What the influence of a unit asks of a unit that it reaches: the scope of
// its space and whether that space is no index space.
struct UnitPlace {
    const C::CompSpace* scope = nullptr;
    bool outside = false;
};

UnitPlace ReadPlace(const C::CompUnit& unit) {
    const C::CompSpace* space = unit.Space();
    return {space->Scope(), !space->IsIndexSpace()};
}

// The units that a unit's influence may reach, in the order of
// GetUnitInfluence, to `f` with whether each is an output: its parent, its
// children, its outputs.
template <class F>
void ForEachReach(C::CompUnit& unit, F&& f) {
    if (C::CompUnit* parent = unit.Parent()) f(*parent, false);
    unit.ForEachChild([&f](C::CompUnit& child) { f(child, false); });
    unit.ForEachOutput([&f](C::CompUnit& output) { f(output, true); });
}

// Whether a unit that the influence of a unit of scope `scope` reaches is
// in its influence: outside every index space, and an output only in that
// scope or below it.
bool Influences(const UnitPlace& place, bool output, const C::CompSpace* scope) {
    if (output && place.scope != scope && !place.scope->IsDescendantOf(scope)) return false;
    return place.outside;
}

// Builds the plan in two walks.  The first goes over the domain's units
// once, in the order they were made (about the order of their addresses,
// which a walk can read ahead of), and copies what the plan needs of every
// unit, its relations still as addresses, and what the traces read of it;
// the traces are then replayed over the copies, for the units they
// present, and the units the relations reach that the domain does not hold
// are copied after them.  The second takes the units in the plan's order,
// each presented unit followed by the closure of its relations, breadth
// first, over the copies alone: the model is not read again.  A unit that
// is copied and neither presented nor reached has no place in the plan.
class PlanBuilder {
public:
    std::shared_ptr<Plan> Build(C::CompDomain& domain) {
        plan_ = std::make_shared<Plan>();
        const auto count = static_cast<std::size_t>(domain.UnitList().Count());
        copies_.reserve(count);
        units_.reserve(count);
        links_.reserve(count);
        flags_.reserve(count);
        scopes_.reserve(count);
        relations_.reserve(10 * count);
        trace_.reserve(count);
        traceLinks_.reserve(3 * count);
        plan_->byAddress.Reserve(count);
        // A few units ahead of copying, the unit is asked for, then what
        // copying it reads beyond it (its space, expression and relations),
        // a step at a time.  The links of its rings are objects of their
        // own, each found only from the one before: from the step after
        // the unit is asked for, every step asks for the next link of each
        // of its rings.
        auto lead = domain.UnitList().Enumerate();
        std::array<C::CompUnit*, kAhead> ahead{};
        std::array<const C::UnitSlot*, kAhead> outputAt{};
        std::array<const C::UnitRelation*, kAhead> childAt{};
        std::array<bool, kAhead> started{};
        std::size_t queued = 0;
        for (std::size_t taken = 0;; ++taken) {
            for (std::size_t q = 0; q < queued; ++q) {
                const std::size_t j = (taken + q) % kAhead;
                const C::CompUnit& u = *ahead[j];
                if (!started[j]) {
                    started[j] = true;
                    const C::UnitSlot* ring = u.OutputRing();
                    outputAt[j] = ring && ring->nextOut != ring ? ring->nextOut : nullptr;
                    __builtin_prefetch(outputAt[j]);
                    childAt[j] = u.ChildRing();
                    __builtin_prefetch(childAt[j]);
                    continue;
                }
                if (const C::UnitSlot* l = outputAt[j]) {
                    l = l->nextOut;
                    outputAt[j] = l == u.OutputRing() ? nullptr : l;
                    __builtin_prefetch(l);
                }
                if (const C::UnitRelation* r = childAt[j]) {
                    r = r->next;
                    childAt[j] = r == u.ChildRing() ? nullptr : r;
                    __builtin_prefetch(r);
                }
            }
            for (; queued < kAhead && lead.MoveNext(); ++queued) {
                C::CompUnit* u = lead.Current();
                u->PrefetchTrace();
                const std::size_t j = (taken + queued) % kAhead;
                ahead[j] = u;
                started[j] = false;
                if (queued >= kAhead / 2) Fetch(*ahead[(taken + queued - kAhead / 2) % kAhead]);
            }
            if (queued == 0) break;
            C::CompUnit& u = *ahead[taken % kAhead];
            --queued;
            Take(u);
            TakeTrace(u);
        }
        // The address index is filled after the walk, in a loop of its own:
        // during the walk every unit's entry was a line of the index fetched
        // among the unit's own lines, and a large model's walk pushed the
        // index out of the cache between one unit and the next.  Here the
        // index is the only thing read, far ahead.
        const auto copied = static_cast<std::uint32_t>(units_.size());
        for (std::uint32_t i = 0; i < copied; ++i) {
            if (i + kIndexAhead < copied) plan_->byAddress.Prefetch(units_[i + kIndexAhead]);
            plan_->byAddress.Add(units_[i], i);
        }
        // The units the traces present, in order, from the copies; traced
        // when they cannot be.
        if (!ReplayTraces(domain)) {
            presented_.clear();
            for (std::int32_t level : {1, 2, 4}) {
                auto branches = domain.Branches()[level].GetEnumerator();
                while (branches.MoveNext()) {
                    C::UnitTracer tracer(branches.Current()->Root());
                    while (tracer.MoveNext()) presented_.push_back(CopyOf(*tracer.Current()));
                }
            }
        }
        trace_ = {};
        traceLinks_ = {};
        Resolve();
        Emit();
        // The closure is complete: the translators never move again.
        plan_->translators.reserve(plan_->units.size());
        for (const PlanUnit& u : plan_->units) plan_->translators.emplace_back(*plan_, u);
        return std::move(plan_);
    }

private:
    // What the plan needs of one unit, copied from the graph: less than a
    // cache line, read once more when the plan's unit is made.
    struct Copy {
        const E::CompExpr* expr = nullptr;
        std::int64_t number = 0;
        const char* textData = nullptr;
        std::uint32_t textSize = 0;
        std::uint32_t nameSize = 0;
        std::uint32_t signal = 0;
    };
    // A copy's relations in `relations_` (as places of relations) until they
    // are resolved, then its joins there (as places of copies).
    struct Range {
        std::uint32_t at = 0;
        std::uint32_t count = 0;
    };
    // The flags of a copy.
    enum : std::uint8_t {
        kIndexed = 1,
        kTwin = 2,
        // The twin's own expression translates its initial value alike.
        kNoReTranslation = 4,
        kHasInitial = 8,
        kHasParent = 16,
        kHasExpr = 32,
        kNameIsText = 64
    };

    // What replaying the traces reads of a copy (`trace_`, by copy), and of
    // each link of the unit's output ring in ring order (`traceLinks_`).
    struct TraceNode {
        const C::UnitSlot* primary = nullptr;
        std::uint32_t linksAt = 0;
        std::uint32_t linkCount = 0;
        bool resolved = false;
        bool consumed = false;
        bool ring = false;
    };
    struct TraceLink {
        const C::UnitSlot* slot = nullptr;
        const C::CompUnit* dependent = nullptr;
        bool a = false;
        bool b = false;
    };

    // What a trace reads of the unit, copied with it.
    void TakeTrace(const C::CompUnit& unit) {
        TraceNode& n = trace_.emplace_back();
        n.primary = unit.PrimarySlot();
        n.resolved = unit.IsResolved();
        n.consumed = unit.IsTraceConsumed();
        n.linksAt = static_cast<std::uint32_t>(traceLinks_.size());
        if (const C::UnitSlot* ring = unit.OutputRing()) {
            n.ring = true;
            for (const C::UnitSlot* l = ring->nextOut; l != ring; l = l->nextOut)
                traceLinks_.push_back({l, l->dependent, l->a != 0, l->b != 0});
        }
        n.linkCount = static_cast<std::uint32_t>(traceLinks_.size()) - n.linksAt;
    }

    // The copies the traces of the domain's branches present, level by
    // level, one trace after another, replayed over the copies: a trace
    // follows links all over a large model, one read after another, where
    // the copies were read in the order of the units' addresses, a few
    // ahead.  The replay is the tracer's walk; a trace that would change the
    // graph (a unit it reaches for the first time since its placement) or
    // fail, or that leaves the domain's units, is not replayed: false.
    bool ReplayTraces(C::CompDomain& domain) {
        presented_.clear();
        presented_.reserve(copies_.size());
        // Each unit entered is left for the link it was entered over, and
        // the walk goes on with the next link in its input's output ring.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> path;
        for (std::int32_t level : {1, 2, 4}) {
            auto branches = domain.Branches()[level].GetEnumerator();
            while (branches.MoveNext()) {
                const auto root = plan_->byAddress.IndexOf(&branches.Current()->Root());
                if (!root || *root >= trace_.size()) return false;
                presented_.push_back(*root);
                if (!trace_[*root].ring) continue;
                path.clear();
                std::uint32_t at = *root, link = trace_[at].linksAt;
                for (;;) {
                    if (link == trace_[at].linksAt + trace_[at].linkCount) {
                        if (at == *root) break;
                        std::tie(at, link) = path.back();
                        path.pop_back();
                        ++link;
                        continue;
                    }
                    const TraceLink& l = traceLinks_[link];
                    if (l.a) {
                        const auto d = plan_->byAddress.IndexOf(l.dependent);
                        if (!d || *d >= trace_.size()) return false;
                        const TraceNode& n = trace_[*d];
                        if (!n.consumed || !l.b) return false;
                        if (n.resolved) {
                            if (n.primary != l.slot || !n.ring) return false;
                            path.emplace_back(at, link);
                            presented_.push_back(*d);
                            at = *d;
                            link = n.linksAt;
                            continue;
                        }
                    }
                    ++link;
                }
            }
        }
        return true;
    }

    // Asks for what copying the unit reads first beyond the unit.
    static void Fetch(const C::CompUnit& unit) noexcept {
        __builtin_prefetch(unit.Space());
        __builtin_prefetch(unit.Expr().get());
        unit.PrefetchRelations();
    }

    // The unit's copy, made when the unit has none yet (after the domain's units).
    std::uint32_t CopyOf(C::CompUnit& unit) {
        if (const auto at = plan_->byAddress.IndexOf(&unit)) return *at;
        const std::uint32_t r = Take(unit);
        plan_->byAddress.Add(&unit, r);
        return r;
    }

    std::uint32_t Take(C::CompUnit& unit) {
        const auto id = static_cast<std::uint32_t>(copies_.size());
        Copy& c = copies_.emplace_back();
        units_.push_back(&unit);
        std::uint8_t flags = 0;
        c.number = unit.Number();
        const C::CompSpace* space = unit.Space();
        for (const C::CompSpace* s = space; s; s = s->Parent())
            if (s->IsIndexSpace()) {
                flags |= kIndexed;
                break;
            }
        if (space) {
            const UnitPlace place = ReadPlace(unit);
            scopes_.push_back(reinterpret_cast<std::uintptr_t>(place.scope) | kKnown |
                              (place.outside ? kOutside : 0));
        } else {
            scopes_.push_back(0);
        }
        // Owned later, and only where a run reads it.
        const C::CompExprPtr& raw = unit.Expr();
        c.expr = dynamic_cast<const E::CompExpr*>(raw.get());
        if (raw) flags |= kHasExpr;
        // Whether a twin of this unit may read this unit's translation.
        ownerOk_.push_back(raw && !raw->IsReferenceExpr());
        c.signal = SignalOf(unit.Signal());
        // The text is built once: the result name is asked for only when
        // the unit has one of its own.
        const std::string text = unit.ToString();
        const std::optional<std::string> own = unit.OwnEncodedName();
        const bool nameIsText = !own || *own == text;
        if (nameIsText) flags |= kNameIsText;
        c.textData = plan_->texts.Add(text, nameIsText ? std::string_view() : *own);
        c.textSize = static_cast<std::uint32_t>(text.size());
        c.nameSize = static_cast<std::uint32_t>(nameIsText ? text.size() : own->size());
        // Its relations, in the order they join the plan: its owner (of an
        // initial twin), its initial twin, its parent, then the units its
        // influence may reach, each with whether it is an output.
        const auto at = static_cast<std::uint32_t>(relations_.size() / 2);
        C::CompUnit* owner = unit.InitialOwner();
        if (owner != nullptr && owner != &unit && unit.InitialOrNull() == &unit) {
            flags |= kTwin;
            AddRelation(reinterpret_cast<std::uintptr_t>(owner));
            if (c.expr && !c.expr->HasInitialReTranslation()) flags |= kNoReTranslation;
        }
        if (C::CompUnit* initial = CompTranslator::GetInitialUnit(unit)) {
            flags |= kHasInitial;
            AddRelation(reinterpret_cast<std::uintptr_t>(initial));
        }
        if (C::CompUnit* parent = CompTranslator::GetParentUnit(unit)) {
            flags |= kHasParent;
            AddRelation(reinterpret_cast<std::uintptr_t>(parent));
        }
        ForEachReach(unit, [this](C::CompUnit& u, bool output) {
            AddRelation(reinterpret_cast<std::uintptr_t>(&u) | (output ? kOutput : 0));
        });
        links_.push_back({at, static_cast<std::uint32_t>(relations_.size() / 2) - at});
        flags_.push_back(flags);
        return id;
    }

    // The signal's place in the plan's signals, where it is put once: the
    // same type and dimension (the same objects) are the same signal.
    std::uint32_t SignalOf(const C::CompSignal& signal) {
        std::vector<C::CompSignal>& signals = plan_->signals;
        const auto same = [&signal](const C::CompSignal& s) {
            return s.Type == signal.Type && s.Dimension == signal.Dimension;
        };
        if (lastSignal_ < signals.size() && same(signals[lastSignal_])) return lastSignal_;
        if (signals.size() <= kScanned) {
            for (std::uint32_t i = 0; i < signals.size(); ++i)
                if (same(signals[i])) return lastSignal_ = i;
        } else {
            const auto found = signalAt_.find({signal.Type.get(), signal.Dimension});
            if (found != signalAt_.end()) return lastSignal_ = found->second;
        }
        lastSignal_ = static_cast<std::uint32_t>(signals.size());
        signals.push_back(signal);
        // Past a few, the signals are found by a map.
        if (signals.size() == kScanned + 1) {
            for (std::uint32_t i = 0; i < signals.size(); ++i)
                signalAt_.emplace(SignalKey{signals[i].Type.get(), signals[i].Dimension}, i);
        } else if (signals.size() > kScanned + 1) {
            signalAt_.emplace(SignalKey{signal.Type.get(), signal.Dimension}, lastSignal_);
        }
        return lastSignal_;
    }

    // Turns the relations of every copy into the copies that join the plan
    // with it, in order: its owner, initial twin and parent, then its
    // influence.  A related unit that has no copy yet is copied (and
    // related in turn, further on in the same walk).  The joins are written
    // over the relations already read (a relation takes two places, a join
    // one), so the walk makes nothing new.
    void Resolve() {
        std::uint32_t written = 0;
        const auto join = [this, &written](std::uint32_t copy) { relations_[written++] = copy; };
        for (std::uint32_t r = 0; r < copies_.size(); ++r) {
            const std::uint8_t flags = flags_[r];
            const std::uint32_t begin = written;
            const std::uint32_t at = links_[r].at, end = at + links_[r].count;
            const std::uint32_t fixed = std::uint32_t((flags & kTwin) != 0) +
                                        std::uint32_t((flags & kHasInitial) != 0) +
                                        std::uint32_t((flags & kHasParent) != 0);
            for (std::uint32_t k = at; k < at + fixed; ++k) {
                const std::uint32_t copy = CopyOf(*UnitOf(RelationAt(k)));
                join(copy);
            }
            const C::CompSpace* scope = ScopeAt(r);
            if (!scope) scope = units_[r]->Space()->Scope();
            for (std::uint32_t k = at + fixed; k < end; ++k) {
                // The entries of the next few units are asked for now: the
                // units lie all over the index.
                if (2 * (k + kAhead) < relations_.size())
                    plan_->byAddress.Prefetch(UnitOf(RelationAt(k + kAhead)));
                const std::uintptr_t relation = RelationAt(k);
                C::CompUnit* u = UnitOf(relation);
                const bool output = (relation & kOutput) != 0;
                // A unit already copied is found once, for its place and its
                // copy; a new one is read.
                const AddressIndex::Slot* slot = plan_->byAddress.SlotOf(u);
                if (slot && (scopes_[slot->index] & kKnown)) {
                    if (Influences({ScopeAt(slot->index), (scopes_[slot->index] & kOutside) != 0},
                                   output, scope))
                        join(slot->index);
                } else if (Influences(ReadPlace(*u), output, scope)) {
                    const std::uint32_t copy = CopyOf(*u);
                    join(copy);
                }
            }
            links_[r] = {begin, written - begin};
        }
        relations_.resize(written);
    }

    void AddRelation(std::uintptr_t relation) {
        relations_.push_back(static_cast<std::uint32_t>(relation));
        relations_.push_back(static_cast<std::uint32_t>(relation >> 32));
    }
    std::uintptr_t RelationAt(std::uint32_t k) const noexcept {
        return std::uintptr_t(relations_[2 * k]) | (std::uintptr_t(relations_[2 * k + 1]) << 32);
    }

    // The plan's units in the plan's order, from the copies: every presented
    // unit, then, before the next, every unit that joins the plan with it and
    // is not in it yet, breadth first.  A unit is written as it is followed,
    // when every unit that joins the plan with it has its place.  The address
    // index then gives places in the plan instead of copies.
    void Emit() {
        Plan& plan = *plan_;
        place_.assign(copies_.size(), kNoUnit);
        order_.reserve(copies_.size());
        const auto take = [this](std::uint32_t r) {
            if (place_[r] == kNoUnit) {
                place_[r] = static_cast<std::uint32_t>(order_.size());
                order_.push_back(r);
            }
            return place_[r];
        };
        plan.presentedAt.reserve(presented_.size());
        plan.influence.reserve(relations_.size());
        plan.graph.reserve(copies_.size());
        plan.exprs.reserve(copies_.size());
        std::vector<std::int64_t> numbers;
        numbers.reserve(copies_.size());
        std::size_t next = 0;
        for (const std::uint32_t presented : presented_) {
            plan.presentedAt.push_back(take(presented));
            // The units taken and not yet followed are the end of the order.
            for (; next < order_.size(); ++next) {
                if (next + kAhead < order_.size()) {
                    const char* ahead = reinterpret_cast<const char*>(&copies_[order_[next + kAhead]]);
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(ahead + sizeof(Copy) - 1);
                }
                const std::uint32_t r = order_[next];
                const Range range = links_[r];
                const std::uint32_t* joins = relations_.data() + range.at;
                const Copy& c = copies_[r];
                const std::uint8_t flags = flags_[r];
                PlanUnit& e = plan.units.emplace_back();
                e.index = static_cast<std::uint32_t>(next);
                e.number = c.number;
                e.indexed = (flags & kIndexed) != 0;
                e.twin = (flags & kTwin) != 0;
                e.exprOk = c.expr != nullptr;
                e.hasExpr = (flags & kHasExpr) != 0;
                e.nameIsText = (flags & kNameIsText) != 0;
                e.signal = c.signal;
                e.textData = c.textData;
                e.textSize = c.textSize;
                e.nameSize = c.nameSize;
                std::uint32_t k = 0;
                if (e.twin) {
                    e.owner = take(joins[k]);
                    e.reuseOwner = (flags & kNoReTranslation) && ownerOk_[joins[k]];
                    ++k;
                }
                if (flags & kHasInitial) e.initial = take(joins[k++]);
                if (flags & kHasParent) e.parent = take(joins[k++]);
                e.influenceAt = static_cast<std::uint32_t>(plan.influence.size());
                for (; k < range.count; ++k) plan.influence.push_back(take(joins[k]));
                e.influenceCount = static_cast<std::uint32_t>(plan.influence.size()) - e.influenceAt;
                plan.graph.push_back(units_[r]);
                plan.exprs.push_back(c.expr);
                numbers.push_back(c.number);
            }
        }
        plan.byAddress.Renumber([this](std::uint32_t r) { return place_[r]; });
        plan.presented.reserve(plan.presentedAt.size());
        for (const std::uint32_t at : plan.presentedAt)
            plan.presented.push_back({numbers[at], &plan.units[at]});
    }

    static C::CompUnit* UnitOf(std::uintptr_t relation) noexcept {
        return reinterpret_cast<C::CompUnit*>(relation & ~kOutput);
    }
    // The relation is an output (in the low bit, which a unit's alignment
    // leaves free).
    static constexpr std::uintptr_t kOutput = 1;
    static_assert(alignof(C::CompUnit) > kOutput);

    // The tags of a unit's scope: the unit's place is known (it has a
    // space), and it lies outside every index space.
    static constexpr std::uintptr_t kKnown = 1, kOutside = 2, kTags = kKnown | kOutside;
    static_assert(alignof(C::CompSpace) > kTags);
    const C::CompSpace* ScopeAt(std::uint32_t copy) const noexcept {
        return reinterpret_cast<const C::CompSpace*>(scopes_[copy] & ~kTags);
    }

    std::shared_ptr<Plan> plan_;
    // The plan's signals by their objects, once there are more than a few.
    struct SignalKey {
        const void* type;
        const void* dimension;
        bool operator==(const SignalKey&) const = default;
    };
    struct SignalHash {
        std::size_t operator()(const SignalKey& k) const noexcept {
            return std::hash<const void*>()(k.type) * 31 + std::hash<const void*>()(k.dimension);
        }
    };
    static constexpr std::size_t kScanned = 16;
    std::unordered_map<SignalKey, std::uint32_t, SignalHash> signalAt_;
    std::uint32_t lastSignal_ = 0;
    // How far ahead the walks over the units and the copies fetch.
    static constexpr std::size_t kAhead = 8;
    // How far ahead filling the address index asks for an entry.
    static constexpr std::uint32_t kIndexAhead = 16;
    // The copies in the order they were made, and apart from them, so that
    // the walks over the relations read little: their ranges, their flags,
    // the scopes of their spaces (null without a space; the tags in the low
    // bits, which a scope's alignment leaves free) and whether a twin may
    // read the unit's translation.
    std::vector<Copy> copies_;
    std::vector<C::CompUnit*> units_;
    std::vector<Range> links_;
    std::vector<std::uint8_t> flags_;
    std::vector<std::uintptr_t> scopes_;
    std::vector<bool> ownerOk_;
    // The relations of the copies as addresses in two halves (the output
    // flag in the low bit), then the copies that join the plan with each.
    std::vector<std::uint32_t> relations_;
    // The copies the traces present, in order; the copies in the plan's
    // order, and the place in the plan of every copy.
    std::vector<std::uint32_t> presented_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> place_;
    // What the traces read of the domain's units, by copy, until they are
    // replayed.
    std::vector<TraceNode> trace_;
    std::vector<TraceLink> traceLinks_;
};

// ---- the flat plan ---------------------------------------------------------------------------

// Splits the plan into its pure part and the rest, and compiles the pure
// part into a flat plan.  A unit is pure when its value at a point is a
// pure function of the stocks at that point and constants: a number, a read
// of a pure unit, + - * / and negation over numbers (not two integers, whose
// arithmetic is the integers'), an integral of a pure derivative from a pure
// constant initial value, or an initial twin of one; a held value
// (`discrete`) only when it is static.  Everything else, and every unit that
// reads it, keeps the lazy translation; so does a cycle of definitions,
// which the lazy map reports.
class FlatCompiler {
public:
    explicit FlatCompiler(Plan& plan)
        : plan_(plan),
          nodes_(plan.units.size()),
          codes_(plan.units.size()),
          readerSpans_(plan.units.size()),
          marks_(plan.units.size(), 0),
          fixed_(plan.units.size(), false) {}

    void Compile() {
        deps_.reserve(2 * nodes_.size());
        code_.reserve(3 * nodes_.size());
        order_.reserve(nodes_.size());
        numbers_.reserve(nodes_.size());
        // The terms of the units fetched ahead, by their places modulo
        // the distance.
        std::array<const Computations::CompTerm*, kAhead> terms{};
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            Node& n = nodes_[i];
            // The expressions lie all over the model, and a formula's
            // term is a tree of objects, each read only through the one
            // above it: the expression some units ahead is asked for now
            // (far enough that it is there when the units nearer read its
            // type; a unit's step can be short), and for the units nearer,
            // one level of their terms deeper each step (fetched a step
            // before).
            if (i + kExprAhead < nodes_.size())
                if (const E::CompExpr* ahead = plan_.exprs[i + kExprAhead])
                    __builtin_prefetch(ahead);
            if (i + kAhead - 1 < nodes_.size()) {
                const E::TermExpr* ahead = TermExprAt(i + kAhead - 1);
                terms[(i + kAhead - 1) % kAhead] = ahead ? ahead->Term().get() : nullptr;
            }
            for (std::size_t level = 0; level < kTermLevels; ++level)
                if (i + kAhead - 1 - level < nodes_.size())
                    PrefetchTerm(terms[(i + kAhead - 1 - level) % kAhead], level);
            n.deps.at = static_cast<std::uint32_t>(deps_.size());
            Classify(i);
            n.deps.count = static_cast<std::uint32_t>(deps_.size()) - n.deps.at;
        }
        // The readers of every unit, one range after another, each range in
        // the order of units.
        std::vector<std::uint32_t> count(nodes_.size(), 0);
        for (const Index d : deps_) ++count[d];
        std::uint32_t at = 0;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            readerSpans_[i] = {at, 0};
            at += count[i];
        }
        readers_.resize(deps_.size());
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            for (const Index d : Deps(nodes_[i])) {
                Span& r = readerSpans_[d];
                readers_[r.at + r.count++] = static_cast<Index>(i);
            }
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].form == Form::Unsupported) Reject(i);
        // Typing and the initial values may reject more; each round rejects
        // at least one unit or ends.
        while (Settle()) {
        }
        Emit();
        Finish();
    }

private:
    // A chain is a delay or a smoothing of a fixed order: as many stocks,
    // which no unit names, and the unit's value over the last of them.
    // A lookup is a table's function applied to one pure value.
    enum class Form : std::uint8_t { Unsupported, Formula, Alias, Stock, Chain, Lookup, Time };
    // Every round walks all the nodes, so a node is small and holds what the
    // rounds ask of its unit; its dependencies, readers and term lie in the
    // compiler's arrays.
    using Index = std::uint32_t;
    struct Span {
        std::uint32_t at = 0, count = 0;
    };
    struct Node {
        Form form = Form::Unsupported;
        // A chain is a delay (else a smoothing).
        bool delay : 1 = false;
        // A lookup's table is read stepwise.
        bool stepwise : 1 = false;
        bool pure : 1 = true;
        bool isInt : 1 = false;
        bool dynamic : 1 = false;
        // The unit is an initial twin / is a stock's synchronisation or
        // entity unit.
        bool twin : 1 = false;
        bool noTranslation : 1 = false;
        // The unit holds its term's value of the iteration's first phase
        // (`discrete`): the plan computes every formula anew at each stage,
        // so it takes such a unit only when the value is static, the same
        // at every stage.
        bool held : 1 = false;
        std::int32_t reg = -1;
        // A stock's, a chain's or a lookup's input (an alias's unit), and a
        // stock's or a chain's initial value.
        Index input = 0, init = 0;
        Span deps;
    };
    static_assert(sizeof(Node) <= 24);
    // What only chains and lookups have of a node, apart, so that the
    // rounds over every node read less; made for every node when the first
    // of them is classified.
    struct Extra {
        // A chain's time (delay or averaging) unit and order, its first
        // stage's register and the register of its time over its order.
        Index time = 0;
        std::int32_t order = 0;
        std::int32_t stage = -1, share = -1;
        // A lookup's table in the flat plan.
        std::int32_t table = -1;
    };
    Extra& X(const Node& n) {
        if (extra_.empty()) extra_.resize(nodes_.size());
        return extra_[static_cast<std::size_t>(&n - nodes_.data())];
    }
    // A formula's term, in `code_`.
    Span& CodeOf(const Node& n) noexcept {
        return codes_[static_cast<std::size_t>(&n - nodes_.data())];
    }
    // A formula's term in postfix order, as Collect read it from the model:
    // it is typed and emitted from here, without walking the terms again.
    enum class Code : std::uint8_t { Number, Read, Neg, Add, Sub, Mul, Div };
    // Eight bytes: a number's value lies in `numbers_`.
    struct CodeItem {
        Code code = Code::Number;
        bool isInt = false;  // an integer number
        // A read's unit, or a number's place in `numbers_`.
        Index arg = 0;
    };
    static_assert(sizeof(CodeItem) == 8);
    struct Type {
        bool ok = true;
        bool isInt = false;
        bool dynamic = false;
    };

    // The unit of the plan that the graph's unit is, if it is in the plan.
    std::optional<Index> IndexOf(const C::CompUnit* unit) const {
        return plan_.byAddress.IndexOf(unit);
    }

    std::span<const Index> Deps(const Node& n) const noexcept {
        return {deps_.data() + n.deps.at, n.deps.count};
    }

    // The first of a node's dependencies that its value needs at its point:
    // a stock's value and a smoothing's (its last stage) are there before
    // anything is computed; a delay's is its last stage over its time.
    static std::size_t OrderedFrom(const Node& n) noexcept {
        if (n.form == Form::Stock || (n.form == Form::Chain && !n.delay)) return n.deps.count;
        if (n.form == Form::Chain) return 2;
        return 0;
    }
    // Whether a node's value is a stock's register, there at every point.
    static bool IsStockValue(const Node& n) noexcept {
        return n.form == Form::Stock || (n.form == Form::Chain && !n.delay);
    }

    // Whether the term is of the pure forms; collects the units it reads
    // (in `deps_`) and the term's code (in `code_`).
    bool Collect(const Terms::CompTerm& term) {
        using Terms::TermKind;
        switch (term.Kind()) {
            case TermKind::Double:
                code_.push_back({Code::Number, false, static_cast<Index>(numbers_.size())});
                numbers_.push_back(static_cast<const Terms::DoubleTerm&>(term).Value());
                return true;
            case TermKind::Integer:
                code_.push_back({Code::Number, true, static_cast<Index>(numbers_.size())});
                numbers_.push_back(
                    static_cast<double>(static_cast<const Terms::IntegerTerm&>(term).Value()));
                return true;
            case TermKind::Reference:
            case TermKind::Instance: {
                const auto at = IndexOf(static_cast<const Terms::UnitReadTerm&>(term).Target());
                if (!at) return false;
                deps_.push_back(*at);
                code_.push_back({Code::Read, false, *at});
                return true;
            }
            case TermKind::NumericDi:
            case TermKind::NumericMono: {
                const auto& o = static_cast<const Terms::OperatorTerm&>(term);
                const bool di = term.Kind() == TermKind::NumericDi;
                if (di ? (o.Op() < 0 || o.Op() > 3) : o.Op() != 0) return false;
                for (const auto& x : o.Operands()) {
                    const auto* t = dynamic_cast<const Terms::CompTerm*>(x.get());
                    if (!t || !Collect(*t)) return false;
                }
                if (o.Operands().size() != (di ? 2u : 1u)) return false;
                static constexpr Code ops[] = {Code::Add, Code::Sub, Code::Mul, Code::Div};
                code_.push_back({di ? ops[o.Op()] : Code::Neg, false, 0});
                return true;
            }
            default:
                return false;
        }
    }

    // Collects a formula's term into the node; its code is dropped when it
    // is of no pure form.
    bool CollectTerm(const Terms::CompTerm& term, Node& n) {
        const std::size_t at = code_.size(), numbers = numbers_.size();
        if (!Collect(term)) {
            code_.resize(at);
            numbers_.resize(numbers);
            return false;
        }
        CodeOf(n) = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(code_.size() - at)};
        return true;
    }

    // Asks for the objects of a term `level` levels below it: at 0 the
    // term, at 1 an operator's operand list (a read's entry in the address
    // index), at 2 the operands, and so on.
    void PrefetchTerm(const Computations::CompTerm* term, std::size_t level) const noexcept {
        if (!term) return;
        if (level == 0) {
            __builtin_prefetch(term);
            return;
        }
        const std::type_info* const type = &typeid(*term);
        if (type != &typeid(Terms::OperatorTerm)) {
            // A read's unit is looked up in the address index when the
            // term is collected.
            if (type == &typeid(Terms::ReferenceTerm) || type == &typeid(Terms::InstanceTerm))
                plan_.byAddress.Prefetch(static_cast<const Terms::UnitReadTerm*>(term)->Target());
            return;
        }
        const auto& operands = static_cast<const Terms::OperatorTerm*>(term)->Operands();
        if (level == 1) {
            __builtin_prefetch(operands.data());
            return;
        }
        for (const auto& x : operands) PrefetchTerm(x.get(), level - 2);
    }

    // The expression of a unit when it is a term expression (or of a class
    // derived from one, as constants are), for fetching ahead only.
    const E::TermExpr* TermExprAt(std::size_t i) const {
        const E::CompExpr* expr = plan_.exprs[i];
        return expr && TypeOfExpr(*expr).term ? static_cast<const E::TermExpr*>(expr) : nullptr;
    }

    // What a dynamic type of expression is, worked out once for every type
    // of the model: most units' expressions are of a few types, and for
    // every unit a failing dynamic_cast walks the bases of its type, and a
    // comparison of unequal type_infos compares their names.
    enum class Exact : std::uint8_t {
        Other,
        StockSynch,
        StockEntity,
        ModuleInstance,
        Reference,
        Time,
        Result,
        Table,
        Discrete
    };
    struct ExprType {
        const std::type_info* type = nullptr;
        // It is (derived from) a StockExpr / a TermExpr.
        bool stock = false;
        bool term = false;
        // Which of the final classes it is.
        Exact exact = Exact::Other;
    };
    const ExprType& TypeOfExpr(const E::CompExpr& expr) const {
        const std::type_info* const type = &typeid(expr);
        for (const ExprType& t : exprTypes_)
            if (t.type == type) return t;
        ExprType t;
        t.type = type;
        t.stock = dynamic_cast<const E::StockExpr*>(&expr) != nullptr;
        t.term = dynamic_cast<const E::TermExpr*>(&expr) != nullptr;
        const std::pair<const std::type_info*, Exact> finals[] = {
            {&typeid(E::StockSynchExpr), Exact::StockSynch},
            {&typeid(E::StockEntityExpr), Exact::StockEntity},
            {&typeid(E::ModuleInstanceExpr), Exact::ModuleInstance},
            {&typeid(E::ReferenceExpr), Exact::Reference},
            {&typeid(E::TimeExpr), Exact::Time},
            {&typeid(E::ResultExpr), Exact::Result},
            {&typeid(E::TableExpr), Exact::Table},
            {&typeid(E::DiscreteExpr), Exact::Discrete}};
        for (const auto& [final, exact] : finals)
            if (*type == *final) t.exact = exact;
        exprTypes_.push_back(t);
        return exprTypes_.back();
    }
    const E::StockExpr* StockOf(const E::CompExpr* expr) const {
        return expr && TypeOfExpr(*expr).stock ? static_cast<const E::StockExpr*>(expr) : nullptr;
    }
    const Terms::CompTerm* TermOf(const E::CompExpr* expr) const {
        if (!expr || !TypeOfExpr(*expr).term) return nullptr;
        return static_cast<const E::TermExpr*>(expr)->Term().get();
    }

    void Classify(std::size_t i) {
        const PlanUnit& u = plan_.units[i];
        Node& n = nodes_[i];
        n.twin = u.twin;
        const E::CompExpr* const uexpr = plan_.exprs[i];
        if (!uexpr) return;
        const ExprType& type = TypeOfExpr(*uexpr);
        if (!u.twin)
            n.noTranslation = type.exact == Exact::StockSynch || type.exact == Exact::StockEntity;
        if (u.indexed) return;
        if (const auto* stock = StockOf(uexpr)) {
            const auto input = IndexOf(stock->Input());
            if (!input || u.initial == kNoUnit || u.twin) return;
            n.dynamic = true;
            n.input = *input;
            n.init = u.initial;
            deps_.push_back(n.input);
            deps_.push_back(n.init);
            if (stock->Of() == E::StockKind::Integ) {
                n.form = Form::Stock;
                return;
            }
            // A chain of a bounded order; a longer one, and an order the
            // run refuses, stay lazy.
            const auto time = IndexOf(stock->Time());
            if (!time || stock->Order() < 1 || stock->Order() > kChainLimit) return;
            n.form = Form::Chain;
            X(n).time = *time;
            X(n).order = stock->Order();
            n.delay = stock->Of() == E::StockKind::DelayN;
            deps_.push_back(X(n).time);
            return;
        }
        if (u.twin && u.reuseOwner) {
            // The owner's value at the start; a stock's twin is its own
            // initial value instead.
            const PlanUnit& owner = plan_.units[u.owner];
            if (!StockOf(plan_.ExprOf(owner))) {
                n.form = Form::Alias;
                n.input = static_cast<Index>(owner.index);
                deps_.push_back(n.input);
                return;
            }
        }
        const Terms::CompTerm* term = TermOf(uexpr);
        const E::CompExpr& expr = *uexpr;
        if (!term && type.exact == Exact::ModuleInstance) {
            // A lookup table's function (or its step-wise one) of one
            // argument; any other call stays lazy.
            const auto& call = static_cast<const E::ModuleInstanceExpr&>(expr);
            const auto def = IndexOf(call.DefinitionUnit());
            if (call.InputUnits().size() != 1 || !def ||
                !C::Types::CompType::IsFunction(plan_.SignalOf(plan_.units[*def]).Type.get()))
                return;
            const auto input = IndexOf(call.InputUnits().front());
            bool stepwise = false;
            const auto table = TableOf(*def, stepwise, 0);
            n.stepwise = stepwise;
            if (!input || !table) return;
            n.form = Form::Lookup;
            n.input = *input;
            deps_.push_back(n.input);
            X(n).table = static_cast<std::int32_t>(tables_.size());
            tables_.push_back(table);
            return;
        }
        if (!term && !u.twin && type.exact == Exact::Reference) {
            // A read of another unit (a call's initial value reads its twin
            // so).
            const auto at = IndexOf(static_cast<const E::ReferenceExpr&>(expr).Target());
            if (!at) return;
            n.form = Form::Alias;
            n.input = *at;
            deps_.push_back(n.input);
            return;
        }
        if (!term && !u.twin && type.exact == Exact::Time) {
            // The time of the point, which the plan sets at every stage.
            n.form = Form::Time;
            n.dynamic = true;
            return;
        }
        if (!term && type.exact == Exact::Result) {
            const auto* result = static_cast<const E::ResultExpr*>(uexpr);
            // A result unit translates as its term: one that names another
            // unit (as the time's does) is that unit, and one of the pure
            // forms (as the model's start, stop and step times are) is a
            // formula.
            const auto* read = dynamic_cast<const Terms::CompTerm*>(result->Term().get());
            if (u.twin || !read || !CollectTerm(*read, n)) return;
            if (read->Kind() == Terms::TermKind::Reference ||
                read->Kind() == Terms::TermKind::Instance) {
                n.form = Form::Alias;
                n.input = deps_[n.deps.at];
            } else {
                n.form = Form::Formula;
            }
            return;
        }
        if (!term || !CollectTerm(*term, n)) return;
        n.held = type.exact == Exact::Discrete;
        const bool reference =
            term->Kind() == Terms::TermKind::Reference || term->Kind() == Terms::TermKind::Instance;
        n.form = reference ? Form::Alias : Form::Formula;
        if (reference) n.input = deps_[n.deps.at];
    }

    static bool IsRead(const Terms::CompTerm& term) noexcept {
        return term.Kind() == Terms::TermKind::Reference || term.Kind() == Terms::TermKind::Instance;
    }

    // The table of the points that the function unit names (through names
    // for it), and whether it is its step-wise function; null for any other.
    const Terms::TableTerm* TableOf(std::size_t unit, bool& stepwise, int depth) const {
        const E::CompExpr* const uexpr = plan_.exprs[unit];
        if (!uexpr || depth > 16) return nullptr;
        if (TypeOfExpr(*uexpr).exact == Exact::Table)
            return static_cast<const E::TableExpr&>(*uexpr).Table().get();
        const Terms::CompTerm* term = TermOf(uexpr);
        if (!term) return nullptr;
        if (IsRead(*term)) {
            const auto at = IndexOf(static_cast<const Terms::UnitReadTerm&>(*term).Target());
            return at ? TableOf(*at, stepwise, depth + 1) : nullptr;
        }
        if (term->Kind() != Terms::TermKind::TableFunc || stepwise) return nullptr;
        const auto& step = static_cast<const Terms::TableFuncTerm&>(*term);
        const auto* table = dynamic_cast<const Terms::CompTerm*>(step.Table().get());
        if (step.FuncKind() != 0 || !table || !IsRead(*table)) return nullptr;
        const auto at = IndexOf(static_cast<const Terms::UnitReadTerm&>(*table).Target());
        bool inner = false;
        const Terms::TableTerm* points = at ? TableOf(*at, inner, depth + 1) : nullptr;
        // The step-wise function of a step-wise function is refused as the
        // run refuses it.
        if (!points || inner) return nullptr;
        stepwise = true;
        return points;
    }

    // The unit and every unit that reads it, at any depth, leave the plan.
    void Reject(std::size_t i) {
        if (!nodes_[i].pure) return;
        std::vector<std::size_t>& work = rejected_;
        work.assign(1, i);
        nodes_[i].pure = false;
        while (!work.empty()) {
            const std::size_t j = work.back();
            work.pop_back();
            const Span readers = readerSpans_[j];
            for (std::size_t k = readers.at; k < readers.at + readers.count; ++k)
                if (const Index r = readers_[k]; nodes_[r].pure) {
                    nodes_[r].pure = false;
                    work.push_back(r);
                }
        }
    }

    // The pure units that are no stock, each after the units it reads (a
    // stock's value is there before any formula reads it).  A unit on a
    // cycle is rejected.  True when a unit was rejected.
    bool Order(std::vector<std::size_t>& order) {
        ++round_;
        const std::int32_t open = 2 * round_, done = 2 * round_ + 1;
        bool rejected = false;
        for (std::size_t root = 0; root < nodes_.size(); ++root) {
            if (!nodes_[root].pure || marks_[root] >= open) continue;
            std::vector<std::pair<std::size_t, std::size_t>>& stack = walk_;
            stack.assign(1, {root, 0});
            marks_[root] = open;
            while (!stack.empty()) {
                auto& [j, next] = stack.back();
                Node& n = nodes_[j];
                if (next < OrderedFrom(n)) next = OrderedFrom(n);
                if (next < n.deps.count) {
                    const std::size_t d = deps_[n.deps.at + next++];
                    Node& m = nodes_[d];
                    if (!m.pure || IsStockValue(m)) continue;
                    std::int32_t& mark = marks_[d];
                    if (mark == open) {
                        Reject(d);
                        rejected = true;
                    } else if (mark < open) {
                        mark = open;
                        stack.emplace_back(d, 0);
                    }
                    continue;
                }
                marks_[j] = done;
                if (n.form != Form::Stock) order.push_back(j);
                stack.pop_back();
            }
        }
        return rejected;
    }

    // The type of a formula, from its code.
    Type TypeOf(const Node& formula) {
        std::vector<Type>& stack = types_;
        stack.clear();
        const Span term = CodeOf(formula);
        for (std::size_t k = term.at; k < term.at + term.count; ++k) {
            const CodeItem& c = code_[k];
            switch (c.code) {
                case Code::Number:
                    stack.push_back({true, c.isInt, false});
                    break;
                case Code::Read: {
                    const Node& n = nodes_[c.arg];
                    stack.push_back({true, n.isInt, n.dynamic});
                    break;
                }
                case Code::Neg:
                    // A negated integer stays exact.
                    break;
                default: {
                    const Type b = stack.back();
                    stack.pop_back();
                    Type& t = stack.back();
                    t.ok = t.ok && b.ok;
                    t.isInt = t.isInt && b.isInt;
                    t.dynamic = t.dynamic || b.dynamic;
                    // Integers keep their own arithmetic, which the plan
                    // leaves to the lazy path.
                    if (t.isInt) t.ok = false;
                    break;
                }
            }
        }
        return stack.back();
    }

    // Types the pure units in order and checks the stocks.  True when a
    // unit was rejected (the round is then done again).
    bool Settle() {
        order_.clear();
        bool rejected = Order(order_);
        for (std::size_t i : order_) {
            Node& n = nodes_[i];
            if (!n.pure || n.form == Form::Time || n.form == Form::Chain) continue;
            if (n.form == Form::Lookup) {
                n.dynamic = nodes_[n.input].dynamic;
                if (n.twin && n.dynamic) {
                    Reject(i);
                    rejected = true;
                }
                continue;
            }
            if (n.form == Form::Alias) {
                const Node& t = nodes_[n.input];
                n.isInt = t.isInt;
                n.dynamic = t.form == Form::Stock || t.form == Form::Chain || t.dynamic;
                if ((n.twin || n.held) && n.dynamic) {
                    Reject(i);
                    rejected = true;
                }
                continue;
            }
            const Type t = TypeOf(n);
            n.isInt = t.isInt;
            n.dynamic = t.dynamic;
            if (!t.ok || ((n.twin || n.held) && t.dynamic)) {
                Reject(i);
                rejected = true;
            }
        }
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            Node& n = nodes_[i];
            if ((n.form != Form::Stock && n.form != Form::Chain) || !n.pure) continue;
            const Node& init = nodes_[n.init];
            // A delay's stages start from its time at the start, which the
            // plan has only as a static value.
            const bool time = n.form != Form::Chain ||
                              (nodes_[X(n).time].pure && !(n.delay && nodes_[X(n).time].dynamic));
            if (!nodes_[n.input].pure || !init.pure || init.dynamic || !time) {
                Reject(i);
                rejected = true;
            }
        }
        return rejected;
    }

    std::int32_t NewRegister(double value) {
        flat_->registers.push_back(value);
        return static_cast<std::int32_t>(flat_->registers.size() - 1);
    }

    // An instruction emitted, in `emitted_`.
    struct Emitted {
        std::uint64_t operands = 0;
        // The operation and code (initial or step), 0 for an empty slot.
        std::uint32_t kind = 0;
        std::int32_t reg = 0;
    };

    // The register of r[a] op r[b]: one instruction for every operation on
    // the same registers (a stock divided by a constant is read by two
    // rates in a chain), which gives the same value bit for bit.
    std::int32_t Instruction(Z::FlatOp op, std::int32_t a, std::int32_t b,
                             std::vector<Z::FlatInstruction>& code) {
        const std::uint32_t kind =
            2 * static_cast<std::uint32_t>(op) + (&code == &flat_->step ? 1 : 0) + 1;
        const std::uint64_t operands = (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
        Emitted& slot = EmittedSlot(kind, operands);
        if (slot.kind != 0) return slot.reg;
        const std::int32_t t = NewRegister(0);
        code.push_back({op, t, a, b});
        slot = {operands, kind, t};
        if (3 * ++emittedCount_ > 2 * emitted_.size()) GrowEmitted();
        return t;
    }

    // The slot of an instruction in `emitted_`: its own, or the empty one
    // where it goes.
    Emitted& EmittedSlot(std::uint32_t kind, std::uint64_t operands) {
        if (emitted_.empty()) emitted_.resize(64);
        std::uint64_t h = (operands ^ (std::uint64_t(kind) << 59)) * 0x9e3779b97f4a7c15ULL;
        const std::size_t mask = emitted_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h >> 32) & mask;; i = (i + 1) & mask) {
            Emitted& e = emitted_[i];
            if (e.kind == 0 || (e.kind == kind && e.operands == operands)) return e;
        }
    }
    void GrowEmitted() {
        std::vector<Emitted> old = std::exchange(emitted_, std::vector<Emitted>(2 * emitted_.size()));
        for (const Emitted& e : old)
            if (e.kind != 0) EmittedSlot(e.kind, e.operands) = e;
    }

    // The register of a formula's value, its instructions emitted in the
    // order of its term.
    std::int32_t EmitFormula(const Node& formula, std::vector<Z::FlatInstruction>& code) {
        std::vector<std::int32_t>& stack = registers_;
        stack.clear();
        const Span term = CodeOf(formula);
        for (std::size_t k = term.at; k < term.at + term.count; ++k) {
            const CodeItem& c = code_[k];
            switch (c.code) {
                case Code::Number:
                    stack.push_back(NewRegister(numbers_[c.arg]));
                    break;
                case Code::Read:
                    stack.push_back(nodes_[c.arg].reg);
                    break;
                case Code::Neg: {
                    const std::int32_t a = stack.back();
                    stack.back() = Instruction(Z::FlatOp::Neg, a, a, code);
                    break;
                }
                default: {
                    static constexpr Z::FlatOp ops[] = {Z::FlatOp::Add, Z::FlatOp::Sub,
                                                        Z::FlatOp::Mul, Z::FlatOp::Div};
                    const std::int32_t b = stack.back();
                    stack.pop_back();
                    const std::int32_t a = stack.back();
                    stack.back() = Instruction(
                        ops[static_cast<std::size_t>(c.code) - static_cast<std::size_t>(Code::Add)],
                        a, b, code);
                    break;
                }
            }
        }
        return stack.back();
    }

    // The stages of a delay or a smoothing with the kernel's arithmetic,
    // operation for operation:
    //   smoothing  y0' = (x - y0) / (t / n),  yk' = (y(k-1) - yk) / (t / n),
    //              every stage from the initial value;
    //   delay      y0' = x - y0 / s,  yk' = y(k-1) / s - yk / s,  s = t / n,
    //              every stage from s * init.
    void EmitChain(Node& n) {
        using Z::FlatOp;
        const std::int32_t x = nodes_[n.input].reg, init = nodes_[n.init].reg;
        std::vector<Z::FlatInstruction>& step = flat_->step;
        if (n.delay) {
            const std::int32_t start = Instruction(FlatOp::Mul, X(n).share, init, flat_->initial);
            for (std::int32_t k = 0; k < X(n).order; ++k) {
                const std::int32_t y = X(n).stage + k;
                const std::int32_t in =
                    k == 0 ? x : Instruction(FlatOp::Div, y - 1, X(n).share, step);
                const std::int32_t out = Instruction(FlatOp::Div, y, X(n).share, step);
                flat_->stocks.push_back({y, Instruction(FlatOp::Sub, in, out, step), start});
            }
            return;
        }
        const Node& time = nodes_[X(n).time];
        const std::int32_t share =
            Instruction(FlatOp::Div, time.reg, NewRegister(static_cast<double>(X(n).order)),
                        time.dynamic ? step : flat_->initial);
        for (std::int32_t k = 0; k < X(n).order; ++k) {
            const std::int32_t y = X(n).stage + k;
            const std::int32_t gap = Instruction(FlatOp::Sub, k == 0 ? x : y - 1, y, step);
            flat_->stocks.push_back({y, Instruction(FlatOp::Div, gap, share, step), init});
        }
    }

    void Emit() {
        // Only what the pure stocks need is evaluated.
        std::vector<std::size_t> stocks;
        std::vector<bool> needed(nodes_.size(), false);
        std::vector<std::size_t> work;
        std::vector<std::size_t> chains;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].pure && (nodes_[i].form == Form::Stock || nodes_[i].form == Form::Chain)) {
                (nodes_[i].form == Form::Stock ? stocks : chains).push_back(i);
                needed[i] = true;
                work.push_back(i);
            }
        if (stocks.empty() && chains.empty()) return;
        // The static units too (constants, initial values), which results
        // present: computed once here, they cost a run nothing.
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].pure && !nodes_[i].dynamic &&
                !needed[i]) {
                needed[i] = true;
                work.push_back(i);
            }
        while (!work.empty()) {
            const std::size_t j = work.back();
            work.pop_back();
            for (const Index d : Deps(nodes_[j]))
                if (!needed[d]) {
                    needed[d] = true;
                    work.push_back(d);
                }
        }
        flat_ = std::make_shared<Z::FlatPlan>();
        // Made as a run of the lazy path makes them, from the same points.
        for (const Terms::TableTerm* t : tables_)
            flat_->tables.push_back(std::make_shared<const Z::Table>(t->Xs(), t->Ys()));
        for (std::size_t i : stocks) nodes_[i].reg = NewRegister(0);
        for (std::size_t i : chains) {
            Node& n = nodes_[i];
            X(n).stage = NewRegister(0);
            for (std::int32_t k = 1; k < X(n).order; ++k) NewRegister(0);
            // A smoothing reads as its last stage.
            if (!n.delay) n.reg = X(n).stage + X(n).order - 1;
        }
        for (std::size_t i : order_) {
            Node& n = nodes_[i];
            if (!needed[i]) continue;
            if (n.form == Form::Alias) {
                n.reg = nodes_[n.input].reg;
            } else if (n.form == Form::Time) {
                n.reg = flat_->time >= 0 ? flat_->time : (flat_->time = NewRegister(0));
            } else if (n.form == Form::Chain) {
                // A delay's outflow: its last stage over its share of the
                // delay time, which is static.
                if (!n.delay) continue;
                X(n).share = Instruction(Z::FlatOp::Div, nodes_[X(n).time].reg,
                                      NewRegister(static_cast<double>(X(n).order)), flat_->initial);
                n.reg = Instruction(Z::FlatOp::Div, X(n).stage + X(n).order - 1, X(n).share, flat_->step);
            } else if (n.form == Form::Lookup) {
                n.reg = Instruction(n.stepwise ? Z::FlatOp::LookupStepwise : Z::FlatOp::Lookup,
                                    nodes_[n.input].reg, X(n).table,
                                    n.dynamic ? flat_->step : flat_->initial);
            } else {
                n.reg = EmitFormula(n, n.dynamic ? flat_->step : flat_->initial);
            }
        }
        for (std::size_t i : stocks) {
            const Node& n = nodes_[i];
            plan_.units[i].flat = static_cast<std::int32_t>(flat_->stocks.size());
            plan_.units[i].flatIsStock = true;
            flatUnits_.push_back(static_cast<Index>(i));
            flat_->stocks.push_back({n.reg, nodes_[n.input].reg, nodes_[n.init].reg});
        }
        // The chains' stages, after every register their rates read.
        for (std::size_t i : chains) {
            EmitChain(nodes_[i]);
            plan_.units[i].flatChain = true;
        }
        const std::vector<std::int32_t> renumbered = flat_->Arrange();
        for (Node& n : nodes_)
            if (n.reg >= 0) n.reg = renumbered[static_cast<std::size_t>(n.reg)];
        // The first stock of every register that holds a stock's value.
        std::vector<std::int32_t> stockOfRegister;
        for (std::size_t k = 0; k < flat_->stocks.size(); ++k) {
            const auto r = static_cast<std::size_t>(flat_->stocks[k].value);
            if (r >= stockOfRegister.size()) stockOfRegister.resize(r + 1, -1);
            if (stockOfRegister[r] < 0) stockOfRegister[r] = static_cast<std::int32_t>(k);
        }
        // The dynamic units of the plan that results present (a stock's
        // name, its rate) read the plan too, instead of being translated
        // anew in every run; a formula of many instructions stays lazy.
        // Initial twins take their owner's value at the start and stay lazy.
        std::vector<std::int32_t> formulaRegisters;
        std::vector<std::size_t> formulaUnits;
        for (std::size_t i : order_) {
            const Node& n = nodes_[i];
            if (!needed[i] || !n.dynamic || n.isInt || n.twin) continue;
            if (const auto r = static_cast<std::size_t>(n.reg);
                r < stockOfRegister.size() && stockOfRegister[r] >= 0) {
                plan_.units[i].flat = stockOfRegister[r];
                flatUnits_.push_back(static_cast<Index>(i));
            } else {
                formulaRegisters.push_back(n.reg);
                formulaUnits.push_back(i);
            }
        }
        // A stock's synchronisation and entity units translate to no
        // translation whatever they read: fixed for every run too.
        // Units of one value share it: those of no translation, the
        // constants of one value (to the bit) and, below, the units that
        // read one stock or formula.
        std::int32_t none = -1;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].noTranslation) {
                if (none < 0) none = NewFixed(TranslationOption::NoneTranslation());
                SetFixed(i, none);
            }
        const std::vector<double> statics = flat_->StaticRegisters();
        std::unordered_map<std::uint64_t, std::int32_t> constants;
        for (std::size_t i : order_) {
            const Node& n = nodes_[i];
            if (needed[i] && n.pure && !n.dynamic && !n.isInt) {
                const double value = statics[std::size_t(n.reg)];
                const auto [it, fresh] = constants.try_emplace(std::bit_cast<std::uint64_t>(value), 0);
                if (fresh) it->second = NewFixed(TO::FromDouble(value));
                SetFixed(i, it->second);
            }
        }
        const std::vector<std::int32_t> formulas =
            flat_->AddFormulas(formulaRegisters, kFormulaLimit);
        for (std::size_t k = 0; k < formulas.size(); ++k)
            if (formulas[k] >= 0) {
                plan_.units[formulaUnits[k]].flat = formulas[k];
                plan_.units[formulaUnits[k]].flatFormula = true;
                flatUnits_.push_back(static_cast<Index>(formulaUnits[k]));
            }
        plan_.flat = std::move(flat_);
    }

    // When the flat plan is made: a stock, a name for one and a formula over
    // them read the flat plan's values in whatever run reads them: a pure
    // dynamics of doubles, as its lazy translation is, the same in every
    // run.  Then every unit's value is known, and the plan takes a share of
    // the expressions of the units that translate lazily.
    void Finish() {
        if (plan_.flat) {
            auto runs = std::make_shared<const Z::FlatRuns>(plan_.flat);
            std::vector<std::int32_t> stockValues(plan_.flat->stocks.size(), -1),
                formulaValues(plan_.flat->formulas.size(), -1);
            // In the order of units, as they share their values.
            std::sort(flatUnits_.begin(), flatUnits_.end());
            for (const Index i : flatUnits_) {
                const PlanUnit& u = plan_.units[i];
                const std::int32_t at = u.flat;
                std::int32_t& value =
                    (u.flatFormula ? formulaValues : stockValues)[std::size_t(at)];
                if (value < 0)
                    value = NewFixed(TranslationOption::NewSomeTranslation(
                        TR::Translation::NewDoubleTranslation(TR::TranslationComp::New(
                            TR::CompKind::Dynamics, TR::ValueType::Double,
                            TR::TranslationValue::NewTranslationItem(
                                u.flatFormula ? runs->Formula(at) : runs->Stock(at))))));
                SetFixed(i, value);
            }
            plan_.flatRuns = std::move(runs);
        }
        // The expressions of the units that translate lazily, told by the
        // flags beside the units instead of the units.
        plan_.fixedFlags = std::move(fixed_);
        plan_.OwnExpressions(&plan_.fixedFlags);
    }

    void SetFixed(std::size_t i, std::int32_t value) {
        plan_.units[i].fixed = value;
        fixed_[i] = true;
    }

    // A value of units that is the same in every run: its place in the
    // plan's `fixed`.
    std::int32_t NewFixed(TranslationOption value) {
        TranslationSim sim = TranslationSim::From(value);
        plan_.fixed.push_back({std::move(value), std::move(sim)});
        return static_cast<std::int32_t>(plan_.fixed.size() - 1);
    }

    // How far ahead of the classified unit its term is fetched, and its
    // expression before that.
    static constexpr std::size_t kAhead = 8;
    static constexpr std::size_t kExprAhead = 3 * kAhead;
    // How many levels of a formula's term are fetched ahead, one unit
    // nearer each (the term at 0, a read under two operators at 4).
    static constexpr std::size_t kTermLevels = 6;
    static_assert(kTermLevels < kAhead - 1);
    // The instructions of a formula read on its own, at most.
    static constexpr std::size_t kFormulaLimit = 64;
    // The longest delay or smoothing the plan takes.
    static constexpr std::int32_t kChainLimit = 1000;

    Plan& plan_;
    std::vector<Node> nodes_;
    std::vector<Extra> extra_;
    // The types of the expressions met so far.
    mutable std::vector<ExprType> exprTypes_;
    // By node, apart from the nodes, which most rounds walk without them:
    // a formula's term, a node's range of `readers_`, and the mark of the
    // last round of Order that entered it.
    std::vector<Span> codes_;
    std::vector<Span> readerSpans_;
    std::vector<std::int32_t> marks_;
    // By node: its unit has a fixed value (see PlanUnit::fixed).
    std::vector<bool> fixed_;
    // The units that read the flat plan (see PlanUnit::flat).
    std::vector<Index> flatUnits_;
    // The nodes' dependencies, readers and terms, by their ranges.
    std::vector<Index> deps_;
    std::vector<Index> readers_;
    std::vector<CodeItem> code_;
    std::vector<double> numbers_;
    // Scratch stacks of Reject, Order, TypeOf and EmitFormula.
    std::vector<std::size_t> rejected_;
    std::vector<std::pair<std::size_t, std::size_t>> walk_;
    std::vector<Type> types_;
    std::vector<std::int32_t> registers_;
    std::vector<std::size_t> order_;
    // By operation and code (initial, step): the register of each
    // instruction emitted, by its operands.
    // At most two thirds full.
    std::vector<Emitted> emitted_;
    std::size_t emittedCount_ = 0;
    // The tables of the lookups, by number.
    std::vector<const Terms::TableTerm*> tables_;
    std::int32_t round_ = 0;
    std::shared_ptr<Z::FlatPlan> flat_;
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


std::vector<C::CompUnit*> GetUnitInfluence(C::CompUnit& unit) {
    std::vector<C::CompUnit*> influence;
    const C::CompSpace* scope = unit.Space()->Scope();
    ForEachReach(unit, [&influence, scope](C::CompUnit& u, bool output) {
        if (Influences(ReadPlace(u), output, scope)) influence.push_back(&u);
    });
    return influence;
}

C::CompUnit* GetInitialUnit(const C::CompUnit& unit) {
    C::CompUnit* initial = unit.InitialOrNull();
    return initial != &unit ? initial : nullptr;
}

C::CompUnit* GetParentUnit(const C::CompUnit& unit) {
    return unit.Parent();
}

std::vector<std::string> GetPlannedStocks(C::CompDomain& domain) {
    std::shared_ptr<Plan> plan = PlanBuilder().Build(domain);
    FlatCompiler(*plan).Compile();
    std::vector<const PlanUnit*> stocks;
    for (const PlanUnit& u : plan->units)
        if (u.FlatStock() >= 0) stocks.push_back(&u);
    std::sort(stocks.begin(), stocks.end(),
              [](const PlanUnit* a, const PlanUnit* b) { return a->FlatStock() < b->FlatStock(); });
    std::vector<std::string> texts;
    for (const PlanUnit* u : stocks) texts.emplace_back(u->Text());
    for (const PlanUnit& u : plan->units)
        if (u.flatChain) texts.emplace_back(u.Text());
    return texts;
}

namespace {

// How the keys of the plan depend on one another, for the runs' maps.
TR::TranslationFunctions<Key, KeyLess> Functions(const std::shared_ptr<const Plan>& plan) {
    return {
        [plan](const Key& key) -> TR::ITranslatorPtr<Key, KeyLess> {
            return {plan, &plan->translators[key->index]};
        },
        [plan](const Key& key) {
            std::vector<Key> keys;
            keys.reserve(key->influenceCount);
            for (std::uint32_t k = key->influenceAt; k < key->influenceAt + key->influenceCount; ++k)
                keys.push_back(plan->KeyAt(plan->influence[k]));
            return keys;
        },
        [plan](const Key& key) -> std::optional<Key> {
            if (key->initial != kNoUnit) return plan->KeyAt(key->initial);
            return std::nullopt;
        },
        [plan](const Key& key) -> std::optional<Key> {
            if (key->parent != kNoUnit) return plan->KeyAt(key->parent);
            return std::nullopt;
        }};
}

// What every run of a planned model does alike, worked out once: the keys
// that its map binds (those the flat plan does not give), the result of
// every key in key order, and the results that are the same in every run
// (the plan's constants), made here.
struct RunShape {
    std::shared_ptr<const TR::TranslationFunctions<Key, KeyLess>> functions;
    std::shared_ptr<const std::vector<Key>> mapped;
    std::vector<Key> keys;
    // By position in `keys`: the key's translation comes from the plan.
    std::vector<bool> fromPlan;
    // A result in key order: one that is the same in every run, made once
    // here (its place in `fixed`), or one that a run makes (its place in
    // `made`).  Four bytes each, where a large model has many.
    struct Result {
        std::uint32_t at : 31;
        std::uint32_t isFixed : 1;
    };
    struct Made {
        std::string name;
        Z::Results::ResultId id;
        // The place, among a run's translations of the keys that do not
        // come from the plan, of the position whose translation the result
        // presents: as with one insert_or_assign after another in the order
        // of units, a repeated key keeps its last translation.
        std::uint32_t translated = 0;
    };
    std::vector<Result> results;
    std::vector<Z::Results::ResultSource> fixed;
    std::vector<Made> made;
    // How many positions of `keys` a run translates.
    std::uint32_t translated = 0;
};

// The position of the last key of every creation number, by number.  The
// units of one model are made one after another, so their numbers mostly
// fill a range about as long as the keys: a table over that range orders
// them in one pass (a sort of the keys cost the translation of a large
// model more per unit than that of a small one).  Sparse numbers sort.
std::vector<std::size_t> LastByNumber(const std::vector<Key>& keys) {
    std::vector<std::size_t> order;
    if (keys.empty()) return order;
    const auto [lo, hi] = std::minmax_element(
        keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.number < b.number; });
    const std::uint64_t span =
        static_cast<std::uint64_t>(hi->number) - static_cast<std::uint64_t>(lo->number);
    if (span < 4 * static_cast<std::uint64_t>(keys.size()) + 64) {
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::vector<std::size_t> last(static_cast<std::size_t>(span) + 1, kNone);
        for (std::size_t i = 0; i < keys.size(); ++i)
            last[static_cast<std::size_t>(static_cast<std::uint64_t>(keys[i].number) -
                                          static_cast<std::uint64_t>(lo->number))] = i;
        for (const std::size_t i : last)
            if (i != kNone) order.push_back(i);
        return order;
    }
    // Creation numbers and positions sort as plain pairs: of equal keys the
    // last in the order of units comes last.
    std::vector<std::pair<std::int64_t, std::size_t>> pairs;
    pairs.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) pairs.emplace_back(keys[i].number, i);
    std::sort(pairs.begin(), pairs.end());
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (i + 1 == pairs.size() || pairs[i + 1].first != pairs[i].first)
            order.push_back(pairs[i].second);
    return order;
}

// A fixed value as a result presents it: a constant double raised to
// dynamics, as the result source would raise it; any other value itself.
TranslationOption PresentedValue(const TranslationOption& value) {
    if (!value.IsSomeTranslation()) return value;
    const TR::Translation& t = value.Item();
    if (t.TagOf() != TR::Translation::Tags::DoubleTranslation || t.Comp().Kind() != TR::CompKind::Const)
        return value;
    return TranslationOption::NewSomeTranslation(TR::Translation::NewDoubleTranslation(
        TR::TranslationCompModule::convert(t.Comp(), TR::CompKind::Dynamics)));
}

// The result names move from the plan, which the runs of a planned model
// never read them from.
std::shared_ptr<const RunShape> ShapeOf(const std::shared_ptr<Plan>& plan,
                                        TR::TranslationFunctions<Key, KeyLess> functions) {
    auto shape = std::make_shared<RunShape>();
    shape->functions =
        std::make_shared<const TR::TranslationFunctions<Key, KeyLess>>(std::move(functions));
    // The planned runs read the presented units from here only.
    shape->keys = std::move(plan->presented);
    shape->fromPlan.reserve(shape->keys.size());
    for (const std::uint32_t at : plan->presentedAt) shape->fromPlan.push_back(plan->fixedFlags[at]);
    plan->presentedAt = {};
    const std::vector<std::size_t> order = LastByNumber(shape->keys);
    auto mapped = std::make_shared<std::vector<Key>>();
    shape->results.reserve(order.size());
    // The fixed values as their results present them, each made once for
    // all of its results (a constant is raised once, not once per result).
    std::vector<std::optional<TranslationOption>> presented(plan->fixed.size());
    const auto presentedOf = [&plan, &presented](const PlanUnit& u) -> const TranslationOption& {
        std::optional<TranslationOption>& p = presented[std::size_t(u.fixed)];
        if (!p) p = PresentedValue(plan->FixedOf(u).value);
        return *p;
    };
    // By position: its place among the positions whose translation a run
    // makes.
    std::vector<std::uint32_t> translated(shape->keys.size());
    std::uint32_t made = 0;
    for (std::size_t i = 0; i < shape->keys.size(); ++i)
        if (!shape->fromPlan[i]) translated[i] = made++;
    shape->translated = made;
    shape->fixed.reserve(static_cast<std::size_t>(
        std::count_if(order.begin(), order.end(), [&](std::size_t i) { return shape->fromPlan[i]; })));
    // The keys are taken by creation number, their units lie in the plan's
    // order: what a result reads of a unit (its texts, its fixed value and
    // that value's state, each found through the one before) is asked for
    // a few results ahead, one step of it closer each stage.
    constexpr std::size_t kStage = 4;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 3 * kStage < order.size()) __builtin_prefetch(shape->keys[order[i + 3 * kStage]].unit);
        if (i + 2 * kStage < order.size()) {
            const PlanUnit& ahead = *shape->keys[order[i + 2 * kStage]].unit;
            __builtin_prefetch(ahead.textData);
            if (FromPlan(ahead)) __builtin_prefetch(&plan->FixedOf(ahead));
        }
        if (i + kStage < order.size()) {
            const PlanUnit& ahead = *shape->keys[order[i + kStage]].unit;
            if (FromPlan(ahead)) plan->FixedOf(ahead).value.Prefetch();
        }
        const std::size_t last = order[i];
        const Key& key = shape->keys[last];
        std::string name(key->Name());
        auto id = Z::Results::ResultId::NewCustomResultId(std::string(key->Text()));
        if (shape->fromPlan[last]) {
            shape->results.push_back({static_cast<std::uint32_t>(shape->fixed.size()), 1});
            shape->fixed.push_back(
                TO::ResultSource(std::move(name), presentedOf(*key.unit), std::move(id)));
        } else {
            shape->results.push_back({static_cast<std::uint32_t>(shape->made.size()), 0});
            shape->made.push_back({std::move(name), std::move(id), translated[last]});
            mapped->push_back(key);
        }
    }
    shape->mapped = std::move(mapped);
    return shape;
}

// One run of a planned model: the translations of the keys in the order of
// units (errors propagate from the first that fails), the plan's from the
// plan and the rest from the run's map, then the result set.
Z::Results::ResultSetPtr RunPlanned(const Plan& plan, const RunShape& shape,
                                    const Z::Run& run) {
    // A run too long for the stocks' tables fails as it starts.
    if (plan.flatRuns) plan.flatRuns->Begin(run);
    const Map map = Map::ForRun(shape.functions, shape.mapped, run);
    // The translations of the keys that do not come from the plan (whose
    // results are made once for every run), in the order of units.
    std::vector<TranslationOption> translated;
    translated.reserve(shape.translated);
    for (std::size_t i = 0; i < shape.keys.size(); ++i) {
        if (shape.fromPlan[i]) continue;
        TranslationOption o = map.Item(shape.keys[i])(run);
        TR::Detail::PerformDoAction(o, run);
        translated.push_back(std::move(o));
    }
    std::vector<Z::Results::ResultSource> sources;
    sources.reserve(shape.results.size());
    for (const RunShape::Result& r : shape.results) {
        if (r.isFixed) {
            sources.push_back(shape.fixed[r.at]);
        } else {
            const RunShape::Made& m = shape.made[r.at];
            sources.push_back(TO::ResultSource(m.name, translated[m.translated], m.id));
        }
    }
    return Z::Results::ResultSetModule::Create(std::move(sources));
}

}  // namespace

ModelSimulation Translate(C::CompDomain& domain, Evaluation evaluation) {
    std::shared_ptr<Plan> built = PlanBuilder().Build(domain);
    if (evaluation == Evaluation::Planned) {
        // Compiling the flat plan takes the lazy units' expressions too.
        FlatCompiler(*built).Compile();
        std::shared_ptr<const RunShape> shape = ShapeOf(built, Functions(built));
        std::shared_ptr<const Plan> plan = std::move(built);
        return ModelSimulation([plan, shape = std::move(shape)](const Z::Run& run) {
            return RunPlanned(*plan, *shape, run);
        });
    }
    built->OwnExpressions();
    std::shared_ptr<const Plan> plan = std::move(built);
    TR::TranslationFunctions<Key, KeyLess> f = Functions(plan);
    TR::SimulationOf<TR::TranslatorModule::OrderedTranslations<Key>> step =
        TR::TranslatorModule::TranslateInOrder<Key, KeyLess>(
            plan->presented, std::move(f.tr), std::move(f.influence), std::move(f.init),
            std::move(f.parent));
    return ModelSimulation([plan, step = std::move(step)](const Z::Run& run) {
        const auto translations = step(run);
        return TO::Results(
            translations, [](const Key& key) { return std::string(key->Name()); },
            [](const Key& key) {
                return Z::Results::ResultId::NewCustomResultId(std::string(key->Text()));
            });
    });
}

}  // namespace CompTranslator

}  // namespace Corvanta::Lang::Application
