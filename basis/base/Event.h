#pragma once
// A small single-threaded event of model objects.  Subscribing returns a
// handle that removes the handler when disposed or destroyed.  Handlers run
// in groups (lower group first) and, within a group, in subscription order.
// A raise works on a snapshot of the handler list, so subscribing or
// disposing inside a handler does not change the raise that is under way.
// The handler list is made at the first subscription: model objects carry
// many events that nobody listens to, and those cost one null pointer each
// and no allocation.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corvanta::Base {

// The handle keeps its disposer inline when it is small (an event's own
// disposer, a weak pointer and an id, always is): nodes hold many handles,
// and one heap block per handle was a good part of what a large diagram
// allocates.  Larger disposers live on the heap, as std::function's would.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Subscription> && std::is_invocable_v<std::decay_t<F>&>)
    explicit Subscription(F&& dispose) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_same_v<D, std::function<void()>>) {
            if (!dispose) return;
        }
        if constexpr (FitsInline<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(dispose));
            ops_ = &InlineOps<D>;
        } else {
            ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(dispose)));
            ops_ = &HeapOps<D>;
        }
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { TakeFrom(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            TakeFrom(other);
        }
        return *this;
    }
    ~Subscription() { Dispose(); }

    // Removes the handler; later calls do nothing.  The disposer is moved out
    // before it runs: running it may destroy the object that holds this handle.
    void Dispose() noexcept {
        if (!ops_) return;
        const Ops* ops = std::exchange(ops_, nullptr);
        alignas(kAlign) unsigned char local[kSize];
        ops->relocate(local, buffer_);
        ops->invoke(local);
        ops->destroy(local);
    }
    bool IsActive() const noexcept { return ops_ != nullptr; }

private:
    static constexpr std::size_t kSize = 24;
    static constexpr std::size_t kAlign = alignof(void*);
    template <class D>
    static constexpr bool FitsInline =
        sizeof(D) <= kSize && alignof(D) <= kAlign && std::is_nothrow_move_constructible_v<D>;

    struct Ops {
        void (*invoke)(void* at);
        // Move-constructs at to from what is at from, and ends the source.
        void (*relocate)(void* to, void* from) noexcept;
        void (*destroy)(void* at) noexcept;
    };
    template <class D>
    static constexpr Ops InlineOps{
        [](void* at) { (*static_cast<D*>(at))(); },
        [](void* to, void* from) noexcept {
            D* source = static_cast<D*>(from);
            ::new (to) D(std::move(*source));
            source->~D();
        },
        [](void* at) noexcept { static_cast<D*>(at)->~D(); },
    };
    template <class D>
    static constexpr Ops HeapOps{
        [](void* at) { (**static_cast<D**>(at))(); },
        [](void* to, void* from) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
        [](void* at) noexcept { delete *static_cast<D**>(at); },
    };

    void TakeFrom(Subscription& other) noexcept {
        if (!other.ops_) return;
        ops_ = std::exchange(other.ops_, nullptr);
        ops_->relocate(buffer_, other.buffer_);
    }

    alignas(kAlign) unsigned char buffer_[kSize];
    const Ops* ops_ = nullptr;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty handler is not subscribed; the handle it gives does nothing.
    Subscription Subscribe(Handler handler, int group = 0) {
        if (!handler) return Subscription();
        if (!state_) state_ = std::make_shared<State>();
        std::vector<Entry>& list = state_->Writable();
        std::uint64_t id = ++state_->lastId;
        // Searched from the end: handlers mostly join the last group, and an
        // event with thousands of them must not walk them all each time.
        auto at = list.end();
        while (at != list.begin() && std::prev(at)->group > group) --at;
        list.insert(at, Entry{id, group, std::move(handler)});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Raise(Args... args) const {
        if (!state_ || !state_->entries) return;
        // The snapshot keeps the list alive and shared for the raise, so a
        // change made by a handler goes to a copy.
        std::shared_ptr<const std::vector<Entry>> snapshot = state_->entries;
        for (const auto& e : *snapshot) e.handler(args...);
    }

    bool IsEmpty() const noexcept { return HandlerCount() == 0; }
    std::size_t HandlerCount() const noexcept {
        return state_ && state_->entries ? state_->entries->size() : 0;
    }

private:
    struct Entry {
        std::uint64_t id;
        int group;
        Handler handler;
    };
    struct State {
        // Changed in place while no raise holds it (the usual case: most
        // subscriptions are made outside handlers), copied otherwise.
        std::shared_ptr<std::vector<Entry>> entries;
        std::uint64_t lastId = 0;
        std::vector<Entry>& Writable() {
            if (!entries)
                entries = std::make_shared<std::vector<Entry>>();
            else if (entries.use_count() > 1)
                entries = std::make_shared<std::vector<Entry>>(*entries);
            return *entries;
        }
        void Remove(std::uint64_t id) {
            if (!entries) return;
            // The handler dies after the list is whole again: its captures
            // may dispose other subscriptions of this event.
            Handler dead;
            std::vector<Entry>& list = Writable();
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->id == id) {
                    dead = std::move(it->handler);
                    list.erase(it);
                    break;
                }
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace Corvanta::Base
