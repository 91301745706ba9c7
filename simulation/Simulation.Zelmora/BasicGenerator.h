#pragma once
#include <cstdint>

#include "simulation/Simulation.Zelmora/BuiltInGeneratorCoreModule.h"
#include "simulation/Simulation.Zelmora/Generator.h"

namespace Simulation::Zelmora {

// The generator over one uniform source; the normal deviates come from a
// polar-method source built over the same uniform source.
class BasicGenerator final : public Generator {
public:
    explicit BasicGenerator(BuiltInGeneratorCoreModule::Source uniformGenerator);

    double NextUniform(double minimum, double maximum) override;
    std::int32_t NextUniformInt(std::int32_t minimum, std::int32_t maximum) override;
    double NextTriangular(double minimum, double median, double maximum) override;
    double NextNormal(double mean, double deviation) override;
    double NextExponential(double mean) override;
    double NextErlang(double beta, std::int32_t m) override;
    std::int32_t NextPoisson(double mean) override;
    std::int32_t NextBinomial(double prob, std::int32_t trials) override;

private:
    BuiltInGeneratorCoreModule::Source uniform_;
    BuiltInGeneratorCoreModule::Source normal_;
};

}  // namespace Simulation::Zelmora
