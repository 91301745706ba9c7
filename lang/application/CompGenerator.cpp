/*
 * Turns a resolved computation domain into a tree of C# classes and, for an export, into source
 * text on disk. The overloads of Generate all end in the one that takes a domain and a name, which
 * gathers the parameters once and hands the same collection to the generators of the model and
 * process classes. Print turns the finished tree into text, and WriteModelFile stores that text.
 * The only state kept between calls is the counter behind the automatic names.
 */
#include "lang/application/CompGenerator.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>

#include "basis/base/NumberText.h"
#include "lang/application/ModelGenerator.h"
#include "lang/application/ProcessGenerator.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/generators/GenerationScope.h"

namespace Corvanta::Lang::Generators::CompGenerator {

namespace C = Computations;

namespace {
// Atomic, so that calls running at the same time still draw different numbers.
std::atomic<std::int64_t> showCounter{0};
}  // namespace

std::shared_ptr<CSharp::CodeCompileUnit> Generate(C::CompDomain& domain, const std::string& name) {
    // Declared first and so destroyed last: the scope spans the generation of all four classes.
    const GenerationScope scope;
    const ProcessParameterCollection parameters = ModelGenerator::GetParameters(domain);
    auto ns = std::make_shared<CSharp::CodeNamespace>("Corvanta.Lang.Simulations.Auto");
    ns->Types().push_back(ModelGenerator::Generate(domain, name, parameters));
    // The model class is already in the list, so the process classes for methods 0, 1 and 2 follow
    // it in that order.
    for (int method = 0; method <= 2; ++method)
        ns->Types().push_back(ProcessGenerator::Generate(domain, method, parameters, name));
    auto unit = std::make_shared<CSharp::CodeCompileUnit>();
    unit->Namespaces().push_back(std::move(ns));
    return unit;
}

std::shared_ptr<CSharp::CodeCompileUnit> Generate(C::CompDomain& domain) {
    // fetch_add returns the old value, hence the + 1: the first call gets 0 + 1 and names its
    // class "Model1".
    const std::int64_t number = showCounter.fetch_add(1) + 1;
    return Generate(domain, "Model" + Base::FormatInt(number));
}

std::shared_ptr<CSharp::CodeCompileUnit> Generate(C::CompSystem& system) {
    return Generate(system.RootDomain());
}

std::shared_ptr<CSharp::CodeCompileUnit> Generate(C::CompSystem& system, const std::string& name) {
    return Generate(system.RootDomain(), name);
}

std::string Print(const CSharp::CodeCompileUnit& unit) {
    return CSharp::CSharpCodePrinter::Print(unit);
}

std::filesystem::path WriteModelFile(const CSharp::CodeCompileUnit& unit,
                                     const std::filesystem::path& folder) {
    // Printed first, so that a failing generation leaves no half file.
    const std::string text = Print(unit);
    const std::filesystem::path path = folder / "Model.cs";
    std::ofstream out;
    // Set before the open, so that a failed open, write or close throws instead of only setting a
    // flag. The folder is not created here; a missing one fails at the open.
    out.exceptions(std::ios::failbit | std::ios::badbit);
    try {
        out.open(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed inside the try, because the last buffered bytes may be written only now and the
        // destructor would swallow their error.
        out.close();
    } catch (const std::ios_base::failure&) {
        // An error code of 0 would read as success, so EIO stands in when errno holds nothing.
        throw std::filesystem::filesystem_error(
            "Cannot write the model source", path,
            std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
    }
    return path;
}

std::filesystem::path Export(C::CompSystem& system, const std::filesystem::path& folder) {
    return WriteModelFile(*Generate(system, "Model"), folder);
}

}  // namespace Corvanta::Lang::Generators::CompGenerator
