/*
 * Compiles the AttributeMap generators that the header declares as extern templates, so users link
 * to one copy. An instantiation missing here would leave those users with an unresolved symbol.
 * ByStream0 and BySignal0 are not listed: they are instantiated where used and call these.
 */
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"

namespace Simulation::Zelmora::Blocks {

template class GeneratorBlock<Transact<AttributeMap>>;

namespace GeneratorBlockModule {

template GeneratorBlock<Transact<AttributeMap>> ByStreamC(Eventive<std::int32_t>,
                                                          Stream<Arrival<AttributeMap>>);
template GeneratorBlock<Transact<AttributeMap>> ByStream(std::int32_t,
                                                         Stream<Arrival<AttributeMap>>);
template GeneratorBlock<Transact<AttributeMap>> BySignalC(Eventive<std::int32_t>,
                                                          Signal<Arrival<AttributeMap>>);
template GeneratorBlock<Transact<AttributeMap>> BySignal(std::int32_t,
                                                         Signal<Arrival<AttributeMap>>);

}  // namespace GeneratorBlockModule
}  // namespace Simulation::Zelmora::Blocks
