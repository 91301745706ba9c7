#pragma once
// The map from the names (keys) of a model to their translations in one
// simulation run.  Every entry is translated on its first demand and kept
// for the run; a translation finds the translations of the names it refers
// to through the map it is translated in.  Substitute derives a map in which
// one key has a given translation and what depends on it is translated
// again (Arr evaluates an array expression element by element that way).
//
// Ownership: a map, its entries and whatever their translations build refer
// to one another (a stock's derivative reads the stock's own entry), so they
// form cycles on purpose.  Every map of a run registers, weakly, with that
// run, and when the run goes each map drops its entries and each entry its
// translation and its map: nothing outlives the run.
//
// A demand that re-enters an entry while that entry is being translated (a
// cycle of definitions) is refused with a translation error naming the key,
// instead of recursing until the stack is exhausted.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "translation/values/TranslationOption.h"
#include "translation/values/TranslationTypes.h"

namespace Corvanta::Lang::Translations {

template <class Key, class Less = std::less<Key>>
class TranslationMap;

// The translator of one key: its translation in the given map.
template <class Key, class Less = std::less<Key>>
class ITranslator {
public:
    virtual ~ITranslator() = default;
    virtual SimulationOf<TranslationOption> GetTranslation(
        const TranslationMap<Key, Less>& map) const = 0;
};
template <class Key, class Less = std::less<Key>>
using ITranslatorPtr = std::shared_ptr<const ITranslator<Key, Less>>;

// How keys depend on one another; shared, read-only, by every run of a
// model (so the functions must be safe to call from several threads).
template <class Key, class Less = std::less<Key>>
struct TranslationFunctions {
    // The translator of each key.
    std::function<ITranslatorPtr<Key, Less>(const Key&)> tr;
    // The keys whose translations depend directly on a key.
    std::function<std::vector<Key>(const Key&)> influence;
    // The key that computes the initial value of a key, if any.
    std::function<std::optional<Key>(const Key&)> init;
    // The parent of a key; kept for the translators, not used by the map.
    std::function<std::optional<Key>(const Key&)> parent;
};

// The text of a key in messages.  Specialise it for a key type of your own;
// by default a text is itself, an integer its digits, and an object (or a
// pointer to one) its ToString() or Name().
template <class Key>
struct TranslationKeyTraits {
    static std::string Text(const Key& k) {
        if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
            return std::string(std::string_view(k));
        } else if constexpr (std::is_integral_v<Key>) {
            return Corvanta::Base::FormatInt(static_cast<std::int64_t>(k));
        } else if constexpr (requires { k.ToString(); }) {
            return k.ToString();
        } else if constexpr (requires { k.Name(); }) {
            return std::string(k.Name());
        } else if constexpr (requires { k->ToString(); }) {
            return k->ToString();
        } else if constexpr (requires { k->Name(); }) {
            return std::string(k->Name());
        } else {
            return "?";
        }
    }
};

namespace Detail {

// The positions of `keys` in key order, equal keys in their first order.
// std::stable_sort is avoided: AddressSanitizer rejects how libstdc++ frees
// its temporary buffer.
template <class Key, class Less>
std::vector<std::size_t> StableKeyOrder(const std::vector<Key>& keys, const Less& less) {
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (less(keys[a], keys[b])) return true;
        if (less(keys[b], keys[a])) return false;
        return a < b;
    });
    return order;
}

// "The translation of 'key' demands its own value ..." (a cycle of demands).
[[noreturn]] void ThrowTranslationCycle(const std::string& keyText);
// An entry asked for after its run has gone.
[[noreturn]] void ThrowTranslationEntryReleased();
// The scalar range (low, high) of the translation of an index key:
// "Expected to see index.", "Expected to see a range.", "Expected to see a
// scalar item.".
std::pair<std::int32_t, std::int32_t> IndexRange(const TranslationOption& o);
// The option of an array of element options with that lower bound.
TranslationOption ArrayOf(std::int32_t low, const std::vector<TranslationOption>& elements);
// The most elements an array of a comprehension has, all its dimensions
// together: each is translated on its own, so a larger array would take the
// memory before its last element.
inline constexpr std::int64_t MaxArrayElements = 10'000'000;
// "The array of n elements does not fit in memory."
[[noreturn]] void ThrowArrayTooLarge(std::int64_t elements);
// The option of the int constant of an index.
TranslationOption IndexOption(std::int32_t index);
// The initial value of an option (as the language's init operator).
TranslationOption InitOf(const TranslationOption& o);

template <class Key, class Less>
class TranslationMapState;

// One memoised entry: translated at its first run, in the map it belongs
// to, and bound to that run.
template <class Key, class Less>
class TranslationEntryFn final
    : public Simulation::Zelmora::ComputationFn<TranslationOption, Simulation::Zelmora::Run> {
public:
    TranslationEntryFn(Key key, std::shared_ptr<const TranslationMapState<Key, Less>> map)
        : key_(std::move(key)), map_(std::move(map)) {}

    TranslationOption Invoke(const Simulation::Zelmora::Run& r) const override {
        if (const Stored* s = stored_.load(std::memory_order_acquire)) return ValueFor(*s, r);
        return Compute(r);
    }

    // Drops the translation and the map (when the run goes).
    void Release() noexcept {
        std::optional<Stored> value;
        std::shared_ptr<const TranslationMapState<Key, Less>> map;
        {
            std::lock_guard<std::mutex> guard(lock_);
            stored_.store(nullptr, std::memory_order_release);
            value = std::move(owned_);
            owned_.reset();
            map = std::move(map_);
        }
        // Destroyed here, outside the lock: they may hold other entries.
    }

private:
    struct Stored {
        std::uint64_t runId;
        TranslationOption value;
    };

    static const TranslationOption& ValueFor(const Stored& s, const Simulation::Zelmora::Run& r) {
        if (s.runId != r.UniqueId) Simulation::Zelmora::Detail::ThrowSimulationMemoMisuse();
        return s.value;
    }

    [[gnu::noinline]] TranslationOption Compute(const Simulation::Zelmora::Run& r) const {
        // The thread that translates this entry asks for it again: a cycle.
        if (computing_.load(std::memory_order_relaxed) == std::this_thread::get_id())
            ThrowTranslationCycle(TranslationKeyTraits<Key>::Text(key_));
        std::lock_guard<std::mutex> guard(lock_);
        if (const Stored* s = stored_.load(std::memory_order_relaxed)) return ValueFor(*s, r);
        if (!map_) ThrowTranslationEntryReleased();
        struct Mark {
            explicit Mark(std::atomic<std::thread::id>& o) : owner(o) {
                owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
            }
            ~Mark() { owner.store(std::thread::id(), std::memory_order_relaxed); }
            std::atomic<std::thread::id>& owner;
        } mark(computing_);
        const ITranslatorPtr<Key, Less> translator = map_->Functions().tr(key_);
        const SimulationOf<TranslationOption> translation =
            translator->GetTranslation(TranslationMap<Key, Less>(map_));
        // Kept only once the translation has succeeded: an error leaves the
        // entry empty.
        owned_.emplace(Stored{r.UniqueId, translation(r)});
        stored_.store(&*owned_, std::memory_order_release);
        return owned_->value;
    }

    const Key key_;
    mutable std::shared_ptr<const TranslationMapState<Key, Less>> map_;
    mutable std::atomic<const Stored*> stored_{nullptr};
    // Kept in the entry itself: one allocation less for every key of a run.
    mutable std::optional<Stored> owned_;
    mutable std::mutex lock_;
    mutable std::atomic<std::thread::id> computing_{};
};

// The state of one map: the keys it binds itself, over the map it derives
// from (whose entries it shares).  Its dictionary is made at first use.
template <class Key, class Less>
class TranslationMapState final
    : public Simulation::Zelmora::IRunReleasable,
      public std::enable_shared_from_this<TranslationMapState<Key, Less>> {
public:
    using FunctionSet = TranslationFunctions<Key, Less>;
    using Dictionary = std::map<Key, SimulationOf<TranslationOption>, Less>;
    using Entry = TranslationEntryFn<Key, Less>;

    // The map of a run over the units.
    static std::shared_ptr<TranslationMapState> NewRoot(
        std::shared_ptr<const FunctionSet> f, std::shared_ptr<const std::vector<Key>> units,
        const Simulation::Zelmora::Run* run) {
        auto s = std::shared_ptr<TranslationMapState>(
            new TranslationMapState(std::move(f), nullptr, run));
        s->units_ = std::move(units);
        s->Register();
        return s;
    }

    // The map derived from base with key bound to v.
    static std::shared_ptr<TranslationMapState> NewDerived(
        std::shared_ptr<const TranslationMapState> base, Key key,
        SimulationOf<TranslationOption> v) {
        auto s = std::shared_ptr<TranslationMapState>(
            new TranslationMapState(base->functions_, base, base->run_));
        s->substituted_.emplace(std::move(key), std::move(v));
        s->Register();
        return s;
    }

    const FunctionSet& Functions() const noexcept { return *functions_; }

    const SimulationOf<TranslationOption>& Item(const Key& k) const {
        for (const TranslationMapState* s = this; s; s = s->base_.get()) {
            const Dictionary& d = s->Own();
            auto it = d.find(k);
            if (it != d.end()) return it->second;
        }
        throw Corvanta::Base::KeyNotFoundException();
    }

    Dictionary Map() const {
        if (!base_) return Own();
        Dictionary d = base_->Map();
        for (const auto& [k, v] : Own()) d.insert_or_assign(k, v);
        return d;
    }

    // The translators' own object for this map, made by `make` at the first
    // demand and shared by every key translated in the map until the run
    // goes (after that, each demand makes one of its own).
    std::shared_ptr<void> Companion(const std::function<std::shared_ptr<void>()>& make) const {
        std::lock_guard<std::mutex> guard(companionLock_);
        if (released_) return make();
        if (!companion_) companion_ = make();
        return companion_;
    }

    void ReleaseWithRun() noexcept override {
        std::vector<std::shared_ptr<Entry>> entries = std::move(entries_);
        Dictionary own = std::move(own_);
        std::shared_ptr<void> companion;
        {
            std::lock_guard<std::mutex> guard(companionLock_);
            released_ = true;
            companion = std::move(companion_);
        }
        for (const auto& e : entries) e->Release();
    }

private:
    TranslationMapState(std::shared_ptr<const TranslationFunctions<Key, Less>> f,
                        std::shared_ptr<const TranslationMapState> base,
                        const Simulation::Zelmora::Run* run)
        : functions_(std::move(f)), base_(std::move(base)), run_(run) {}

    void Register() {
        if (run_)
            run_->ReleaseWithRun(
                std::weak_ptr<Simulation::Zelmora::IRunReleasable>(this->shared_from_this()));
    }

    const Dictionary& Own() const {
        std::call_once(filled_, [this] { Fill(); });
        return own_;
    }

    SimulationOf<TranslationOption> NewEntry(const Key& k) const {
        auto e = std::make_shared<Entry>(k, this->shared_from_this());
        entries_.push_back(e);
        return SimulationOf<TranslationOption>(
            std::shared_ptr<const Simulation::Zelmora::ComputationFn<TranslationOption,
                                                                     Simulation::Zelmora::Run>>(
                std::move(e)));
    }
    void Add(const Key& k) const { own_.insert_or_assign(k, NewEntry(k)); }
    // With the position before which k belongs.
    void Add(const Key& k, typename Dictionary::const_iterator hint) const {
        own_.insert_or_assign(hint, k, NewEntry(k));
    }

    void Fill() const {
        if (!base_) {
            // Added in key order, each at the end of the tree: no search,
            // and the nodes lie in memory in key order.  A translator that
            // hands the keys sorted and once each spares the sort.
            const Less less;
            const auto unordered = [&less](const Key& a, const Key& b) { return !less(a, b); };
            std::vector<Key> sorted;
            const std::vector<Key>* keys = units_.get();
            if (std::adjacent_find(keys->begin(), keys->end(), unordered) != keys->end()) {
                sorted.reserve(keys->size());
                for (const std::size_t i : StableKeyOrder(*keys, less)) sorted.push_back((*keys)[i]);
                keys = &sorted;
            }
            entries_.reserve(keys->size());
            for (std::size_t i = 0; i < keys->size(); ++i)
                if (i == 0 || less((*keys)[i - 1], (*keys)[i])) Add((*keys)[i], own_.end());
            return;
        }
        const Key& k = substituted_->first;
        const std::set<Key, Less> affected = Affected(k);
        const std::optional<Key> initKey = functions_->init(k);
        for (const Key& a : affected) {
            if (!Less()(a, k) && !Less()(k, a)) {
                own_.insert_or_assign(a, substituted_->second);
            } else if (initKey && !Less()(a, *initKey) && !Less()(*initKey, a)) {
                own_.insert_or_assign(
                    a, SimulationOf<TranslationOption>(
                           [v = substituted_->second](const Simulation::Zelmora::Run& r) {
                               return InitOf(v(r));
                           }));
            } else {
                Add(a);
            }
        }
    }

    // k, the keys that k influences directly or through others, and k's
    // initial-value key with the keys that it influences.
    std::set<Key, Less> Affected(const Key& k) const {
        std::set<Key, Less> seen{k};
        std::vector<Key> pending{k};
        if (std::optional<Key> i = functions_->init(k)) {
            seen.insert(*i);
            pending.push_back(*i);
        }
        while (!pending.empty()) {
            const Key x = std::move(pending.back());
            pending.pop_back();
            for (Key& y : functions_->influence(x))
                if (seen.insert(y).second) pending.push_back(std::move(y));
        }
        return seen;
    }

    const std::shared_ptr<const FunctionSet> functions_;
    const std::shared_ptr<const TranslationMapState> base_;
    const Simulation::Zelmora::Run* const run_;
    std::shared_ptr<const std::vector<Key>> units_;
    std::optional<std::pair<Key, SimulationOf<TranslationOption>>> substituted_;
    mutable std::once_flag filled_;
    mutable Dictionary own_;
    mutable std::vector<std::shared_ptr<Entry>> entries_;
    mutable std::mutex companionLock_;
    mutable std::shared_ptr<void> companion_;
    mutable bool released_ = false;
};

}  // namespace Detail

// A handle of a map (copies are the same map).
template <class Key, class Less>
class TranslationMap {
public:
    using Dictionary = std::map<Key, SimulationOf<TranslationOption>, Less>;
    using State = Detail::TranslationMapState<Key, Less>;

    explicit TranslationMap(std::shared_ptr<const State> s) : s_(std::move(s)) {}

    // The map of one run over the units (each key once); it registers with
    // the run, which releases it when it goes.
    static TranslationMap ForRun(std::shared_ptr<const TranslationFunctions<Key, Less>> functions,
                                 std::shared_ptr<const std::vector<Key>> units,
                                 const Simulation::Zelmora::Run& run) {
        return TranslationMap(State::NewRoot(std::move(functions), std::move(units), &run));
    }

    const TranslationFunctions<Key, Less>& Functions() const noexcept { return s_->Functions(); }

    // One object of type T that the translators keep for this map: made by
    // `make` at the first demand, then shared by every key translated in the
    // map until its run goes.  A family of translators uses one type.
    template <class T>
    std::shared_ptr<T> Companion(const std::function<std::shared_ptr<T>()>& make) const {
        return std::static_pointer_cast<T>(
            s_->Companion([&make]() -> std::shared_ptr<void> { return make(); }));
    }

    // The whole dictionary (made at first use).
    Dictionary Map() const { return s_->Map(); }

    // The memoised translation of k; KeyNotFoundException ("The given key
    // was not present in the dictionary.") for a key that is not bound.
    SimulationOf<TranslationOption> Item(const Key& k) const { return s_->Item(k); }

    // The map in which k is bound to v, k's initial-value key to the initial
    // value of v, and every key that they influence translated anew; all
    // other entries are shared with this map.
    TranslationMap Substitute(const Key& k, SimulationOf<TranslationOption> v) const {
        return TranslationMap(State::NewDerived(s_, k, std::move(v)));
    }

    // The array of elem's translations for every index of the ranges, the
    // first range outermost, each element translated in the map where the
    // range keys are bound to its indices.
    SimulationOf<TranslationOption> Arr(Key elem, std::vector<Key> ranges) const {
        return SimulationOf<TranslationOption>(
            [s = s_, elem = std::move(elem),
             ranges = std::move(ranges)](const Simulation::Zelmora::Run& r) {
                return ArrIn(TranslationMap(s), elem, ranges, 0, 1, r);
            });
    }

    friend bool operator==(const TranslationMap& a, const TranslationMap& b) noexcept {
        return a.s_ == b.s_;
    }

private:
    static TranslationOption ArrIn(const TranslationMap& m, const Key& elem,
                                   const std::vector<Key>& ranges, std::size_t at,
                                   std::int64_t outer, const Simulation::Zelmora::Run& r) {
        if (at == ranges.size()) return m.Item(elem)(r);
        const Key& q = ranges[at];
        const TranslationOption o = m.Item(q)(r);
        const auto [low, high] = Detail::IndexRange(o);
        const std::int64_t count = high < low ? 0 : std::int64_t{high} - std::int64_t{low} + 1;
        // outer (the elements of the dimensions before) and count are each at
        // most the limit, so their product cannot overflow.
        if (count > Detail::MaxArrayElements || outer * count > Detail::MaxArrayElements)
            Detail::ThrowArrayTooLarge(outer * count);
        std::vector<TranslationOption> elements;
        elements.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::int32_t>(std::int64_t{low} + i);
            const TranslationMap derived =
                m.Substitute(q, SimulationOf<TranslationOption>::From(Detail::IndexOption(index)));
            elements.push_back(ArrIn(derived, elem, ranges, at + 1, outer * count, r));
        }
        return Detail::ArrayOf(low, elements);
    }

    std::shared_ptr<const State> s_;
};

}  // namespace Corvanta::Lang::Translations
