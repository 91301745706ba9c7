/*
 * Turns entities and translated arguments into process blocks in two stages. While translating,
 * the entity's case is checked, its items are taken out and the arguments are brought to a form
 * that can be read per transact. The lambdas built then do their work later, when a transact
 * arrives at a point of a run. WithIntArgs pairs entities with ints, ForEach maps over entities
 * alone and WithCounts over ints alone, while the preempt and await blocks take single items.
 * Destinations of the split and unlink blocks stay unevaluated until ChainAt applies them to the
 * current run.
 */
#include "translation/builtins/ResourceBlockBuiltins.h"

#include <optional>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/BlockArguments.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::BlockTranslationModule {

namespace {

namespace TV = TranslationValueModule;
namespace TC = TranslationCompModule;
namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;
using Tags = EntityTranslation::Tags;
namespace BlocksOf = B::Blocks;

BlockTranslation Blocks(TranslationValue v) {
    return BlockTranslation::NewBlockDictionaryTranslation(std::move(v));
}

// The tag is compared before the item is used, because the later cast to a pointer type relies on
// the case: a storage passed to queue ends with the queue message. The returned reference is tied
// to e, so it must not be kept beyond e's lifetime.
const TranslationValue& Entities(const EntityTranslation& e, Tags tag, const char* message) {
    if (e.Tag() != static_cast<std::int32_t>(tag)) ThrowTranslation(message);
    return e.Item();
}
const TranslationValue& Queues(const EntityTranslation& e) {
    return Entities(e, Tags::QueueTranslation, "Expected the queue entity.");
}
const TranslationValue& Facilities(const EntityTranslation& e) {
    return Entities(e, Tags::FacilityDictionaryTranslation, "Expected the facility entity.");
}
const TranslationValue& Storages(const EntityTranslation& e) {
    return Entities(e, Tags::StorageTranslation, "Expected the storage entity.");
}
const TranslationValue& MatchChains(const EntityTranslation& e) {
    return Entities(e, Tags::MatchChainTranslation, "Expected the match chain entity.");
}
const TranslationValue& LinkChains(const EntityTranslation& e) {
    return Entities(e, Tags::LinkChainDictionaryTranslation,
                    "Expected the LinkChain entity to be the first argument.");
}

using namespace BlockArguments;

// Element-wise over the entities and the int arguments.
template <class E, class Make>
BlockTranslation WithIntArgs(const TranslationValue& entities, const TranslationComp& amounts,
                             Make make) {
    // The whole argument is converted once; a.constant then tells ArgOf how to treat the single
    // items n.
    const Args a = PerTransact<std::int32_t>(amounts);
    return Blocks(TV::lift2(
        [&](const Item& e, const Item& n) {
            // The entity is taken out here and copied into the closure, which stays in use after
            // this call. The int arrives later: for amount 2 and queue q the block comes from
            // make(2, q).
            return Item::Of(
                ArgBlock(ArgOf<std::int32_t>(a.constant, n),
                         [entity = e.As<E>(), make](std::int32_t k) { return make(k, entity); }));
        },
        entities, a.value));
}

// Nothing here depends on a transact, so make builds the finished block for an entity while
// translating.
template <class E, class Make>
BlockTranslation ForEach(const TranslationValue& entities, Make make) {
    return Blocks(TV::mapOf<E>(make, entities));
}

// One block per count.
template <class Make>
BlockTranslation WithCounts(const TranslationComp& counts, Make make) {
    // make is handed on rather than called, since the count may depend on the transact.
    const Args a = PerTransact<std::int32_t>(counts);
    return Blocks(TV::map(
        [&](const Item& n) { return Item::Of(ArgBlock(ArgOf<std::int32_t>(a.constant, n), make)); },
        a.value));
}

// The chain of a destination for the run of the point.
BlockChain ChainAt(const Destination& d, const Z::Point& p) {
    // The destination is a simulation and yields its chain only when applied to a run. The result
    // has to hold a single chain, not an array.
    const BlockChainTranslation chain = d(*p.Run);
    return TV::toItemAs<BlockChain>(chain.Item());
}

// A block that does its work within its call and passes the transact on.
template <class F>
DictionaryBlock Sync(F f) {
    // The result of f is ignored and t is returned as it came, so f can act on resources but
    // cannot replace the transact or delay its continuation. A block that needs the continuation
    // uses makeBlock, as split does.
    return B::BlockInvoke::makeSyncBlock<MapTransact, MapTransact>(
        [f = std::move(f)](const MapTransact& t, const Z::ProcIdPtr&, const Z::Point& p) {
            f(t, p);
            return t;
        });
}

}  // namespace

BlockTranslation queue(const EntityTranslation& queue, const TranslationComp& increment) {
    // Checked before the increment is converted, so a wrong entity is reported first.
    const TranslationValue& queues = Queues(queue);
    return WithIntArgs<QueuePtr>(queues, increment, [](std::int32_t n, const QueuePtr& q) {
        return BlocksOf::Queue<AttributeMap>(n, q);
    });
}

BlockTranslation depart(const EntityTranslation& queue, const TranslationComp& decrement) {
    const TranslationValue& queues = Queues(queue);
    return WithIntArgs<QueuePtr>(queues, decrement, [](std::int32_t n, const QueuePtr& q) {
        return BlocksOf::Depart<AttributeMap>(n, q);
    });
}

BlockTranslation seize(const EntityTranslation& facility) {
    return ForEach<MapFacility>(Facilities(facility), [](const MapFacility& f) {
        return BlocksOf::Seize<AttributeMap>(f);
    });
}

BlockTranslation preempt(const EntityTranslation& facility, const TranslationComp& priorityMode,
                         const TranslationComp& removalMode) {
    // Takes out one facility, so unlike seize this block is not mapped over an array.
    const MapFacility f = TV::toItemAs<MapFacility>(Facilities(facility));
    const Arg<bool> priority = ScalarArg<bool>(priorityMode);
    const Arg<bool> removal = ScalarArg<bool>(removalMode);
    // The modes are resolved one inside the other: the outer function receives p and carries it
    // into the inner one, which receives r. With priority true and removal false, the mode is
    // filled with PriorityMode = true and RemoveMode = false.
    return Blocks(TranslationValue::NewTranslationItem(ArgBlock(priority, [removal, f](bool p) {
        return ArgBlock(removal, [p, f](bool r) {
            // Built anew in this call because it is moved into the block.
            B::PreemptBlockMode<AttributeMap> mode;
            mode.PriorityMode = p;
            mode.RemoveMode = r;
            return BlocksOf::Preempt<AttributeMap>(std::move(mode), f);
        });
    })));
}

BlockTranslation preemptViaTransfer(const EntityTranslation& facility,
                                    const TranslationComp& priorityMode,
                                    const TranslationComp& removalMode,
                                    const BlockChainTranslation& transfer,
                                    const std::string& attribute) {
    const MapFacility f = TV::toItemAs<MapFacility>(Facilities(facility));
    const Arg<bool> priority = ScalarArg<bool>(priorityMode);
    const Arg<bool> removal = ScalarArg<bool>(removalMode);
    // The transfer chain is fixed while translating, in contrast to the destinations of split and
    // unlink, which are evaluated in the run of the transact.
    const BlockChain chain = TV::toItemAs<BlockChain>(transfer.Item());
    return Blocks(TranslationValue::NewTranslationItem(ArgBlock(priority, [removal, f, chain,
                                                                           attribute](bool p) {
        return ArgBlock(removal, [p, f, chain, attribute](bool r) {
            // The library function wants the transact itself, so the block is made from a function
            // of t that returns the process for it. The modes p and r are both bools, so
            // exchanging them in the call would compile and silently swap their meaning.
            return B::Detail::ProcOfBlock<AttributeMap>([p, r, f, chain, attribute](
                                                            const MapTransact& t, const Z::Point&) {
                return B::FacilityExtraModule::PreemptMapViaTransfer(t, p, r, chain, attribute, f);
            });
        });
    })));
}

BlockTranslation release(const EntityTranslation& facility) {
    return ForEach<MapFacility>(Facilities(facility), [](const MapFacility& f) {
        return BlocksOf::Release<AttributeMap>(f);
    });
}

// The trailing underscore is there because return is a keyword of the language.
BlockTranslation return_(const EntityTranslation& facility) {
    return ForEach<MapFacility>(Facilities(facility), [](const MapFacility& f) {
        return BlocksOf::Return_<AttributeMap>(f);
    });
}

BlockTranslation enter(const EntityTranslation& storage, const TranslationComp& amount) {
    const TranslationValue& storages = Storages(storage);
    return WithIntArgs<StoragePtr>(storages, amount, [](std::int32_t n, const StoragePtr& s) {
        return BlocksOf::Enter<AttributeMap>(n, s);
    });
}

BlockTranslation leave(const EntityTranslation& storage, const TranslationComp& amount) {
    const TranslationValue& storages = Storages(storage);
    return WithIntArgs<StoragePtr>(storages, amount, [](std::int32_t n, const StoragePtr& s) {
        return BlocksOf::Leave<AttributeMap>(n, s);
    });
}

BlockTranslation split(const TranslationComp& count, Destination destination) {
    return WithCounts(count, [destination = std::move(destination)](std::int32_t n) {
        // makeBlock exposes the continuation c, which Sync hides. It is needed here for the
        // cancellation test, for guarding the destination and for handing control to the library's
        // split.
        return B::BlockInvoke::makeBlock<MapTransact, MapTransact>(
            [n, destination](const MapTransact& t, const Z::ProcIdPtr& pid,
                             const Z::ContParams<MapTransact>& c, const Z::Point& p) {
                // Tested first, so a cancelled process does not evaluate the destination, which
                // may have effects of its own.
                if (Z::Detail::CancelledAtStep(c, p)) return;
                // Evaluating the destination may fail, so it runs under Guarded with the
                // continuation at hand. An empty result ends the block here, before any split is
                // made.
                auto chain = Z::Detail::Guarded(c, p, [&] { return ChainAt(destination, p); });
                if (!chain) return;
                // The split block is made for this transact, now that n and the chain are known,
                // and is invoked at once. It receives the same pid, c and p, so it takes over the
                // continuation and nothing may follow this call.
                BlocksOf::SplitByCount<AttributeMap>(n, *chain)(t, pid, c, p);
            });
    });
}

BlockTranslation assemble(const TranslationComp& count) {
    return WithCounts(count, [](std::int32_t n) { return BlocksOf::Assemble<AttributeMap>(n); });
}

BlockTranslation gather(const TranslationComp& count) {
    return WithCounts(count, [](std::int32_t n) { return BlocksOf::Gather<AttributeMap>(n); });
}

BlockTranslation matchTransact(const EntityTranslation& matchChain) {
    return ForEach<MatchChainPtr>(MatchChains(matchChain), [](const MatchChainPtr& m) {
        return BlocksOf::MatchTransact<AttributeMap>(m);
    });
}

BlockTranslation await(const SignalTranslation& signal) {
    // The signal is taken out once while translating, so transacts that reach this block share it.
    // The item has to be a single signal of arrivals that carry attribute maps.
    const auto s = TV::toItemAs<Z::Signal<Z::Arrival<AttributeMap>>>(signal.Item());
    return Blocks(TranslationValue::NewTranslationItem(B::BlockExtraModule::AwaitMap(s)));
}

BlockTranslation awaitAssign(const std::string& prefix, const SignalTranslation& signal) {
    const auto s = TV::toItemAs<Z::Signal<Z::Arrival<AttributeMap>>>(signal.Item());
    return Blocks(
        TranslationValue::NewTranslationItem(B::BlockExtraModule::AwaitMapAssign(prefix, s)));
}

BlockTranslation unlink(const EntityTranslation& linkChain, Destination destination) {
    // The outer capture by reference serves the mapping alone; the inner lambda copies destination
    // and l because the block is used after this function has returned.
    return ForEach<MapLinkChain>(LinkChains(linkChain), [&](const MapLinkChain& l) {
        return Sync([destination, l](const MapTransact&, const Z::Point& p) {
            // Evaluated before the link chain is touched, so a failing destination leaves that
            // chain as it was.
            const BlockChain chain = ChainAt(destination, p);
            B::Detail::LinkChainAccess<AttributeMap>::Unlink(chain, l, p);
        });
    });
}

BlockTranslation unlinkByPredicate(const EntityTranslation& linkChain, Destination destination,
                                   const TranslationComp& pred) {
    const TranslationValue& chains = LinkChains(linkChain);
    // Converted once and copied into the block of each link chain, so the predicate is one for the
    // whole array.
    const auto test = TV::toItemAs<ExpressionPair<bool>>(TC::toExpressionPair(pred));
    return ForEach<MapLinkChain>(chains, [&](const MapLinkChain& l) {
        return Sync([destination, test, l](const MapTransact& t, const Z::Point& p) {
            const BlockChain chain = ChainAt(destination, p);
            // Binds the transact at the block as the first of the pair and leaves the candidate
            // open as the second. The predicate depends on this order: swapped, a comparison of
            // the two would read the wrong sides.
            std::function<EventiveOf<bool>(MapTransact)> candidate = [test, t](MapTransact other) {
                return test(TransactPair{t, std::move(other)});
            };
            // The call builds an action, and the trailing (p) runs it at the current point;
            // without it nothing would be unlinked.
            B::LinkChainModule::UnlinkByPredicateC<AttributeMap>(std::move(candidate), chain, l)(p);
        });
    });
}

BlockTranslation unlinkN(const EntityTranslation& linkChain, Destination destination,
                         const TranslationComp& count) {
    const TranslationValue& chains = LinkChains(linkChain);
    const auto n = TV::toItemAs<Expression<std::int32_t>>(TC::toExpression(count));
    return ForEach<MapLinkChain>(chains, [&](const MapLinkChain& l) {
        return Sync([destination, n, l](const MapTransact& t, const Z::Point& p) {
            // Evaluated once for the transact, even when the count turns out to be zero, and
            // shared by the unlinks below.
            const BlockChain chain = ChainAt(destination, p);
            // Read once before the loop, so the unlinks cannot change the limit. A count of 3
            // gives three Unlink calls; zero or a negative count gives none, and the transact
            // passes on.
            const std::int32_t k = n(t)(p);
            for (std::int32_t i = 0; i < k; ++i)
                B::Detail::LinkChainAccess<AttributeMap>::Unlink(chain, l, p);
        });
    });
}

BlockTranslation arr(std::int32_t startIndex, const std::vector<BlockTranslation>& xs) {
    // Stops before an array without elements can be built, whatever startIndex is.
    if (xs.empty()) ThrowTranslation("The array has zero length.");
    std::vector<TranslationValue> values;
    values.reserve(xs.size());
    for (const auto& x : xs) values.push_back(x.Item());
    return Blocks(TV::arr(startIndex, values));
}

BlockTranslation nths(const std::vector<std::int32_t>& indices, const BlockTranslation& x) {
    BlockTranslation r = x;
    // Removes one array level per index, outermost first: indices 2 and 1 give nth(nth(x, 2), 1).
    // Rewrapping makes the intermediate result a block translation again, so the next step can
    // take its item.
    for (const std::int32_t i : indices) r = Blocks(TV::nth(r.Item(), i));
    return r;
}

DictionaryBlock compose(const DictionaryBlock& x, const DictionaryBlock& y) {
    return B::BlockModule::Compose(x, y);
}

}  // namespace Corvanta::Lang::Translations::BlockTranslationModule
