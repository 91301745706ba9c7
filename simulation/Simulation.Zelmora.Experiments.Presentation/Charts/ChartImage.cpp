#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotExporter.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"

namespace Simulation::Zelmora::Experiments::Presentation {

ChartPng RenderChartImage(const Plot::PlotModel& model, std::int32_t width, std::int32_t height) {
    auto png = std::make_shared<const std::vector<std::uint8_t>>(
        Plot::PlotExporter::ExportToPng(model, width, height));
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(png->data()),
                                               static_cast<qsizetype>(png->size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    if (!reader.canRead() || reader.size() != QSize(width, height))
        throw Corvanta::Base::Exception("The chart image cannot be decoded.");
    return png;
}

Plot::Color PlotColor(Color color) noexcept {
    return Plot::Color{color.Argb};
}

Plot::PlotModel ChartFrame(std::string bottomAxisTitle) {
    Plot::PlotModel model;
    model.Background = Plot::Colors::White;
    model.Axes = {{Plot::AxisPosition::Bottom, std::move(bottomAxisTitle)},
                  {Plot::AxisPosition::Left, ""}};
    model.Legend = Plot::Legend{};
    return model;
}

void AddChartImage(PanelContent& content, const ChartPng& png, std::int32_t width,
                   std::int32_t height) {
    if (!png) return;
    content.emplace_back(std::in_place_type<ImageView>, png, width, height, HAlignment::Left,
                         Thickness{});
}

PanelContent RunChartsContent(const std::string& title, const std::string& description,
                              const std::string& runTitle, std::int32_t runCount,
                              const std::vector<ChartPng>& images, std::int32_t width,
                              std::int32_t height,
                              const Corvanta::Base::IFormatProvider& formatProvider) {
    PanelContent content;
    content.push_back(SectionTitleBlock(title));
    AddDescriptionBlock(content, description);
    AddRunParts(content, runCount, runTitle, title, formatProvider, [&](std::int32_t runIndex) {
        AddChartImage(content, images.at(static_cast<std::size_t>(runIndex)), width, height);
    });
    return content;
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
