// The generated code of the core expressions: the evaluators of term, time
// and run expressions, and the fields and statements that they add to the
// model class of a generated application.
#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/EntityGenerators.h"
#include "lang/generators/GenUnit.h"
#include "lang/generators/ResultGenerator.h"
#include "lang/generators/ScalarGenerator.h"
#include "lang/generators/SmallGenerators.h"
#include "lang/terms/ModuleTerms.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;
using Computations::Types::CompType;
using CSharp::CodeAccess;
using CSharp::CodeStatement;
using CSharp::CodeTypeMember;
using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;

// ---- defaults -----------------------------------------------------------------------------

void CompExpr::NotGenerated() const {
    // The message carries the expression's own text, so the failure names what could not be
    // generated. The two GetEvaluator defaults below have no return statement and rely on this
    // call throwing each time.
    throw Base::NotSupportedException("The code of " + ToString() + " is not generated yet");
}
// The defaults throw rather than return null or add nothing, so an expression class that leaves
// one of them in place stops the generation as soon as that step is asked of it.
CompEvaluatorPtr CompExpr::GetEvaluator() const {
    NotGenerated();
}
CompEvaluatorPtr CompExpr::GetEvaluator(const CodeExpressionList&) const {
    NotGenerated();
}
void CompExpr::AddDeclaratorTo(CodeTypeMemberList&, int) const {
    NotGenerated();
}
void CompExpr::AddInitiatorTo(CodeStatementList&, int) const {
    NotGenerated();
}
void CompExpr::AddIteratorTo(CodeStatementList&, int, int) const {
    NotGenerated();
}
void CompExpr::AddCorrectorTo(CodeStatementList&, int) const {
    NotGenerated();
}
void CompExpr::AddValidatorTo(CodeStatementList&, int) const {
    NotGenerated();
}

// Both forms refuse, with or without an index. A caller has to sort out such an expression before
// it asks for a value.
CompEvaluatorPtr UnevaluableExpr::GetEvaluator() const {
    throw Base::NotSupportedException();
}
CompEvaluatorPtr UnevaluableExpr::GetEvaluator(const CodeExpressionList&) const {
    throw Base::NotSupportedException();
}

// From here on each generation step of a precompiled expression throws, the evaluators as well as
// the field and statement steps. Code that walks the units of a model must therefore pass over
// these expressions and not count on an empty result.
CompEvaluatorPtr PrecompiledExpr::GetEvaluator() const {
    throw Base::NotSupportedException();
}
CompEvaluatorPtr PrecompiledExpr::GetEvaluator(const CodeExpressionList&) const {
    throw Base::NotSupportedException();
}
void PrecompiledExpr::AddDeclaratorTo(CodeTypeMemberList&, int) const {
    throw Base::NotSupportedException();
}
void PrecompiledExpr::AddInitiatorTo(CodeStatementList&, int) const {
    throw Base::NotSupportedException();
}
void PrecompiledExpr::AddIteratorTo(CodeStatementList&, int, int) const {
    throw Base::NotSupportedException();
}
void PrecompiledExpr::AddCorrectorTo(CodeStatementList&, int) const {
    throw Base::NotSupportedException();
}
void PrecompiledExpr::AddValidatorTo(CodeStatementList&, int) const {
    throw Base::NotSupportedException();
}

namespace {

// The evaluable expression of a unit; InvalidOperationException while the
// unit has none.
const CompExpr& ExprOf(const CompUnit* unit) {
    // A null unit is a programming error and is asserted, while a unit whose expression is not yet
    // evaluable is a state that can be reported, so it gets an exception.
    CORVANTA_ASSERT(unit != nullptr);
    auto e = AsExpr(unit->Expr());
    if (!e) throw Base::InvalidOperationException();
    return *e;
}

// ---- types of generated fields ---------------------------------------------------------------

enum class Group { Scalar, Structural, Entity, Accumulated };

// The group decides which steps touch a cached unit. Structural types get no field at all,
// entities are declared and assigned once by the initiator, and scalars and accumulated values are
// also reassigned by the iterator and the corrector. A type that fits no group throws, so a new
// type has to be placed here before a cached unit can use it.
Group GroupOf(const CompType* t) {
    if (CompType::IsScalar(t)) return Group::Scalar;
    if (CompType::IsTable(t) || CompType::IsFunction(t) || CompType::IsRange(t) ||
        CompType::IsArray(t))
        return Group::Structural;
    // Putting a type here means its field keeps the value set at initiation, because the iterator
    // and corrector of TermExpr leave this group out.
    if (CompType::IsBlock(t) || CompType::IsBlockChain(t) || CompType::IsGeneratorBlock(t) ||
        CompType::IsStream(t) || CompType::IsSignal(t) || CompType::IsAction(t) ||
        CompType::IsDoAction(t) || CompType::IsUnit(t) || CompType::IsQueue(t) ||
        CompType::IsFacility(t) || CompType::IsStorage(t) || CompType::IsMatchChain(t) ||
        CompType::IsLinkChain(t) || CompType::IsReferenceComputation(t) ||
        CompType::IsModuleInstance(t) || CompType::IsModuleInstanceDefinition(t))
        return Group::Entity;
    // Strings share a group with the statistics because they too are assigned again while the
    // model runs, yet they do not take the separate initial value that scalars can have.
    if (CompType::IsIntegerSamplingStats(t) || CompType::IsDoubleSamplingStats(t) ||
        CompType::IsIntegerTimingStats(t) || CompType::IsDoubleTimingStats(t) ||
        CompType::IsString(t))
        return Group::Accumulated;
    throw Base::InvalidOperationException();
}

// The written forms of the runtime's and the simulation library's types.
CodeTypeReference Runtime(const char* name, std::vector<CodeTypeReference> arguments = {}) {
    // The name is appended to the namespace prefix as it stands, so nested names must be written
    // with their dots, as "Blocks.Block" is for the library below.
    return CodeTypeReference(std::string("Corvanta.Lang.Simulations.") + name,
                             std::move(arguments));
}
CodeTypeReference Library(const char* name, std::vector<CodeTypeReference> arguments = {}) {
    return CodeTypeReference(std::string("Simulation.Zelmora.") + name, std::move(arguments));
}
// This map from string to object is the type argument of both the transacts and the arrivals.
// Changing it here changes the field types of blocks, streams and signals together, which keeps
// them assignable to one another.
CodeTypeReference MapType() {
    return Runtime("Map", {CodeTypeReference::String(), CodeTypeReference::Object()});
}
CodeTypeReference TransactType() {
    return Library("Blocks.Transact", {MapType()});
}
// System.Lazy builds its value at the first access, so a field of this type can be assigned before
// the entity itself is created. A unit that reads the entity must have the same lazy type, not the
// bare entity type.
CodeTypeReference LazyOf(CodeTypeReference type) {
    return CodeTypeReference("System.Lazy", {std::move(type)});
}
// Accepts the four statistics types and throws for others. FieldType tests for the same four
// before calling, so a kind added to one must be added to the other.
CodeTypeReference StatsType(const CompType* t) {
    if (CompType::IsIntegerSamplingStats(t))
        return Library("SamplingStats", {CodeTypeReference::Int32()});
    if (CompType::IsDoubleSamplingStats(t))
        return Library("SamplingStats", {CodeTypeReference::Double()});
    if (CompType::IsIntegerTimingStats(t))
        return Library("TimingStats", {CodeTypeReference::Int32()});
    if (CompType::IsDoubleTimingStats(t))
        return Library("TimingStats", {CodeTypeReference::Double()});
    throw Base::InvalidOperationException();
}

// Gives the type of one element; the array type of an indexed unit is built around it by
// AddDeclaratorTo. The method number matters for module instances alone. Structural types match no
// test and end in the exception.
CodeTypeReference FieldType(const CompType* t, int method) {
    if (CompType::IsBoolean(t)) return CodeTypeReference::Boolean();
    if (CompType::IsInteger(t)) return CodeTypeReference::Int32();
    // This test must follow the two above it, since booleans and integers are scalars too. Placed
    // first, it would declare a boolean unit as Double.
    if (CompType::IsScalar(t)) return CodeTypeReference::Double();
    if (CompType::IsString(t)) return CodeTypeReference::String();
    // The same transact type fills both arguments of a block and of a block chain, so fields of
    // the two can be joined without a change of type.
    const auto transact = TransactType();
    if (CompType::IsBlock(t)) return Library("Blocks.Block", {transact, transact});
    if (CompType::IsBlockChain(t)) return Library("Blocks.BlockChain", {transact, transact});
    if (CompType::IsGeneratorBlock(t)) return Library("Blocks.GeneratorBlock", {transact});
    if (CompType::IsStream(t)) return Library("Stream", {Library("Arrival", {MapType()})});
    if (CompType::IsSignal(t)) return Library("Signal", {Library("Arrival", {MapType()})});
    if (CompType::IsAction(t)) return Library("Event", {Runtime("Unit")});
    // These three kinds carry no value of their own in the generated code, so one unit type serves
    // them all.
    if (CompType::IsDoAction(t) || CompType::IsUnit(t) || CompType::IsModuleInstanceDefinition(t))
        return Runtime("Unit");
    // The entity types are those of the fields that hold the entities, so
    // that a unit reading an entity can be assigned from that field.
    namespace CE = G::CreateEntityGenerator;
    // Each number selects an entity type in GetEntityType and has to agree with the predicate on
    // its own line. The second argument is null for these entities because a value type is needed
    // only by the reference computation below.
    if (CompType::IsQueue(t)) return LazyOf(CE::GetEntityType(3, nullptr));
    if (CompType::IsFacility(t)) return LazyOf(CE::GetEntityType(0, nullptr));
    if (CompType::IsStorage(t)) return LazyOf(CE::GetEntityType(5, nullptr));
    if (CompType::IsMatchChain(t)) return LazyOf(CE::GetEntityType(2, nullptr));
    if (CompType::IsLinkChain(t)) return LazyOf(CE::GetEntityType(1, nullptr));
    if (CompType::IsReferenceComputation(t)) {
        // The predicate tells the kind but not the value type, which is held by the derived class.
        // The cast gets at it, and a type object of another class is refused before it is read.
        const auto* r = dynamic_cast<const Computations::Types::ReferenceComputationType*>(t);
        if (r == nullptr) throw Base::InvalidOperationException();
        return LazyOf(CE::GetEntityType(4, r->Value().get()));
    }
    if (CompType::IsIntegerSamplingStats(t) || CompType::IsDoubleSamplingStats(t) ||
        CompType::IsIntegerTimingStats(t) || CompType::IsDoubleTimingStats(t))
        return StatsType(t);
    if (CompType::IsModuleInstance(t)) {
        // An instance type that has no instance attached cannot name its class, so it is treated
        // like a wrong type.
        const auto* m = dynamic_cast<const Computations::Types::ModuleInstanceType*>(t);
        if (m == nullptr || !m->Instance()) throw Base::InvalidOperationException();
        // The class name is the module's name followed directly by the process name of the method:
        // a module class M and a process name P give the field type MP. The method must thus be
        // the one the module's class was generated for.
        return CodeTypeReference(m->Instance()->Definition().ClassName() +
                                 G::ProcessGenerator::GetProcessName(method));
    }
    throw Base::InvalidOperationException();
}

// The evaluator's value in the kind of the unit's type.
CodeExpressionPtr EvaluateReference(const G::CompEvaluator& e, const CompType* t) {
    // The type is passed along so that EvaluateScalar can build the value in the kind that
    // FieldType declares. These tests cover the same kinds as FieldType; the two must stay in
    // step, or an assignment would be built for a field of another type.
    if (CompType::IsScalar(t))
        return G::ScalarGenerator::EvaluateScalar(G::As<G::ScalarEvaluator>(e), t);
    if (CompType::IsBlock(t) || CompType::IsBlockChain(t))
        return G::As<G::BlockEvaluator>(e).EvaluateBlock();
    if (CompType::IsGeneratorBlock(t))
        return G::As<G::GeneratorBlockEvaluator>(e).EvaluateGeneratorBlock();
    if (CompType::IsStream(t)) return G::As<G::StreamEvaluator>(e).EvaluateStream();
    if (CompType::IsSignal(t)) return G::As<G::SignalEvaluator>(e).EvaluateSignal();
    if (CompType::IsAction(t)) return G::As<G::ActionEvaluator>(e).EvaluateAction();
    if (CompType::IsDoAction(t)) return G::As<G::DoActionEvaluator>(e).EvaluateDoAction();
    if (CompType::IsUnit(t)) return G::As<G::UnitEvaluator>(e).EvaluateUnit();
    // The Ref calls ask for the entity reference, not for a property of the entity. When the
    // evaluator is a TermExprEvaluator, the answer is the lazy field itself, which matches the
    // lazy type given by FieldType.
    if (CompType::IsQueue(t)) return G::As<G::QueueEvaluator>(e).EvaluateQueueRef();
    if (CompType::IsFacility(t)) return G::As<G::FacilityEvaluator>(e).EvaluateFacilityRef();
    if (CompType::IsStorage(t)) return G::As<G::StorageEvaluator>(e).EvaluateStorageRef();
    if (CompType::IsMatchChain(t)) return G::As<G::MatchChainEvaluator>(e).EvaluateMatchChainRef();
    if (CompType::IsLinkChain(t)) return G::As<G::LinkChainEvaluator>(e).EvaluateLinkChainRef();
    if (CompType::IsReferenceComputation(t))
        return G::As<G::ReferenceComputationEvaluator>(e).EvaluateReferenceComputationRef();
    if (CompType::IsIntegerSamplingStats(t))
        return G::As<G::IntegerSamplingStatsEvaluator>(e).EvaluateIntegerSamplingStats();
    if (CompType::IsDoubleSamplingStats(t))
        return G::As<G::DoubleSamplingStatsEvaluator>(e).EvaluateDoubleSamplingStats();
    if (CompType::IsIntegerTimingStats(t))
        return G::As<G::IntegerTimingStatsEvaluator>(e).EvaluateIntegerTimingStats();
    if (CompType::IsDoubleTimingStats(t))
        return G::As<G::DoubleTimingStatsEvaluator>(e).EvaluateDoubleTimingStats();
    if (CompType::IsString(t)) return G::As<G::StringEvaluator>(e).EvaluateString();
    if (CompType::IsModuleInstance(t))
        return G::As<G::ModuleInstanceEvaluator>(e).EvaluateModuleInstance();
    if (CompType::IsModuleInstanceDefinition(t))
        return G::As<G::ModuleInstanceDefinitionEvaluator>(e).EvaluateModuleInstanceDefinition();
    // Tables, functions, ranges and arrays end here. AddAssignment is not reached for them,
    // because its callers filter out the structural group first.
    throw Base::InvalidOperationException();
}

// ---- the evaluator of a term expression --------------------------------------------------------

class TermExprEvaluator final : public virtual G::ScalarEvaluator,
                                public G::ConveyerEvaluator,
                                public G::PipeEvaluator,
                                public G::RangeEvaluator,
                                public G::TableEvaluator,
                                public G::ArrayEvaluator,
                                public G::SubscriptEvaluator,
                                public G::BlockEvaluator,
                                public G::GeneratorBlockEvaluator,
                                public G::StreamEvaluator,
                                public G::SignalEvaluator,
                                public G::ActionEvaluator,
                                public G::DoActionEvaluator,
                                public G::UnitEvaluator,
                                public G::StringEvaluator,
                                public G::QueueEvaluator,
                                public G::FacilityEvaluator,
                                public G::StorageEvaluator,
                                public G::MatchChainEvaluator,
                                public G::LinkChainEvaluator,
                                public G::ReferenceComputationEvaluator,
                                public G::ReferenceEvaluator,
                                public G::IntegerSamplingStatsEvaluator,
                                public G::DoubleSamplingStatsEvaluator,
                                public G::IntegerTimingStatsEvaluator,
                                public G::DoubleTimingStatsEvaluator,
                                public G::ModuleInstanceEvaluator,
                                public G::ModuleInstanceDefinitionEvaluator {
public:
    TermExprEvaluator(std::shared_ptr<const TermExpr> expr, const CodeExpressionList* index,
                      bool stepStart = false)
        : expr_(std::move(expr)), hasIndex_(index != nullptr), stepStart_(stepStart) {
        // The list is copied, so the evaluator does not depend on the caller's list after
        // construction. A null pointer and an empty list are not the same: the empty list still
        // sets hasIndex_ and selects the indexed path for a unit that has an index.
        if (index) index_ = *index;
    }

    // ---- scalars: a cached unit is read from its field in its own kind
    CodeExpressionPtr EvaluateDouble() const override {
        const CompType* t = Type();
        // Without a cache there is no field to read, so the term is evaluated anew at each place
        // of use and does its own conversion to double.
        if (!expr_->IsCaching()) {
            Require(CompType::IsScalar(t));
            return Scalar().EvaluateDouble();
        }
        if (CompType::IsBoolean(t)) return SC::ToDouble(EvaluateBoolean());
        if (CompType::IsInteger(t)) return SC::ToDouble(EvaluateInteger());
        // Booleans and integers are dealt with by now, so a scalar that gets here is stored as a
        // double and its field needs no conversion.
        Require(CompType::IsScalar(t));
        return GetReference();
    }
    CodeExpressionPtr EvaluateInteger() const override {
        const CompType* t = Type();
        if (!expr_->IsCaching()) {
            Require(CompType::IsScalar(t));
            return Scalar().EvaluateInteger();
        }
        // The three scalar methods call one another, but each call goes to the method of the
        // stored kind, which returns the field at once. A boolean unit asked for an integer takes
        // one hop to EvaluateBoolean and stops there.
        if (CompType::IsBoolean(t)) return SC::ToInteger(EvaluateBoolean());
        if (CompType::IsInteger(t)) return GetReference();
        Require(CompType::IsScalar(t));
        return SC::ToInteger(EvaluateDouble());
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        const CompType* t = Type();
        if (!expr_->IsCaching()) {
            Require(CompType::IsScalar(t));
            return Scalar().EvaluateBoolean();
        }
        if (CompType::IsBoolean(t)) return GetReference();
        if (CompType::IsInteger(t)) return SC::ToBoolean(EvaluateInteger());
        Require(CompType::IsScalar(t));
        return SC::ToBoolean(EvaluateDouble());
    }

    CodeExpressionPtr EvaluateBlock() const override {
        // Blocks can be evaluated with or without a cache. A block chain is accepted as well,
        // since its value is also asked for through EvaluateBlock.
        const CompType* t = Type();
        Require(CompType::IsBlock(t) || CompType::IsBlockChain(t));
        if (expr_->IsCaching()) return GetReference();
        return G::As<G::BlockEvaluator>(*Inner()).EvaluateBlock();
    }

    // ---- answered by the field
    CodeExpressionPtr EvaluateGeneratorBlock() const override {
        // This class implements the interfaces of many kinds at once, so casting it to one of them
        // succeeds whatever the unit's type. The type test in Field is what rejects a request for
        // the wrong kind.
        return Field(CompType::IsGeneratorBlock(Type()));
    }
    CodeExpressionPtr EvaluateStream() const override { return Field(CompType::IsStream(Type())); }
    CodeExpressionPtr EvaluateSignal() const override { return Field(CompType::IsSignal(Type())); }
    CodeExpressionPtr EvaluateAction() const override { return Field(CompType::IsAction(Type())); }
    CodeExpressionPtr EvaluateDoAction() const override {
        return Field(CompType::IsDoAction(Type()));
    }
    CodeExpressionPtr EvaluateUnit() const override { return Field(CompType::IsUnit(Type())); }
    CodeExpressionPtr EvaluateQueueRef() const override { return Field(CompType::IsQueue(Type())); }
    CodeExpressionPtr EvaluateFacilityRef() const override {
        return Field(CompType::IsFacility(Type()));
    }
    CodeExpressionPtr EvaluateStorageRef() const override {
        return Field(CompType::IsStorage(Type()));
    }
    CodeExpressionPtr EvaluateMatchChainRef() const override {
        return Field(CompType::IsMatchChain(Type()));
    }
    CodeExpressionPtr EvaluateLinkChainRef() const override {
        return Field(CompType::IsLinkChain(Type()));
    }
    CodeExpressionPtr EvaluateReferenceComputationRef() const override {
        return Field(CompType::IsReferenceComputation(Type()));
    }
    CodeExpressionPtr EvaluateIntegerSamplingStats() const override {
        return Field(CompType::IsIntegerSamplingStats(Type()));
    }
    CodeExpressionPtr EvaluateDoubleSamplingStats() const override {
        return Field(CompType::IsDoubleSamplingStats(Type()));
    }
    CodeExpressionPtr EvaluateIntegerTimingStats() const override {
        return Field(CompType::IsIntegerTimingStats(Type()));
    }
    CodeExpressionPtr EvaluateDoubleTimingStats() const override {
        return Field(CompType::IsDoubleTimingStats(Type()));
    }
    CodeExpressionPtr EvaluateString() const override { return Field(CompType::IsString(Type())); }
    CodeExpressionPtr EvaluateModuleInstance() const override {
        return Field(CompType::IsModuleInstance(Type()));
    }
    CodeExpressionPtr EvaluateModuleInstanceDefinition() const override {
        return Field(CompType::IsModuleInstanceDefinition(Type()));
    }

    // ---- passed on to the construct that owns the value
    CodeExpressionPtr EvaluateStart() const override {
        // With stepStart_ set, the call without a flag is turned into the call with true. The
        // choice is fixed at construction, so the constructs that consume the range need not know
        // of it.
        return stepStart_ ? Range().EvaluateStart(true) : Range().EvaluateStart();
    }
    CodeExpressionPtr EvaluateStart(bool flag) const override {
        // A flag given by the caller is passed on unchanged and stepStart_ has no say in it.
        return Range().EvaluateStart(flag);
    }
    CodeExpressionPtr EvaluateLast() const override {
        return stepStart_ ? Range().EvaluateLast(true) : Range().EvaluateLast();
    }
    CodeExpressionPtr EvaluateLast(bool flag) const override { return Range().EvaluateLast(flag); }
    CodeExpressionPtr EvaluateTableX() const override {
        // Structural units have no field even when the space is cached, so tables, arrays and
        // ranges are taken from the term and IsCaching is not asked.
        Require(CompType::IsTable(Type()));
        return G::As<G::TableEvaluator>(*Inner()).EvaluateTableX();
    }
    CodeExpressionPtr EvaluateTableY() const override {
        Require(CompType::IsTable(Type()));
        return G::As<G::TableEvaluator>(*Inner()).EvaluateTableY();
    }
    CodeExpressionPtr EvaluateFunction(const CodeExpressionPtr& argument) const override {
        const CompType* t = Type();
        // A table can be applied to an argument like a function, so both types pass. The inner
        // evaluator must then offer FunctionEvaluator in either case.
        Require(CompType::IsFunction(t) || CompType::IsTable(t));
        return G::As<G::FunctionEvaluator>(*Inner()).EvaluateFunction(argument);
    }
    CodeExpressionPtr EvaluateArray() const override {
        Require(CompType::IsArray(Type()));
        return G::As<G::ArrayEvaluator>(*Inner()).EvaluateArray();
    }
    G::CompEvaluatorPtr EvaluateSubscript(const CodeExpressionList& indices) const override {
        // The result is another evaluator and not finished code, because the element's kind is
        // chosen later by whoever asks it for a value.
        Require(CompType::IsArray(Type()));
        return G::As<G::SubscriptEvaluator>(*Inner()).EvaluateSubscript(indices);
    }
    CodeExpressionPtr EvaluateOutflow() const override { return Conveyor().EvaluateOutflow(); }
    CodeExpressionPtr EvaluateOverflow() const override { return Conveyor().EvaluateOverflow(); }
    CodeExpressionPtr EvaluateLeakageFlow() const override {
        return Conveyor().EvaluateLeakageFlow();
    }
    CodeExpressionPtr EvaluatePipe() const override {
        // As with ranges, stepStart_ changes only the call without an argument, here by supplying
        // 1. An explicit argument goes straight through the overload below.
        return stepStart_ ? Pipe().EvaluatePipe(1) : Pipe().EvaluatePipe();
    }
    CodeExpressionPtr EvaluatePipe(int array) const override { return Pipe().EvaluatePipe(array); }
    CodeExpressionPtr EvaluateFacilityInitialCount() const override {
        // The field holds the entity itself and not the expression of its initial count, so that
        // expression is taken from the term. The capacity of a storage and the initial value of a
        // reference computation are fetched in the same way.
        Require(CompType::IsFacility(Type()));
        return G::As<G::FacilityEvaluator>(*Inner()).EvaluateFacilityInitialCount();
    }
    CodeExpressionPtr EvaluateStorageCapacity() const override {
        Require(CompType::IsStorage(Type()));
        return G::As<G::StorageEvaluator>(*Inner()).EvaluateStorageCapacity();
    }
    CodeExpressionPtr EvaluateReferenceComputationInitialValue() const override {
        Require(CompType::IsReferenceComputation(Type()));
        return G::As<G::ReferenceComputationEvaluator>(*Inner())
            .EvaluateReferenceComputationInitialValue();
    }

    CodeExpressionPtr GetReference() const override {
        // Refers to the whole field for a plain unit and to one element for an indexed unit with
        // an index at hand.
        return Indexed() ? expr_->GetReference(index_) : expr_->GetReference();
    }

private:
    static void Require(bool condition) {
        if (!condition) throw Base::InvalidOperationException();
    }
    bool Indexed() const { return hasIndex_ && G::CompUnitView(*expr_->Unit()).Index() != nullptr; }
    const CompType* Type() const { return Indexed() ? expr_->GetIndexType() : expr_->GetType(); }
    G::CompEvaluatorPtr Inner() const {
        // An index supplied for a unit that has none is dropped: the term is evaluated plainly and
        // the type comes from GetType. In the opposite case, an indexed unit with no index
        // supplied, Type() throws through GetType, so an array is not mistaken for a scalar.
        return Indexed() ? expr_->Term()->GetEvaluator(index_) : expr_->Term()->GetEvaluator();
    }
    CodeExpressionPtr Field(bool typeMatches) const {
        // The argument is evaluated before the call, so Type() may already have thrown for an
        // indexed unit used without an index.
        Require(typeMatches);
        return GetReference();
    }
    // The inner evaluator as a scalar, held while its code is built.
    struct Held {
        // Owns the evaluator that the scalar pointer points into. Calls such as
        // Scalar().EvaluateDouble() work because the temporary Held lives to the end of the full
        // expression, past the building of the code.
        G::CompEvaluatorPtr evaluator;
        const G::ScalarEvaluator* scalar;
        CodeExpressionPtr EvaluateDouble() const { return scalar->EvaluateDouble(); }
        CodeExpressionPtr EvaluateInteger() const { return scalar->EvaluateInteger(); }
        CodeExpressionPtr EvaluateBoolean() const { return scalar->EvaluateBoolean(); }
    };
    Held Scalar() const {
        auto e = Inner();
        // The pointer is taken before the owner is moved into Held. Moving the owner does not move
        // the evaluator, so the pointer stays valid.
        const auto* s = &G::As<G::ScalarEvaluator>(*e);
        return Held{std::move(e), s};
    }
    const G::RangeEvaluator& Range() const {
        Require(CompType::IsRange(Type()));
        return Keep<G::RangeEvaluator>();
    }
    const G::ConveyerEvaluator& Conveyor() const {
        // The type model has no conveyor kind: a conveyor's unit has the type
        // of its outflow, a scalar.
        Require(CompType::IsScalar(Type()));
        return Keep<G::ConveyerEvaluator>();
    }
    const G::PipeEvaluator& Pipe() const {
        Require(CompType::IsPipe(Type()));
        return Keep<G::PipeEvaluator>();
    }
    // The inner evaluator as I, kept alive by this evaluator until it goes.
    template <class I>
    const I& Keep() const {
        // Each call replaces the evaluator held before. A reference obtained from Keep must
        // therefore be used before the next call on this object, and not stored. The member is
        // mutable because the evaluating methods are const.
        held_ = Inner();
        return G::As<I>(*held_);
    }

    std::shared_ptr<const TermExpr> expr_;
    bool hasIndex_;
    bool stepStart_;
    CodeExpressionList index_;
    mutable G::CompEvaluatorPtr held_;
};

}  // namespace

// ---- term expressions -----------------------------------------------------------------------

bool TermExpr::IsCaching() const {
    // Caching is a setting of the space, so the units of one space are all cached or all evaluated
    // in place. The steps below consult this before they add anything, which keeps declarations
    // and assignments in agreement.
    CORVANTA_ASSERT(unit_ != nullptr);
    return unit_->Space()->Caching() == 1;
}

const CompType* TermExpr::GetType() const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // An indexed unit is refused so that its array cannot be read as if it were a single value.
    // GetIndexType makes the opposite check, and for a given unit exactly one of the two succeeds.
    if (G::CompUnitView(*unit_).Index() != nullptr) throw Base::InvalidOperationException();
    return unit_->Signal().Type.get();
}

const CompType* TermExpr::GetIndexType() const {
    CORVANTA_ASSERT(unit_ != nullptr);
    if (G::CompUnitView(*unit_).Index() == nullptr) throw Base::InvalidOperationException();
    // The signal's type describes one element of the array, not the array.
    return unit_->Signal().Type.get();
}

CodeExpressionPtr TermExpr::GetReference() const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // For an indexed unit this names the whole array field; the form with an index picks an
    // element.
    return G::ScalarGenerator::GetField(G::CompUnitView(*unit_));
}

CodeExpressionPtr TermExpr::GetReference(const CodeExpressionList& index) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    const G::AbstractIndex* code = view.Index();
    // A unit without an index has one value for all indices, so the index is ignored and the plain
    // field is returned.
    if (code == nullptr) return GetReference();
    return code->ApplyIndex(index, G::ScalarGenerator::GetField(view));
}

CodeTypeReference TermExpr::GetTypeReference(int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    return FieldType(unit_->Signal().Type.get(), method);
}

CompEvaluatorPtr TermExpr::GetEvaluator() const {
    // The evaluator shares ownership of the expression and can outlive the caller's hold on it.
    // The cast is a static one, as Self() stands for this same object.
    return std::make_shared<TermExprEvaluator>(std::static_pointer_cast<const TermExpr>(Self()),
                                               nullptr);
}

CompEvaluatorPtr TermExpr::GetEvaluator(const CodeExpressionList& index) const {
    // The address is needed only during construction, where the list is copied, so a temporary
    // list will do.
    return std::make_shared<TermExprEvaluator>(std::static_pointer_cast<const TermExpr>(Self()),
                                               &index);
}

CompEvaluatorPtr TermExpr::MakeTermEvaluator(const CodeExpressionList* index,
                                             bool stepStart) const {
    // The index may be null here, which gives the same evaluator as the plain GetEvaluator apart
    // from stepStart.
    return std::make_shared<TermExprEvaluator>(std::static_pointer_cast<const TermExpr>(Self()),
                                               index, stepStart);
}

CompEvaluatorPtr TermExpr::GetInitialEvaluator() const {
    CORVANTA_ASSERT(unit_ != nullptr);
    CompUnit* twin = unit_->InitialOrNull();
    // A separate unit may hold the initial value, and its expression is then used in place of the
    // term. The comparison with unit_ matters: a cached unit evaluated through its own expression
    // reads its own field, so the initial statement could become this.var5 = this.var5.
    if (twin != nullptr && twin != unit_) return ExprOf(twin).GetEvaluator();
    return term_->GetEvaluator();
}

CompEvaluatorPtr TermExpr::GetInitialEvaluator(const CodeExpressionList& index) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    CompUnit* twin = unit_->InitialOrNull();
    // The index goes to the twin unchanged, so element i starts from element i of the twin. If the
    // twin has no index, its single value is used for each element.
    if (twin != nullptr && twin != unit_) return ExprOf(twin).GetEvaluator(index);
    return term_->GetEvaluator(index);
}

bool TermExpr::ContainsExternalAssemblyFileNames() const {
    // Looks only at the outermost term, so a module definition nested in another term does not
    // count. A null term gives false, as a dynamic_cast of a null pointer is null.
    return dynamic_cast<const Terms::ModuleInstanceDefinitionTerm*>(term_.get()) != nullptr;
}

void TermExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    if (!IsCaching()) return;
    const G::CompUnitView view(*unit_);
    // The same two tests open the initiator, so a field is declared exactly when it is going to be
    // assigned. Relaxing one without the other would leave an unused field or an assignment to an
    // undeclared one.
    if (GroupOf(view.Type()) == Group::Structural) return;
    CodeTypeReference type = GetTypeReference(method);
    // The field of an indexed unit holds all elements, so the index wraps the element type in its
    // array type.
    if (const auto* index = view.Index()) type = index->ArrayType(type);
    members.push_back(CodeTypeMember::Field(CodeAccess::Private, std::move(type),
                                            G::ScalarGenerator::GetName(view)));
}

void TermExpr::AddAssignment(CodeStatementList& statements, bool initial, int method) const {
    const G::CompUnitView view(*unit_);
    const CompType* t = view.Type();
    const bool scalar = GroupOf(t) == Group::Scalar;
    const G::AbstractIndex* index = view.Index();
    if (index == nullptr) {
        // The initial twin applies to scalars alone. Entities and accumulated values are built
        // from the term even in the initial pass.
        const auto evaluator = initial && scalar ? GetInitialEvaluator() : term_->GetEvaluator();
        auto value = EvaluateReference(*evaluator, t);
        statements.push_back(CodeStatement::Assign(GetReference(), std::move(value)));
        return;
    }
    const auto field = G::ScalarGenerator::GetField(view);
    // The initiator's loop is given the field and the element type, while the iterator's loop gets
    // neither and only walks over the elements. This is why the initial pass must come before any
    // iteration.
    auto frame =
        initial ? index->LoopInitiator(field, GetTypeReference(method)) : index->LoopIterator();
    // The evaluator is built with the loop's own index variables, so that the value read and the
    // element assigned belong to the same position.
    const auto evaluator =
        initial && scalar ? GetInitialEvaluator(frame.indices) : term_->GetEvaluator(frame.indices);
    auto value = EvaluateReference(*evaluator, t);
    // The body has to be filled while the frame is still whole, before its statements are moved
    // out below.
    frame.body->push_back(
        CodeStatement::Assign(index->ApplyIndex(frame.indices, field), std::move(value)));
    // The order is kept, since statements in front of the loop may prepare what the loop uses. The
    // frame is spent after this.
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

void TermExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    if (!IsCaching()) return;
    // Unlike the iterator, this step lets entities through. It is the only place in TermExpr where
    // their fields are assigned.
    if (GroupOf(unit_->Signal().Type.get()) == Group::Structural) return;
    AddAssignment(statements, true, method);
}

void TermExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    if (!IsCaching()) return;
    const CompType* t = unit_->Signal().Type.get();
    const Group group = GroupOf(t);
    // Entities are left alone so that the objects created at initiation, and what they have
    // gathered, stay in place between steps.
    if (group != Group::Scalar && group != Group::Accumulated) return;
    // A discrete unit keeps its value through the intermediate phases and changes only in phase 0.
    // In phase 2, for instance, a discrete scalar adds no statement, while a continuous one is
    // assigned just as in phase 0.
    if (phase != 0 && CompType::IsDiscrete(t)) return;
    AddAssignment(statements, false, method);
}

void TermExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    if (!IsCaching()) return;
    const Group group = GroupOf(unit_->Signal().Type.get());
    // The groups are those of the iterator, but there is no phase here, so discrete units are
    // assigned as well.
    if (group != Group::Scalar && group != Group::Accumulated) return;
    AddAssignment(statements, false, method);
}

void TermExpr::AddValidatorTo(CodeStatementList& statements, int) const {
    if (!IsCaching()) return;
    const G::CompUnitView view(*unit_);
    if (GroupOf(view.Type()) == Group::Structural) return;
    // A unit without an index has no array to check and adds nothing. The statements come from the
    // index, which is given the field it should check.
    if (const auto* index = view.Index())
        for (auto& s : index->ValidateIndex(G::ScalarGenerator::GetField(view)))
            statements.push_back(std::move(s));
}

namespace {

void AssignParameter(const TermExpr& expr, CodeStatementList& statements,
                     const CodeExpressionPtr& value) {
    CORVANTA_ASSERT(expr.Unit() != nullptr && value != nullptr);
    // The type is tested before the cache, so a parameter that is not a scalar is reported even
    // when no statement would be added.
    if (!CompType::IsScalar(expr.Unit()->Signal().Type.get()))
        throw Base::InvalidOperationException();
    // An uncached unit has no field to receive the value, so nothing is added. The index test
    // comes after this one and therefore concerns cached units only.
    if (!expr.IsCaching()) return;
    if (G::CompUnitView(*expr.Unit()).Index() != nullptr) throw Base::InvalidOperationException();
    // The value is assigned as it was given, with no conversion, so the caller must supply code of
    // the unit's own kind.
    statements.push_back(CodeStatement::Assign(expr.GetReference(), value));
}

}  // namespace

// This overload takes the value itself in place of the method number and leaves the term unused.
// The corrector's overload adds the same statement.
void TermExpr::AddInitiatorTo(CodeStatementList& statements, const CodeExpressionPtr& value) const {
    AssignParameter(*this, statements, value);
}

void TermExpr::AddCorrectorTo(CodeStatementList& statements, const CodeExpressionPtr& value) const {
    AssignParameter(*this, statements, value);
}

// ---- references ---------------------------------------------------------------------------

CompEvaluatorPtr ReferenceExpr::GetEvaluator() const {
    // The target is looked up at each call, so its expression may be set after this reference is
    // made, but it must be there by generation time or ExprOf throws. A cached target is then read
    // from its own field.
    return ExprOf(target_).GetEvaluator();
}
CompEvaluatorPtr ReferenceExpr::GetEvaluator(const CodeExpressionList& index) const {
    return ExprOf(target_).GetEvaluator(index);
}

// ---- results ------------------------------------------------------------------------------

CompEvaluatorPtr ResultExpr::GetEvaluator() const {
    // The value always comes from the term, whether or not a result space is set.
    return term_->GetEvaluator();
}
CompEvaluatorPtr ResultExpr::GetEvaluator(const CodeExpressionList& index) const {
    return term_->GetEvaluator(index);
}
void ResultExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    // Without a result space the expression is a plain pass-through, and each of the five steps
    // adds nothing. They must all keep this test, as the later ones build on what the declarator
    // adds.
    if (resultSpace_ == nullptr) return;
    G::ResultGenerator::AddDeclaratorTo(members, method, G::CompUnitView(*unit_));
}
void ResultExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    if (resultSpace_ == nullptr) return;
    // The result is reported under the text of the space that holds it.
    G::ResultGenerator::AddInitiatorTo(statements, method, G::CompUnitView(*unit_), *term_,
                                       resultSpace_->ToString());
}
void ResultExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    if (resultSpace_ == nullptr) return;
    G::ResultGenerator::AddIteratorTo(statements, method, phase, G::CompUnitView(*unit_), *term_);
}
void ResultExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    if (resultSpace_ == nullptr) return;
    const G::CompUnitView view(*unit_);
    // The corrector has no phase of its own and reuses the iterator's code with phase 0. It asks
    // first whether the result can be iterated, a question the iterator step leaves to the
    // generator.
    if (G::ResultGenerator::CanBeIterated(view))
        G::ResultGenerator::AddIteratorTo(statements, method, 0, view, *term_);
}
void ResultExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    if (resultSpace_ == nullptr) return;
    const G::CompUnitView view(*unit_);
    // The validator is added only for a result that can be defined; for others the step ends
    // without a statement.
    if (G::ResultGenerator::CanBeDefined(view))
        G::ResultGenerator::InnerValidator(statements, method, view);
}

// ---- time and run -------------------------------------------------------------------------

namespace {

// this.varN of the time unit, converted to the kind asked.
class TimeEvaluator final : public G::ScalarEvaluator {
public:
    // Shares ownership of the expression, since the unit that names the field is looked up only
    // when code is asked for.
    explicit TimeEvaluator(std::shared_ptr<const TimeExpr> expr) : expr_(std::move(expr)) {}
    CodeExpressionPtr EvaluateDouble() const override {
        CORVANTA_ASSERT(expr_->Unit() != nullptr);
        // Time is read from its field whatever the caching of the space, because TimeExpr declares
        // and assigns that field without asking.
        return G::ScalarGenerator::GetField(G::CompUnitView(*expr_->Unit()));
    }
    CodeExpressionPtr EvaluateInteger() const override { return SC::ToInteger(EvaluateDouble()); }
    CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(EvaluateDouble()); }

private:
    std::shared_ptr<const TimeExpr> expr_;
};

// run.RunIndex or run.RunCount, an integer.
class RunEvaluator final : public G::ScalarEvaluator {
public:
    // The flag chooses between the two run values: true for the count, false for the index. No
    // unit or field is involved, so nothing has to be declared or assigned first.
    explicit RunEvaluator(bool count) : count_(count) {}
    CodeExpressionPtr EvaluateDouble() const override { return SC::ToDouble(EvaluateInteger()); }
    CodeExpressionPtr EvaluateInteger() const override {
        return count_ ? G::RunCountGenerator::EvaluateInteger()
                      : G::RunIndexGenerator::EvaluateInteger();
    }
    CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(EvaluateInteger()); }

private:
    bool count_;
};

// Names a member of the generated class directly, such as this.t, in contrast to the numbered
// fields of the units.
CodeExpressionPtr ProcessField(const char* name) {
    return E::Field(E::This(), name);
}

}  // namespace

CompEvaluatorPtr TimeExpr::GetEvaluator() const {
    return std::make_shared<TimeEvaluator>(std::static_pointer_cast<const TimeExpr>(Self()));
}
CompEvaluatorPtr TimeExpr::GetEvaluator(const CodeExpressionList&) const {
    // Time is the same for all elements of an array, so the index is ignored and the one field is
    // read.
    return GetEvaluator();
}
void TimeExpr::AddDeclaratorTo(CodeTypeMemberList& members, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // The type is fixed as Double; TimeEvaluator counts on this when it returns the field without
    // a conversion.
    members.push_back(CodeTypeMember::Field(CodeAccess::Private, CodeTypeReference::Double(),
                                            G::ScalarGenerator::GetName(G::CompUnitView(*unit_))));
}
void TimeExpr::AddInitiatorTo(CodeStatementList& statements, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // The unit's time starts from this.mint, while the iterator below follows this.t. The
    // generated class must have set the member in question before the statement runs.
    statements.push_back(CodeStatement::Assign(
        G::ScalarGenerator::GetField(G::CompUnitView(*unit_)), ProcessField("mint")));
}
void TimeExpr::AddIteratorTo(CodeStatementList& statements, int, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // Neither the method nor the phase is considered, so the time is refreshed in each phase and
    // the units that follow it see the time of that phase.
    statements.push_back(CodeStatement::Assign(
        G::ScalarGenerator::GetField(G::CompUnitView(*unit_)), ProcessField("t")));
}

CompEvaluatorPtr RunIndexExpr::GetEvaluator() const {
    // The evaluator needs nothing from this expression, so it holds no link to it.
    return std::make_shared<RunEvaluator>(false);
}
CompEvaluatorPtr RunIndexExpr::GetEvaluator(const CodeExpressionList&) const {
    // The run index does not vary over the elements of an array, so an index makes no difference;
    // the run count below is handled likewise.
    return GetEvaluator();
}
CompEvaluatorPtr RunCountExpr::GetEvaluator() const {
    return std::make_shared<RunEvaluator>(true);
}
CompEvaluatorPtr RunCountExpr::GetEvaluator(const CodeExpressionList&) const {
    return GetEvaluator();
}

}  // namespace Corvanta::Lang::Exprs
