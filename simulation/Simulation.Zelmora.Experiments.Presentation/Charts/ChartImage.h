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
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotModel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"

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

// The section of the charts that draw one image per run: the title, the
// description, then the image of every run (images[run index]), under its
// heading made from `runTitle` when there is more than one run.
PanelContent RunChartsContent(const std::string& title, const std::string& description,
                              const std::string& runTitle, std::int32_t runCount,
                              const std::vector<ChartPng>& images, std::int32_t width,
                              std::int32_t height,
                              const Corvanta::Base::IFormatProvider& formatProvider);

}  // namespace Simulation::Zelmora::Experiments::Presentation
