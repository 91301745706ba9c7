#pragma once
// A disposable handle: a copyable value that runs its action whenever it is
// disposed.  Destroying a handle does not dispose it, so a subscription whose
// handle is dropped lasts for the rest of the run.  Small actions (a run and a
// computation, a list cell and an entry) live in the handle itself, so making
// one costs no heap allocation.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Simulation::Zelmora {

class Disposable {
public:
    static constexpr std::size_t InlineSize = 32;

    // A handle whose disposal does nothing.
    Disposable() noexcept = default;

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Disposable> && std::is_invocable_v<D&> &&
                                       std::is_copy_constructible_v<D>>>
    explicit Disposable(F&& action) {
        if constexpr (FitsInline<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(action));
            ops_ = &InlineOps<D>::ops;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(action));
            ops_ = &HeapOps<D>::ops;
        }
    }

    Disposable(const Disposable& o) : ops_(nullptr) {
        if (o.ops_) o.ops_->copy(o.buf_, buf_);
        ops_ = o.ops_;
    }
    Disposable(Disposable&& o) noexcept : ops_(o.ops_) {
        if (ops_) {
            ops_->move(o.buf_, buf_);
            o.ops_ = nullptr;
        }
    }
    Disposable& operator=(const Disposable& o) {
        if (this != &o) {
            Disposable copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    Disposable& operator=(Disposable&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o.ops_) {
                o.ops_->move(o.buf_, buf_);
                ops_ = o.ops_;
                o.ops_ = nullptr;
            }
        }
        return *this;
    }
    ~Disposable() { Reset(); }

    // Runs the action (every time it is called); an empty handle does nothing.
    void Dispose() const {
        if (ops_) ops_->call(buf_);
    }

    // Whether the handle has an action at all.
    explicit operator bool() const noexcept { return ops_ != nullptr; }

private:
    template <class D>
    static constexpr bool FitsInline =
        sizeof(D) <= InlineSize &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    struct Ops {
        void (*call)(void*);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    struct InlineOps {
        static void call(void* b) { (*static_cast<D*>(b))(); }
        static void copy(const void* from, void* to) { ::new (to) D(*static_cast<const D*>(from)); }
        static void move(void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void destroy(void* b) noexcept { static_cast<D*>(b)->~D(); }
        static constexpr Ops ops{&call, &copy, &move, &destroy};
    };
    template <class D>
    struct HeapOps {
        static void call(void* b) { (**static_cast<D**>(b))(); }
        static void copy(const void* from, void* to) {
            *static_cast<D**>(to) = new D(**static_cast<D* const*>(from));
        }
        static void move(void* from, void* to) noexcept {
            *static_cast<D**>(to) = *static_cast<D**>(from);
        }
        static void destroy(void* b) noexcept { delete *static_cast<D**>(b); }
        static constexpr Ops ops{&call, &copy, &move, &destroy};
    };

    void Reset() noexcept {
        if (ops_) {
            ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }

    // mutable: disposing is an action on what the handle refers to, not a
    // change of the handle, so a const handle can be disposed.
    alignas(std::max_align_t) mutable unsigned char buf_[InlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace Simulation::Zelmora
