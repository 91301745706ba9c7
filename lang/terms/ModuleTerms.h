#pragma once
// External modules and functions in the language: the definition that an
// "extern module" declaration compiles to, with its typed inputs and
// outputs and their initial forms; the definition term; and the call term,
// which builds the hidden units of a module instance or of the application
// of a function value (a lookup table) to arguments.
//
// A definition and its initial form refer to each other: the definition
// owns its initial form, the initial form refers to itself and back without
// owning (through weak references), so neither keeps itself alive.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lang/computations/CompSignal.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/syntax/SyntacticTerm.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

// One declared input or output of an external module.
class ModuleInstanceParameterDefinition
    : public std::enable_shared_from_this<ModuleInstanceParameterDefinition> {
public:
    using Ptr = std::shared_ptr<const ModuleInstanceParameterDefinition>;
    ModuleInstanceParameterDefinition(std::string name, std::int32_t declaredLevel,
                                      std::int32_t level, CompSignal signal, bool initialForm)
        : name_(std::move(name)),
          declaredLevel_(declaredLevel),
          level_(level),
          signal_(std::move(signal)),
          initialForm_(initialForm) {}

    const std::string& Name() const noexcept { return name_; }
    // The highest level of an actual argument (3 or 4); kept by every form.
    std::int32_t DeclaredLevel() const noexcept { return declaredLevel_; }
    // DeclaredLevel when compiled, 1 in the initial form.
    std::int32_t Level() const noexcept { return level_; }
    const CompSignal& Signal() const noexcept { return signal_; }
    bool IsInitialForm() const noexcept { return initialForm_; }
    // Made once; the initial form is its own initial form.
    Ptr Initial() const;
    // This definition (an initial form gives an initial form) with another
    // signal; the pairing with the initial form is kept.
    Ptr UpdatedSignal(const CompSignal& signal) const;

private:
    friend class ModuleInstanceDefinition;
    std::string name_;
    std::int32_t declaredLevel_;
    std::int32_t level_;
    CompSignal signal_;
    bool initialForm_;
    // Made on first request (on the thread that owns the model).
    mutable Ptr initial_;
};

using ModuleInstanceInputDefinition = ModuleInstanceParameterDefinition;
using ModuleInstanceOutputDefinition = ModuleInstanceParameterDefinition;
using ModuleParameterList = std::vector<ModuleInstanceParameterDefinition::Ptr>;

class ModuleInstanceDefinition final
    : public Computations::Types::ModuleInstanceDefinitionInfo,
      public std::enable_shared_from_this<ModuleInstanceDefinition> {
public:
    using Ptr = std::shared_ptr<const ModuleInstanceDefinition>;
    // ArgumentException for two inputs (or two outputs) of one name.
    ModuleInstanceDefinition(std::vector<std::string> assemblyFileNames, std::string className,
                             ModuleParameterList input, ModuleParameterList output, bool isFunction,
                             bool initialForm = false);

    const std::vector<std::string>& AssemblyFileNames() const noexcept { return files_; }
    const std::string& ClassName() const override { return className_; }
    bool IsInitialForm() const override { return initialForm_; }
    const ModuleParameterList& OrderedInput() const noexcept { return input_; }
    const ModuleParameterList& OrderedOutput() const noexcept { return output_; }
    // Null for a name that is not declared.
    const ModuleInstanceParameterDefinition* Input(const std::string& name) const;
    const ModuleInstanceParameterDefinition* Output(const std::string& name) const;
    bool IsFunction() const noexcept { return isFunction_; }
    // Made once; its inputs and outputs are the initial forms of these.
    Ptr Initial() const;
    Ptr UpdatedOutput(ModuleParameterList output) const;

private:
    std::vector<std::string> files_;
    std::string className_;
    ModuleParameterList input_, output_;
    std::map<std::string, const ModuleInstanceParameterDefinition*> inputs_, outputs_;
    bool isFunction_;
    bool initialForm_;
    // Made on first request (on the thread that owns the model).
    mutable Ptr initial_;
};

// The compilers of the declared parameters: CompilationException at a
// declaration whose type the side does not take, or whose name repeats an
// earlier one ("The duplicate parameter name: " name).
namespace ModuleInstanceInputDefinitionCompiler {
ModuleParameterList CompileMany(
    const std::vector<std::unique_ptr<Syntacsis::Terms::SyntacticParameter>>& parameters);
ModuleInstanceParameterDefinition::Ptr Compile(const Syntacsis::Terms::SyntacticParameter& p);
}  // namespace ModuleInstanceInputDefinitionCompiler
namespace ModuleInstanceOutputDefinitionCompiler {
ModuleParameterList CompileMany(
    const std::vector<std::unique_ptr<Syntacsis::Terms::SyntacticParameter>>& parameters);
ModuleInstanceParameterDefinition::Ptr Compile(const Syntacsis::Terms::SyntacticParameter& p);
}  // namespace ModuleInstanceOutputDefinitionCompiler

// The definition of an "extern module" (or function) declaration;
// CompilationException for a declaration that carries a name.
CompTermPtr CompileExternModule(const Syntacsis::Terms::SyntacticExternModule& node);

// "The module instances are not supported in the Equation Interpreter. Use
// the Equation Compiler version!"
[[noreturn]] void ThrowModuleInstanceNotInterpreted();

class ModuleInstanceDefinitionTerm final : public ComputationTerm {
public:
    ModuleInstanceDefinitionTerm(Key, ModuleInstanceDefinition::Ptr definition)
        : definition_(std::move(definition)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    const ModuleInstanceDefinition::Ptr& Definition() const noexcept { return definition_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    // "(instance definition of " class ")", "(initial instance definition of "
    // class ")" for an initial form.
    std::string ToString() const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    ModuleInstanceDefinition::Ptr definition_;
};

// callee "(" arguments ")": resolves into a space "(module-instance-" n ")"
// (initial form "(module-instance-init-" n ")") with the hidden units
// "(def)", "(value)" and "(input-" i ")", and reads "(value)".
class ModuleInstanceTerm final : public PrecompiledTerm {
public:
    ModuleInstanceTerm(Key, CompTermPtr callee, CompTermList arguments)
        : callee_(std::move(callee)), arguments_(std::move(arguments)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    const CompTermPtr& Callee() const noexcept { return callee_; }
    const CompTermList& Arguments() const noexcept { return arguments_; }
    CompTermPtr GetInitial(CompUnit& unit) const override { return Build(unit, true); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Build(unit, false); }
    // "(new " callee "(" arguments "))".
    std::string ToString() const override;
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr Build(CompUnit& unit, bool initial) const;
    CompTermPtr callee_;
    CompTermList arguments_;
};

// instance "->" output: an output of a module instance.  Its signal is the
// output's; the error signal for a value that is no module instance or an
// output that the module does not declare.
class ModuleInstancePropertyTerm final : public ComputationTerm {
public:
    ModuleInstancePropertyTerm(Key, CompUnit* unit, CompTermPtr instance, std::string name)
        : unit_(unit), instance_(std::move(instance)), name_(std::move(name)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    CompUnit* Unit() const noexcept { return unit_; }
    const CompTermPtr& Instance() const noexcept { return instance_; }
    const std::string& Name() const noexcept { return name_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    // InvalidTermException "Expected the module instance" when the instance
    // is none.
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompUnit* unit_;
    CompTermPtr instance_;
    std::string name_;
};

}  // namespace Corvanta::Lang::Terms
