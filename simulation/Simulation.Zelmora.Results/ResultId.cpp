/*
 * Gives identifiers their hash and printable form. The name table and its check are both generated
 * from the macro list in ResultId.h, so a new fixed case needs no edit here.
 */
#include "simulation/Simulation.Zelmora.Results/ResultId.h"

#include <array>
#include <string_view>

#include "simulation/Simulation.Zelmora.Results/ResultText.h"

namespace Simulation::Zelmora::Results {
namespace {

// The # operator turns each case name into text, so element 0 is "TimeId".
constexpr std::array<std::string_view, ResultId::FixedCaseCount> kFixedCaseNames = {
#define SIMULATION_ZELMORA_RESULT_ID_NAME(name, number) #name,
    SIMULATION_ZELMORA_RESULT_ID_FIXED_CASES(SIMULATION_ZELMORA_RESULT_ID_NAME)
#undef SIMULATION_ZELMORA_RESULT_ID_NAME
};

// The list must be dense and in tag order for the name table to index by tag.
constexpr bool FixedCasesAreInTagOrder() {
    std::int32_t expected = 0;
    bool ok = true;
// Each entry compares its number with a running counter: a list numbered 0, 1, 3 fails at the
// third entry, where 2 is expected.
#define SIMULATION_ZELMORA_RESULT_ID_CHECK(name, number) ok = ok && (number) == expected++;
    SIMULATION_ZELMORA_RESULT_ID_FIXED_CASES(SIMULATION_ZELMORA_RESULT_ID_CHECK)
#undef SIMULATION_ZELMORA_RESULT_ID_CHECK
    return ok && expected == ResultId::FixedCaseCount;
}
static_assert(FixedCasesAreInTagOrder());

std::size_t CombineHash(std::size_t seed, std::size_t value) noexcept {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

using Detail::AppendQuoted;

}  // namespace

std::size_t ResultId::Hash() const noexcept {
    const auto tag = static_cast<std::size_t>(tag_);
    if (!IsCustomResultId()) return tag;
    // An absent text contributes 0; equality still tells apart identifiers whose hashes collide.
    return CombineHash(tag, text_ ? std::hash<std::string>{}(*text_) : 0);
}

std::string ResultId::ToString() const {
    // Tag 104 has no table entry, hence the test first.
    if (!IsCustomResultId()) return std::string(kFixedCaseNames[static_cast<std::size_t>(tag_)]);
    std::string text = "CustomResultId ";
    if (text_) {
        text += "(Some ";
        AppendQuoted(text, *text_);
        text += ")";
    } else {
        text += "None";
    }
    return text;
}

}  // namespace Simulation::Zelmora::Results
