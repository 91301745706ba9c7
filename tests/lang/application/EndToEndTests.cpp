// Models written as equations, compiled from their texts, translated for the
// interpreter and run in an experiment by Euler's method and the fourth-order
// Runge-Kutta method beside the same models built by hand from the kernel;
// and the source of each exported as Model.cs, accepted by a C# parser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lang/application/CompGenerator.h"
#include "lang/application/CompTranslator.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "tests/lang/application/ApplicationTestSupport.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Application::Testing {
namespace {

using Computations::CompUnit;
using Terms::Testing::ModelFixture;

// The derivatives of a model's stocks from the stock values and the time.
using Derivatives = std::function<std::vector<double>(const std::vector<double>&, double)>;
// A value shown beside the stocks, computed from them.
using Auxiliary = std::function<double(const std::vector<double>&, double)>;

// Wraps a dynamics as a result item that FindItem can look up by name. The unknown signal is
// enough here, since the sampling renderer reads the data at the run's integration times and does
// not use the item's signal.
R::ResultSource DoubleSource(std::string name, Z::Dynamics<double> x) {
    auto value = R::ResultValue<double>::FromData(
        std::move(name), Z::Eventive<double>::From(std::move(x)),
        R::ResultSignal::NewUnknownResultSignal(), R::ResultId::NewCustomResultId(std::nullopt));
    return R::ResultSource::NewResultItemSource(
        std::make_shared<const R::DoubleResultItem>(std::move(value)));
}

// The hand-built form: every stock an integral of the kernel whose
// derivative reads the stocks through the run's table (weakly, so that the
// stocks do not keep one another alive).
ModelSimulation KernelModel(std::vector<std::string> stocks, std::vector<double> initial,
                            Derivatives derivatives,
                            std::vector<std::pair<std::string, Auxiliary>> auxiliaries = {}) {
    // The captures are copies because the simulation outlives this call. The body builds a new
    // table and new integrals each time it is run, so runs share no stocks.
    return ModelSimulation([=](const Z::Run&) {
        // The table has its full size before any integral is made, since a derivative may read its
        // own stock or one with a higher index. The entries are read only when a derivative is
        // evaluated at a point, after the loop has filled them.
        auto table = std::make_shared<std::vector<Z::Dynamics<double>>>(stocks.size());
        std::weak_ptr<std::vector<Z::Dynamics<double>>> weak = table;
        // The lock finds the table as long as a result source lives, because those closures hold
        // it strongly.
        const auto values = [weak](const Z::Point& p) {
            std::vector<double> s;
            const auto t = weak.lock();
            for (const auto& stock : *t) s.push_back(stock(p));
            return s;
        };
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            // Each derivative reads all the stocks at the point and keeps the component of its own
            // index, so the order of the returned vector must be the order of the stocks.
            const Z::Dynamics<double> derivative([values, derivatives, i](const Z::Point& p) {
                return derivatives(values(p), p.Time)[i];
            });
            (*table)[i] = Z::SD::Integ([derivative] { return derivative; },
                                       Z::Dynamics<double>::From(initial[i]));
        }
        std::vector<R::ResultSource> sources;
        for (std::size_t i = 0; i < stocks.size(); ++i)
            sources.push_back(DoubleSource(
                stocks[i],
                Z::Dynamics<double>([table, i](const Z::Point& p) { return (*table)[i](p); })));
        // The init-capture copies f into the closure, which is called long after the loop has
        // ended.
        for (const auto& [name, f] : auxiliaries)
            sources.push_back(
                DoubleSource(name, Z::Dynamics<double>([table, f = f](const Z::Point& p) {
                                 std::vector<double> s;
                                 for (const auto& stock : *table) s.push_back(stock(p));
                                 return f(s, p.Time);
                             })));
        return R::ResultSetModule::Create(std::move(sources));
    });
}

// One model in two forms: equations for the compiler, and initial values with derivatives for the
// kernel. The stocks are the compared names that are not auxiliaries, and their order there must
// be that of the initial values and of the derivative's components.
struct Case {
    const char* title;
    std::vector<std::pair<const char*, const char*>> equations;
    std::vector<std::string> compared;
    std::vector<double> initial;
    Derivatives derivatives;
    std::vector<std::pair<std::string, Auxiliary>> auxiliaries;
    double stop;
    double dt;
};

// Linear between points, held at the end values outside them; the points must not be empty and
// must ascend in x. With the effect table below, 0.6 falls between (0.5, 0.7) and (0.75, 0.4) and
// gives 0.7 + 0.1 * -0.3 / 0.25 = 0.58.
double Interpolate(const std::vector<std::pair<double, double>>& points, double x) {
    if (x <= points.front().first) return points.front().second;
    if (x >= points.back().first) return points.back().second;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (x <= points[i].first) {
            const auto [x0, y0] = points[i - 1];
            const auto [x1, y1] = points[i];
            return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
        }
    // Every ordered x has returned by now; a NaN fails all the comparisons and gets the last
    // value.
    return points.back().second;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // A cup of tea cooling toward the room.
    cases.push_back(
        {"teacup",
         {{"room", "70.0"}, {"tau", "10.0"}, {"T", "integ (- (T - room) / tau, 180.0)"}},
         {"T"},
         {180.0},
         [](const std::vector<double>& s, double) {
             // At the start this is -(180 - 70) / 10 = -11, so Euler's first step of 0.25 leads to
             // 177.25.
             return std::vector<double>{-(s[0] - 70.0) / 10.0};
         },
         {},
         30.0,
         0.25});
    // Prey and predators.
    cases.push_back({"predator-prey",
                     {{"a", "0.5"},
                      {"b", "0.02"},
                      {"c", "0.4"},
                      {"d", "0.01"},
                      {"prey", "integ (a * prey - b * prey * predators, 40.0)"},
                      {"predators", "integ (d * prey * predators - c * predators, 9.0)"}},
                     {"prey", "predators"},
                     {40.0, 9.0},
                     [](const std::vector<double>& s, double) {
                         // Prey is s[0] and predators s[1]. At the start the prey grow by 20 - 7.2
                         // = 12.8 while the predators stand still, 3.6 - 3.6 = 0.
                         return std::vector<double>{0.5 * s[0] - 0.02 * s[0] * s[1],
                                                    0.01 * s[0] * s[1] - 0.4 * s[1]};
                     },
                     {},
                     40.0,
                     0.125});
    // Material through three first-order stages, each emptying over a third
    // of the delay time; the feed rises with the time.
    cases.push_back({"delay chain",
                     {{"stage", "2.0"},
                      {"feed", "5.0 + time"},
                      {"s1", "integ (feed - s1 / stage, 10.0)"},
                      {"s2", "integ (s1 / stage - s2 / stage, 10.0)"},
                      {"s3", "integ (s2 / stage - s3 / stage, 10.0)"},
                      {"drain", "s3 / stage"}},
                     {"s1", "s2", "s3", "drain"},
                     {10.0, 10.0, 10.0},
                     [](const std::vector<double>& s, double t) {
                         // All three derivatives are 0 at time 0 (5 flows in and 10 / 2 = 5 flows
                         // out), so only the rising feed sets the chain moving. A constant feed of
                         // 5 would fail the check that the model moves.
                         return std::vector<double>{(5.0 + t) - s[0] / 2.0, s[0] / 2.0 - s[1] / 2.0,
                                                    s[1] / 2.0 - s[2] / 2.0};
                     },
                     {{"drain", [](const std::vector<double>& s, double) { return s[2] / 2.0; }}},
                     20.0,
                     0.25});
    // Growth that the crowding of a capacity slows down: an S-shaped curve.
    cases.push_back({"S-shaped growth",
                     {{"capacity", "1000.0"},
                      {"rate", "0.5"},
                      {"growth", "rate * population * (1.0 - population / capacity)"},
                      {"population", "integ (growth, 10.0)"}},
                     {"population", "growth"},
                     {10.0},
                     [](const std::vector<double>& s, double) {
                         return std::vector<double>{0.5 * s[0] * (1.0 - s[0] / 1000.0)};
                     },
                     {{"growth", [](const std::vector<double>& s,
                                    double) { return 0.5 * s[0] * (1.0 - s[0] / 1000.0); }}},
                     40.0,
                     0.25});
    // Growth that the crowding of a capacity slows through a lookup table.
    static const std::vector<std::pair<double, double>> effect = {
        {0.0, 1.0}, {0.25, 0.9}, {0.5, 0.7}, {0.75, 0.4}, {1.0, 0.0}, {1.5, -0.5}};
    // The points are written twice, here as equation text and above as effect, and both must stay
    // equal. At the start 10 / 1000 = 0.01 looks up 0.996, a growth of 4.98.
    cases.push_back(
        {"S-shaped growth by a lookup table",
         {{"capacity", "1000.0"},
          {"effect", "table((0, 1), (0.25, 0.9), (0.5, 0.7), (0.75, 0.4), (1, 0), (1.5, -0.5))"},
          {"growth", "0.5 * effect (population / capacity) * population"},
          {"population", "integ (growth, 10.0)"}},
         {"population", "growth"},
         {10.0},
         [](const std::vector<double>& s, double) {
             // The static table can be read without a capture and outlives the returned cases.
             return std::vector<double>{0.5 * Interpolate(effect, s[0] / 1000.0) * s[0]};
         },
         {{"growth", [](const std::vector<double>& s,
                        double) { return 0.5 * Interpolate(effect, s[0] / 1000.0) * s[0]; }}},
         40.0,
         0.25});
    return cases;
}

class EndToEndTest : public ModelFixture {
protected:
    // All the equations are defined before any is checked, because one may read a name defined
    // later, as prey reads predators. A failed assertion leaves only this function, so callers
    // must test HasFatalFailure.
    void DefineAll(const Case& c) {
        for (const auto& [name, equation] : c.equations) Define(name, equation);
        for (const auto& [name, equation] : c.equations) {
            CompUnit& u = Unit(name);
            ASSERT_TRUE(u.IsResolved()) << c.title << ": " << name << " := " << equation;
        }
    }
};

// One model per test, so that each has a system of its own.
class EndToEndCaseTest : public EndToEndTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EndToEndCaseTest, MatchesItsKernelFormByEulerAndRungeKutta) {
    const Case c = Cases()[GetParam()];
    SCOPED_TRACE(c.title);
    DefineAll(c);
    if (HasFatalFailure()) return;
    const ModelSimulation interpreted = CompTranslator::Translate(system.RootDomain());
    // Filtering keeps the order of the compared names: in the delay chain drain drops out and s1,
    // s2, s3 remain, matching the initial values by index.
    std::vector<std::string> stocks;
    for (const auto& n : c.compared)
        if (std::none_of(c.auxiliaries.begin(), c.auxiliaries.end(),
                         [&n](const auto& a) { return a.first == n; }))
            stocks.push_back(n);
    const ModelSimulation kernel = KernelModel(stocks, c.initial, c.derivatives, c.auxiliaries);
    for (Z::Method method : {Z::Method::Euler, Z::Method::RungeKutta4}) {
        const Z::Specs specs = SpecsOf(method, c.stop, c.dt);
        // Two runs, so that state carried from one run into the next would show as a difference.
        const auto got = Sample(interpreted, specs, c.compared, 2);
        const auto want = Sample(kernel, specs, c.compared, 2);
        ASSERT_EQ(got.size(), want.size());
        // The model moves: its first value ends elsewhere than it starts.
        ASSERT_FALSE(got.front().empty());
        EXPECT_NE(got.front().front()[0], got.front().back()[0]);
        for (std::size_t r = 0; r < got.size(); ++r) {
            ASSERT_EQ(got[r].size(), want[r].size());
            // One row per step and one for the start: 30 / 0.25 + 1 = 121 for the teacup.
            ASSERT_EQ(got[r].size(), static_cast<std::size_t>(std::ceil(c.stop / c.dt)) + 1);
            // The tolerance is relative above 1 and absolute below it, for the two forms may round
            // differently: 1.8e-10 at 180, 1e-12 near 0.
            for (std::size_t n = 0; n < got[r].size(); ++n)
                for (std::size_t k = 0; k < c.compared.size(); ++k)
                    ASSERT_NEAR(got[r][n][k], want[r][n][k],
                                1e-12 * std::max(1.0, std::abs(want[r][n][k])))
                        << c.compared[k] << " at iteration " << n << " by method "
                        << static_cast<int>(method);
        }
    }
}

TEST_P(EndToEndCaseTest, ItsModelCsParsesAsCSharp) {
    if (std::system("command -v mcs > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mcs";
    const Case c = Cases()[GetParam()];
    DefineAll(c);
    if (HasFatalFailure()) return;
    // The process id and the case index keep tests running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("corvanta-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::create_directories(folder);
    const auto path = Generators::CompGenerator::Export(system, folder);
    // The parse option checks the syntax only, so the types and libraries the source names need
    // not be found. Both output streams go to the log for the failure message.
    const std::string command =
        "mcs --parse '" + path.string() + "' > '" + (folder / "mcs.log").string() + "' 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    std::ifstream in(folder / "mcs.log");
    const std::string messages((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // The log is read before the folder goes, and the expectation comes after, so the folder is
    // removed on a failed parse too.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(ok) << c.title << "\n" << messages;
}

// Arrays bind their index units in maps derived from the run's: an element
// of an array of stocks runs as the same stock written alone.
TEST_F(EndToEndTest, AnArrayOfStocksRunsLikeItsStocksOneByOne) {
    Define("r", "1 .. 10");
    Define("flows", "[0.1 * i * time - 0.05 * i | i <- r]");
    Define("stocks", "[integ (flows[i], i) | i <- r]");
    Define("third", "stocks[3]");
    // The third element's equations with 3 put in for i, as a stock of its own.
    Define("stock3", "integ (0.1 * 3 * time - 0.05 * 3, 3)");
    const ModelSimulation model = CompTranslator::Translate(system.RootDomain());
    for (Z::Method method : {Z::Method::Euler, Z::Method::RungeKutta4}) {
        const auto runs = Sample(model, SpecsOf(method, 5, 0.25), {"third", "stock3"});
        ASSERT_EQ(runs[0].size(), 21u);
        EXPECT_EQ(runs[0].front()[0], 3.0);
        for (const auto& row : runs[0]) EXPECT_DOUBLE_EQ(row[0], row[1]);
        // The flow adds up to 3 over the five time units, so the stock ends near 6 by Runge-Kutta
        // and at about 5.81 by Euler.
        EXPECT_NE(runs[0].back()[0], 3.0);
    }
}

// The end of the range is exclusive, giving the indices 0 to 4 of Cases(). It must follow the
// number of cases: a larger range would index past the vector, and a case added without widening
// it would not run.
INSTANTIATE_TEST_SUITE_P(Models, EndToEndCaseTest, ::testing::Range<std::size_t>(0, 5));

}  // namespace
}  // namespace Corvanta::Lang::Application::Testing
