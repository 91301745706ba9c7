/*
 * Renders a plot to PNG bytes, checks that they can be read back at the requested size, and builds
 * the panel content around the result. The chart renderers start a plot from ChartFrame, add their
 * series and pass it to RenderChartImage. Renderers that draw one image per run keep it in the
 * slot from SlotOf, and Post later assembles the whole section from these slots.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotExporter.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"

namespace Simulation::Zelmora::Experiments::Presentation {

ChartPng RenderChartImage(const Plot::PlotModel& model, std::int32_t width, std::int32_t height) {
    auto png = std::make_shared<const std::vector<std::uint8_t>>(
        Plot::PlotExporter::ExportToPng(model, width, height));
    // The array only refers to the bytes of png and does not copy them, so png has to stay alive
    // for as long as the buffer and the reader are used.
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

RunChartImages::RunChartImages(const ExperimentContext<ExperimentWriter>& context) {
    if (!context.Experiment) throw Corvanta::Base::ArgumentNullException();
    formatInfo_ = context.Experiment->FormatInfo();
    runCount_ = context.Experiment->RunCount();
    // A negative run count gives no slots; without the clamp its conversion to size_t would ask
    // for an enormous vector.
    images_.resize(static_cast<std::size_t>(std::max(0, runCount_)));
}

ChartPng& RunChartImages::SlotOf(const Zelmora::Run& run) {
    // The vector is not resized after construction, so the returned reference stays valid while
    // the runs proceed.
    return images_[RunSlot(run, images_.size())];
}

void RunChartImages::Post(const RunChartSettings& s) const {
    PanelContent content;
    content.push_back(SectionTitleBlock(s.Title));
    AddDescriptionBlock(content, s.Description);
    AddRunParts(content, runCount_, s.RunTitle, s.Title, *formatInfo_, [&](std::int32_t runIndex) {
        // A run without an image has a null slot, which AddChartImage skips; at() throws on an
        // index beyond the slots.
        AddChartImage(content, images_.at(static_cast<std::size_t>(runIndex)), s.Width, s.Height);
    });
    s.Panel->Post(std::move(content));
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
