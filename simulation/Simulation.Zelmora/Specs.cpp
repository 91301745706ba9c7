/*
 * Turns the settings of a run into its time grid: how many iterations there are, how many phases
 * each one has, and whether the settings can be used at all. The Specs members forward to the free
 * functions of SpecsModule, except that IntegTimes builds its range directly, and that range asks
 * for the iteration count itself. The counting functions do not call validate, so their results
 * are meaningful only for settings that pass it.
 */
#include "simulation/Simulation.Zelmora/Specs.h"

#include <cmath>
#include <limits>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Simulation::Zelmora {

using Corvanta::Base::FormatDouble;

std::string ToString(Method m) {
    switch (m) {
        case Method::Euler: return "Euler";
        case Method::RungeKutta2: return "RungeKutta2";
        case Method::RungeKutta4: return "RungeKutta4";
    }
    // Reached by a value outside the enumerators, which a cast can produce. validate relies on
    // this when it names an unknown method in its message.
    return "Method(" + std::to_string(Tag(m)) + ")";
}

namespace Detail {

void ThrowIncorrectMethodOrPhase() { throw Corvanta::Base::Exception("Incorrect method and/or phase"); }

}  // namespace Detail

namespace SpecsModule {

std::int32_t iterationCount(const Specs& specs) {
    // Rounding up makes the grid reach StopTime even when DT does not divide the interval, so the
    // last point may lie beyond it. From 0 to 10 with DT = 3, ceil(3.33) = 4, plus 1 for the start
    // point, gives 5 iterations at 0, 3, 6, 9 and 12.
    double n = std::ceil((specs.StopTime - specs.StartTime) / specs.DT);
    return Corvanta::Base::WrapAdd(Corvanta::Base::ToInt32Saturating(n), 1);
}

std::int32_t phaseCount(const Specs& specs) {
    // These counts must agree with the phases IntegTimeBy accepts: 0 for Euler, 0 to 1 for
    // RungeKutta2, 0 to 3 for RungeKutta4.
    switch (specs.Method) {
        case Method::Euler: return 1;
        case Method::RungeKutta2: return 2;
        case Method::RungeKutta4: return 4;
    }
    throw Corvanta::Base::Exception("Incorrect method and/or phase");
}

IntegTimeRange integTimes(const Specs& specs) { return IntegTimeRange(specs); }

void validate(const Specs& specs) {
    using Corvanta::Base::ArgumentException;
    const auto refuse = [](const std::string& what) {
        throw ArgumentException("Invalid run settings: " + what);
    };
    if (!std::isfinite(specs.StartTime))
        refuse("StartTime = " + FormatDouble(specs.StartTime) + " is not a finite number");
    if (!std::isfinite(specs.StopTime))
        refuse("StopTime = " + FormatDouble(specs.StopTime) + " is not a finite number");
    // A stop equal to the start passes and gives a single iteration.
    if (specs.StopTime < specs.StartTime)
        refuse("StopTime = " + FormatDouble(specs.StopTime) + " is before StartTime = " +
               FormatDouble(specs.StartTime));
    if (!std::isfinite(specs.DT) || !(specs.DT > 0.0))
        refuse("DT = " + FormatDouble(specs.DT) + " is not a positive finite number");
    if (specs.Method != Method::Euler && specs.Method != Method::RungeKutta2 &&
        specs.Method != Method::RungeKutta4)
        refuse("Method = " + Zelmora::ToString(specs.Method) + " is not a known method");
    // The count is ceil((stop - start) / dt) + 1 and must stay a 32-bit
    // number; the difference itself may overflow to infinity.
    const double steps = std::ceil((specs.StopTime - specs.StartTime) / specs.DT);
    // The bound is strict because iterationCount adds 1: at most 2147483646 steps still give
    // 2147483647 iterations. An infinite quotient fails the comparison too.
    if (!(steps < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        refuse("DT = " + FormatDouble(specs.DT) + " gives more than 2147483647 iterations from " +
               "StartTime = " + FormatDouble(specs.StartTime) +
               " to StopTime = " + FormatDouble(specs.StopTime));
}

}  // namespace SpecsModule

std::int32_t Specs::IterationCount() const { return SpecsModule::iterationCount(*this); }
std::int32_t Specs::PhaseCount() const { return SpecsModule::phaseCount(*this); }
IntegTimeRange Specs::IntegTimes() const { return IntegTimeRange(*this); }
void Specs::Validate() const { SpecsModule::validate(*this); }

// The method's text needs the qualified Zelmora::ToString, since the plain name finds this member,
// which takes no argument.
std::string Specs::ToString() const {
    return "{ StartTime = " + FormatDouble(StartTime) + "; StopTime = " + FormatDouble(StopTime) +
           "; DT = " + FormatDouble(DT) + "; Method = " + Zelmora::ToString(Method) +
           "; GeneratorType = " + GeneratorType.ToString() + " }";
}

}  // namespace Simulation::Zelmora
