#pragma once
// Memoised computations: a value computed once per run (SimulationModule::Memo),
// once per run index of a series (ParameterModule::Memo), once per integration
// iteration and phase (DynamicsModule::Memo) or once per iteration
// (DynamicsModule::Memo0).
//
// The simulation and parameter memos may be read by several runs on several
// threads at once.  A stored entry never changes and is never freed before
// the memo, so a reader finds it through one acquire load and takes no lock;
// only computing a missing value takes the memo's own lock.  The dynamics
// memos keep one table per run, bound to that run through a simulation memo
// and touched only by the run's thread.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/RunBuffers.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

namespace Detail {

[[noreturn]] void ThrowSimulationMemoMisuse();
[[noreturn]] void ThrowParameterMemoMisuse();
[[noreturn]] void ThrowMemoReentered();
[[noreturn]] void ThrowMemoRecurrentIteration();
[[noreturn]] void ThrowMemoRecurrentPhase();
[[noreturn]] void ThrowMemo0Recurrent();
[[noreturn]] void ThrowPointOutsideMemoTable(const Point& p, std::int32_t iterationCount,
                                             std::int32_t phaseCount);
[[noreturn]] void ThrowMemoTableTooLarge(std::int32_t iterationCount, std::int32_t phaseCount,
                                         std::size_t slotBytes);

// Marks the thread that computes a memo's missing value, so that a value
// that asks for itself is refused instead of locking the memo twice.
class MemoComputingMark {
public:
    explicit MemoComputingMark(std::atomic<std::thread::id>& owner) noexcept : owner_(owner) {
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    ~MemoComputingMark() { owner_.store(std::thread::id(), std::memory_order_relaxed); }
    MemoComputingMark(const MemoComputingMark&) = delete;
    MemoComputingMark& operator=(const MemoComputingMark&) = delete;

    static bool IsHeldByThisThread(const std::atomic<std::thread::id>& owner) noexcept {
        return owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    std::atomic<std::thread::id>& owner_;
};

// The cell of a simulation memo: empty, or one entry (run identifier, value)
// stored for good.
template <class V>
class SimulationMemoCell {
public:
    SimulationMemoCell() = default;
    SimulationMemoCell(const SimulationMemoCell&) = delete;
    SimulationMemoCell& operator=(const SimulationMemoCell&) = delete;

    // The value of run r, computed by compute(r) at the first call.
    template <class Compute>
    const V& Get(const Run& r, Compute&& compute) const {
        if (const Entry* e = entry_.load(std::memory_order_acquire)) return ValueFor(*e, r);
        return GetLocked(r, compute);
    }

private:
    struct Entry {
        Entry(std::uint64_t i, V v) : id(i), value(std::move(v)) {}
        const std::uint64_t id;
        const V value;
    };

    static const V& ValueFor(const Entry& e, const Run& r) {
        if (e.id != r.UniqueId) ThrowSimulationMemoMisuse();
        return e.value;
    }

    // Kept out of line, so that the fast path stays small where it is inlined.
    template <class Compute>
    [[gnu::noinline]] const V& GetLocked(const Run& r, Compute& compute) const {
        if (MemoComputingMark::IsHeldByThisThread(computing_)) ThrowMemoReentered();
        std::lock_guard<std::mutex> guard(lock_);
        if (const Entry* e = entry_.load(std::memory_order_relaxed)) return ValueFor(*e, r);
        MemoComputingMark mark(computing_);
        // Stored only after compute returns: an error leaves the cell empty.
        owned_ = std::make_unique<const Entry>(r.UniqueId, compute(r));
        entry_.store(owned_.get(), std::memory_order_release);
        return owned_->value;
    }

    mutable std::atomic<const Entry*> entry_{nullptr};
    mutable std::unique_ptr<const Entry> owned_;  // written once, under the lock
    mutable std::mutex lock_;
    mutable std::atomic<std::thread::id> computing_{};
};

// The cell of a parameter memo: an immutable map from run index to entry,
// replaced as a whole by every update.  The maps are persistent AVL trees:
// an update copies the path to the new key and shares the rest, and no node
// is freed before the memo, so a reader that loaded an older root still
// walks valid, unchanging nodes.
template <class V>
class ParameterMemoCell {
public:
    ParameterMemoCell() = default;
    ParameterMemoCell(const ParameterMemoCell&) = delete;
    ParameterMemoCell& operator=(const ParameterMemoCell&) = delete;

    template <class Compute>
    const V& Get(const Run& r, Compute&& compute) const {
        if (const Entry* e = Find(root_.load(std::memory_order_acquire), r.Index))
            return ValueFor(*e, r);
        if (MemoComputingMark::IsHeldByThisThread(computing_)) ThrowMemoReentered();
        std::lock_guard<std::mutex> guard(lock_);
        const Node* root = root_.load(std::memory_order_relaxed);
        if (const Entry* e = Find(root, r.Index)) return ValueFor(*e, r);
        MemoComputingMark mark(computing_);
        V value = compute(r);
        const Entry& e = entries_.emplace_back(r.UniqueId, std::move(value));
        root_.store(Insert(root, r.Index, &e), std::memory_order_release);
        return e.value;
    }

private:
    struct Entry {
        Entry(std::uint64_t i, V v) : id(i), value(std::move(v)) {}
        const std::uint64_t id;
        const V value;
    };
    struct Node {
        std::int32_t key;
        std::int32_t height;
        const Entry* entry;
        const Node* left;
        const Node* right;
    };

    static const V& ValueFor(const Entry& e, const Run& r) {
        if (e.id != r.UniqueId) ThrowParameterMemoMisuse();
        return e.value;
    }

    static const Entry* Find(const Node* t, std::int32_t key) noexcept {
        while (t) {
            if (key < t->key)
                t = t->left;
            else if (key > t->key)
                t = t->right;
            else
                return t->entry;
        }
        return nullptr;
    }

    static std::int32_t Height(const Node* t) noexcept { return t ? t->height : 0; }

    const Node* Make(const Node* l, std::int32_t key, const Entry* entry, const Node* r) const {
        const std::int32_t hl = Height(l);
        const std::int32_t hr = Height(r);
        return &nodes_.emplace_back(Node{key, (hl >= hr ? hl : hr) + 1, entry, l, r});
    }

    // A new node over l and r, rebalanced when their heights differ by two.
    const Node* Balance(const Node* l, std::int32_t key, const Entry* entry, const Node* r) const {
        const std::int32_t hl = Height(l);
        const std::int32_t hr = Height(r);
        if (hl > hr + 1) {
            if (Height(l->left) >= Height(l->right))
                return Make(l->left, l->key, l->entry, Make(l->right, key, entry, r));
            const Node* lr = l->right;
            return Make(Make(l->left, l->key, l->entry, lr->left), lr->key, lr->entry,
                        Make(lr->right, key, entry, r));
        }
        if (hr > hl + 1) {
            if (Height(r->right) >= Height(r->left))
                return Make(Make(l, key, entry, r->left), r->key, r->entry, r->right);
            const Node* rl = r->left;
            return Make(Make(l, key, entry, rl->left), rl->key, rl->entry,
                        Make(rl->right, r->key, r->entry, r->right));
        }
        return Make(l, key, entry, r);
    }

    // The key is known to be absent.
    const Node* Insert(const Node* t, std::int32_t key, const Entry* entry) const {
        if (!t) return Make(nullptr, key, entry, nullptr);
        if (key < t->key) return Balance(Insert(t->left, key, entry), t->key, t->entry, t->right);
        return Balance(t->left, t->key, t->entry, Insert(t->right, key, entry));
    }

    mutable std::atomic<const Node*> root_{nullptr};
    // Every node and entry ever made, at stable addresses; touched only under the lock.
    mutable std::deque<Node> nodes_;
    mutable std::deque<Entry> entries_;
    mutable std::mutex lock_;
    mutable std::atomic<std::thread::id> computing_{};
};

// The slots of a memo table.  A table lives as long as its run, and the
// next run of a series on the same thread makes tables of the same sizes
// again: their storage is recycled instead of taken from the heap anew.
template <class T>
using MemoSlots = std::vector<MemoSlot<T>, RunBufferAllocator<MemoSlot<T>>>;

// Reserves a memo table of every iteration and phase of a run, refusing one
// too large for memory with an error that says what it needed.  A table of
// values that need no construction is sized at once, its slots left unset
// until they are filled (nothing reads a slot before that); any other
// table grows as it fills.
template <class T>
inline constexpr bool MemoTableSizedWhenMade = std::is_trivially_default_constructible_v<MemoSlot<T>>;

// The largest memo table made: a run of more steps than that is refused
// before its table is taken, where the allocation could well succeed and
// fill the memory of the machine page by page.
inline constexpr std::size_t MaxMemoTableBytes = std::size_t{1} << 32;

template <class T>
void ReserveMemoTable(MemoSlots<T>& values, std::int32_t iterationCount,
                      std::int32_t phaseCount) {
    const std::size_t n = std::size_t(iterationCount) * std::size_t(phaseCount);
    if (n > values.max_size() || n > MaxMemoTableBytes / sizeof(MemoSlot<T>))
        ThrowMemoTableTooLarge(iterationCount, phaseCount, sizeof(MemoSlot<T>));
    try {
        if constexpr (MemoTableSizedWhenMade<T>)
            values.resize(n);
        else
            values.reserve(n);
    } catch (const std::bad_alloc&) {
        ThrowMemoTableTooLarge(iterationCount, phaseCount, sizeof(MemoSlot<T>));
    }
}

// The stored values that the step of one slot of a dynamics memo may read:
// every slot before its own, which are filled in order and stay where they
// are.
template <class T>
class FilledSlots {
public:
    FilledSlots(const MemoSlot<T>* slots, std::int32_t phaseCount) noexcept
        : slots_(slots), phaseCount_(std::size_t(phaseCount)) {}

    // The value of (k, h), which must come before the slot being computed.
    const T& At(std::int32_t k, std::int32_t h) const noexcept {
        return slots_[std::size_t(k) * phaseCount_ + std::size_t(h)].value;
    }

private:
    const MemoSlot<T>* slots_;
    std::size_t phaseCount_;
};

// A step that makes the points it needs itself, given the point asked for
// (its run and priority), the iteration and phase to compute and the slots
// before them; any other step is given the point of the slot.
template <class Step, class T>
concept StepsBySlot = requires(Step& step, const Point& p, std::int32_t k, const FilledSlots<T>& done) {
    { step(p, k, k, done) } -> std::convertible_to<T>;
};

// The per-run table of a dynamics memo: the values of every (iteration,
// phase) before (next iteration, next phase), iteration by iteration.  Its
// whole size is reserved when it is made, so filling it never reallocates
// and the slots that its readers see stay where they are.
template <class T>
struct DynamicsMemoTable {
    explicit DynamicsMemoTable(const Run& r)
        : runId(r.UniqueId),
          iterationCount(r.Specs.IterationCount()),
          phaseCount(r.Specs.PhaseCount()) {
        if (iterationCount > 0) ReserveMemoTable(values, iterationCount, phaseCount);
    }

    const std::uint64_t runId;
    const std::int32_t iterationCount;
    const std::int32_t phaseCount;
    std::int32_t nextIteration = 0;
    std::int32_t nextPhase = 0;
    MemoSlots<T> values;  // (iteration, phase) at iteration x phaseCount + phase
};

// Stores the value of (n, g), which was the next slot to fill when its step
// began, and moves on to the slot after it.
// Phases, where it is not 0, is the table's phase count as the caller knows it.
template <std::int32_t Phases = 0, class T>
[[gnu::always_inline]] inline void StoreNextSlot(DynamicsMemoTable<T>& t, MemoHitTable<T>& hot,
                                                 std::int32_t n, std::int32_t g, T value) {
    const std::int32_t phaseCount = Phases != 0 ? Phases : t.phaseCount;
    const std::size_t index = std::size_t(n) * std::size_t(phaseCount) + std::size_t(g);
    // A recurrent request may have stored this slot already; the value
    // computed last wins, as it would in a table of fixed slots.  (Every
    // slot filled is one of the run's iterations, so a table sized when
    // made has it.)
    if constexpr (MemoTableSizedWhenMade<T>) {
        t.values[index].value = std::move(value);
    } else {
        if (index < t.values.size())
            t.values[index].value = std::move(value);
        else
            t.values.push_back(MemoSlot<T>{std::move(value)});
    }
    if (t.nextIteration != n) ThrowMemoRecurrentIteration();
    if (t.nextPhase != g) ThrowMemoRecurrentPhase();
    if (g + 1 < phaseCount) {
        t.nextPhase = g + 1;
    } else {
        t.nextPhase = 0;
        t.nextIteration = n + 1;
    }
    hot.filled = index + 1;
}

// What a step that fills several slots in a row is given: the slots filled
// so far, the next one, and the way to store it.  Every value is stored (and
// shown to the table's readers) before the next one is computed, as when
// the table is filled slot by slot.
template <class T>
class SlotFiller {
public:
    SlotFiller(DynamicsMemoTable<T>& t, MemoHitTable<T>& hot) noexcept : t_(t), hot_(hot) {}

    std::int32_t NextIteration() const noexcept { return t_.nextIteration; }
    std::int32_t NextPhase() const noexcept { return t_.nextPhase; }
    std::int32_t PhaseCount() const noexcept { return t_.phaseCount; }
    FilledSlots<T> Done() const noexcept { return FilledSlots<T>(t_.values.data(), t_.phaseCount); }

    // Stores the value of (n, g), the slot that was next when its step began,
    // in a table of Phases phases.
    template <std::int32_t Phases>
    [[gnu::always_inline]] void Put(std::int32_t n, std::int32_t g, T value) const {
        StoreNextSlot<Phases>(t_, hot_, n, g, std::move(value));
    }

private:
    DynamicsMemoTable<T>& t_;
    MemoHitTable<T>& hot_;
};

// A step that may fill a stretch of slots at once, up to the (k, h) asked
// for, and says whether it did; where it does not, the table is filled slot
// by slot.
template <class Step, class T>
concept FillsStretches = requires(Step& step, const Point& p, std::int32_t k, const SlotFiller<T>& w) {
    { step.FillStretch(p, k, k, w) } -> std::same_as<bool>;
};

// One table per run (bound to that run), filled in time order by step.  The
// readers' view of it (its run, its phase count, the slots filled so far)
// lives in the function the core memoises for, where one is given, so that
// callers of that function read stored values without calling it.
template <class T>
class DynamicsMemoCore {
public:
    DynamicsMemoCore() noexcept : hot_(&ownHot_) {}
    explicit DynamicsMemoCore(const ComputationFn<T, Point>* owner) noexcept
        : hot_(HotOf(owner, &ownHot_)) {}
    DynamicsMemoCore(const DynamicsMemoCore&) = delete;
    DynamicsMemoCore& operator=(const DynamicsMemoCore&) = delete;

    // The value at integration point p (phase >= 0): every earlier iteration
    // and phase is computed first, in order, by step(q) at its point q.
    template <class Step>
    const T& Lookup(const Point& p, Step&& step) const {
        return LookupAt(p, p.Iteration, p.Phase, step);
    }

    // The value of (k, h) in p's run, as Lookup at the point of (k, h) with
    // p's priority; that point is made only when a value must be computed.
    // A value stored already costs a few loads of the readers' view.
    template <class Step>
    const T& LookupAt(const Point& p, std::int32_t k, std::int32_t h, Step&& step) const {
        if (const T* v = hot_->StoredAt(p, k, h)) [[likely]]
            return *v;
        return Miss(p, k, h, step);
    }

    // As Lookup, for a caller that has looked for a stored value already.
    template <class Step>
    [[gnu::noinline]] const T& LookupPastHit(const Point& p, Step&& step) const {
        return LookupSlow(p, step);
    }

private:
    // A core given no owner (or one of a type that shows nothing) keeps the
    // readers' view itself.
    static MemoHitTable<T>* HotOf(const ComputationFn<T, Point>* owner, MemoHitTable<T>* own) noexcept {
        if constexpr (ShowsMemoHits<T, Point>) {
            if (owner) return &owner->hits_;
        }
        return own;
    }

    template <class Step>
    [[gnu::noinline]] const T& Miss(const Point& p, std::int32_t k, std::int32_t h, Step& step) const {
        if (k == p.Iteration && h == p.Phase) return LookupSlow(p, step);
        const Point q{p.Run, p.Specs, SpecsModule::integTime(*p.Specs, k, h), p.Priority, k, h};
        return LookupSlow(q, step);
    }

    template <class Step>
    const T& LookupSlow(const Point& p, Step& step) const {
        DynamicsMemoTable<T>& t = TableFor(*p.Run);
        const std::int32_t k = p.Iteration;
        const std::int32_t h = p.Phase;
        if (k < 0 || k >= t.iterationCount || h < 0 || h >= t.phaseCount)
            ThrowPointOutsideMemoTable(p, t.iterationCount, t.phaseCount);
        if (k < t.nextIteration || (k == t.nextIteration && h < t.nextPhase))
            return t.values[std::size_t(k) * std::size_t(t.phaseCount) + std::size_t(h)].value;
        return Fill(t, p, step);
    }

    // The run's table, through the cached pointer when it is the run's own;
    // any other case goes through the cell, which binds or refuses the run.
    DynamicsMemoTable<T>& TableFor(const Run& r) const {
        DynamicsMemoTable<T>* t = table_.load(std::memory_order_acquire);
        if (t && t->runId == r.UniqueId) [[likely]]
            return *t;
        return Bind(r);
    }

    [[gnu::noinline]] DynamicsMemoTable<T>& Bind(const Run& r) const {
        DynamicsMemoTable<T>* t =
            cell_.Get(r, [](const Run& q) { return std::make_unique<DynamicsMemoTable<T>>(q); })
                .get();
        // The cell binds one run for good, so this happens once; a thread of
        // another run has been refused by the cell before it gets here.
        if (table_.load(std::memory_order_relaxed) != t) {
            hot_->Bind(t->runId, t->phaseCount, t->values.data());
            table_.store(t, std::memory_order_release);
        }
        return *t;
    }

    // Computes (next iteration, next phase) up to p's (k, h) in order and
    // returns the value of (k, h); out of line, as it runs once per slot.
    template <class Step>
    [[gnu::noinline]] const T& Fill(DynamicsMemoTable<T>& t, const Point& p, Step& step) const {
        const std::int32_t k = p.Iteration;
        const std::int32_t h = p.Phase;
        MemoHitTable<T>& hot = *hot_;
        while (t.nextIteration < k || (t.nextIteration == k && t.nextPhase <= h)) {
            p.Run->CheckCancellation();
            if constexpr (FillsStretches<Step, T>) {
                if (step.FillStretch(p, k, h, SlotFiller<T>(t, hot))) continue;
            }
            const std::int32_t n = t.nextIteration;
            const std::int32_t g = t.nextPhase;
            StoreNextSlot(t, hot, n, g, StepAt(step, p, n, g, t));
        }
        return t.values[std::size_t(k) * std::size_t(t.phaseCount) + std::size_t(h)].value;
    }

    // The value of (n, g) in p's run by the step.
    template <class Step>
    [[gnu::always_inline]] static T StepAt(Step& step, const Point& p, std::int32_t n, std::int32_t g,
                                           const DynamicsMemoTable<T>& t) {
        if constexpr (StepsBySlot<Step, T>) {
            return step(p, n, g, FilledSlots<T>(t.values.data(), t.phaseCount));
        } else {
            const Point q{p.Run, p.Specs, SpecsModule::integTime(*p.Specs, n, g), p.Priority, n, g};
            return step(q);
        }
    }

    SimulationMemoCell<std::unique_ptr<DynamicsMemoTable<T>>> cell_;
    // The table of the cell's one entry once it is known; it never changes
    // after that.
    mutable std::atomic<DynamicsMemoTable<T>*> table_{nullptr};
    mutable MemoHitTable<T> ownHot_;
    MemoHitTable<T>* const hot_;
};

template <class T>
struct Memo0Table {
    explicit Memo0Table(const Run& r)
        : runId(r.UniqueId), iterationCount(r.Specs.IterationCount()) {
        if (iterationCount > 0) ReserveMemoTable(values, iterationCount, 1);
    }
    const std::uint64_t runId;
    const std::int32_t iterationCount;
    MemoSlots<T> values;  // [0, filled) hold values
    std::int32_t filled = 0;
};

// One table per run of the phase-0 values of every iteration.
template <class T>
class Memo0Core {
public:
    // The value of p's iteration (p at phase 0).
    template <class Step>
    const T& Lookup(const Point& p, Step&& step) const {
        const Memo0Table<T>* t = table_.load(std::memory_order_acquire);
        if (t && t->runId == p.Run->UniqueId && p.Iteration >= 0 && p.Iteration < t->filled) [[likely]]
            return t->values[std::size_t(p.Iteration)].value;
        return LookupSlow(p, step);
    }

    // The value of iteration k in p's run, as Lookup at its phase-0 point
    // with p's priority; that point is made only when it must be computed.
    template <class Step>
    const T& LookupAt(const Point& p, std::int32_t k, Step&& step) const {
        const Memo0Table<T>* t = table_.load(std::memory_order_acquire);
        if (t && t->runId == p.Run->UniqueId && k >= 0 && k < t->filled) [[likely]]
            return t->values[std::size_t(k)].value;
        return Miss(p, k, step);
    }

private:
    template <class Step>
    [[gnu::noinline]] const T& Miss(const Point& p, std::int32_t k, Step& step) const {
        const Point q{p.Run, p.Specs, SpecsModule::integTime(*p.Specs, k, 0), p.Priority, k, 0};
        return LookupSlow(q, step);
    }

    template <class Step>
    [[gnu::noinline]] const T& LookupSlow(const Point& p, Step& step) const {
        Memo0Table<T>& t = TableFor(*p.Run);
        const std::int32_t k = p.Iteration;
        if (k < 0 || k >= t.iterationCount) ThrowPointOutsideMemoTable(p, t.iterationCount, 1);
        if (k < t.filled) return t.values[std::size_t(k)].value;
        return Fill(t, p, step);
    }

    // As in DynamicsMemoCore: the cached table when it is the run's own.
    Memo0Table<T>& TableFor(const Run& r) const {
        Memo0Table<T>* t = table_.load(std::memory_order_acquire);
        if (t && t->runId == r.UniqueId) [[likely]]
            return *t;
        return Bind(r);
    }

    [[gnu::noinline]] Memo0Table<T>& Bind(const Run& r) const {
        Memo0Table<T>* t =
            cell_.Get(r, [](const Run& q) { return std::make_unique<Memo0Table<T>>(q); }).get();
        table_.store(t, std::memory_order_release);
        return *t;
    }

    template <class Step>
    [[gnu::noinline]] static const T& Fill(Memo0Table<T>& t, const Point& p, Step& step) {
        const std::int32_t k = p.Iteration;
        while (t.filled <= k) {
            p.Run->CheckCancellation();
            const std::int32_t n = t.filled;
            const Point q{p.Run, p.Specs, SpecsModule::integTime(*p.Specs, n, 0), p.Priority, n, 0};
            T value = step(q);
            if (std::size_t(n) < t.values.size())
                t.values[std::size_t(n)].value = std::move(value);
            else
                t.values.push_back(MemoSlot<T>{std::move(value)});
            if (t.filled != n) ThrowMemo0Recurrent();
            t.filled = n + 1;
        }
        return t.values[std::size_t(k)].value;
    }

    SimulationMemoCell<std::unique_ptr<Memo0Table<T>>> cell_;
    mutable std::atomic<Memo0Table<T>*> table_{nullptr};
};

}  // namespace Detail

namespace SimulationModule {

// m computed once, at the first invocation; every later invocation in the
// same run returns that value, and one in another run is an error.
template <class T>
Zelmora::Simulation<T> Memo(Zelmora::Simulation<T> m) {
    struct Fn final : ComputationFn<T, Run> {
        explicit Fn(Zelmora::Simulation<T> c) : m(std::move(c)) {}
        T Invoke(const Run& r) const override { return cell.Get(r, m); }
        Zelmora::Simulation<T> m;
        Detail::SimulationMemoCell<T> cell;
    };
    return Zelmora::Simulation<T>(std::make_shared<const Fn>(std::move(m)));
}

}  // namespace SimulationModule

namespace ParameterModule {

// m computed once for every run index of one series; a run of another
// series asking for a stored index is an error.
template <class T>
Parameter<T> Memo(Parameter<T> m) {
    struct Fn final : ComputationFn<T, Run> {
        explicit Fn(Parameter<T> c) : m(std::move(c)) {}
        T Invoke(const Run& r) const override { return cell.Get(r, m); }
        Parameter<T> m;
        Detail::ParameterMemoCell<T> cell;
    };
    return Parameter<T>(std::make_shared<const Fn>(std::move(m)));
}

}  // namespace ParameterModule

namespace DynamicsModule {

// m computed once for every integration iteration and phase of a run, in
// time order; an event point gets the value of phase 0 of its iteration.
template <class T>
Dynamics<T> Memo(Dynamics<T> m) {
    struct Fn final : ComputationFn<T, Point> {
        explicit Fn(Dynamics<T> c) : m(std::move(c)), core(this) {}
        T Invoke(const Point& p) const override {
            if (p.Phase >= 0) return core.Lookup(p, m);
            return core.LookupAt(p, p.Iteration, 0, m);
        }
        // A second read at the same point gives the stored value and changes nothing.
        bool IsPure() const noexcept override { return true; }
        Dynamics<T> m;
        Detail::DynamicsMemoCore<T> core;
    };
    return Dynamics<T>(std::make_shared<const Fn>(std::move(m)));
}

// m computed once at phase 0 of every integration iteration of a run, in
// time order; every point gets the value of its iteration.
template <class T>
Dynamics<T> Memo0(Dynamics<T> m) {
    struct Fn final : ComputationFn<T, Point> {
        explicit Fn(Dynamics<T> c) : m(std::move(c)) {}
        T Invoke(const Point& p) const override {
            if (p.Phase == 0) return core.Lookup(p, m);
            return core.LookupAt(p, p.Iteration, m);
        }
        bool IsPure() const noexcept override { return true; }
        Dynamics<T> m;
        Detail::Memo0Core<T> core;
    };
    return Dynamics<T>(std::make_shared<const Fn>(std::move(m)));
}

}  // namespace DynamicsModule
}  // namespace Simulation::Zelmora
