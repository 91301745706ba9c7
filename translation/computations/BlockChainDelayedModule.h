#pragma once
// Arrays and subscripts of delayed block chains: the chains' computations
// are joined or selected as any other computation-kind value; a subscript
// first takes the chains as blocks that yield them (the Block kind).
#include <cstdint>
#include <vector>

#include "translation/values/Translation.h"

namespace Corvanta::Lang::Translations::BlockChainDelayedTranslationModule {

BlockChainDelayedTranslation arr(std::int32_t startIndex, const std::vector<BlockChainDelayedTranslation>& items);
BlockChainDelayedTranslation nths(const BlockChainDelayedTranslation& x, const std::vector<TranslationComp>& indices);

}  // namespace Corvanta::Lang::Translations::BlockChainDelayedTranslationModule
