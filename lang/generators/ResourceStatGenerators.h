#pragma once
// The generated reads of resource statistics: the library statistic of the
// resource behind its lazy wrapper, taken at a time point,
// {Module}.{Property}(ref.Value).Invoke.Invoke(point); inside a block the
// point is the lambda's "point", in a statistic variable "point.Point".
#include <string>

#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"

namespace Corvanta::Lang::Generators {

namespace ResourceStatCode {
// resource 0 facility, 1 storage, 2 queue, 3 link chain.
CodeExpressionPtr Read(int resource, const std::string& property, CodeExpressionPtr entity,
                       CodeExpressionPtr point);
// "point" of a block's lambda.
CodeExpressionPtr BlockPoint();
// "point.Point" of the generated iteration.
CodeExpressionPtr IterationPoint();
// The field type by the result: 0 int, 1 bool, 2 double, 3 integer timing
// statistics, 4 double sampling statistics.
CSharp::CodeTypeReference FieldType(int result);
// The library's empty statistics.
CodeExpressionPtr EmptyIntegerTimingStats();
CodeExpressionPtr EmptyDoubleSamplingStats();
}  // namespace ResourceStatCode

namespace ReferenceCode {
// Simulation.Zelmora.RefModule.Read(ref.Value).Invoke.Invoke(point)
CodeExpressionPtr Read(CodeExpressionPtr reference, CodeExpressionPtr point);
// Simulation.Zelmora.RefExtraModule.ChangedMapLazy(ref): the lazy wrapper
// itself, not its Value.
CodeExpressionPtr Changed(CodeExpressionPtr reference);
}  // namespace ReferenceCode

}  // namespace Corvanta::Lang::Generators
