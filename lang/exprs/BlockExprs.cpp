/*
 * Types process blocks, translates them into simulation options, and evaluates them into generated
 * code expressions. BlockExpr works from operand terms; ChainBlockExpr works from hidden units and
 * defers its target chain. For both, switches over the block kind choose the rules for operands,
 * and these switches read operands by position, so a changed operand order has to be carried
 * through the type, translation and evaluator code together. A BlockExpr starts without a unit and
 * gets one when it is resolved, and ToLangTerm then uses that unit to tell an initial twin from an
 * ordinary block.
 */
#include "lang/exprs/BlockExprs.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/OperandTranslations.h"
#include "lang/generators/BlockGenerators.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/BlockBuiltins.h"
#include "translation/builtins/StreamBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace BC = Generators::BlockCode;
namespace TO = Translations::TranslationOptionModule;
namespace Types = Computations::Types;
using Computations::CompDimension;
using Simulation::Zelmora::SimulationWorkflow::simulation;
using Terms::BlockTerm;
using Terms::CompTerm;
using Terms::CompTermList;
using Translations::TranslationOption;
using Types::CompType;
using Types::CompTypeParameter;
using Types::CompTypePtr;

namespace {

using Options = std::vector<TranslationOption>;

// Every signal built in this code, for a block, an action, an entity or an error, carries the
// undefined dimension; only the type tells them apart.
CompSignal Undefined(const CompTypePtr& type) {
    return CompSignal(type, CompDimension::Undefined());
}
// Ill-typed operands are reported as this type inside the signal, not by an exception, so
// GetSignal can still return for a badly typed block.
const CompTypePtr& Error() {
    return Types::InstructionType::Error();
}
// True for a unit that is its own initial, whose expression ToLangTerm writes in the initial form.
// A null unit, as BlockExpr::Make leaves it, counts as no twin, so an unresolved expression takes
// the ordinary path.
bool IsOwnTwin(const CompUnit* unit) {
    return unit != nullptr && unit->InitialOrNull() == unit;
}
void Require(bool condition) {
    if (!condition) throw Base::InvalidOperationException();
}

// The transact parameter of a type: 'G' generic, 'D' dictionary, 0 other.
char ParameterOf(const CompType* t) {
    const CompTypeParameter* p = t ? t->Parameter() : nullptr;
    if (CompTypeParameter::IsGeneric(p)) return 'G';
    if (p == CompTypeParameter::Dictionary()) return 'D';
    return 0;
}

// A null term gives a null type. Optional operands, such as the fourth of a preempt block, rely on
// this.
const CompType* TypeOf(const CompTermPtr& t) {
    return t ? t->GetSignal().Type.get() : nullptr;
}

bool IsNumber(const CompType* t) {
    return CompType::IsScalar(t);
}

// The value kind of a reference's element or of a value: 0 number,
// 1..4 the four statistics, -1 other.
int ValueKind(const CompType* t) {
    // All scalars share kind 0, so an integer reference accepts any scalar value; ReferenceValue
    // later picks the integer or double code. The statistics keep separate kinds because no
    // conversion is made between them.
    if (CompType::IsScalar(t)) return 0;
    if (CompType::IsIntegerSamplingStats(t)) return 1;
    if (CompType::IsDoubleSamplingStats(t)) return 2;
    if (CompType::IsIntegerTimingStats(t)) return 3;
    if (CompType::IsDoubleTimingStats(t)) return 4;
    return -1;
}

// Null when the type is not a reference computation, which includes a null type, since
// dynamic_cast of null gives null.
const CompType* ReferenceElement(const CompType* t) {
    const auto* r = dynamic_cast<const Types::ReferenceComputationType*>(t);
    return r ? r->Value().get() : nullptr;
}

// Derives the block's type from its operands alone. The list must hold every position that its
// kind reads, with null standing for an absent optional operand, because the positions are indexed
// without a size check. Bad operand types give the error type, but a kind with no case here, such
// as the split or transfer kinds, throws.
CompTypePtr BlockType(const CompTermList& o, BlockKind block) {
    const auto dictionaryBlock = CompType::DictionaryBlock();
    auto t = [&](std::size_t i) { return TypeOf(o[i]); };
    // A facility needs a generic or dictionary parameter as well as the right type: ParameterOf
    // gives 0 for anything else, which makes the whole test false.
    auto facility = [&](std::size_t i) { return CompType::IsFacility(t(i)) && ParameterOf(t(i)); };
    auto linkChain = [&](std::size_t i) {
        return CompType::IsLinkChain(t(i)) && ParameterOf(t(i));
    };
    switch (block) {
        case BlockKind::Advance:
        case BlockKind::Assemble:
        case BlockKind::Assign:
        case BlockKind::Gather:
        case BlockKind::Priority:
            return IsNumber(t(0)) ? dictionaryBlock : Error();
        case BlockKind::AssignReference: {
            // An unknown element has kind -1, and so has an unknown value. Without the test e >= 0
            // the two would compare equal and pass. For instance, an integer sampling statistic
            // (1) assigned to a reference to a double one (2) is an error, while 1 to 1 is
            // accepted.
            const int e = ValueKind(ReferenceElement(t(0)));
            const bool ok =
                CompType::IsReferenceComputation(t(0)) && e >= 0 && e == ValueKind(t(1));
            return ok ? dictionaryBlock : Error();
        }
        case BlockKind::Await:
            return CompType::IsSignal(t(0)) ? dictionaryBlock : Error();
        case BlockKind::Compose: {
            const CompType* a = t(0);
            const CompType* b = t(1);
            const char pa = ParameterOf(a), pb = ParameterOf(b);
            // The first operand has to be a block and not a chain, and both operands need a known
            // transact parameter.
            if (!CompType::IsBlock(a) || !pa || !pb) return Error();
            // Dictionary wins over generic: a generic block followed by a dictionary block is a
            // dictionary block, and only two generic operands keep the result generic. The second
            // operand alone decides whether the result is a block or a chain.
            const bool generic = pa == 'G' && pb == 'G';
            if (CompType::IsBlock(b))
                return generic ? CompType::GenericBlock() : CompType::DictionaryBlock();
            if (CompType::IsBlockChain(b))
                return generic ? CompType::GenericBlockChain() : CompType::DictionaryBlockChain();
            return Error();
        }
        case BlockKind::Depart:
        case BlockKind::Queue:
            return CompType::IsQueue(t(0)) && IsNumber(t(1)) ? CompType::GenericBlock() : Error();
        case BlockKind::Enter:
        case BlockKind::Leave:
            return CompType::IsStorage(t(0)) && IsNumber(t(1)) ? CompType::GenericBlock() : Error();
        // Identity is generic, so composing it with a generic block leaves the result generic.
        case BlockKind::Identity:
            return CompType::GenericBlock();
        case BlockKind::Link:
            return linkChain(0) ? CompType::DictionaryBlockChain() : Error();
        case BlockKind::LinkByPriority:
            return linkChain(0) && IsNumber(t(1)) ? CompType::DictionaryBlockChain() : Error();
        case BlockKind::MatchChain:
            return CompType::IsMatchChain(t(0)) ? dictionaryBlock : Error();
        case BlockKind::Preempt: {
            // The fourth operand is the chain for the preempted transact and may be null. Its slot
            // must still exist in the list, since o[3] is read whenever the first three operands
            // pass.
            const bool ok = facility(0) && IsNumber(t(1)) && IsNumber(t(2)) &&
                            (!o[3] || CompType::IsBlockChain(t(3)));
            return ok ? dictionaryBlock : Error();
        }
        case BlockKind::Release:
        case BlockKind::Return:
        case BlockKind::Seize:
            return facility(0) ? dictionaryBlock : Error();
        // The one kind here that yields an action and not a block or a chain. Its evaluator
        // therefore answers EvaluateAction, and EvaluateBlock throws for it.
        case BlockKind::Run: {
            const bool ok = CompType::IsGeneratorBlock(t(0)) && ParameterOf(t(0)) &&
                            CompType::IsBlockChain(t(1)) && ParameterOf(t(1));
            return ok ? CompType::Action() : Error();
        }
        // The result is a dictionary chain whatever the parameters of the two chains are.
        case BlockKind::Select: {
            const bool ok =
                IsNumber(t(0)) && CompType::IsBlockChain(t(1)) && CompType::IsBlockChain(t(2));
            return ok ? CompType::DictionaryBlockChain() : Error();
        }
        case BlockKind::Terminate:
            return CompType::GenericBlockChain();
        default:
            throw Base::InvalidOperationException();
    }
}

// Builds the option for one block from operand options that have already been computed. The caller
// has removed null operands, so indexes here count only those present. Select has no case, because
// GetTranslation handles it before it would reach this call.
TranslationOption Apply(BlockKind block, const Options& o, const std::optional<std::string>& a) {
    switch (block) {
        case BlockKind::Advance:
            return TO::AdvanceBlock(o[0]);
        case BlockKind::Assemble:
            return TO::AssembleBlock(o[0]);
        case BlockKind::Assign:
            return TO::AssignmentBlock(a.value_or(""), o[0]);
        case BlockKind::AssignReference:
            return TO::AssignmentReferenceComputationBlock(o[0], o[1]);
        case BlockKind::Await:
            // The presence of the attribute chooses the block: with it the signal's value is
            // assigned, without it the block only waits.
            return a ? TO::AwaitAssignBlock(*a, o[0]) : TO::AwaitBlock(o[0]);
        case BlockKind::Compose:
            return TO::ComposeBlock(o[0], o[1]);
        case BlockKind::Depart:
            return TO::DepartBlock(o[0], o[1]);
        case BlockKind::Enter:
            return TO::EnterBlock(o[0], o[1]);
        case BlockKind::Gather:
            return TO::GatherBlock(o[0]);
        case BlockKind::Identity:
            return TO::IdentityBlock();
        case BlockKind::Leave:
            return TO::LeaveBlock(o[0], o[1]);
        case BlockKind::Link:
            return TO::LinkBlock(o[0]);
        case BlockKind::LinkByPriority:
            return TO::LinkBlockByPriority(o[0], o[1]);
        case BlockKind::MatchChain:
            return TO::MatchChainBlock(o[0]);
        case BlockKind::Preempt:
            // The size tells the two forms apart, as null operands were dropped. Operands
            // (facility, a, b, null) arrive as 3 options and take the plain form; with a chain in
            // the fourth place there are 4 and the transfer form is used.
            if (o.size() > 3)
                return TO::PreemptBlockViaTransfer(o[0], o[1], o[2], o[3], a.value_or(""));
            return TO::PreemptBlock(o[0], o[1], o[2]);
        case BlockKind::Priority:
            return TO::PriorityBlock(o[0]);
        case BlockKind::Release:
            return TO::ReleaseBlock(o[0]);
        case BlockKind::Return:
            return TO::ReturnBlock(o[0]);
        case BlockKind::Run:
            return TO::RunGeneratorBlock(o[0], o[1]);
        case BlockKind::Seize:
            return TO::SeizeBlock(o[0]);
        case BlockKind::Terminate:
            return TO::TerminateBlock();
        case BlockKind::Queue:
            return TO::QueueBlock(o[0], o[1]);
        default:
            throw Base::InvalidOperationException();
    }
}

// The kinds whose type is always a chain when well typed; they need a chain as their initial form
// too. Compose can also be a chain but is absent, because GetInitial rebuilds it from its
// operands. A new chain kind in BlockType belongs here as well.
bool HasTerminateInitial(BlockKind b) {
    return b == BlockKind::Link || b == BlockKind::LinkByPriority || b == BlockKind::Select ||
           b == BlockKind::Terminate;
}

// A null index asks for the plain evaluator, a non-null one for the evaluator at that index. The
// term itself must not be null, so callers test optional operands first.
G::CompEvaluatorPtr EvaluatorOf(const CompTermPtr& t, const CodeExpressionList* index) {
    return index ? t->GetEvaluator(*index) : t->GetEvaluator();
}

// The value of an assignment to a reference, by the reference's element.
CodeExpressionPtr ReferenceValue(const CompType* element, const G::CompEvaluator& value) {
    // The integer test comes before the scalar test, so an integer element gets integer code and
    // every other scalar gets double code. The element decides, not the value: a double assigned
    // to an integer reference is evaluated as an integer.
    if (CompType::IsInteger(element)) return G::As<G::ScalarEvaluator>(value).EvaluateInteger();
    if (CompType::IsScalar(element)) return G::As<G::ScalarEvaluator>(value).EvaluateDouble();
    if (CompType::IsIntegerSamplingStats(element))
        return G::As<G::IntegerSamplingStatsEvaluator>(value).EvaluateIntegerSamplingStats();
    if (CompType::IsDoubleSamplingStats(element))
        return G::As<G::DoubleSamplingStatsEvaluator>(value).EvaluateDoubleSamplingStats();
    if (CompType::IsIntegerTimingStats(element))
        return G::As<G::IntegerTimingStatsEvaluator>(value).EvaluateIntegerTimingStats();
    if (CompType::IsDoubleTimingStats(element))
        return G::As<G::DoubleTimingStatsEvaluator>(value).EvaluateDoubleTimingStats();
    throw Base::InvalidOperationException();
}

// The evaluator of a block: the operands' evaluators, cast to what the
// block needs when it is made.
class BlockEvaluatorImpl final : public G::BlockEvaluator, public G::ActionEvaluator {
public:
    // Builds all operand evaluators at once and checks their interfaces here, so that an operand
    // of the wrong sort shows when the evaluator is made and not when code is asked for. The index
    // pointer is used only during construction and is not kept.
    BlockEvaluatorImpl(const BlockExpr& e, const CodeExpressionList* index)
        : block_(e.Block()), attribute_(e.Attribute()) {
        const auto& o = e.Operands();
        // Null operands keep their slot here, unlike in GetTranslation, so positions match the
        // expression's operand list and an optional operand is found by testing its slot for null.
        for (const auto& t : o) operands_.push_back(t ? EvaluatorOf(t, index) : nullptr);
        // The result of the cast is dropped; the call serves as the check alone. The evaluation
        // methods cast again through G::As.
        auto cast = [&]<class I>(std::size_t i) { G::Cast<I>(operands_[i]); };
        switch (block_) {
            case BlockKind::Advance:
            case BlockKind::Assemble:
            case BlockKind::Assign:
            case BlockKind::Gather:
            case BlockKind::Priority:
                cast.template operator()<G::ScalarEvaluator>(0);
                break;
            case BlockKind::AssignReference:
                // Only the reference is checked here. The interface the value needs depends on the
                // element type, so ReferenceValue casts it when the code is evaluated.
                cast.template operator()<G::ReferenceComputationEvaluator>(0);
                element_ = ReferenceElement(TypeOf(o[0]));
                break;
            case BlockKind::Await:
                cast.template operator()<G::SignalEvaluator>(0);
                break;
            case BlockKind::Compose:
                cast.template operator()<G::BlockEvaluator>(0);
                cast.template operator()<G::BlockEvaluator>(1);
                break;
            case BlockKind::Depart:
            case BlockKind::Queue:
                cast.template operator()<G::QueueEvaluator>(0);
                cast.template operator()<G::ScalarEvaluator>(1);
                break;
            case BlockKind::Enter:
            case BlockKind::Leave:
                cast.template operator()<G::StorageEvaluator>(0);
                cast.template operator()<G::ScalarEvaluator>(1);
                break;
            case BlockKind::Link:
                cast.template operator()<G::LinkChainEvaluator>(0);
                break;
            case BlockKind::LinkByPriority:
                cast.template operator()<G::LinkChainEvaluator>(0);
                cast.template operator()<G::ScalarEvaluator>(1);
                break;
            case BlockKind::MatchChain:
                cast.template operator()<G::MatchChainEvaluator>(0);
                break;
            case BlockKind::Preempt:
                cast.template operator()<G::FacilityEvaluator>(0);
                cast.template operator()<G::ScalarEvaluator>(1);
                cast.template operator()<G::ScalarEvaluator>(2);
                // The chain is optional, so a null slot is left unchecked; EvaluateBlock makes the
                // same test.
                if (operands_[3]) cast.template operator()<G::BlockEvaluator>(3);
                break;
            case BlockKind::Release:
            case BlockKind::Return:
            case BlockKind::Seize:
                cast.template operator()<G::FacilityEvaluator>(0);
                break;
            case BlockKind::Run:
                cast.template operator()<G::GeneratorBlockEvaluator>(0);
                cast.template operator()<G::BlockEvaluator>(1);
                break;
            case BlockKind::Select:
                cast.template operator()<G::ScalarEvaluator>(0);
                cast.template operator()<G::BlockEvaluator>(1);
                cast.template operator()<G::BlockEvaluator>(2);
                break;
            // Identity and terminate have no operands to check. A kind that this class cannot
            // evaluate also passes here and throws in EvaluateBlock.
            default:
                break;
        }
    }

    // Evaluates the operands into code and combines them into the block's code. BlockType accepts
    // any scalar for a number, so this switch settles which representation is used: the advance
    // and assign operands are evaluated as doubles, counts such as the one for gather as integers,
    // and the preempt and select flags as booleans.
    CodeExpressionPtr EvaluateBlock() const override {
        const std::string a = attribute_.value_or("");
        switch (block_) {
            case BlockKind::Advance:
                return BC::Advance(Scalar(0).EvaluateDouble());
            case BlockKind::Assemble:
                return BC::Assemble(Scalar(0).EvaluateInteger());
            case BlockKind::Assign:
                return BC::Assign(a, Scalar(0).EvaluateDouble());
            case BlockKind::AssignReference:
                return BC::AssignReference(G::As<G::ReferenceComputationEvaluator>(*operands_[0])
                                               .EvaluateReferenceComputationRef(),
                                           ReferenceValue(element_, *operands_[1]));
            case BlockKind::Await: {
                auto signal = G::As<G::SignalEvaluator>(*operands_[0]).EvaluateSignal();
                // The same choice as in Apply: both must test whether the attribute is present, or
                // the translated model and the generated code would wait in different ways.
                return attribute_ ? BC::AwaitAssign(a, std::move(signal))
                                  : BC::Await(std::move(signal));
            }
            case BlockKind::Compose:
                return BC::Compose(Block(0), Block(1));
            case BlockKind::Depart:
                return BC::Depart(Queue(0), Scalar(1).EvaluateInteger());
            case BlockKind::Queue:
                return BC::Queue(Queue(0), Scalar(1).EvaluateInteger());
            case BlockKind::Enter:
                return BC::Enter(Storage(0), Scalar(1).EvaluateInteger());
            case BlockKind::Leave:
                return BC::Leave(Storage(0), Scalar(1).EvaluateInteger());
            case BlockKind::Gather:
                return BC::Gather(Scalar(0).EvaluateInteger());
            case BlockKind::Identity:
                return BC::Identity();
            case BlockKind::Link:
                return BC::Link(LinkChain(0));
            case BlockKind::LinkByPriority:
                return BC::LinkByPriority(LinkChain(0), Scalar(1).EvaluateDouble());
            case BlockKind::MatchChain:
                return BC::MatchChain(
                    G::As<G::MatchChainEvaluator>(*operands_[0]).EvaluateMatchChainRef());
            case BlockKind::Preempt:
                // Tests the slot, not the number of operands, because null operands are kept in
                // this list. The outcome has to match the size test in Apply.
                if (operands_[3])
                    return BC::PreemptViaTransfer(Facility(0), Scalar(1).EvaluateBoolean(),
                                                  Scalar(2).EvaluateBoolean(), Block(3), a);
                return BC::Preempt(Facility(0), Scalar(1).EvaluateBoolean(),
                                   Scalar(2).EvaluateBoolean());
            case BlockKind::Priority:
                return BC::Priority(Scalar(0).EvaluateInteger());
            case BlockKind::Release:
                return BC::Release(Facility(0));
            case BlockKind::Return:
                return BC::Return(Facility(0));
            case BlockKind::Seize:
                return BC::Seize(Facility(0));
            case BlockKind::Select:
                return BC::Select(Scalar(0).EvaluateBoolean(), Block(1), Block(2));
            case BlockKind::Terminate:
                return BC::Terminate();
            // Run ends here, since its code is an action and comes from EvaluateAction.
            default:
                throw Base::InvalidOperationException();
        }
    }

    // The class implements the action interface for every block kind, so having the interface
    // proves nothing about the kind. The check throws for all kinds but run.
    CodeExpressionPtr EvaluateAction() const override {
        Require(block_ == BlockKind::Run);
        return BC::RunAction(
            G::As<G::GeneratorBlockEvaluator>(*operands_[0]).EvaluateGeneratorBlock(), Block(1));
    }

private:
    // This and the helpers below dereference the slot without a null test. They may be used only
    // for operands that the kind requires or that were tested before.
    const G::ScalarEvaluator& Scalar(std::size_t i) const {
        return G::As<G::ScalarEvaluator>(*operands_[i]);
    }
    CodeExpressionPtr Block(std::size_t i) const {
        return G::As<G::BlockEvaluator>(*operands_[i]).EvaluateBlock();
    }
    CodeExpressionPtr Queue(std::size_t i) const {
        return G::As<G::QueueEvaluator>(*operands_[i]).EvaluateQueueRef();
    }
    CodeExpressionPtr Storage(std::size_t i) const {
        return G::As<G::StorageEvaluator>(*operands_[i]).EvaluateStorageRef();
    }
    CodeExpressionPtr Facility(std::size_t i) const {
        return G::As<G::FacilityEvaluator>(*operands_[i]).EvaluateFacilityRef();
    }
    CodeExpressionPtr LinkChain(std::size_t i) const {
        return G::As<G::LinkChainEvaluator>(*operands_[i]).EvaluateLinkChainRef();
    }

    BlockKind block_;
    std::optional<std::string> attribute_;
    std::vector<G::CompEvaluatorPtr> operands_;
    // Set only for an assignment to a reference, and read only there; null for every other kind.
    const CompType* element_ = nullptr;
};

}  // namespace

// ---- blocks of one hidden space ------------------------------------------------------------

CompExprPtr BlockExpr::Make(BlockKind block, CompTermList operands,
                            std::optional<std::string> attribute) {
    return New<BlockExpr>(nullptr, block, std::move(operands), std::move(attribute));
}

// Resolves each operand against the unit and binds the new expression to it. The expression itself
// stays unchanged, and null operands stay null so that positions hold.
Computations::CompExprPtr BlockExpr::GetResolvent(CompUnit& unit) const {
    CompTermList resolved;
    for (const auto& o : operands_) resolved.push_back(o ? o->GetResolvent(unit) : nullptr);
    return New<BlockExpr>(&unit, block_, std::move(resolved), attribute_);
}

// The initial form must be of the same sort as the block, a block or a chain, so that it still
// fits where the block is used. Compose and run keep their structure and take the initial forms of
// their operands; for example, identity composed with terminate is again a chain.
Computations::CompExprPtr BlockExpr::GetInitial(CompUnit& twin) const {
    if (block_ == BlockKind::Compose || block_ == BlockKind::Run) {
        CompTermList initial;
        for (const auto& o : operands_) initial.push_back(o ? o->GetInitial(twin) : nullptr);
        return New<BlockExpr>(&twin, block_, std::move(initial), attribute_);
    }
    // Operands and attribute are dropped: a seize block becomes a bare identity, a link block a
    // bare terminate.
    const BlockKind form = HasTerminateInitial(block_) ? BlockKind::Terminate : BlockKind::Identity;
    return New<BlockExpr>(&twin, form, CompTermList{}, std::nullopt);
}

CompSignal BlockExpr::GetSignal() const {
    return Undefined(BlockType(operands_, block_));
}

// Asks every operand for its translation now, while the map is at hand, and combines the results
// when the computation runs.
TranslationSim BlockExpr::GetTranslation(const TranslationLookup& map) const {
    // Copies for the lambda below, which captures them by value and not through this, so the
    // computation does not depend on the expression still existing when it runs.
    const BlockKind block = block_;
    const auto attribute = attribute_;
    if (block == BlockKind::Select) {
        // Only the condition is bound; the chains go unrun to the block.
        TranslationSim then = operands_[1]->GetTranslation(map);
        TranslationSim otherwise = operands_[2]->GetTranslation(map);
        return simulation.Bind(
            operands_[0]->GetTranslation(map),
            [then, otherwise](TranslationOption c) { return TO::SelectBlock(c, then, otherwise); });
    }
    // Absent operands are skipped, which moves later ones down. That is harmless only while the
    // optional operand is the last one, as with preempt; a null in an earlier place would make
    // Apply read the wrong option.
    CompTermList bound;
    for (const auto& o : operands_)
        if (o) bound.push_back(o);
    return BindInOrder(bound, map, [block, attribute](const Options& o) {
        return TranslationSim::From(Apply(block, o, attribute));
    });
}

// Writes the expression back as a term. Identity and terminate come first, as they read the same
// with or without a unit and in a twin.
CompTermPtr BlockExpr::ToLangTerm() const {
    if (block_ == BlockKind::Identity) return CompTerm::IdentityBlock();
    if (block_ == BlockKind::Terminate) return CompTerm::TerminateBlock();
    // A twin must read as its initial form, so the cases below follow those of GetInitial: compose
    // and run keep their structure, the chain kinds become terminate and the others identity.
    if (IsOwnTwin(unit_)) {
        if (block_ == BlockKind::Compose || block_ == BlockKind::Run) {
            CompTermList constants;
            // The operands are wrapped as constants and the whole block in an init term, so the
            // result is marked as the initial value of a compose or run block.
            for (const auto& o : operands_)
                constants.push_back(CompTerm::New<Terms::ConstantTerm>(o));
            return CompTerm::New<Terms::InitTerm>(BlockTerm::Make(block_, std::move(constants)));
        }
        return BlockTerm::Make(HasTerminateInitial(block_) ? BlockKind::Terminate
                                                           : BlockKind::Identity);
    }
    return BlockTerm::Make(block_, operands_, attribute_);
}

std::string BlockExpr::ToString() const {
    return BlockTerm::Text(block_, operands_, attribute_);
}

CompEvaluatorPtr BlockExpr::GetEvaluator() const {
    return std::make_shared<BlockEvaluatorImpl>(*this, nullptr);
}
CompEvaluatorPtr BlockExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<BlockEvaluatorImpl>(*this, &index);
}

// ---- split, transfer and unlink ----------------------------------------------------------

namespace {

// The unit must already have an expression. An absent one throws here, before an evaluator is
// built on it.
const CompExpr& ExprOf(const CompUnit* unit) {
    CORVANTA_ASSERT(unit != nullptr);
    auto e = AsExpr(unit->Expr());
    if (!e) throw Base::InvalidOperationException();
    return *e;
}

G::CompEvaluatorPtr UnitEvaluator(const CompUnit* unit, const CodeExpressionList* index) {
    const CompExpr& e = ExprOf(unit);
    return index ? e.GetEvaluator(*index) : e.GetEvaluator();
}

const char* EntityText(BlockKind b) {
    switch (b) {
        case BlockKind::Split:
            return "(... the split block entity unit ...)";
        case BlockKind::Transfer:
            return "(... the transfer block entity unit ...)";
        case BlockKind::Unlink:
            return "(... the unlink block entity unit ...)";
        case BlockKind::UnlinkByPredicate:
            return "(... the unlink block entity unit by predicate ...)";
        default:
            return "(... the unlink-n block entity unit ...)";
    }
}

// Evaluates split, transfer and unlink blocks. The members in use depend on the kind: the chain is
// there for all, the link chain for the unlink kinds, and count_ for split and for the unlink
// kinds with an extra unit.
class ChainEvaluator final : public G::BlockEvaluator {
public:
    ChainEvaluator(const ChainBlockExpr& e, const CodeExpressionList* index) : block_(e.Block()) {
        const auto& u = e.HiddenUnits();
        chain_ = G::Cast<G::BlockEvaluator>(UnitEvaluator(u.block, index));
        if (block_ == BlockKind::Split)
            count_ = G::Cast<G::ScalarEvaluator>(EvaluatorOf(e.Count(), index));
        if (u.linkChain)
            linkChain_ = G::Cast<G::LinkChainEvaluator>(UnitEvaluator(u.linkChain, index));
        // The extra unit shares the member with the split count. It is a predicate or a count, and
        // EvaluateBlock reads it as a boolean or an integer by kind. A split must leave the extra
        // unit null, or this line would replace its count.
        if (u.extra) count_ = G::Cast<G::ScalarEvaluator>(UnitEvaluator(u.extra, index));
    }
    CodeExpressionPtr EvaluateBlock() const override {
        switch (block_) {
            case BlockKind::Split:
                return BC::Split(count_->EvaluateInteger(), chain_->EvaluateBlock());
            case BlockKind::Transfer:
                return BC::Transfer(chain_->EvaluateBlock());
            case BlockKind::Unlink:
                return BC::Unlink(linkChain_->EvaluateLinkChainRef(), chain_->EvaluateBlock());
            case BlockKind::UnlinkByPredicate:
                return BC::UnlinkByPredicate(linkChain_->EvaluateLinkChainRef(),
                                             chain_->EvaluateBlock(), count_->EvaluateBoolean());
            // The remaining kind is unlink-n, so the link chain and the count must both be set.
            default:
                return BC::UnlinkN(linkChain_->EvaluateLinkChainRef(), chain_->EvaluateBlock(),
                                   count_->EvaluateInteger());
        }
    }

private:
    BlockKind block_;
    std::shared_ptr<const G::BlockEvaluator> chain_;
    std::shared_ptr<const G::ScalarEvaluator> count_;
    std::shared_ptr<const G::LinkChainEvaluator> linkChain_;
};

}  // namespace

// Registers the hidden units with the value unit and then resolves. Running it for another unit
// would attach the hidden units to the wrong owner, hence the check before anything is added.
Computations::CompExprPtr ChainBlockExpr::GetResolvent(CompUnit& unit) const {
    if (&unit != units_.value) Base::ThrowAssertion("unit == value");
    // The target chain's unit becomes a child but not an input, whereas the entity unit is added
    // as both. The link chain and the extra unit are inputs only.
    unit.Children().Add(*units_.block);
    unit.Children().Add(*units_.entity);
    if (units_.linkChain) unit.Inputs().Add(*units_.linkChain);
    if (units_.extra) unit.Inputs().Add(*units_.extra);
    unit.Inputs().Add(*units_.entity);
    // Only a split has a term of its own left to resolve. The other kinds refer to units alone, so
    // the same expression serves as its own resolvent.
    if (block_ == BlockKind::Split)
        return New<ChainBlockExpr>(block_, units_, count_->GetResolvent(unit));
    return Self();
}

// Transfer has the type of a chain and so starts as terminate; split and the unlink kinds are
// blocks through which a transact goes on, and start as identity. The result is a BlockExpr
// without hidden units.
Computations::CompExprPtr ChainBlockExpr::GetInitial(CompUnit& twin) const {
    const BlockKind form =
        block_ == BlockKind::Transfer ? BlockKind::Terminate : BlockKind::Identity;
    return New<BlockExpr>(&twin, form, CompTermList{}, std::nullopt);
}

CompSignal ChainBlockExpr::GetSignal() const {
    const auto dictionary = CompType::DictionaryBlock();
    auto typeOf = [](const CompUnit* u) { return u ? u->Signal().Type.get() : nullptr; };
    switch (block_) {
        // Split and transfer have fixed types: neither the count nor the target chain is checked
        // here.
        case BlockKind::Split:
            return Undefined(dictionary);
        case BlockKind::Transfer:
            return Undefined(CompType::GenericBlockChain());
        default:
            break;
    }
    const CompType* chain = typeOf(units_.linkChain);
    bool ok = CompType::IsLinkChain(chain) && ParameterOf(chain);
    // A predicate may be any scalar, but the count of unlink-n must be an integer type. A double
    // extra unit therefore passes for the first and gives the error type for the second.
    if (block_ == BlockKind::UnlinkByPredicate) ok = ok && CompType::IsScalar(typeOf(units_.extra));
    if (block_ == BlockKind::UnlinkN) ok = ok && CompType::IsInteger(typeOf(units_.extra));
    return Undefined(ok ? dictionary : Error());
}

TranslationSim ChainBlockExpr::GetTranslation(const TranslationLookup& map) const {
    // The chain is run only when a transact reaches the block, so that it
    // may lead back into this block.  The map's computation of the block
    // unit is taken now (it translates nothing until it runs): the look-up
    // object need not outlive the translation that this returns.
    const TranslationSim blockUnit = map.Find(*units_.block);
    // Each call makes a fresh delayed computation around the stored one. The lambda holds its own
    // copy, so it can be passed on into the lambdas below.
    auto chain = [blockUnit] { return simulation.Delay([blockUnit] { return blockUnit; }); };
    const BlockKind block = block_;
    switch (block) {
        case BlockKind::Split:
            // The count is bound, so it is computed before the split option is made, while the
            // chain is handed over still delayed.
            return simulation.Bind(count_->GetTranslation(map), [chain](TranslationOption n) {
                return TranslationSim::From(TO::SplitBlock(n, chain()));
            });
        case BlockKind::Transfer:
            return simulation.Delay(
                [chain] { return TranslationSim::From(TO::TransferBlock(chain())); });
        default:
            break;
    }
    // The target chain is not bound with the others, so the options are numbered without it: o[0]
    // is the link chain and o[1] the predicate or count. In the term form the chain sits between
    // them. The link chain unit must be set for every kind that gets this far.
    std::vector<TranslationSim> units{map.Find(*units_.linkChain)};
    if (units_.extra) units.push_back(map.Find(*units_.extra));
    return BindInOrder(std::move(units), [block, chain](const Options& o) {
        switch (block) {
            case BlockKind::Unlink:
                return TranslationSim::From(TO::UnlinkBlock(o[0], chain()));
            case BlockKind::UnlinkByPredicate:
                return TranslationSim::From(TO::UnlinkBlockByPredicate(o[0], chain(), o[1]));
            default:
                return TranslationSim::From(TO::UnlinkBlockN(o[0], chain(), o[1]));
        }
    });
}

CompTermPtr ChainBlockExpr::ToLangTerm() const {
    // A missing unit, or one whose expression is not of this layer, gives a null term, which is
    // passed on as the operand.
    auto termOf = [](const CompUnit* u) -> CompTermPtr {
        if (!u) return nullptr;
        auto e = AsExpr(u->Expr());
        return e ? e->ToLangTerm() : nullptr;
    };
    switch (block_) {
        case BlockKind::Split:
            if (IsOwnTwin(units_.value)) return BlockTerm::Make(BlockKind::Identity);
            return BlockTerm::Make(block_, {count_, termOf(units_.block)});
        case BlockKind::Transfer:
            return BlockTerm::Make(block_, {termOf(units_.block)});
        case BlockKind::Unlink:
            return BlockTerm::Make(block_, {termOf(units_.linkChain), termOf(units_.block)});
        // Both unlink kinds with an extra unit end here, with the operands in the order link
        // chain, target chain, extra.
        default:
            return BlockTerm::Make(
                block_, {termOf(units_.linkChain), termOf(units_.block), termOf(units_.extra)});
    }
}

std::string ChainBlockExpr::ToString() const {
    // A missing value unit gives the fixed text as well, so an expression can be printed before
    // its units are complete.
    if (units_.value && units_.value->Counter() != 0) return units_.value->ToStringBuilder();
    switch (block_) {
        case BlockKind::Split:
            return "split-block..";
        case BlockKind::Transfer:
            return "transfer-block..";
        case BlockKind::Unlink:
            return "unlink-block..";
        case BlockKind::UnlinkByPredicate:
            return "unlink-block-by-predicate..";
        default:
            return "unlink-block-n..";
    }
}

CompEvaluatorPtr ChainBlockExpr::GetEvaluator() const {
    return std::make_shared<ChainEvaluator>(*this, nullptr);
}
CompEvaluatorPtr ChainBlockExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<ChainEvaluator>(*this, &index);
}

// ---- the entity unit of a chain block --------------------------------------------------------

Computations::CompExprPtr ChainEntityExpr::GetInitial(CompUnit&) const {
    throw Base::InvalidOperationException();
}
Computations::CompExprPtr ChainEntityExpr::GetResolvent(CompUnit& unit) const {
    // The unit is compared with the one recorded in the block's units. Resolving a split makes a
    // new ChainBlockExpr but copies its units, so the comparison gives the same answer with either
    // object.
    if (&unit != block_->HiddenUnits().entity) {
        switch (block_->Block()) {
            case BlockKind::Split:
                Base::ThrowAssertion("unit == split.entity");
            case BlockKind::Transfer:
                Base::ThrowAssertion("unit == transfer.entity");
            default:
                Base::ThrowAssertion("unit == unlink.entity");
        }
    }
    return Self();
}
CompSignal ChainEntityExpr::GetSignal() const {
    return Undefined(CompType::Entity());
}
// Yields the empty option without using the map, so the unit can be translated along with the
// others though it has no value of its own.
TranslationSim ChainEntityExpr::GetTranslation(const TranslationLookup&) const {
    return TranslationSim::From(TO::None());
}
CompTermPtr ChainEntityExpr::ToLangTerm() const {
    throw Base::NotSupportedException();
}
std::string ChainEntityExpr::ToString() const {
    return EntityText(block_->Block());
}

// ---- the barrier -------------------------------------------------------------------------------

Computations::CompExprPtr TransactBarrierExpr::GetResolvent(CompUnit& unit) const {
    // The barrier adds only its unit, which ToLangTerm needs to recognise a twin. Signal,
    // translation and evaluators are passed straight on from the chain.
    return New<TransactBarrierExpr>(&unit, chain_->GetResolvent(unit));
}
Computations::CompExprPtr TransactBarrierExpr::GetInitial(CompUnit& twin) const {
    return New<TransactBarrierExpr>(&twin, chain_->GetInitial(twin));
}
CompTermPtr TransactBarrierExpr::ToLangTerm() const {
    // In a twin the chain already is an initial value, so it is wrapped as a constant inside the
    // barrier and the barrier in an init term, just as BlockExpr does for compose and run.
    if (IsOwnTwin(unit_)) {
        auto barrier =
            CompTerm::New<Terms::TransactBarrierTerm>(CompTerm::New<Terms::ConstantTerm>(chain_));
        return CompTerm::New<Terms::InitTerm>(std::move(barrier));
    }
    return CompTerm::New<Terms::TransactBarrierTerm>(chain_);
}

}  // namespace Corvanta::Lang::Exprs
