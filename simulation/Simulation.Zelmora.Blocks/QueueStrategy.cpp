/*
 * Holds the throwing helpers behind the storages' refusals and the accessors that hand out
 * strategy objects. Each accessor goes through Instance, so repeated calls return the same object.
 */
#include "simulation/Simulation.Zelmora.Blocks/QueueStrategy.h"

#include "basis/base/Errors.h"

namespace Simulation::Zelmora {

namespace Detail {

void ThrowQueueStorageEmpty() {
    throw Corvanta::Base::InvalidOperationException("The queue storage is empty.");
}

void ThrowNotSupported(const char* message) {
    throw Corvanta::Base::NotSupportedException(message);
}

void ThrowPriorityNaN() {
    // Raised before the item is inserted, so the storage keeps its earlier contents.
    throw Corvanta::Base::ArgumentException("The priority of a waiting item cannot be NaN.");
}

// The one shared instance of a strategy.
template <class Strategy>
const Strategy& Instance() noexcept {
    // Each strategy type gets its own static, built on first call; sharing it is possible because
    // strategies carry no state.
    static const Strategy instance;
    return instance;
}

}  // namespace Detail

namespace QueueStrategyModule {

const Zelmora::FCFS& FCFS() noexcept {
    return Detail::Instance<Zelmora::FCFS>();
}
const Zelmora::LCFS& LCFS() noexcept {
    return Detail::Instance<Zelmora::LCFS>();
}
const Zelmora::SIRO& SIRO() noexcept {
    return Detail::Instance<Zelmora::SIRO>();
}
const Zelmora::StaticPriorities& StaticPriorities() noexcept {
    return Detail::Instance<Zelmora::StaticPriorities>();
}

}  // namespace QueueStrategyModule

namespace Blocks::TransactQueueStrategyModule {

const Blocks::TransactFCFS& FCFS() noexcept {
    // Unlike QueueStrategyModule's FCFS, this strategy's storage accepts only items enqueued with
    // a priority.
    return Zelmora::Detail::Instance<Blocks::TransactFCFS>();
}
const Blocks::TransactLCFS& LCFS() noexcept {
    return Zelmora::Detail::Instance<Blocks::TransactLCFS>();
}

}  // namespace Blocks::TransactQueueStrategyModule
}  // namespace Simulation::Zelmora
