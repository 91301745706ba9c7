#pragma once
// The process class of a generated application for one integration method
// (0 Euler, 1 second-order, 2 fourth-order Runge-Kutta): the fixed fields,
// properties and methods of a run, the order in which every unit adds its
// fields and statements, and the dispatch of the phases of a step.
#include <string>
#include <vector>

#include "lang/application/ModelGenerator.h"
#include "lang/computations/CompSystem.h"
#include "lang/csharp/CodeModel.h"
#include "lang/generators/SmallGenerators.h"

namespace Corvanta::Lang::Generators::ProcessGenerator {

// The class `name` + GetProcessName(method).  A domain without one of the
// units "starttime", "stoptime" and "dt" fails with InvalidOperationException
// naming it.
CSharp::CodeTypeDeclarationPtr Generate(Computations::CompDomain& domain, int method,
                                        const ProcessParameterCollection& parameters,
                                        const std::string& name);
// "Euler", "RungeKutta2", "RungeKutta4"; ArgumentException for another method.
std::string GetProcessField(int method);
// The assembly files of the model's external modules, each once.
std::vector<std::string> FindExternalAssemblyFileNames(Computations::CompDomain& domain);
bool ContainsExternalAssemblyFileNames(Computations::CompDomain& domain);

}  // namespace Corvanta::Lang::Generators::ProcessGenerator
