/*
 * Turns a GeneratorType into a live generator. The built-in kinds wrap a core from
 * BuiltInGeneratorCoreModule in a BasicGenerator, while the custom kind calls the caller's factory
 * and hands on its result. Create either returns a non-null pointer or throws.
 */
#include "simulation/Simulation.Zelmora/Generator.h"

#include <optional>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/BasicGenerator.h"
#include "simulation/Simulation.Zelmora/BuiltInGeneratorCoreModule.h"

namespace Simulation::Zelmora {

std::shared_ptr<Generator> Generator::Create(const GeneratorType& generatorType) {
    namespace Core = BuiltInGeneratorCoreModule;
    switch (generatorType.Tag()) {
        case GeneratorType::Tags::SimpleGenerator:
            return std::make_shared<BasicGenerator>(Core::simple(std::nullopt));
        case GeneratorType::Tags::SimpleGeneratorWithSeed:
            return std::make_shared<BasicGenerator>(Core::simple(generatorType.Seed()));
        case GeneratorType::Tags::StrongGenerator:
            return std::make_shared<BasicGenerator>(Core::strong());
        case GeneratorType::Tags::CustomGenerator: {
            // A run without a generator would fail at its first draw, far
            // from the cause; refuse it here.
            const auto& factory = generatorType.CustomFactory();
            // Two levels can be empty: the shared pointer, and the std::function it points to,
            // which would throw std::bad_function_call when called.
            if (!factory || !*factory)
                throw Corvanta::Base::ArgumentException("The custom generator has no factory.");
            std::shared_ptr<Generator> generator = (*factory)();
            if (!generator)
                throw Corvanta::Base::InvalidOperationException(
                    "The custom generator factory returned no generator.");
            return generator;
        }
    }
    // Reached only when the tag is none of the four enumerators, since every case above returns or
    // throws.
    throw Corvanta::Base::ArgumentException("Unknown generator type.");
}

}  // namespace Simulation::Zelmora
