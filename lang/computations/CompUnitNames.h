#pragma once
// The names of the system's standard units, as the language writes them.
#include <string_view>

namespace Corvanta::Lang::Computations::CompUnitNames {

inline constexpr std::string_view StartTime = "starttime";
inline constexpr std::string_view StopTime = "stoptime";
inline constexpr std::string_view Time = "time";
inline constexpr std::string_view DTime = "dt";
inline constexpr std::string_view DTimeMin = "dtmin";
inline constexpr std::string_view DTimeMax = "dtmax";
inline constexpr std::string_view RunCount = "runCount";

}  // namespace Corvanta::Lang::Computations::CompUnitNames
