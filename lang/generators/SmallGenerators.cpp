/*
 * Gathers independent small builders: the call that adds to integer timing statistics, the names
 * of integration processes, attribute lookups on transacts, the text of a run context and the
 * printing of single code nodes. The attribute readers share one lookup and differ in the lambda
 * parameter they read and the conversion they apply.
 */
#include "lang/generators/SmallGenerators.h"

#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"

namespace Corvanta::Lang::Generators {

using E = CSharp::CodeExpression;

namespace IntegerTimingStatsAddGenerator {

// Takes the value as an integer and the time as a double, then passes the three expressions to the
// overload below, which alone knows the argument order of the library call.
CodeExpressionPtr EvaluateIntegerTimingStats(const IntegerTimingStatsEvaluator& statistics,
                                             const ScalarEvaluator& value,
                                             const ScalarEvaluator& time) {
    auto s = statistics.EvaluateIntegerTimingStats();
    auto v = value.EvaluateInteger();
    auto t = time.EvaluateDouble();
    return EvaluateIntegerTimingStats(s, v, t);
}

CodeExpressionPtr EvaluateIntegerTimingStats(const CodeExpressionPtr& statistics,
                                             const CodeExpressionPtr& value,
                                             const CodeExpressionPtr& time) {
    // The arguments are reordered here from (statistics, value, time) to (time, value,
    // statistics), and the type argument is Int32 to match the integer value.
    return E::Invoke(E::Type(CSharp::CodeTypeReference("Simulation.Zelmora.TimingStatsModule")),
                     "Add", {time, value, statistics}, {CSharp::CodeTypeReference::Int32()});
}

}  // namespace IntegerTimingStatsAddGenerator

namespace ProcessGenerator {
// The number follows the order of SimulationMethod: 1 gives "RK2Process", and 3 throws.
std::string GetProcessName(int method) {
    switch (method) {
        case 0:
            return "EulerProcess";
        case 1:
            return "RK2Process";
        case 2:
            return "RK4Process";
        default:
            break;
    }
    throw Base::ArgumentException("The integration method " + std::to_string(method) +
                                  " is not known");
}
}  // namespace ProcessGenerator

CSharp::CodeTypeReference MapModuleType() {
    return CSharp::CodeTypeReference("Corvanta.Lang.Simulations.MapModule");
}

namespace {

// The lookup is typed as string to object, so its result is an untyped value; the scalar readers
// below therefore always convert it. The transact argument must be the exact name of the parameter
// in the generated lambda.
CodeExpressionPtr FindAttribute(const char* transact, const std::string& name) {
    return E::Invoke(E::Type(MapModuleType()), "Find",
                     {E::String(name), E::Property(E::Argument(transact), "Value")},
                     {CSharp::CodeTypeReference::String(), CSharp::CodeTypeReference::Object()});
}

}  // namespace

namespace TransactAttributeGenerator {
// Returns the attribute unconverted, as an object, for callers that do not want a scalar.
CodeExpressionPtr EvaluateReference(const std::string& name) {
    return FindAttribute("transact", name);
}
CodeExpressionPtr EvaluateDouble(const std::string& name) {
    return ScalarConvert::ToDouble(EvaluateReference(name));
}
CodeExpressionPtr EvaluateInteger(const std::string& name) {
    return ScalarConvert::ToInteger(EvaluateReference(name));
}
CodeExpressionPtr EvaluateBoolean(const std::string& name) {
    return ScalarConvert::ToBoolean(EvaluateReference(name));
}
}  // namespace TransactAttributeGenerator

namespace ThatAttributeGenerator {
CodeExpressionPtr EvaluateReference(const std::string& name) {
    return FindAttribute("that", name);
}
CodeExpressionPtr EvaluateDouble(const std::string& name) {
    return ScalarConvert::ToDouble(EvaluateReference(name));
}
CodeExpressionPtr EvaluateInteger(const std::string& name) {
    return ScalarConvert::ToInteger(EvaluateReference(name));
}
CodeExpressionPtr EvaluateBoolean(const std::string& name) {
    return ScalarConvert::ToBoolean(EvaluateReference(name));
}
}  // namespace ThatAttributeGenerator

std::string SimulationContext::ToString() const {
    // Both tables are indexed by the enumerator's value, so they must keep the order and length of
    // their enums: RungeKutta4 is 2 and picks the third name. The times are left out of the text.
    static constexpr const char* kMethods[] = {"Euler", "RungeKutta2", "RungeKutta4"};
    static constexpr const char* kRandomness[] = {"Simple", "SimpleWithSeed", "Strong"};
    return std::string("[Method=") + kMethods[static_cast<int>(Method)] +
           ", Randomness=" + kRandomness[static_cast<int>(Randomness)] + "]";
}

namespace CompGenerators {

std::string GenerateByExpression(const CSharp::CodeExpression& expression) {
    return CSharp::CSharpCodePrinter::Print(expression);
}

std::string GenerateByStatement(const CSharp::CodeStatement& statement) {
    return CSharp::CSharpCodePrinter::Print(statement);
}

}  // namespace CompGenerators

}  // namespace Corvanta::Lang::Generators
