/*
 * Types a call of an external module and emits the C# statements that run it. Signal checks the
 * inputs against the definition and wraps definition, unit and inputs in a descriptor that travels
 * inside the unit's type; the evaluator, the Add methods and the generator at the end work from
 * that descriptor. Generated code keeps two fields per unit, the module object and its input set.
 * The initial twin creates and pre-initialises the object, and the ordinary unit then takes over
 * the same object and initialises it, so the twin's start has to run first. A callee that is a
 * plain function value has no descriptor and is applied in place.
 */
#include "lang/exprs/ModuleExprs.h"

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/BlockGenerators.h"
#include "lang/generators/EntityGenerators.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"
#include "lang/generators/RuntimeFunctions.h"
#include "lang/generators/SmallGenerators.h"
#include "lang/terms/CompTerm.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"

namespace Corvanta::Lang::Exprs {

namespace C = Computations;
namespace G = Generators;
namespace SC = Generators::ScalarConvert;
using C::Types::CompType;
using C::Types::CompTypePtr;
using CSharp::CodeExpression;

// Either sign is enough: the unit is its own initial twin, or the definition is already in its
// initial form. A null unit leaves the answer to the definition. The generator relies on this to
// choose the "Initial" name suffixes, creation or takeover of the object, and which unit iterates,
// corrects and disposes it.
bool ModuleInstanceDescriptor::IsInitial() const {
    return (unit_ && unit_->InitialOrNull() == unit_) || definition_->IsInitialForm();
}

namespace {

CompSignal ErrorSignal() {
    return CompSignal::Error();
}

[[noreturn]] void Invalid(const CompUnit& unit, const std::string& message) {
    throw C::InvalidUnitException(unit.ToString(), message);
}

// Null stands for two cases, a type that is no definition type and a definition object of another
// class. Signal turns the null into the error signal.
const Terms::ModuleInstanceDefinition* DefinitionOf(const CompType* type) {
    const auto* t = dynamic_cast<const C::Types::ModuleInstanceDefinitionType*>(type);
    if (!t) return nullptr;
    return dynamic_cast<const Terms::ModuleInstanceDefinition*>(t->Definition().get());
}

// The pointer is borrowed from the instance that the type holds, so the caller must keep the type,
// usually through its signal, for as long as it uses the result.
const ModuleInstanceDescriptor* DescriptorOf(const CompType* type) {
    const auto* t = dynamic_cast<const C::Types::ModuleInstanceType*>(type);
    if (!t) return nullptr;
    return dynamic_cast<const ModuleInstanceDescriptor*>(t->Instance().get());
}

}  // namespace

// An output array whose sizes the module sets at run time: its declared
// lower bounds over the array that the instance holds, read at the loops'
// depth.  Other outputs keep their signals.
CompSignal ModuleInstanceExpr::Transformed(
    const Terms::ModuleInstanceParameterDefinition& o) const {
    const auto* a = dynamic_cast<const C::Types::ArrayType*>(o.Signal().Type.get());
    if (!a) return o.Signal();
    // An output whose index already is an OutputParameterIndex passes unchanged, so transforming
    // an already transformed output has no effect.
    if (dynamic_cast<const G::OutputParameterIndex*>(a->Index().get())) return o.Signal();
    const auto* declared =
        dynamic_cast<const G::OutputParameterIndexDeclaration*>(a->Index().get());
    // An array output must carry one of the two output index kinds; any other index is an error in
    // the definition and not in the call, so it throws whatever the verify mode of Signal.
    if (!declared) throw Base::InvalidOperationException();
    std::vector<std::int32_t> starts;
    // The lower bounds are evaluated to integer constants here, while the sizes stay open: they
    // come from the array that the instance holds at run time.
    for (std::int32_t j = 0; j < declared->SubRank(); ++j)
        starts.push_back(static_cast<std::int32_t>(declared->EvaluateSubStart(j)->IntegerValue()));
    // The same test as in the descriptor, repeated because the outputs are transformed before the
    // descriptor exists. For unit 12 and an output "Level" the array is read as this.inst12.Level,
    // or as this.inst12.LevelInitial in the initial form.
    const bool initial = o.IsInitialForm() || (unit_ && unit_->InitialOrNull() == unit_);
    const std::string property = o.Name() + (initial ? "Initial" : "");
    const std::int64_t number = unit_ ? unit_->Number() : 0;
    // The number and the name are captured by value because the index keeps this function after
    // the call has returned. The int argument is ignored: the field is the same at any loop depth.
    auto array = [number, property](std::int32_t) {
        return CodeExpression::Property(
            CodeExpression::Field(CodeExpression::This(), "inst" + std::to_string(number)),
            property);
    };
    // Taken before the vector is moved into the index, since a moved-from vector can no longer be
    // relied on for its size.
    const auto rank = static_cast<std::int32_t>(starts.size());
    auto index = std::make_shared<const G::OutputParameterIndex>(std::move(starts),
                                                                 std::move(array), nullptr, rank);
    return CompSignal(std::make_shared<const C::Types::ArrayType>(a->Item(), std::move(index)),
                      C::CompDimension::Undefined());
}

// Both modes walk the same checks in the same order. With verify set, a mismatch throws an
// exception that names the unit at fault; without it, the same mismatch gives the error signal, so
// that a signal can be asked for without a handler around it.
CompSignal ModuleInstanceExpr::Signal(bool verify) const {
    CORVANTA_ASSERT(definition_ != nullptr);
    const CompType* callee = definition_->Signal().Type.get();
    if (CompType::IsModuleInstanceDefinition(callee)) {
        const auto* d = DefinitionOf(callee);
        // This returns the error signal even with verify set; RequireModuleInstanceDescriptor then
        // throws because the signal holds no instance type.
        if (!d) return ErrorSignal();
        const auto& declared = d->OrderedInput();
        // The lengths have to agree before the loop, which uses one position for both the declared
        // inputs and the actual ones.
        if (declared.size() != inputs_.size()) {
            if (verify) Invalid(*unit_, "The module instance input list has another length");
            return ErrorSignal();
        }
        for (std::size_t i = 0; i < declared.size(); ++i) {
            const CompUnit& input = *inputs_[i];
            const std::string no = std::to_string(i);
            // Against the declared level: the initial form's inputs hold the
            // initial values of the arguments, whatever their levels.
            if (static_cast<std::int32_t>(input.Level()) > declared[i]->DeclaredLevel()) {
                if (verify)
                    Invalid(input,
                            "Module instance input no. " + no + " should have a lower level");
                return ErrorSignal();
            }
            const CompTypePtr& type = declared[i]->Signal().Type;
            const CompTypePtr& actual = input.Signal().Type;
            // The declared type reduced with the actual one must give back the declared type. An
            // input that would change the declared type is refused, and so is an input without a
            // type.
            CompTypePtr reduced = actual ? type->Reduce(actual) : nullptr;
            if (!reduced || !reduced->Equals(type.get())) {
                if (verify)
                    Invalid(input,
                            "Module instance input no. " + no + " should have another data type");
                return ErrorSignal();
            }
        }
        // The outputs are rewritten only once all inputs have passed. The definition itself is
        // reached through a const pointer and stays as declared; the descriptor receives an
        // updated one whose run-time arrays refer to the field of this unit.
        Terms::ModuleParameterList outputs;
        for (const auto& o : d->OrderedOutput())
            outputs.push_back(o->UpdatedSignal(Transformed(*o)));
        auto descriptor = std::make_shared<const ModuleInstanceDescriptor>(
            d->UpdatedOutput(std::move(outputs)), unit_, inputs_);
        return CompSignal(
            std::make_shared<const C::Types::ModuleInstanceType>(std::move(descriptor)),
            C::CompDimension::Undefined());
    }
    if (CompType::IsFunction(callee)) {
        // A fold over the arguments: it starts at the discrete double and reduces the type so far
        // with each argument's type. With no arguments the discrete double itself is the result.
        CompTypePtr type = CompType::DiscreteDouble();
        for (std::size_t i = 0; i < inputs_.size(); ++i) {
            const CompTypePtr& actual = inputs_[i]->Signal().Type;
            type = actual ? type->Reduce(actual) : nullptr;
            // A missing argument type and a failed reduction both arrive here as null. The test
            // runs after each step because the next step calls Reduce on this type.
            if (!type || !CompType::IsScalar(type.get())) {
                if (verify)
                    Invalid(*inputs_[i], "Expected argument no. " + std::to_string(i) +
                                             " to be a scalar expression");
                return ErrorSignal();
            }
        }
        return CompSignal(type, C::CompDimension::Undefined());
    }
    if (verify) Invalid(*definition_, "Expected the module instance definition");
    return ErrorSignal();
}

// Keeps the module instance type even when the module is a function, whereas GetSignal replaces it
// by the type of the output. Code that needs the descriptor has to start from here.
CompSignal ModuleInstanceExpr::GetActualSignal() const {
    return Signal(false);
}

// A module that is a function shows the signal of its first output, so that the call can stand
// wherever a value of that type is expected. Any other module keeps the instance type, and errors
// pass through as they are. The output's signal is copied out while s still holds the descriptor
// it belongs to.
CompSignal ModuleInstanceExpr::GetSignal() const {
    CompSignal s = GetActualSignal();
    if (const auto* d = DescriptorOf(s.Type.get());
        d && d->Definition().IsFunction() && !d->Definition().OrderedOutput().empty())
        return d->Definition().OrderedOutput().front()->Signal();
    return s;
}

// Null for a failed check as well as for a plain function callee. The Add methods read null as
// nothing to emit.
ModuleInstanceDescriptorPtr ModuleInstanceExpr::GetModuleInstanceDescriptor() const {
    CompSignal s = GetActualSignal();
    const auto* t = dynamic_cast<const C::Types::ModuleInstanceType*>(s.Type.get());
    if (!t) return nullptr;
    return std::dynamic_pointer_cast<const ModuleInstanceDescriptor>(t->Instance());
}

// For callers that cannot go on without an instance: a mismatch throws with its own message from
// Signal. The test below catches what Signal lets through, such as a callee that is a plain
// function value and has a valid scalar signal but no instance.
ModuleInstanceDescriptorPtr ModuleInstanceExpr::RequireModuleInstanceDescriptor() const {
    CompSignal s = Signal(true);
    const auto* t = dynamic_cast<const C::Types::ModuleInstanceType*>(s.Type.get());
    if (!t) Invalid(*definition_, "Expected the module instance definition");
    return std::dynamic_pointer_cast<const ModuleInstanceDescriptor>(t->Instance());
}

// The expression keeps plain pointers to its units, so each of them is also entered in the inputs
// of the unit that will own the new expression, the definition included.
Computations::CompExprPtr ModuleInstanceExpr::GetResolvent(CompUnit& unit) const {
    for (CompUnit* input : inputs_) unit.Inputs().Add(*input);
    unit.Inputs().Add(*definition_);
    return New<ModuleInstanceExpr>(&unit, definition_, inputs_);
}

// The new expression points to twins only, the definition's among them, so that nothing in the
// initial form reads a value of the running model. The twins are collected first and entered in
// the twin's inputs afterwards, in the order of the arguments.
Computations::CompExprPtr ModuleInstanceExpr::GetInitial(CompUnit& twin) const {
    std::vector<CompUnit*> twins;
    for (CompUnit* input : inputs_) twins.push_back(input->Initial());
    CompUnit* definitionTwin = definition_->Initial();
    for (CompUnit* t : twins) twin.Inputs().Add(*t);
    twin.Inputs().Add(*definitionTwin);
    return New<ModuleInstanceExpr>(&twin, definitionTwin, std::move(twins));
}

TranslationSim ModuleInstanceExpr::GetTranslation(const TranslationLookup& map) const {
    // The definition's signal as the map knows it: the run must not read
    // the definition unit, which the model may have dropped since.
    if (!CompType::IsFunction(map.SignalOf(*definition_).Type.get()))
        Terms::ThrowModuleInstanceNotInterpreted();
    // The lookups are done once, here. The returned function holds copies of the simulations it
    // found and no unit pointers; in every run it evaluates the callee first and then the
    // arguments in order.
    std::vector<TranslationSim> inputs;
    for (CompUnit* input : inputs_) inputs.push_back(map.Find(*input));
    TranslationSim callee = map.Find(*definition_);
    return TranslationSim([callee, inputs](const ::Simulation::Zelmora::Run& r) {
        const Translations::TranslationOption f = callee(r);
        std::vector<Translations::TranslationOption> arguments;
        for (const auto& i : inputs) arguments.push_back(i(r));
        return Translations::TranslationOptionModule::Apply(f, arguments);
    });
}

// A unit without an expression leaves a null term in its place, so the argument positions still
// match the inputs.
CompTermPtr ModuleInstanceExpr::ToLangTerm() const {
    Terms::CompTermList arguments;
    for (CompUnit* input : inputs_) {
        auto e = AsExpr(input->Expr());
        arguments.push_back(e ? e->ToLangTerm() : nullptr);
    }
    auto callee = AsExpr(definition_->Expr());
    CompTermPtr call = Terms::CompTerm::New<Terms::ModuleInstanceTerm>(
        callee ? callee->ToLangTerm() : nullptr, std::move(arguments));
    // The initial twin gives its call wrapped in an InitTerm, which keeps the terms of the two
    // forms apart.
    if (unit_ && unit_->InitialOrNull() == unit_)
        return Terms::CompTerm::New<Terms::InitTerm>(std::move(call));
    return call;
}

std::string ModuleInstanceExpr::ToString() const {
    std::string text = definition_->ToString() + "(";
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (i > 0) text += ", ";
        text += inputs_[i]->ToString();
    }
    return text + ")";
}

// Decided by the definition's type alone, so the answer stays true for a module call whose inputs
// do not match. A plain function value gives false.
bool ModuleInstanceExpr::ContainsExternalAssemblyFileNames() const {
    return CompType::IsModuleInstanceDefinition(definition_->Signal().Type.get());
}

// ---- code ---------------------------------------------------------------------------------------

// The instance: in an index space, its element at the index's current
// variables.
CodeExpressionPtr InstanceReference(const ModuleInstanceDescriptor& d) {
    if (const G::AbstractIndex* index = G::CompUnitView(*d.Unit()).Index())
        return G::ModuleInstanceGenerator::GetReference(d, index->EvaluateIndex());
    return G::ModuleInstanceGenerator::GetReference(d);
}

// For an output "Rate" of unit 7 this gives this.inst7.Rate, and this.inst7.RateInitial in the
// initial form, with the element's indices after the field when the unit lies in an index space.
CodeExpressionPtr OutputProperty(const ModuleInstanceDescriptor& d, const std::string& name) {
    return CodeExpression::Property(InstanceReference(d), name + (d.IsInitial() ? "Initial" : ""));
}

// Blocks, streams and signals have no initial property that is read; the initial form puts a
// neutral value in their place: a terminating chain, the identity block, the empty stream or the
// empty signal. Everything else, an unknown output name included, falls through to the property.
CodeExpressionPtr OutputValue(const ModuleInstanceDescriptor& d, const std::string& name) {
    const auto* output = d.Definition().Output(name);
    const CompType* t = output ? output->Signal().Type.get() : nullptr;
    if (t && d.IsInitial()) {
        if (CompType::IsBlockChain(t)) return G::BlockCode::Terminate();
        if (CompType::IsBlock(t)) return G::BlockCode::Identity();
        if (CompType::IsStream(t)) return G::EventGenerator::EvaluateEmptyStream();
        if (CompType::IsSignal(t)) return G::EventGenerator::EvaluateEmptySignal();
    }
    return OutputProperty(d, name);
}

namespace {

// The name of the module's output that a call reads: a function's only one.
const std::string& FirstOutputName(const ModuleInstanceDescriptor& d) {
    const auto& outputs = d.Definition().OrderedOutput();
    // Checked first because front() on an empty list is undefined.
    if (outputs.empty()) throw Base::InvalidOperationException();
    return outputs.front()->Name();
}

CodeExpressionPtr OutputReference(const ModuleInstanceDescriptor& d) {
    return OutputValue(d, FirstOutputName(d));
}

// A call can yield many types, so one object implements all these interfaces and the reader picks
// the one it needs. The three scalar methods serve both kinds of callee, a function module and a
// plain function value. The others need a function module, except EvaluateModuleInstance, which
// accepts any module.
class Evaluator final : public virtual G::ScalarEvaluator,
                        public G::StringEvaluator,
                        public G::BlockEvaluator,
                        public G::StreamEvaluator,
                        public G::SignalEvaluator,
                        public G::UnitEvaluator,
                        public G::ArrayEvaluator,
                        public G::SubscriptEvaluator,
                        public G::RangeEvaluator,
                        public G::IntegerSamplingStatsEvaluator,
                        public G::DoubleSamplingStatsEvaluator,
                        public G::IntegerTimingStatsEvaluator,
                        public G::DoubleTimingStatsEvaluator,
                        public G::ModuleInstanceEvaluator {
public:
    // The index list is copied, as the pointer refers to the caller's list. The flag keeps a call
    // without an index apart from one with an empty index list.
    Evaluator(std::shared_ptr<const ModuleInstanceExpr> expr, const CodeExpressionList* index)
        : expr_(std::move(expr)), hasIndex_(index != nullptr) {
        if (index) index_ = *index;
    }

    CodeExpressionPtr EvaluateModuleInstance() const override {
        // The verifying lookup is used here, so a mismatched input is reported with its number.
        // The element is selected by the index this evaluator was given, while the output methods
        // read at the index's current variables.
        const auto d = expr_->RequireModuleInstanceDescriptor();
        return hasIndex_ ? G::ModuleInstanceGenerator::GetReference(*d, index_)
                         : G::ModuleInstanceGenerator::GetReference(*d);
    }
    CodeExpressionPtr EvaluateDouble() const override {
        if (auto d = FunctionDescriptor()) return SC::ToDouble(OutputReference(*d));
        // A function value applied to its one argument.
        const auto& inputs = expr_->InputUnits();
        // Signal accepts any number of scalar arguments, but EvaluateFunction takes a single
        // value, so other counts stop here. Function and argument are evaluated with the same
        // index.
        if (inputs.size() != 1) throw Base::InvalidOperationException();
        auto argument = hasIndex_ ? ExprOfUnit(*inputs[0]).GetEvaluator(index_)
                                  : ExprOfUnit(*inputs[0]).GetEvaluator();
        auto function = hasIndex_ ? ExprOfUnit(*expr_->DefinitionUnit()).GetEvaluator(index_)
                                  : ExprOfUnit(*expr_->DefinitionUnit()).GetEvaluator();
        return G::As<G::FunctionEvaluator>(*function).EvaluateFunction(
            G::As<G::ScalarEvaluator>(*argument).EvaluateDouble());
    }
    CodeExpressionPtr EvaluateInteger() const override {
        if (auto d = FunctionDescriptor()) return SC::ToInteger(OutputReference(*d));
        // A plain function value is computed as a double and converted afterwards; only a module's
        // output is converted directly from its property.
        return SC::ToInteger(EvaluateDouble());
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        if (auto d = FunctionDescriptor()) return SC::ToBoolean(OutputReference(*d));
        return SC::ToBoolean(EvaluateDouble());
    }
    // The result of an external function, read from its one output.
    CodeExpressionPtr EvaluateString() const override { return Output(); }
    CodeExpressionPtr EvaluateBlock() const override { return Output(); }
    CodeExpressionPtr EvaluateStream() const override { return Output(); }
    CodeExpressionPtr EvaluateSignal() const override { return Output(); }
    CodeExpressionPtr EvaluateArray() const override { return Output(); }
    // An element of the external function's output array.
    G::CompEvaluatorPtr EvaluateSubscript(const G::CodeExpressionList& subscripts) const override {
        auto d = FunctionDescriptor();
        if (!d) throw Base::InvalidCastException();
        const auto& outputs = d->Definition().OrderedOutput();
        // The first output's signal has been through Transformed, so an array whose sizes are set
        // at run time carries the OutputParameterIndex that OutputItemEvaluator demands.
        return OutputItemEvaluator(Output(), outputs.front()->Signal(), subscripts);
    }
    // The unit conversion reads the property itself, also in the initial form.
    CodeExpressionPtr EvaluateUnit() const override {
        auto d = FunctionDescriptor();
        if (!d) throw Base::InvalidOperationException();
        return G::RuntimeFunctions::ToUnit(OutputProperty(*d, FirstOutputName(*d)));
    }
    CodeExpressionPtr EvaluateIntegerSamplingStats() const override { return Output(); }
    CodeExpressionPtr EvaluateDoubleSamplingStats() const override { return Output(); }
    CodeExpressionPtr EvaluateIntegerTimingStats() const override { return Output(); }
    CodeExpressionPtr EvaluateDoubleTimingStats() const override { return Output(); }
    CodeExpressionPtr EvaluateStart() const override { return Start(); }
    CodeExpressionPtr EvaluateStart(bool) const override { return Start(); }
    CodeExpressionPtr EvaluateLast() const override { return Last(); }
    CodeExpressionPtr EvaluateLast(bool) const override { return Last(); }

private:
    // The result refers to the expression that the unit holds and is valid only while the unit
    // keeps it.
    static const CompExpr& ExprOfUnit(const CompUnit& unit) {
        auto e = AsExpr(unit.Expr());
        if (!e) throw Base::InvalidOperationException();
        return *e;
    }
    CodeExpressionPtr Output() const {
        auto d = FunctionDescriptor();
        if (!d) throw Base::InvalidOperationException();
        return OutputReference(*d);
    }
    CodeExpressionPtr Start() const {
        // Called for its checks alone, its result being dropped: a call that is no function module
        // throws here instead of yielding a zero.
        Output();
        return CodeExpression::Int(0);
    }
    // The range counts the elements of the generated array from zero: a length of 5 gives 0 to 4.
    CodeExpressionPtr Last() const {
        return CodeExpression::Binary(CodeExpression::Property(Output(), "Length"),
                                      CSharp::CodeBinaryOperator::Subtract, CodeExpression::Int(1));
    }
    // Null covers three cases: inputs that fail the checks, a plain function callee, and a module
    // that is no function. The signal is derived anew at each call, so the answer follows the
    // current signals of the units.
    ModuleInstanceDescriptorPtr FunctionDescriptor() const {
        auto d = expr_->GetModuleInstanceDescriptor();
        return d && d->Definition().IsFunction() ? d : nullptr;
    }
    std::shared_ptr<const ModuleInstanceExpr> expr_;
    bool hasIndex_;
    CodeExpressionList index_;
};

}  // namespace

// Self() gives the evaluator shared ownership, so the expression lives at least as long as the
// evaluator that reads it.
CompEvaluatorPtr ModuleInstanceExpr::GetEvaluator() const {
    return std::make_shared<Evaluator>(std::static_pointer_cast<const ModuleInstanceExpr>(Self()),
                                       nullptr);
}
CompEvaluatorPtr ModuleInstanceExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<Evaluator>(std::static_pointer_cast<const ModuleInstanceExpr>(Self()),
                                       &index);
}

// Here and in the methods below a null descriptor adds nothing: a plain function value is computed
// where it is read and needs no field, no start and no disposal.
void ModuleInstanceExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    if (auto d = GetModuleInstanceDescriptor())
        G::ModuleInstanceGenerator::AddDeclaratorTo(members, method, *d);
}
void ModuleInstanceExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    if (auto d = GetModuleInstanceDescriptor())
        G::ModuleInstanceGenerator::AddInitiatorTo(statements, method, *d);
}
void ModuleInstanceExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    if (auto d = GetModuleInstanceDescriptor())
        G::ModuleInstanceGenerator::AddIteratorTo(statements, method, phase, *d);
}
void ModuleInstanceExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    if (auto d = GetModuleInstanceDescriptor())
        G::ModuleInstanceGenerator::AddCorrectorTo(statements, method, *d);
}
void ModuleInstanceExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    if (auto d = GetModuleInstanceDescriptor())
        G::ModuleInstanceGenerator::AddValidatorTo(statements, method, *d);
}
void ModuleInstanceExpr::AddDisposerTo(CodeStatementList& statements) const {
    if (auto d = GetModuleInstanceDescriptor())
        G::ModuleInstanceGenerator::AddDisposerTo(statements, *d);
}

namespace {

// An element of an output array: one indexer per subscript, each less the
// declared lower bound, since the generated arrays are zero-based arrays of
// arrays.
class ItemEvaluator final : public virtual G::ScalarEvaluator, public G::StringEvaluator {
public:
    ItemEvaluator(G::CodeExpressionPtr array, std::shared_ptr<const C::CompIndex> index,
                  G::CodeExpressionList subscripts)
        : array_(std::move(array)), index_(std::move(index)), subscripts_(std::move(subscripts)) {}
    G::CodeExpressionPtr EvaluateDouble() const override {
        return G::ScalarConvert::ToDouble(Reference());
    }
    G::CodeExpressionPtr EvaluateInteger() const override {
        return G::ScalarConvert::ToInteger(Reference());
    }
    G::CodeExpressionPtr EvaluateBoolean() const override {
        return G::ScalarConvert::ToBoolean(Reference());
    }
    G::CodeExpressionPtr EvaluateString() const override { return Reference(); }

private:
    // Builds the element access from the outside in. With lower bounds 1 and 0 and subscripts i
    // and j, the result is array[i - 1][j - 0]. An empty subscript list gives the array itself.
    G::CodeExpressionPtr Reference() const {
        const auto* index = dynamic_cast<const G::AbstractIndex*>(index_.get());
        if (!index) throw Base::InvalidOperationException();
        G::CodeExpressionPtr r = array_;
        for (std::size_t k = 0; k < subscripts_.size(); ++k)
            r = CSharp::CodeExpression::Index(
                r, {CSharp::CodeExpression::Binary(
                       subscripts_[k], CSharp::CodeBinaryOperator::Subtract,
                       index->EvaluateSubStart(static_cast<std::int32_t>(k)))});
        return r;
    }
    G::CodeExpressionPtr array_;
    std::shared_ptr<const C::CompIndex> index_;
    G::CodeExpressionList subscripts_;
};

}  // namespace

// Only arrays with a transformed index are accepted, because the elements are found by that
// index's lower bounds. The evaluator shares ownership of the index, so the signal need not
// outlive this call.
G::CompEvaluatorPtr OutputItemEvaluator(CodeExpressionPtr array, const CompSignal& signal,
                                        G::CodeExpressionList subscripts) {
    const auto* a = dynamic_cast<const C::Types::ArrayType*>(signal.Type.get());
    if (!a || !dynamic_cast<const G::OutputParameterIndex*>(a->Index().get()))
        throw Base::InvalidCastException();
    return std::make_shared<ItemEvaluator>(std::move(array), a->Index(), std::move(subscripts));
}

}  // namespace Corvanta::Lang::Exprs

// ---- the generator
// ----------------------------------------------------------------------------------

namespace Corvanta::Lang::Generators::ModuleInstanceGenerator {

namespace C = Computations;
using C::Types::CompType;
using CSharp::CodeExpression;
using CSharp::CodeStatement;
using CSharp::CodeTypeMember;
using CSharp::CodeTypeReference;
using Exprs::ModuleInstanceDescriptor;

namespace {

// The names that become identifiers of the generated code.
void CheckNames(const ModuleInstanceDescriptor& d) {
    // The names are written into the generated C# as type and property names, so one that is no
    // identifier would break the generated source. The class name may be qualified, as in A.B;
    // inputs and outputs must be single identifiers. Declarator and starter call this before they
    // add anything, so a refusal leaves their lists untouched.
    const auto& def = d.Definition();
    const auto refuse = [&d](const std::string& what, const std::string& name) {
        throw C::InvalidUnitException(
            d.Unit()->ToString(),
            "The " + what + " \"" + name + "\" of the external module is not a C# identifier");
    };
    if (!CSharp::CSharpCodePrinter::IsQualifiedName(def.ClassName()))
        refuse("class", def.ClassName());
    for (const auto& i : def.OrderedInput())
        if (!CSharp::CSharpCodePrinter::IsIdentifier(i->Name())) refuse("input", i->Name());
    for (const auto& o : def.OrderedOutput())
        if (!CSharp::CSharpCodePrinter::IsIdentifier(o->Name())) refuse("output", o->Name());
}

// Null means that the unit lies in no index space and has one module object instead of an array of
// them.
const AbstractIndex* IndexOf(const C::CompUnit& unit) {
    return CompUnitView(unit).Index();
}

std::string Number(const C::CompUnit& unit) {
    return std::to_string(unit.Number());
}

// The name must be that of a parameter of the generated method which receives the statement: "run"
// and "parameters" at the start, "point" in the iteration, "parameters" and "point" in the
// correction.
CodeExpressionPtr Arg(const char* name) {
    return CodeExpression::Argument(name);
}

CodeExpressionPtr Field(const std::string& name) {
    return CodeExpression::Field(CodeExpression::This(), name);
}

// The element of the field that the indices select in the unit's index.
CodeExpressionPtr Element(const C::CompUnit& unit, const CodeExpressionPtr& field,
                          const CodeExpressionList* indices) {
    // Without an index or without indices the field itself is the element, so callers can use one
    // path for single objects and arrays.
    const AbstractIndex* index = IndexOf(unit);
    if (!index || !indices) return field;
    return index->ApplyIndex(*indices, field);
}

// The input set's statements for the element that the indices select.
void AddInputSet(CSharp::CodeStatementList& s, const ModuleInstanceDescriptor& d,
                 const CodeExpressionPtr& set, const CodeExpressionList* indices) {
    // The set object must exist before its properties are assigned. For unit 7 and an input "Rate"
    // the statements create this.instInput7 and then assign this.instInput7.Rate, or RateInitial
    // in the initial form.
    s.push_back(CodeStatement::Assign(set, CodeExpression::New(GetInputSetTypeReference(d), {})));
    const auto& inputs = d.Definition().OrderedInput();
    const char* suffix = d.IsInitial() ? "Initial" : "";
    for (std::size_t i = 0; i < inputs.size(); ++i)
        s.push_back(CodeStatement::Assign(CodeExpression::Property(set, inputs[i]->Name() + suffix),
                                          GetInputExpression(d, i, indices)));
}

// The creation (initial form) or the taking over (ordinary form) of the
// module object, and its initialisation.
void AddStart(CSharp::CodeStatementList& s, int method, const ModuleInstanceDescriptor& d,
              const CodeExpressionPtr& instance, const CodeExpressionPtr& set,
              const CodeExpressionList* indices) {
    // PreInitialize and Initialize both receive the input set, so the statements of AddInputSet
    // for the same element must come earlier in the generated code.
    if (d.IsInitial()) {
        s.push_back(
            CodeStatement::Assign(instance, CodeExpression::New(GetTypeReference(method, d), {})));
        s.push_back(CodeStatement::Expression(CodeExpression::Invoke(
            instance, "PreInitialize", {Arg("run"), Arg("parameters"), set})));
        return;
    }
    // The object that the initial twin created.
    C::CompUnit* twin = d.Unit()->InitialOrNull();
    // An ordinary unit has no way to create the object itself, so it cannot start without a twin.
    CORVANTA_ASSERT(twin != nullptr);
    // The same indices are applied to the twin's field through the twin's own index. With unit 7
    // and twin 8 the statement is this.inst7 = this.inst8, or the same between the two elements
    // that the indices select.
    s.push_back(
        CodeStatement::Assign(instance, Element(*twin, Field("inst" + Number(*twin)), indices)));
    s.push_back(CodeStatement::Expression(
        CodeExpression::Invoke(instance, "Initialize", {Arg("run"), Arg("parameters"), set})));
}

void AddStarter(CSharp::CodeStatementList& statements, int method,
                const ModuleInstanceDescriptor& d) {
    CheckNames(d);
    const AbstractIndex* index = IndexOf(*d.Unit());
    if (!index) {
        AddInputSet(statements, d, GetInputSetReference(d), nullptr);
        AddStart(statements, method, d, GetReference(d), GetInputSetReference(d), nullptr);
        return;
    }
    // Two loops: the input sets first, then the module objects.
    LoopFrame sets = index->LoopInitiator(GetInputSetReference(d), GetInputSetTypeReference(d));
    AddInputSet(*sets.body, d, GetInputSetReference(d, sets.indices), &sets.indices);
    LoopFrame objects = index->LoopInitiator(GetReference(d), GetTypeReference(method, d));
    // The second loop has variables of its own, so the set is looked up again with the indices of
    // this frame and not with those of the first loop.
    AddStart(*objects.body, method, d, GetReference(d, objects.indices),
             GetInputSetReference(d, objects.indices), &objects.indices);
    // Both bodies are filled by now. The sets go first because the start of each object is handed
    // the set of its element.
    for (auto& st : sets.statements) statements.push_back(std::move(st));
    for (auto& st : objects.statements) statements.push_back(std::move(st));
}

// The call on every element, in the loops of the index.
template <class Make>
void AddToEvery(CSharp::CodeStatementList& statements, const ModuleInstanceDescriptor& d,
                Make make) {
    // The callback runs once while the code is generated, also in an index space; there the loop
    // around its one statement repeats the call for every element at run time.
    const AbstractIndex* index = IndexOf(*d.Unit());
    if (!index) {
        statements.push_back(make(GetReference(d)));
        return;
    }
    LoopFrame frame = index->LoopIterator();
    frame.body->push_back(make(GetReference(d, frame.indices)));
    for (auto& st : frame.statements) statements.push_back(std::move(st));
}

}  // namespace

// Without indices this is the whole field, which is an array when the unit lies in an index space;
// the overload with indices selects one element of it. The input set's pair below works alike.
CodeExpressionPtr GetReference(const ModuleInstanceDescriptor& d) {
    return Field("inst" + Number(*d.Unit()));
}

CodeExpressionPtr GetReference(const ModuleInstanceDescriptor& d,
                               const CodeExpressionList& indices) {
    return Element(*d.Unit(), GetReference(d), &indices);
}

CodeExpressionPtr GetInputSetReference(const ModuleInstanceDescriptor& d) {
    return Field("instInput" + Number(*d.Unit()));
}

CodeExpressionPtr GetInputSetReference(const ModuleInstanceDescriptor& d,
                                       const CodeExpressionList& indices) {
    return Element(*d.Unit(), GetInputSetReference(d), &indices);
}

// The object's class depends on the method: the process name is appended to the module's class
// name. The input set's type has no such part and is the same for every method.
CodeTypeReference GetTypeReference(int method, const ModuleInstanceDescriptor& d) {
    return CodeTypeReference(d.Definition().ClassName() + ProcessGenerator::GetProcessName(method));
}

// A module class "Tank" has the input sets TankInput and, for the initial form, TankInputInitial.
CodeTypeReference GetInputSetTypeReference(const ModuleInstanceDescriptor& d) {
    return CodeTypeReference(d.Definition().ClassName() +
                             (d.IsInitial() ? "InputInitial" : "Input"));
}

CodeExpressionPtr GetInputExpression(const ModuleInstanceDescriptor& d, std::size_t i,
                                     const CodeExpressionList* indices) {
    // at() throws on a position outside either list, so a descriptor whose inputs do not match its
    // definition cannot read past the end.
    const auto& declared = *d.Definition().OrderedInput().at(i);
    const C::CompUnit& input = *d.Inputs().at(i);
    auto expr = Exprs::AsExpr(input.Expr());
    if (!expr) throw Base::InvalidOperationException();
    // An input in an index space is read at the index's current variables.
    const AbstractIndex* own = IndexOf(input);
    // The input's own index space comes first; the loop's indices are passed on only to an input
    // that has none, and outside any loop the plain evaluator is used.
    const CompEvaluatorPtr e =
        own ? expr->GetEvaluator(own->EvaluateIndex())
            : (indices ? expr->GetEvaluator(*indices) : expr->GetEvaluator());
    // The declared type chooses the evaluator and not the actual type of the input, so an integer
    // given for a declared number is read as a double, as the property of the input set expects.
    const CompType* t = declared.Signal().Type.get();
    // Marks the types that carry a plain value: scalars, strings and statistics. Blocks, streams,
    // signals, units and references to entities are passed as they are, whatever the declared
    // level.
    bool valued = false;
    CodeExpressionPtr code;
    if (CompType::IsScalar(t)) {
        const auto& s = As<ScalarEvaluator>(*e);
        code = CompType::IsBoolean(t)   ? s.EvaluateBoolean()
               : CompType::IsInteger(t) ? s.EvaluateInteger()
                                        : s.EvaluateDouble();
        valued = true;
    } else if (CompType::IsIntegerSamplingStats(t)) {
        code = As<IntegerSamplingStatsEvaluator>(*e).EvaluateIntegerSamplingStats();
        valued = true;
    } else if (CompType::IsDoubleSamplingStats(t)) {
        code = As<DoubleSamplingStatsEvaluator>(*e).EvaluateDoubleSamplingStats();
        valued = true;
    } else if (CompType::IsIntegerTimingStats(t)) {
        code = As<IntegerTimingStatsEvaluator>(*e).EvaluateIntegerTimingStats();
        valued = true;
    } else if (CompType::IsDoubleTimingStats(t)) {
        code = As<DoubleTimingStatsEvaluator>(*e).EvaluateDoubleTimingStats();
        valued = true;
    } else if (CompType::IsString(t)) {
        code = As<StringEvaluator>(*e).EvaluateString();
        valued = true;
    } else if (CompType::IsBlock(t) || CompType::IsBlockChain(t)) {
        code = As<BlockEvaluator>(*e).EvaluateBlock();
    } else if (CompType::IsStream(t)) {
        code = As<StreamEvaluator>(*e).EvaluateStream();
    } else if (CompType::IsSignal(t)) {
        code = As<SignalEvaluator>(*e).EvaluateSignal();
    } else if (CompType::IsQueue(t)) {
        code = As<QueueEvaluator>(*e).EvaluateQueueRef();
    } else if (CompType::IsFacility(t)) {
        code = As<FacilityEvaluator>(*e).EvaluateFacilityRef();
    } else if (CompType::IsStorage(t)) {
        code = As<StorageEvaluator>(*e).EvaluateStorageRef();
    } else if (CompType::IsMatchChain(t)) {
        code = As<MatchChainEvaluator>(*e).EvaluateMatchChainRef();
    } else if (CompType::IsLinkChain(t)) {
        code = As<LinkChainEvaluator>(*e).EvaluateLinkChainRef();
    } else if (CompType::IsUnit(t)) {
        code = As<UnitEvaluator>(*e).EvaluateUnit();
    } else if (CompType::IsReferenceComputation(t)) {
        code = As<ReferenceComputationEvaluator>(*e).EvaluateReferenceComputationRef();
    } else if (CompType::IsArray(t)) {
        code = As<ArrayEvaluator>(*e).EvaluateArray();
        const auto* a = dynamic_cast<const C::Types::ArrayType*>(t);
        const CompType* item = a ? a->Item().get() : nullptr;
        // An array counts as a value only if its items do; an array of blocks, for example, is
        // passed directly.
        valued = item &&
                 (CompType::IsScalar(item) || CompType::IsString(item) ||
                  CompType::IsIntegerSamplingStats(item) || CompType::IsDoubleSamplingStats(item) ||
                  CompType::IsIntegerTimingStats(item) || CompType::IsDoubleTimingStats(item));
    } else {
        throw Base::InvalidOperationException();
    }
    // A dynamic input of the ordinary form is passed as a function of its
    // current value.
    if (!d.IsInitial() && declared.DeclaredLevel() == 4 && valued)
        return CodeExpression::Snippet("() => " + CompGenerators::GenerateByExpression(*code));
    return code;
}

void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int method,
                     const ModuleInstanceDescriptor& d) {
    CheckNames(d);
    const std::string n = Number(*d.Unit());
    CodeTypeReference object = GetTypeReference(method, d);
    CodeTypeReference set = GetInputSetTypeReference(d);
    // In an index space both fields become arrays of the same index, in step with Element, which
    // applies the indices to either field in the same way.
    if (const AbstractIndex* index = IndexOf(*d.Unit())) {
        object = index->ArrayType(object);
        set = index->ArrayType(set);
    }
    members.push_back(
        CodeTypeMember::Field(CSharp::CodeAccess::Private, std::move(object), "inst" + n));
    members.push_back(
        CodeTypeMember::Field(CSharp::CodeAccess::Private, std::move(set), "instInput" + n));
}

// The same statements as in AddInitiatorTo: what is emitted depends on the form of the descriptor
// and not on which of the two is called.
void AddPreInitiatorTo(CSharp::CodeStatementList& statements, int method,
                       const ModuleInstanceDescriptor& d) {
    AddStarter(statements, method, d);
}

void AddInitiatorTo(CSharp::CodeStatementList& statements, int method,
                    const ModuleInstanceDescriptor& d) {
    AddStarter(statements, method, d);
}

void AddIteratorTo(CSharp::CodeStatementList& statements, int, int,
                   const ModuleInstanceDescriptor& d) {
    // The twin's field and the ordinary field hold the same object, so a call from the initial
    // form too would iterate it twice at each point. The unnamed method and phase do not change
    // what is emitted.
    if (d.IsInitial()) return;
    AddToEvery(statements, d, [](const CodeExpressionPtr& instance) {
        return CodeStatement::Expression(
            CodeExpression::Invoke(instance, "Iterate", {Arg("point")}));
    });
}

void AddCorrectorTo(CSharp::CodeStatementList& statements, int, const ModuleInstanceDescriptor& d) {
    // Skipped for the initial form for the same reason as in the iteration: one object must get
    // one correction.
    if (d.IsInitial()) return;
    AddToEvery(statements, d, [](const CodeExpressionPtr& instance) {
        return CodeStatement::Expression(
            CodeExpression::Invoke(instance, "Correct", {Arg("parameters"), Arg("point")}));
    });
}

void AddValidatorTo(CSharp::CodeStatementList& statements, int, const ModuleInstanceDescriptor& d) {
    const AbstractIndex* index = IndexOf(*d.Unit());
    // Without an index there are no arrays whose bounds could be checked. With one, both fields
    // are validated, since both are indexed alike.
    if (!index) return;
    for (auto& st : index->ValidateIndex(GetReference(d))) statements.push_back(std::move(st));
    for (auto& st : index->ValidateIndex(GetInputSetReference(d)))
        statements.push_back(std::move(st));
}

void AddDisposerTo(CSharp::CodeStatementList& statements, const ModuleInstanceDescriptor& d) {
    // The ordinary form holds the object its initial twin created and
    // disposes: the object is disposed once.
    if (!d.IsInitial()) return;
    // The cast makes Dispose callable even where the module's class implements the interface
    // explicitly. In an index space each element is disposed in the loop.
    AddToEvery(statements, d, [](const CodeExpressionPtr& instance) {
        return CodeStatement::Expression(CodeExpression::Invoke(
            CodeExpression::Cast(CodeTypeReference("System.IDisposable"), instance), "Dispose",
            {}));
    });
}

}  // namespace Corvanta::Lang::Generators::ModuleInstanceGenerator
