#pragma once
// A small single-threaded event of model objects.  Subscribing returns a
// handle that removes the handler when disposed or destroyed.  Handlers run
// in groups (lower group first) and, within a group, in subscription order.
// A raise works on a snapshot of the handler list, so subscribing or
// disposing inside a handler does not change the raise that is under way.
// The handler list is made at the first subscription: model objects carry
// many events that nobody listens to, and those cost one null pointer each
// and no allocation.  An event with one or two handlers lives in a single
// heap block (its counts and the handlers themselves); a large diagram has
// hundreds of thousands of them, and three blocks each was a good part of
// what it allocated and of the memory its walks touched.
// Events are single-threaded: the counts are plain integers.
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
    ~Event() {
        if (!control_) return;
        Control* c = std::exchange(control_, nullptr);
        c->Detach();
        c->Release();
    }

    // An empty handler is not subscribed; the handle it gives does nothing.
    Subscription Subscribe(Handler handler, int group = 0) {
        if (!handler) return Subscription();
        if (!control_) control_ = Control::Make();
        std::uint64_t id = control_->Add(std::move(handler), group);
        return Subscription(Token(control_, id));
    }

    void Raise(Args... args) const {
        Control* c = control_;
        if (!c || !c->list || c->list->size == 0) return;
        // The raise holds the list and its block, so a handler may change the
        // list (the change goes to a copy) or end the event itself.
        Hold hold(c);
        const List& list = *hold.list;
        for (std::uint32_t i = 0; i < list.size; ++i) list.At(i).handler(args...);
    }

    // Asks for the handler block's cache lines ahead of a raise (a walk that
    // raises the event of one object after another); reads only the event.
    void Prefetch() const noexcept {
        if (control_ == nullptr) return;
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(control_);
        for (std::size_t offset = 0; offset < sizeof(Control) + kInline * sizeof(Entry); offset += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(base + offset));
    }

    bool IsEmpty() const noexcept { return HandlerCount() == 0; }
    std::size_t HandlerCount() const noexcept { return control_ && control_->list ? control_->list->size : 0; }

private:
    struct Entry {
        std::uint64_t id;
        int group;
        Handler handler;
    };

    // A list of handlers in group and subscription order.  It is shared by
    // the control and by every raise under way; a list held by a raise is
    // never changed: the change is made to a copy.
    struct List {
        std::uint32_t refs = 1;
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;
        bool onHeap = false;
        Entry* Data() noexcept { return std::launder(reinterpret_cast<Entry*>(this + 1)); }
        const Entry* Data() const noexcept { return std::launder(reinterpret_cast<const Entry*>(this + 1)); }
        Entry& At(std::uint32_t i) noexcept { return Data()[i]; }
        const Entry& At(std::uint32_t i) const noexcept { return Data()[i]; }
        void DestroyEntries() noexcept {
            Entry* data = Data();
            for (std::uint32_t i = size; i > 0; --i) data[i - 1].~Entry();
            size = 0;
        }
    };
    static_assert(sizeof(List) % alignof(Entry) == 0);

    static constexpr std::uint32_t kInline = 2;

    // The block subscriptions point at.  It lives while the event does, while
    // any subscription does, and while a raise runs; the first list is
    // placed right behind it in the same allocation.
    struct Control {
        std::uint32_t count = 1;  // the event, each live subscription, each raise
        std::uint64_t lastId = 0;
        List* list = nullptr;  // none once the event has ended
        List first;

        static Control* Make() {
            static_assert(offsetof(Control, first) + sizeof(List) == sizeof(Control),
                          "the inline entries follow the first list");
            void* raw = ::operator new(sizeof(Control) + kInline * sizeof(Entry));
            Control* c = ::new (raw) Control();
            c->first.capacity = kInline;
            c->list = &c->first;
            return c;
        }
        void Release() noexcept {
            if (--count != 0) return;
            this->~Control();
            ::operator delete(static_cast<void*>(this));
        }

        static List* NewList(std::uint32_t capacity) {
            void* raw = ::operator new(sizeof(List) + std::size_t(capacity) * sizeof(Entry));
            List* l = ::new (raw) List();
            l->capacity = capacity;
            l->onHeap = true;
            return l;
        }
        // Ends a holder's share of a list that is no longer (or never was)
        // the current one; its handlers die after the control moved on.
        static void Drop(List* l) noexcept {
            if (--l->refs != 0) return;
            l->DestroyEntries();
            if (l->onHeap) {
                l->~List();
                ::operator delete(static_cast<void*>(l));
            } else {
                l->refs = 0;  // the inline list may be used again
            }
        }

        // Makes the current list the control's alone, with room for at least
        // the given number of handlers.
        List& Writable(std::uint32_t need) {
            List* old = list;
            bool shared = old->refs > 1;
            if (!shared && need <= old->capacity) return *old;
            std::uint32_t capacity = old->capacity;
            while (capacity < need) capacity = capacity < 4 ? 4 : capacity * 2;
            List* fresh = NewList(capacity);
            Entry* to = fresh->Data();
            Entry* from = old->Data();
            if (shared) {
                try {
                    for (; fresh->size < old->size; ++fresh->size) ::new (to + fresh->size) Entry(from[fresh->size]);
                } catch (...) {
                    fresh->DestroyEntries();
                    fresh->~List();
                    ::operator delete(static_cast<void*>(fresh));
                    throw;
                }
            } else {
                for (; fresh->size < old->size; ++fresh->size)
                    ::new (to + fresh->size) Entry(std::move(from[fresh->size]));
            }
            list = fresh;
            Drop(old);
            return *fresh;
        }

        std::uint64_t Add(Handler&& handler, int group) {
            List& l = Writable(list->size + 1);
            std::uint64_t id = ++lastId;
            Entry* data = l.Data();
            ::new (data + l.size) Entry{id, group, std::move(handler)};
            ++l.size;
            // Searched from the end: handlers mostly join the last group, and
            // an event with thousands of them must not walk them all each time.
            std::uint32_t at = l.size - 1;
            while (at > 0 && data[at - 1].group > group) {
                std::swap(data[at - 1], data[at]);
                --at;
            }
            ++count;
            return id;
        }

        void Remove(std::uint64_t id) {
            if (!list) return;
            std::uint32_t at = 0;
            while (at < list->size && list->At(at).id != id) ++at;
            if (at == list->size) return;
            // The handler dies after the list is whole again: its captures
            // may dispose other subscriptions of this event.
            Handler dead;
            List& l = Writable(list->size);
            Entry* data = l.Data();
            dead = std::move(data[at].handler);
            for (std::uint32_t i = at; i + 1 < l.size; ++i) data[i] = std::move(data[i + 1]);
            data[l.size - 1].~Entry();
            --l.size;
        }

        // The event has ended: its handlers go now, or when the last raise
        // that holds them returns.
        void Detach() noexcept {
            if (List* l = std::exchange(list, nullptr)) Drop(l);
        }
    };

    struct Hold {
        Control* control;
        List* list;
        explicit Hold(Control* c) noexcept : control(c), list(c->list) {
            ++control->count;
            ++list->refs;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() {
            Control::Drop(list);
            control->Release();
        }
    };

    // What a subscription keeps: removing its handler is the call, ending
    // its share of the control is the destructor.
    class Token {
    public:
        Token(Control* c, std::uint64_t id) noexcept : control_(c), id_(id) {}
        Token(Token&& other) noexcept : control_(std::exchange(other.control_, nullptr)), id_(other.id_) {}
        Token& operator=(Token&&) = delete;
        ~Token() {
            if (control_) control_->Release();
        }
        void operator()() {
            if (control_) control_->Remove(id_);
        }

    private:
        Control* control_;
        std::uint64_t id_;
    };

    Control* control_ = nullptr;
};

}  // namespace Corvanta::Base
