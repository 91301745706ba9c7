/*
 * Draws random values of several distributions from one uniform source, scaling the draws itself
 * for uniform and normal values and delegating the rest to the core module. Calls share and
 * advance that source, so their order affects the values.
 */
#include "simulation/Simulation.Zelmora/BasicGenerator.h"

#include <cmath>
#include <utility>

#include "basis/base/Convert.h"

namespace Simulation::Zelmora {

namespace Core = BuiltInGeneratorCoreModule;

// The normal source is built from the member, not the moved-from parameter, which relies on
// uniform_ being declared first.
BasicGenerator::BasicGenerator(Core::Source uniformGenerator)
    : uniform_(std::move(uniformGenerator)), normal_(Core::normal(uniform_)) {}

double BasicGenerator::NextUniform(double minimum, double maximum) {
    return uniform_() * (maximum - minimum) + minimum;
}

std::int32_t BasicGenerator::NextUniformInt(std::int32_t minimum, std::int32_t maximum) {
    // Widening by half a unit gives the end values a full share: 1 to 3 draws from 0.5 up to 3.5.
    const double lo = static_cast<double>(minimum) - 0.5;
    const double hi = static_cast<double>(maximum) + 0.5;
    const double x = uniform_() * (hi - lo) + lo;
    const std::int32_t n = Corvanta::Base::ToInt32Saturating(Corvanta::Base::RoundHalfEven(x));
    // A draw of 0 gives 0.5 there, which rounds to the even 0 and is raised to 1.
    if (n < minimum) return minimum;
    return n < maximum ? n : maximum;
}

double BasicGenerator::NextTriangular(double minimum, double median, double maximum) {
    return Core::triangular(minimum, median, maximum, uniform_);
}

double BasicGenerator::NextNormal(double mean, double deviation) {
    return normal_() * deviation + mean;
}

double BasicGenerator::NextExponential(double mean) {
    return Core::exponential(mean, uniform_);
}

double BasicGenerator::NextErlang(double beta, std::int32_t m) {
    return Core::erlang(beta, m, uniform_);
}

std::int32_t BasicGenerator::NextPoisson(double mean) {
    return Core::poisson(mean, uniform_);
}

std::int32_t BasicGenerator::NextBinomial(double prob, std::int32_t trials) {
    return Core::binomial(prob, trials, uniform_);
}

}  // namespace Simulation::Zelmora
