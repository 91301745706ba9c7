#pragma once
#include <cstdint>
#include <memory>

#include "simulation/Simulation.Zelmora/GeneratorType.h"

namespace Simulation::Zelmora {

// The random generator of one run; never shared between threads.
class Generator {
public:
    Generator() = default;
    virtual ~Generator() = default;
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    virtual double NextUniform(double minimum, double maximum) = 0;
    virtual std::int32_t NextUniformInt(std::int32_t minimum, std::int32_t maximum) = 0;
    virtual double NextTriangular(double minimum, double median, double maximum) = 0;
    virtual double NextNormal(double mean, double deviation) = 0;
    virtual double NextExponential(double mean) = 0;
    virtual double NextErlang(double beta, std::int32_t m) = 0;
    virtual std::int32_t NextPoisson(double mean) = 0;
    virtual std::int32_t NextBinomial(double prob, std::int32_t trials) = 0;

    // A fresh generator of the given kind, once per run.
    static std::shared_ptr<Generator> Create(const GeneratorType& generatorType);
};

}  // namespace Simulation::Zelmora
