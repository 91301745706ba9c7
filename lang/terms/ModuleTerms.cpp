/*
 * Compiles an extern module declaration into a definition of typed inputs and outputs, and
 * supplies the terms that carry that definition, instantiate it and read its outputs. A call
 * allocates hidden units for the callee, the arguments and the result in a new space, then hands
 * back a reference to the result unit. A property term finds the declared output through the
 * module instance type in its instance's signal, and generates code that reads it. Definitions and
 * parameters come in normal and initial forms, and the initial one is built on demand and cached.
 * Code generation is the supported route: translation for the interpreter throws.
 */
#include "lang/terms/ModuleTerms.h"

#include <set>

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/exprs/ModuleExprs.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/RuntimeFunctions.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/terms/CoreTerms.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Terms {

namespace C = Computations;
namespace Syn = Syntacsis::Terms;
using C::Types::CompType;
using C::Types::CompTypePtr;
using Syn::SyntacticParameterType;

// ---- parameter definitions ---------------------------------------------------------------------

ModuleInstanceParameterDefinition::Ptr ModuleInstanceParameterDefinition::Initial() const {
    // shared_from_this() needs an object that a shared_ptr already owns, so parameters must be
    // created with make_shared, as they are throughout this code, and not on the stack.
    if (initialForm_) return shared_from_this();
    // The cache gives repeated calls the same pointer. Name, declared level and signal carry over
    // while the level drops to 1: a parameter compiled with levels (4, 4) has an initial form with
    // (4, 1).
    if (!initial_)
        initial_ = std::make_shared<const ModuleInstanceParameterDefinition>(name_, declaredLevel_,
                                                                             1, signal_, true);
    return initial_;
}

// Leaves this object untouched and returns a new one, so holders of the old definition keep seeing
// the old signal.
ModuleInstanceParameterDefinition::Ptr ModuleInstanceParameterDefinition::UpdatedSignal(
    const CompSignal& signal) const {
    // An initial form keeps its own level and stays initial, so the result is again its own
    // initial form and needs no cached partner.
    if (initialForm_)
        return std::make_shared<const ModuleInstanceParameterDefinition>(name_, declaredLevel_,
                                                                         level_, signal, true);
    auto updated = std::make_shared<ModuleInstanceParameterDefinition>(name_, declaredLevel_,
                                                                       level_, signal, false);
    // The partner is rebuilt just when one was already made. Otherwise the first Initial() call on
    // the new object derives it from the new signal, with the same outcome. Copying the old
    // pointer instead would leave the initial form with the outdated signal.
    if (initial_)
        updated->initial_ = std::make_shared<const ModuleInstanceParameterDefinition>(
            name_, declaredLevel_, initial_->level_, signal, true);
    return updated;
}

// ---- module definitions -------------------------------------------------------------------------

ModuleInstanceDefinition::ModuleInstanceDefinition(std::vector<std::string> assemblyFileNames,
                                                   std::string className, ModuleParameterList input,
                                                   ModuleParameterList output, bool isFunction,
                                                   bool initialForm)
    : files_(std::move(assemblyFileNames)),
      className_(std::move(className)),
      input_(std::move(input)),
      output_(std::move(output)),
      isFunction_(isFunction),
      initialForm_(initialForm) {
    // The loops read the members, since the constructor's parameters have been moved from by now.
    // The maps hold plain pointers to objects that input_ and output_ own, so the two lists must
    // not change after construction. The list entries must not be null.
    for (const auto& i : input_)
        if (!inputs_.emplace(i->Name(), i.get()).second)
            throw Base::ArgumentException("An item with the same key has already been added.");
    // Outputs have a map of their own, so an input and an output may share a name; a repeat within
    // one list throws.
    for (const auto& o : output_)
        if (!outputs_.emplace(o->Name(), o.get()).second)
            throw Base::ArgumentException("An item with the same key has already been added.");
}

// The pointer is borrowed from the definition's list. Keep the definition alive while using it.
const ModuleInstanceParameterDefinition* ModuleInstanceDefinition::Input(
    const std::string& name) const {
    const auto it = inputs_.find(name);
    return it == inputs_.end() ? nullptr : it->second;
}

const ModuleInstanceParameterDefinition* ModuleInstanceDefinition::Output(
    const std::string& name) const {
    const auto it = outputs_.find(name);
    return it == outputs_.end() ? nullptr : it->second;
}

namespace {
// Keeps the order of the list. An entry that is already an initial form comes back as the same
// pointer, so applying this twice changes nothing.
ModuleParameterList InitialsOf(const ModuleParameterList& list) {
    ModuleParameterList out;
    for (const auto& p : list) out.push_back(p->Initial());
    return out;
}
}  // namespace

ModuleInstanceDefinition::Ptr ModuleInstanceDefinition::Initial() const {
    if (initialForm_) return shared_from_this();
    // Cached like a parameter's initial form. Because the parameters cache theirs as well, the
    // initial definition shares its parameter objects with whatever else asks them for Initial().
    if (!initial_)
        initial_ = std::make_shared<const ModuleInstanceDefinition>(
            files_, className_, InitialsOf(input_), InitialsOf(output_), isFunction_, true);
    return initial_;
}

// Replaces the outputs and keeps files, class name, inputs and the function flag. The constructor
// runs again, so the name maps are rebuilt for the new list and a repeated output name throws.
ModuleInstanceDefinition::Ptr ModuleInstanceDefinition::UpdatedOutput(
    ModuleParameterList output) const {
    // The caller may pass normal or initial outputs here: InitialsOf converts the former and
    // passes the latter through, so an initial definition does not end up with normal outputs.
    if (initialForm_)
        return std::make_shared<const ModuleInstanceDefinition>(
            files_, className_, input_, InitialsOf(output), isFunction_, true);
    // The list is copied here and not moved, because it is read again below when the initial form
    // is rebuilt.
    auto updated = std::make_shared<ModuleInstanceDefinition>(files_, className_, input_, output,
                                                              isFunction_, false);
    // Reuses the inputs of the existing initial form, so their identity is kept, and takes the
    // initial forms of the new outputs. With no initial form made yet, the first Initial() call on
    // the result does this work.
    if (initial_)
        updated->initial_ = std::make_shared<const ModuleInstanceDefinition>(
            files_, className_, initial_->input_, InitialsOf(output), isFunction_, true);
    return updated;
}

// ---- parameter compilers ------------------------------------------------------------------------

namespace {

// Selects the rules in the shared compilers below. An input takes constants, dynamics, resources
// such as queues, reference computations and input arrays. An output takes the unit type,
// dynamics, the dictionary block chain, stream and signal, and output arrays.
enum class Side { Input, Output };

// Reports at the parameter's own location with its name appended. Being noreturn, it lets
// CompileType end in a refusal without returning a value.
[[noreturn]] void Refuse(const Syn::SyntacticParameter& p, const std::string& message) {
    throw Syntacsis::CompilationException(p.Location(), message + p.Name());
}

// Maps a constant and its dynamics counterpart to one type: Integer and IntegerDynamics both give
// CompType::Integer(). The difference survives in the level from CompileLevel and in the refusal
// of constants as outputs.
CompTypePtr CompileType(const Syn::SyntacticParameter& p, const SyntacticParameterType& type,
                        Side side) {
    using K = SyntacticParameterType::Case;
    const bool output = side == Side::Output;
    // Applied to element types too, because arrays recurse with the same side: an output array of
    // Double is refused as a constant, while one of DoubleDynamics is accepted.
    const auto constant = [&](const CompTypePtr& t) -> CompTypePtr {
        if (output) Refuse(p, "Unsupported constant as output: ");
        return t;
    };
    // Resources may be handed to a module but not produced by it. The check differs from the one
    // for constants in its message alone.
    const auto resource = [&](const CompTypePtr& t) -> CompTypePtr {
        if (output) Refuse(p, "Unsupported output parameter type: ");
        return t;
    };
    switch (type.Tag()) {
        case K::Unit:
            return CompType::Unit();
        case K::Integer:
            return constant(CompType::Integer());
        case K::Double:
            return constant(CompType::Double());
        case K::String:
            return constant(CompType::String());
        case K::IntegerSamplingStats:
            return constant(CompType::IntegerSamplingStats());
        case K::DoubleSamplingStats:
            return constant(CompType::DoubleSamplingStats());
        case K::IntegerTimingStats:
            return constant(CompType::IntegerTimingStats());
        case K::DoubleTimingStats:
            return constant(CompType::DoubleTimingStats());
        case K::IntegerDynamics:
            return CompType::Integer();
        case K::DoubleDynamics:
            return CompType::Double();
        case K::StringDynamics:
            return CompType::String();
        case K::IntegerSamplingStatsDynamics:
            return CompType::IntegerSamplingStats();
        case K::DoubleSamplingStatsDynamics:
            return CompType::DoubleSamplingStats();
        case K::IntegerTimingStatsDynamics:
            return CompType::IntegerTimingStats();
        case K::DoubleTimingStatsDynamics:
            return CompType::DoubleTimingStats();
        case K::DictionaryBlockChain:
            return CompType::DictionaryBlockChain();
        case K::DictionaryStream:
            return CompType::DictionaryStream();
        case K::DictionarySignal:
            return CompType::DictionarySignal();
        case K::Queue:
            return resource(CompType::Queue());
        case K::Storage:
            return resource(CompType::Storage());
        case K::MatchChain:
            return resource(CompType::MatchChain());
        case K::DictionaryFacility:
            return resource(CompType::DictionaryFacility());
        case K::DictionaryLinkChain:
            return resource(CompType::DictionaryLinkChain());
        case K::ReferenceComputation: {
            // Checked before the recursion, so the message names the reference computation as the
            // problem and not the type of its value.
            if (output) Refuse(p, "Unsupported output parameter type: ");
            CompTypePtr value = CompileType(p, *type.ValueType(), side);
            return std::make_shared<const C::Types::ReferenceComputationType>(std::move(value));
        }
        case K::InputArray: {
            // An array of the wrong side leaves the switch and reaches the refusal at the end, so
            // it is reported as an unknown type.
            if (output) break;
            CompTypePtr item = CompileType(p, *type.ElementType(), side);
            return std::make_shared<const C::Types::ArrayType>(
                std::move(item),
                std::make_shared<const Generators::InputParameterIndexDeclaration>(type.Rank()));
        }
        case K::OutputArray: {
            if (!output) break;
            CompTypePtr item = CompileType(p, *type.ElementType(), side);
            // The rank is not stored apart for output arrays but follows from the number of start
            // indices: starts {0, 1} declare rank 2.
            const auto& starts = type.StartIndices();
            return std::make_shared<const C::Types::ArrayType>(
                std::move(item),
                std::make_shared<const Generators::OutputParameterIndexDeclaration>(
                    starts, static_cast<std::int32_t>(starts.size())));
        }
    }
    // Reached by arrays on the wrong side and by a tag that no case above handles.
    Refuse(p, "The following parameter has unknown type: ");
}

// Gives 4 for the scalar, string and statistics dynamics and 3 for the rest, including constants,
// queues and the dictionary types.
std::int32_t CompileLevel(const SyntacticParameterType& type) {
    using K = SyntacticParameterType::Case;
    // Arrays take the level of their innermost element: an input array of input arrays of
    // DoubleDynamics gives 4, one of Double gives 3. A reference computation is not unwrapped, so
    // it gives 3 even when its value is DoubleDynamics.
    const SyntacticParameterType* t = &type;
    while (t->IsInputArray() || t->IsOutputArray()) t = t->ElementType().get();
    switch (t->Tag()) {
        case K::IntegerDynamics:
        case K::DoubleDynamics:
        case K::StringDynamics:
        case K::IntegerSamplingStatsDynamics:
        case K::DoubleSamplingStatsDynamics:
        case K::IntegerTimingStatsDynamics:
        case K::DoubleTimingStatsDynamics:
            return 4;
        default:
            return 3;
    }
}

// The type is compiled first, so an unsupported parameter throws before anything is built. The
// level is passed twice because the declared and the current level start out equal; they part in
// the initial form.
ModuleInstanceParameterDefinition::Ptr CompileOne(const Syn::SyntacticParameter& p, Side side) {
    CompTypePtr type = CompileType(p, p.Type(), side);
    const std::int32_t level = CompileLevel(p.Type());
    return std::make_shared<const ModuleInstanceParameterDefinition>(
        p.Name(), level, level, CompSignal(std::move(type), C::CompDimension::Undefined()), false);
}

// The name is checked before the type, so a repeated parameter with an unsupported type is
// reported as a duplicate. Without this check the definition's constructor would still throw, but
// with neither the name nor a source location.
ModuleParameterList CompileAll(
    const std::vector<std::unique_ptr<Syn::SyntacticParameter>>& parameters, Side side) {
    ModuleParameterList out;
    std::set<std::string> names;
    for (const auto& p : parameters) {
        // Refused here, at the declaration that repeats the name, where the
        // user can be shown it.
        if (!names.insert(p->Name()).second) Refuse(*p, "The duplicate parameter name: ");
        out.push_back(CompileOne(*p, side));
    }
    return out;
}

}  // namespace

namespace ModuleInstanceInputDefinitionCompiler {
ModuleParameterList CompileMany(
    const std::vector<std::unique_ptr<Syn::SyntacticParameter>>& parameters) {
    return CompileAll(parameters, Side::Input);
}
// Compiles a single declaration without comparing names; uniqueness is checked in CompileMany.
ModuleInstanceParameterDefinition::Ptr Compile(const Syn::SyntacticParameter& p) {
    return CompileOne(p, Side::Input);
}
}  // namespace ModuleInstanceInputDefinitionCompiler

namespace ModuleInstanceOutputDefinitionCompiler {
ModuleParameterList CompileMany(
    const std::vector<std::unique_ptr<Syn::SyntacticParameter>>& parameters) {
    return CompileAll(parameters, Side::Output);
}
ModuleInstanceParameterDefinition::Ptr Compile(const Syn::SyntacticParameter& p) {
    return CompileOne(p, Side::Output);
}
}  // namespace ModuleInstanceOutputDefinitionCompiler

CompTermPtr CompileExternModule(const Syn::SyntacticExternModule& node) {
    if (node.Name())
        throw Syntacsis::CompilationException(
            node.Location(),
            "Expected that the anonymous external module should not have name in this construct");
    std::vector<std::string> files;
    for (const auto& a : node.Assemblies()) files.push_back(a->Value());
    // Inputs are compiled before outputs, so when both sides hold an error, the one among the
    // inputs is reported.
    ModuleParameterList input = ModuleInstanceInputDefinitionCompiler::CompileMany(node.Input());
    ModuleParameterList output = ModuleInstanceOutputDefinitionCompiler::CompileMany(node.Output());
    auto definition = std::make_shared<const ModuleInstanceDefinition>(
        std::move(files), node.Class().Value(), std::move(input), std::move(output),
        node.IsFunction());
    return CompTerm::New<ModuleInstanceDefinitionTerm>(std::move(definition));
}

// Declared noreturn in the header, which is why the GetTranslation methods below can end with this
// call and return nothing.
void ThrowModuleInstanceNotInterpreted() {
    throw Translations::TranslationException(
        "The module instances are not supported in the Equation Interpreter. Use the Equation "
        "Compiler version!");
}

// ---- the definition term ----------------------------------------------------------------------

namespace {
// A definition produces no code of its own.
class DefinitionEvaluator final : public Generators::ModuleInstanceDefinitionEvaluator {
public:
    Generators::CodeExpressionPtr EvaluateModuleInstanceDefinition() const override {
        return CSharp::CodeExpression::Null();
    }
};
}  // namespace

// Makes a new term at each call, but the definition inside is the cached initial form, so terms
// made this way share one definition. For an initial definition that is the definition itself.
CompTermPtr ModuleInstanceDefinitionTerm::GetInitial(CompUnit&) const {
    return New<ModuleInstanceDefinitionTerm>(definition_->Initial());
}
// A definition depends on nothing in the unit, so it resolves to itself without hidden units.
CompTermPtr ModuleInstanceDefinitionTerm::GetResolvent(CompUnit&) const {
    return New<ModuleInstanceDefinitionTerm>(definition_);
}
// The definition travels inside the signal's type, so code that holds just the signal can still
// reach the declared inputs and outputs.
CompSignal ModuleInstanceDefinitionTerm::GetSignal() const {
    return CompSignal(std::make_shared<const C::Types::ModuleInstanceDefinitionType>(definition_),
                      C::CompDimension::Undefined());
}
TranslationSim ModuleInstanceDefinitionTerm::GetTranslation(const TranslationLookup&) const {
    ThrowModuleInstanceNotInterpreted();
}
std::string ModuleInstanceDefinitionTerm::ToString() const {
    return (definition_->IsInitialForm() ? "(initial instance definition of "
                                         : "(instance definition of ") +
           definition_->ClassName() + ")";
}
Generators::CompEvaluatorPtr ModuleInstanceDefinitionTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    return std::make_shared<DefinitionEvaluator>();
}

// ---- the call term ------------------------------------------------------------------------------

namespace {
// Shared by both forms of a call: if the initial form is built first and takes 1, the resolvent
// built next is "(module-instance-2)". Atomic, so concurrent builds get different numbers.
std::atomic<std::int64_t> moduleInstanceCounter{1};
}  // namespace

// Reads without taking the number; another Build in between makes the result outdated.
std::int64_t ModuleInstanceTerm::PeekNextNumber() noexcept {
    return moduleInstanceCounter.load();
}

// Tolerates a null callee and null arguments, which print as nothing but keep their separators: f
// with a, null, b gives "(new f(a, , b))".
std::string ModuleInstanceTerm::ToString() const {
    std::string text = "(new " + (callee_ ? callee_->ToString() : std::string()) + "(";
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        if (i > 0) text += ", ";
        if (arguments_[i]) text += arguments_[i]->ToString();
    }
    return text + "))";
}

// Wires one call. The initial form wraps callee and arguments in InitTerm and the resulting
// expression in a ReferenceExpr; the resolvent form uses them as they are. Each run takes a new
// number and creates a new space, so resolving the same term twice yields two instances.
CompTermPtr ModuleInstanceTerm::Build(CompUnit& unit, bool initial) const {
    const std::int64_t n = moduleInstanceCounter.fetch_add(1);
    const std::string name = std::string(initial ? "(module-instance-init-" : "(module-instance-") +
                             std::to_string(n) + ")";
    auto space = std::make_shared<C::DelayedSpace>(unit.SpacePtr(), name);
    CompUnit& def = *space->HiddenUnits().Allocate("(def)");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    // Called for its effect, as the result is dropped. The resolvent form asks for the initial
    // unit here, before the value gets its level and expression; the initial form asks for it at
    // the end, where the ReferenceExpr needs it.
    if (!initial) value.Initial();
    // Records the hidden value among the calling unit's inputs, since the term returned below
    // reads it.
    unit.Inputs().Add(value);
    std::vector<CompUnit*> inputs;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        // Names count from 1, so arguments_[0] becomes "(input-1)". A null argument still gets its
        // unit, without an expression, so later arguments keep their positions.
        CompUnit& input = *space->HiddenUnits().Allocate("(input-" + std::to_string(i + 1) + ")");
        inputs.push_back(&input);
        if (const CompTermPtr& a = arguments_[i])
            input.SetRawExpr(Exprs::CompExpr::New<Exprs::TermExpr>(
                nullptr, initial ? CompTerm::New<InitTerm>(a) : a));
    }
    if (!initial) value.SetLevel(Computations::CompLevel::Iterant);
    if (callee_)
        def.SetRawExpr(Exprs::CompExpr::New<Exprs::TermExpr>(
            nullptr, initial ? CompTerm::New<InitTerm>(callee_) : callee_));
    // Takes the units and not the argument terms. The value's expression is set last, once the
    // callee and argument units have theirs.
    auto expr = Exprs::CompExpr::New<Exprs::ModuleInstanceExpr>(nullptr, &def, inputs);
    if (initial)
        value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(value.Initial(), expr));
    else
        value.SetRawExpr(expr);
    return CompTerm::New<ReferenceTerm>(&value);
}

// ---- the property term -------------------------------------------------------------------------

namespace {

// Null when the signal's type is absent, is no module instance type, or holds an instance of
// another kind; dynamic_cast passes a null pointer through, so these cases need no separate tests.
const Exprs::ModuleInstanceDescriptor* DescriptorOf(const CompSignal& signal) {
    const auto* t = dynamic_cast<const C::Types::ModuleInstanceType*>(signal.Type.get());
    if (!t) return nullptr;
    return dynamic_cast<const Exprs::ModuleInstanceDescriptor*>(t->Instance().get());
}

// Implements the evaluator interfaces for the many types an output can have, so one class serves
// them all. The methods differ in the conversion around Reference(), which decides in one place
// how the output is read.
class PropertyEvaluator final : public virtual Generators::ScalarEvaluator,
                                public Generators::StringEvaluator,
                                public Generators::BlockEvaluator,
                                public Generators::StreamEvaluator,
                                public Generators::SignalEvaluator,
                                public Generators::UnitEvaluator,
                                public Generators::ArrayEvaluator,
                                public Generators::SubscriptEvaluator,
                                public Generators::RangeEvaluator,
                                public Generators::IntegerSamplingStatsEvaluator,
                                public Generators::DoubleSamplingStatsEvaluator,
                                public Generators::IntegerTimingStatsEvaluator,
                                public Generators::DoubleTimingStatsEvaluator {
public:
    // Shares ownership of the descriptor, because the evaluator may be used after the signal it
    // was taken from is gone.
    PropertyEvaluator(std::shared_ptr<const Exprs::ModuleInstanceDescriptor> descriptor,
                      std::string name, CompSignal signal)
        : descriptor_(std::move(descriptor)), name_(std::move(name)), signal_(std::move(signal)) {}
    Generators::CodeExpressionPtr EvaluateDouble() const override {
        return Generators::ScalarConvert::ToDouble(Reference());
    }
    Generators::CodeExpressionPtr EvaluateInteger() const override {
        return Generators::ScalarConvert::ToInteger(Reference());
    }
    Generators::CodeExpressionPtr EvaluateBoolean() const override {
        return Generators::ScalarConvert::ToBoolean(Reference());
    }
    Generators::CodeExpressionPtr EvaluateString() const override { return Reference(); }
    Generators::CodeExpressionPtr EvaluateBlock() const override { return Reference(); }
    Generators::CodeExpressionPtr EvaluateStream() const override { return Reference(); }
    Generators::CodeExpressionPtr EvaluateSignal() const override { return Reference(); }
    Generators::CodeExpressionPtr EvaluateUnit() const override { return Reference(); }
    Generators::CodeExpressionPtr EvaluateArray() const override { return Reference(); }
    Generators::CodeExpressionPtr EvaluateIntegerSamplingStats() const override {
        return Reference();
    }
    Generators::CodeExpressionPtr EvaluateDoubleSamplingStats() const override {
        return Reference();
    }
    Generators::CodeExpressionPtr EvaluateIntegerTimingStats() const override {
        return Reference();
    }
    Generators::CodeExpressionPtr EvaluateDoubleTimingStats() const override { return Reference(); }
    // Passes the signal of the whole array along with the array expression; picking the item is
    // left to OutputItemEvaluator.
    Generators::CompEvaluatorPtr EvaluateSubscript(
        const Generators::CodeExpressionList& subscripts) const override {
        return Exprs::OutputItemEvaluator(Reference(), signal_, subscripts);
    }
    // Generated arrays are indexed from 0, so the range runs from 0 to Length - 1: five items give
    // 0 to 4, and an empty array gives a last index of -1, below the start. The overloads with a
    // flag ignore it.
    Generators::CodeExpressionPtr EvaluateStart() const override {
        return CSharp::CodeExpression::Int(0);
    }
    Generators::CodeExpressionPtr EvaluateStart(bool) const override { return EvaluateStart(); }
    Generators::CodeExpressionPtr EvaluateLast() const override {
        return CSharp::CodeExpression::Binary(
            CSharp::CodeExpression::Property(Reference(), "Length"),
            CSharp::CodeBinaryOperator::Subtract, CSharp::CodeExpression::Int(1));
    }
    Generators::CodeExpressionPtr EvaluateLast(bool) const override { return EvaluateLast(); }

private:
    // A unit output is converted to the unit value; the initial form's
    // block-chain, block, stream and signal outputs are not read at all.
    Generators::CodeExpressionPtr Reference() const {
        // Output() returns null for an undeclared name, so it is tested before its signal is read.
        const auto* output = descriptor_->Definition().Output(name_);
        if (output && CompType::IsUnit(output->Signal().Type.get()))
            return Generators::RuntimeFunctions::ToUnit(Exprs::OutputProperty(*descriptor_, name_));
        return Exprs::OutputValue(*descriptor_, name_);
    }
    std::shared_ptr<const Exprs::ModuleInstanceDescriptor> descriptor_;
    std::string name_;
    CompSignal signal_;
};

}  // namespace

// The instance is resolved first, against the unit passed in, and the new term records that unit
// in place of the old one. When the instance is a ModuleInstanceTerm, this step builds its hidden
// space.
CompTermPtr ModuleInstancePropertyTerm::GetInitial(CompUnit& unit) const {
    CompTermPtr instance = instance_->GetInitial(unit);
    return New<ModuleInstancePropertyTerm>(&unit, std::move(instance), name_);
}

CompTermPtr ModuleInstancePropertyTerm::GetResolvent(CompUnit& unit) const {
    CompTermPtr instance = instance_->GetResolvent(unit);
    return New<ModuleInstancePropertyTerm>(&unit, std::move(instance), name_);
}

CompSignal ModuleInstancePropertyTerm::GetSignal() const {
    const auto* d = DescriptorOf(instance_->GetSignal());
    const ModuleInstanceParameterDefinition* output = d ? d->Definition().Output(name_) : nullptr;
    if (!output) return CompSignal::Error();
    // Takes just the type from the declared output; the dimension is set to undefined whatever the
    // definition's signal holds.
    return CompSignal(output->Signal().Type, C::CompDimension::Undefined());
}

TranslationSim ModuleInstancePropertyTerm::GetTranslation(const TranslationLookup&) const {
    ThrowModuleInstanceNotInterpreted();
}

std::string ModuleInstancePropertyTerm::ToString() const {
    return (instance_ ? instance_->ToString() : std::string()) + "->" + name_;
}

Generators::CompEvaluatorPtr ModuleInstancePropertyTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    // Held in a local because the type pointer taken from it on the next line is borrowed and must
    // stay valid through the cast.
    const CompSignal instance = instance_->GetSignal();
    const auto* t = dynamic_cast<const C::Types::ModuleInstanceType*>(instance.Type.get());
    // Casts the shared pointer, unlike DescriptorOf, so that the evaluator can own the descriptor.
    // A signal of another type and an instance of another kind both end as null and throw below.
    auto d = t ? std::dynamic_pointer_cast<const Exprs::ModuleInstanceDescriptor>(t->Instance())
               : nullptr;
    if (!d)
        throw Exprs::InvalidTermException(instance_->ToString(), "Expected the module instance");
    // An output name that the module does not declare is not refused here; GetSignal() then hands
    // the evaluator the error signal.
    return std::make_shared<PropertyEvaluator>(std::move(d), name_, GetSignal());
}

}  // namespace Corvanta::Lang::Terms
