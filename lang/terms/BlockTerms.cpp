/*
 * Turns the block terms of the language into hidden units and references to them. A table holds,
 * per block kind, the name prefix, the space of the value unit, the form at the initial time and
 * the operand count, and BlockTerm consults it when it is built, resolved or named. Resolving
 * draws a number from the kind's counter, creates a space over the caller's space, registers the
 * value unit among the caller's inputs and returns a reference term; blocks that carry a block
 * chain get several connected units. The barrier follows the same path with its own counter. The
 * chain requirement and the generator blocks allocate no unit: they rebuild themselves around
 * their resolved operand and take type, translation and evaluator from it.
 */
#include "lang/terms/BlockTerms.h"

#include <atomic>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/BlockExprs.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/BlockGenerators.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/StreamBuiltins.h"

namespace Corvanta::Lang::Terms {

namespace Types = Computations::Types;
using Computations::CompDimension;
using Computations::CompLevel;

namespace {

// Selects how GetResolvent houses the block: the first three name the space made for a single
// value unit, while Chain sends the block to ResolveChainBlock, which builds several units.
enum class SpaceKind { Transact, Delayed, Dependent, Chain };
// What GetInitial returns: Identity and Terminate replace the whole block by the initial form of
// that other block and drop its operands, while Own keeps the block and wraps its operands in
// InitTerm.
enum class InitialForm { Identity, Terminate, Own };

// One table row. The row is found by the numeric value of BlockKind, so its position carries
// meaning.
struct BlockInfo {
    const char* className;
    // Opens a parenthesis that Name closes after the number.
    const char* prefix;
    SpaceKind space;
    InitialForm initial;
    // The exact operand count the constructor demands. An optional operand still takes its place
    // as a null pointer, so a Preempt without a transfer target has four operands, the last one
    // null.
    std::size_t arity;
};

// Rows must stand in the order of the BlockKind enumerators, because Index turns the kind straight
// into a position. Two swapped rows would still compile and give both kinds the wrong space,
// initial form and arity.
constexpr BlockInfo blocks[] = {
    {"AdvanceBlockTerm", "(advance-block-", SpaceKind::Transact, InitialForm::Identity, 1},
    {"AssembleBlockTerm", "(assemble-block-", SpaceKind::Delayed, InitialForm::Identity, 1},
    {"AssignBlockTerm", "(assign-block-", SpaceKind::Transact, InitialForm::Identity, 1},
    {"AssignReferenceComputationBlockTerm", "(assign-reference-comp-block-", SpaceKind::Transact,
     InitialForm::Identity, 2},
    {"AwaitBlockTerm", "(await-block-", SpaceKind::Transact, InitialForm::Identity, 1},
    {"ComposeBlockTerm", "(compose-block-", SpaceKind::Dependent, InitialForm::Own, 2},
    {"DepartBlockTerm", "(depart-block-", SpaceKind::Transact, InitialForm::Identity, 2},
    {"EnterBlockTerm", "(enter-block-", SpaceKind::Delayed, InitialForm::Identity, 2},
    {"GatherBlockTerm", "(gather-block-", SpaceKind::Delayed, InitialForm::Identity, 1},
    {"IdentityBlockTerm", "(identity-block-", SpaceKind::Dependent, InitialForm::Own, 0},
    {"LeaveBlockTerm", "(leave-block-", SpaceKind::Transact, InitialForm::Identity, 2},
    {"LinkBlockTerm", "(link-block-", SpaceKind::Delayed, InitialForm::Terminate, 1},
    {"LinkByPriorityBlockTerm", "(link-block-by-priority-", SpaceKind::Delayed,
     InitialForm::Terminate, 2},
    {"MatchChainBlockTerm", "(match-chain-block-", SpaceKind::Delayed, InitialForm::Identity, 1},
    {"PreemptBlockTerm", "(preempt-block-", SpaceKind::Delayed, InitialForm::Identity, 4},
    {"PriorityBlockTerm", "(priority-block-", SpaceKind::Transact, InitialForm::Identity, 1},
    {"ReleaseBlockTerm", "(release-block-", SpaceKind::Transact, InitialForm::Identity, 1},
    {"ReturnBlockTerm", "(return-block-", SpaceKind::Transact, InitialForm::Identity, 1},
    {"RunBlockTerm", "(run-block-", SpaceKind::Dependent, InitialForm::Own, 2},
    {"SeizeBlockTerm", "(seize-block-", SpaceKind::Delayed, InitialForm::Identity, 1},
    {"SelectBlockTerm", "(select-block-", SpaceKind::Transact, InitialForm::Terminate, 3},
    {"SplitBlockTerm", "(split-block-", SpaceKind::Chain, InitialForm::Identity, 2},
    {"TerminateBlockTerm", "(terminate-block-", SpaceKind::Dependent, InitialForm::Own, 0},
    {"TransferBlockTerm", "(transfer-block-", SpaceKind::Chain, InitialForm::Terminate, 1},
    {"UnlinkBlockTerm", "(unlink-block-", SpaceKind::Chain, InitialForm::Identity, 2},
    {"UnlinkByPredicateBlockTerm", "(unlink-block-by-predicate-", SpaceKind::Chain,
     InitialForm::Identity, 3},
    {"UnlinkNBlockTerm", "(unlink-block-n-", SpaceKind::Chain, InitialForm::Identity, 3},
    {"QueueBlockTerm", "(queue-block-", SpaceKind::Transact, InitialForm::Identity, 2},
};
constexpr std::size_t blockCount = sizeof(blocks) / sizeof(blocks[0]);
// Ties the row count to the enum through its Queue enumerator: a kind inserted before Queue
// without a row stops the build. The order of the rows is not covered by this check.
static_assert(blockCount == static_cast<std::size_t>(BlockKind::Queue) + 1);

// One number series per block kind, starting at 1. A new kind needs one more initialiser here,
// since an entry left out would not start at 1.
std::atomic<std::int64_t> counters[blockCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Shared by the initial and the resolved form of the barrier, so both draw from one series.
std::atomic<std::int64_t> barrierCounter{1};

// Converts a kind to its table position and throws InvalidOperationException for a value outside
// the enum, such as one cast from an integer. The negative test comes first because the cast to an
// unsigned type would hide the sign.
std::size_t Index(BlockKind b) {
    const auto i = static_cast<std::int32_t>(b);
    if (i < 0 || static_cast<std::size_t>(i) >= blockCount) throw Base::InvalidOperationException();
    return static_cast<std::size_t>(i);
}

// Joins prefix, number and closing parenthesis: the Advance row with n = 7 gives
// "(advance-block-7)".
std::string Name(const BlockInfo& info, std::int64_t n) {
    return info.prefix + Base::FormatInt(n) + ")";
}

CompUnit& Allocate(Computations::CompSubSpace& space, const char* name) {
    return *space.HiddenUnits().Allocate(name);
}

CompSignal Undefined(const Types::CompTypePtr& type) {
    return CompSignal(type, CompDimension::Undefined());
}

// The value unit of an own initial form: it reads its initial twin, which
// computes the carried expression.
CompTermPtr OwnInitial(CompUnit& unit, BlockKind block, Computations::CompExprPtr carried) {
    // Takes the number from the same counter as the resolved form, so a Compose resolved in both
    // ways uses two numbers of the one compose series.
    const std::size_t i = Index(block);
    auto space = std::make_shared<Computations::DependentSpace>(
        unit.SpacePtr(), Name(blocks[i], Detail::Next(counters[i])));
    CompUnit& value = Allocate(*space, "(value)");
    unit.Inputs().Add(value);
    // The twin belongs to the new value unit, so the unit must be allocated before the expression
    // that refers to it can be made.
    CompUnit* twin = value.Initial();
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(carried)));
    return CompTerm::New<ReferenceTerm>(&value);
}

}  // namespace

// ---- blocks ---------------------------------------------------------------------------------

BlockTerm::BlockTerm(Key, BlockKind block, CompTermList operands,
                     std::optional<std::string> attribute)
    : block_(block), operands_(std::move(operands)), attribute_(std::move(attribute)) {
    // Tests the member, since the parameter has already been moved from. Later code indexes
    // operands_ directly, as ResolveChainBlock does with operands_[1], and relies on this count.
    if (operands_.size() != blocks[Index(block)].arity)
        throw Base::ArgumentException("The " + ClassName() + " has another number of operands");
}

CompTermPtr BlockTerm::Make(BlockKind block, CompTermList operands,
                            std::optional<std::string> attribute) {
    return New<BlockTerm>(block, std::move(operands), std::move(attribute));
}

// Gives a shared null pointer for a position past the end, so a caller can ask for Operand(1) of
// an Advance, which has one operand, and test the result. The static object lets the method return
// a reference in that case too.
const CompTermPtr& BlockTerm::Operand(std::size_t i) const {
    static const CompTermPtr none;
    return i < operands_.size() ? operands_[i] : none;
}

std::string BlockTerm::ClassName() const {
    return blocks[Index(block_)].className;
}

// Works from the parts of a block and not from a term, so the operand list need not have passed
// the constructor's count check. The spacing before the parenthesis differs between kinds and is
// part of the text.
std::string BlockTerm::Text(BlockKind block, const CompTermList& o,
                            const std::optional<std::string>& attribute) {
    // A missing position prints as nothing, so an Advance with an empty list gives "Block.advance
    // ()".
    auto op = [&](std::size_t i) { return i < o.size() ? TextOf(o[i]) : std::string(); };
    const std::string a = attribute.value_or("");
    switch (block) {
        case BlockKind::Advance:
            return "Block.advance (" + op(0) + ")";
        case BlockKind::Assemble:
            return "Block.assemble(" + op(0) + ")";
        case BlockKind::Assign:
            return "Block.assign (transact." + a + " <- " + op(0) + ")";
        case BlockKind::AssignReference:
            return "Block.assign (ref(" + op(0) + ") <- " + op(1) + ")";
        case BlockKind::Await:
            // The presence of the attribute selects the form, not its content: an attribute that
            // is set but empty still prints the assignment form.
            if (attribute) return "Block.await (transact." + a + " <- " + op(0) + ")";
            return "Block.await (" + op(0) + ")";
        case BlockKind::Compose:
            return op(0) + " >>> " + op(1);
        case BlockKind::Depart:
            return "Block.depart(" + op(0) + ", " + op(1) + ")";
        case BlockKind::Enter:
            return "Block.enter(" + op(0) + ", " + op(1) + ")";
        case BlockKind::Gather:
            return "Block.gather(" + op(0) + ")";
        case BlockKind::Identity:
            return "Block.identity";
        case BlockKind::Leave:
            return "Block.leave(" + op(0) + ", " + op(1) + ")";
        case BlockKind::Link:
            return "Block.link(" + op(0) + ")";
        case BlockKind::LinkByPriority:
            return "Block.linkByPriority(" + op(0) + ", " + op(1) + ")";
        case BlockKind::MatchChain:
            return "Block.matchChain(" + op(0) + ")";
        case BlockKind::Preempt: {
            std::string out =
                "Block.preempt(" + op(0) + ", priorityMode=" + op(1) + ", removalMode=" + op(2);
            // The transfer part needs a non-null fourth operand; the attribute is printed only
            // inside this part, so without a target it does not show.
            if (o.size() > 3 && o[3]) out += ", transfer(" + op(3) + ") via transact." + a;
            return out + ")";
        }
        case BlockKind::Priority:
            return "Block.priority(" + op(0) + ")";
        case BlockKind::Release:
            return "Block.release(" + op(0) + ")";
        case BlockKind::Return:
            return "Block.return(" + op(0) + ")";
        case BlockKind::Run:
            return "Block.run (" + op(0) + ", " + op(1) + ")";
        case BlockKind::Seize:
            return "Block.seize(" + op(0) + ")";
        case BlockKind::Select:
            return "Block.select (if " + op(0) + " then " + op(1) + " else " + op(2) + ")";
        case BlockKind::Split:
            return "Block.split(" + op(0) + ", " + op(1) + ")";
        case BlockKind::Terminate:
            return "Block.terminate";
        case BlockKind::Transfer:
            return "Block.transfer (" + op(0) + ")";
        case BlockKind::Unlink:
            return "Block.unlink(" + op(0) + ", transfer(" + op(1) + "))";
        case BlockKind::UnlinkByPredicate:
            return "Block.unlink(" + op(0) + ", transfer(" + op(1) + ") if " + op(2) + ")";
        case BlockKind::UnlinkN:
            return "Block.unlinkN(" + op(0) + ", transfer(" + op(1) + "), " + op(2) + ")";
        case BlockKind::Queue:
            return "Block.queue(" + op(0) + ", " + op(1) + ")";
    }
    // The switch has no default, so this is reached for a kind value outside the enum.
    throw Base::InvalidOperationException();
}

std::string BlockTerm::ToString() const {
    return Text(block_, operands_, attribute_);
}

// Builds one hidden value unit for a block without a chain. The operands go into the raw
// expression as they stand; they are not resolved here.
CompTermPtr BlockTerm::GetResolvent(CompUnit& unit) const {
    const std::size_t i = Index(block_);
    const BlockInfo& info = blocks[i];
    // Must come before the name is made, because ResolveChainBlock draws its own number; drawing
    // one here as well would use up two numbers for one block.
    if (info.space == SpaceKind::Chain) return ResolveChainBlock(unit);
    const std::string name = Name(info, Detail::Next(counters[i]));
    std::shared_ptr<Computations::CompSubSpace> space;
    switch (info.space) {
        case SpaceKind::Transact:
            space = std::make_shared<Computations::TransactSpace>(unit.SpacePtr(), name);
            break;
        case SpaceKind::Delayed:
            space = std::make_shared<Computations::DelayedTransactSpace>(unit.SpacePtr(), name);
            break;
        // Stands for Dependent, as Chain has already left the method above.
        default:
            space = std::make_shared<Computations::DependentSpace>(unit.SpacePtr(), name);
            break;
    }
    CompUnit& value = Allocate(*space, "(value)");
    unit.Inputs().Add(value);
    // The two kinds without operands are given the Iterant level explicitly; for the other kinds
    // this method sets no level.
    if (block_ == BlockKind::Identity || block_ == BlockKind::Terminate)
        value.SetLevel(CompLevel::Iterant);
    value.SetRawExpr(Exprs::BlockExpr::Make(block_, operands_, attribute_));
    return New<ReferenceTerm>(&value);
}

// Builds the blocks that carry a chain as a group of units: (value) for the block itself, (block)
// for the chain checked by RequireBlockChainTerm, (entity) for a ChainEntityExpr over the same
// expression as (value), and for the unlink kinds (link-chain) and perhaps one extra unit. Only
// (value) is registered among the caller's inputs and returned; the others are tied to it through
// the Units record handed to ChainBlockExpr.
CompTermPtr BlockTerm::ResolveChainBlock(CompUnit& unit) const {
    const std::size_t i = Index(block_);
    const std::string name = Name(blocks[i], Detail::Next(counters[i]));
    using Units = Exprs::ChainBlockExpr::Units;
    Units u;
    // The wrapper makes an operand that is not a block chain type as Error in the unit that holds
    // it.
    auto require = [&](const CompTermPtr& chain) {
        return Exprs::CompExpr::New<Exprs::TermExpr>(nullptr, New<RequireBlockChainTerm>(chain));
    };
    // A null operand gives a null expression, and the callers then leave the unit without a raw
    // expression.
    auto over = [](const CompTermPtr& t) -> Computations::CompExprPtr {
        if (!t) return nullptr;
        return Exprs::CompExpr::New<Exprs::TermExpr>(nullptr, t);
    };
    // Split keeps (value) and (entity) in a transact space and puts (block) in a delayed space
    // nested inside it. Its operand 0 travels in the ChainBlockExpr itself, while the other chain
    // kinds pass null there because their operands sit in units.
    if (block_ == BlockKind::Split) {
        auto t = std::make_shared<Computations::TransactSpace>(unit.SpacePtr(), name);
        auto d = std::make_shared<Computations::DelayedSpace>(t, "(delay)");
        u.value = &Allocate(*t, "(value)");
        u.block = &Allocate(*d, "(block)");
        u.entity = &Allocate(*t, "(entity)");
        unit.Inputs().Add(*u.value);
        // The pointers in u have to be set by now, as the expression receives the record here. The
        // (entity) unit then wraps this same x, so both units describe one block.
        auto x = Exprs::CompExpr::New<Exprs::ChainBlockExpr>(block_, u, operands_[0]);
        u.block->SetRawExpr(require(operands_[1]));
        u.entity->SetRawExpr(Exprs::CompExpr::New<Exprs::ChainEntityExpr>(x));
        u.value->SetRawExpr(x);
        return New<ReferenceTerm>(u.value);
    }
    auto a = std::make_shared<Computations::DependentSpace>(unit.SpacePtr(), name);
    // This space is a sibling of the one above, not its child, so it repeats the numbered name to
    // stay distinct: "(transfer-block-3)" goes with "(transfer-block-3).(delay)". In Split the
    // delay space is nested, and a plain "(delay)" is enough.
    auto d = std::make_shared<Computations::DelayedSpace>(unit.SpacePtr(), name + ".(delay)");
    if (block_ == BlockKind::Transfer) {
        auto c = std::make_shared<Computations::CalculableTransactSpace>(d, "(transact)");
        u.value = &Allocate(*a, "(value)");
        u.block = &Allocate(*c, "(block)");
        u.entity = &Allocate(*a, "(entity)");
        unit.Inputs().Add(*u.value);
        auto x = Exprs::CompExpr::New<Exprs::ChainBlockExpr>(block_, u, nullptr);
        u.block->SetRawExpr(require(operands_[0]));
        u.entity->SetRawExpr(Exprs::CompExpr::New<Exprs::ChainEntityExpr>(x));
        u.value->SetRawExpr(x);
        return New<ReferenceTerm>(u.value);
    }
    // The three unlink blocks.
    auto t = std::make_shared<Computations::TransactSpace>(d, "(transact)");
    // Under the delay space the link chain lives in a transact space, the target block and the
    // count of UnlinkN in a calculable transact space, and the predicate in a pair space of its
    // own.
    auto c = std::make_shared<Computations::CalculableTransactSpace>(d, "(calc-transact)");
    u.value = &Allocate(*a, "(value)");
    u.linkChain = &Allocate(*t, "(link-chain)");
    u.block = &Allocate(*c, "(block)");
    // Declared outside the branch so that this reference to the space lasts until the method
    // returns, past the point where the (pred) unit gets its expression.
    std::shared_ptr<Computations::CalculableTransactPairSpace> pair;
    if (block_ == BlockKind::UnlinkByPredicate) {
        pair =
            std::make_shared<Computations::CalculableTransactPairSpace>(d, "(calc-transact-pair)");
        u.extra = &Allocate(*pair, "(pred)");
    } else if (block_ == BlockKind::UnlinkN) {
        // The count shares the space of (block), so the two units differ by name alone.
        u.extra = &Allocate(*c, "(count)");
    }
    u.entity = &Allocate(*a, "(entity)");
    unit.Inputs().Add(*u.value);
    auto x = Exprs::CompExpr::New<Exprs::ChainBlockExpr>(block_, u, nullptr);
    if (auto e = over(operands_[0])) u.linkChain->SetRawExpr(std::move(e));
    u.block->SetRawExpr(require(operands_[1]));
    u.entity->SetRawExpr(Exprs::CompExpr::New<Exprs::ChainEntityExpr>(x));
    // Guards the index as well as the unit: a plain Unlink has two operands, and operands_[2]
    // would lie past the end of its list.
    if (u.extra)
        if (auto e = over(operands_[2])) u.extra->SetRawExpr(std::move(e));
    u.value->SetRawExpr(x);
    return New<ReferenceTerm>(u.value);
}

// Follows the table: an Advance becomes an Identity term whose own row says Own, so the second
// call goes on to OwnInitial with an empty operand list. The unit is therefore numbered in the
// identity series, and the advance counter does not move.
CompTermPtr BlockTerm::GetInitial(CompUnit& unit) const {
    switch (blocks[Index(block_)].initial) {
        case InitialForm::Identity:
            if (block_ == BlockKind::Identity) break;
            return Make(BlockKind::Identity)->GetInitial(unit);
        case InitialForm::Terminate:
            return Make(BlockKind::Terminate)->GetInitial(unit);
        case InitialForm::Own:
            break;
    }
    // Reached by the kinds whose row says Own. Compose and Run have both operands wrapped in
    // InitTerm, which puts off their reading to the initial form; Identity and Terminate have none
    // to wrap.
    CompTermList initial;
    for (const auto& o : operands_) initial.push_back(New<InitTerm>(o));
    return OwnInitial(unit, block_, Exprs::BlockExpr::Make(block_, std::move(initial)));
}

// Reads the counter without advancing it. The range test is repeated here because Index throws and
// this method is noexcept; 0 marks an unknown kind, as the series start at 1.
std::int64_t BlockTerm::PeekNextNumber(BlockKind block) noexcept {
    const auto i = static_cast<std::int32_t>(block);
    if (i < 0 || static_cast<std::size_t>(i) >= blockCount) return 0;
    return counters[i].load();
}

// ---- the barrier and the chain requirement --------------------------------------------------

namespace {
// Shared by both forms of the barrier, which differ only in the expression that the callback
// builds. The callback is a plain function pointer, so the lambdas cannot capture and receive the
// chain and the new unit as arguments.
CompTermPtr Barrier(CompUnit& unit,
                    Computations::CompExprPtr (*expr)(const CompTermPtr&, CompUnit&),
                    const CompTermPtr& chain) {
    auto space = std::make_shared<Computations::AppendantSpace>(
        unit.SpacePtr(),
        "(transact-barrier-" + Base::FormatInt(Detail::Next(barrierCounter)) + ")");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    unit.Inputs().Add(value);
    // The callback runs after the allocation because the initial form needs the new unit to find
    // its initial twin.
    value.SetRawExpr(expr(chain, value));
    return CompTerm::New<ReferenceTerm>(&value);
}
}  // namespace

CompTermPtr TransactBarrierTerm::GetResolvent(CompUnit& unit) const {
    return Barrier(
        unit,
        [](const CompTermPtr& chain, CompUnit&) -> Computations::CompExprPtr {
            return Exprs::CompExpr::New<Exprs::TransactBarrierExpr>(nullptr, chain);
        },
        chain_);
}

// Puts the barrier over the initial value of the chain and carries it in a reference to the unit's
// initial twin, the same pattern as OwnInitial.
CompTermPtr TransactBarrierTerm::GetInitial(CompUnit& unit) const {
    return Barrier(
        unit,
        [](const CompTermPtr& chain, CompUnit& value) -> Computations::CompExprPtr {
            auto inner =
                Exprs::CompExpr::New<Exprs::TransactBarrierExpr>(nullptr, New<InitTerm>(chain));
            return Exprs::CompExpr::New<Exprs::ReferenceExpr>(value.Initial(), std::move(inner));
        },
        chain_);
}

std::int64_t TransactBarrierTerm::PeekNextNumber() noexcept {
    return barrierCounter.load();
}

CompTermPtr RequireBlockChainTerm::GetInitial(CompUnit& unit) const {
    return New<RequireBlockChainTerm>(chain_->GetInitial(unit));
}
CompTermPtr RequireBlockChainTerm::GetResolvent(CompUnit& unit) const {
    return New<RequireBlockChainTerm>(chain_->GetResolvent(unit));
}
// The check of this term: a block chain type passes through unchanged, and anything else becomes
// the Error type. The dimension is undefined in both cases. Translation and evaluation forward to
// the chain and do not repeat the test.
CompSignal RequireBlockChainTerm::GetSignal() const {
    const auto type = chain_->GetSignal().Type;
    if (Types::CompType::IsBlockChain(type.get())) return Undefined(type);
    return Undefined(Types::InstructionType::Error());
}
TranslationSim RequireBlockChainTerm::GetTranslation(const TranslationLookup& map) const {
    return chain_->GetTranslation(map);
}

namespace {
// Passes the chain's code through unchanged; the requirement has its effect in typing and adds
// nothing to the generated code.
class RequireEvaluator final : public Generators::BlockEvaluator {
public:
    explicit RequireEvaluator(Generators::CompEvaluatorPtr chain)
        : chain_(Generators::Cast<Generators::BlockEvaluator>(chain)) {}
    Generators::CodeExpressionPtr EvaluateBlock() const override { return chain_->EvaluateBlock(); }

private:
    std::shared_ptr<const Generators::BlockEvaluator> chain_;
};

// Adapts a signal or stream evaluator to a generator block. The constructor fills one of the two
// pointers according to bySignal_, and EvaluateGeneratorBlock dereferences that same one, so the
// flag and the pointer must stay in step.
class SourceEvaluator final : public Generators::GeneratorBlockEvaluator {
public:
    SourceEvaluator(bool bySignal, Generators::CompEvaluatorPtr source) : bySignal_(bySignal) {
        if (bySignal)
            signal_ = Generators::Cast<Generators::SignalEvaluator>(source);
        else
            stream_ = Generators::Cast<Generators::StreamEvaluator>(source);
    }
    Generators::CodeExpressionPtr EvaluateGeneratorBlock() const override {
        return bySignal_
                   ? Generators::SignalGeneratorBlockGenerator::EvaluateGeneratorBlock(*signal_)
                   : Generators::StreamGeneratorBlockGenerator::EvaluateGeneratorBlock(*stream_);
    }

private:
    bool bySignal_;
    std::shared_ptr<const Generators::SignalEvaluator> signal_;
    std::shared_ptr<const Generators::StreamEvaluator> stream_;
};
}  // namespace

Generators::CompEvaluatorPtr RequireBlockChainTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    // A null index asks for the plain evaluator; otherwise the chain is evaluated under the given
    // subscripts.
    return std::make_shared<RequireEvaluator>(index ? chain_->GetEvaluator(*index)
                                                    : chain_->GetEvaluator());
}

// ---- generator blocks ----------------------------------------------------------------------

std::string SourceGeneratorBlockTerm::ClassName() const {
    return bySignal_ ? "SignalGeneratorBlockTerm" : "StreamGeneratorBlockTerm";
}
// Resolves the source and wraps it again with the same flag. No unit or number is made here,
// unlike in the blocks above.
CompTermPtr SourceGeneratorBlockTerm::GetInitial(CompUnit& unit) const {
    return New<SourceGeneratorBlockTerm>(bySignal_, source_->GetInitial(unit));
}
CompTermPtr SourceGeneratorBlockTerm::GetResolvent(CompUnit& unit) const {
    return New<SourceGeneratorBlockTerm>(bySignal_, source_->GetResolvent(unit));
}
// Accepts a source of the flagged kind whose parameter is generic or the dictionary one, and gives
// the matching generator block type. A stream in the signal form, or another parameter, ends in
// the Error type.
CompSignal SourceGeneratorBlockTerm::GetSignal() const {
    const auto type = source_->GetSignal().Type;
    const bool kind =
        bySignal_ ? Types::CompType::IsSignal(type.get()) : Types::CompType::IsStream(type.get());
    if (kind) {
        // Read after the kind test, so the type is known to be a signal or a stream.
        const auto* p = type->Parameter();
        if (Types::CompTypeParameter::IsGeneric(p))
            return Undefined(Types::CompType::GenericGeneratorBlock());
        // Compares addresses, which relies on Dictionary() handing out one shared parameter
        // object.
        if (p == Types::CompTypeParameter::Dictionary())
            return Undefined(Types::CompType::DictionaryGeneratorBlock());
    }
    return Undefined(Types::InstructionType::Error());
}
TranslationSim SourceGeneratorBlockTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    // Copied to a local so that the function given to Bind captures a plain bool and not this
    // term.
    const bool bySignal = bySignal_;
    return simulation.Bind(source_->GetTranslation(map), [bySignal](TranslationOption o) {
        namespace TO = Translations::TranslationOptionModule;
        return TranslationSim::From(bySignal ? TO::GeneratorBlockBySignal(o)
                                             : TO::GeneratorBlockByStream(o));
    });
}
std::string SourceGeneratorBlockTerm::ToString() const {
    return std::string(bySignal_ ? "BlockGenerator.bySignal (" : "BlockGenerator.byStream (") +
           TextOf(source_) + ")";
}
Generators::CompEvaluatorPtr SourceGeneratorBlockTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    return std::make_shared<SourceEvaluator>(
        bySignal_, index ? source_->GetEvaluator(*index) : source_->GetEvaluator());
}

}  // namespace Corvanta::Lang::Terms
