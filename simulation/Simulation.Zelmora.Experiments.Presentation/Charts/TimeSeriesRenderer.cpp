/*
 * Draws one line chart per run from the values recorded while that run proceeds. Simulate selects
 * the series at the start of the run, attaches a history to each and returns a disposable whose
 * action turns the histories into a plot and stores the PNG in the slot of the run. EndRendering
 * then only posts the stored images. Settings and image slots live in one shared state that the
 * computations of all runs hold; each run writes just its own slot, so no lock is taken here.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/TimeSeriesRenderer.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartImage.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SignalHistory.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// The image slots need the context at construction, whereas the settings are filled in afterwards
// by the renderer's constructor.
struct TimeSeriesRenderer::State {
    explicit State(const ExperimentContext<ExperimentWriter>& context) : images(context) {}
    Settings settings;
    RunChartImages images;
};

TimeSeriesRenderer::TimeSeriesRenderer(const TimeSeriesProvider& provider,
                                       const ExperimentContext<ExperimentWriter>& context)
    : state_(std::make_shared<State>(context)) {
    state_->settings.CopyFrom(provider);
    // CopyFrom covers only what all charts with one image per run have in common, so the series
    // selector is copied separately.
    state_->settings.Series = provider.Series();
}

void TimeSeriesRenderer::BeginRendering() {}

Plot::PlotModel TimeSeriesRenderer::ChartOf(const std::vector<RecordedSeries>& series,
                                            const std::vector<Color>& colors) {
    Plot::PlotModel model = ChartFrame("t");
    const bool titled = series.size() <= MaxTitledSeries;
    for (std::size_t j = 0; j < series.size(); ++j) {
        const RecordedSeries& s = series[j];
        Plot::LineSeries line;
        if (titled) line.Title = s.Name;
        line.Color = PlotColor(SeriesColor(colors, static_cast<std::int32_t>(j)));
        // Only complete pairs become points: five times with four values give four points, and
        // neither vector is read past its end.
        const std::size_t n = std::min(s.Times.size(), s.Values.size());
        line.Points.reserve(n);
        for (std::size_t k = 0; k < n; ++k) line.Points.push_back({s.Times[k], s.Values[k]});
        model.Series.emplace_back(std::move(line));
    }
    return model;
}

Zelmora::Eventive<Zelmora::Disposable> TimeSeriesRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& timeSignals, const Results::ResultSetPtr& results) {
    return Zelmora::Eventive<Zelmora::Disposable>([state = state_, timeSignals,
                                                   results](const Zelmora::Point& p) {
        const Settings& settings = state->settings;
        const Results::ResultSetPtr transformed = settings.Transform(results);
        const Results::ResultSetPtr selected = settings.Series(transformed);
        std::vector<Results::ResultValuePtr<double>> items;
        for (Results::ResultValuePtr<double> item :
             Results::ResultSetModule::DoubleValues(selected))
            items.push_back(std::move(item));

        // A raw pointer into the shared state; it stays valid in the drawing step because that
        // step captures the state as well.
        ChartPng* image = &state->images.SlotOf(*p.Run);

        using History = std::shared_ptr<Zelmora::SignalHistory<double>>;
        std::vector<History> histories;
        histories.reserve(items.size());
        for (const Results::ResultValuePtr<double>& item : items) {
            // The firings are built for each item from its own signal and each history keeps its
            // own times, so the lines of one chart need not share their time points.
            const Zelmora::Signal<Zelmora::Unit> firings =
                Results::ResultSignalModule::Purify(timeSignals, item->Signal());
            // The filter decides first; the value is read only when it counts.
            auto number = [filter = settings.Filter, data = item->Data()](const Zelmora::Unit&,
                                                                          const Zelmora::Point& q) {
                const bool counts = filter(q);
                // A firing that the filter rejects still yields a number, NaN, instead of being
                // removed from the signal.
                return counts ? data(q) : std::numeric_limits<double>::quiet_NaN();
            };
            const Zelmora::Signal<double> numbers =
                Zelmora::SignalModule::MapC(std::move(number), firings);
            // The history is created at once, at the point where the run starts, so that recording
            // is under way before the drawing step is ever reached. Histories are added in the
            // order of the items, which the drawing step relies on when it pairs them by index.
            histories.push_back(Zelmora::SignalHistoryModule::Create(numbers)(p));
        }

        // Only defined here and not run yet. It takes over the items and histories, which keeps
        // them alive until the chart is drawn.
        Zelmora::Eventive<Zelmora::Unit> draw([state, image, items = std::move(items),
                                               histories =
                                                   std::move(histories)](const Zelmora::Point&) {
            std::vector<RecordedSeries> series;
            series.reserve(items.size());
            for (std::size_t j = 0; j < items.size(); ++j)
                series.push_back({items[j]->Name(), histories[j]->Times(), histories[j]->Values()});
            const Settings& s = state->settings;
            const Plot::PlotModel model = ChartOf(series, s.SeriesColors);
            // The model holds its own copies of names and points, so the recorded copies are
            // released before rendering to lower the peak memory use.
            series.clear();
            // Rendered and read back here, so that a chart that cannot be
            // made fails its run.
            *image = RenderChartImage(model, s.Width, s.Height);
            return Zelmora::Unit{};
        });
        // Wraps the drawing as the disposable of this run, so the histories are read when it is
        // disposed of and not now, while they are still being filled.
        return Zelmora::EventiveModule::ToDisposable(std::move(draw))(p);
    });
}

void TimeSeriesRenderer::EndRendering() {
    // Nothing is drawn at this stage; a failure to render has already surfaced in the run
    // concerned.
    state_->images.Post(state_->settings);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
