#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"

namespace Simulation::Zelmora::Blocks {

template class LinkChain<AttributeMap>;
template class LinkChain<Unit>;

}  // namespace Simulation::Zelmora::Blocks
