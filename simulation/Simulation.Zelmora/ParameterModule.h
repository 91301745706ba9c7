#pragma once
// Operations over parameters: values fixed for a run.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

class Generator;

namespace ParameterModule {

// f of m at the run.
template <class F, class T>
auto Map(F f, Parameter<T> m) {
    return Detail::Map(std::move(f), std::move(m));
}

// mf at the run, then m; the function applied to the value.
template <class G, class T>
auto Ap(Parameter<G> mf, Parameter<T> m) {
    return Detail::Ap(std::move(mf), std::move(m));
}

// m1 at the run, then m2; f of both.
template <class F, class T1, class T2>
auto Lift2(F f, Parameter<T1> m1, Parameter<T2> m2) {
    return Detail::Lift2(std::move(f), std::move(m1), std::move(m2));
}

// The results of every parameter, in array order.
template <class T>
Parameter<std::vector<T>> OfArray(std::vector<Parameter<T>> ms) {
    return Detail::OfArray(std::move(ms));
}

// Shared accessors of the run.
const Parameter<Zelmora::Specs>& Specs();
const Parameter<double>& StartTime();
const Parameter<double>& StopTime();
const Parameter<double>& DT();
const Parameter<std::int32_t>& RunIndex();
const Parameter<std::int32_t>& RunCount();
const Parameter<std::shared_ptr<Zelmora::Generator>>& Generator();

}  // namespace ParameterModule
}  // namespace Simulation::Zelmora
