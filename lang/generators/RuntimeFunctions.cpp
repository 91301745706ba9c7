/*
 * Builds calls to the static functions of the runtime type that generated code uses for table
 * lookups, small powers and unit conversion. Each builder takes ownership of its argument
 * expressions and passes them on in the order of its parameters.
 */
#include "lang/generators/RuntimeFunctions.h"

#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Generators::RuntimeFunctions {

using E = CSharp::CodeExpression;

CSharp::CodeTypeReference Type() {
    return CSharp::CodeTypeReference("Corvanta.Lang.Simulations.Functions");
}

CSharp::CodeExpressionPtr Interpolate(CSharp::CodeExpressionPtr xs, CSharp::CodeExpressionPtr ys,
                                      CSharp::CodeExpressionPtr slopes,
                                      CSharp::CodeExpressionPtr x) {
    return E::Invoke(E::Type(Type()), "Interpolate",
                     {std::move(xs), std::move(ys), std::move(slopes), std::move(x)});
}

CSharp::CodeExpressionPtr Transform(CSharp::CodeExpressionPtr xs, CSharp::CodeExpressionPtr ys,
                                    CSharp::CodeExpressionPtr x) {
    return E::Invoke(E::Type(Type()), "Transform", {std::move(xs), std::move(ys), std::move(x)});
}

// The power is part of the method name, not an argument: n = 3 generates Functions.Pow3(x).
// Outside 2 to 5 it throws while generating, before a call to an unknown method can be emitted.
CSharp::CodeExpressionPtr Pow(int n, CSharp::CodeExpressionPtr x) {
    if (n < 2 || n > 5) throw Base::ArgumentException("Pow" + std::to_string(n) + " is not known");
    return E::Invoke(E::Type(Type()), "Pow" + std::to_string(n), {std::move(x)});
}

CSharp::CodeExpressionPtr ToUnit(CSharp::CodeExpressionPtr x) {
    return E::Invoke(E::Type(Type()), "ToUnit", {std::move(x)});
}

}  // namespace Corvanta::Lang::Generators::RuntimeFunctions
