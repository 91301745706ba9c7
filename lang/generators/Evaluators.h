#pragma once
// The code evaluators: through them one part of the exporter asks another
// for the code expression of a value (a unit's field, an operand's value).
// An evaluator is made per request and holds no state beyond what it was
// made from; every operation returns a new code expression.  One evaluator
// may implement several interfaces; callers ask for the one they need with
// `As<I>`, which raises InvalidOperationException when it is not there.
#include <memory>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "lang/csharp/CodeModel.h"

namespace Corvanta::Lang::Generators {

using CSharp::CodeExpressionList;
using CSharp::CodeExpressionPtr;

class CompEvaluator {
public:
    virtual ~CompEvaluator() = default;
};
using CompEvaluatorPtr = std::shared_ptr<const CompEvaluator>;

// The evaluator as interface I.
template <class I>
const I& As(const CompEvaluator& evaluator) {
    if (const auto* i = dynamic_cast<const I*>(&evaluator)) return *i;
    throw Base::InvalidOperationException();
}

// The evaluator as interface I, kept by an evaluator that is being built
// over it: a wrong operand fails there, with the invalid-cast error, rather
// than later when its code is asked for.
template <class I>
std::shared_ptr<const I> Cast(const CompEvaluatorPtr& evaluator) {
    auto i = std::dynamic_pointer_cast<const I>(evaluator);
    if (!i) throw Base::InvalidCastException();
    return i;
}

class ScalarEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateDouble() const = 0;
    virtual CodeExpressionPtr EvaluateInteger() const = 0;
    virtual CodeExpressionPtr EvaluateBoolean() const = 0;
};

class RandomEvaluator : public virtual ScalarEvaluator {
public:
    virtual CodeExpressionPtr EvaluateRandomizer() const = 0;
};

class ConveyerEvaluator : public virtual ScalarEvaluator {
public:
    virtual CodeExpressionPtr EvaluateOutflow() const = 0;
    virtual CodeExpressionPtr EvaluateOverflow() const = 0;
    virtual CodeExpressionPtr EvaluateLeakageFlow() const = 0;
};

class PipeEvaluator : public virtual ScalarEvaluator {
public:
    virtual CodeExpressionPtr EvaluatePipe() const = 0;
    // `array` 0 or 1.
    virtual CodeExpressionPtr EvaluatePipe(int array) const = 0;
};

class RangeEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateStart() const = 0;
    virtual CodeExpressionPtr EvaluateStart(bool flag) const = 0;
    virtual CodeExpressionPtr EvaluateLast() const = 0;
    virtual CodeExpressionPtr EvaluateLast(bool flag) const = 0;
};

class FunctionEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateFunction(const CodeExpressionPtr& argument) const = 0;
};

class TableEvaluator : public virtual FunctionEvaluator {
public:
    virtual CodeExpressionPtr EvaluateTableX() const = 0;
    virtual CodeExpressionPtr EvaluateTableY() const = 0;
};

class ArrayEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateArray() const = 0;
};

// One element of an array: the evaluator of that element.
class SubscriptEvaluator : public virtual CompEvaluator {
public:
    virtual CompEvaluatorPtr EvaluateSubscript(const CodeExpressionList& indices) const = 0;
};

class BlockEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateBlock() const = 0;
};

class GeneratorBlockEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateGeneratorBlock() const = 0;
};

class StreamEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateStream() const = 0;
};

class SignalEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateSignal() const = 0;
};

class ActionEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateAction() const = 0;
};

class DoActionEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateDoAction() const = 0;
};

class UnitEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateUnit() const = 0;
};

class StringEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateString() const = 0;
};

class QueueEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateQueueRef() const = 0;
};

class FacilityEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateFacilityRef() const = 0;
    virtual CodeExpressionPtr EvaluateFacilityInitialCount() const = 0;
};

class StorageEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateStorageRef() const = 0;
    virtual CodeExpressionPtr EvaluateStorageCapacity() const = 0;
};

class MatchChainEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateMatchChainRef() const = 0;
};

class LinkChainEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateLinkChainRef() const = 0;
};

class ReferenceComputationEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateReferenceComputationRef() const = 0;
    virtual CodeExpressionPtr EvaluateReferenceComputationInitialValue() const = 0;
};

// The generated field (or field element) that caches a unit.
class ReferenceEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr GetReference() const = 0;
};

class IntegerSamplingStatsEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateIntegerSamplingStats() const = 0;
};

class DoubleSamplingStatsEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateDoubleSamplingStats() const = 0;
};

class IntegerTimingStatsEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateIntegerTimingStats() const = 0;
};

class DoubleTimingStatsEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateDoubleTimingStats() const = 0;
};

class ModuleInstanceEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateModuleInstance() const = 0;
};

class ModuleInstanceDefinitionEvaluator : public virtual CompEvaluator {
public:
    virtual CodeExpressionPtr EvaluateModuleInstanceDefinition() const = 0;
};

// A term or resolved expression as the generators see it: it hands out a
// new evaluator for its value, or for one element of an indexed unit.
class CompEvaluable {
public:
    virtual ~CompEvaluable() = default;
    virtual CompEvaluatorPtr GetEvaluator() const = 0;
    virtual CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const = 0;
};

// The language's conversions between scalar kinds in generated code:
// System.Convert.ToDouble(x), ToInt32(x), ToBoolean(x).
namespace ScalarConvert {
CodeExpressionPtr ToDouble(CodeExpressionPtr value);
CodeExpressionPtr ToInteger(CodeExpressionPtr value);
CodeExpressionPtr ToBoolean(CodeExpressionPtr value);
}  // namespace ScalarConvert

// 32-bit integer arithmetic of generated code, computed as the interpreter
// computes it, in a form that C# accepts whatever the operands are.  C#
// evaluates an operation over constants when it compiles and refuses one
// that overflows or divides by a constant zero; the interpreter wraps and
// fails only when the division is reached.
namespace IntegerArithmetic {
// (a op b) for Add, Subtract and Multiply; unchecked(a op b) where both
// operands may be constant expressions, so that the result wraps there too.
CodeExpressionPtr Binary(CodeExpressionPtr a, CSharp::CodeBinaryOperator op, CodeExpressionPtr b);
// The remainder truncated toward zero, in 64 bits:
// ((int)((a % System.Convert.ToInt64(b)))).  The divisor is never a
// constant expression, so a zero divisor fails at run time (with the
// platform's divide-by-zero error), and the smallest integer by -1 gives 0
// instead of an overflow.
CodeExpressionPtr Remainder(CodeExpressionPtr a, CodeExpressionPtr b);
// False when the expression is certainly no C# constant expression (it reads
// a field, a variable or an element, or calls a method); true otherwise,
// also for a snippet, whose text is not looked into.
bool MayBeConstant(const CSharp::CodeExpression& e);
}  // namespace IntegerArithmetic

}  // namespace Corvanta::Lang::Generators
