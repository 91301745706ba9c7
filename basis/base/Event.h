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
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Corvanta::Base {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : dispose_(std::exchange(other.dispose_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            dispose_ = std::exchange(other.dispose_, {});
        }
        return *this;
    }
    ~Subscription() { Dispose(); }

    // Removes the handler; later calls do nothing.
    void Dispose() noexcept {
        if (auto d = std::exchange(dispose_, {})) d();
    }
    bool IsActive() const noexcept { return static_cast<bool>(dispose_); }

private:
    std::function<void()> dispose_;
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
        auto at = list.begin();
        while (at != list.end() && at->group <= group) ++at;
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
