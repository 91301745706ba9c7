#pragma once
// The action of a pending event: a move-only callable of a point kept in a
// small inline buffer, so that scheduling the common actions (a computation,
// a continuation with a few captures) costs no heap allocation.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Simulation::Zelmora {

struct Point;

class EventAction {
public:
    static constexpr std::size_t InlineSize = 48;

    EventAction() noexcept = default;

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, EventAction> &&
                                       std::is_invocable_v<D&, const Point&>>>
    EventAction(F&& f) {  // NOLINT: implicit like std::function
        if constexpr (sizeof(D) <= InlineSize && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::ops;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            ops_ = &HeapOps<D>::ops;
        }
    }

    EventAction(EventAction&& o) noexcept : ops_(o.ops_) {
        if (ops_) {
            Relocate(o.buf_, buf_);
            o.ops_ = nullptr;
        }
    }
    EventAction& operator=(EventAction&& o) noexcept {
        if (this != &o) {
            reset();
            ops_ = o.ops_;
            if (ops_) {
                Relocate(o.buf_, buf_);
                o.ops_ = nullptr;
            }
        }
        return *this;
    }
    EventAction(const EventAction&) = delete;
    EventAction& operator=(const EventAction&) = delete;
    ~EventAction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    void operator()(const Point& p) { ops_->call(buf_, p); }

    void reset() noexcept {
        if (ops_) {
            if (ops_->destroy) ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }

private:
    // A null move means the buffer may be copied bytewise (a trivially
    // copyable callable, or the pointer to one on the heap), and a null
    // destroy that there is nothing to destroy: the heap moves actions on
    // every sift step, so the common ones move without an indirect call.
    struct Ops {
        void (*call)(void*, const Point&);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    struct InlineOps {
        static void call(void* b, const Point& p) { (*static_cast<D*>(b))(p); }
        static void move(void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void destroy(void* b) noexcept { static_cast<D*>(b)->~D(); }
        static constexpr bool trivial = std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;
        static constexpr Ops ops{&call, trivial ? nullptr : &move, trivial ? nullptr : &destroy};
    };
    template <class D>
    struct HeapOps {
        static void call(void* b, const Point& p) { (**static_cast<D**>(b))(p); }
        static void destroy(void* b) noexcept { delete *static_cast<D**>(b); }
        static constexpr Ops ops{&call, nullptr, &destroy};
    };

    void Relocate(void* from, void* to) noexcept {
        if (ops_->move)
            ops_->move(from, to);
        else
            std::memcpy(to, from, InlineSize);
    }

    alignas(std::max_align_t) unsigned char buf_[InlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace Simulation::Zelmora
