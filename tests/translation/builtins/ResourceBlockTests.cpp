// The resource blocks, block chains and entities over the entities of a
// run: their refusals at translation, their work for the transacts that
// reach them, and a single-server queue built from them alone.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora/RandomValues.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "tests/translation/builtins/ProcessTestSupport.h"
#include "translation/builtins/ActionBuiltins.h"
#include "translation/builtins/BlockBuiltins.h"
#include "translation/builtins/BlockChainBuiltins.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/EntityCreationBuiltins.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/ResourceBlockBuiltins.h"
#include "translation/builtins/StreamBuiltins.h"
#include "translation/computations/TranslationCompModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace EM = T::EntityTranslationModule;
namespace BM = T::BlockTranslationModule;
namespace CM = T::BlockChainTranslationModule;
namespace DM = T::BlockChainDelayedTranslationModule;
using Kind = T::CompKind;
using T::EntityTranslation;
using T::Translation;
using Seen = std::shared_ptr<std::vector<T::MapTransact>>;

// Reads the block out of a scalar block translation. For an array of blocks, pick one with
// BM::nths first.
T::DictionaryBlock One(const T::BlockTranslation& b) {
    return b.Item().ItemAs<T::DictionaryBlock>();
}
// Puts one block in front of a finished chain, so the routes in these tests are built from their
// end backwards.
T::BlockChain Then(const T::DictionaryBlock& b, const T::BlockChain& c) {
    return CM::compose(b, c);
}
T::BlockChainTranslation ChainOf(const T::BlockChain& c) {
    return T::BlockChainTranslation::NewBlockChainDictionaryTranslation(
        T::TranslationValue::NewTranslationItem(c));
}
// A destination is computed from the run. This one ignores the run and gives the same chain each
// time.
BM::Destination Always(const T::BlockChainTranslation& c) {
    return BM::Destination([c](const Z::Run&) { return c; });
}

class ResourceBlockTest : public ProcessFixture {
protected:
    // The list is shared because the closure made by Collect keeps it and fills it later, while
    // the events of the run are handled.
    static Seen NewSeen() { return std::make_shared<std::vector<T::MapTransact>>(); }
    // Holds the transact for dt, then passes it on.
    static T::DictionaryBlock Advance(double dt) {
        return B::BlockModule::ArrC<T::MapTransact>([dt](const T::MapTransact& t) {
            return Z::ProcWorkflow::proc.Bind(
                Z::ProcModule::Hold(dt), [t](Z::Unit) { return Z::ProcWorkflow::proc.Return(t); });
        });
    }
    // A create function gives a computation, not an entity. The entity comes into being when the
    // computation is applied to the fixture's run.
    EntityTranslation Make(const T::SimulationOf<EntityTranslation>& c) { return c(run); }
    // Applies the computation once per element, so the array holds n separate entities and not one
    // entity n times. Their indices go from start to start + n - 1.
    EntityTranslation MakeArray(const T::SimulationOf<EntityTranslation>& c, std::int32_t n,
                                std::int32_t start = 0) {
        std::vector<EntityTranslation> xs;
        for (std::int32_t i = 0; i < n; ++i) xs.push_back(c(run));
        return EM::arr(start, xs);
    }
    static T::TranslationComp Ints(Kind k, std::vector<std::int32_t> xs) {
        std::vector<T::Item> items;
        for (auto x : xs) items.push_back(CompFixture::KindItem<std::int32_t>(k, x));
        return T::TranslationComp::New(k, T::ValueType::Int, ItemsArray(0, std::move(items)));
    }
};

// Each refusal happens while the block is being built, before any transact is sent. One queue and
// one storage are enough, since each block gets whichever of them it does not accept.
TEST_F(ResourceBlockTest, EveryBlockChecksTheCaseOfItsEntity) {
    const EntityTranslation queue = Make(EM::createQueue());
    const EntityTranslation storage = Make(EM::createStorage(1));
    const T::TranslationComp one = Comp<std::int32_t>(Kind::Const, 1);
    const T::TranslationComp yes = Comp<bool>(Kind::Const, true);
    const auto end = Always(CM::terminate());
    ExpectTranslationError([&] { BM::queue(storage, one); }, "Expected the queue entity.");
    ExpectTranslationError([&] { BM::depart(storage, one); }, "Expected the queue entity.");
    ExpectTranslationError([&] { BM::seize(storage); }, "Expected the facility entity.");
    ExpectTranslationError([&] { BM::preempt(queue, yes, yes); }, "Expected the facility entity.");
    ExpectTranslationError([&] { BM::release(queue); }, "Expected the facility entity.");
    ExpectTranslationError([&] { BM::enter(queue, one); }, "Expected the storage entity.");
    ExpectTranslationError([&] { BM::matchTransact(queue); }, "Expected the match chain entity.");
    ExpectTranslationError([&] { BM::unlink(queue, end); },
                           "Expected the LinkChain entity to be the first argument.");
    ExpectTranslationError([&] { BM::unlinkN(queue, end, Comp<std::int32_t>(Kind::Transact, 1)); },
                           "Expected the LinkChain entity to be the first argument.");
    ExpectTranslationError([&] { CM::link(queue); }, "Expected the LinkChain entity.");
    // An array of entities has a single case for all its items, so a queue and a storage cannot
    // share one.
    ExpectTranslationError(
        [&] {
            EM::arr(0, {queue, storage});
        },
        "Cannot combine values of different types.");
}

// Each argument has a widest kind it may have, and a wider one is refused. The Transact kind is
// called Block in the messages. An increment may go as far as that kind, a count or a priority
// must fit an Expression, and a predicate must compare a pair of transacts.
TEST_F(ResourceBlockTest, ArgumentsAreConvertedToTheirPerTransactKinds) {
    const EntityTranslation queue = Make(EM::createQueue());
    const EntityTranslation chain = Make(EM::createLinkChainFIFO());
    const auto end = Always(CM::terminate());
    ExpectTranslationError([&] { BM::queue(queue, Comp<std::int32_t>(Kind::ExpressionPair, 1)); },
                           "Cannot convert Expression Pair to Block.");
    ExpectTranslationError([&] { BM::unlinkN(chain, end, Comp<std::int32_t>(Kind::Transact, 1)); },
                           "Cannot convert Block to Expression.");
    ExpectTranslationError(
        [&] { BM::unlinkByPredicate(chain, end, Comp<bool>(Kind::Transact, true)); },
        "Cannot convert Block to Expression Pair.");
    ExpectTranslationError([&] { CM::linkByPriority(chain, Comp<double>(Kind::Transact, 1.0)); },
                           "Cannot convert Block to Expression.");
}

TEST_F(ResourceBlockTest, ArraysOfEntitiesGiveArraysOfBlocksOfTheirShape) {
    // Starting at 1 makes the bounds 1 and 3, which tells a kept start index apart from a default
    // of 0.
    const EntityTranslation queues = MakeArray(EM::createQueue(), 3, 1);
    EXPECT_EQ(EM::low(queues).Value().ItemAs<std::int32_t>(), 1);
    EXPECT_EQ(EM::high(queues).Value().ItemAs<std::int32_t>(), 3);
    // A scalar increment is not spread over an array of queues. Both arguments must be arrays, and
    // the next check shows that 3 queues with 2 increments are refused as well.
    ExpectTranslationError([&] { BM::queue(queues, Comp<std::int32_t>(Kind::Const, 1)); },
                           "Expected to see the both arguments of the same dimension.");
    ExpectTranslationError(
        [&] {
            BM::queue(queues, Ints(Kind::Const, {1, 2}));
        },
        "Expected to see two arrays of the same dimension.");

    // Increments 10, 20, 30 of every kind that blocks accept: the block at
    // index i enqueues into queue i with increment i.
    std::vector<EntityTranslation> arrays;
    // Each kind gets its own array of queues. No transact here departs, so with shared queues the
    // contents of one kind would add to those of the next.
    for (int i = 0; i < 4; ++i) arrays.push_back(MakeArray(EM::createQueue(), 3, 1));
    for (const Kind k : {Kind::Const, Kind::Dynamics, Kind::Transact, Kind::Expression}) {
        const EntityTranslation qs = arrays[static_cast<std::size_t>(k == Kind::Const      ? 0
                                                                     : k == Kind::Dynamics ? 1
                                                                     : k == Kind::Transact ? 2
                                                                                           : 3)];
        std::vector<T::Item> items;
        for (std::int32_t n : {10, 20, 30}) items.push_back(KindItem<std::int32_t>(k, n));
        // The increments start at 1, as the queues do, so that item i belongs to queue i.
        const T::TranslationComp increments =
            T::TranslationComp::New(k, T::ValueType::Int, ItemsArray(1, std::move(items)));
        const T::BlockTranslation blocks = BM::queue(qs, increments);
        ASSERT_EQ(blocks.Item().Array()->Length(), 3);
        EXPECT_EQ(blocks.Item().Array()->StartIndex(), 1);
        for (std::int32_t i = 1; i <= 3; ++i)
            Send(Then(One(BM::nths({i}, blocks)), CM::terminate().Item().ItemAs<T::BlockChain>()),
                 clock + i);
        // The transacts arrive at 1, 2 and 3 after the old clock, so moving on by 10 lets all
        // three pass before the contents are read. It also keeps the arrivals of the next kind in
        // the future.
        clock += 10;
        RunUntil(clock);
        for (std::int32_t i = 1; i <= 3; ++i)
            EXPECT_EQ(EM::nth(qs, i).Item().ItemAs<T::QueuePtr>()->Content(), 10 * i)
                << T::KindWord(k);
    }
}

TEST_F(ResourceBlockTest, ScalarBlocksRefuseArraysThatMappedBlocksAccept) {
    const EntityTranslation facilities = MakeArray(EM::createFacility(), 2);
    const T::TranslationComp yes = Comp<bool>(Kind::Const, true);
    // Preempt works on one facility and refuses an array, while seize is mapped over the array and
    // gives one block per facility. An item taken out with nth is a scalar again, so preempt gets
    // past that check and refuses the kind of its third argument instead.
    ExpectTranslationError([&] { BM::preempt(facilities, yes, yes); },
                           "Expected to see a scalar item.");
    EXPECT_EQ(BM::seize(facilities).Item().Array()->Length(), 2);
    const EntityTranslation one = EM::nth(facilities, 0);
    ExpectTranslationError([&] { BM::preempt(one, yes, Comp<bool>(Kind::ExpressionPair, true)); },
                           "Cannot convert Expression Pair to Block.");
    ExpectTranslationError([&] { EM::nth(one, 0); }, "Expected to see an array.");
    // Blocks with different work can share an array, unlike entities of different cases, because
    // each of them is simply a block. An empty list is refused.
    const T::BlockTranslation two = BM::arr(1, {BM::seize(one), BM::release(one)});
    EXPECT_EQ(two.Item().Array()->Length(), 2);
    ExpectTranslationError([&] { BM::nths({1}, BM::seize(one)); }, "Expected to see an array.");
    ExpectTranslationError([&] { BM::arr(0, {}); }, "The array has zero length.");
}

// Library errors of a step take the process's error path: the transact's
// process ends with the error, the run goes on.
TEST_F(ResourceBlockTest, ALibraryErrorGoesToTheErrorPathOfTheTransact) {
    const EntityTranslation facility = Make(EM::createFacility());
    // Nobody has seized the facility, so releasing it fails when the transact arrives at time 1,
    // not when the block is built. The second transact, at time 2, shows that the event queue
    // carries on after the failure.
    auto r =
        Send(Then(One(BM::release(facility)), CM::terminate().Item().ItemAs<T::BlockChain>()), 1);
    auto ok = Send(CM::terminate().Item().ItemAs<T::BlockChain>(), 2);
    RunUntil(5);
    EXPECT_EQ(r->errors, 1);
    EXPECT_EQ(r->error, "There is no owner of the facility");
    EXPECT_EQ(ok->successes, 1);
}

TEST_F(ResourceBlockTest, AwaitAssignAddsTheArrivalsAttributesUnderThePrefix) {
    const auto source = Z::SignalSourceModule::Create<Z::Arrival<T::AttributeMap>>()(run);
    const T::SignalTranslation signal = T::SignalTranslation::NewSignalDictionaryTranslation(
        T::TranslationValue::NewTranslationItem(Z::SignalSourceModule::Publish(source)));
    auto seen = NewSeen();
    const T::BlockChain chain = Then(One(BM::awaitAssign("Sig", signal)), Collect(seen));
    // The first transact already has Sig.Value, which the arrival must replace: 9 becomes 3. Its
    // own attribute stays, so it ends with three attributes, and the bare transact ends with the
    // two that the arrival brings.
    Send(chain, 1, {{"Sig.Value", std::any(9.0)}, {"Own", std::any(5.0)}});
    Send(chain, 1);
    // The signal is triggered at time 2, after both transacts have started to wait at time 1.
    // Triggered earlier, it would find nobody waiting.
    run.EventQueue->Enqueue(2, 0, [source](const Z::Point& p) {
        source.Trigger(
            Z::Arrival<T::AttributeMap>{
                {{"Value", std::any(3.0)}, {"Kind", std::any(1.0)}}, p.Time, {}},
            p);
    });
    RunUntil(3);
    ASSERT_EQ(seen->size(), 2u);
    // Both transacts are resumed by one trigger, and the test does not rely on their order. It
    // tells them apart by the attribute Own, which just one of them carries.
    const T::MapTransact& t = seen->front().Value.count("Own") ? seen->front() : seen->back();
    const T::MapTransact& u = seen->front().Value.count("Own") ? seen->back() : seen->front();
    EXPECT_EQ(Attr(t, "Sig.Value"), 3.0);
    EXPECT_EQ(Attr(t, "Sig.Kind"), 1.0);
    EXPECT_EQ(Attr(t, "Own"), 5.0);
    EXPECT_EQ(t.Value.size(), 3u);
    EXPECT_EQ(u.Value.size(), 2u);
    EXPECT_NE(t.TransactId, u.TransactId);

    ExpectTranslationError(
        [&] {
            BM::await(T::SignalTranslationModule::arr(0, {signal, signal}));
        },
        "Expected to see a scalar item.");
}

// An owner preempted in a delay goes to the transfer chain with the rest of
// its delay under Rest; one preempted while it waits for a signal, with 0.
TEST_F(ResourceBlockTest, PreemptViaTransferStoresTheRemainingDelay) {
    // No chain here releases the facility, so each of the two rounds needs a fresh one.
    const EntityTranslation facilities = MakeArray(EM::createFacility(), 2);
    for (const bool inDelay : {true, false}) {
        const EntityTranslation facility = EM::nth(facilities, inDelay ? 0 : 1);
        auto moved = NewSeen();
        const T::BlockChainTranslation transfer = ChainOf(Collect(moved));
        const T::TranslationComp yes = Comp<bool>(Kind::Const, true);
        // The third argument may depend on the transact, so it is given as an Expression here,
        // while the second one is a constant.
        const T::TranslationComp yesPerTransact = Comp<bool>(Kind::Expression, true);
        const T::DictionaryBlock take =
            One(BM::preemptViaTransfer(facility, yes, yesPerTransact, transfer, "Rest"));
        const T::DictionaryBlock wait =
            inDelay ? Advance(10) : One(BM::await(T::SignalTranslationModule::empty()));
        // The owner takes the facility at 1 after the clock and would hold until 11. The rival
        // comes at 4 with priority 1 against 0 and pushes it out. Of the delay of 10, 3 units have
        // passed, which leaves the 7 expected under Rest. The owner's own attribute must travel
        // with it.
        Send(Then(take, Then(wait, CM::terminate().Item().ItemAs<T::BlockChain>())), clock + 1,
             {{"Own", std::any(2.0)}}, 0);
        Send(Then(take, CM::terminate().Item().ItemAs<T::BlockChain>()), clock + 4, {}, 1);
        // Moves past the time 11 at which an undisturbed delay would have ended, so an owner that
        // was wrongly left in place would have finished by then.
        clock += 20;
        RunUntil(clock);
        ASSERT_EQ(moved->size(), 1u) << inDelay;
        EXPECT_EQ(Attr(moved->front(), "Rest"), inDelay ? 7.0 : 0.0);
        EXPECT_EQ(Attr(moved->front(), "Own"), 2.0);
    }
}

TEST_F(ResourceBlockTest, UnlinkBlocksTakeTransactsOutByOrderPredicateAndCount) {
    const EntityTranslation chain = Make(EM::createLinkChainFIFO());
    auto out = NewSeen();
    const T::BlockChainTranslation to = ChainOf(Collect(out));
    // The predicate gets two transacts and compares an attribute of both. As equality is
    // symmetric, it does not matter which of the two is the linked one.
    const T::TranslationComp sameK =
        T::TranslationComp::OfItem<Kind::ExpressionPair, bool>([](const T::TransactPair& pr) {
            return T::EventiveOf<bool>::From(Attr(pr.first, "k") == Attr(pr.second, "k"));
        });
    const T::BlockChain linked = CM::link(chain).Item().ItemAs<T::BlockChain>();
    // Linking ends a transact's route for now: the four wait in the chain, in the order of their
    // times 1 to 4, until some unlink block sends them to a destination.
    for (double k : {1.0, 2.0, 3.0, 4.0}) Send(linked, k, {{"k", std::any(k)}});
    const T::BlockChain end = CM::terminate().Item().ItemAs<T::BlockChain>();
    // Takes k = 3 out of the middle of the chain, past the two that were linked earlier. The
    // predicate decides here, not the order of the chain.
    auto byPred = Send(Then(One(BM::unlinkByPredicate(chain, Always(to), sameK)), end), 10,
                       {{"k", std::any(3.0)}});
    // A count of 0 is no error: the transact that asks passes the block and reaches its end.
    auto none = Send(
        Then(One(BM::unlinkN(chain, Always(to), Comp<std::int32_t>(Kind::Const, 0))), end), 11);
    // Asks for more than are left: the chain is emptied.
    auto two = Send(
        Then(One(BM::unlinkN(chain, Always(to), Comp<std::int32_t>(Kind::Dynamics, 5))), end), 12);
    RunUntil(20);
    // One transact came out by the predicate and the other three by the last request, which asked
    // for 5. A count above the length of the chain is therefore not an error.
    ASSERT_EQ(out->size(), 4u);
    EXPECT_EQ(Attr((*out)[0], "k"), 3.0);
    // The three of one unlink move at one time, in the queue's order of ties.
    EXPECT_EQ(Attr((*out)[1], "k") + Attr((*out)[2], "k") + Attr((*out)[3], "k"), 7.0);
    // The transacts that ask are not moved themselves. Each of the three goes on along its own
    // route and ends normally.
    EXPECT_EQ(byPred->successes + none->successes + two->successes, 3);
}

TEST_F(ResourceBlockTest, LinkByPriorityOrdersByEachTransactsOwnPriority) {
    const EntityTranslation chain = Make(EM::createLinkChainByPriorities());
    const EntityTranslation three = MakeArray(EM::createLinkChainLIFO(), 3, 2);
    // The priority is read from the attribute p of whichever transact is being linked, so one
    // block serves them all with different priorities.
    const T::TranslationComp own = T::TranslationComp::OfItem<Kind::Expression, double>(
        [](const T::MapTransact& t) { return T::EventiveOf<double>::From(Attr(t, "p")); });
    const T::BlockChain linked = CM::linkByPriority(chain, own).Item().ItemAs<T::BlockChain>();
    // They arrive at one time in the order 3, 1, 2 and must leave as 1, 2, 3. The smallest value
    // goes first, and neither the order of arrival nor its reverse would give this result.
    for (double p : {3.0, 1.0, 2.0}) Send(linked, 1, {{"p", std::any(p)}});
    auto out = NewSeen();
    // One at a time: the transfers of one unlink all run at its time.
    for (double t : {5.0, 6.0, 7.0})
        Send(Then(One(BM::unlinkN(chain, Always(ChainOf(Collect(out))),
                                  Comp<std::int32_t>(Kind::Const, 1))),
                  CM::terminate().Item().ItemAs<T::BlockChain>()),
             t);
    RunUntil(10);
    ASSERT_EQ(out->size(), 3u);
    EXPECT_EQ(Attr((*out)[0], "p"), 1.0);
    EXPECT_EQ(Attr((*out)[1], "p"), 2.0);
    EXPECT_EQ(Attr((*out)[2], "p"), 3.0);
    // Link is mapped over an array of chains as well and keeps its bounds: three items starting at
    // 2.
    EXPECT_EQ(CM::link(three).Item().Array()->StartIndex(), 2);
    EXPECT_EQ(CM::link(three).Item().Array()->Length(), 3);
}

TEST_F(ResourceBlockTest, SplitCopiesToADestinationComputedForEveryTransact) {
    auto copies = NewSeen();
    const T::BlockChainTranslation to = ChainOf(Collect(copies));
    const T::BlockChain end = CM::terminate().Item().ItemAs<T::BlockChain>();
    // The two copies go to the destination while the original goes on to its own end, so the
    // original never shows up among the copies.
    auto two = Send(Then(One(BM::split(Comp<std::int32_t>(Kind::Const, 2), Always(to))), end), 1);
    auto none =
        Send(Then(One(BM::split(Comp<std::int32_t>(Kind::Expression, -1), Always(to))), end), 2);
    // The destination is worked out when a transact reaches the block, so an array in place of a
    // single chain is not noticed while the block is built. The error ends that transact's process
    // instead, and the test looks for it in the recorded outcome.
    const BM::Destination arrayOfChains = Always(CM::arr(0, {to, to}));
    auto bad =
        Send(Then(One(BM::split(Comp<std::int32_t>(Kind::Const, 1), arrayOfChains)), end), 3);
    RunUntil(5);
    // Both copies come from the first split. The count of -1 makes none and still lets its
    // transact finish, and the split with the bad destination fails without leaving a copy.
    EXPECT_EQ(copies->size(), 2u);
    EXPECT_EQ(two->successes + none->successes, 2);
    EXPECT_EQ(bad->error, "Expected to see a scalar item.");
}

TEST_F(ResourceBlockTest, DelayedChainsAreSelectedByIndicesOfTheTransact) {
    auto first = NewSeen();
    auto second = NewSeen();
    // ToBlockChainDelayed turns each ready chain into a computation of a chain, which is the form
    // that can be chosen from while the transacts move.
    const T::BlockChainDelayedTranslation delayed =
        DM::arr(0, {T::TranslationModule::ToBlockChainDelayed(
                        Translation::NewBlockChainTranslation(ChainOf(Collect(first)))),
                    T::TranslationModule::ToBlockChainDelayed(
                        Translation::NewBlockChainTranslation(ChainOf(Collect(second))))});
    // The index has to depend on the transact. A Dynamics or a Const index is refused here, and
    // the Expression below is accepted.
    ExpectTranslationError([&] { DM::nths(delayed, {Comp<std::int32_t>(Kind::Dynamics, 0)}); },
                           "Cannot convert Block to Dynamics.");
    ExpectTranslationError([&] { DM::nths(delayed, {Comp<std::int32_t>(Kind::Const, 0)}); },
                           "Cannot convert Block to a constant.");
    // The attribute is stored as a double, so it is cast to an integer before it can serve as an
    // index.
    const T::TranslationComp own =
        T::TranslationComp::OfItem<Kind::Expression, std::int32_t>([](const T::MapTransact& t) {
            return T::EventiveOf<std::int32_t>::From(static_cast<std::int32_t>(Attr(t, "i")));
        });
    const T::BlockChainDelayedTranslation chosen = DM::nths(delayed, {own});
    EXPECT_TRUE(DM::toBlockChainDelayed(chosen).IsTransactTranslation());
    // The choice is made anew for each transact that enters this one chain. The indices 1, 0 and 1
    // send two transacts to the second list and one to the first.
    const T::BlockChain transfer =
        T::TranslationCompModule::transferBlock(
            T::SimulationOf<T::TranslationComp>::From(DM::toBlockChainDelayed(chosen)))
            .ItemAs<T::BlockChain>();
    for (double i : {1.0, 0.0, 1.0}) Send(transfer, 1, {{"i", std::any(i)}});
    RunUntil(5);
    EXPECT_EQ(first->size(), 1u);
    EXPECT_EQ(second->size(), 2u);
}

TEST_F(ResourceBlockTest, EntitiesAreCheckedIndexedAndPublished) {
    // The statistics are kept behind a reference whose case includes the number type. A double
    // reference is not accepted as an int one, and the message calls the double type float.
    const EntityTranslation stats =
        Make(EM::createDoubleTimingStatsReferenceComputation(Z::TimingStats<double>::Empty()));
    ExpectTranslationError([&] { EM::toIntTimingStatsReferenceComputation(stats); },
                           "Expected the Ref<TimingStats<int>> definition.");
    ExpectTranslationError(
        [&] { EM::toDoubleTimingStatsReferenceComputation(Make(EM::createQueue())); },
        "Expected the Ref<TimingStats<float>> definition.");
    // The case is checked for an array just as for a scalar, so an array of storages does not pass
    // as queues.
    ExpectTranslationError([&] { EM::toQueue(MakeArray(EM::createStorage(1), 2)); },
                           "Expected the queue definition.");

    // Two rows of two facilities. Taking one row removes the first dimension and leaves an array
    // of rank 1 with the same case. The count of all items is 2 * 2 = 4, but length is refused, as
    // it has no single answer for several dimensions.
    const EntityTranslation rows =
        EM::arr(0, {MakeArray(EM::createFacility(), 2), MakeArray(EM::createFacility(), 2)});
    EXPECT_EQ(EM::nth(rows, 1).Item().Rank(), 1);
    EXPECT_TRUE(EM::nth(rows, 1).IsFacilityDictionaryTranslation());
    EXPECT_EQ(EM::card(rows), 4);
    ExpectTranslationError([&] { EM::length(rows); }, "Multi-dimensional array.");

    const auto id = Z::Results::ResultId::NewCustomResultId("d");
    // A match chain gives no results to publish, so even an array of them yields the empty source.
    // The two sources are compared by their text.
    const auto match = EM::resultSource("m", MakeArray(EM::createMatchChain(), 2), id);
    EXPECT_EQ(match.ToString(), Z::Results::ResultSourceModule::Empty("m", id).ToString());
    // The nested arrays have the shape 2 by 1 by 2. The result source lists the items of all
    // dimensions together, which makes 4.
    const EntityTranslation cube = EM::arr(1, {EM::arr(0, {MakeArray(EM::createStorage(2), 2)}),
                                               EM::arr(0, {MakeArray(EM::createStorage(2), 2)})});
    const auto source = EM::resultSource("s", cube, id);
    ASSERT_TRUE(source.IsResultArraySource());
    EXPECT_EQ(source.Array()->Name(), "s");
    EXPECT_EQ(source.Array()->Items().size(), 4u);
    EXPECT_TRUE(EM::resultSource("q", Make(EM::createQueue()), id).IsResultObjectSource());
    EXPECT_TRUE(EM::resultSource("r", stats, id).IsResultItemSource());

    // Creating a queue twice in one run gives two different objects, so models that create their
    // own entities do not share state.
    const EntityTranslation q1 = Make(EM::createQueue());
    const EntityTranslation q2 = Make(EM::createQueue());
    EXPECT_NE(q1.Item().ItemAs<T::QueuePtr>(), q2.Item().ItemAs<T::QueuePtr>());
}

// The single-server queue of the block tests, once from library blocks and
// once from the translated blocks, generator and action: exponential
// arrivals of mean 1, service of mean 0.5, the same seed.
struct QueueRun {
    double meanWait = 0;
    std::int32_t waits = 0;
    std::int32_t captures = 0;
};

// The fixed seed makes two runs draw the same sequence of random numbers, which the comparison of
// the models rests on. The step is as long as the whole run because the model moves by events and
// integrates nothing.
Z::Specs SeededSpecs(double stop, std::int32_t seed) {
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = stop;
    specs.DT = stop;
    specs.GeneratorType = Z::GeneratorType::NewSimpleGeneratorWithSeed(seed);
    return specs;
}

// The reference model. It builds the queue and the facility at the start point, starts the
// generator there, and then handles the events up to the stop time. The statistics are read after
// that.
QueueRun LibraryModel(double stop, std::int32_t seed) {
    using D = B::Transact<double>;
    using B::BlockComposition::operator>>;
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, SeededSpecs(stop, seed));
    const Z::Point start{&run, &run.Specs, 0.0, 0, 0, -1};
    auto q = B::QueueModule::Create()(start);
    auto f = B::FacilityModule::Create<double>()(start);
    const Z::Parameter<double> service = Z::ParameterModule::RandomExponential(0.5);
    // The service time is drawn inside the process, when the transact gets here, and not when the
    // route is built. The place of this draw among the arrival draws decides which random number
    // it receives.
    auto advance = B::BlockModule::ArrC<D>([service](const D& t) {
        return Z::ProcWorkflow::proc.Bind(Z::Proc<double>::From(service), [t](double dt) {
            return Z::ProcWorkflow::proc.Bind(
                Z::ProcModule::Hold(dt), [t](Z::Unit) { return Z::ProcWorkflow::proc.Return(t); });
        });
    });
    // Depart follows Seize, so the queue measures the time from arrival until the facility is
    // obtained, without the service. Release comes after the delay, which keeps the next transact
    // waiting until then.
    auto route = B::Blocks::Queue<double>(1, q) >> B::Blocks::Seize<double>(f) >>
                 B::Blocks::Depart<double>(1, q) >> advance >> B::Blocks::Release<double>(f) >>
                 B::BlockModule::Terminate<D>();
    Z::ProcModule::Run(B::GeneratorBlockModule::Run(
        route, B::GeneratorBlockModule::ByStream0(Z::StreamModule::RandomExponential(1.0))))(start);
    run.EventQueue->Run(Z::Point{&run, &run.Specs, stop, 0, 1, -1}, true);
    return {q->WaitTime().Mean(), q->WaitTime().Count(), f->CaptureCount()};
}

// Every piece through the option layer: the entities, the blocks, the
// stream, the generator and its do-action.
QueueRun TranslatedModel(double stop, std::int32_t seed) {
    namespace TO = T::TranslationOptionModule;
    // A run of its own with equal specs, so its generator starts again from the seed and not from
    // where the library model left off.
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, SeededSpecs(stop, seed));
    const T::TranslationOption queue = TO::CreateQueue()(run);
    const T::TranslationOption facility = TO::CreateFacility()(run);
    const T::TranslationOption one = Some(IntOf(Kind::Const, 1));
    // Uses the same library computation as the other model, wrapped as a Parameter translation, so
    // that both take their service times from the generator in the same way.
    const T::TranslationOption service =
        Some(Translation::NewDoubleTranslation(T::TranslationComp::OfItem<Kind::Parameter, double>(
            Z::ParameterModule::RandomExponential(0.5))));
    // Composition nests to the right and has to end with the terminating block. The order of the
    // blocks must match the library route step by step, or the events and the random draws would
    // fall in a different order.
    const T::TranslationOption route = TO::ComposeBlock(
        TO::QueueBlock(queue, one),
        TO::ComposeBlock(
            TO::SeizeBlock(facility),
            TO::ComposeBlock(TO::DepartBlock(queue, one),
                             TO::ComposeBlock(TO::AdvanceBlock(service),
                                              TO::ComposeBlock(TO::ReleaseBlock(facility),
                                                               TO::TerminateBlock())))));
    const T::TranslationOption generator =
        TO::GeneratorBlockByStream(TO::ExponentialStream(Some(DoubleOf(Kind::Const, 1.0))));
    const T::TranslationOption action =
        TO::DoAction(TO::MemoAction(TO::RunGeneratorBlock(generator, route)));
    // The value() call throws if the action is not a do-action. Applying the result to the run
    // starts the generator, which has to happen before the event queue is run, or there would be
    // no arrivals to handle.
    T::ActionTranslationModule::tryGetDoAction(action.Item().Action()).value()(run);
    run.EventQueue->Run(Z::Point{&run, &run.Specs, stop, 0, 1, -1}, true);
    // The options still refer to the entities that the blocks worked on, so the statistics
    // gathered during the run can be read through them.
    const T::QueuePtr q = queue.Item().Entity().Item().ItemAs<T::QueuePtr>();
    return {q->WaitTime().Mean(), q->WaitTime().Count(),
            facility.Item().Entity().Item().ItemAs<T::MapFacility>()->CaptureCount()};
}

// The mean wait is compared exactly, without a tolerance. With one seed, a single additional or
// misplaced draw in the translated model would shift all later numbers and change the mean.
TEST(ProcessModelTest, TranslatedSingleServerQueueReproducesTheLibraryModel) {
    for (const std::int32_t seed : {20241, 7}) {
        const QueueRun library = LibraryModel(2000, seed);
        const QueueRun translated = TranslatedModel(2000, seed);
        // About 2000 arrivals are expected in 2000 time units at a mean interval of 1. The lower
        // bound makes sure that the models do not agree merely because both stayed idle.
        EXPECT_GT(library.waits, 1500) << seed;
        EXPECT_EQ(translated.waits, library.waits) << seed;
        EXPECT_EQ(translated.captures, library.captures) << seed;
        EXPECT_EQ(translated.meanWait, library.meanWait) << seed;
    }
}

}  // namespace
}  // namespace TranslationTests
