#pragma once
// A disposable handle: a copyable value that runs its action whenever it is
// disposed.  Destroying a handle does not dispose it, so a subscription whose
// handle is dropped lasts for the rest of the run.  Small actions (a run and a
// computation, a list cell and an entry) live in the handle itself, so making
// one costs no heap allocation.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/SmallCallable.h"

namespace Simulation::Zelmora {

class Disposable {
    using Action = Detail::SmallCallable<void(), 32, true>;

public:
    static constexpr std::size_t InlineSize = Action::BufferSize;

    // A handle whose disposal does nothing.
    Disposable() noexcept = default;

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Disposable> && std::is_invocable_v<D&> &&
                                       std::is_copy_constructible_v<D>>>
    explicit Disposable(F&& action) : action_(std::forward<F>(action)) {}

    // Runs the action (every time it is called); an empty handle does nothing.
    void Dispose() const {
        if (action_) action_();
    }

    // Whether the handle has an action at all.
    explicit operator bool() const noexcept { return static_cast<bool>(action_); }

private:
    // mutable: disposing is an action on what the handle refers to, not a
    // change of the handle, so a const handle can be disposed.
    mutable Action action_;
};

}  // namespace Simulation::Zelmora
