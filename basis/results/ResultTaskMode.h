#pragma once
// How a simulation task runs: interactively (the user watches and steps it)
// or as a batch.  The project's run settings keep it, and the project file
// writes it by member name.
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvanta::Results {

enum class ResultTaskMode : std::int32_t { Interactive = 0, Batch = 1 };

// "Interactive" and "Batch", exactly (the texts are case-sensitive).  Any
// other value or text raises ArgumentException "Invalid argument: " and
// the value (its number when it is no member) or the text.
struct ResultTaskModeConverter {
    static std::string ToString(ResultTaskMode mode);
    static ResultTaskMode FromString(std::string_view text);
};

}  // namespace Corvanta::Results
