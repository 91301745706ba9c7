#include "simulation/Simulation.Zelmora/Ref.h"

namespace Simulation::Zelmora {

// The common instantiations, compiled once here.
template class Ref<double>;
template class Ref<int>;

}  // namespace Simulation::Zelmora
