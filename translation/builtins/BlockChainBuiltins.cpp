/*
 * Makes the values that hold block chains: single chains or arrays of them, each wrapped in the
 * one case that Chains builds. The two link functions first check that the entity holds link
 * chains, then turn each link chain into a block that acts when a transact enters it. Such a block
 * passes the transact, its process and its continuation on to the link chain, so the continuation
 * is not called here. The array functions work on the wrapped values and wrap the result again.
 */
#include "translation/builtins/BlockChainBuiltins.h"

#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace {

namespace TV = TranslationValueModule;
namespace TC = TranslationCompModule;
namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;

using MapLinkChain = B::LinkChainPtr<AttributeMap>;

BlockChainTranslation Chains(TranslationValue v) {
    return BlockChainTranslation::NewBlockChainDictionaryTranslation(std::move(v));
}

// The reference points into e, so it must not outlive the entity.
const TranslationValue& LinkChains(const EntityTranslation& e) {
    if (!e.IsLinkChainDictionaryTranslation()) ThrowTranslation("Expected the LinkChain entity.");
    return e.Item();
}

BlockChain LinkInto(MapLinkChain chain) {
    return B::BlockInvoke::makeBlock<MapTransact, Unit>(
        [chain = std::move(chain)](const MapTransact& t, const Z::ProcIdPtr& pid,
                                   const Z::ContParams<Unit>& c, const Z::Point& p) {
            // The cancellation check stands first, so that a cancelled process is never put into
            // the link chain.
            if (Z::Detail::CancelledAtStep(c, p)) return;
            // The empty optional stands where the priority goes in the variant below.
            B::Detail::LinkChainAccess<AttributeMap>::Link(std::nullopt, t, chain, pid, c, p);
        });
}

BlockChain LinkByPriorityInto(Expression<double> priority, MapLinkChain chain) {
    return B::BlockInvoke::makeBlock<MapTransact, Unit>(
        [priority = std::move(priority), chain = std::move(chain)](
            const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<Unit>& c,
            const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            // The priority is computed at the moment of arrival, for this transact at this point.
            // If Guarded yields nothing, the transact is not linked and the step ends here.
            const auto k = Z::Detail::Guarded(c, p, [&] { return priority(t)(p); });
            if (!k) return;
            B::Detail::LinkChainAccess<AttributeMap>::Link(*k, t, chain, pid, c, p);
        });
}

}  // namespace

namespace BlockChainTranslationModule {

const TranslationValue& toBlockChain(const BlockChainTranslation& x) {
    return x.Item();
}

const BlockChainTranslation& terminate() {
    static const BlockChainTranslation t =
        Chains(TranslationValue::NewTranslationItem(B::BlockModule::Terminate<MapTransact>()));
    return t;
}

BlockChainTranslation link(const EntityTranslation& e) {
    return Chains(TV::mapOf<MapLinkChain>(&LinkInto, LinkChains(e)));
}

BlockChainTranslation linkByPriority(const EntityTranslation& e, const TranslationComp& priority) {
    const TranslationValue& chains = LinkChains(e);
    // Converted once for all link chains. The lambda below holds k by reference, but
    // LinkByPriorityInto takes it by value, so each block keeps its own copy after this function
    // returns.
    const Expression<double> k = TV::toItemAs<Expression<double>>(TC::toExpression(priority));
    return Chains(TV::mapOf<MapLinkChain>(
        [&](const MapLinkChain& chain) { return LinkByPriorityInto(k, chain); }, chains));
}

BlockChain compose(const DictionaryBlock& block, const BlockChain& chain) {
    return B::BlockModule::Compose(block, chain);
}

BlockChainTranslation arr(std::int32_t startIndex, const std::vector<BlockChainTranslation>& xs) {
    if (xs.empty()) ThrowTranslation("The array has zero length.");
    std::vector<TranslationValue> values;
    values.reserve(xs.size());
    for (const auto& x : xs) values.push_back(x.Item());
    return Chains(TV::arr(startIndex, values));
}

BlockChainTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                           const BlockChainTranslation& x) {
    TranslationValue v = x.Item();
    // Subscripts before start are skipped: with indices 4, 2, 0 and start 1, element 2 is taken,
    // then element 0 of that. With start equal to the size, x comes back unchanged.
    for (std::size_t i = static_cast<std::size_t>(start); i < indices.size(); ++i)
        v = TV::nth(v, indices[i]);
    return Chains(std::move(v));
}

}  // namespace BlockChainTranslationModule

namespace BlockChainDelayedTranslationModule {

const TranslationComp& toBlockChainDelayed(const BlockChainDelayedTranslation& x) {
    return x.Item();
}

}  // namespace BlockChainDelayedTranslationModule

}  // namespace Corvanta::Lang::Translations
