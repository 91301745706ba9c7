#pragma once
// The function type of the runtime that generated applications reference:
// the lookups of tables ("Interpolate", "Transform") and the small powers
// ("Pow2" to "Pow5") and the conversion of an external module's output to
// the unit value ("ToUnit") are static methods of one type.
#include "lang/csharp/CodeModel.h"

namespace Corvanta::Lang::Generators::RuntimeFunctions {

// Corvanta.Lang.Simulations.Functions
CSharp::CodeTypeReference Type();
// Functions.Interpolate(xs, ys, slopes, x): the linear lookup of a table.
CSharp::CodeExpressionPtr Interpolate(CSharp::CodeExpressionPtr xs, CSharp::CodeExpressionPtr ys,
                                      CSharp::CodeExpressionPtr slopes,
                                      CSharp::CodeExpressionPtr x);
// Functions.Transform(xs, ys, x): the step-wise lookup of a table.
CSharp::CodeExpressionPtr Transform(CSharp::CodeExpressionPtr xs, CSharp::CodeExpressionPtr ys,
                                    CSharp::CodeExpressionPtr x);
// Functions.Pow2(x) .. Functions.Pow5(x); n from 2 to 5.
CSharp::CodeExpressionPtr Pow(int n, CSharp::CodeExpressionPtr x);
// Functions.ToUnit(x): an output of an external module as the unit value.
CSharp::CodeExpressionPtr ToUnit(CSharp::CodeExpressionPtr x);

}  // namespace Corvanta::Lang::Generators::RuntimeFunctions
