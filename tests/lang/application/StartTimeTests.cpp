// Models written as equations and run through the interpreter: what a run
// records starts in the start time with the initial values, whether the
// model holds only stocks and flows or also a queue fed by a stream or an
// action that acts in the start time, by Euler's method and Runge-Kutta,
// in one run and in a series.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lang/application/CompTranslator.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/SignalHistory.h"
#include "tests/lang/application/ApplicationTestSupport.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Application::Testing {
namespace {

using Terms::Testing::ModelFixture;

// What one run recorded: for every named value the firings of its signal as
// a time-series chart takes them (the value's signal made concrete with the
// run's time signals), and the times of the rows of a table (the firings of
// the run's signal in the integration times).
struct Recorded {
    std::vector<std::shared_ptr<Z::SignalHistory<double>>> series;
    std::vector<double> rows;
};

class RecordingProvider final : public X::IExperimentProvider<X::ExperimentWriter> {
public:
    RecordingProvider(std::vector<std::string> names, std::int32_t runs)
        : names_(std::move(names)), runs_(std::make_shared<std::vector<Recorded>>(runs)) {}

    X::ExperimentRendererPtr CreateRenderer(
        const X::ExperimentContext<X::ExperimentWriter>&) const override {
        return std::make_shared<Renderer>(names_, runs_);
    }
    const std::vector<Recorded>& Runs() const { return *runs_; }

private:
    class Renderer final : public X::IExperimentRenderer {
    public:
        Renderer(std::vector<std::string> names, std::shared_ptr<std::vector<Recorded>> runs)
            : names_(std::move(names)), runs_(std::move(runs)) {}
        void BeginRendering() override {}
        void EndRendering() override {}
        Z::Eventive<Z::Disposable> Simulate(const Z::PredefinedSignalSet& signals,
                                            const R::ResultSetPtr& results) override {
            return Z::Eventive<Z::Disposable>(
                [names = names_, runs = runs_, signals, results](const Z::Point& p) {
                    Recorded& r = (*runs)[static_cast<std::size_t>(p.Run->Index)];
                    for (const auto& n : names) {
                        const auto item = FindItem(results, n);
                        if (!item) continue;
                        const auto value = item->GetDoubleValue();
                        const auto numbers = Z::SignalModule::MapC(
                            [data = value->Data()](const Z::Unit&, const Z::Point& q) {
                                return data(q);
                            },
                            R::ResultSignalModule::Purify(signals, value->Signal()));
                        r.series.push_back(Z::SignalHistoryModule::Create(numbers)(p));
                    }
                    return signals.SignalInIntegTimes.Subscribe(
                        Z::SignalHandler<double>(
                            [&r](const double&, const Z::Point& q) { r.rows.push_back(q.Time); }),
                        p);
                });
        }

    private:
        std::vector<std::string> names_;
        std::shared_ptr<std::vector<Recorded>> runs_;
    };

    std::vector<std::string> names_;
    std::shared_ptr<std::vector<Recorded>> runs_;
};

// A cup of tea cooling toward the room, and twice a rate that a table
// gives of the time, 1 at the start.
const std::vector<std::pair<const char*, const char*>> kTeacup = {
    {"room", "70.0"},
    {"tau", "10.0"},
    {"T", "integ (- (T - room) / tau, 180.0)"},
    {"rates", "table((0, 1), (10, 11))"},
    {"rate", "rates (time)"},
    {"twice", "2 * rate"}};

// A queue before a facility, beside the teacup.
const std::vector<std::pair<const char*, const char*>> kQueue = {
    {"line", "Queue.create()"},
    {"server", "Facility.create()"},
    {"route",
     "Block.queue(line) >>> Block.seize(server) >>> Block.depart(line) >>> "
     "Block.advance(exponential(0.5)) >>> Block.release(server) >>> Block.terminate"},
    {"entered", "Queue.enqueueCount(line)"}};

struct Case {
    const char* title;
    // The equations beside the teacup's.
    std::vector<std::pair<const char*, const char*>> more;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"stock-and-flow alone", {}});
    auto fed = kQueue;
    fed.push_back({"arrivals", "do! Block.runByStream(Stream.exponential(1), route)"});
    cases.push_back({"with a queue fed by a stream", fed});
    // Three transacts at once, in the start time.
    auto atStart = kQueue;
    atStart.push_back(
        {"arrivals", "do! Block.runByStream(Stream.take(Stream.randomInt(0, 0), 3), route)"});
    cases.push_back({"with an action that acts at the start", atStart});
    return cases;
}

class StartTimeTest : public ModelFixture, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(StartTimeTest, EverySeriesAndEveryTableRowBeginInTheStartTime) {
    const Case c = Cases()[GetParam()];
    SCOPED_TRACE(c.title);
    auto equations = kTeacup;
    equations.insert(equations.end(), c.more.begin(), c.more.end());
    for (const auto& [name, equation] : equations) Define(name, equation);
    for (const auto& [name, equation] : equations)
        ASSERT_TRUE(Unit(name).IsResolved()) << name << " := " << equation;
    const ModelSimulation model = CompTranslator::Translate(system.RootDomain());

    // The values at the start; the queue's count there depends on the
    // order of the start time's events and is left open.
    std::vector<std::pair<std::string, std::optional<double>>> initial = {
        {"T", 180.0}, {"twice", 2.0}, {"room", 70.0}};
    if (!c.more.empty()) initial.push_back({"entered", std::nullopt});
    const double stop = 5, dt = 0.25;
    const std::size_t points = static_cast<std::size_t>(std::ceil(stop / dt)) + 1;
    for (Z::Method method : {Z::Method::Euler, Z::Method::RungeKutta4})
        for (std::int32_t runs : {1, 3}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(method)) + ", " + std::to_string(runs) +
                         " runs");
            std::vector<std::string> names;
            for (const auto& [name, value] : initial) names.push_back(name);
            auto provider = std::make_shared<RecordingProvider>(names, runs);
            auto experiment = std::make_shared<X::Experiment>();
            experiment->SetSpecs(SpecsOf(method, stop, dt));
            experiment->SetRunCount(runs);
            X::ExperimentIterationModule::IterateRenderingAsync(experiment, model, {provider})
                .Start()
                .get();
            for (const Recorded& r : provider->Runs()) {
                ASSERT_EQ(r.series.size(), initial.size());
                for (std::size_t i = 0; i < initial.size(); ++i) {
                    const auto& [name, value] = initial[i];
                    const auto& times = r.series[i]->Times();
                    const auto& values = r.series[i]->Values();
                    // The count fires at its changes too.
                    ASSERT_GE(times.size(), points) << name;
                    EXPECT_EQ(times.front(), 0.0) << name;
                    EXPECT_EQ(times.back(), stop) << name;
                    if (value) {
                        EXPECT_EQ(times.size(), points) << name;
                        EXPECT_EQ(values.front(), *value) << name;
                    } else {
                        // The queue takes its transacts.
                        EXPECT_GT(values.back(), 0) << name;
                    }
                }
                // The stock moves from its first point on.
                EXPECT_LT(r.series[0]->Values()[1], 180.0);
                ASSERT_EQ(r.rows.size(), points);
                for (std::size_t k = 0; k < points; ++k)
                    EXPECT_EQ(r.rows[k], dt * static_cast<double>(k)) << k;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Models, StartTimeTest, ::testing::Range<std::size_t>(0, 3));

}  // namespace
}  // namespace Corvanta::Lang::Application::Testing
