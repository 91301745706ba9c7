// Integrals, delays, smoothings and net present values resolved in a model:
// the hidden spaces and units they make, the inputs and signals, the terms
// they give back, the code their units generate, and equation-written
// models run by the interpreter with every integration method against
// their closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/DynamicsExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "tests/lang/exprs/MemoisingInterpreter.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace Z = Simulation::Zelmora;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;
using Strings = std::vector<std::string>;

std::string N(std::int64_t n) {
    return std::to_string(n);
}

// The unit among the inputs of `unit` whose text is `text`.
CompUnit* InputNamed(CompUnit& unit, const std::string& text) {
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->ToString() == text) return e->Current();
    // Null instead of an exception lets a test state both that a unit is read and that it is not,
    // as the smoothing test does for the delay time.
    return nullptr;
}

// The unit of the space text and name among the units of the system.
CompUnit* Find(C::CompSystem& system, const std::string& text) {
    // The search covers the units of the whole system, so it also reaches hidden units that the
    // tested variable does not read itself. Null means that no unit has this text.
    auto e = system.Units().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->ToString() == text) return e->Current();
    return nullptr;
}

// Takes a copy, so the caller's list keeps its order. Used on both sides of a comparison where the
// order of the inputs is not part of what is tested.
Strings Sorted(Strings names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The printed text with the printer's continuation breaks joined.
std::string Joined(const std::string& text) {
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Near the end of the text compare sees fewer than three characters, which cannot equal
        // the break, so no bounds check is needed here.
        if (text.compare(i, 3, " \r\n") == 0) {
            // Skips the break and then the indentation of the next line, and puts one space in
            // their place. With "a", the break, four spaces and "b", the match is at 1, i goes to
            // 4, the spaces carry it to 8 and the result is "a b".
            i += 3;
            while (i < text.size() && text[i] == ' ') ++i;
            joined += ' ';
            // The loop header adds one again after continue; without this step back the first
            // character after the indentation would be lost.
            --i;
            continue;
        }
        joined += text[i];
    }
    return joined;
}

std::string Line(const CSharp::CodeStatementPtr& s) {
    // A printed statement ends in a line break of its own. It is stripped after joining, so that
    // the expected texts can be written as bare statements.
    std::string joined = Joined(CSharp::CSharpCodePrinter::Print(*s));
    while (!joined.empty() && (joined.back() == '\n' || joined.back() == '\r')) joined.pop_back();
    return joined;
}

Strings Lines(const CodeStatementList& statements) {
    Strings lines;
    for (const auto& s : statements) lines.push_back(Line(s));
    return lines;
}

// ---- a run through the memoising map of the interpreter -----------------------------------

class DynamicsExprTest : public ModelFixture {
protected:
    // The values of the units at the integration times of one run, every
    // unit of the system translated through one memoising map.
    std::map<std::string, std::vector<double>> Trajectories(const std::vector<CompUnit*>& units,
                                                            Z::Method method, double dt,
                                                            double stop) {
        // The results come back by position, so runs[i] belongs to units[i] and the two lists must
        // keep the same order. All units go into one call, which makes them share a single run.
        std::vector<E::Testing::TrajectoryItem> items;
        for (CompUnit* u : units) items.push_back({u});
        const auto runs = E::Testing::Trajectories(system, items, method, dt, stop);
        std::map<std::string, std::vector<double>> out;
        // The key is the text of the unit, so callers look a result up by the name they defined,
        // such as "y".
        for (std::size_t i = 0; i < units.size(); ++i) out[units[i]->ToString()] = runs[i];
        return out;
    }
};

// ---- hidden units -----------------------------------------------------------------------

TEST_F(DynamicsExprTest, AnIntegralBuildsItsFourHiddenUnits) {
    // Both numbers are read before anything is defined, because resolving a construct uses up the
    // next one. The expected names are built from them instead of being fixed, so the test does
    // not depend on how many integrals were numbered before it.
    const std::int64_t n = IntegTerm::PeekNextNumber();
    const std::int64_t d = DelayNTerm::PeekNextNumber();
    CompUnit& y = Define("y", "integ (2.5, 5)");
    const std::string space = "(integ-" + N(n) + ")";
    // The variable reads the value unit alone; the rate, the synchronization and the entity are
    // reached through that unit.
    EXPECT_EQ(Inputs(y), (Strings{space + ".(value)"}));
    CompUnit* value = InputNamed(y, space + ".(value)");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Level(), C::CompLevel::Iterant);
    EXPECT_EQ(y.Expr()->ToString(), space + ".(value)");
    // A stock prints in a short form. Its full equation comes back through ToLangTerm, where the
    // initial value 5 is wrapped as a constant and the rate 2.5 is not.
    EXPECT_EQ(value->Expr()->ToString(), "integ..");
    EXPECT_EQ(E::AsExpr(value->Expr())->ToLangTerm()->ToString(), "integ (2.5, const (5))");

    // The rate and the synchronization unit lie one space deeper than the value, each in a nested
    // space with a timing of its own, 1 and 3. The entity lies in the integral's own space.
    CompUnit* diff = Find(system, space + ".(delay).(diff)");
    CompUnit* synch = Find(system, space + ".(singular).(synch)");
    CompUnit* entity = Find(system, space + ".(entity)");
    ASSERT_TRUE(diff && synch && entity);
    EXPECT_EQ(diff->Space()->Timing(), 1);
    EXPECT_EQ(synch->Space()->Timing(), 3);
    EXPECT_EQ(diff->Parent(), value);
    EXPECT_EQ(synch->Parent(), value);
    EXPECT_EQ(entity->Parent(), value);
    EXPECT_EQ(synch->Expr()->ToString(), "(... integral synchronization unit ...)");
    EXPECT_EQ(entity->Expr()->ToString(), "(... integral entity unit ...)");
    EXPECT_NE(InputNamed(*value, entity->ToString()), nullptr);
    // The synchronization unit reads the running units, while the entity reads the initial twins
    // of the value and of the rate.
    EXPECT_EQ(Sorted(Inputs(*synch)),
              Sorted({diff->ToString(), value->ToString(), entity->ToString()}));
    EXPECT_EQ(Sorted(Inputs(*entity)),
              Sorted({value->InitialOrNull()->ToString(), diff->InitialOrNull()->ToString()}));
    EXPECT_TRUE(C::Types::CompType::IsScalar(y.Signal().Type.get()));
    EXPECT_TRUE(entity->Signal().Type->Equals(C::Types::CompType::Entity().get()));

    // The next delay counts on its own.
    CompUnit& z = Define("z", "delay (y, 3)");
    // The number d was read before the integral was defined, so this match also shows that the
    // integral took nothing from the counter of the delays.
    EXPECT_EQ(Inputs(z), (Strings{"(delayN-" + N(d) + ").(value)"}));
    EXPECT_NE(Find(system, "(delayN-" + N(d) + ").(diff).(input)"), nullptr);
    EXPECT_NE(Find(system, "(delayN-" + N(d) + ").(delay)"), nullptr);
    EXPECT_NE(Find(system, "(delayN-" + N(d) + ").(entity)"), nullptr);
    // With two arguments the order defaults to 1 and the initial value to the initial value of the
    // input.
    EXPECT_EQ(CompileText("delay (x, 3)")->ToString(), "delayN (x, 3, 1, init (x))");
    // An order of 0 is refused when the term is built. The assertion's text is the condition
    // itself, and ADD_FAILURE is reached if nothing is thrown.
    try {
        CompTerm::New<DelayNTerm>(CompileText("x"), CompileText("1"), CompileText("x"), 0);
        ADD_FAILURE();
    } catch (const Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "order > 0");
    }
}

// A stock whose rate names nothing, or whose rate has no value (an
// algebraic loop), is unresolved, as is everything that reads it; a rate
// that reads its own stock back is the ordinary loop of a model.  (Each case
// has names of its own in the one system of the test.)
TEST_F(DynamicsExprTest, AStockWithoutARateIsUnresolved) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> equations;
        bool resolved;
    };
    // In the second row f2 and g2 read each other with no stock between them, so neither has a
    // value to start from. In the fourth, f4 reads s4, whose initial value 1 breaks the circle,
    // and in the last row the loop runs through two stocks.
    const Case cases[] = {
        {{{"s1", "integ (nosuch, 1)"}, {"r1", "2 * s1"}}, false},
        {{{"s2", "integ (f2, 1)"}, {"f2", "g2 + s2"}, {"g2", "f2"}}, false},
        {{{"s3", "delayN (nosuch, 2, 3, 0)"}}, false},
        {{{"s4", "integ (f4, 1)"}, {"f4", "-0.1 * s4"}}, true},
        {{{"s5", "integ (f5, 1)"}, {"f5", "0.5 * t5"}, {"t5", "integ (1 - s5, 0)"}}, true},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const auto& [name, equation] : c.equations) {
            Define(name, equation);
            text += std::string(name) + " := " + equation + "; ";
        }
        // The checks wait until the whole case is defined: s4 comes before its rate f4, so right
        // after its own definition it would still name something unknown.
        for (const auto& [name, equation] : c.equations) {
            // Names that begin with f or g are the helper rates of a case and are not checked, so
            // a new row must name its checked variables with another letter.
            if (name[0] == 'f' || name[0] == 'g') continue;
            EXPECT_EQ(Unit(name).IsResolved(), c.resolved) << name << " in " << text;
        }
    }
}

TEST_F(DynamicsExprTest, ASmoothingHasTwoValueUnitsOnlyOneOfThemRead) {
    const std::int64_t n = SmoothNTerm::PeekNextNumber();
    Define("x", "4.0");
    CompUnit& y = Define("y", "smooth3 (x, 6.0)");
    const std::string space = "(smoothN-" + N(n) + ")";
    EXPECT_EQ(Inputs(y), (Strings{space + ".(value)"}));
    // The averaging time gets a value unit of its own in a nested space. It exists in the system,
    // but the variable does not list it among its inputs.
    CompUnit* time = Find(system, space + ".(delay).(value)");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->Expr()->ToString(), "6");
    EXPECT_EQ(InputNamed(y, time->ToString()), nullptr);
    CompUnit* value = Find(system, space + ".(value)");
    ASSERT_NE(value, nullptr);
    // The equation gave no initial value, so the initial twin of x stands in its place, and
    // smooth3 shows as order 3.
    EXPECT_EQ(E::AsExpr(value->Expr())->ToLangTerm()->ToString(),
              "smoothN (x, 6, 3, const (x.(init)))");
    EXPECT_EQ(Find(system, space + ".(singular).(synch)")->Expr()->ToString(),
              "(... the smooth synchronization unit ...)");
}

TEST_F(DynamicsExprTest, SignalsFollowTheInitialValueAndTheDelayTime) {
    // The term is handed over directly instead of being parsed, which gives v a string constant
    // that cannot serve as the initial value of a stock.
    Define("v", CompTerm::New<ConstantTerm>(CompTerm::New<StringTerm>("s")));
    CompUnit& bad = Define("bad", "integ (1, v)");
    // Either outcome passes: the error signal itself, or a type that is not scalar.
    EXPECT_TRUE(bad.Signal().SameAs(C::CompSignal::Error()) ||
                !C::Types::CompType::IsScalar(bad.Signal().Type.get()));
    CompUnit& good = Define("good", "delayN (1, 2, 2, 0)");
    EXPECT_TRUE(C::Types::CompType::IsScalar(good.Signal().Type.get()));
    // Kept in a local because the stock pointer below points into this expression.
    auto value = E::AsExpr(InputNamed(good, Inputs(good)[0])->Expr());
    const auto* stock = dynamic_cast<const E::StockExpr*>(value.get());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->Order(), 2);
    EXPECT_EQ(stock->ToLangTerm()->ToString(), "delayN (1, 2, 2, const (0))");
    // A stock expression has no initial form to give; the initial value belongs to the twin of its
    // unit.
    EXPECT_THROW(stock->GetInitial(good), Base::AssertionException);
}

// ---- net present values -------------------------------------------------------------------

TEST_F(DynamicsExprTest, NetPresentValuesWriteTheirComputationAsHiddenUnits) {
    // The flag picks the counter: false for npv here, true for npve below.
    const std::int64_t n = NpvTerm::PeekNextNumber(false);
    CompUnit& y = Define("y", "npv (10.0, 0.0, 1.0, 2.0)");
    const std::string space = "(npv-" + N(n) + ")";
    Strings expected;
    for (const char* u : {"(dt)", "(df)", "(stream)", "(rate)", "(factor)", "(accum)", "(result)"})
        expected.push_back(space + "." + u);
    // The hidden (value) unit is missing from this list on purpose. The variable does not read it
    // directly, though the allocation check below does expect it to exist.
    EXPECT_EQ(Sorted(Inputs(y)), Sorted(expected));
    // Allocated in this order: the units are numbered so.
    std::int64_t last = 0;
    for (const char* u :
         {"(dt)", "(df)", "(stream)", "(rate)", "(factor)", "(accum)", "(value)", "(result)"}) {
        CompUnit* unit = Find(system, space + "." + u);
        ASSERT_NE(unit, nullptr) << u;
        EXPECT_GT(unit->Number(), last) << u;
        last = unit->Number();
    }
    CompUnit* result = Find(system, space + ".(result)");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Expr()->ToString(), "npv..");
    // The initial value is the term of the accumulator's initial twin.
    CompUnit* accum = Find(system, space + ".(accum)");
    ASSERT_NE(accum, nullptr);
    // The third argument was written as 1.0 but comes back as the term of the accumulator's twin,
    // while the rate, the stream and the factor come back as constants.
    EXPECT_EQ(E::AsExpr(result->Expr())->ToLangTerm()->ToString(),
              "npv(10, 0, " + E::TermOfUnit(accum->InitialOrNull())->ToString() + ", 2)");
    EXPECT_EQ(Find(system, space + ".(value)")->Expr()->ToString(),
              "((" + space + ".(accum) + ((" + space + ".(dt) * " + space + ".(stream)) * " +
                  space + ".(df))) * " + space + ".(factor))");

    const std::int64_t m = NpvTerm::PeekNextNumber(true);
    CompUnit& w = Define("w", "npve (10.0, 0.5, 1.0, 2.0)");
    // The npve form has a (beta) unit, a name that does not occur among the units of npv above.
    EXPECT_NE(InputNamed(w, "(npv-" + N(m) + ").(beta)"), nullptr);
    EXPECT_EQ(CompileText("npve (s, r, i, f)")->ToString(), "npve(s, r, i, f)");

    // With a zero rate the discount factor stays 1: (accum + dt * s) * f;
    // the run's step is the model's dt (0.02).
    const auto runs = Trajectories({&y}, Z::Method::Euler, 0.02, 0.1);
    const auto& values = runs.at("y");
    // Steps of 0.02 from 0 to 0.1 give six points with both ends counted. The expected value runs
    // from (1 + 0 + 0.2) * 2 = 2.4 at k = 0 to (1 + 1 + 0.2) * 2 = 4.4 at k = 5.
    ASSERT_EQ(values.size(), 6u);
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_NEAR(values[k], (1.0 + 10.0 * 0.02 * double(k) + 0.02 * 10.0) * 2.0, 1e-9) << k;
}

// ---- generated code -----------------------------------------------------------------------

TEST_F(DynamicsExprTest, UnitsGenerateTheirStagesAndSamples) {
    CompUnit& y = Define("y", "delay3 (1.5, 2.5, 0.5)");
    CompUnit* value = InputNamed(y, Inputs(y)[0]);
    ASSERT_NE(value, nullptr);
    const std::string v = "var" + N(value->Number());
    const auto expr = E::AsExpr(value->Expr());
    CodeTypeMemberList members;
    expr->AddDeclaratorTo(members, 1);
    // The names of the fields are built from the number of the value unit, not of y. The first and
    // the last are pinned, so a change in the order of declaration shows up here.
    ASSERT_EQ(members.size(), 12u);
    EXPECT_EQ(members[0]->Name(), v + "N3");
    EXPECT_EQ(members[11]->Name(), v + "K2");

    const std::string space = value->Space()->ToString();
    CompUnit* delay = Find(system, space + ".(delay)");
    CompUnit* twin = value->InitialOrNull();
    ASSERT_TRUE(delay && twin);
    CodeStatementList init;
    expr->AddInitiatorTo(init, 0);
    ASSERT_EQ(init.size(), 3u);
    // The stage starts at initial value * delay / order, the inverse of the output expression
    // checked at the end. With 0.5 and 2.5 that is 0.5 * 2.5 / 3 = 0.4167, and 0.4167 * 3 / 2.5
    // gives 0.5 back.
    EXPECT_EQ(Line(init[0]), "this." + v + "N3 = ((this.var" + N(twin->Number()) + " * this.var" +
                                 N(delay->Number()) + ") / 3);");
    CodeStatementList s;
    EXPECT_THROW(expr->AddCorrectorTo(s, 0), Base::NotSupportedException);

    CompUnit& z = Define("z", "integ (y, 0.0)");
    CompUnit* stock = InputNamed(z, Inputs(z)[0]);
    const std::string sp = stock->Space()->ToString();
    CompUnit* synch = Find(system, sp + ".(singular).(synch)");
    CompUnit* diff = Find(system, sp + ".(delay).(diff)");
    ASSERT_TRUE(synch && diff);
    CodeStatementList samples;
    // The sample of the stock is written by its synchronization unit: the K2 field carries the
    // number of the stock, and the value assigned is the field of the rate unit.
    E::AsExpr(synch->Expr())->AddIteratorTo(samples, 2, 1);
    EXPECT_EQ(Lines(samples), (Strings{"this.var" + N(stock->Number()) + "K2 = this.var" +
                                       N(diff->Number()) + ";"}));
    // The delay's output through the evaluator of its reader.
    const auto reader = E::AsExpr(z.Expr());
    ASSERT_NE(reader, nullptr);
    const auto scalar = E::AsExpr(y.Expr())->GetEvaluator();
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(
                  *Generators::As<Generators::ScalarEvaluator>(*scalar).EvaluateDouble()),
              "this.var" + N(y.Number()));
    // The stock field holds a level, so a reader gets the level times the order over the delay
    // time and not the bare field.
    const auto out = E::AsExpr(value->Expr())->GetEvaluator();
    EXPECT_EQ(Joined(CSharp::CSharpCodePrinter::Print(
                  *Generators::As<Generators::ScalarEvaluator>(*out).EvaluateDouble())),
              "((this." + v + " * 3) / this.var" + N(delay->Number()) + ")");
}

TEST_F(DynamicsExprTest, ForecastAndTrendSmoothTheirInput) {
    // The smoothed input starts at init (x) / (1 + r * init (a)), the choice that makes the first
    // value of the trend equal to r.
    EXPECT_EQ(CompileText("trend (x, a, r)")->ToString(),
              "(((x / smoothN (x, a, 1, (init (x) / (1 + (r * init (a)))))) - 1) / a)");
    CompUnit& forecast = Define("f", "forecast (5.0, 2.0, 3.0)");
    CompUnit& trend = Define("tr", "trend (5.0, 2.0, 0.1)");
    const auto runs = Trajectories({&forecast, &trend}, Z::Method::RungeKutta4, 0.1, 2.0);
    // The smoothing starts at 5 / (1 + 0.1 * 2) and approaches 5.
    const double m0 = 5.0 / 1.2;
    for (std::size_t i = 0; i < runs.at("f").size(); ++i) {
        const double t = 0.1 * double(i);
        // The closed form of a first-order smoothing with averaging time 2. At t = 2 it gives 5 -
        // 0.8333 * 0.3679 = 4.6934, and so a trend of (5 / 4.6934 - 1) / 2 = 0.0327.
        const double m = 5.0 + (m0 - 5.0) * std::exp(-t / 2.0);
        EXPECT_NEAR(runs.at("f")[i], 5.0, 1e-9) << t;
        EXPECT_NEAR(runs.at("tr")[i], (5.0 / m - 1.0) / 2.0, 1e-6) << t;
    }
    // At the start no step has been taken, so the bound is much tighter: 5 / 4.1667 = 1.2, and
    // (1.2 - 1) / 2 is the given 0.1.
    EXPECT_NEAR(runs.at("tr")[0], 0.1, 1e-12);
}

// ---- the interpreter against closed forms -----------------------------------------------------

TEST_F(DynamicsExprTest, EquationModelsMatchTheirClosedFormsWithEveryMethod) {
    Define("supply", "2.0");
    Define("k", "0.5");
    Define("x", "5.0");
    CompUnit& stock = Define("stock", "integ (supply, 1.0)");
    // The equation names the variable it defines. That is allowed because the integral stands
    // between the two uses.
    CompUnit& decay = Define("decay", "integ (- k * decay, 10.0)");
    CompUnit& d1 = Define("d1", "delay (x, 2.0, 1.0)");
    // A delay of 6 over three stages leaves 2 for each, the tau that the closed form is called
    // with below.
    CompUnit& d3 = Define("d3", "delay3 (x, 6.0, 1.0)");
    CompUnit& s1 = Define("s1", "smooth (x, 2.0, 1.0)");
    CompUnit& s3 = Define("s3", "smooth3 (x, 6.0, 1.0)");

    // Erlang: the response of n exponential stages of time tau to a step
    // from 1 to 5.
    auto erlang = [](double t, double tau, int n) {
        double sum = 0, term = 1;
        // On pass k the term is (t / tau)^k / k!. For t = tau and n = 3 the sum is 1 + 1 + 0.5 =
        // 2.5, which gives 5 - 4 * 0.3679 * 2.5 = 1.321. At t = 0 the sum is 1 and the result is
        // the initial 1 for any order.
        for (int k = 0; k < n; ++k) {
            sum += term;
            term *= (t / tau) / (k + 1);
        }
        return 5.0 - 4.0 * std::exp(-t / tau) * sum;
    };
    // A delay and a smoothing of the same order share a closed form here, because the delay time
    // is constant and both start from 1.
    const std::map<std::string, std::function<double(double)>> exact = {
        {"stock", [](double t) { return 1.0 + 2.0 * t; }},
        {"decay", [](double t) { return 10.0 * std::exp(-0.5 * t); }},
        {"d1", [&](double t) { return erlang(t, 2.0, 1); }},
        {"d3", [&](double t) { return erlang(t, 2.0, 3); }},
        {"s1", [&](double t) { return erlang(t, 2.0, 1); }},
        {"s3", [&](double t) { return erlang(t, 2.0, 3); }},
    };
    struct Case {
        Z::Method method;
        double tolerance;
    };
    // The global errors of the methods with a step of 0.05 over 5 time units.
    const Case cases[] = {
        {Z::Method::Euler, 5e-2}, {Z::Method::RungeKutta2, 5e-4}, {Z::Method::RungeKutta4, 1e-6}};
    // The Euler bound leaves little room: after 40 steps decay is 10 * 0.975^40 = 3.632 against
    // 3.679, an error of about 0.047 under a bound of 0.05. A larger step needs larger tolerances.
    const double dt = 0.05;
    for (const auto& c : cases) {
        const auto runs = Trajectories({&stock, &decay, &d1, &d3, &s1, &s3}, c.method, dt, 5.0);
        for (const auto& [name, f] : exact) {
            const auto& values = runs.at(name);
            // 5 / 0.05 is 100 steps, and the starting point makes 101 values.
            ASSERT_EQ(values.size(), 101u) << name;
            double worst = 0;
            for (std::size_t i = 0; i < values.size(); ++i)
                worst = std::max(worst, std::abs(values[i] - f(dt * double(i))));
            EXPECT_LT(worst, c.tolerance) << name << " method " << int(c.method);
            // The first value is taken before any step, so it must match whatever the method.
            EXPECT_NEAR(values[0], f(0), 1e-12) << name;
        }
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
