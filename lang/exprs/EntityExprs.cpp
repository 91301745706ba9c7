/*
 * Turns entity creation (facilities, queues, chains, storages, reference computations) and event
 * computations (empty, merged and taken signals or streams, performed actions) into expressions
 * that yield a type signal, a run-time translation, a language term and generated C# code.
 * GetResolvent and GetInitial copy an expression onto a unit, and the steps that emit
 * declarations, initiators and validators rely on that unit being set. A switch on the kind drives
 * each result: unsuitable operand types come back from GetSignal as an error type, while an
 * impossible kind throws. Code for values goes through evaluator objects, which take an optional
 * index list, where null means no subscripts.
 */
#include "lang/exprs/EntityExprs.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/OperandTranslations.h"
#include "lang/generators/EntityGenerators.h"
#include "lang/generators/GenUnit.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/ActionBuiltins.h"
#include "translation/builtins/EntityCreationBuiltins.h"
#include "translation/builtins/StreamBuiltins.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace TO = Translations::TranslationOptionModule;
namespace Types = Computations::Types;
using Computations::CompDimension;
using Terms::CompTerm;
using Translations::TranslationOption;
using Types::CompType;
using Types::CompTypeParameter;

namespace {

// Pairs a type with the undefined dimension. All signals built here go through this helper, so
// none of them carries a concrete dimension.
CompSignal Undefined(const Types::CompTypePtr& type) {
    return CompSignal(type, CompDimension::Undefined());
}
// Reports a typing failure as a value rather than an exception, which lets GetSignal return
// normally for badly typed operands.
CompSignal ErrorSignal() {
    return Undefined(Types::InstructionType::Error());
}

// A twin is recognised by being its own initial unit. A null unit gives false, so an expression
// fresh from EventExpr::Make is treated as an ordinary one.
bool IsOwnTwin(const CompUnit* unit) {
    return unit != nullptr && unit->InitialOrNull() == unit;
}

// Demands a unit that holds an expression: a null unit trips the assertion, and content that
// AsExpr cannot convert raises the invalid operation exception.
const CompExpr& ExprOf(const CompUnit* unit) {
    CORVANTA_ASSERT(unit != nullptr);
    auto e = AsExpr(unit->Expr());
    if (!e) throw Base::InvalidOperationException();
    return *e;
}

// Hands out a borrowed pointer for type tests. Callers with an optional operand check it for null
// first, because a null unit asserts here.
const CompType* TypeOf(const CompUnit* unit) {
    CORVANTA_ASSERT(unit != nullptr);
    return unit->Signal().Type.get();
}

void Require(bool condition) {
    if (!condition) throw Base::InvalidOperationException();
}

// ---- the evaluator of an entity ---------------------------------------------------------

class EntityEvaluator final : public G::FacilityEvaluator,
                              public G::LinkChainEvaluator,
                              public G::MatchChainEvaluator,
                              public G::QueueEvaluator,
                              public G::StorageEvaluator,
                              public G::ReferenceComputationEvaluator {
public:
    // The index list is copied, so the caller's list need not outlive the evaluator. The
    // expression must already be attached to a unit, since each reference is named through that
    // unit.
    EntityEvaluator(std::shared_ptr<const CreateEntityExpr> expr, const CodeExpressionList* index)
        : expr_(std::move(expr)), hasIndex_(index != nullptr) {
        CORVANTA_ASSERT(expr_->Unit() != nullptr);
        if (index) index_ = *index;
    }
    CodeExpressionPtr EvaluateFacilityRef() const override { return Ref(EntityKind::Facility); }
    CodeExpressionPtr EvaluateFacilityInitialCount() const override {
        // Checked here as well because this method does not pass through Ref, and the class
        // implements the facility interface even when the expression creates something else.
        Require(expr_->Entity() == EntityKind::Facility);
        // The facility starts with the count of one.
        auto one = CompTerm::New<Terms::IntegerTerm>(1)->GetEvaluator();
        return G::As<G::ScalarEvaluator>(*one).EvaluateInteger();
    }
    CodeExpressionPtr EvaluateLinkChainRef() const override { return Ref(EntityKind::LinkChain); }
    CodeExpressionPtr EvaluateMatchChainRef() const override { return Ref(EntityKind::MatchChain); }
    CodeExpressionPtr EvaluateQueueRef() const override { return Ref(EntityKind::Queue); }
    CodeExpressionPtr EvaluateStorageRef() const override { return Ref(EntityKind::Storage); }
    CodeExpressionPtr EvaluateStorageCapacity() const override {
        // The kind is checked before the operand is touched. Kinds such as a queue may have no
        // operand unit, and reading one would end in the assertion of ExprOf instead of the
        // invalid operation exception.
        Require(expr_->Entity() == EntityKind::Storage);
        const auto e = Operand();
        return G::As<G::ScalarEvaluator>(*e).EvaluateInteger();
    }
    CodeExpressionPtr EvaluateReferenceComputationRef() const override {
        return Ref(EntityKind::ReferenceComputation);
    }
    CodeExpressionPtr EvaluateReferenceComputationInitialValue() const override {
        Require(expr_->Entity() == EntityKind::ReferenceComputation);
        const auto e = Operand();
        // The operand's type is passed along with its evaluator, as the evaluator alone does not
        // say which kind of value it yields.
        return G::CreateEntityGenerator::EvaluateInitialValue(TypeOf(expr_->OperandUnit()), *e);
    }

private:
    // Common path of all the reference methods. Since one class answers for every entity kind, a
    // cast to the wrong interface still succeeds, and this check is what rejects it: asking a
    // storage for its queue reference throws. With an index the result is an element reference,
    // without one it is the unit's result field.
    CodeExpressionPtr Ref(EntityKind kind) const {
        Require(expr_->Entity() == kind);
        const G::CompUnitView view(*expr_->Unit());
        if (hasIndex_) return G::CreateEntityGenerator::EvaluateRef(view, index_);
        return G::CreateEntityGenerator::GetResultField(view);
    }
    // Evaluates the operand under the same subscripts as the entity, so an indexed storage or
    // reference takes the capacity or initial value belonging to its own element.
    G::CompEvaluatorPtr Operand() const {
        const CompExpr& e = ExprOf(expr_->OperandUnit());
        return hasIndex_ ? e.GetEvaluator(index_) : e.GetEvaluator();
    }
    // Shared ownership keeps the expression alive for as long as generated code may still be
    // requested from the evaluator.
    std::shared_ptr<const CreateEntityExpr> expr_;
    // Kept apart from the list so that an empty index list remains distinct from no index at all.
    bool hasIndex_;
    CodeExpressionList index_;
};

// ---- the evaluators of the event sources ---------------------------------------------------

class EmptySignalEvaluator final : public G::SignalEvaluator {
public:
    CodeExpressionPtr EvaluateSignal() const override {
        return G::EventGenerator::EvaluateEmptySignal();
    }
};

class EmptyStreamEvaluator final : public G::StreamEvaluator {
public:
    CodeExpressionPtr EvaluateStream() const override {
        return G::EventGenerator::EvaluateEmptyStream();
    }
};

class MergeEvaluator final : public G::SignalEvaluator {
public:
    // Operands are narrowed to signal evaluators once, at construction, and their order is kept
    // for the generator.
    MergeEvaluator(G::CompEvaluatorPtr x, G::CompEvaluatorPtr y)
        : x_(G::Cast<G::SignalEvaluator>(x)), y_(G::Cast<G::SignalEvaluator>(y)) {}
    CodeExpressionPtr EvaluateSignal() const override {
        return G::EventGenerator::EvaluateMergeSignal(*x_, *y_);
    }

private:
    std::shared_ptr<const G::SignalEvaluator> x_, y_;
};

class TakeEvaluator final : public G::StreamEvaluator {
public:
    TakeEvaluator(G::CompEvaluatorPtr s, G::CompEvaluatorPtr n)
        : s_(G::Cast<G::StreamEvaluator>(s)), n_(G::Cast<G::ScalarEvaluator>(n)) {}
    CodeExpressionPtr EvaluateStream() const override {
        return G::EventGenerator::EvaluateTakeStream(*s_, *n_);
    }

private:
    std::shared_ptr<const G::StreamEvaluator> s_;
    std::shared_ptr<const G::ScalarEvaluator> n_;
};

// Answers two questions about one computation: the code of the action to perform, and the value
// left once it is performed. Callers select the side by the interface they cast to.
class DoActionEvaluator final : public G::ActionEvaluator, public G::DoActionEvaluator {
public:
    explicit DoActionEvaluator(G::CompEvaluatorPtr action)
        : action_(G::Cast<G::ActionEvaluator>(action)) {}
    CodeExpressionPtr EvaluateAction() const override { return action_->EvaluateAction(); }
    // The value of a performed action is the unit value.
    CodeExpressionPtr EvaluateDoAction() const override { return CSharp::CodeExpression::Null(); }

private:
    std::shared_ptr<const G::ActionEvaluator> action_;
};

// Chooses the overload from the pointer: null asks for the plain evaluator, and a list, even an
// empty one, asks for the indexed one.
G::CompEvaluatorPtr EvaluatorOf(const Terms::CompTermPtr& term, const CodeExpressionList* index) {
    return index ? term->GetEvaluator(*index) : term->GetEvaluator();
}

// Operands are read by position without a count check, so merge and take need two operands and
// do-action needs one. The index reaches each operand unchanged, which keeps all parts of an event
// on the same element.
G::CompEvaluatorPtr MakeEventEvaluator(const EventExpr& e, const CodeExpressionList* index) {
    const auto& o = e.Operands();
    switch (e.Event()) {
        case EventKind::EmptySignal:
            return std::make_shared<EmptySignalEvaluator>();
        case EventKind::EmptyStream:
            return std::make_shared<EmptyStreamEvaluator>();
        case EventKind::MergeSignal:
            return std::make_shared<MergeEvaluator>(EvaluatorOf(o[0], index),
                                                    EvaluatorOf(o[1], index));
        case EventKind::TakeStream:
            return std::make_shared<TakeEvaluator>(EvaluatorOf(o[0], index),
                                                   EvaluatorOf(o[1], index));
        case EventKind::DoAction:
            return std::make_shared<DoActionEvaluator>(EvaluatorOf(o[0], index));
    }
    throw Base::InvalidOperationException();
}

// The do-action's code of its action: "Invalid operation" for a unit that
// is not a do-action.
CodeExpressionPtr EvaluateReference(const EventExpr& e, const CodeExpressionList* index) {
    // A do-action over something other than an action is typed as an error by GetSignal, so it is
    // stopped here before any code is produced.
    Require(CompType::IsDoAction(TypeOf(e.Unit())));
    const auto evaluator = MakeEventEvaluator(e, index);
    // The cast picks the action side of the evaluator. The do-action side would yield only the
    // null that stands for the unit value.
    return G::As<G::ActionEvaluator>(*evaluator).EvaluateAction();
}

}  // namespace

// ---- entities
// ------------------------------------------------------------------------------------

Computations::CompExprPtr CreateEntityExpr::GetResolvent(CompUnit& unit) const {
    // Registers the operand as an input of the new unit, which records the dependency. The copy
    // then shares the same operand unit instead of resolving it again.
    if (operand_) unit.Inputs().Add(*operand_);
    return New<CreateEntityExpr>(&unit, entity_, order_, operand_);
}
// Creation is the same at the initial time as later, so the twin gets an ordinary copy that still
// points at the original operand unit, not at that operand's initial version.
Computations::CompExprPtr CreateEntityExpr::GetInitial(CompUnit& twin) const {
    return GetResolvent(twin);
}

// Maps the operand's type to a reference over a discrete item type. The integer test precedes the
// scalar one, so an integer operand gives a reference over DiscreteInteger rather than
// DiscreteDouble. Timing and sampling statistics keep their integer or double flavour. Any other
// type yields the bare error type, not a reference to it.
Types::CompTypePtr CreateEntityExpr::GetReferenceComputationType(const CompType* v) {
    auto over = [](const Types::CompTypePtr& item) -> Types::CompTypePtr {
        return std::make_shared<const Types::ReferenceComputationType>(item);
    };
    if (CompType::IsInteger(v)) return over(CompType::DiscreteInteger());
    if (CompType::IsScalar(v)) return over(CompType::DiscreteDouble());
    if (CompType::IsIntegerSamplingStats(v)) return over(CompType::DiscreteIntegerSamplingStats());
    if (CompType::IsDoubleSamplingStats(v)) return over(CompType::DiscreteDoubleSamplingStats());
    if (CompType::IsIntegerTimingStats(v)) return over(CompType::DiscreteIntegerTimingStats());
    if (CompType::IsDoubleTimingStats(v)) return over(CompType::DiscreteDoubleTimingStats());
    return Types::InstructionType::Error();
}

CompSignal CreateEntityExpr::GetSignal() const {
    switch (entity_) {
        case EntityKind::Facility:
            return Undefined(CompType::DictionaryFacility());
        case EntityKind::LinkChain:
            return Undefined(CompType::DictionaryLinkChain());
        case EntityKind::MatchChain:
            return Undefined(CompType::MatchChain());
        case EntityKind::Queue:
            return Undefined(CompType::Queue());
        case EntityKind::Storage:
            // The capacity may be any scalar here, although the evaluator later asks for it as an
            // integer. The operand must be present, because TypeOf asserts on null.
            return CompType::IsScalar(TypeOf(operand_)) ? Undefined(CompType::Storage())
                                                        : ErrorSignal();
        case EntityKind::ReferenceComputation:
            // An unsupported operand makes the helper return the error type, so the outcome equals
            // ErrorSignal() without a separate branch.
            return Undefined(GetReferenceComputationType(TypeOf(operand_)));
    }
    throw Base::InvalidOperationException();
}

TranslationSim CreateEntityExpr::GetTranslation(const TranslationLookup& map) const {
    switch (entity_) {
        case EntityKind::Facility:
            return TO::CreateFacility();
        case EntityKind::MatchChain:
            return TO::CreateMatchChain();
        case EntityKind::Queue:
            return TO::CreateQueue();
        case EntityKind::LinkChain:
            // The order number matters in this method for link chains alone. For example, 2
            // selects the SIRO chain, while 4 or a negative number throws.
            switch (order_) {
                case 0:
                    return TO::CreateLinkChainFIFO();
                case 1:
                    return TO::CreateLinkChainLIFO();
                case 2:
                    return TO::CreateLinkChainSIRO();
                case 3:
                    return TO::CreateLinkChainByPriorities();
                default:
                    throw Base::InvalidOperationException();
            }
        case EntityKind::Storage:
        case EntityKind::ReferenceComputation: {
            CORVANTA_ASSERT(operand_ != nullptr);
            const bool storage = entity_ == EntityKind::Storage;
            using Simulation::Zelmora::SimulationWorkflow::simulation;
            // The operand's translation is looked up first, and the entity is created from the
            // option it produces. The lambda captures a copy of the flag rather than this, so it
            // stays valid if the simulation runs after the method has returned.
            return simulation.Bind(map.Find(*operand_), [storage](TranslationOption o) {
                return storage ? TO::CreateStorage(o) : TO::CreateReferenceComputation(o);
            });
        }
    }
    throw Base::InvalidOperationException();
}

// The operand appears as a reference to its unit, not as an expanded copy of its expression. Kinds
// without an operand pass null on.
CompTermPtr CreateEntityExpr::ToLangTerm() const {
    CompTermPtr operand = operand_ ? CompTerm::New<Terms::ReferenceTerm>(operand_) : nullptr;
    return Terms::CreateEntityTerm::Make(entity_, order_, std::move(operand));
}

// Only the two kinds with an operand are spelled out here: an operand printed as 10 gives
// "Storage.create(10)", and a missing one gives empty parentheses. The rest borrow the text of the
// matching language term.
std::string CreateEntityExpr::ToString() const {
    switch (entity_) {
        case EntityKind::Storage:
            return "Storage.create(" + (operand_ ? operand_->ToStringBuilder() : "") + ")";
        case EntityKind::ReferenceComputation:
            return "Ref.create(" + (operand_ ? operand_->ToStringBuilder() : "") + ")";
        default:
            return Terms::CreateEntityTerm::Make(entity_, order_)->ToString();
    }
}

// Self() supplies a shared pointer to this object, so the expression can outlive the caller's own
// handle while the evaluator is in use.
CompEvaluatorPtr CreateEntityExpr::GetEvaluator() const {
    return std::make_shared<EntityEvaluator>(
        std::static_pointer_cast<const CreateEntityExpr>(Self()), nullptr);
}
CompEvaluatorPtr CreateEntityExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<EntityEvaluator>(
        std::static_pointer_cast<const CreateEntityExpr>(Self()), &index);
}

// The kind crosses to the generator as a plain number, so the numeric values of EntityKind are
// part of the agreement between the two: renumbering the enumerators affects the emitted code. The
// value type is null when there is no operand.
void CreateEntityExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const CompType* value = operand_ ? TypeOf(operand_) : nullptr;
    G::CreateEntityGenerator::AddDeclaratorTo(members, method, G::CompUnitView(*unit_),
                                              static_cast<std::int32_t>(entity_), value);
}

void CreateEntityExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const CompType* value = operand_ ? TypeOf(operand_) : nullptr;
    // Borrowed from the operand unit, and null in step with the value type above, so the generator
    // receives both or neither.
    const CompExpr* operand = operand_ ? &ExprOf(operand_) : nullptr;
    G::CreateEntityGenerator::AddInitiatorTo(statements, method, G::CompUnitView(*unit_),
                                             static_cast<std::int32_t>(entity_), order_, operand,
                                             value);
}

void CreateEntityExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::CreateEntityGenerator::InnerValidator(statements, method, G::CompUnitView(*unit_));
}

// ---- signals, streams and actions ---------------------------------------------------------

CompExprPtr EventExpr::Make(EventKind event, Terms::CompTermList operands) {
    return New<EventExpr>(nullptr, event, std::move(operands));
}

Computations::CompExprPtr EventExpr::GetResolvent(CompUnit& unit) const {
    Terms::CompTermList resolved;
    // Operand order has to survive the copy, because later steps tell source from count, and left
    // from right, by position.
    for (const auto& o : operands_) resolved.push_back(o->GetResolvent(unit));
    return New<EventExpr>(&unit, event_, std::move(resolved));
}

Computations::CompExprPtr EventExpr::GetInitial(CompUnit& twin) const {
    // Taking from a stream becomes the empty stream at the initial time, whatever the source and
    // count are. The operands are dropped without being visited, so the twin does not refer to
    // them. Other events keep their kind and take the initial form of each operand.
    if (event_ == EventKind::TakeStream)
        return New<EventExpr>(&twin, EventKind::EmptyStream, Terms::CompTermList{});
    Terms::CompTermList initial;
    for (const auto& o : operands_) initial.push_back(o->GetInitial(twin));
    return New<EventExpr>(&twin, event_, std::move(initial));
}

CompSignal EventExpr::GetSignal() const {
    switch (event_) {
        case EventKind::EmptySignal:
            return Undefined(CompType::GenericSignal());
        case EventKind::EmptyStream:
            return Undefined(CompType::GenericStream());
        case EventKind::MergeSignal: {
            // These local copies of the shared pointers keep both types alive while the raw
            // parameter pointers below are in use.
            const auto x = operands_[0]->GetSignal().Type;
            const auto y = operands_[1]->GetSignal().Type;
            // Must come before the parameters are read, since they are interpreted as signal
            // parameters only after both operands are known to be signals.
            if (!CompType::IsSignal(x.get()) || !CompType::IsSignal(y.get())) return ErrorSignal();
            const CompTypeParameter* px = x->Parameter();
            const CompTypeParameter* py = y->Parameter();
            // Dictionary wins over generic whichever side it is on: generic with generic stays
            // generic, while generic with dictionary, or dictionary with generic, gives a
            // dictionary signal. A parameter of any other sort on either side gives the error
            // signal.
            if (CompTypeParameter::IsGeneric(px)) {
                if (CompTypeParameter::IsGeneric(py)) return Undefined(CompType::GenericSignal());
                if (CompTypeParameter::IsDictionary(py))
                    return Undefined(CompType::DictionarySignal());
                return ErrorSignal();
            }
            if (CompTypeParameter::IsDictionary(px) &&
                (CompTypeParameter::IsGeneric(py) || CompTypeParameter::IsDictionary(py)))
                return Undefined(CompType::DictionarySignal());
            return ErrorSignal();
        }
        case EventKind::TakeStream: {
            const auto s = operands_[0]->GetSignal().Type;
            const auto n = operands_[1]->GetSignal().Type;
            // Returns the source's own type object, so the stream keeps its parameter after the
            // take. The count only has to be scalar.
            if (CompType::IsStream(s.get()) && CompType::IsScalar(n.get())) return Undefined(s);
            return ErrorSignal();
        }
        case EventKind::DoAction:
            return CompType::IsAction(operands_[0]->GetSignal().Type.get())
                       ? Undefined(CompType::DoAction())
                       : ErrorSignal();
    }
    throw Base::InvalidOperationException();
}

// Events without operands are wrapped directly. For the others BindInOrder hands the lambda the
// translated options by position, so o[0] and o[1] match the operand list.
TranslationSim EventExpr::GetTranslation(const TranslationLookup& map) const {
    using Options = std::vector<TranslationOption>;
    switch (event_) {
        case EventKind::EmptySignal:
            return TranslationSim::From(TO::EmptySignal());
        case EventKind::EmptyStream:
            return TranslationSim::From(TO::EmptyStream());
        case EventKind::MergeSignal:
            return BindInOrder(operands_, map, [](const Options& o) {
                return TranslationSim::From(TO::MergeSignal(o[0], o[1]));
            });
        case EventKind::TakeStream:
            return BindInOrder(operands_, map, [](const Options& o) {
                return TranslationSim::From(TO::TakeStream(o[0], o[1]));
            });
        case EventKind::DoAction:
            return BindInOrder(operands_, map, [](const Options& o) {
                return TranslationSim::From(TO::DoAction(TO::MemoAction(o[0])));
            });
    }
    throw Base::InvalidOperationException();
}

// The term depends on whether the unit is its own twin. An ordinary unit shows the event with its
// operands, a twin shows the initial-time form. A take on a twin prints as the empty stream, which
// agrees with GetInitial.
CompTermPtr EventExpr::ToLangTerm() const {
    const bool twin = IsOwnTwin(unit_);
    // Wraps each operand as a constant. It runs only when called, so ordinary units do not pay for
    // the extra terms.
    auto constants = [&] {
        Terms::CompTermList out;
        for (const auto& o : operands_) out.push_back(CompTerm::New<Terms::ConstantTerm>(o));
        return out;
    };
    switch (event_) {
        case EventKind::EmptySignal:
            return CompTerm::EmptySignal();
        case EventKind::EmptyStream:
            return CompTerm::EmptyStream();
        case EventKind::TakeStream:
            if (twin) return Terms::EventTerm::Make(EventKind::EmptyStream);
            return Terms::EventTerm::Make(event_, operands_);
        case EventKind::MergeSignal:
        case EventKind::DoAction:
            // On a twin the event is rebuilt over constant operands and enclosed in an InitTerm,
            // marking the whole as an initial value.
            if (twin)
                return CompTerm::New<Terms::InitTerm>(Terms::EventTerm::Make(event_, constants()));
            return Terms::EventTerm::Make(event_, operands_);
    }
    throw Base::InvalidOperationException();
}

// Prints the event as stored, without the twin handling of ToLangTerm, so the two can differ for
// the same unit.
std::string EventExpr::ToString() const {
    return Terms::EventTerm::Make(event_, operands_)->ToString();
}

// The resulting evaluator holds the operands' evaluators and not this expression, so unlike the
// entity case no shared pointer to it is needed.
CompEvaluatorPtr EventExpr::GetEvaluator() const {
    return MakeEventEvaluator(*this, nullptr);
}
CompEvaluatorPtr EventExpr::GetEvaluator(const CodeExpressionList& index) const {
    return MakeEventEvaluator(*this, &index);
}

void EventExpr::AddDeclaratorTo(CodeTypeMemberList& members, int) const {
    // Only a do-action owns generated members. Other events leave before the unit is checked, so
    // they are accepted here even when unattached. The initiator and validator below follow the
    // same rule.
    if (event_ != EventKind::DoAction) return;
    CORVANTA_ASSERT(unit_ != nullptr);
    G::EventGenerator::AddDoActionDeclaratorTo(members, G::CompUnitView(*unit_));
}

void EventExpr::AddInitiatorTo(CodeStatementList& statements, int) const {
    if (event_ != EventKind::DoAction) return;
    CORVANTA_ASSERT(unit_ != nullptr);
    G::EventGenerator::AddDoActionInitiatorTo(
        statements, G::CompUnitView(*unit_),
        [this](const CodeExpressionList* indices) { return EvaluateReference(*this, indices); });
}

void EventExpr::AddValidatorTo(CodeStatementList& statements, int) const {
    if (event_ != EventKind::DoAction) return;
    CORVANTA_ASSERT(unit_ != nullptr);
    G::EventGenerator::DoActionValidator(statements, G::CompUnitView(*unit_));
}

}  // namespace Corvanta::Lang::Exprs
