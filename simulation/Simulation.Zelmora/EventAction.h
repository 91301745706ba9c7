#pragma once
// The action of a pending event: a move-only callable of a point kept in a
// small inline buffer, so that scheduling the common actions (a computation,
// a continuation with a few captures) costs no heap allocation.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/SmallCallable.h"

namespace Simulation::Zelmora {

struct Point;

class EventAction : public Detail::SmallCallable<void(const Point&), 48, false> {
    using Base = Detail::SmallCallable<void(const Point&), 48, false>;

public:
    static constexpr std::size_t InlineSize = Base::BufferSize;

    EventAction() noexcept = default;

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, EventAction> &&
                                       std::is_invocable_v<D&, const Point&>>>
    EventAction(F&& f) : Base(std::forward<F>(f)) {}  // NOLINT: implicit like std::function
};

}  // namespace Simulation::Zelmora
