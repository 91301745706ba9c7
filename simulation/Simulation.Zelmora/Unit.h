#pragma once

namespace Simulation::Zelmora {

// The empty result: a computation of Unit is an action.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) noexcept { return true; }
};

}  // namespace Simulation::Zelmora
