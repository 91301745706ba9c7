#pragma once
// The enumerator names of the reserved-name codes, as the compiler's
// messages and the class names of the statistic terms spell them.
#include <cstdint>
#include <string_view>

#include "lang/syntax/SyntacticNameRegistry.h"

namespace Corvanta::Lang::Terms {

// "Time" for SyntacticNameCode::Time; empty outside the enumeration.
std::string_view EnumeratorName(Syntacsis::SyntacticNameCode code) noexcept;

}  // namespace Corvanta::Lang::Terms
