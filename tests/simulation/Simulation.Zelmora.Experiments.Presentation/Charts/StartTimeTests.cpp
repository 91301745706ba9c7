// Every recorder that starts in the start time takes the start time's point,
// also when the model acts in its start time (a queue made, a stream-fed
// process started there), which processes the events of that time before
// the renderers subscribe.
// clang-format off
#include "ChartTestSupport.h"
#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/Stream.h"
// clang-format on

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using namespace ChartTestSupport;
namespace B = Zelmora::Blocks;

// The times and values at which the renderers read the stock, per run.
using Reads = std::vector<std::vector<std::pair<double, double>>>;

enum class StartAction { None, QueueAndStream };

// The stock x = integral of x from 1, read through a value that logs every
// read into its run's slot; beside it "t", the time.  With a queue and a
// stream, the model also makes a queue and starts a process that feeds a
// chain from a stream of arrivals, both in the start time.
E::ExperimentModel LoggedGrowth(std::shared_ptr<Reads> reads, StartAction action) {
    return E::ExperimentModel([reads, action](const Zelmora::Run& run) {
        if (action == StartAction::QueueAndStream) {
            const B::QueuePtr queue =
                Zelmora::EventiveModule::RunInStartTime(B::QueueModule::Create())(run);
            using D = B::Transact<double>;
            using B::BlockComposition::operator>>;
            const auto chain = B::Blocks::Queue<double>(1, queue) >>
                               B::Blocks::Depart<double>(1, queue) >>
                               B::BlockModule::Terminate<D>();
            Zelmora::EventiveModule::RunInStartTime(
                Zelmora::ProcModule::Run(B::GeneratorBlockModule::Run(
                    chain, B::GeneratorBlockModule::ByStream0(
                               Zelmora::StreamModule::RandomExponential(1.0)))))(run);
        }
        auto stock = std::make_shared<Zelmora::Dynamics<double>>();
        std::weak_ptr<Zelmora::Dynamics<double>> weak = stock;
        const Zelmora::Dynamics<double> self(
            [weak](const Zelmora::Point& p) { return (*weak.lock())(p); });
        *stock = Zelmora::SD::Integ([self] { return self; }, Zelmora::Dynamics<double>::From(1.0));
        auto* slot = &(*reads)[static_cast<std::size_t>(run.Index)];
        return R::ResultSetModule::Create(
            {DoubleSource(
                 "t", Zelmora::Eventive<double>([](const Zelmora::Point& p) { return p.Time; })),
             DoubleSource("x", Zelmora::Eventive<double>([stock, slot](const Zelmora::Point& p) {
                              const double x = (*stock)(p);
                              slot->push_back({p.Time, x});
                              return x;
                          }))});
    });
}

R::ResultTransform Named(std::string name) {
    return [name](const R::ResultSetPtr& set) { return R::ResultSetModule::FindByName(name, set); };
}

struct Recorder {
    const char* what;
    std::function<E::ExperimentProviderPtr<E::ExperimentWriter>(P::ResultPanelPtr)> make;
};

// A recorder of the one series "x".
template <class Provider>
Recorder OfX(const char* what) {
    return {what, [](P::ResultPanelPtr panel) {
                auto p = std::make_shared<Provider>(panel);
                p->SetSeries(Named("x"));
                return p;
            }};
}

std::vector<Recorder> Recorders() {
    return {
        OfX<P::TimeSeriesProvider>("time series"),
        {"XY chart",
         [](P::ResultPanelPtr panel) {
             auto p = std::make_shared<P::XYChartProvider>(panel);
             p->SetSeriesX(Named("t"));
             p->SetSeriesY(Named("x"));
             return p;
         }},
        OfX<P::DeviationChartProvider>("deviation chart"),
        OfX<P::ExtremumChartProvider>("extremum chart"),
        OfX<P::TablePanelProvider>("table"),
    };
}

TEST(StartTime, EveryRecorderReadsItsValuesFromTheStartTimeWhateverTheModelDoesThere) {
    P::RegisterChartRenderers();
    for (const StartAction action : {StartAction::None, StartAction::QueueAndStream})
        for (const Recorder& recorder : Recorders()) {
            SCOPED_TRACE(std::string(recorder.what) +
                         (action == StartAction::None ? "" : ", a queue and a stream"));
            const int runs = 2;
            auto reads = std::make_shared<Reads>(runs);
            auto panel = std::make_shared<RecordingPanel>();
            Execute(EulerExperiment(runs), LoggedGrowth(reads, action), recorder.make(panel), 2);
            for (const auto& run : *reads) {
                EXPECT_EQ(run.size(), 11u);
                if (run.size() != 11u) continue;
                EXPECT_EQ(run.front(), (std::pair<double, double>{0, 1}));
                double x = 1;
                for (std::size_t k = 0; k < run.size(); ++k, x *= 1.1) {
                    EXPECT_NEAR(run[k].first, 0.1 * static_cast<double>(k), 1e-12) << k;
                    EXPECT_NEAR(run[k].second, x, 1e-12) << k;
                }
            }
            // The table's first row is the start time's.
            if (std::string(recorder.what) == "table") {
                std::vector<std::string> boxes;
                for (const auto& c : panel->Only())
                    if (const auto* box = std::get_if<P::ReadOnlyTextBox>(&c))
                        boxes.push_back(box->Text);
                EXPECT_EQ(boxes.size(), 2u);
                for (const auto& text : boxes)
                    EXPECT_EQ(text.substr(0, 13), "time,x\n0,1\n0.") << text;
            }
        }
}

}  // namespace
