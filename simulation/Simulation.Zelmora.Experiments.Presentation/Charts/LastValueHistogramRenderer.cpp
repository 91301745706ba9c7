/*
 * Collects the final values of the selected results over all runs and draws them as grouped bars
 * in one chart. Simulate resolves the series when a run starts, registers their names and
 * subscribes to the stop time, where the values are appended to lists shared by the runs.
 * EndRendering copies these lists, drops what is not finite, lets the provider's builder bin the
 * rest and posts the image. The series index k ties names, value lists, bin counts and colours
 * together, so their order has to be kept throughout.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/LastValueHistogramRenderer.h"

#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartImage.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments::Presentation {

LastValueHistogramRenderer::LastValueHistogramRenderer(
    const LastValueHistogramProvider& provider,
    const ExperimentContext<ExperimentWriter>& context) {
    // Only the presence of the experiment is checked; nothing else of the context is used here.
    if (!context.Experiment) throw Corvanta::Base::ArgumentNullException();
    state_ = std::make_shared<State>(provider);
}

Zelmora::Eventive<Zelmora::Disposable> LastValueHistogramRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) {
    // The computation holds the state by shared pointer, so it does not depend on the renderer
    // object staying alive.
    return Zelmora::Eventive<Zelmora::Disposable>([state = state_, signals,
                                                   results](const Zelmora::Point& p) {
        const LastValueHistogramProvider& provider = state->provider;
        // The transform is applied first, and the series selector sees only its result.
        const Results::ResultSetPtr selected = provider.Series()(provider.Transform()(results));
        auto [names, data] = SplitNamesAndData(Results::ResultSetModule::DoubleValues(selected));
        {
            std::lock_guard lock(state->mutex);
            // Taken before the names are moved into the call below, after which their size could
            // not be relied on.
            const std::size_t count = names.size();
            // The lists are created under the same lock that registers the header, so another run
            // cannot find the names registered while its lists are still absent.
            if (RegisterSeriesNames(state->header, std::move(names),
                                    "Series of different lengths are returned for different "
                                    "runs when plotting the histogram."))
                state->values.assign(count, std::vector<double>());
        }

        return FilteredStopTime(signals, provider.Filter())
            .Subscribe(Zelmora::SignalHandler<double>(
                           [state, data = std::move(data)](const double&, const Zelmora::Point& q) {
                               for (std::size_t k = 0; k < data.size(); ++k) {
                                   // The value is read outside the lock; only the append is
                                   // guarded.
                                   const double value = data[k](q);
                                   // The lock is taken anew for each value, so appends of parallel
                                   // runs may interleave. Each list is in order of arrival, and
                                   // equal positions in two lists need not come from the same run.
                                   std::lock_guard lock(state->mutex);
                                   state->values[k].push_back(value);
                               }
                           }),
                       p);
    });
}

std::vector<std::vector<double>> LastValueHistogramRenderer::FiniteValues(
    const std::vector<std::vector<double>>& series) {
    std::vector<std::vector<double>> finite;
    finite.reserve(series.size());
    for (const std::vector<double>& values : series) {
        // A list is added even when none of its values is finite, so that index k still means the
        // same series as in the names.
        std::vector<double>& kept = finite.emplace_back();
        for (const double x : values)
            if (std::isfinite(x)) kept.push_back(x);
    }
    return finite;
}

Plot::PlotModel LastValueHistogramRenderer::ChartOf(const std::vector<std::string>& names,
                                                    const Histogram& histogram,
                                                    const std::vector<Color>& colors) {
    double step = 1;
    if (histogram.size() >= 2) {
        // Starting from infinity lets the first gap replace it. Bins at 0, 2 and 3 have gaps 2 and
        // 1, so the step is 1 and the group width 0.8. The bins have to be in ascending order of
        // position, as a descending pair would make the step negative.
        step = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i < histogram.size(); ++i)
            step = std::min(step, histogram[i].Position - histogram[i - 1].Position);
    }
    const double width = step * 0.8;
    // The first bin decides how many bars share a group, and with it the width of every bar.
    const std::size_t m = histogram.empty() ? 0 : histogram.front().Counts.size();

    Plot::PlotModel model = ChartFrame("");
    const bool titled = names.size() <= MaxTitledSeries;
    for (std::size_t k = 0; k < names.size(); ++k) {
        Plot::RectangleBarSeries bars;
        if (titled) bars.Title = names[k];
        bars.FillColor = PlotColor(SeriesColor(colors, static_cast<std::int32_t>(k)));
        for (const HistogramBin& bin : histogram) {
            // A builder of the user's may give fewer counts than series.
            if (k >= bin.Counts.size() || m == 0) continue;
            const double share = width / static_cast<double>(m);
            // With a bin at 5, width 0.8 and two counts, share is 0.4: series 0 spans 4.6 to 5.0
            // and series 1 spans 5.0 to 5.4.
            const double left = static_cast<double>(k) * share + bin.Position - width / 2;
            bars.Items.push_back({left, left + share, 0, static_cast<double>(bin.Counts[k])});
        }
        // The series is added even if it got no bars, so every name has an entry in the model.
        model.Series.emplace_back(std::move(bars));
    }
    return model;
}

void LastValueHistogramRenderer::EndRendering() {
    const LastValueHistogramProvider& provider = state_->provider;
    std::vector<std::string> names;
    std::vector<std::vector<double>> finite;
    {
        std::lock_guard lock(state_->mutex);
        // If no run registered names, the list is empty and the chart is drawn without series.
        // Copying under the lock lets the builder and the rendering work without holding it.
        names = state_->header.value_or(std::vector<std::string>());
        finite = FiniteValues(state_->values);
    }
    const Histogram histogram =
        provider.Builder()(std::span<const std::vector<double>>(finite.data(), finite.size()));
    // Rendering comes before any content is built, so if it throws nothing is posted.
    const ChartPng png = RenderChartImage(ChartOf(names, histogram, provider.SeriesColors()),
                                          provider.Width(), provider.Height());

    PanelContent content;
    content.push_back(SectionTitleBlock(provider.Title()));
    AddDescriptionBlock(content, provider.Description());
    AddChartImage(content, png, provider.Width(), provider.Height());
    provider.Panel()->Post(std::move(content));
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
