/*
 * Connects each chart provider class to the renderer that draws it, by storing a factory in the
 * registry of that provider type. The anonymous template writes the factory once for all pairs,
 * and the public function runs the whole list under a once flag.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"

#include <memory>
#include <mutex>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/BandChartRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/LastValueHistogramRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/TimeSeriesRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/XYChartRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

namespace {

template <class Renderer, class Provider>
void RegisterRenderer() {
    // The factory captures nothing and makes a new renderer on each call, so experiments share no
    // renderer state through the registry.
    RendererFactoryRegistry<Provider>::Register(
        [](const Provider& provider,
           const ExperimentContext<ExperimentWriter>& context) -> ExperimentRendererPtr {
            return std::make_shared<Renderer>(provider, context);
        });
}

}  // namespace

void RegisterChartRenderers() {
    static std::once_flag once;
    // If a registration throws, call_once leaves the flag unset and the next call runs the list
    // again from its first entry.
    std::call_once(once, [] {
        RegisterRenderer<TimeSeriesRenderer, TimeSeriesProvider>();
        RegisterRenderer<XYChartRenderer, XYChartProvider>();
        RegisterRenderer<DeviationChartRenderer, DeviationChartProvider>();
        RegisterRenderer<ExtremumChartRenderer, ExtremumChartProvider>();
        RegisterRenderer<LastValueHistogramRenderer, LastValueHistogramProvider>();
    });
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
