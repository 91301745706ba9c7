#pragma once
#include <cstdint>

namespace Corvanta::Lang::Computations {

// When a unit's value may change, which decides its placement: initial
// values, parameters fixed for a run, values derived from their inputs (the
// default), values of every time step.
enum class CompLevel : std::int32_t {
    None = 0,
    Constant = 1,
    Parameter = 2,
    Variable = 3,
    Iterant = 4,
};

}  // namespace Corvanta::Lang::Computations
