// The source of an exported application: the compile unit, the model class
// with its parameters, the three process classes, the file Model.cs and its
// acceptance by a real C# parser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "basis/base/Errors.h"
#include "lang/application/CompGenerator.h"
#include "lang/application/ModelGenerator.h"
#include "lang/application/ProcessGenerator.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/terms/CoreTerms.h"
#include "tests/lang/computations/AllocationCounter.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Application::Testing {
namespace {

namespace C = Computations;
namespace E = Exprs;
namespace G = Generators;
namespace T = Terms;
using Computations::CompUnit;
using CSharp::CodeStatement;
using CSharp::CodeStatementList;
using Terms::Testing::ModelFixture;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The printed class of that name, from its declaration line to the next
// class; empty when there is none.
std::string ClassText(const std::string& source, const std::string& name) {
    const std::size_t at = source.find("public class " + name + " :");
    if (at == std::string::npos) return {};
    const std::size_t next = source.find("public class ", at + 1);
    return source.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// The code of a value that is always 0.
class ZeroEvaluator final : public G::ScalarEvaluator {
public:
    G::CodeExpressionPtr EvaluateDouble() const override {
        return CSharp::CodeExpression::Double(0);
    }
    G::CodeExpressionPtr EvaluateInteger() const override { return CSharp::CodeExpression::Int(0); }
    G::CodeExpressionPtr EvaluateBoolean() const override {
        return CSharp::CodeExpression::Bool(false);
    }
};

// The text with the printer's continuation lines joined.
std::string OneLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            std::size_t j = i + 2;
            while (j < text.size() && text[j] == ' ') ++j;
            if (j < text.size() && std::string("+-*/<>=!&|").find(text[j]) != std::string::npos &&
                text.compare(j, 2, "//") != 0 && out.size() > 1 && out.back() == ' ' &&
                out[out.size() - 2] != ' ') {
                i = j - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A unit that only disposes: its disposer writes a comment with its name.
class DisposingExpr final : public E::ComputationExpr {
public:
    DisposingExpr(Key, std::string name) : name_(std::move(name)) {}
    C::CompExprPtr GetResolvent(CompUnit&) const override { return Self(); }
    C::CompExprPtr GetInitial(CompUnit&) const override { return Self(); }
    C::CompSignal GetSignal() const override {
        return C::CompSignal(C::Types::CompType::Double(), C::CompDimension::Undefined());
    }
    T::TranslationSim GetTranslation(const T::TranslationLookup&) const override {
        throw Base::NotSupportedException();
    }
    T::CompTermPtr ToLangTerm() const override { return T::CompTerm::New<T::DoubleTerm>(0.0); }
    G::CompEvaluatorPtr GetEvaluator() const override { return std::make_shared<ZeroEvaluator>(); }
    void AddDeclaratorTo(CSharp::CodeTypeMemberList&, int) const override {}
    void AddInitiatorTo(CodeStatementList&, int) const override {}
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}
    void AddDisposerTo(CodeStatementList& s) const override {
        s.push_back(CodeStatement::Comment("dispose " + name_));
    }

private:
    std::string name_;
};

class GenerationTest : public ModelFixture {
protected:
    std::string Source(const std::string& name = "Model") {
        return OneLine(G::CompGenerator::Print(*G::CompGenerator::Generate(system, name)));
    }
};

TEST_F(GenerationTest, ASystemWithOnlyItsBuiltInUnitsGivesTheFourClasses) {
    const auto unit = G::CompGenerator::Generate(system, "Model");
    ASSERT_EQ(unit->Namespaces().size(), 1u);
    const auto& ns = *unit->Namespaces()[0];
    EXPECT_EQ(ns.Name(), "Corvanta.Lang.Simulations.Auto");
    std::vector<std::string> names;
    for (const auto& t : ns.Types()) names.push_back(t->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Model", "ModelEulerProcess", "ModelRK2Process",
                                               "ModelRK4Process"}));
    const std::string source = OneLine(G::CompGenerator::Print(*unit));
    EXPECT_EQ(
        source.rfind(
            "//------------------------------------------------------------------------------\r\n"
            "// <auto-generated>\r\n",
            0),
        0u);
    EXPECT_EQ(Count(source, "using "), 0u);
    EXPECT_NE(source.find("namespace Corvanta.Lang.Simulations.Auto {"), std::string::npos);
    EXPECT_NE(
        source.find("public class Model : object, Corvanta.Lang.Simulations.SimulationModel {"),
        std::string::npos);
    EXPECT_EQ(Count(ClassText(source, "ModelEulerProcess"), "nextt"), 0u);
    EXPECT_EQ(Count(ClassText(source, "ModelRK2Process"), "nextt"), 0u);
    EXPECT_EQ(Count(ClassText(source, "ModelRK4Process"), "private double nextt;"), 1u);
    for (const char* process : {"ModelEulerProcess", "ModelRK2Process", "ModelRK4Process"}) {
        const std::string text = ClassText(source, process);
        EXPECT_NE(text.find("this.limitt = (this.maxt - (this.dt * 0.75D));"), std::string::npos)
            << process;
        EXPECT_NE(text.find("if ((this.dt <= 0D)) {"), std::string::npos) << process;
        // No disposer statements: an empty Dispose body without the comment.
        EXPECT_EQ(text.find("disposing the variables"), std::string::npos) << process;
    }
}

TEST_F(GenerationTest, ParametersAreItemsOfTheModelByTypeAndReadByPosition) {
    CompUnit& a = Define("a", "2.5");
    CompUnit& n = Define("n", "3");
    CompUnit& flag = Define("flag", "true");
    Define("b", "a");
    const auto parameters = G::ModelGenerator::GetParameters(system.RootDomain());
    ASSERT_EQ(parameters.Count(), 3);
    EXPECT_EQ(parameters.begin()->second, &a);
    const std::string source = Source();
    const auto number = [](const CompUnit& u) { return std::to_string(u.Number()); };
    const std::string model = ClassText(source, "Model");
    const std::size_t da = model.find("new Corvanta.Lang.Simulations.Parameters.DoubleParameter(" +
                                      number(a) + ", \"a\", 2.5D)");
    const std::size_t dn = model.find("new Corvanta.Lang.Simulations.Parameters.IntegerParameter(" +
                                      number(n) + ", \"n\", 3)");
    const std::size_t df = model.find("new Corvanta.Lang.Simulations.Parameters.BooleanParameter(" +
                                      number(flag) + ", \"flag\", true)");
    ASSERT_TRUE(da != std::string::npos && dn != std::string::npos && df != std::string::npos)
        << model;
    EXPECT_TRUE(da < dn && dn < df);
    // The process initialises and corrects the parameter units from the
    // collection, at their positions.
    const std::string euler = ClassText(source, "ModelEulerProcess");
    const std::string read = "this.var" + number(a) +
                             " = ((Corvanta.Lang.Simulations.Parameters.DoubleParameter)"
                             "(parameters[0])).Number;";
    EXPECT_EQ(Count(euler, read), 2u);
    EXPECT_EQ(Count(euler, "this.var" + number(n) +
                               " = ((Corvanta.Lang.Simulations.Parameters.IntegerParameter)"
                               "(parameters[1])).Number;"),
              2u);
    // The bindings are gone after the generation.
    EXPECT_EQ(Source(), source);
}

// Aggregates of ten thousand operands, which the interpreter runs, print:
// a sum as the fold from the left it is, a minimum or maximum with its
// operands paired, so that neither nests as deep as it is wide.
TEST_F(GenerationTest, WideAggregatesPrintWithoutDeepNesting) {
    for (const char* name : {"max", "min", "sum", "mean", "prod"}) {
        SCOPED_TRACE(name);
        std::string equation = std::string(name) + " (1";
        for (int i = 2; i <= 10000; ++i) equation += ", " + std::to_string(i % 7);
        equation += ")";
        Define(std::string("wide_") + name, equation);
    }
    std::string source;
    ASSERT_NO_THROW(source = Source());
    EXPECT_NE(source.find("System.Math.Max(System.Math.Max(1, 2), System.Math.Max(3, 4))"),
              std::string::npos);
    EXPECT_NE(source.find("(((1 + 2)"), std::string::npos);
}

// A vector's items are assigned one by one in every method that fills it
// (initialisation and correction of each process class): the export builds
// each item's statement once and every method shares it, so a vector of a
// hundred thousand items costs about a kilobyte per item, not ten.
TEST_F(GenerationTest, AWideVectorExportsInMemoryLinearInItsItems) {
    const int n = 100000;
    std::string equation = "[1";
    for (int i = 2; i <= n; ++i) equation += ", " + std::to_string(i % 7);
    equation += "]";
    Define("wide", equation);
    std::shared_ptr<CSharp::CodeCompileUnit> unit;
    std::size_t bytes = 0;
    {
        Computations::Testing::AllocationCounter counter;
        unit = G::CompGenerator::Generate(system, "Model");
        bytes = counter.Bytes();
    }
    EXPECT_LT(bytes / n, 2000u);
    const std::string source = G::CompGenerator::Print(*unit);
    // Every item in each of the six methods, the last one included.
    EXPECT_EQ(Count(source, "[(99999 - 0)] = 5;"), 6u);
}

TEST_F(GenerationTest, AModelWithoutParametersMakesAnEmptyParameterArray) {
    const std::string source = Source();
    EXPECT_NE(source.find("new Corvanta.Lang.Simulations.SimulationParameterCollection("
                          "new Corvanta.Lang.Simulations.SimulationParameter[0])"),
              std::string::npos);
}

TEST_F(GenerationTest, TheShowCommandCountsItsModelsAndTheExportDoesNot) {
    const auto first = G::CompGenerator::Generate(system);
    const std::string name = first->Namespaces()[0]->Types()[0]->Name();
    ASSERT_EQ(name.rfind("Model", 0), 0u);
    const long long k = std::stoll(name.substr(5));
    EXPECT_GE(k, 1);
    EXPECT_EQ(G::CompGenerator::Generate(system, "Model")->Namespaces()[0]->Types()[0]->Name(),
              "Model");
    const auto second = G::CompGenerator::Generate(system);
    EXPECT_EQ(second->Namespaces()[0]->Types()[0]->Name(), "Model" + std::to_string(k + 1));
    EXPECT_EQ(second->Namespaces()[0]->Types()[3]->Name(),
              "Model" + std::to_string(k + 1) + "RK4Process");
}

TEST_F(GenerationTest, DisposersComeOutInReverseOrder) {
    for (const char* name : {"d1", "d2", "d3"})
        Unit(name).SetRawExpr(E::CompExpr::New<DisposingExpr>(name));
    const std::string euler = ClassText(Source(), "ModelEulerProcess");
    const std::size_t comment = euler.find("// disposing the variables");
    ASSERT_NE(comment, std::string::npos);
    const std::size_t d3 = euler.find("// dispose d3"), d2 = euler.find("// dispose d2"),
                      d1 = euler.find("// dispose d1");
    EXPECT_LT(comment, d3);
    EXPECT_LT(d3, d2);
    EXPECT_LT(d2, d1);
}

TEST_F(GenerationTest, ThePhasesOfEachMethodAdvanceTheTimeWhereTheyShould) {
    const std::string source = Source();
    const std::string update = "this.t = point.Point.Time;";
    EXPECT_EQ(Count(ClassText(source, "ModelEulerProcess"), update), 1u);
    EXPECT_EQ(Count(ClassText(source, "ModelRK2Process"), update), 1u);
    const std::string rk4 = ClassText(source, "ModelRK4Process");
    EXPECT_EQ(Count(rk4, update), 2u);
    // Phases 1 and 3 update the time; phase 2 and phase 0 do not.
    const auto phase = [&rk4](int p) {
        return rk4.find("if ((point.Point.Phase == " + std::to_string(p) + ")) {");
    };
    const std::size_t p1 = phase(1), p2 = phase(2), p3 = phase(3), p0 = phase(0);
    ASSERT_TRUE(p1 < p2 && p2 < p3 && p3 < p0 && p0 != std::string::npos);
    EXPECT_NE(rk4.substr(p1, p2 - p1).find(update), std::string::npos);
    EXPECT_EQ(rk4.substr(p2, p3 - p2).find(update), std::string::npos);
    EXPECT_NE(rk4.substr(p3, p0 - p3).find(update), std::string::npos);
    EXPECT_EQ(rk4.substr(p0).find(update), std::string::npos);
    EXPECT_NE(rk4.find("// iterate the variables with help of the RungeKutta4 method in phase 2"),
              std::string::npos);
}

TEST(GenerationMissingUnitTest, AMissingTimeUnitIsNamed) {
    C::CompSystem system(std::make_shared<E::ExprFactory>());
    try {
        G::CompGenerator::Generate(system, "Model");
        FAIL() << "no error";
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("starttime"), std::string::npos) << e.what();
    }
}

TEST(GenerationMethodTest, ProcessNamesAndFields) {
    EXPECT_EQ(G::ProcessGenerator::GetProcessField(0), "Euler");
    EXPECT_EQ(G::ProcessGenerator::GetProcessField(1), "RungeKutta2");
    EXPECT_EQ(G::ProcessGenerator::GetProcessField(2), "RungeKutta4");
    EXPECT_THROW(G::ProcessGenerator::GetProcessField(3), Base::ArgumentException);
    EXPECT_THROW(G::ProcessGenerator::GetProcessName(-1), Base::ArgumentException);
}

// A fresh folder of our own inside another of our own under the temporary
// folder, removed with the fixture: what the export leaves beside its folder
// is then ours alone to look at, whatever else uses the temporary folder.
class ExportTest : public GenerationTest {
protected:
    ExportTest()
        : root(std::filesystem::temp_directory_path() /
               ("corvanta-export-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::rand()))),
          folder(root / "model") {
        std::filesystem::create_directories(folder);
    }
    ~ExportTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
    std::filesystem::path folder;
};

TEST_F(ExportTest, ModelCsIsWrittenIntoTheChosenFolder) {
    Define("a", "1");
    const std::filesystem::path path = G::CompGenerator::Export(system, folder);
    EXPECT_EQ(path, folder / "Model.cs");
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    // Nothing beside the folder with a backslash in its name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos) << entry.path();
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(OneLine(text), Source());
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("public class Model : object"), std::string::npos);
    // Writing again overwrites.
    G::CompGenerator::Export(system, folder);
    EXPECT_EQ(std::filesystem::file_size(path), text.size());
}

TEST_F(ExportTest, AFolderThatIsNotThereFails) {
    EXPECT_THROW(G::CompGenerator::Export(system, folder / "missing"),
                 std::filesystem::filesystem_error);
}

// mcs --parse: the source is well-formed C# (the runtime library it refers
// to is not here, so it is parsed, not compiled).
bool ParsesAsCSharp(const std::filesystem::path& file, std::string& messages) {
    const std::filesystem::path log = file.parent_path() / "mcs.log";
    const std::string command = "mcs --parse '" + file.string() + "' > '" + log.string() + "' 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    std::ifstream in(log);
    messages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return ok;
}

TEST_F(ExportTest, TheExportedSourceParsesAsCSharp) {
    if (std::system("command -v mcs > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mcs";
    Define("a", "1");
    Define("flag", "true");
    Define("n", "3");
    Define("b", "a");
    Define("c", "time");
    Define("d", "flag");
    const auto path = G::CompGenerator::Export(system, folder);
    std::string messages;
    EXPECT_TRUE(ParsesAsCSharp(path, messages)) << messages;
}

}  // namespace
}  // namespace Corvanta::Lang::Application::Testing
