/*
 * Generates reads of the scalar fields of units, plain or indexed, and of the run's index and
 * count. A read takes the field, applies the indices if there are any, and wraps it in a
 * conversion only when the requested kind differs from the field's own. The kind comes from the
 * unit's type, which also decides the declared C# type, so declaration and reads agree.
 */
#include "lang/generators/ScalarGenerator.h"

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Generators {

using Computations::Types::CompType;
using E = CSharp::CodeExpression;

namespace {

enum class ScalarKind { Boolean, Integer, Double };

// The order matters: the general scalar test comes last, so that booleans and integers are
// recognised as their own kinds first. A type that is no scalar throws.
ScalarKind KindOf(const CompType* type) {
    if (CompType::IsBoolean(type)) return ScalarKind::Boolean;
    if (CompType::IsInteger(type)) return ScalarKind::Integer;
    if (CompType::IsScalar(type)) return ScalarKind::Double;
    throw Base::InvalidOperationException();
}

// The field read in its own kind, converted to the requested one.
CodeExpressionPtr Read(CodeExpressionPtr field, const CompType* type, ScalarKind requested) {
    const ScalarKind own = KindOf(type);
    if (own == requested) return field;
    switch (requested) {
        case ScalarKind::Double:
            return ScalarConvert::ToDouble(std::move(field));
        case ScalarKind::Integer:
            return ScalarConvert::ToInteger(std::move(field));
        case ScalarKind::Boolean:
            break;
    }
    return ScalarConvert::ToBoolean(std::move(field));
}

}  // namespace

namespace ScalarGenerator {

// Unit 4 gives "var4"; fields are addressed by number, so the number must be unique among the
// scalar units of a class.
std::string GetName(const GenUnit& unit) {
    return "var" + std::to_string(unit.Number());
}

CodeExpressionPtr GetField(const GenUnit& unit) {
    return E::Field(E::This(), GetName(unit));
}

CodeTypeReference GetPrototype(const CompType* type) {
    switch (KindOf(type)) {
        case ScalarKind::Boolean:
            return CodeTypeReference::Boolean();
        case ScalarKind::Integer:
            return CodeTypeReference::Int32();
        case ScalarKind::Double:
            break;
    }
    return CodeTypeReference::Double();
}

CodeTypeReference GetPrototype(const GenUnit& unit) {
    return GetPrototype(unit.Type());
}

// Refuses an indexed unit, since its field holds a whole array and not one value. The overload
// with indices makes the opposite check, so a wrong choice of overload fails during generation.
CodeExpressionPtr EvaluateReference(const GenUnit& unit) {
    if (unit.Index() != nullptr) throw Base::AssertionException("index == null");
    return GetField(unit);
}

CodeExpressionPtr EvaluateReference(const CodeExpressionList& indices, const GenUnit& unit) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) throw Base::AssertionException("index != null");
    return index->ApplyIndex(indices, GetField(unit));
}

CodeExpressionPtr EvaluateDouble(const GenUnit& unit) {
    return Read(EvaluateReference(unit), unit.Type(), ScalarKind::Double);
}
CodeExpressionPtr EvaluateInteger(const GenUnit& unit) {
    return Read(EvaluateReference(unit), unit.Type(), ScalarKind::Integer);
}
CodeExpressionPtr EvaluateBoolean(const GenUnit& unit) {
    return Read(EvaluateReference(unit), unit.Type(), ScalarKind::Boolean);
}
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& indices, const GenUnit& unit) {
    return Read(EvaluateReference(indices, unit), unit.Type(), ScalarKind::Double);
}
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& indices, const GenUnit& unit) {
    return Read(EvaluateReference(indices, unit), unit.Type(), ScalarKind::Integer);
}
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& indices, const GenUnit& unit) {
    return Read(EvaluateReference(indices, unit), unit.Type(), ScalarKind::Boolean);
}

// Picks the evaluator's method from the type, so the resulting expression matches what
// GetPrototype declares for that type and needs no further conversion.
CodeExpressionPtr EvaluateScalar(const ScalarEvaluator& evaluator, const CompType* type) {
    switch (KindOf(type)) {
        case ScalarKind::Boolean:
            return evaluator.EvaluateBoolean();
        case ScalarKind::Integer:
            return evaluator.EvaluateInteger();
        case ScalarKind::Double:
            break;
    }
    return evaluator.EvaluateDouble();
}

}  // namespace ScalarGenerator

namespace RunIndexGenerator {
// The expression refers to a variable "run", which the generated method must have in scope.
CodeExpressionPtr EvaluateInteger() {
    return E::Property(E::Variable("run"), "RunIndex");
}
}  // namespace RunIndexGenerator

namespace RunCountGenerator {
CodeExpressionPtr EvaluateInteger() {
    return E::Property(E::Variable("run"), "RunCount");
}
}  // namespace RunCountGenerator

}  // namespace Corvanta::Lang::Generators
