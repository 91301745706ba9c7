#pragma once
// The expression of a call's value unit: a module instance of an external
// module, the result of an external function, or a function value (a
// lookup table) applied to arguments; the descriptor that the generator of
// module instances reads; and that generator.
//
// Nothing is cached: the actual signal, and with it a new descriptor, is
// computed on every request, so descriptors are never compared by identity.
#include <memory>
#include <string>
#include <vector>

#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/CompExprs.h"
#include "lang/terms/ModuleTerms.h"

namespace Corvanta::Lang::Exprs {

// One module instance for code generation: the definition (its outputs
// carrying the signals the instance computes), the instance's unit and the
// input units in the definition's order.
class ModuleInstanceDescriptor final : public Computations::Types::ModuleInstanceInfo {
public:
    ModuleInstanceDescriptor(Terms::ModuleInstanceDefinition::Ptr definition, CompUnit* unit,
                             std::vector<CompUnit*> inputs)
        : definition_(std::move(definition)), unit_(unit), inputs_(std::move(inputs)) {}
    const Terms::ModuleInstanceDefinition& Definition() const override { return *definition_; }
    const Terms::ModuleInstanceDefinition::Ptr& DefinitionPtr() const noexcept {
        return definition_;
    }
    CompUnit* Unit() const noexcept { return unit_; }
    const std::vector<CompUnit*>& Inputs() const noexcept { return inputs_; }
    // The unit is its own initial twin, or the definition its own initial
    // form.
    bool IsInitial() const;

private:
    Terms::ModuleInstanceDefinition::Ptr definition_;
    CompUnit* unit_;
    std::vector<CompUnit*> inputs_;
};
using ModuleInstanceDescriptorPtr = std::shared_ptr<const ModuleInstanceDescriptor>;

class ModuleInstanceExpr final : public ComputationExpr {
public:
    ModuleInstanceExpr(Key, CompUnit* unit, CompUnit* definition, std::vector<CompUnit*> inputs)
        : unit_(unit), definition_(definition), inputs_(std::move(inputs)) {}
    CompUnit* Unit() const noexcept { return unit_; }
    CompUnit* DefinitionUnit() const noexcept { return definition_; }
    const std::vector<CompUnit*>& InputUnits() const noexcept { return inputs_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    // The actual signal; a function's call has the signal of its one output.
    CompSignal GetSignal() const override;
    // Only a function value is applied; a module instance is refused.
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    // The definition unit's text, "(", the input units' texts, ")".
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;
    void AddDisposerTo(CodeStatementList& statements) const override;
    bool ContainsExternalAssemblyFileNames() const override;

    // The signal without refusals: the error signal for an invalid call.
    CompSignal GetActualSignal() const;
    // The descriptor of a module instance; null for another call.
    ModuleInstanceDescriptorPtr GetModuleInstanceDescriptor() const;
    // The descriptor, or InvalidUnitException naming what is wrong with the
    // call.
    ModuleInstanceDescriptorPtr RequireModuleInstanceDescriptor() const;

private:
    CompSignal Signal(bool verify) const;
    CompSignal Transformed(const Terms::ModuleInstanceParameterDefinition& output) const;
    CompUnit* unit_;
    CompUnit* definition_;
    std::vector<CompUnit*> inputs_;
};

// The instance's field, in an index space its element at the index's current
// variables.
CodeExpressionPtr InstanceReference(const ModuleInstanceDescriptor& d);
// The instance's property named like the output, followed by "Initial" for
// an initial descriptor.
CodeExpressionPtr OutputProperty(const ModuleInstanceDescriptor& d, const std::string& name);
// The output as its readers take it: an initial descriptor does not read its
// block-chain, block, stream and signal outputs, which the module sets only
// once it runs; they are the terminate block, the identity block, the empty
// stream and the empty signal.  Any other output is its property.
CodeExpressionPtr OutputValue(const ModuleInstanceDescriptor& d, const std::string& name);
// An element of an output array read through `array`: one indexer per
// subscript, each less the index's declared lower bound, since the generated
// arrays are zero-based arrays of arrays.  Fails with InvalidCastException
// when the type is not an array over an output parameter index.
Generators::CompEvaluatorPtr OutputItemEvaluator(CodeExpressionPtr array, const CompSignal& signal,
                                                 Generators::CodeExpressionList subscripts);

}  // namespace Corvanta::Lang::Exprs

namespace Corvanta::Lang::Generators::ModuleInstanceGenerator {

// The members and statements of a module instance; the names that reach the
// code as identifiers (class, inputs, outputs) are checked first, and one
// that is not an identifier fails with InvalidUnitException naming the unit.
// In an index space the fields are arrays filled in the index's loops.
void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int method,
                     const Exprs::ModuleInstanceDescriptor& d);
void AddInitiatorTo(CSharp::CodeStatementList& statements, int method,
                    const Exprs::ModuleInstanceDescriptor& d);
void AddPreInitiatorTo(CSharp::CodeStatementList& statements, int method,
                       const Exprs::ModuleInstanceDescriptor& d);
void AddIteratorTo(CSharp::CodeStatementList& statements, int method, int phase,
                   const Exprs::ModuleInstanceDescriptor& d);
void AddCorrectorTo(CSharp::CodeStatementList& statements, int method,
                    const Exprs::ModuleInstanceDescriptor& d);
void AddValidatorTo(CSharp::CodeStatementList& statements, int method,
                    const Exprs::ModuleInstanceDescriptor& d);
// Only the initial form: the ordinary form holds the same object.
void AddDisposerTo(CSharp::CodeStatementList& statements, const Exprs::ModuleInstanceDescriptor& d);
// this.instN, or its element that the indices select.
CodeExpressionPtr GetReference(const Exprs::ModuleInstanceDescriptor& d);
CodeExpressionPtr GetReference(const Exprs::ModuleInstanceDescriptor& d,
                               const CodeExpressionList& indices);
// this.instInputN, or its element.
CodeExpressionPtr GetInputSetReference(const Exprs::ModuleInstanceDescriptor& d);
CodeExpressionPtr GetInputSetReference(const Exprs::ModuleInstanceDescriptor& d,
                                       const CodeExpressionList& indices);
CSharp::CodeTypeReference GetTypeReference(int method, const Exprs::ModuleInstanceDescriptor& d);
CSharp::CodeTypeReference GetInputSetTypeReference(const Exprs::ModuleInstanceDescriptor& d);
// The code of input i (a lambda for a dynamic input of the ordinary form).
CodeExpressionPtr GetInputExpression(const Exprs::ModuleInstanceDescriptor& d, std::size_t i,
                                     const CodeExpressionList* indices = nullptr);

}  // namespace Corvanta::Lang::Generators::ModuleInstanceGenerator
