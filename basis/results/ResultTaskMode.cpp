/*
 * Converts the task mode to its text and back by exact comparison, refusing whatever has no match.
 */
#include "basis/results/ResultTaskMode.h"

#include "basis/base/Errors.h"

namespace Corvanta::Results {

std::string ResultTaskModeConverter::ToString(ResultTaskMode mode) {
    switch (mode) {
    case ResultTaskMode::Interactive:
        return "Interactive";
    case ResultTaskMode::Batch:
        return "Batch";
    }
    // Reached when a number outside the enum was cast to it: 7 gives "Invalid argument: 7".
    throw Base::ArgumentException("Invalid argument: " +
                                  std::to_string(static_cast<std::int32_t>(mode)));
}

ResultTaskMode ResultTaskModeConverter::FromString(std::string_view text) {
    if (text == "Interactive") return ResultTaskMode::Interactive;
    if (text == "Batch") return ResultTaskMode::Batch;
    // "batch" ends here because of its small b.
    throw Base::ArgumentException("Invalid argument: " + std::string(text));
}

}  // namespace Corvanta::Results
