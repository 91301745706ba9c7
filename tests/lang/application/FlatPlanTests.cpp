// Models run both ways, by the flat plan and by the lazy translation of
// every unit: every value of every result at every integration point, and
// every error, must be the same, bit for bit and word for word.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lang/application/CompTranslator.h"
#include "tests/lang/application/ApplicationTestSupport.h"
#include "tests/lang/application/FlatPlanTestSupport.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Application::Testing {
namespace {

using CompTranslator::Evaluation;
using Terms::Testing::ModelFixture;

// One model with what both runs of it must show. The expected counts and names are written by
// hand, so a change in what the plan accepts has to be followed here as well as in the equations.
struct Case {
    // Used in the failure traces and, with other characters turned to underscores, as the test's
    // name. Two cases must still differ after that change, since GoogleTest wants parameter names
    // to be unique.
    const char* name;
    // Name and text of each definition, set in this order. The order is part of the case, as some
    // cases have a stock that reads a unit written after it, and the last pair is the one set anew
    // by the edited pass.
    std::vector<std::pair<std::string, std::string>> equations;
    // How many stocks the plan takes.
    std::size_t planned;
    // Whether the run ends with an error (the same one both ways).
    bool fails = false;
    // The variables left unresolved (a cycle and what reads it), which the
    // results leave out; every other variable is resolved.
    std::vector<std::string> unresolved = {};
};

// A constant and stocks in a row, each fed by the outflow of the one before it. Chain(3) gives
// four pairs: k, s1, s2 and s3. The first two pairs are there whatever n is, so the result holds n
// + 1 pairs for n of 1 or more.
std::vector<std::pair<std::string, std::string>> Chain(int n) {
    std::vector<std::pair<std::string, std::string>> eqs{{"k", "2.0"},
                                                         {"s1", "integ (1.0 - s1 / k, 1.0)"}};
    // Starts at 2 because s1 has a constant inflow and no stock before it. For i = 2 the text is
    // "integ (s1 / k - s2 / k, 1.0)".
    for (int i = 2; i <= n; ++i)
        eqs.emplace_back("s" + std::to_string(i), "integ (s" + std::to_string(i - 1) + " / k - s" +
                                                      std::to_string(i) + " / k, 1.0)");
    return eqs;
}

// The list is built once, at the first call, and then shared. An index therefore means the same
// case where the tests are instantiated and inside their bodies, and references into the list stay
// valid while the tests run.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"teacup",
         {{"room", "70"}, {"tea", "integ (-(tea - room) / 10, 180)"}},
         1},
        {"sir",
         {{"n", "1000"},
          {"beta", "0.3"},
          {"gamma", "0.1"},
          {"infection", "beta * susceptible * infected / n"},
          {"susceptible", "integ (-infection, 990)"},
          {"infected", "integ (infection - gamma * infected, 10)"},
          {"recovered", "integ (gamma * infected, 0)"}},
         3},
        {"chain", Chain(12), 12},
        {"stocks reading each other and a constant derivative",
         {{"a", "integ (b, 1)"}, {"b", "integ (-a, 0)"}, {"c", "integ (2, a)"}, {"d", "integ (c - d, c)"}},
         4},
        {"delays and smoothing beside stocks",
         {{"x", "integ (1 - x / 4, 0)"},
          {"d1", "delay (x, 3)"},
          {"d3", "delay3 (x, 2)"},
          {"dn", "delayN (x, 2, 5, 1)"},
          {"sm", "smooth (x, 2)"},
          {"sn", "smoothN (x, 3, 4, 0)"},
          {"y", "integ (dn - y, 0)"}},
         7},
        {"chains of delays and smoothings: of a high order, of one another, over a time that changes",
         {{"x", "integ (1 - x / 4, 2)"},
          {"long", "delayN (x, 6, 40, x)"},
          {"twice", "delay3 (delay (x, 1.5), 2)"},
          {"slow", "smoothN (long, 1 + x, 7, 0.5)"},
          {"self", "smoothN (x, 1 + self, 2, 1)"},
          {"moving", "delayN (x, 1 + x, 3, 0)"},
          {"after", "integ (moving - after, 0)"}},
         6},
        {"a delay whose time reads the delay",
         {{"x", "integ (1 - x, 0)"}, {"d", "delayN (x, d, 2, 1)"}, {"s", "integ (d - s, 0)"}},
         1,
         true,
         {"d"}},
        {"a lookup read by a stock",
         {{"tbl", "table((0, 0), (10, 100), (20, 100))"},
          {"level", "integ (tbl (level + 1) / 50 - level / 10, 1)"},
          {"other", "integ (1 - other, 0)"}},
         2},
        {"lookups: step-wise, through another name, of a constant, beyond the table, in a delay",
         {{"tbl", "table((0, 1), (1, 3), (2, 2))"},
          {"g", "tbl"},
          {"st", "step (tbl)"},
          {"x", "integ (1 - x / 3, 0)"},
          {"a", "integ (g (x) - a, tbl (5))"},
          {"b", "integ (st (x * 2) - b, st (1))"},
          {"c", "delay (tbl (x + 0.5), 1)"},
          {"half", "tbl (0.5)"}},
         4},
        {"random parameters and values beside pure stocks",
         {{"p", "randomParam(0, 1)"},
          {"noise", "normal(0, 1)"},
          {"pure", "integ (1 - pure / 3, 0)"},
          {"mixed", "integ (p * pure - noise - mixed, 0)"},
          {"after", "integ (mixed - after, 0)"},
          {"pure2", "integ (pure - pure2, 0)"}},
         2},
        {"the time in the plan and an integer arithmetic falling back",
         {{"t", "integ (time - t, 0)"}, {"i", "integ (7 / 2 - i, 0)"}, {"j", "integ (1.5 - j, 0)"}},
         2},
        {"the time at every stage, in a rate and a formula that results present",
         {{"growth", "integ (0.1 * time * growth, 1.0)"},
          {"rate", "growth * time / 2"},
          {"lag", "integ (rate - lag, 0.5)"},
          {"late", "integ (-time, time)"}},
         2},
        {"stocks of an array and an index",
         {{"r", "1 .. 3"},
          {"same", "[integ (1 - 0.5, 1.0) | i <- r]"},
          {"own", "[integ (0.5 * i, i) | i <- r]"},
          {"second", "same[2] + own[3]"},
          {"x", "integ (second - x, 0)"},
          {"plain", "integ (1 - plain, 2)"}},
         1},
        {"a stream and random values beside pure stocks",
         {{"arrivals", "Stream.exponential(2)"},
          {"firsts", "Stream.take(arrivals, 3)"},
          {"noise", "normal(0, 1)"},
          {"level", "integ (1 - level / 2, 0)"},
          {"noisy", "integ (level + noise - noisy, 0)"},
          {"calm", "integ (level - calm, 1)"}},
         2},
        {"the model's time settings read by stocks, and the run count falling back",
         {{"x", "integ (1 / dt - x / stoptime + starttime, 0)"},
          {"y", "integ (runCount - y, 0)"},
          {"z", "integ (x * dt - z, 1)"},
          {"w", "integ (1 - w, starttime + 1)"}},
         3},
        {"a recurrent loop",
         {{"a", "b + 1.0"}, {"b", "a * 2.0"}, {"s", "integ (a - s, 0)"}},
         0,
         false,
         {"a", "b", "s"}},
        {"a conveyor", {{"x", "integ (1 - x, 0)"}, {"c", "conveyor (x, 2, 10, 0)"}}, 1, true},
        // A discrete value is the value of its iteration's first phase at
        // every stage, whatever the rest of the rate is.
        {"discrete values in rates, alone and beside other terms",
         {{"x1", "integ (1 - x1 / 4, 1)"},
          {"u", "integ (discrete (time), 0)"},
          {"x2", "integ (x1 + discrete (time), 10)"},
          {"y", "integ (discrete (0.5 * u), 1)"},
          {"z", "integ (abs (x1) + discrete (time), 10)"},
          {"w", "integ (discrete (x1 * 2) - w, 0)"}},
         1},
        {"initial values and discrete formulas read by stocks and formulas",
         {{"x1", "integ (1 - x1 / 4, 1)"},
          {"start", "init (x1 + time)"},
          {"held", "discrete (x1 - time / 2)"},
          {"h", "integ (start + held - h, 0)"},
          {"m", "held * 2 + x1"},
          {"n", "integ (m - n, init (m))"},
          {"c", "discrete (3.0) + init (2.0)"},
          {"k", "integ (c - k, c)"}},
         2},
        // The elements read dt for step, pulse and ramp, and a lookup whose
        // table is written after them.
        {"step, pulse and ramp in the elements of arrays, beside a lookup",
         {{"r", "1 .. 3"},
          {"a1", "[(step (3, 4.0) - t1 (time)) * i | i <- r]"},
          {"a2", "[pulse (1, 2) * i + ramp (0.5, 1, 2) - t1 (i) | i <- r]"},
          {"t1", "table((0, 1), (2, 3))"},
          {"s2", "integ (2.0 - s2 / 0.75, 2.0)"},
          {"s6", "integ (min (ramp (0.1, 1.0, 1), a1[1]) - s6 / 0.25 + a2[3], 0.5)"}},
         1},
        // A definition that reads itself is a cycle: its units stay
        // unresolved and are left out, and the rest runs.
        {"a formula that reads itself through a lookup, beside a stock of the time",
         {{"a", "(if time > 1 then t1 (a) else 2)"}, {"s", "integ (time, 5)"}},
         1,
         false,
         {"a"}},
        {"a formula that reads itself, read by a stock written before it",
         {{"x", "integ (1 - x, 3.0)"},
          {"y", "integ (a - y, 1)"},
          {"a", "max (min (x, a), x) * time"},
          {"z", "integ (x - z, 0)"}},
         2,
         false,
         {"y", "a"}},
        {"a stock whose initial value reads the stock through a lookup",
         {{"x", "integ (1 - x, 0)"},
          {"t1", "table((0, 1), (2, 3))"},
          {"s", "integ (x, t1 (s))"},
          {"u", "integ (x - u, t1 (x))"}},
         2,
         false,
         {"s"}},
    };
    return cases;
}

// The parameter is an index into Cases(), not a case. GoogleTest makes a new fixture object for
// every test, so the definitions of one case are not left over for the next.
class FlatPlanTest : public ModelFixture, public ::testing::WithParamInterface<std::size_t> {};

// Defines the case once, then runs it both ways under each method on the same model. The lazy run
// is the reference, and the flat one must match it.
TEST_P(FlatPlanTest, GivesTheSameValuesAndErrorsBothWays) {
    {
        const Case& c = Cases()[GetParam()];
        for (const auto& [name, equation] : c.equations) Define(name, equation);
        // A second loop, because an equation may name a unit defined later: in "sir", infection
        // reads susceptible and infected before they are set. Resolution can be judged only once
        // all equations are in.
        for (const auto& [name, equation] : c.equations) {
            // The list holds what reads a cycle too: in "a recurrent loop" a and b read each
            // other, while s is listed only because it reads a.
            const bool cycle = std::find(c.unresolved.begin(), c.unresolved.end(), name) !=
                               c.unresolved.end();
            // Checked in both directions, so a listed variable that does resolve fails the test
            // just as an unlisted one that does not.
            EXPECT_EQ(Unit(name).IsResolved(), !cycle) << name;
        }
        const std::vector<std::string> planned =
            CompTranslator::GetPlannedStocks(system.RootDomain());
        // The methods differ in the number of phases in a step, and so in how many stage points
        // are read from each result.
        for (Z::Method method :
             {Z::Method::Euler, Z::Method::RungeKutta2, Z::Method::RungeKutta4}) {
            SCOPED_TRACE(std::string(c.name) + ", " + Z::ToString(method));
            // Times from 0 to 10 in steps of 0.25, which makes 10 / 0.25 + 1 = 41 integration
            // points.
            Z::Specs specs = SpecsOf(method, 10, 0.25);
            // A fixed seed makes the random draws repeatable. Without it the cases with normal or
            // randomParam would differ from run to run, and no comparison by bits could hold.
            specs.GeneratorType = Z::GeneratorType::NewSimpleGeneratorWithSeed(17);
            // The last argument asks for the stage and event points as well, so values inside a
            // step are compared and not only those at its ends.
            const Outcome lazy = RunOnce(
                CompTranslator::Translate(system.RootDomain(), Evaluation::Lazy), specs, true);
            const Outcome flat = RunOnce(
                CompTranslator::Translate(system.RootDomain(), Evaluation::Planned), specs, true);
            // For a case that fails, this and the sources are the real comparison: the bits are
            // stored only when a run completes, so both vectors are then empty.
            EXPECT_EQ(flat.error, lazy.error);
            EXPECT_EQ(flat.sources, lazy.sources);
            // Compared apart from the contents, so that a failure tells a missing or extra value
            // from a differing one.
            EXPECT_EQ(flat.bits.size(), lazy.bits.size());
            EXPECT_TRUE(flat.bits == lazy.bits);
            // Looks at the lazy error alone, as the flat one has already been compared with it.
            EXPECT_EQ(!lazy.error.empty(), c.fails) << lazy.error;
            // Two empty vectors would be equal too, so a run without an error must have read at
            // least one value.
            if (lazy.error.empty()) {
                EXPECT_FALSE(lazy.bits.empty());
            }
        }
        // Shows that the plan took the stocks it should. If it took fewer and left the rest to the
        // lazy way, the values could still agree and the checks above would not notice. In "sir"
        // it is 3 stocks out of 7 equations.
        EXPECT_EQ(planned.size(), c.planned);
    }
}

// The plan presents the units in the order of the traces, whether they are
// walked by the tracers (the first translation after the model changes) or
// replayed from the copies of the units (a translation again): the same
// stocks in the same order, and the same values and errors, both times,
// before and after an equation is set anew.
TEST_P(FlatPlanTest, GivesTheSameStocksValuesAndErrorsWhenTranslatedAgain) {
    const Case& c = Cases()[GetParam()];
    for (const auto& [name, equation] : c.equations) Define(name, equation);
    Z::Specs specs = SpecsOf(Z::Method::RungeKutta4, 10, 0.25);
    specs.GeneratorType = Z::GeneratorType::NewSimpleGeneratorWithSeed(17);
    // The order matters: the first pass meets the model as just defined, the second the same model
    // after one of its units has been set again.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (edited ? ", edited" : ""));
        // The same text is set again, so the model means what it did before, and only the fact of
        // the change is new.
        if (edited) Define(c.equations.back().first, c.equations.back().second);
        // This has to be the first translation after the definitions. The one below is then the
        // repeated one, with no change to the model between them.
        const Outcome first =
            RunOnce(CompTranslator::Translate(system.RootDomain(), Evaluation::Planned), specs);
        const std::vector<std::string> stocks = CompTranslator::GetPlannedStocks(system.RootDomain());
        const Outcome again =
            RunOnce(CompTranslator::Translate(system.RootDomain(), Evaluation::Planned), specs);
        // Flat is compared with flat here; agreement with the lazy way is the matter of the test
        // above.
        EXPECT_EQ(again.error, first.error);
        EXPECT_EQ(again.sources, first.sources);
        EXPECT_TRUE(again.bits == first.bits);
        // Compares names and their order, which the count below could not tell apart.
        EXPECT_EQ(CompTranslator::GetPlannedStocks(system.RootDomain()), stocks);
        EXPECT_EQ(stocks.size(), c.planned);
    }
}

// A run too long for the stocks' tables, and a run asked to stop, end alike
// both ways.
TEST_F(ModelFixture, ARunTooLongOrCancelledEndsTheSameWayBothWays) {
    for (const auto& [name, equation] : Chain(3)) Define(name, equation);
    // All three stocks must be planned, or the planned runs below would not put the plan's own
    // handling of long and cancelled runs to the test.
    ASSERT_EQ(CompTranslator::GetPlannedStocks(system.RootDomain()).size(), 3u);
    // A billion steps of 1 for each stock.
    Z::Specs huge = SpecsOf(Z::Method::RungeKutta4, 1e9, 1);
    const auto errorOf = [&](Evaluation e, const std::atomic<bool>* cancelled) {
        const ModelSimulation model = CompTranslator::Translate(system.RootDomain(), e);
        // Reading every double result at the stop point makes the run ask for the stocks' final
        // values. The sum only gives the simulation something to return, and the caller drops it.
        const Z::Simulation<double> run([&model](const Z::Run& r) {
            const R::ResultSetPtr set = model(r);
            double last = 0;
            for (const R::ResultSource& s : set->Sources())
                if (s.IsResultItemSource())
                    if (auto v = s.Item()->TryGetDoubleValue()) last += v->Data()(r.IntegStopPoint());
            return last;
        });
        try {
            if (cancelled)
                Z::SimulationModule::RunBySeriesIndex(1, 0, SpecsOf(Z::Method::Euler), run, *cancelled);
            else
                Z::SimulationModule::RunBySeriesIndex(1, 0, huge, run);
        } catch (const std::exception& ex) {
            return std::string(ex.what());
        }
        return std::string("<none>");
    };
    const std::string tooLong = errorOf(Evaluation::Lazy, nullptr);
    EXPECT_NE(tooLong, "<none>");
    EXPECT_EQ(errorOf(Evaluation::Planned, nullptr), tooLong);
    // Set before the run begins, so the outcome does not hang on the timing between threads.
    const std::atomic<bool> cancelled{true};
    const std::string stopped = errorOf(Evaluation::Lazy, &cancelled);
    EXPECT_NE(stopped, "<none>");
    EXPECT_EQ(errorOf(Evaluation::Planned, &cancelled), stopped);
}

// Units made far apart (another model made many between them) keep the
// order of the results and their values both ways.
TEST_F(ModelFixture, UnitsMadeFarApartGiveTheSameResultsBothWays) {
    // Seven pairs, k and s1 to s6. The first three are defined before the gap and s3 to s6 after
    // it, so s3 reads s2 across the gap.
    const auto chain = Chain(6);
    for (std::size_t i = 0; i < 3; ++i) Define(chain[i].first, chain[i].second);
    {
        // A separate system with its own expression factory, destroyed at the end of the block,
        // before the rest of the chain is defined.
        Computations::CompSystem other(std::make_shared<Exprs::ExprFactory>());
        Computations::CompSystems::Initialize(other);
        for (int i = 0; i < 5000; ++i)
            other.RootDomain().Space().Units().Allocate("u" + std::to_string(i));
    }
    for (std::size_t i = 3; i < chain.size(); ++i) Define(chain[i].first, chain[i].second);
    const Z::Specs specs = SpecsOf(Z::Method::RungeKutta4, 10, 0.25);
    const Outcome lazy =
        RunOnce(CompTranslator::Translate(system.RootDomain(), Evaluation::Lazy), specs);
    const Outcome flat =
        RunOnce(CompTranslator::Translate(system.RootDomain(), Evaluation::Planned), specs);
    // The flat error needs no check of its own: its bits are stored only on success, and below
    // they must equal bits that are not empty.
    EXPECT_EQ(lazy.error, "");
    EXPECT_EQ(flat.sources, lazy.sources);
    EXPECT_FALSE(lazy.bits.empty());
    EXPECT_TRUE(flat.bits == lazy.bits);
}

// The time held at the start of every step and integrated with a step of
// 1: a stock that gains the iteration's start time, under every method and
// both ways (the held values are what both ways must agree on).
TEST_F(ModelFixture, ADiscreteTimeIsHeldAtEveryStageOfEveryMethodBothWays) {
    Define("u", "integ (discrete (time), 0)");
    Define("v", "integ (discrete (time) * 2 + 1, 0)");
    for (Z::Method method : {Z::Method::Euler, Z::Method::RungeKutta2, Z::Method::RungeKutta4})
        for (Evaluation e : {Evaluation::Lazy, Evaluation::Planned}) {
            SCOPED_TRACE(std::string(Z::ToString(method)) +
                         (e == Evaluation::Lazy ? ", lazy" : ", planned"));
            const auto runs = Sample(CompTranslator::Translate(system.RootDomain(), e),
                                     SpecsOf(method, 3, 1), {"u", "v"});
            // Assertions that end the test here, since the lines below index the first run.
            ASSERT_EQ(runs.size(), 1u);
            ASSERT_EQ(runs[0].size(), 4u);
            // Each row is {u, v} at times 0, 1, 2 and 3. With the time held, u gains 0, 1, 2 and v
            // gains 1, 3, 5, giving 0, 0, 1, 3 and 0, 1, 4, 9. Were the time read afresh at each
            // stage, the Runge-Kutta methods would end at 4.5 and 12 instead; Euler gives the same
            // rows either way.
            const std::vector<std::vector<double>> expected{{0, 0}, {0, 1}, {1, 4}, {3, 9}};
            EXPECT_EQ(runs[0], expected);
        }
}

// The range leaves out its end, so each case gets one index, and both parameterized tests above
// run for it.
INSTANTIATE_TEST_SUITE_P(Models, FlatPlanTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& info) {
                             std::string name = Cases()[info.param].name;
                             // GoogleTest allows only letters, digits and underscores here, so "a
                             // recurrent loop" becomes "a_recurrent_loop". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace Corvanta::Lang::Application::Testing
