// External modules: the definitions that their declarations compile to, the
// hidden units of a call, the refusals of an invalid call, the interpreter's
// refusal, and the members and statements that a module instance adds to a
// generated application.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "lang/application/CompGenerator.h"
#include "lang/application/CompTranslator.h"
#include "lang/application/ProcessGenerator.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/ModuleExprs.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/BlockGenerators.h"
#include "lang/generators/EntityGenerators.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/ModuleTerms.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
namespace Z = ::Simulation::Zelmora;

// The trailing space lets a declaration be appended directly.
const std::string kAttributes = "[<assembly(\"tank.dll\")>][<class(Models.Tank)>] ";

// Uses EXPECT because a fatal assertion cannot return from a function with a result. A text that
// compiles to another term is reported with its source and gives null, so callers assert the
// pointer before using it.
std::shared_ptr<const ModuleInstanceDefinition> DefinitionOf(const std::string& text) {
    auto term = std::dynamic_pointer_cast<const ModuleInstanceDefinitionTerm>(CompileText(text));
    EXPECT_TRUE(term != nullptr) << text;
    return term ? term->Definition() : nullptr;
}

// `Dynamics<int>` is split in two: the wrapper raises the level from 3 to 4, while the signal
// keeps the plain integer type. The types are compared by address, so both parameters must share
// the one integer type object.
TEST(ModuleDefinitionTest, ParameterTypesAndLevels) {
    auto d = DefinitionOf(
        kAttributes + "extern module (a: int, b: Dynamics<int>, q: Queue) { y: Dynamics<float>; }");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ClassName(), "Models.Tank");
    EXPECT_EQ(d->AssemblyFileNames(), (std::vector<std::string>{"tank.dll"}));
    ASSERT_EQ(d->OrderedInput().size(), 3u);
    const auto& a = *d->OrderedInput()[0];
    const auto& b = *d->OrderedInput()[1];
    EXPECT_EQ(a.Level(), 3);
    EXPECT_EQ(b.Level(), 4);
    EXPECT_EQ(a.Signal().Type.get(), T::CompType::Integer().get());
    EXPECT_EQ(b.Signal().Type.get(), T::CompType::Integer().get());
    EXPECT_EQ(d->OrderedInput()[2]->Level(), 3);
    EXPECT_EQ(d->Output("y")->Level(), 4);
    // An unknown name gives null, not an exception.
    EXPECT_EQ(d->Input("missing"), nullptr);
    EXPECT_FALSE(d->IsFunction());
}

TEST(ModuleDefinitionTest, RefusedDeclarations) {
    const struct {
        std::string text;
        const char* message;
        // The piece of text where the error should be reported; left empty when the position is
        // not checked.
        std::string at;
    } cases[] = {
        {kAttributes + "extern module (a: int) { d: float; }", "Unsupported constant as output: d",
         "d: float"},
        {kAttributes + "extern module M(a: int) { }",
         "Expected that the anonymous external module should not have name in this construct", ""},
        {kAttributes + "extern module (a: int, b: float, a: float) { }",
         "The duplicate parameter name: a", "a: float) {"},
    };
    for (const auto& c : cases) {
        const auto e = ErrorOf(c.text);
        EXPECT_EQ(e.message, c.message) << c.text;
        if (!c.at.empty()) {
            // The offset counts from the start of the whole text, attributes included. For the
            // duplicate name it is that of the second `a`, not of the first.
            EXPECT_EQ(e.offset, static_cast<std::int32_t>(c.text.rfind(c.at))) << c.text;
        }
    }
}

TEST(ModuleDefinitionTest, TheInitialFormIsMadeOnceAndIsItsOwn) {
    auto d = DefinitionOf(kAttributes +
                          "extern module (a: int, b: Dynamics<int>) { y: Dynamics<float>; }");
    ASSERT_TRUE(d);
    const auto initial = d->Initial();
    // The pointers are compared: a second request must return the same object, not an equal copy.
    EXPECT_EQ(d->Initial(), initial);
    // An initial form is its own initial form, so asking again does not build a further one.
    EXPECT_EQ(initial->Initial(), initial);
    EXPECT_TRUE(initial->IsInitialForm());
    // Every input drops to level 1, whether it was declared at 3 or at 4.
    for (const auto& p : initial->OrderedInput()) EXPECT_EQ(p->Level(), 1);
    // The declared level survives in the initial form. It is what still tells the dynamic `b` from
    // the plain `a` once both have level 1.
    EXPECT_EQ(initial->OrderedInput()[1]->DeclaredLevel(), 4);
    EXPECT_EQ(initial->OrderedOutput()[0]->Level(), 1);
    // Updating the outputs of an initial form gives an initial form.
    EXPECT_TRUE(initial->UpdatedOutput(initial->OrderedOutput())->IsInitialForm());
    EXPECT_FALSE(d->UpdatedOutput(d->OrderedOutput())->IsInitialForm());
    EXPECT_EQ(CompTerm::New<ModuleInstanceDefinitionTerm>(initial)->ToString(),
              "(initial instance definition of Models.Tank)");
}

// A function value, as a lookup table's unit is one.
class FunctionTerm final : public ComputationTerm {
public:
    explicit FunctionTerm(Key) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    // The term is its own initial form and its own resolvent, so it can be defined in a unit
    // without any further term.
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    CompSignal GetSignal() const override {
        // The function type in the signal is all that the call check needs from this term.
        // Translating it or making an evaluator throws, so a test that went that far would fail at
        // once.
        return CompSignal(T::CompType::Function(), Computations::CompDimension::Undefined());
    }
    TranslationSim GetTranslation(const TranslationLookup&) const override {
        throw Base::NotSupportedException();
    }
    std::string ToString() const override { return "f"; }

protected:
    G::CompEvaluatorPtr MakeEvaluator(const G::CodeExpressionList*) const override {
        throw Base::NotSupportedException();
    }
};

// Shares the module declaration and the walk from a unit that holds a call to the hidden unit of
// the call's value. The tests reach a call's descriptor, inputs and evaluator through that value
// unit.
class ModuleInstanceTest : public ModelFixture {
protected:
    // One plain and one dynamic parameter, so that `m(1.5, time)` covers both an input evaluated
    // once and an input passed as a lambda.
    void DefineModule() {
        Define("m", kAttributes +
                        "extern module (a: float, b: Dynamics<float>) { y: Dynamics<float>; }");
    }
    // The call's value unit, which the unit reads.
    static CompUnit& ValueOf(CompUnit& u) {
        // Takes the first input, so it suits units whose expression is the call itself. Under
        // `init (...)` a further unit stands between, and one more step is needed.
        auto e = u.Inputs().GetEnumerator();
        EXPECT_TRUE(e->MoveNext());
        return *e->Current();
    }
    static const E::ModuleInstanceExpr& InstanceExpr(const CompUnit& value) {
        // Meant for a call's value unit, or for a unit given a ModuleInstanceExpr by hand; the
        // reference is to the expression that the unit holds.
        const auto* e = dynamic_cast<const E::ModuleInstanceExpr*>(value.Expr().get());
        EXPECT_TRUE(e != nullptr);
        return *e;
    }
    // Lists the units of one hidden space in the system's order, without the prefix:
    // `(module-instance-5).(def)` gives `(def)`. Names that contain `.(init)` are left out, so
    // twins do not appear beside the units they belong to.
    std::vector<std::string> UnitsIn(const std::string& space) {
        std::vector<std::string> names;
        auto e = system.Units().GetEnumerator();
        while (e->MoveNext())
            if (const std::string text = e->Current()->ToString();
                text.rfind(space + ".", 0) == 0 && text.find(".(init)") == std::string::npos)
                names.push_back(text.substr(space.size() + 1));
        return names;
    }
    static std::string InvalidMessage(const E::ModuleInstanceExpr& e) {
        try {
            e.RequireModuleInstanceDescriptor();
        } catch (const Computations::InvalidUnitException& x) {
            return x.UnitText() + ": " + x.what();
        }
        return "<none>";
    }
};

TEST_F(ModuleInstanceTest, ACallBuildsItsHiddenUnits) {
    DefineModule();
    // Must be read before the call is compiled, since the call takes this number for its space.
    // With 5 the units are named under `(module-instance-5)`.
    const std::int64_t n = ModuleInstanceTerm::PeekNextNumber();
    CompUnit& u = Define("u", "m(1.5, time)");
    const std::string space = "(module-instance-" + std::to_string(n) + ")";
    // The unit reads only the value; the definition and the arguments stay behind it.
    EXPECT_EQ(Inputs(u), (std::vector<std::string>{space + ".(value)"}));
    EXPECT_EQ(UnitsIn(space),
              (std::vector<std::string>{"(def)", "(value)", "(input-1)", "(input-2)"}));
    CompUnit& value = ValueOf(u);
    // The call is checked when the descriptor is required, so this line also shows that both
    // arguments were accepted.
    const auto descriptor = InstanceExpr(value).RequireModuleInstanceDescriptor();
    EXPECT_EQ(descriptor->Inputs().size(), 2u);
    EXPECT_FALSE(descriptor->IsInitial());
    EXPECT_TRUE(T::CompType::IsModuleInstance(u.Signal().Type.get()));
    EXPECT_EQ(CompileText("m(1.5, time)")->ToString(), "(new m(1.5, time))");
    // The initial form of the call makes a space of its own with the next
    // number, whose inputs hold the initial values of the arguments.
    const std::int64_t m = ModuleInstanceTerm::PeekNextNumber();
    CompUnit& w = Define("w", "init (m(1.5, time))");
    const std::string init = "(module-instance-init-" + std::to_string(m) + ")";
    EXPECT_EQ(UnitsIn(init),
              (std::vector<std::string>{"(def)", "(value)", "(input-1)", "(input-2)"}));
    // The path has two steps here: `w` reads a first unit, and the first input of that unit is the
    // one whose expression is the initial instance.
    EXPECT_TRUE(InstanceExpr(*ValueOf(w).Inputs().ToVector().front())
                    .RequireModuleInstanceDescriptor()
                    ->IsInitial());
}

TEST_F(ModuleInstanceTest, InvalidCallsNameWhatIsWrong) {
    DefineModule();
    // Defining a wrong call does not throw. The unit gets the error signal, and the reason is
    // raised only when the descriptor is required.
    CompUnit& few = Define("few", "m(1.5)");
    EXPECT_EQ(InstanceExpr(ValueOf(few)).GetActualSignal().Type.get(),
              C::CompSignal::Error().Type.get());
    // A wrong number of arguments is blamed on the value unit, because no single argument is at
    // fault.
    EXPECT_EQ(InvalidMessage(InstanceExpr(ValueOf(few))),
              ValueOf(few).ToString() + ": The module instance input list has another length");

    // An argument of a higher level than its declaration admits.
    CompUnit& u = Define("u", "m(1.5, 2.5)");
    // Takes a valid call apart: `v` reuses its definition unit and its second input, so the only
    // thing left to refuse is the first argument, whose level is set by hand.
    const auto& good = InstanceExpr(ValueOf(u));
    CompUnit& high = Unit("high");
    high.SetLevel(C::CompLevel::Iterant);
    high.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText("1.0")));
    CompUnit& v = Unit("v");
    v.SetRawExpr(E::CompExpr::New<E::ModuleInstanceExpr>(
        nullptr, good.DefinitionUnit(), std::vector<CompUnit*>{&high, good.InputUnits()[1]}));
    // The message counts inputs from 0, while the hidden units are named from 1: input no. 0 is
    // the argument that a compiled call would hold in `(input-1)`.
    EXPECT_EQ(InvalidMessage(InstanceExpr(v)),
              "high: Module instance input no. 0 should have a lower level");

    // A function value takes numbers only.
    Define("f", CompTerm::New<FunctionTerm>());
    CompUnit& w = Define("w", "f(\"text\")");
    // The argument's own unit is blamed, not the call, as with the level above.
    EXPECT_EQ(InvalidMessage(InstanceExpr(ValueOf(w))),
              InstanceExpr(ValueOf(w)).InputUnits()[0]->ToString() +
                  ": Expected argument no. 0 to be a scalar expression");
    // A callee that is neither.
    Define("k", "3.0");
    CompUnit& x = Define("x", "k(1.0)");
    // Here the callee is blamed: `k` holds a number, so the definition unit of the call does not
    // yield a module.
    EXPECT_EQ(InvalidMessage(InstanceExpr(ValueOf(x))),
              InstanceExpr(ValueOf(x)).DefinitionUnit()->ToString() +
                  ": Expected the module instance definition");
}

TEST_F(ModuleInstanceTest, TheInterpreterRefusesModuleInstances) {
    DefineModule();
    Define("u", "m(1.5, time)");
    // Stays outside the try block: translation has to succeed with an instance in the model, and
    // the refusal is expected only from the run.
    const auto model = Application::CompTranslator::Translate(system.RootDomain());
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 1;
    specs.DT = 0.5;
    try {
        Z::SimulationModule::RunBySeriesIndex(1, 0, specs, model);
        FAIL() << "no error";
    } catch (const Translations::TranslationException& e) {
        EXPECT_STREQ(e.what(),
                     "The module instances are not supported in the Equation Interpreter. Use the "
                     "Equation Compiler version!");
    }
}

// Follows one module object through the generated process. The twin's field creates it and
// pre-initialises it, the ordinary field takes over the same object for the rest of the run, and
// one of the two fields disposes of it.
TEST_F(ModuleInstanceTest, TheGeneratedInstanceWithItsInputsAndOneDisposal) {
    DefineModule();
    CompUnit& u = Define("u", "m(1.5, time)");
    CompUnit& value = ValueOf(u);
    // The initial form is a unit of its own, with its own number. Fields are named by unit number,
    // so `n` and `t` tell the two forms apart in the source.
    CompUnit* twin = value.InitialOrNull();
    ASSERT_TRUE(twin && twin != &value);
    const std::string n = std::to_string(value.Number()), t = std::to_string(twin->Number());
    const std::string source =
        G::CompGenerator::Print(*G::CompGenerator::Generate(system, "Model"));
    const std::size_t at = source.find("public class ModelEulerProcess");
    // Cuts the source down to the Euler class, which ends where the RK2 class begins. Without the
    // cut, the count of disposals would run over the other classes too.
    const std::string euler = source.substr(at, source.find("public class ModelRK2Process") - at);
    const auto has = [&euler](const std::string& text) {
        return euler.find(text) != std::string::npos;
    };
    EXPECT_TRUE(has("private Models.TankEulerProcess inst" + n + ";"));
    EXPECT_TRUE(has("private Models.TankInput instInput" + n + ";"));
    // The initial form has an input set of another type, whose fields carry the suffix `Initial`.
    EXPECT_TRUE(has("private Models.TankInputInitial instInput" + t + ";"));
    // The ordinary form: a constant input evaluated, a dynamic one as a lambda.
    EXPECT_TRUE(has("this.instInput" + n + " = new Models.TankInput();"));
    EXPECT_TRUE(has("this.instInput" + n + ".a = "));
    EXPECT_TRUE(has("this.instInput" + n + ".b = () => "));
    // No second object is made. If the value has number 7 and its twin 8, the line is `this.inst7
    // = this.inst8;`, and Initialize then runs on the object that PreInitialize has prepared.
    EXPECT_TRUE(has("this.inst" + n + " = this.inst" + t + ";"));
    EXPECT_TRUE(has("this.inst" + n + ".Initialize(run, parameters, this.instInput" + n + ");"));
    // The initial form: both inputs evaluated.
    EXPECT_TRUE(has("this.instInput" + t + ".aInitial = "));
    EXPECT_TRUE(has("this.instInput" + t + ".bInitial = "));
    // The check before this one would also match a lambda, since it compares only the start of the
    // statement; this one rules the lambda out.
    EXPECT_FALSE(has("this.instInput" + t + ".bInitial = () =>"));
    EXPECT_TRUE(has("this.inst" + t + " = new Models.TankEulerProcess();"));
    EXPECT_TRUE(has("this.inst" + t + ".PreInitialize(run, parameters, this.instInput" + t + ");"));
    // The steps of the run go through the ordinary field; the twin's field serves only the start
    // and the disposal among the statements checked here.
    EXPECT_TRUE(has("this.inst" + n + ".Iterate(point);"));
    EXPECT_TRUE(has("this.inst" + n + ".Correct(parameters, point);"));
    // The object goes once.
    std::size_t disposals = 0;
    // Each search resumes one character past the last match, so every occurrence is counted once
    // and the loop ends at npos.
    for (std::size_t p = euler.find(".Dispose();"); p != std::string::npos;
         p = euler.find(".Dispose();", p + 1))
        ++disposals;
    // Both fields refer to the same object, so a disposal for each field would dispose of it
    // twice.
    EXPECT_EQ(disposals, 1u);
    EXPECT_TRUE(has("((System.IDisposable)(this.inst" + t + ")).Dispose();"));
}

TEST_F(ModuleInstanceTest, AssemblyFilesAreListedOnce) {
    EXPECT_FALSE(G::ProcessGenerator::ContainsExternalAssemblyFileNames(system.RootDomain()));
    // A definition alone already needs its assemblies.
    DefineModule();
    // No unit calls the module yet, so the answer comes from the definition.
    EXPECT_TRUE(G::ProcessGenerator::ContainsExternalAssemblyFileNames(system.RootDomain()));
    // Repeats `tank.dll` and adds `pump.dll`, so the combined list has a duplicate to drop.
    Define("m2",
           "[<assembly(\"tank.dll\")>][<assembly(\"pump.dll\")>][<class(Models.Pump)>] "
           "extern module (a: float) { y: Dynamics<float>; }");
    Define("u", "m(1.5, time)");
    Define("p", "m2(2.5)");
    // The names come in the order in which they are first met, and the comparison is sensitive to
    // that order.
    EXPECT_EQ(G::ProcessGenerator::FindExternalAssemblyFileNames(system.RootDomain()),
              (std::vector<std::string>{"tank.dll", "pump.dll"}));
    EXPECT_TRUE(G::ProcessGenerator::ContainsExternalAssemblyFileNames(system.RootDomain()));
}

TEST_F(ModuleInstanceTest, ANameThatIsNoIdentifierIsRefusedNamingTheUnit) {
    // The space in the class name is accepted by the declaration and by the call; the refusal
    // comes only when the code is generated.
    Define("m",
           "[<assembly(\"tank.dll\")>][<class(\"Models Tank\")>] "
           "extern module (a: float) { y: Dynamics<float>; }");
    CompUnit& u = Define("u", "m(1.5)");
    try {
        G::CompGenerator::Generate(system, "Model");
        FAIL() << "no error";
    } catch (const Computations::InvalidUnitException& e) {
        // The number in the hidden unit's name depends on how many calls were made before, so only
        // the fixed start of the name is matched.
        EXPECT_NE(e.UnitText().find("(module-instance-"), std::string::npos) << e.UnitText();
        EXPECT_NE(std::string(e.what()).find("Models Tank"), std::string::npos) << e.what();
    }
    (void)u;
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

TEST_F(ModuleInstanceTest, OutputsAreReadFromTheInstance) {
    // One scalar output and one array declared from 1, to cover a direct read and a shifted
    // subscript.
    Define("m", kAttributes +
                    "extern module (a: float) { y: Dynamics<float>; w: Dynamics<float>[1..]; }");
    CompUnit& u = Define("u", "m(1.5)");
    CompUnit& y = Define("y", "u->y");
    CompUnit& bad = Define("bad", "u->missing");
    EXPECT_EQ(CompileText("u->y")->ToString(), "u->y");
    EXPECT_TRUE(T::CompType::IsScalar(y.Signal().Type.get()));
    // Reading an output that the module does not declare still compiles; the mistake shows as the
    // error signal of the term.
    EXPECT_EQ(E::AsExpr(bad.Expr())->ToLangTerm()->GetSignal().Type.get(),
              C::CompSignal::Error().Type.get());
    // The instance field is named after the call's value unit, not after `u` or the units that
    // read its outputs.
    const std::string n = std::to_string(ValueOf(u).Number());
    auto property = std::dynamic_pointer_cast<const ModuleInstancePropertyTerm>(
        E::AsExpr(Define("w", "u->w").Expr())->ToLangTerm());
    ASSERT_TRUE(property);
    auto e = property->GetEvaluator();
    EXPECT_EQ(
        CSharp::CSharpCodePrinter::Print(
            *G::As<G::ScalarEvaluator>(*std::dynamic_pointer_cast<const ModuleInstancePropertyTerm>(
                                            E::AsExpr(y.Expr())->ToLangTerm())
                                            ->GetEvaluator())
                 .EvaluateDouble()),
        "System.Convert.ToDouble(this.inst" + n + ".y)");
    // An output array declared from 1 is read at s - 1.
    auto item =
        G::As<G::SubscriptEvaluator>(*e).EvaluateSubscript({CSharp::CodeExpression::Variable("s")});
    // The generated array starts at 0, so the subscript s = 1 has to read `w[0]`.
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*G::As<G::ScalarEvaluator>(*item).EvaluateDouble()),
              "System.Convert.ToDouble(this.inst" + n + ".w[(s - 1)])");
    // The module sets the array's sizes: its index reads the instance's array.
    const auto* array = dynamic_cast<const T::ArrayType*>(property->GetSignal().Type.get());
    ASSERT_TRUE(array);
    const auto* index = dynamic_cast<const G::OutputParameterIndex*>(array->Index().get());
    ASSERT_TRUE(index);
    // The last subscript is the lower bound plus the length, less one: with four elements, (1 + 4)
    // - 1 = 4. The line break and the indent come from the printer and are part of the text
    // compared.
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*index->EvaluateSubLast(0)),
              "((1 + this.inst" + n + ".w.Length) \r\n            - 1)");
    // Reading an output of a value that is no module instance.
    Define("k", "2.0");
    // The term is made even though `k` is a number; it is the request for an evaluator that is
    // refused.
    auto notInstance = std::dynamic_pointer_cast<const ModuleInstancePropertyTerm>(
        E::AsExpr(Define("z", "k->y").Expr())->ToLangTerm());
    ASSERT_TRUE(notInstance);
    try {
        notInstance->GetEvaluator();
        FAIL() << "no error";
    } catch (const E::InvalidTermException& x) {
        EXPECT_STREQ(x.what(), "Expected the module instance");
    }
}

TEST_F(ModuleInstanceTest, TheSourceOfAModelWithAnInstanceParsesAsCSharp) {
    // The check needs the Mono C# compiler and is skipped without it. With `--parse` only the
    // syntax is examined, so the `Models.Tank` classes named in the source need not exist.
    if (std::system("command -v mcs > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mcs";
    DefineModule();
    Define("u", "m(1.5, time)");
    Define("y", "u->y");
    // The process number keeps test processes that run at the same time from sharing a file.
    const std::string file =
        ::testing::TempDir() + "corvanta-module-" + std::to_string(::getpid()) + ".cs";
    {
        // The stream lives in its own block so that it is flushed and closed before the compiler
        // reads the file. Binary mode keeps the printed line ends as they are.
        std::ofstream out(file, std::ios::binary);
        out << G::CompGenerator::Print(*G::CompGenerator::Generate(system, "Model"));
    }
    const int rc = std::system(("mcs --parse '" + file + "' > /dev/null 2>&1").c_str());
    // Removed before the result is checked, so a failed parse leaves no file behind.
    std::remove(file.c_str());
    EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

// One module object per element: both fields are arrays filled in the
// loops of the index, the input sets first.
TEST_F(ModuleInstanceTest, InstancesOfAnArrayAreArraysFilledInLoops) {
    DefineModule();
    Define("r", "1 .. 3");
    // The first argument depends on the index and the second does not, but each of the three
    // elements is a call with its own object and input set.
    Define("many", "[m(1.5 * i, time) | i <- r]");
    const std::string source =
        G::CompGenerator::Print(*G::CompGenerator::Generate(system, "Model"));
    const std::size_t at = source.find("public class ModelEulerProcess");
    const std::string euler = source.substr(at, source.find("public class ModelRK2Process") - at);
    EXPECT_NE(euler.find("private Models.TankEulerProcess[] inst"), std::string::npos) << euler;
    EXPECT_NE(euler.find("private Models.TankInput[] instInput"), std::string::npos);
    // The closing `();` keeps this from matching the initial form's `TankInputInitial`, and the
    // dot before `Initialize` below keeps that search from matching `PreInitialize`.
    const std::size_t sets = euler.find("= new Models.TankInput();");
    const std::size_t objects = euler.find(".Initialize(run, parameters, this.instInput");
    ASSERT_NE(sets, std::string::npos);
    ASSERT_NE(objects, std::string::npos);
    // Initialize takes the input set as an argument, so the sets have to be created earlier in the
    // text. The first occurrence of each is compared.
    EXPECT_LT(sets, objects);
    EXPECT_NE(euler.find(".Iterate(point);"), std::string::npos);
    // An ordinary condition instead of a skip, so the test still counts by its earlier checks
    // where the compiler is absent.
    if (std::system("command -v mcs > /dev/null 2>&1") == 0) {
        const std::string file =
            ::testing::TempDir() + "corvanta-modules-" + std::to_string(::getpid()) + ".cs";
        {
            std::ofstream out(file, std::ios::binary);
            out << source;
        }
        const int rc = std::system(("mcs --parse '" + file + "' > /dev/null 2>&1").c_str());
        std::remove(file.c_str());
        EXPECT_EQ(rc, 0);
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

// An external function: a module of one output, the call's value.
TEST_F(ModuleInstanceTest, AnExternalFunctionsValueIsItsOneOutput) {
    Define("f", kAttributes + "extern fun (x: float): Dynamics<float>");
    CompUnit& y = Define("y", "f(2.5)");
    CompUnit& value = ValueOf(y);
    // The signal is that of the result, whereas a call of an `extern module` has the module
    // instance type. The unit can therefore use the call as a number without naming an output.
    EXPECT_TRUE(T::CompType::IsScalar(value.Signal().Type.get()));
    const auto d = InstanceExpr(value).RequireModuleInstanceDescriptor();
    EXPECT_TRUE(d->Definition().IsFunction());
    auto e = InstanceExpr(value).GetEvaluator();
    // The single output has no name in the declaration and is read under the fixed name `Result`.
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*G::As<G::ScalarEvaluator>(*e).EvaluateDouble()),
              "System.Convert.ToDouble(this.inst" + std::to_string(value.Number()) + ".Result)");
    // The instance itself is still the object that holds the result.
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(
                  *G::As<G::ModuleInstanceEvaluator>(*e).EvaluateModuleInstance()),
              "this.inst" + std::to_string(value.Number()));
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

std::string Code(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}

// The outputs that the initial form of an instance does not read from the
// module, since the module sets them only once it runs, and the unit output
// that the runtime converts.
class ModuleOutputKindsTest : public ModuleInstanceTest {
protected:
    // Declares one output of each kind that the tests compare, and keeps both the ordinary value
    // unit and its initial twin for them.
    void SetUp() override {
        Define("m", kAttributes +
                        "extern module (a: float) { c: Block; s: Stream; g: Signal; n: unit; "
                        "y: Dynamics<float>; }");
        CompUnit& u = Define("u", "m(1.5)");
        value = &ValueOf(u);
        twin = value->InitialOrNull();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // pointers unchecked.
        ASSERT_TRUE(twin && twin != value);
    }
    // The output read on the instance that the unit holds.
    G::CompEvaluatorPtr Read(CompUnit& instance, const std::string& output) {
        // Builds the term directly instead of compiling `u->y`, because a reference in source text
        // could not pick the twin; here the same output can be read on either unit.
        return CompTerm::New<ModuleInstancePropertyTerm>(
                   nullptr, CompTerm::New<ReferenceTerm>(&instance), output)
            ->GetEvaluator();
    }
    CompUnit* value = nullptr;
    CompUnit* twin = nullptr;
};

TEST_F(ModuleOutputKindsTest, TheInitialFormDoesNotReadChainsStreamsAndSignals) {
    using Reader = std::string (*)(const G::CompEvaluator&);
    // The readers hide which evaluator interface an output needs. They capture nothing, so they
    // convert to plain function pointers and fit in one table.
    const Reader block = [](const G::CompEvaluator& e) {
        return Code(G::As<G::BlockEvaluator>(e).EvaluateBlock());
    };
    const Reader stream = [](const G::CompEvaluator& e) {
        return Code(G::As<G::StreamEvaluator>(e).EvaluateStream());
    };
    const Reader signal = [](const G::CompEvaluator& e) {
        return Code(G::As<G::SignalEvaluator>(e).EvaluateSignal());
    };
    const Reader number = [](const G::CompEvaluator& e) {
        return Code(G::As<G::ScalarEvaluator>(e).EvaluateDouble());
    };
    const std::string n = std::to_string(value->Number()), t = std::to_string(twin->Number());
    // For each output, `initial` is the code expected on the twin and `ordinary` the code expected
    // on the value. For `c`, `s` and `g` the initial code names no instance; for `y` it reads
    // `yInitial` from the twin's field.
    const struct {
        const char* output;
        Reader read;
        std::string initial;
        std::string ordinary;
    } cases[] = {
        {"c", block, Code(G::BlockCode::Terminate()), "this.inst" + n + ".c"},
        {"s", stream, Code(G::EventGenerator::EvaluateEmptyStream()), "this.inst" + n + ".s"},
        {"g", signal, Code(G::EventGenerator::EvaluateEmptySignal()), "this.inst" + n + ".g"},
        // Any other output is the initial property.
        {"y", number, "System.Convert.ToDouble(this.inst" + t + ".yInitial)",
         "System.Convert.ToDouble(this.inst" + n + ".y)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.read(*Read(*twin, c.output)), c.initial) << c.output;
        EXPECT_EQ(c.read(*Read(*value, c.output)), c.ordinary) << c.output;
    }
    // A chain is tested before a block: it terminates, it is not the identity.
    EXPECT_NE(Code(G::BlockCode::Terminate()), Code(G::BlockCode::Identity()));
}

TEST_F(ModuleOutputKindsTest, AUnitOutputIsConvertedByTheRuntime) {
    const std::string n = std::to_string(value->Number()), t = std::to_string(twin->Number());
    EXPECT_EQ(Code(G::As<G::UnitEvaluator>(*Read(*value, "n")).EvaluateUnit()),
              "Corvanta.Lang.Simulations.Functions.ToUnit(this.inst" + n + ".n)");
    // Unlike a block, stream or signal, a unit output is read from the module in its initial form
    // as well, through the property with the `Initial` suffix, and is converted in the same way.
    EXPECT_EQ(Code(G::As<G::UnitEvaluator>(*Read(*twin, "n")).EvaluateUnit()),
              "Corvanta.Lang.Simulations.Functions.ToUnit(this.inst" + t + ".nInitial)");
}

// Units that read those outputs export to a source that parses as C#.
TEST_F(ModuleOutputKindsTest, AModelReadingEveryKindOfOutputParses) {
    // Makes the units `rc`, `rs`, `rg`, `rn` and `ry`, so that a single model contains the code
    // for every kind of output.
    for (const char* o : {"c", "s", "g", "n", "y"})
        Define(std::string("r") + o, "u->" + std::string(o));
    const std::string source =
        G::CompGenerator::Print(*G::CompGenerator::Generate(system, "Model"));
    // Checked before the possible skip, so the conversion is tested even where no C# compiler is
    // installed.
    EXPECT_NE(source.find("Corvanta.Lang.Simulations.Functions.ToUnit(this.inst"),
              std::string::npos);
    if (std::system("command -v mcs > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mcs";
    const std::string file =
        ::testing::TempDir() + "corvanta-outputs-" + std::to_string(::getpid()) + ".cs";
    {
        std::ofstream out(file, std::ios::binary);
        out << source;
    }
    const int rc = std::system(("mcs --parse '" + file + "' > /dev/null 2>&1").c_str());
    std::remove(file.c_str());
    EXPECT_EQ(rc, 0);
}

// An external function whose one output is an array declared from 1: its
// elements are read at the subscripts less 1; a scalar result cannot be
// subscripted.
TEST_F(ModuleInstanceTest, AnExternalFunctionsArrayResultIsSubscripted) {
    Define("fa", kAttributes + "extern fun (x: float): Dynamics<float>[1..]");
    Define("fd", kAttributes + "extern fun (x: float): Dynamics<float>");
    // Keeps the call's value unit, since the field and the evaluator belong to it and not to `a`.
    CompUnit& a = ValueOf(Define("a", "fa(2.5)"));
    CompUnit& d = ValueOf(Define("d", "fd(2.5)"));
    auto item = G::As<G::SubscriptEvaluator>(*InstanceExpr(a).GetEvaluator())
                    .EvaluateSubscript({CSharp::CodeExpression::Variable("s")});
    EXPECT_EQ(
        Code(G::As<G::ScalarEvaluator>(*item).EvaluateDouble()),
        "System.Convert.ToDouble(this.inst" + std::to_string(a.Number()) + ".Result[(s - 1)])");
    // The scalar result `fd` is the counterpart to `fa`: the statement casts and subscripts in one
    // go, and an invalid cast from either step satisfies the check.
    EXPECT_THROW(G::As<G::SubscriptEvaluator>(*InstanceExpr(d).GetEvaluator())
                     .EvaluateSubscript({CSharp::CodeExpression::Variable("s")}),
                 Base::InvalidCastException);
}

// An external function's one output: the same replacements for the initial
// form, and the unit conversion of the initial property.
TEST_F(ModuleInstanceTest, AnExternalFunctionsInitialOutputs) {
    Define("fs", kAttributes + "extern fun (x: float): Stream");
    Define("fn", kAttributes + "extern fun (x: float): unit");
    CompUnit& s = ValueOf(Define("s", "fs(2.5)"));
    CompUnit& n = ValueOf(Define("n", "fn(2.5)"));
    // The twins are dereferenced below, so their presence is asserted first.
    ASSERT_TRUE(s.InitialOrNull() && n.InitialOrNull());
    const auto stream = [](const CompUnit& u) {
        return Code(G::As<G::StreamEvaluator>(*InstanceExpr(u).GetEvaluator()).EvaluateStream());
    };
    const auto unit = [](const CompUnit& u) {
        return Code(G::As<G::UnitEvaluator>(*InstanceExpr(u).GetEvaluator()).EvaluateUnit());
    };
    // The empty stream replaces the result in the initial form only; the ordinary form on the next
    // line reads `Result` from its instance.
    EXPECT_EQ(stream(*s.InitialOrNull()), Code(G::EventGenerator::EvaluateEmptyStream()));
    EXPECT_EQ(stream(s), "this.inst" + std::to_string(s.Number()) + ".Result");
    EXPECT_EQ(unit(n), "Corvanta.Lang.Simulations.Functions.ToUnit(this.inst" +
                           std::to_string(n.Number()) + ".Result)");
    // The unit result is not replaced: the twin's own field is read, with the suffix added to the
    // fixed name, which gives `ResultInitial`.
    EXPECT_EQ(unit(*n.InitialOrNull()), "Corvanta.Lang.Simulations.Functions.ToUnit(this.inst" +
                                            std::to_string(n.InitialOrNull()->Number()) +
                                            ".ResultInitial)");
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
