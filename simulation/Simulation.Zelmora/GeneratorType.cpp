/*
 * Renders a generator type as text, showing the seed only for the seeded kind: seed 42 gives
 * "SimpleGeneratorWithSeed 42".
 */
#include "simulation/Simulation.Zelmora/GeneratorType.h"

namespace Simulation::Zelmora {

std::string GeneratorType::ToString() const {
    switch (tag_) {
        case Tags::SimpleGenerator:
            return "SimpleGenerator";
        case Tags::SimpleGeneratorWithSeed:
            return "SimpleGeneratorWithSeed " + std::to_string(seed_);
        case Tags::StrongGenerator:
            return "StrongGenerator";
        case Tags::CustomGenerator:
            return "CustomGenerator <fun>";
    }
    // A tag outside the enumerators prints as its number, for example "GeneratorType(7)".
    return "GeneratorType(" + std::to_string(static_cast<std::int32_t>(tag_)) + ")";
}

}  // namespace Simulation::Zelmora
