#pragma once
// The small pieces of generation: the integer timing statistics addition,
// the run context of generated applications, and the printing of a single
// expression or statement that generators embed as text.
#include <cstdint>
#include <string>

#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"

namespace Corvanta::Lang::Generators {

namespace IntegerTimingStatsAddGenerator {
// Simulation.Zelmora.TimingStatsModule.Add<int>(time, value, stats): the
// time first and the statistics last.
CodeExpressionPtr EvaluateIntegerTimingStats(const IntegerTimingStatsEvaluator& statistics,
                                             const ScalarEvaluator& value,
                                             const ScalarEvaluator& time);
CodeExpressionPtr EvaluateIntegerTimingStats(const CodeExpressionPtr& statistics,
                                             const CodeExpressionPtr& value,
                                             const CodeExpressionPtr& time);
}  // namespace IntegerTimingStatsAddGenerator

// The attribute of the transact that a generated block processes, read from
// its map: MapModule.Find<string, object>(name, transact.Value), converted to
// the scalar kind asked.  ThatAttributeGenerator reads the other transact of
// a pair, the lambda parameter "that".
namespace TransactAttributeGenerator {
CodeExpressionPtr EvaluateReference(const std::string& name);
CodeExpressionPtr EvaluateDouble(const std::string& name);
CodeExpressionPtr EvaluateInteger(const std::string& name);
CodeExpressionPtr EvaluateBoolean(const std::string& name);
}  // namespace TransactAttributeGenerator

namespace ThatAttributeGenerator {
CodeExpressionPtr EvaluateReference(const std::string& name);
CodeExpressionPtr EvaluateDouble(const std::string& name);
CodeExpressionPtr EvaluateInteger(const std::string& name);
CodeExpressionPtr EvaluateBoolean(const std::string& name);
}  // namespace ThatAttributeGenerator

// The module of map functions of the runtime that generated applications
// reference.
CSharp::CodeTypeReference MapModuleType();

namespace ProcessGenerator {
// "EulerProcess", "RK2Process" or "RK4Process" for the methods 0, 1 and 2;
// ArgumentException for any other.
std::string GetProcessName(int method);
}  // namespace ProcessGenerator

enum class SimulationMethod : std::uint8_t { Euler, RungeKutta2, RungeKutta4 };
enum class SimulationRandomness : std::uint8_t { Simple, SimpleWithSeed, Strong };

// The context of one run of a generated application.
struct SimulationContext {
    SimulationMethod Method = SimulationMethod::Euler;
    SimulationRandomness Randomness = SimulationRandomness::Simple;
    double StartTime = 0.0;
    double StopTime = 0.0;
    double DTime = 0.0;
    // "[Method=RungeKutta4, Randomness=Simple]".
    std::string ToString() const;
};

namespace CompGenerators {
// The printed text of one expression, without a line end.
std::string GenerateByExpression(const CSharp::CodeExpression& expression);
// The printed text of one statement, with its line end.
std::string GenerateByStatement(const CSharp::CodeStatement& statement);
}  // namespace CompGenerators

}  // namespace Corvanta::Lang::Generators
