#pragma once
// A chart as the image that a panel shows: the plot rendered to PNG and
// read back, so that a run fails where its chart cannot be made rather than
// showing an empty picture later; and what every chart renderer shares in
// building its plot and its section.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotModel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"
#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora::Experiments::Presentation {

using ChartPng = std::shared_ptr<const std::vector<std::uint8_t>>;

// Series are titled in a chart's legend only while there are at most this
// many; with more, none is.
inline constexpr std::size_t MaxTitledSeries = 10;

// The PNG of the plot at width by height pixels, 96 dots per inch.  Fails
// as PlotExporter::ExportToPng does, and with Exception when the image does
// not decode to that size.
ChartPng RenderChartImage(const Plot::PlotModel& model, std::int32_t width, std::int32_t height);

// The series colour as a colour of the plot.
Plot::Color PlotColor(Color color) noexcept;

// What every chart starts from: a white background, a bottom axis titled
// `bottomAxisTitle`, an untitled left axis and the legend outside the plot
// at its bottom left; no series yet.
Plot::PlotModel ChartFrame(std::string bottomAxisTitle);

// The image at width by height, left-aligned without margin; nothing is
// added for a run that drew no image.
void AddChartImage(PanelContent& content, const ChartPng& png, std::int32_t width,
                   std::int32_t height);

// What the charts that draw one image per run take from their provider.
struct RunChartSettings {
    ResultPanelPtr Panel;
    std::string Title;
    std::string Description;
    std::string RunTitle;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    Zelmora::Eventive<bool> Filter;
    Results::ResultTransform Transform;
    std::vector<Color> SeriesColors;

    template <class Provider>
    void CopyFrom(const Provider& provider) {
        Panel = provider.Panel();
        Title = provider.Title();
        Description = provider.Description();
        RunTitle = provider.RunTitle();
        Width = provider.Width();
        Height = provider.Height();
        Filter = provider.Filter();
        Transform = provider.Transform();
        SeriesColors = provider.SeriesColors();
    }
};

// The images of those charts: one slot per run index, made before the runs
// start; each run writes only its own, and Post reads them after every run
// has ended.
class RunChartImages {
public:
    // Fails with ArgumentNullException without an experiment.
    explicit RunChartImages(const ExperimentContext<ExperimentWriter>& context);

    ChartPng& SlotOf(const Zelmora::Run& run);

    // Posts to the panel the title, the description, then the image of
    // every run under its heading made from the run title when there is
    // more than one run.
    void Post(const RunChartSettings& settings) const;

private:
    ExperimentFormatInfoPtr formatInfo_;
    std::int32_t runCount_ = 0;
    std::vector<ChartPng> images_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
