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
        auto next = std::make_shared<std::vector<Entry>>(*state_->entries);
        std::uint64_t id = ++state_->lastId;
        auto at = next->begin();
        while (at != next->end() && at->group <= group) ++at;
        next->insert(at, Entry{id, group, std::move(handler)});
        state_->entries = std::move(next);
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Raise(Args... args) const {
        if (!state_) return;
        auto snapshot = state_->entries;
        for (const auto& e : *snapshot) e.handler(args...);
    }

    bool IsEmpty() const noexcept { return !state_ || state_->entries->empty(); }
    std::size_t HandlerCount() const noexcept { return state_ ? state_->entries->size() : 0; }

private:
    struct Entry {
        std::uint64_t id;
        int group;
        Handler handler;
    };
    struct State {
        std::shared_ptr<const std::vector<Entry>> entries =
            std::make_shared<const std::vector<Entry>>();
        std::uint64_t lastId = 0;
        void Remove(std::uint64_t id) {
            auto next = std::make_shared<std::vector<Entry>>();
            next->reserve(entries->size());
            for (const auto& e : *entries)
                if (e.id != id) next->push_back(e);
            entries = std::move(next);
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace Corvanta::Base
