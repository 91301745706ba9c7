/*
 * Unwraps each chain to its computation value, leaves the joining or selecting to
 * TranslationCompModule, and wraps the result as a chain again.
 */
#include "translation/computations/BlockChainDelayedModule.h"

#include "translation/computations/TranslationCompModule.h"

namespace Corvanta::Lang::Translations::BlockChainDelayedTranslationModule {

BlockChainDelayedTranslation arr(std::int32_t startIndex, const std::vector<BlockChainDelayedTranslation>& items) {
    std::vector<TranslationComp> comps;
    comps.reserve(items.size());
    // Order is kept, and an empty items passes on an empty comps.
    for (const auto& i : items) comps.push_back(i.Item());
    return BlockChainDelayedTranslation::NewBlockChainDelayedDictionaryTranslation(
        TranslationCompModule::arr(startIndex, comps));
}

BlockChainDelayedTranslation nths(const BlockChainDelayedTranslation& x, const std::vector<TranslationComp>& indices) {
    // Converting first means the selection starts from Transact items whatever kind x held.
    const TranslationComp blocks = TranslationCompModule::convert(x.Item(), CompKind::Transact);
    return BlockChainDelayedTranslation::NewBlockChainDelayedDictionaryTranslation(
        TranslationCompModule::nths(blocks, indices));
}

}  // namespace Corvanta::Lang::Translations::BlockChainDelayedTranslationModule
