#include "diagrams/rendering/Layering.h"

#include "basis/base/Convert.h"

namespace Corvanta::Diagrams::Controls::Stepper {

double StepDiscrete(double x) noexcept {
    // Adding +0 turns -0 into +0 and leaves every other value as it is.
    return Base::RoundHalfEven(x / 5) * 5 + 0.0;
}

double Step(double x, const PointerEvent& e) noexcept {
    return e.IsAltPressed() ? x : StepDiscrete(x);
}

}  // namespace Corvanta::Diagrams::Controls::Stepper
