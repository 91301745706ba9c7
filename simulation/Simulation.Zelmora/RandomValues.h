#pragma once
// The eight laws of the run's generator as computations: run parameters that
// draw afresh at every evaluation, and dynamics whose arguments are dynamics
// and whose value is drawn once per integration iteration of the run (at
// phase 0, in iteration order) and seen by every phase and event time of
// that iteration.
#include <cstdint>

#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora {

namespace ParameterModule {

Parameter<double> RandomUniform(double minimum, double maximum);
Parameter<std::int32_t> RandomUniformInt(std::int32_t minimum, std::int32_t maximum);
Parameter<double> RandomTriangular(double minimum, double median, double maximum);
Parameter<double> RandomNormal(double mean, double deviation);
Parameter<double> RandomExponential(double mean);
Parameter<double> RandomErlang(double beta, std::int32_t m);
Parameter<std::int32_t> RandomPoisson(double mean);
Parameter<std::int32_t> RandomBinomial(double prob, std::int32_t trials);

}  // namespace ParameterModule

namespace DynamicsModule {

// The arguments are invoked in the order of the parameters, at the phase-0
// point of the iteration, before the draw.
Dynamics<double> MemoRandomUniform(Dynamics<double> minimum, Dynamics<double> maximum);
Dynamics<std::int32_t> MemoRandomUniformInt(Dynamics<std::int32_t> minimum,
                                            Dynamics<std::int32_t> maximum);
Dynamics<double> MemoRandomTriangular(Dynamics<double> minimum, Dynamics<double> median,
                                      Dynamics<double> maximum);
Dynamics<double> MemoRandomNormal(Dynamics<double> mean, Dynamics<double> deviation);
Dynamics<double> MemoRandomExponential(Dynamics<double> mean);
Dynamics<double> MemoRandomErlang(Dynamics<double> beta, Dynamics<std::int32_t> m);
Dynamics<std::int32_t> MemoRandomPoisson(Dynamics<double> mean);
Dynamics<std::int32_t> MemoRandomBinomial(Dynamics<double> prob, Dynamics<std::int32_t> trials);

}  // namespace DynamicsModule
}  // namespace Simulation::Zelmora
