/*
 * Each accessor builds its parameter on first call, as a local static, and later returns that same
 * object; the lambdas capture nothing and read the run passed in, so one object serves different
 * runs.
 */
#include "simulation/Simulation.Zelmora/ParameterModule.h"

#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora::ParameterModule {

// The type needs its qualifier, since plain Specs here finds this function.
const Parameter<Zelmora::Specs>& Specs() {
    static const Parameter<Zelmora::Specs> m([](const Run& r) { return r.Specs; });
    return m;
}

const Parameter<double>& StartTime() {
    // Reads the one field directly, without copying the whole Specs.
    static const Parameter<double> m([](const Run& r) { return r.Specs.StartTime; });
    return m;
}

const Parameter<double>& StopTime() {
    static const Parameter<double> m([](const Run& r) { return r.Specs.StopTime; });
    return m;
}

const Parameter<double>& DT() {
    static const Parameter<double> m([](const Run& r) { return r.Specs.DT; });
    return m;
}

const Parameter<std::int32_t>& RunIndex() {
    static const Parameter<std::int32_t> m([](const Run& r) { return r.Index; });
    return m;
}

const Parameter<std::int32_t>& RunCount() {
    static const Parameter<std::int32_t> m([](const Run& r) { return r.Count; });
    return m;
}

const Parameter<std::shared_ptr<Zelmora::Generator>>& Generator() {
    // A caller that keeps the resulting shared_ptr shares ownership of the generator.
    static const Parameter<std::shared_ptr<Zelmora::Generator>> m(
        [](const Run& r) { return r.Generator; });
    return m;
}

}  // namespace Simulation::Zelmora::ParameterModule
