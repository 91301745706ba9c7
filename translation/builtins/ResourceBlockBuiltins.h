#pragma once
// The process blocks over resources and the flow of transacts: queue and
// depart, seize, preempt, release and return, enter and leave, split,
// assemble and gather, match, await and unlink.  Each checks the entity's
// case and converts its arguments at translation; its blocks compute the
// arguments for every transact that reaches them, perform one library step
// and pass the transact on.  A failure while a transact is processed takes
// the error path of the transact's process.
//
// Items of the results: DictionaryBlock.
#include <cstdint>
#include <string>
#include <vector>

#include "translation/values/Translation.h"

namespace Corvanta::Lang::Translations::BlockTranslationModule {

// The destination of split and the unlink blocks: evaluated anew for every
// transact, in the run of the moment.
using Destination = SimulationOf<BlockChainTranslation>;

// Element-wise over the queues and the int increments (decrements).
BlockTranslation queue(const EntityTranslation& queue, const TranslationComp& increment);
BlockTranslation depart(const EntityTranslation& queue, const TranslationComp& decrement);
// One block per facility.
BlockTranslation seize(const EntityTranslation& facility);
// Single items: the facility, the bool modes, the transfer chain.
BlockTranslation preempt(const EntityTranslation& facility, const TranslationComp& priorityMode,
                         const TranslationComp& removalMode);
// A preempted owner goes to the transfer chain with its remaining delay
// (0 when none) stored under the attribute.
BlockTranslation preemptViaTransfer(const EntityTranslation& facility,
                                    const TranslationComp& priorityMode,
                                    const TranslationComp& removalMode,
                                    const BlockChainTranslation& transfer,
                                    const std::string& attribute);
BlockTranslation release(const EntityTranslation& facility);
BlockTranslation return_(const EntityTranslation& facility);
// Element-wise over the storages and the int amounts.
BlockTranslation enter(const EntityTranslation& storage, const TranslationComp& amount);
BlockTranslation leave(const EntityTranslation& storage, const TranslationComp& amount);
// One block per count.
BlockTranslation split(const TranslationComp& count, Destination destination);
BlockTranslation assemble(const TranslationComp& count);
BlockTranslation gather(const TranslationComp& count);
BlockTranslation matchTransact(const EntityTranslation& matchChain);
// Single signals.
BlockTranslation await(const SignalTranslation& signal);
// The arrival's attributes added to the transact's under prefix + "." + key.
BlockTranslation awaitAssign(const std::string& prefix, const SignalTranslation& signal);
// One block per link chain.
BlockTranslation unlink(const EntityTranslation& linkChain, Destination destination);
// pred: a bool expression of the pair (the transact at the block, the
// candidate in the chain), a single item.
BlockTranslation unlinkByPredicate(const EntityTranslation& linkChain, Destination destination,
                                   const TranslationComp& pred);
// count: an int expression of the transact at the block, a single item.
BlockTranslation unlinkN(const EntityTranslation& linkChain, Destination destination,
                         const TranslationComp& count);

BlockTranslation arr(std::int32_t startIndex, const std::vector<BlockTranslation>& xs);
// nth by every index in turn; the list empty gives x.
BlockTranslation nths(const std::vector<std::int32_t>& indices, const BlockTranslation& x);
DictionaryBlock compose(const DictionaryBlock& x, const DictionaryBlock& y);

}  // namespace Corvanta::Lang::Translations::BlockTranslationModule
