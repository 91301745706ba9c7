#pragma once
// Block chains: the ends of the paths of transacts (blocks from a transact
// to nothing), known at translation, and delayed block chains, a
// computation kind of chains chosen when a transact needs one.
#include <cstdint>
#include <vector>

#include "translation/computations/BlockChainDelayedModule.h"
#include "translation/values/Translation.h"

namespace Corvanta::Lang::Translations {

namespace BlockChainTranslationModule {

const TranslationValue& toBlockChain(const BlockChainTranslation& x);
// One item: the chain that ends the transact's processing at once.
const BlockChainTranslation& terminate();
// For every link chain, a chain that links the transact into it;
// "Expected the LinkChain entity.".
BlockChainTranslation link(const EntityTranslation& e);
// The same, by the priority computed for every transact (a smaller number
// ranks higher); the priority is a double computation converted to an
// expression, a single item.
BlockChainTranslation linkByPriority(const EntityTranslation& e, const TranslationComp& priority);
// The block, then the chain on its output.
BlockChain compose(const DictionaryBlock& block, const BlockChain& chain);
BlockChainTranslation arr(std::int32_t startIndex, const std::vector<BlockChainTranslation>& xs);
BlockChainTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                           const BlockChainTranslation& x);

}  // namespace BlockChainTranslationModule

namespace BlockChainDelayedTranslationModule {

// Its arrays and subscripts are those of BlockChainDelayedModule.h.
const TranslationComp& toBlockChainDelayed(const BlockChainDelayedTranslation& x);

}  // namespace BlockChainDelayedTranslationModule

}  // namespace Corvanta::Lang::Translations
