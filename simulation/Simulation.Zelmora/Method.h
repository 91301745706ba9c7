#pragma once
#include <cstdint>
#include <string>

namespace Simulation::Zelmora {

// The integration method; the enumerator values are the union's tags, so
// equality, ordering and hashing go by the tag.
enum class Method : std::int32_t { Euler = 0, RungeKutta2 = 1, RungeKutta4 = 2 };

inline std::int32_t Tag(Method m) noexcept { return static_cast<std::int32_t>(m); }
std::string ToString(Method m);

}  // namespace Simulation::Zelmora
