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
    throw Corvanta::Base::ArgumentException("The priority of a waiting item cannot be NaN.");
}

}  // namespace Detail

namespace QueueStrategyModule {

const Zelmora::FCFS& FCFS() noexcept {
    static const Zelmora::FCFS instance;
    return instance;
}
const Zelmora::LCFS& LCFS() noexcept {
    static const Zelmora::LCFS instance;
    return instance;
}
const Zelmora::SIRO& SIRO() noexcept {
    static const Zelmora::SIRO instance;
    return instance;
}
const Zelmora::StaticPriorities& StaticPriorities() noexcept {
    static const Zelmora::StaticPriorities instance;
    return instance;
}

}  // namespace QueueStrategyModule

namespace Blocks::TransactQueueStrategyModule {

const Blocks::TransactFCFS& FCFS() noexcept {
    static const Blocks::TransactFCFS instance;
    return instance;
}
const Blocks::TransactLCFS& LCFS() noexcept {
    static const Blocks::TransactLCFS instance;
    return instance;
}

}  // namespace Blocks::TransactQueueStrategyModule
}  // namespace Simulation::Zelmora
