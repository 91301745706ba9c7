#pragma once
// The generation entry: a model's computation domain as the code model of
// one C# compile unit, the namespace "Corvanta.Lang.Simulations.Auto" with the
// model class and its three process classes, and the file Model.cs of an
// exported application.
#include <filesystem>
#include <memory>
#include <string>

#include "lang/computations/CompSystem.h"
#include "lang/csharp/CodeModel.h"

namespace Corvanta::Lang::Generators::CompGenerator {

// Under the name "Model" followed by a process-wide counter, 1 for the
// first call (the source that the show command displays).
std::shared_ptr<CSharp::CodeCompileUnit> Generate(Computations::CompDomain& domain);
std::shared_ptr<CSharp::CodeCompileUnit> Generate(Computations::CompSystem& system);
// Under the given class name; the counter does not move.
std::shared_ptr<CSharp::CodeCompileUnit> Generate(Computations::CompDomain& domain,
                                                  const std::string& name);
std::shared_ptr<CSharp::CodeCompileUnit> Generate(Computations::CompSystem& system,
                                                  const std::string& name);

// The printed source.
std::string Print(const CSharp::CodeCompileUnit& unit);
// Writes the source as "Model.cs" (UTF-8 without a preamble, created or
// overwritten) in the folder and returns its path; the operating system's
// errors come as std::filesystem::filesystem_error.
std::filesystem::path WriteModelFile(const CSharp::CodeCompileUnit& unit,
                                     const std::filesystem::path& folder);
// The export: the unit of class "Model" written into the folder.
std::filesystem::path Export(Computations::CompSystem& system, const std::filesystem::path& folder);

}  // namespace Corvanta::Lang::Generators::CompGenerator
