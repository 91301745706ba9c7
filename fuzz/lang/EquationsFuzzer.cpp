// Equations end to end: every line "name := equation" of the input defines a
// unit of one model; the model is compiled and resolved, translated for the
// interpreter, run for a few steps by a method the first byte picks, its
// results read at every step, and generated as the C# source of Model.cs.
// Any step may refuse the model with one of the system's own errors; what
// must never happen is a crash, a failed internal assertion, or an error
// that is not the system's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "basis/base/Errors.h"
#include "lang/application/CompGenerator.h"
#include "lang/application/CompTranslator.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/SyntacticCompiler.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

using namespace Corvanta;
using namespace Corvanta::Lang;
namespace Z = ::Simulation::Zelmora;

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Defines the unit of the line, if it defines one that parses.
void Define(Computations::SimpleSpace& root, std::string_view line) {
    const std::size_t at = line.find(":=");
    if (at == std::string_view::npos) return;
    const std::string name(Trimmed(line.substr(0, at)));
    const std::string equation(line.substr(at + 2));
    if (name.empty()) return;
    Terms::CompTermPtr term;
    try {
        auto tree = Syntacsis::SyntacticParser().ParseExpression(equation);
        if (!tree) return;
        term = Terms::SyntacticCompiler().CompileExpr(*tree);
    } catch (const Syntacsis::SyntacticException&) {
        return;
    }
    Computations::CompUnit* unit = root.Units().Item(name);
    if (unit == nullptr) {
        unit = root.Units().Allocate(name);
        unit->SetCounter(1);
    }
    unit->SetRawExpr(Exprs::CompExpr::New<Exprs::TermExpr>(nullptr, std::move(term)));
}

// Reads every double result at every integration point of one short run.
void RunBriefly(const Application::ModelSimulation& model, Z::Method method) {
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 2;
    specs.DT = 0.5;
    specs.Method = method;
    Z::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Z::Simulation<int>([&model](const Z::Run& r) {
            const auto results = model(r);
            for (const auto& source : results->Sources()) {
                if (!source.IsResultItemSource()) continue;
                const auto value = source.Item()->TryGetDoubleValue();
                if (!value) continue;
                for (const Z::Point p : r.IntegPoints()) (void)value->Data()(p);
            }
            return 0;
        }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Z::Method methods[] = {Z::Method::Euler, Z::Method::RungeKutta2,
                                 Z::Method::RungeKutta4};
    const Z::Method method = methods[data[0] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    Computations::CompSystem system(std::make_shared<Exprs::ExprFactory>());
    Computations::CompSystems::Initialize(system);
    Computations::SimpleSpace& root = system.RootDomain().Space();
    try {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            Define(root, text.substr(start, end - start));
            start = end + 1;
        }
    } catch (const Base::AssertionException&) {
        std::abort();
    } catch (const Base::Exception&) {
        return 0;  // a refusal of the language: an invalid term, expression or unit
    }
    for (int step = 0; step < 2; ++step) {
        try {
            if (step == 0)
                RunBriefly(Application::CompTranslator::Translate(system.RootDomain()), method);
            else
                (void)Generators::CompGenerator::Print(
                    *Generators::CompGenerator::Generate(system, "Model"));
        } catch (const Base::AssertionException&) {
            std::abort();
        } catch (const Base::Exception&) {
            // A refusal of the run or of the export, in the system's words.
        }
    }
    return 0;
}
