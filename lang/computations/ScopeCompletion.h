#pragma once
// The computations finish their scopes with the base library's helpers.
#include "basis/base/ScopeCompletion.h"

namespace Corvanta::Lang::Computations {
using Base::FinishInDestructor;
using Base::ScopeCompletion;
}  // namespace Corvanta::Lang::Computations
