// clang-format off
#include "ChartTestSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/BandChartRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/LastValueHistogramRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/TimeSeriesRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/XYChartRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFilePath.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
// clang-format on

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace ChartTestSupport;

// Checks that registering the chart renderers from several threads at once, and once more
// afterwards, leaves each of the five chart providers able to create a renderer of its own type.
// The helper builds a provider, asks it for a renderer in a given context and tests the type by a
// dynamic cast, which yields null for another type.
template <class Renderer, class Provider>
bool MakesItsRenderer(const std::shared_ptr<RecordingPanel>& panel,
                      const E::ExperimentContext<E::ExperimentWriter>& context) {
    const E::ExperimentRendererPtr renderer = Provider(panel).CreateRenderer(context);
    return std::dynamic_pointer_cast<Renderer>(renderer) != nullptr;
}

TEST(ChartRenderers, CallsFromSeveralThreadsLeaveEveryChartProviderWithItsRenderer) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([] { P::RegisterChartRenderers(); });
    // All threads are joined before the providers are used, and a thread destroyed while still
    // joinable would end the program.
    for (std::thread& t : threads) t.join();
    P::RegisterChartRenderers();

    const auto panel = std::make_shared<RecordingPanel>();
    // The context is just what CreateRenderer needs; the experiment in it is not executed.
    const E::ExperimentContext<E::ExperimentWriter> context(
        EulerExperiment(2), "", E::ExperimentFilePathModule::Resolve(), E::ExperimentWriter{});
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((MakesItsRenderer<P::TimeSeriesRenderer, P::TimeSeriesProvider>(panel, context)));
    EXPECT_TRUE((MakesItsRenderer<P::XYChartRenderer, P::XYChartProvider>(panel, context)));
    EXPECT_TRUE(
        (MakesItsRenderer<P::DeviationChartRenderer, P::DeviationChartProvider>(panel, context)));
    EXPECT_TRUE(
        (MakesItsRenderer<P::ExtremumChartRenderer, P::ExtremumChartProvider>(panel, context)));
    EXPECT_TRUE((MakesItsRenderer<P::LastValueHistogramRenderer, P::LastValueHistogramProvider>(
        panel, context)));
}

}  // namespace
