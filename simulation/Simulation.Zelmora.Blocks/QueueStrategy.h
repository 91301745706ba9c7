#pragma once
// Queue strategies and the queue storages they make.  Every waiting line of
// the transact layer keeps its items in a storage whose strategy fixes the
// order of service: first come, last come, random order, smallest static
// priority first, or largest transact priority first with first-come or
// last-come order among equals.
//
// A storage owns its items.  Each stored item costs one node of the
// storage's container (a list node, a tree node, an array or heap slot) and
// nothing else; the direct operations (IsEmptyNow, EnqueueNow, ...) act at
// once and allocate nothing beyond that, while the eventive forms build a
// computation per call for callers that compose computations.
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityQueue.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/SmallBlocks.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

// A predicate on stored items, borrowed for the length of one call; it owns
// nothing, so passing a lambda costs no allocation.
template <class T>
class ItemPredicate {
public:
    template <class F, class D = std::remove_reference_t<F>,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ItemPredicate> &&
                                       std::is_invocable_r_v<bool, D&, const T&>>>
    ItemPredicate(F&& f) noexcept  // NOLINT: implicit, borrowed for the call
        : obj_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, const T& x) -> bool { return (*static_cast<D*>(o))(x); }) {}

    bool operator()(const T& x) const { return call_(obj_, x); }

private:
    void* obj_;
    bool (*call_)(void*, const T&);
};

namespace Detail {
[[noreturn]] void ThrowQueueStorageEmpty();
[[noreturn]] void ThrowNotSupported(const char* message);
}  // namespace Detail

// A storage of waiting items in the order of its strategy.  Made only by a
// strategy's CreateStorage, always held by a shared_ptr.
template <class T>
class IQueueStorage : public std::enable_shared_from_this<IQueueStorage<T>> {
public:
    using ItemType = T;

    virtual ~IQueueStorage() = default;
    IQueueStorage(const IQueueStorage&) = delete;
    IQueueStorage& operator=(const IQueueStorage&) = delete;

    // The direct operations; no time point is needed.
    virtual bool IsEmptyNow() const noexcept = 0;
    // The number of stored items.
    virtual std::int32_t CountNow() const noexcept = 0;
    // Removes and returns the front item; an empty storage is a usage error
    // (InvalidOperationException).
    virtual T DequeueNow() = 0;
    // Stores the item without a priority; refused (NotSupportedException)
    // by the strategies that need a priority.
    void EnqueueNow(T item) {
        CheckEnqueue(false);
        Add(std::move(item));
    }
    // Stores the item with a priority; refused by the strategies without
    // priorities.
    void EnqueueNow(double priority, T item) {
        CheckEnqueue(true);
        Add(priority, std::move(item));
    }
    // Removes and returns the first item, in the strategy's scan order, for
    // which the predicate holds, or nothing.  When the predicate throws, the
    // storage is left as it was.
    virtual std::optional<T> DeleteByNow(ItemPredicate<T> pred) = 0;

    // The eventive forms, in the interface's slot order.  The refusing
    // Enqueue overloads fail here, at the request, before any computation
    // is returned.
    Eventive<bool> IsEmpty() const {
        return Eventive<bool>(
            [self = this->shared_from_this()](const Point&) { return self->IsEmptyNow(); });
    }
    Eventive<T> Dequeue() {
        return Eventive<T>(
            [self = this->shared_from_this()](const Point&) { return self->DequeueNow(); });
    }
    Eventive<Unit> Enqueue(T item) {
        CheckEnqueue(false);
        return Eventive<Unit>(
            [self = this->shared_from_this(), item = std::move(item)](const Point&) {
                self->Add(item);
                return Unit{};
            });
    }
    Eventive<Unit> Enqueue(double priority, T item) {
        CheckEnqueue(true);
        return Eventive<Unit>(
            [self = this->shared_from_this(), priority, item = std::move(item)](const Point&) {
                self->Add(priority, item);
                return Unit{};
            });
    }
    template <class Pred>
    Eventive<std::optional<T>> DeleteBy(Pred pred) {
        return Eventive<std::optional<T>>(
            [self = this->shared_from_this(), pred = std::move(pred)](const Point&) {
                return self->DeleteByNow(pred);
            });
    }

protected:
    IQueueStorage() = default;

    // The text of the refusal of an enqueue with or without a priority, or
    // null when this storage accepts it.
    virtual const char* EnqueueRefusal(bool withPriority) const noexcept = 0;
    virtual void Add(T item) = 0;
    virtual void Add(double priority, T item) = 0;

private:
    void CheckEnqueue(bool withPriority) const {
        if (const char* refusal = EnqueueRefusal(withPriority)) Detail::ThrowNotSupported(refusal);
    }
};

template <class T>
using QueueStoragePtr = std::shared_ptr<IQueueStorage<T>>;

namespace Detail {

// First come first served or last come first served: one doubly linked list,
// served from the front.
template <class T, bool LastFirst>
class ListQueueStorage final : public IQueueStorage<T> {
public:
    bool IsEmptyNow() const noexcept override { return items_.empty(); }
    std::int32_t CountNow() const noexcept override {
        return static_cast<std::int32_t>(items_.size());
    }
    T DequeueNow() override {
        if (items_.empty()) ThrowQueueStorageEmpty();
        T x = std::move(items_.front());
        items_.pop_front();
        return x;
    }
    std::optional<T> DeleteByNow(ItemPredicate<T> pred) override {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (pred(*it)) {
                T x = std::move(*it);
                items_.erase(it);
                return x;
            }
        }
        return std::nullopt;
    }

protected:
    const char* EnqueueRefusal(bool withPriority) const noexcept override {
        if (!withPriority) return nullptr;
        return LastFirst ? "The LCFS storage does not support priorities."
                         : "The FCFS storage does not support priorities.";
    }
    void Add(T item) override {
        if constexpr (LastFirst)
            items_.push_front(std::move(item));
        else
            items_.push_back(std::move(item));
    }
    void Add(double, T) override {}  // refused before it is reached

private:
    std::list<T> items_;
};

// Service in random order, by a generator of the storage's own that the
// platform seeds, so the choices do not follow the run's seed.
template <class T>
class SiroQueueStorage final : public IQueueStorage<T> {
public:
    SiroQueueStorage() : random_(std::random_device{}()) {}

    bool IsEmptyNow() const noexcept override { return items_.empty(); }
    std::int32_t CountNow() const noexcept override {
        return static_cast<std::int32_t>(items_.size());
    }
    T DequeueNow() override {
        if (items_.empty()) ThrowQueueStorageEmpty();
        std::uniform_int_distribution<std::size_t> index(0, items_.size() - 1);
        const std::size_t i = index(random_);
        T x = std::move(items_[i]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        return x;
    }
    std::optional<T> DeleteByNow(ItemPredicate<T> pred) override {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (pred(*it)) {
                T x = std::move(*it);
                items_.erase(it);
                return x;
            }
        }
        return std::nullopt;
    }

protected:
    const char* EnqueueRefusal(bool withPriority) const noexcept override {
        return withPriority ? "The SIRO storage does not support priorities." : nullptr;
    }
    void Add(T item) override { items_.push_back(std::move(item)); }
    void Add(double, T) override {}

private:
    std::vector<T> items_;
    std::mt19937_64 random_;
};

// Smallest static priority first, on the double-keyed heap of the event
// queue's kind; equal keys leave in the heap's order, not first come.
template <class T>
class StaticPrioritiesQueueStorage final : public IQueueStorage<T> {
    static_assert(std::is_default_constructible_v<T>,
                  "the static-priorities storage keeps its items in default-made heap slots");

public:
    bool IsEmptyNow() const noexcept override { return heap_.IsEmpty(); }
    std::int32_t CountNow() const noexcept override { return heap_.Count(); }
    T DequeueNow() override {
        if (heap_.IsEmpty()) ThrowQueueStorageEmpty();
        T x = std::move(heap_.FrontValue());
        heap_.Dequeue();
        return x;
    }
    std::optional<T> DeleteByNow(ItemPredicate<T> pred) override { return heap_.RemoveBy(pred); }

protected:
    const char* EnqueueRefusal(bool withPriority) const noexcept override {
        return withPriority ? nullptr : "It supports the static priorities only.";
    }
    void Add(T) override {}
    void Add(double priority, T item) override { heap_.Enqueue(priority, std::move(item)); }

private:
    Collections::PriorityQueue<T> heap_;
};

[[noreturn]] void ThrowPriorityNaN();

// Largest transact priority first: the key is minus the priority, and equal
// keys stay in arrival order (first-come) or in reverse arrival order
// (last-come).  One tree node per item: the multimap inserts an equal key
// after its equals, or, given the first of them as the hint, before them.
template <class T, bool LastFirst>
class TransactQueueStorage final : public IQueueStorage<T> {
public:
    bool IsEmptyNow() const noexcept override { return items_.empty(); }
    std::int32_t CountNow() const noexcept override {
        return static_cast<std::int32_t>(items_.size());
    }
    T DequeueNow() override {
        if (items_.empty()) ThrowQueueStorageEmpty();
        auto it = items_.begin();
        T x = std::move(it->second);
        items_.erase(it);
        return x;
    }
    std::optional<T> DeleteByNow(ItemPredicate<T> pred) override {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (pred(it->second)) {
                T x = std::move(it->second);
                items_.erase(it);
                return x;
            }
        }
        return std::nullopt;
    }

protected:
    const char* EnqueueRefusal(bool withPriority) const noexcept override {
        if (withPriority) return nullptr;
        return LastFirst ? "The TransactLCFS storage supports priorities only."
                         : "The TransactFCFS storage supports priorities only.";
    }
    void Add(T) override {}
    void Add(double priority, T item) override {
        // A NaN key would break the tree's order.
        if (priority != priority) ThrowPriorityNaN();
        const double key = -priority;
        if constexpr (LastFirst)
            items_.emplace_hint(items_.lower_bound(key), key, std::move(item));
        else
            items_.emplace(key, std::move(item));
    }

private:
    // A node is made and dropped by every wait, so it is recycled storage.
    std::multimap<double, T, std::less<>,
                  Zelmora::Detail::SmallBlockAllocator<std::pair<const double, T>>>
        items_;
};

}  // namespace Detail

// The strategies known to the library; a storage of any item type is made
// for each.
enum class QueueStrategyKind : std::int32_t {
    FCFS = 0,
    LCFS = 1,
    SIRO = 2,
    StaticPriorities = 3,
    TransactFCFS = 4,
    TransactLCFS = 5
};

// A queue strategy: stateless, one shared instance of each.
class IQueueStrategy {
public:
    virtual ~IQueueStrategy() = default;

    virtual QueueStrategyKind Kind() const noexcept = 0;

    // The simulation that makes a new, empty storage of items of T in the
    // run; it needs nothing of the run beyond making the container.
    template <class T>
    Zelmora::Simulation<QueueStoragePtr<T>> CreateStorage() const {
        return Zelmora::Simulation<QueueStoragePtr<T>>(
            [kind = Kind()](const Run&) { return NewStorage<T>(kind); });
    }

    // A new, empty storage of the strategy, at once.
    template <class T>
    QueueStoragePtr<T> NewStorage() const {
        return NewStorage<T>(Kind());
    }

    template <class T>
    static QueueStoragePtr<T> NewStorage(QueueStrategyKind kind) {
        switch (kind) {
            case QueueStrategyKind::FCFS:
                return std::make_shared<Detail::ListQueueStorage<T, false>>();
            case QueueStrategyKind::LCFS:
                return std::make_shared<Detail::ListQueueStorage<T, true>>();
            case QueueStrategyKind::SIRO:
                return std::make_shared<Detail::SiroQueueStorage<T>>();
            case QueueStrategyKind::StaticPriorities:
                return std::make_shared<Detail::StaticPrioritiesQueueStorage<T>>();
            case QueueStrategyKind::TransactFCFS:
                return std::make_shared<Detail::TransactQueueStorage<T, false>>();
            case QueueStrategyKind::TransactLCFS:
                return std::make_shared<Detail::TransactQueueStorage<T, true>>();
        }
        Detail::ThrowNotSupported("Unknown queue strategy.");
    }

    virtual std::string ToString() const = 0;

protected:
    IQueueStrategy() = default;
};

namespace Detail {
// A strategy is known by its kind.
template <QueueStrategyKind K>
class StrategyOfKind : public IQueueStrategy {
public:
    QueueStrategyKind Kind() const noexcept final { return K; }
};
}  // namespace Detail

// First come first served.
class FCFS final : public Detail::StrategyOfKind<QueueStrategyKind::FCFS> {
public:
    std::string ToString() const override { return "FCFS"; }
};

// Last come first served.
class LCFS final : public Detail::StrategyOfKind<QueueStrategyKind::LCFS> {
public:
    std::string ToString() const override { return "LCFS"; }
};

// Service in random order.
class SIRO final : public Detail::StrategyOfKind<QueueStrategyKind::SIRO> {
public:
    std::string ToString() const override { return "SIRO"; }
};

// The smallest static priority first.
class StaticPriorities final : public Detail::StrategyOfKind<QueueStrategyKind::StaticPriorities> {
public:
    std::string ToString() const override { return "StaticPriorities"; }
};

namespace QueueStrategyModule {
const Zelmora::FCFS& FCFS() noexcept;
const Zelmora::LCFS& LCFS() noexcept;
const Zelmora::SIRO& SIRO() noexcept;
const Zelmora::StaticPriorities& StaticPriorities() noexcept;
}  // namespace QueueStrategyModule

namespace Blocks {

// The largest transact priority first, the earliest arrival first among
// equal priorities.
class TransactFCFS final : public Zelmora::Detail::StrategyOfKind<QueueStrategyKind::TransactFCFS> {
public:
    std::string ToString() const override { return "TransactFCFS"; }
};

// The largest transact priority first, the latest arrival first among equal
// priorities.
class TransactLCFS final : public Zelmora::Detail::StrategyOfKind<QueueStrategyKind::TransactLCFS> {
public:
    std::string ToString() const override { return "TransactLCFS"; }
};

namespace TransactQueueStrategyModule {
const Blocks::TransactFCFS& FCFS() noexcept;
const Blocks::TransactLCFS& LCFS() noexcept;
}  // namespace TransactQueueStrategyModule

}  // namespace Blocks
}  // namespace Simulation::Zelmora
