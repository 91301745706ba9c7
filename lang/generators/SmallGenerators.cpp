#include "lang/generators/SmallGenerators.h"

#include "lang/csharp/CSharpCodePrinter.h"

namespace Corvanta::Lang::Generators {

using E = CSharp::CodeExpression;

namespace IntegerTimingStatsAddGenerator {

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
    return E::Invoke(E::Type(CSharp::CodeTypeReference("Simulation.Zelmora.TimingStatsModule")),
                     "Add", {time, value, statistics}, {CSharp::CodeTypeReference::Int32()});
}

}  // namespace IntegerTimingStatsAddGenerator

std::string SimulationContext::ToString() const {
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
