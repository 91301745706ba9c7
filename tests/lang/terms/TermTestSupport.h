#pragma once
// Helpers of the term and expression tests: compile a text, catch its
// compilation error, and a computation system whose units are defined by
// equations, with a plain translation map that translates a unit anew on
// every look-up (the interpreter's map memoises per run; these tests do not
// depend on it).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/CompTerm.h"
#include "lang/terms/SyntacticCompiler.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Terms::Testing {

namespace C = Computations;
namespace E = Exprs;

inline CompTermPtr CompileText(const std::string& text) {
    auto tree = Syntacsis::SyntacticParser().ParseExpression(text);
    return SyntacticCompiler().CompileExpr(*tree);
}

struct CompileError {
    std::string message;
    std::int32_t offset = -1;
};

// The message and offset of the compilation error of a text; a message
// "<none>" when it compiles.
inline CompileError ErrorOf(const std::string& text) {
    auto tree = Syntacsis::SyntacticParser().ParseExpression(text);
    try {
        SyntacticCompiler().CompileExpr(*tree);
    } catch (const Syntacsis::CompilationException& e) {
        return {e.what(), e.Location().Offset()};
    }
    return {"<none>", -1};
}

// The map the tests translate through: each look-up translates the unit,
// except for the units bound to a value (the index units of an array while
// its elements are translated).
class PlainTranslationMap final : public TranslationLookup {
public:
    TranslationSim Find(CompUnit& unit) const override {
        if (auto it = bound_.find(&unit); it != bound_.end()) return it->second;
        CompUnit* u = &unit;
        return Simulation::Zelmora::SimulationWorkflow::simulation.Delay(
            [u, this] { return E::GetUnitTranslation(*u, *this); });
    }

    TranslationSim Arr(CompUnit& element, const std::vector<CompUnit*>& indices) const override {
        CompUnit* e = &element;
        return TranslationSim([self = *this, e, indices](const Simulation::Zelmora::Run& r) {
            return self.ArrIn(*e, indices, 0, r);
        });
    }

private:
    Translations::TranslationOption ArrIn(CompUnit& element, const std::vector<CompUnit*>& indices,
                                          std::size_t at, const Simulation::Zelmora::Run& r) const {
        if (at == indices.size()) return Find(element)(r);
        const auto [low, high] = Translations::Detail::IndexRange(Find(*indices[at])(r));
        std::vector<Translations::TranslationOption> elements;
        for (std::int32_t i = low; i <= high; ++i) {
            PlainTranslationMap derived = *this;
            derived.bound_[indices[at]] =
                TranslationSim::From(Translations::Detail::IndexOption(i));
            elements.push_back(derived.ArrIn(element, indices, at + 1, r));
        }
        return Translations::Detail::ArrayOf(low, elements);
    }

    std::map<CompUnit*, TranslationSim> bound_;
};

// A system with its built-in units; model units live in the root space and
// are counted, as the model's variables are.
class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() : system(std::make_shared<E::ExprFactory>()) {
        C::CompSystems::Initialize(system);
    }

    C::SimpleSpace& Root() { return system.RootDomain().Space(); }
    CompUnit& Unit(const std::string& name) {
        CompUnit* u = Root().Units().Item(name);
        if (!u) {
            u = Root().Units().Allocate(name);
            u->SetCounter(1);
        }
        return *u;
    }
    CompUnit& Define(const std::string& name, const std::string& equation) {
        CompUnit& u = Unit(name);
        u.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText(equation)));
        return u;
    }
    CompUnit& Define(const std::string& name, CompTermPtr term) {
        CompUnit& u = Unit(name);
        u.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, std::move(term)));
        return u;
    }
    // The translation option of the unit in a fresh run.
    Translations::TranslationOption Run(CompUnit& unit) {
        Simulation::Zelmora::Specs specs;
        specs.StartTime = 0;
        specs.StopTime = 10;
        specs.DT = 1;
        return Simulation::Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, map.Find(unit));
    }
    // The names of the units that the unit reads.
    static std::vector<std::string> Inputs(CompUnit& unit) {
        std::vector<std::string> names;
        auto e = unit.Inputs().GetEnumerator();
        while (e->MoveNext()) names.push_back(e->Current()->ToString());
        return names;
    }

    C::CompSystem system;
    PlainTranslationMap map;
};

}  // namespace Corvanta::Lang::Terms::Testing
