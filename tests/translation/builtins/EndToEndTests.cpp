// Whole models written as maps of named translations, translated in every
// run of an experiment and shown by the table renderer: a stock-and-flow
// model beside the same model built from the kernel, random values over a
// series of runs, and a single-server queue beside the library's blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceExtensions.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/RandomValues.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "tests/translation/builtins/MapModelSupport.h"
#include "tests/translation/builtins/ProcessTestSupport.h"
#include "translation/builtins/ActionBuiltins.h"
#include "translation/builtins/BlockBuiltins.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/EntityCreationBuiltins.h"
#include "translation/builtins/NumericBuiltins.h"
#include "translation/builtins/RandomBuiltins.h"
#include "translation/builtins/StreamBuiltins.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/builtins/TranslationResults.h"

namespace TranslationTests {
namespace {

using namespace MapModels;
namespace E = Simulation::Zelmora::Experiments;
namespace P = Simulation::Zelmora::Experiments::Presentation;
namespace R = Simulation::Zelmora::Results;
namespace TO = T::TranslationOptionModule;

class RecordingPanel final : public P::IResultPanel {
public:
    void Post(P::PanelContent content) override {
        std::lock_guard lock(mutex_);
        for (const auto& c : content)
            if (const auto* box = std::get_if<P::ReadOnlyTextBox>(&c)) tables_.push_back(box->Text);
    }
    std::vector<std::string> Tables() const {
        std::lock_guard lock(mutex_);
        return tables_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> tables_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

// The model of an experiment: the map translated in the run, its results
// named after the keys.
E::ExperimentModel FromMap(const Model& m, std::vector<Key> units) {
    const auto translator = m.Translator(std::move(units));
    return E::ExperimentModel([translator](const Z::Run& r) {
        return TO::Results(
            translator(r), [](const Key& k) { return k; },
            [](const Key&) { return R::ResultId::NewCustomResultId(std::nullopt); });
    });
}

// The tables that the table renderer shows for the runs of the model.
std::vector<std::string> Tables(E::ExperimentModel model, Z::Specs specs, std::int32_t runs,
                                R::ResultTransform transform = {}) {
    auto panel = std::make_shared<RecordingPanel>();
    auto provider = std::make_shared<P::TablePanelProvider>(panel);
    auto experiment = std::make_shared<E::Experiment>();
    experiment->SetSpecs(specs);
    experiment->SetRunCount(runs);
    experiment->SetTransform(std::move(transform));
    E::ExperimentIterationModule::IterateRenderingAsync(experiment, std::move(model), {provider})
        .Start()
        .get();
    return panel->Tables();
}

Z::Specs RungeKuttaSpecs() {
    Z::Specs s;
    s.StartTime = 0;
    s.StopTime = 20;
    s.DT = 0.5;
    s.Method = Z::Method::RungeKutta4;
    return s;
}

// A cup of tea cooling toward the room: T' = -(T - room) / tau.  The loss
// reaches the stock through the map, the run's table of computations, at
// every time point: a loss that held the stock's own computation would form
// a cycle with the stock's memoised derivative, which nothing of the run
// breaks.  A sentinel made in the run rides along with the loss.
Model Teacup(std::shared_ptr<std::weak_ptr<int>> watch) {
    Model m;
    m.Add("room", Constant(TO::FromDouble(70)));
    m.Add("tau", Constant(TO::FromDouble(10)));
    m.Add("loss", [watch](const Map& map, const Z::Run& r) {
        auto sentinel = std::make_shared<int>(0);
        *watch = sentinel;
        const T::SimulationOf<Option> stock = map.Item("T");
        const Option t = Some(T::Translation::NewDoubleTranslation(
            T::TranslationComp::OfItem<T::CompKind::Dynamics, double>(
                T::DynamicsOf<double>([stock, sentinel](const Z::Point& p) {
                    const Option o = stock(*p.Run);
                    return o.Item().Comp().Value().ItemAs<T::DynamicsOf<double>>()(p) +
                           double(*sentinel);
                }))));
        const Option room = map.Item("room")(r);
        const Option tau = map.Item("tau")(r);
        return TO::Div(TO::Sub(t, room), tau);
    });
    m.Add("T", [](const Map& map, const Z::Run&) {
        const T::SimulationOf<Option> loss = map.Item("loss");
        const T::SimulationOf<Option> derivative(
            [loss](const Z::Run& r) { return TO::Neg(loss(r)); });
        return TO::Integ(derivative, TO::FromDouble(180));
    });
    return m;
}

// The same cup built from the kernel, its sources in the translator's order.
E::ExperimentModel KernelTeacup() {
    return E::ExperimentModel([](const Z::Run&) {
        auto holder = std::make_shared<Z::Dynamics<double>>();
        std::weak_ptr<Z::Dynamics<double>> weak = holder;
        const Z::Dynamics<double> tRef([weak](const Z::Point& p) { return (*weak.lock())(p); });
        const Z::Dynamics<double> room = Z::Dynamics<double>::From(70);
        const Z::Dynamics<double> tau = Z::Dynamics<double>::From(10);
        const Z::Dynamics<double> loss([tRef, room, tau](const Z::Point& p) {
            const double t = tRef(p);
            return (t - room(p)) / tau(p);
        });
        *holder = Z::SD::Integ(
            [loss] { return Z::Dynamics<double>([loss](const Z::Point& p) { return -loss(p); }); },
            Z::Dynamics<double>::From(180));
        const Z::Dynamics<double> t([holder](const Z::Point& p) { return (*holder)(p); });
        const auto id = R::ResultId::NewCustomResultId(std::nullopt);
        return R::ResultSetModule::Create({R::ResultSourceExtensions::From("T", t, id),
                                           R::ResultSourceExtensions::From("loss", loss, id),
                                           R::ResultSourceExtensions::From("room", room, id),
                                           R::ResultSourceExtensions::From("tau", tau, id)});
    });
}

TEST(EndToEndTest, AStockAndFlowMapGivesTheValuesOfTheSameModelBuiltFromTheKernel) {
    auto watch = std::make_shared<std::weak_ptr<int>>();
    const Model cup = Teacup(watch);
    const auto translated =
        Tables(FromMap(cup, {"T", "loss", "room", "tau"}), RungeKuttaSpecs(), 1);
    const auto direct = Tables(KernelTeacup(), RungeKuttaSpecs(), 1);
    ASSERT_EQ(translated.size(), 1u);
    ASSERT_EQ(direct.size(), 1u);
    const auto lines = Lines(translated[0]);
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[0], "time,T,loss,room,tau");
    EXPECT_EQ(lines[1], "0,180,11,70,10");
    EXPECT_EQ(translated[0], direct[0]);
    // Each unit once in the run, and nothing of the run kept after it.
    EXPECT_EQ(cup.Translated(),
              (std::map<Key, int>{{"T", 1}, {"loss", 1}, {"room", 1}, {"tau", 1}}));
    EXPECT_TRUE(watch->expired());
}

// A loss that holds the stock's own computation, as a translated term does:
// the stock's held derivative and the stock form a cycle that only the end
// of the run breaks.
TEST(EndToEndTest, AStockWhoseFlowHoldsTheStockItselfIsFreedWithItsRun) {
    auto watch = std::make_shared<std::weak_ptr<int>>();
    Model m;
    m.Add("loss", [watch](const Map& map, const Z::Run& r) {
        auto sentinel = std::make_shared<int>(0);
        *watch = sentinel;
        const Option stock = map.Item("T")(r);
        const Option t = Some(T::Translation::NewDoubleTranslation(
            T::TranslationComp::OfItem<T::CompKind::Dynamics, double>(
                T::DynamicsOf<double>([stock, sentinel](const Z::Point& p) {
                    return stock.Item().Comp().Value().ItemAs<T::DynamicsOf<double>>()(p) +
                           double(*sentinel);
                }))));
        return TO::Div(TO::Sub(t, TO::FromDouble(70)), TO::FromDouble(10));
    });
    m.Add("T", [](const Map& map, const Z::Run&) {
        const T::SimulationOf<Option> loss = map.Item("loss");
        const T::SimulationOf<Option> derivative(
            [loss](const Z::Run& r) { return TO::Neg(loss(r)); });
        return TO::Integ(derivative, TO::FromDouble(180));
    });
    const auto tables = Tables(FromMap(m, {"T", "loss"}), RungeKuttaSpecs(), 1);
    ASSERT_EQ(tables.size(), 1u);
    const auto lines = Lines(tables[0]);
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[1], "0,180,11");
    EXPECT_TRUE(watch->expired());
}

TEST(EndToEndTest, RandomValuesAreDrawnAnewInEveryRunOfASeries) {
    Model m;
    // x once per run, y once per integration step, z their sum.
    // The draws are made by the translation, anew in every run.
    m.Add("x", [](const Map&, const Z::Run&) {
        return TO::RandomParam(TO::FromDouble(0), TO::FromDouble(1));
    });
    m.Add("y", [](const Map&, const Z::Run&) {
        return TO::Random(TO::FromDouble(0), TO::FromDouble(1));
    });
    m.Add("z", [](const Map& map, const Z::Run& r) {
        const Option x = map.Item("x")(r);
        const Option y = map.Item("y")(r);
        return TO::Add(x, y);
    });
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 5;
    specs.DT = 1;
    specs.Method = Z::Method::Euler;
    const auto tables = Tables(FromMap(m, {"z", "y", "x"}), specs, 3);
    ASSERT_EQ(tables.size(), 3u);
    std::set<std::string> xs;
    for (const std::string& table : tables) {
        const auto lines = Lines(table);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], "time,x,y,z");
        std::set<std::string> ys;
        const std::string x = Fields(lines[1])[1];
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto f = Fields(lines[i]);
            ASSERT_EQ(f.size(), 4u);
            EXPECT_EQ(f[1], x);
            const double sum = std::stod(f[1]) + std::stod(f[2]);
            EXPECT_NEAR(std::stod(f[3]), sum, 1e-12);
            ys.insert(f[2]);
        }
        EXPECT_EQ(ys.size(), 6u);
        xs.insert(x);
    }
    EXPECT_EQ(xs.size(), 3u);
    EXPECT_EQ(m.Translated(), (std::map<Key, int>{{"x", 3}, {"y", 3}, {"z", 3}}));
}

// The single-server queue of the block tests: exponential arrivals of mean
// 1, service of mean 0.5, as a map whose do-action runs the generator.
Model SingleServer(std::shared_ptr<T::QueuePtr> queueOut) {
    Model m;
    m.Add("queue", [queueOut](const Map&, const Z::Run& r) {
        Option q = TO::CreateQueue()(r);
        *queueOut = q.Item().Entity().Item().ItemAs<T::QueuePtr>();
        return q;
    });
    m.Add("server", [](const Map&, const Z::Run& r) { return TO::CreateFacility()(r); });
    m.Add("service", Constant(Some(T::Translation::NewDoubleTranslation(
                         T::TranslationComp::OfItem<T::CompKind::Parameter, double>(
                             Z::ParameterModule::RandomExponential(0.5))))));
    m.Add("route", [](const Map& map, const Z::Run& r) {
        const Option queue = map.Item("queue")(r);
        const Option server = map.Item("server")(r);
        const Option service = map.Item("service")(r);
        const Option one = TO::FromInt(1);
        return TO::ComposeBlock(
            TO::QueueBlock(queue, one),
            TO::ComposeBlock(
                TO::SeizeBlock(server),
                TO::ComposeBlock(TO::DepartBlock(queue, one),
                                 TO::ComposeBlock(TO::AdvanceBlock(service),
                                                  TO::ComposeBlock(TO::ReleaseBlock(server),
                                                                   TO::TerminateBlock())))));
    });
    m.Add("arrivals", [](const Map& map, const Z::Run& r) {
        const Option route = map.Item("route")(r);
        const Option generator =
            TO::GeneratorBlockByStream(TO::ExponentialStream(TO::FromDouble(1.0)));
        return TO::DoAction(TO::MemoAction(TO::RunGeneratorBlock(generator, route)));
    });
    return m;
}

// The library model of the block tests, built in the run.
E::ExperimentModel LibraryModel(std::shared_ptr<B::QueuePtr> queueOut) {
    return E::ExperimentModel([queueOut](const Z::Run& run) {
        using D = B::Transact<double>;
        using B::BlockComposition::operator>>;
        const Z::Point start{&run, &run.Specs, run.Specs.StartTime, 0, 0, -1};
        auto q = B::QueueModule::Create()(start);
        *queueOut = q;
        auto f = B::FacilityModule::Create<double>()(start);
        const Z::Parameter<double> service = Z::ParameterModule::RandomExponential(0.5);
        auto advance = B::BlockModule::ArrC<D>([service](const D& t) {
            return Z::ProcWorkflow::proc.Bind(Z::Proc<double>::From(service), [t](double dt) {
                return Z::ProcWorkflow::proc.Bind(Z::ProcModule::Hold(dt), [t](Z::Unit) {
                    return Z::ProcWorkflow::proc.Return(t);
                });
            });
        });
        auto route = B::Blocks::Queue<double>(1, q) >> B::Blocks::Seize<double>(f) >>
                     B::Blocks::Depart<double>(1, q) >> advance >> B::Blocks::Release<double>(f) >>
                     B::BlockModule::Terminate<D>();
        Z::ProcModule::Run(B::GeneratorBlockModule::Run(
            route, B::GeneratorBlockModule::ByStream0(Z::StreamModule::RandomExponential(1.0))))(
            start);
        return R::ResultSetModule::Create({R::ResultSourceExtensions::From(
            "queue", q, R::ResultId::NewCustomResultId(std::nullopt))});
    });
}

TEST(EndToEndTest, ASingleServerMapGivesTheMeanWaitOfTheLibraryBlocks) {
    const std::int32_t seed = 20241;
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 2000;
    specs.DT = 2000;
    specs.GeneratorType = Z::GeneratorType::NewSimpleGeneratorWithSeed(seed);
    auto queue = std::make_shared<T::QueuePtr>();
    // Only the queue is shown: a table that read the random service time at
    // its time points would draw from the run's generator.
    const auto tables =
        Tables(FromMap(SingleServer(queue), {"queue", "server", "service", "route", "arrivals"}),
               specs, 1, R::ResultTransformModule::FindByName("queue"));
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_TRUE(*queue);
    EXPECT_GT((*queue)->WaitTime().Count(), 1500);
    auto library = std::make_shared<B::QueuePtr>();
    Tables(LibraryModel(library), specs, 1, R::ResultTransformModule::FindByName("queue"));
    EXPECT_EQ((*queue)->WaitTime().Count(), (*library)->WaitTime().Count());
    EXPECT_EQ((*queue)->WaitTime().Mean(), (*library)->WaitTime().Mean());
    // The table shows the queue's values beside the time.
    EXPECT_NE(Lines(tables[0]).at(0).find("queue"), std::string::npos) << tables[0];
}

}  // namespace
}  // namespace TranslationTests
