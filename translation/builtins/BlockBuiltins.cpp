/*
 * Builds the translated forms of the process blocks, such as hold, assign, select, queue, split
 * and link, from translated arguments. The functions in TranslationModule convert each argument to
 * the kind its block needs, then either build the block here through ArgBlock and makeBlock or
 * hand the converted parts to the block and chain modules. Their counterparts in
 * TranslationOptionModule work on optional values and mostly go through Lift, while a missing
 * destination becomes a terminating chain. Arguments are converted when the block is built,
 * whereas destinations given as simulation computations, and the value of a reference assignment,
 * are converted later, within a run. A block result can be composed further; a chain result ends
 * the sequence.
 */
#include "translation/builtins/BlockBuiltins.h"

#include <any>
#include <cstdint>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/BlockArguments.h"
#include "translation/builtins/BlockChainBuiltins.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/ResourceBlockBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace {

namespace TV = TranslationValueModule;
namespace TC = TranslationCompModule;
namespace BM = BlockTranslationModule;
namespace CM = BlockChainTranslationModule;
namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;
using namespace BlockArguments;
using EntityTags = EntityTranslation::Tags;

Translation OfBlocks(BlockTranslation b) {
    return Translation::NewBlockTranslation(std::move(b));
}
Translation OfChains(BlockChainTranslation c) {
    return Translation::NewBlockChainTranslation(std::move(c));
}
// Wraps one block as a scalar item, so the result counts as a single block and not as an array of
// blocks.
Translation OneBlock(DictionaryBlock b) {
    return OfBlocks(BlockTranslation::NewBlockDictionaryTranslation(
        TranslationValue::NewTranslationItem(std::move(b))));
}
Translation OneChain(BlockChain c) {
    return OfChains(BlockChainTranslation::NewBlockChainDictionaryTranslation(
        TranslationValue::NewTranslationItem(std::move(c))));
}

// A boxed attribute as a double: a double as it is, other numbers converted.
double AttributeAsDouble(const std::any& x) {
    // The pointer form of any_cast matches the stored type exactly and gives null otherwise, with
    // no numeric conversion, so each accepted type needs its own probe. Double comes first because
    // AssignBlock stores doubles.
    if (const auto* d = std::any_cast<double>(&x)) return *d;
    if (const auto* f = std::any_cast<float>(&x)) return static_cast<double>(*f);
    if (const auto* i = std::any_cast<std::int32_t>(&x)) return static_cast<double>(*i);
    // A 64-bit integer beyond 2^53 may lose its low digits here: 9007199254740993 becomes
    // 9007199254740992. The unsigned 64-bit case below rounds in the same way.
    if (const auto* l = std::any_cast<std::int64_t>(&x)) return static_cast<double>(*l);
    if (const auto* u = std::any_cast<std::uint32_t>(&x)) return static_cast<double>(*u);
    if (const auto* v = std::any_cast<std::uint64_t>(&x)) return static_cast<double>(*v);
    if (const auto* s = std::any_cast<std::int16_t>(&x)) return static_cast<double>(*s);
    if (const auto* b = std::any_cast<bool>(&x)) return *b ? 1.0 : 0.0;
    // Reached for an empty std::any and for a stored type not probed above, such as a string.
    throw Corvanta::Base::InvalidCastException();
}

// A missing name throws; it does not read as zero. The exception leaves the expression while it is
// being applied to the transact, which is why GuardedExpressionBlock guards the application as
// well as the evaluation.
double AttributeOf(const MapTransact& t, const std::string& name) {
    const auto it = t.Value.find(name);
    if (it == t.Value.end()) throw Corvanta::Base::KeyNotFoundException();
    return AttributeAsDouble(it->second);
}

// Holds the transact for dt, then passes it on; a negative span or NaN
// takes the error path of the transact's process.
DictionaryBlock HoldBlock(double dt) {
    // The span is already known when the block is built, so the function given to the hold ignores
    // the transact and the point and returns the same dt each time.
    return B::Detail::HoldBlock<Z::AttributeMap>(
        [dt](const MapTransact&, const Z::Point&) { return dt; });
}

DictionaryBlock AssignBlock(std::string name, double x) {
    return B::BlockInvoke::makeSyncBlock<MapTransact, MapTransact>(
        [name = std::move(name), x](const MapTransact& t, const Z::ProcIdPtr&, const Z::Point&) {
            // The incoming transact is const and stays as it was; the change goes into a new one
            // with the same TransactId, so the next block still sees the same identity.
            MapTransact r{t.TransactId, t.Value};
            // Inserts the attribute or replaces its old value, whatever type that had. The new
            // value is boxed as a double, so a later AttributeAsDouble succeeds at its first
            // probe.
            r.Value[name] = std::any(x);
            return r;
        });
}

// The value run on the transact, then written into the reference.
template <class V>
DictionaryBlock WriteBlock(Z::Ref<V> ref, TransactBlock<V> value) {
    // The empty constant makes ArgBlock take its per-transact path: the value block runs first,
    // and its result v reaches the inner block, which writes it.
    return ArgBlock(Arg<V>{std::nullopt, std::move(value)}, [ref](V v) {
        return B::BlockInvoke::makeSyncBlock<MapTransact, MapTransact>(
            [ref, v](const MapTransact& t, const Z::ProcIdPtr&, const Z::Point& p) {
                // The write uses the point at which the value was delivered, since ArgBlock passes
                // that point on to the block made here. If the value block takes simulation time,
                // the reference changes after that time and not before. The transact goes on
                // unchanged.
                ref.Write(v, p);
                return t;
            });
    });
}

template <class V>
DictionaryBlock WriteBlockOf(const EntityTranslation& e, const TranslationComp& value) {
    // V has to match the type held by the reference, and ReferenceWrite keeps the two in step
    // through the entity tag. The reference is unwrapped before the value, so a bad reference is
    // reported first.
    const auto ref = TV::toItemAs<Z::Ref<V>>(e.Item());
    const auto block = ScalarBlock<V>(value);
    return WriteBlock<V>(ref, block);
}

// The checks of a reference assignment, made for every transact.
DictionaryBlock ReferenceWrite(const EntityTranslation& e, const Translation& v) {
    namespace TM = TranslationModule;
    switch (static_cast<EntityTags>(e.Tag())) {
        case EntityTags::IntReferenceComputationTranslation:
            return WriteBlockOf<std::int32_t>(e, TM::ToInt(v));
        case EntityTags::DoubleReferenceComputationTranslation:
            return WriteBlockOf<double>(e, TM::ToDouble(v));
        case EntityTags::IntSamplingStatsReferenceComputationTranslation:
            return WriteBlockOf<Z::SamplingStats<std::int32_t>>(e, TM::ToIntSamplingStats(v));
        case EntityTags::DoubleSamplingStatsReferenceComputationTranslation:
            return WriteBlockOf<Z::SamplingStats<double>>(e, TM::ToDoubleSamplingStats(v));
        case EntityTags::IntTimingStatsReferenceComputationTranslation:
            return WriteBlockOf<Z::TimingStats<std::int32_t>>(e, TM::ToIntTimingStats(v));
        case EntityTags::DoubleTimingStatsReferenceComputationTranslation:
            return WriteBlockOf<Z::TimingStats<double>>(e, TM::ToDoubleTimingStats(v));
        default:
            // Other entities end up here, as they have no assignable reference of a handled type.
            ThrowTranslation("The reference type and transact expression type mismatch");
    }
}

// Only maps the computation: ToBlockChain is applied to the value that the computation gives in a
// run, so a destination of the wrong kind fails there and not while the block is being built.
SimulationOf<BlockChainTranslation> Destinations(SimulationOf<Translation> d) {
    return Z::SimulationModule::Map(
        [](const Translation& t) { return TranslationModule::ToBlockChain(t); }, std::move(d));
}

SimulationOf<BlockChain> ChainItems(SimulationOf<Translation> d) {
    return Z::SimulationModule::Map(
        [](const Translation& t) {
            // Goes one step further than Destinations and unwraps the single chain, because
            // SelectBlock runs the chain itself. An array of chains is refused at this point, in
            // the run.
            return TV::toItemAs<BlockChain>(TranslationModule::ToBlockChain(t).Item());
        },
        std::move(d));
}

}  // namespace

namespace TranslationModule {

// The left side has to be a block, because a chain ends with Unit and has no transact to hand on.
// The right side settles the result: block with block gives a block that can be composed again,
// block with chain gives a chain. For blocks a and b and chain c, composing a with b and then with
// c works, but c cannot stand on the left of anything.
Translation ComposeBlock(const Translation& x, const Translation& y) {
    if (!x.IsBlockTranslation()) ThrowTranslation("Expected block computations.");
    if (y.IsBlockTranslation())
        return OfBlocks(BlockTranslation::NewBlockDictionaryTranslation(
            TV::lift2Of<DictionaryBlock, DictionaryBlock>(&BM::compose, x.Block().Item(),
                                                          y.Block().Item())));
    if (y.IsBlockChainTranslation())
        return OfChains(BlockChainTranslation::NewBlockChainDictionaryTranslation(
            TV::lift2Of<DictionaryBlock, BlockChain>(&CM::compose, x.Block().Item(),
                                                     y.BlockChain().Item())));
    ThrowTranslation("Expected block computations.");
}

Translation TransferBlock(SimulationOf<Translation> chain) {
    // The destination stays a computation; it is mapped to the item of its chain here but not run,
    // so the target need not be known when the transfer is built.
    SimulationOf<TranslationComp> destination = Z::SimulationModule::Map(
        [](const Translation& t) { return TranslationComp(ToBlockChainDelayed(t).Item()); },
        std::move(chain));
    return OfChains(BlockChainTranslation::NewBlockChainDictionaryTranslation(
        TC::transferBlock(std::move(destination))));
}

Translation AdvanceBlock(const Translation& delay) {
    // ScalarArg refuses an array of delays. A constant delay of 5 calls HoldBlock(5.0) once, when
    // the block is built; a delay that reads an attribute calls HoldBlock anew for each transact
    // with the value just computed.
    const Arg<double> d = ScalarArg<double>(ToDouble(delay));
    return OneBlock(ArgBlock(d, &HoldBlock));
}

Translation PriorityBlock(const Translation& priority) {
    // The priority is an integer here, unlike the double taken by LinkBlockByPriority.
    const Arg<std::int32_t> k = ScalarArg<std::int32_t>(ToInt(priority));
    return OneBlock(
        ArgBlock(k, [](std::int32_t n) { return B::Blocks::WithPriority<AttributeMap>(n); }));
}

Translation AssignmentBlock(const std::string& attribute, const Translation& value) {
    // The value is converted to double before it is stored, so attributes assigned through this
    // block have one numeric type.
    const Arg<double> x = ScalarArg<double>(ToDouble(value));
    // The name is captured by copy because the block outlives this call. ArgBlock computes the
    // value on the transact before the assignment: if an attribute holds 2 and is assigned itself
    // plus 1, the expression reads 2, AssignBlock receives 3.0 and the new transact carries 3.0.
    return OneBlock(ArgBlock(x, [attribute](double v) { return AssignBlock(attribute, v); }));
}

Translation AssignmentReferenceComputationBlock(const Translation& reference,
                                                const Translation& value) {
    // A reference that is not an entity fails here, while the block is being built. The match
    // between reference and value is checked later, for each transact.
    const EntityTranslation e = ToEntity(reference);
    return OneBlock(B::BlockInvoke::makeBlock<MapTransact, MapTransact>(
        [e, value](const MapTransact& t, const Z::ProcIdPtr& pid,
                   const Z::ContParams<MapTransact>& c, const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            // ReferenceWrite can throw on a type mismatch or on an array value. Guarded sends that
            // to the error path of the transact's process and leaves write empty, so there is
            // nothing to run and the continuation must not be called again.
            auto write = Z::Detail::Guarded(c, p, [&] { return ReferenceWrite(e, value); });
            if (write) (*write)(t, pid, c, p);
        }));
}

Translation TransactAttribute(const std::string& attribute) {
    Expression<double> f = [attribute](const MapTransact& t) {
        // The attribute is read when the expression is applied to the transact, not when the
        // returned eventive is evaluated. The result is a double whatever numeric type was stored.
        return EventiveOf<double>::From(AttributeOf(t, attribute));
    };
    return Translation::NewDoubleTranslation(
        TranslationComp::OfItem<CompKind::Expression, double>(std::move(f)));
}

Translation ThatAttribute(const std::string& attribute) {
    // Reads the second transact of the pair, where TransactAttribute reads the one transact it is
    // given. The pair kind cannot be turned into a block, so using it as a delay or an assigned
    // value is refused by toTransact.
    ExpressionPair<double> f = [attribute](const TransactPair& pr) {
        return EventiveOf<double>::From(AttributeOf(pr.second, attribute));
    };
    return Translation::NewDoubleTranslation(
        TranslationComp::OfItem<CompKind::ExpressionPair, double>(std::move(f)));
}

SimulationOf<Translation> SelectBlock(const Translation& condition,
                                      SimulationOf<Translation> thenPart,
                                      SimulationOf<Translation> elsePart) {
    // The condition is converted and unwrapped at once, so a non-boolean or an array is refused
    // before a block exists; the two branches are left for the run.
    const auto test = ScalarBlock<bool>(ToBoolean(condition));
    const SimulationOf<BlockChain> yes = ChainItems(std::move(thenPart));
    const SimulationOf<BlockChain> no = ChainItems(std::move(elsePart));
    const BlockChain select = B::BlockInvoke::makeBlock<MapTransact, Unit>(
        [test, yes, no](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<Unit>& c,
                        const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            // Receives the outcome of the test and starts the chosen branch. It captures the
            // transact, the process id and the original continuation by copy, because the test may
            // deliver its result after the enclosing call has returned.
            Z::Callback<bool, const Z::Point&> branch = [t, pid, c, yes, no](bool b,
                                                                             const Z::Point& q) {
                // Runs just the chosen computation: for b true, yes is evaluated in the current
                // run and no is left alone. Guarded is needed because the conversion set up in
                // ChainItems happens here and may throw.
                auto chain = Z::Detail::Guarded(c, q, [&] { return (b ? yes : no)(*q.Run); });
                // The branch starts at q, the point where the test finished, and continues with c
                // itself, so the end of the chosen chain is the end of the select.
                if (chain) B::BlockModule::Run(t, std::move(*chain))(pid, c, q);
            };
            // The test needs a continuation that takes bool while c takes Unit. substituteCont
            // swaps in the callback and builds on c, so the test and the branch belong to the same
            // process.
            test(t, pid, Z::ContInvoke::substituteCont(c, std::move(branch)), p);
        });
    // The select is already complete; it is put into a computation because the callers expect a
    // destination-like result, which can itself serve as a branch of another select.
    return SimulationOf<Translation>::From(OneChain(select));
}

Translation QueueBlock(const Translation& queue, const Translation& increment) {
    // The queue is checked before the increment, so when both are wrong the error about the queue
    // is the one raised. The other entity blocks below keep the same order.
    const EntityTranslation& e = ToEntity(queue);
    const TranslationComp n = ToInt(increment);
    return OfBlocks(BM::queue(e, n));
}

Translation DepartBlock(const Translation& queue, const Translation& decrement) {
    const EntityTranslation& e = ToEntity(queue);
    const TranslationComp n = ToInt(decrement);
    return OfBlocks(BM::depart(e, n));
}

Translation PreemptBlockViaTransfer(const Translation& facility, const Translation& priorityMode,
                                    const Translation& removalMode, const Translation& transfer,
                                    const std::string& attribute) {
    const EntityTranslation& e = ToEntity(facility);
    const TranslationComp p = ToBoolean(priorityMode);
    const TranslationComp r = ToBoolean(removalMode);
    // The transfer target is a plain translation and is converted at once. In SplitBlock and the
    // unlink blocks the destination is a computation, converted in the run.
    const BlockChainTranslation& chain = ToBlockChain(transfer);
    return OfBlocks(BM::preemptViaTransfer(e, p, r, chain, attribute));
}

Translation PreemptBlock(const Translation& facility, const Translation& priorityMode,
                         const Translation& removalMode) {
    const EntityTranslation& e = ToEntity(facility);
    const TranslationComp p = ToBoolean(priorityMode);
    const TranslationComp r = ToBoolean(removalMode);
    return OfBlocks(BM::preempt(e, p, r));
}

Translation EnterBlock(const Translation& storage, const Translation& count) {
    const EntityTranslation& e = ToEntity(storage);
    const TranslationComp n = ToInt(count);
    return OfBlocks(BM::enter(e, n));
}

Translation LeaveBlock(const Translation& storage, const Translation& count) {
    const EntityTranslation& e = ToEntity(storage);
    const TranslationComp n = ToInt(count);
    return OfBlocks(BM::leave(e, n));
}

Translation SplitBlock(const Translation& count, SimulationOf<Translation> destination) {
    const TranslationComp n = ToInt(count);
    // The count is converted above, so a bad count fails when the block is built, while a bad
    // destination shows up when its computation is run.
    return OfBlocks(BM::split(n, Destinations(std::move(destination))));
}

Translation LinkBlockByPriority(const Translation& linkChain, const Translation& priority) {
    const EntityTranslation& e = ToEntity(linkChain);
    const TranslationComp k = ToDouble(priority);
    // Linking yields a chain, so no block can be composed after it; the unlink functions yield
    // blocks, and the transact that runs them can go on.
    return OfChains(CM::linkByPriority(e, k));
}

Translation UnlinkBlock(const Translation& linkChain, SimulationOf<Translation> destination) {
    const EntityTranslation& e = ToEntity(linkChain);
    return OfBlocks(BM::unlink(e, Destinations(std::move(destination))));
}

Translation UnlinkBlockByPredicate(const Translation& linkChain,
                                   SimulationOf<Translation> destination,
                                   const Translation& predicate) {
    const EntityTranslation& e = ToEntity(linkChain);
    // This line checks nothing about the destination, as the mapping is deferred. The errors
    // raised while building come from the link chain first and then from the predicate.
    const SimulationOf<BlockChainTranslation> d = Destinations(std::move(destination));
    const TranslationComp test = ToBoolean(predicate);
    return OfBlocks(BM::unlinkByPredicate(e, d, test));
}

Translation UnlinkBlockN(const Translation& linkChain, SimulationOf<Translation> destination,
                         const Translation& count) {
    const EntityTranslation& e = ToEntity(linkChain);
    const SimulationOf<BlockChainTranslation> d = Destinations(std::move(destination));
    const TranslationComp n = ToInt(count);
    return OfBlocks(BM::unlinkN(e, d, n));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

namespace TM = TranslationModule;

// Lets a destination be left out: a computation that gives none in a run yields the terminating
// chain, and one that gives a translation yields it unchanged. The choice is made on the value
// found in the run, so the functions in TranslationModule receive a plain translation either way.
SimulationOf<Translation> ChainOrTerminate(SimulationOf<TranslationOption> chain) {
    return Z::SimulationModule::Map(
        [](const TranslationOption& o) {
            return o.IsSomeTranslation() ? o.Item()
                                         : Translation::NewBlockChainTranslation(CM::terminate());
        },
        std::move(chain));
}

const TranslationOption& TerminateBlock() {
    // Built on the first call and shared afterwards. The static lifetime is what allows a
    // reference to be returned, here and in IdentityBlock.
    static const TranslationOption t =
        TranslationOption::NewSomeTranslation(OfChains(CM::terminate()));
    return t;
}

const TranslationOption& IdentityBlock() {
    // Passes the transact on unchanged, so it can stand where a block is required but nothing
    // should happen. Unlike the terminating value it is a block, and more can be composed after
    // it.
    static const TranslationOption t =
        TranslationOption::NewSomeTranslation(OneBlock(B::BlockModule::Identity<MapTransact>()));
    return t;
}

TranslationOption ComposeBlock(const TranslationOption& x, const TranslationOption& y) {
    return Lift(&TM::ComposeBlock, x, y);
}

TranslationOption TransferBlock(SimulationOf<TranslationOption> chain) {
    // Gives a value even when the chain is none, since ChainOrTerminate has replaced that case. No
    // Lift is needed for this reason.
    return TranslationOption::NewSomeTranslation(
        TM::TransferBlock(ChainOrTerminate(std::move(chain))));
}

TranslationOption AdvanceBlock(const TranslationOption& delay) {
    return Lift(&TM::AdvanceBlock, delay);
}
TranslationOption PriorityBlock(const TranslationOption& priority) {
    return Lift(&TM::PriorityBlock, priority);
}

TranslationOption AssignmentBlock(const std::string& attribute, const TranslationOption& value) {
    // Capturing by reference is enough here, because TM::AssignmentBlock makes its own copy of the
    // name for the block it returns.
    return Lift([&](const Translation& v) { return TM::AssignmentBlock(attribute, v); }, value);
}

TranslationOption AssignmentReferenceComputationBlock(const TranslationOption& reference,
                                                      const TranslationOption& value) {
    return Lift(&TM::AssignmentReferenceComputationBlock, reference, value);
}

SimulationOf<TranslationOption> SelectBlock(const TranslationOption& condition,
                                            SimulationOf<TranslationOption> thenPart,
                                            SimulationOf<TranslationOption> elsePart) {
    // A missing condition makes the whole select none, whereas a missing branch just terminates
    // the transact that takes it. Lift is not used, as TM::SelectBlock returns a computation and
    // not a plain translation.
    if (!IsSome(condition)) return NoneInRun();
    return SomeInRun(TM::SelectBlock(Get(condition), ChainOrTerminate(std::move(thenPart)),
                                     ChainOrTerminate(std::move(elsePart))));
}

TranslationOption QueueBlock(const TranslationOption& queue, const TranslationOption& increment) {
    return Lift(&TM::QueueBlock, queue, increment);
}
TranslationOption DepartBlock(const TranslationOption& queue, const TranslationOption& decrement) {
    return Lift(&TM::DepartBlock, queue, decrement);
}
TranslationOption SeizeBlock(const TranslationOption& facility) {
    return Lift([](const Translation& f) { return OfBlocks(BM::seize(TM::ToEntity(f))); },
                facility);
}
TranslationOption PreemptBlockViaTransfer(const TranslationOption& facility,
                                          const TranslationOption& priorityMode,
                                          const TranslationOption& removalMode,
                                          const TranslationOption& transfer,
                                          const std::string& attribute) {
    return Lift(
        [&](const Translation& f, const Translation& p, const Translation& r,
            const Translation& c) { return TM::PreemptBlockViaTransfer(f, p, r, c, attribute); },
        facility, priorityMode, removalMode, transfer);
}
TranslationOption PreemptBlock(const TranslationOption& facility,
                               const TranslationOption& priorityMode,
                               const TranslationOption& removalMode) {
    return Lift(&TM::PreemptBlock, facility, priorityMode, removalMode);
}
TranslationOption ReleaseBlock(const TranslationOption& facility) {
    return Lift([](const Translation& f) { return OfBlocks(BM::release(TM::ToEntity(f))); },
                facility);
}
TranslationOption ReturnBlock(const TranslationOption& facility) {
    return Lift([](const Translation& f) { return OfBlocks(BM::return_(TM::ToEntity(f))); },
                facility);
}
TranslationOption EnterBlock(const TranslationOption& storage, const TranslationOption& count) {
    return Lift(&TM::EnterBlock, storage, count);
}
TranslationOption LeaveBlock(const TranslationOption& storage, const TranslationOption& count) {
    return Lift(&TM::LeaveBlock, storage, count);
}
TranslationOption SplitBlock(const TranslationOption& count,
                             SimulationOf<TranslationOption> destination) {
    // The destination is completed outside Lift, so a missing one does not make the split none;
    // the count is the sole option handed to Lift. The lambda passes d by copy to TM::SplitBlock,
    // which consumes its parameter.
    const SimulationOf<Translation> d = ChainOrTerminate(std::move(destination));
    return Lift([&](const Translation& n) { return TM::SplitBlock(n, d); }, count);
}
TranslationOption AssembleBlock(const TranslationOption& count) {
    return Lift([](const Translation& n) { return OfBlocks(BM::assemble(TM::ToInt(n))); }, count);
}
TranslationOption GatherBlock(const TranslationOption& count) {
    return Lift([](const Translation& n) { return OfBlocks(BM::gather(TM::ToInt(n))); }, count);
}
TranslationOption MatchChainBlock(const TranslationOption& matchChain) {
    return Lift([](const Translation& m) { return OfBlocks(BM::matchTransact(TM::ToEntity(m))); },
                matchChain);
}
TranslationOption AwaitBlock(const TranslationOption& signal) {
    // The argument goes through ToSignal and not ToEntity, so an entity such as a queue or a
    // facility is not what this block waits on. AwaitAssignBlock converts its signal in the same
    // way.
    return Lift([](const Translation& s) { return OfBlocks(BM::await(TM::ToSignal(s))); }, signal);
}
TranslationOption AwaitAssignBlock(const std::string& prefix, const TranslationOption& signal) {
    return Lift(
        [&](const Translation& s) { return OfBlocks(BM::awaitAssign(prefix, TM::ToSignal(s))); },
        signal);
}
TranslationOption LinkBlock(const TranslationOption& linkChain) {
    // Wrapped with OfChains, so ComposeBlock accepts the result on the right but refuses it on the
    // left.
    return Lift([](const Translation& l) { return OfChains(CM::link(TM::ToEntity(l))); },
                linkChain);
}
TranslationOption LinkBlockByPriority(const TranslationOption& linkChain,
                                      const TranslationOption& priority) {
    return Lift(&TM::LinkBlockByPriority, linkChain, priority);
}
TranslationOption UnlinkBlock(const TranslationOption& linkChain,
                              SimulationOf<TranslationOption> destination) {
    const SimulationOf<Translation> d = ChainOrTerminate(std::move(destination));
    return Lift([&](const Translation& l) { return TM::UnlinkBlock(l, d); }, linkChain);
}
TranslationOption UnlinkBlockByPredicate(const TranslationOption& linkChain,
                                         SimulationOf<TranslationOption> destination,
                                         const TranslationOption& predicate) {
    const SimulationOf<Translation> d = ChainOrTerminate(std::move(destination));
    // The link chain and the predicate are the lifted options; the destination is already
    // complete, with termination standing in for none. TM::UnlinkBlockByPredicate expects it
    // between the other two, which is why a lambda reorders the arguments.
    return Lift([&](const Translation& l,
                    const Translation& p) { return TM::UnlinkBlockByPredicate(l, d, p); },
                linkChain, predicate);
}
TranslationOption UnlinkBlockN(const TranslationOption& linkChain,
                               SimulationOf<TranslationOption> destination,
                               const TranslationOption& count) {
    const SimulationOf<Translation> d = ChainOrTerminate(std::move(destination));
    return Lift(
        [&](const Translation& l, const Translation& n) { return TM::UnlinkBlockN(l, d, n); },
        linkChain, count);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
