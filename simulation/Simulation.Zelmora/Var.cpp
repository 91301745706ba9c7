/*
 * Raises the errors of a variable's history and instantiates Var for double and int.
 */
#include "simulation/Simulation.Zelmora/Var.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Simulation::Zelmora::Detail {

// Raised by a write earlier than the last entry; one at exactly that time replaces the value
// instead.
void ThrowVarPastUpdate() {
    throw Corvanta::Base::Exception("Cannot update the past data.");
}

void ThrowVarBeforeFirstEntry(double time, double firstTime) {
    throw Corvanta::Base::Exception(
        "The variable has no value at time " + Corvanta::Base::FormatDouble(time) +
        ", before its first entry at time " + Corvanta::Base::FormatDouble(firstTime) + ".");
}

}  // namespace Simulation::Zelmora::Detail

namespace Simulation::Zelmora {

// The common instantiations, compiled once here.
template class Var<double>;
template class Var<int>;

}  // namespace Simulation::Zelmora
