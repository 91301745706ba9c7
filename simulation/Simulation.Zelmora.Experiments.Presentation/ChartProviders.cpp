/*
 * Supplies the default values and the guarded setters of the chart and histogram settings, and
 * hands a configured provider on to be turned into a renderer. A transform, series selection or
 * histogram builder given empty is replaced by its default, so whoever calls it later needs no
 * check. Colour lists pass through CheckedColors before they are stored. The CreateRenderer
 * methods draw nothing themselves.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"

#include <utility>

#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"

namespace Simulation::Zelmora::Experiments::Presentation {

HistogramBuilder DefaultHistogramBuilder() {
    return [](std::span<const std::vector<double>> series) {
        return HistogramModule::Create(BinningStrategyModule::Sturges, series);
    };
}

// The width of 640 gives a Height of 640 x 5 / 8 = 400. The X selection starts out empty while the
// Y selection lets everything through, so the abscissa has to be chosen with SetSeriesX. The $
// names in the run title are stored unexpanded.
XYChartProvider::XYChartProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "XY Chart", "It shows the XY chart(s)."),
      runTitle_("$TITLE / Run $RUN_INDEX of $RUN_COUNT"),
      width_(640),
      transform_(IdentityTransform()),
      seriesX_(Results::ResultTransformModule::Empty()),
      seriesY_(IdentityTransform()),
      seriesColors_(ColorModule::Predefined()) {}

void XYChartProvider::SetTransform(Results::ResultTransform value) {
    // The test comes before the move, so the value is still intact when it is examined.
    transform_ = value ? std::move(value) : IdentityTransform();
}
void XYChartProvider::SetSeriesX(Results::ResultTransform value) {
    // Empty falls back to the default, which selects no abscissa.
    seriesX_ = value ? std::move(value) : Results::ResultTransformModule::Empty();
}
void XYChartProvider::SetSeriesY(Results::ResultTransform value) {
    seriesY_ = value ? std::move(value) : IdentityTransform();
}
void XYChartProvider::SetSeriesColors(std::vector<Color> value) {
    // The check ends before the assignment starts, so if it throws, the former colours stay in
    // place.
    seriesColors_ = CheckedColors(std::move(value));
}

ExperimentRendererPtr XYChartProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    // The concrete type of *this is what ties the call to the factory of this provider class,
    // which is why the same body stands in each provider rather than once in a base.
    return Detail::CreateRegisteredRenderer(*this, context);
}

BandChartProviderSettings::BandChartProviderSettings()
    : width_(640), seriesColors_(ColorModule::Predefined()) {}

void BandChartProviderSettings::SetSeriesColors(std::vector<Color> value) {
    seriesColors_ = CheckedColors(std::move(value));
}

DeviationChartProvider::DeviationChartProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "Deviation Chart",
                      "It shows the Deviation chart by rule 3-sigma.") {}

ExperimentRendererPtr DeviationChartProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return Detail::CreateRegisteredRenderer(*this, context);
}

ExtremumChartProvider::ExtremumChartProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "Extremum Chart", "It shows the Extremum chart.") {}

ExperimentRendererPtr ExtremumChartProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return Detail::CreateRegisteredRenderer(*this, context);
}

LastValueHistogramProvider::LastValueHistogramProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "Histogram by Last Values",
                      "It shows the histogram by values collected in the final time points."),
      width_(640),
      builder_(DefaultHistogramBuilder()),
      seriesColors_(ColorModule::Predefined()) {}

void LastValueHistogramProvider::SetBuilder(HistogramBuilder value) {
    // Calling an empty std::function throws std::bad_function_call, so an empty value brings back
    // the Sturges default instead.
    builder_ = value ? std::move(value) : DefaultHistogramBuilder();
}
void LastValueHistogramProvider::SetSeriesColors(std::vector<Color> value) {
    seriesColors_ = CheckedColors(std::move(value));
}

ExperimentRendererPtr LastValueHistogramProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return Detail::CreateRegisteredRenderer(*this, context);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
