#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"

namespace Simulation::Zelmora::Blocks {

template class GeneratorBlock<Transact<AttributeMap>>;

}  // namespace Simulation::Zelmora::Blocks
