#pragma once
// The block constructs of the language: the terminating chain and the
// identity block, composition, transfer to a chain looked up for every
// transact, the choice between two such chains, advance, priority and the
// assignments, the attribute reads of the transact and of the tested
// transact, and the entry points of the resource blocks, which check their
// arguments and hand over to BlockTranslationModule and
// BlockChainTranslationModule.
//
// A lazy chain is a simulation of a translation (an option in the option
// layer), run in the current run each time a transact needs it, so that a
// chain may send transacts back to a chain that holds it.  An absent lazy
// chain (no translation, or an index) stands for the terminating chain.
#include <string>

#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

// "Expected block computations." unless x is a block and y a block or a
// chain; element by element.
Translation ComposeBlock(const Translation& x, const Translation& y);
// The chain that sends every transact to the chain that the simulation
// yields for it (a chain or a delayed chain, "Expected to see a block
// chain." when the transact arrives).
Translation TransferBlock(SimulationOf<Translation> chain);
// The per-transact arguments: the kind check, the Block kind, one item.
// A negative delay fails the transact's process.
Translation AdvanceBlock(const Translation& delay);
Translation PriorityBlock(const Translation& priority);
Translation AssignmentBlock(const std::string& attribute, const Translation& value);
// The reference and the value are checked against each other for every
// transact ("The reference type and transact expression type mismatch").
Translation AssignmentReferenceComputationBlock(const Translation& reference,
                                                const Translation& value);
// Double expressions of the attribute of the transact, of the tested
// transact (the second of the pair); a missing attribute fails with the
// key-not-found error when the expression is applied.
Translation TransactAttribute(const std::string& attribute);
Translation ThatAttribute(const std::string& attribute);
// The chain that runs the condition for every transact and sends it on to
// the chain of the branch taken, looked up then.
SimulationOf<Translation> SelectBlock(const Translation& condition,
                                      SimulationOf<Translation> thenPart,
                                      SimulationOf<Translation> elsePart);

// The resource blocks with two or more arguments or a lazy destination.
Translation QueueBlock(const Translation& queue, const Translation& increment);
Translation DepartBlock(const Translation& queue, const Translation& decrement);
Translation PreemptBlockViaTransfer(const Translation& facility, const Translation& priorityMode,
                                    const Translation& removalMode, const Translation& transfer,
                                    const std::string& attribute);
Translation PreemptBlock(const Translation& facility, const Translation& priorityMode,
                         const Translation& removalMode);
Translation EnterBlock(const Translation& storage, const Translation& count);
Translation LeaveBlock(const Translation& storage, const Translation& count);
Translation SplitBlock(const Translation& count, SimulationOf<Translation> destination);
Translation LinkBlockByPriority(const Translation& linkChain, const Translation& priority);
Translation UnlinkBlock(const Translation& linkChain, SimulationOf<Translation> destination);
Translation UnlinkBlockByPredicate(const Translation& linkChain,
                                   SimulationOf<Translation> destination,
                                   const Translation& predicate);
Translation UnlinkBlockN(const Translation& linkChain, SimulationOf<Translation> destination,
                         const Translation& count);

}  // namespace TranslationModule

namespace TranslationOptionModule {

// A lazy chain with the absent-chain rule applied: the translation of a
// SomeTranslation, the terminating chain otherwise.
SimulationOf<Translation> ChainOrTerminate(SimulationOf<TranslationOption> chain);

const TranslationOption& TerminateBlock();
const TranslationOption& IdentityBlock();
TranslationOption ComposeBlock(const TranslationOption& x, const TranslationOption& y);
// Always present.
TranslationOption TransferBlock(SimulationOf<TranslationOption> chain);
TranslationOption AdvanceBlock(const TranslationOption& delay);
TranslationOption PriorityBlock(const TranslationOption& priority);
TranslationOption AssignmentBlock(const std::string& attribute, const TranslationOption& value);
TranslationOption AssignmentReferenceComputationBlock(const TranslationOption& reference,
                                                      const TranslationOption& value);
// A simulation yielding NoneTranslation when the condition is absent.
SimulationOf<TranslationOption> SelectBlock(const TranslationOption& condition,
                                            SimulationOf<TranslationOption> thenPart,
                                            SimulationOf<TranslationOption> elsePart);

TranslationOption QueueBlock(const TranslationOption& queue, const TranslationOption& increment);
TranslationOption DepartBlock(const TranslationOption& queue, const TranslationOption& decrement);
TranslationOption SeizeBlock(const TranslationOption& facility);
TranslationOption PreemptBlockViaTransfer(const TranslationOption& facility,
                                          const TranslationOption& priorityMode,
                                          const TranslationOption& removalMode,
                                          const TranslationOption& transfer,
                                          const std::string& attribute);
TranslationOption PreemptBlock(const TranslationOption& facility,
                               const TranslationOption& priorityMode,
                               const TranslationOption& removalMode);
TranslationOption ReleaseBlock(const TranslationOption& facility);
TranslationOption ReturnBlock(const TranslationOption& facility);
TranslationOption EnterBlock(const TranslationOption& storage, const TranslationOption& count);
TranslationOption LeaveBlock(const TranslationOption& storage, const TranslationOption& count);
TranslationOption SplitBlock(const TranslationOption& count,
                             SimulationOf<TranslationOption> destination);
TranslationOption AssembleBlock(const TranslationOption& count);
TranslationOption GatherBlock(const TranslationOption& count);
TranslationOption MatchChainBlock(const TranslationOption& matchChain);
TranslationOption AwaitBlock(const TranslationOption& signal);
TranslationOption AwaitAssignBlock(const std::string& prefix, const TranslationOption& signal);
TranslationOption LinkBlock(const TranslationOption& linkChain);
TranslationOption LinkBlockByPriority(const TranslationOption& linkChain,
                                      const TranslationOption& priority);
TranslationOption UnlinkBlock(const TranslationOption& linkChain,
                              SimulationOf<TranslationOption> destination);
TranslationOption UnlinkBlockByPredicate(const TranslationOption& linkChain,
                                         SimulationOf<TranslationOption> destination,
                                         const TranslationOption& predicate);
TranslationOption UnlinkBlockN(const TranslationOption& linkChain,
                               SimulationOf<TranslationOption> destination,
                               const TranslationOption& count);

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
