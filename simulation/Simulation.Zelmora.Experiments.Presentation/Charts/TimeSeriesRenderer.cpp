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

struct TimeSeriesRenderer::State {
    Settings settings;
    ExperimentFormatInfoPtr formatInfo;
    std::int32_t runCount = 0;
    // One slot per run index, made before the runs start; each run writes
    // only its own, and EndRendering reads them after every run has ended.
    std::vector<ChartPng> images;
};

TimeSeriesRenderer::TimeSeriesRenderer(const TimeSeriesProvider& provider,
                                       const ExperimentContext<ExperimentWriter>& context)
    : state_(std::make_shared<State>()) {
    if (!context.Experiment) throw Corvanta::Base::ArgumentNullException();
    Settings& s = state_->settings;
    s.Panel = provider.Panel();
    s.Title = provider.Title();
    s.Description = provider.Description();
    s.RunTitle = provider.RunTitle();
    s.Width = provider.Width();
    s.Height = provider.Height();
    s.Filter = provider.Filter();
    s.Transform = provider.Transform();
    s.Series = provider.Series();
    s.SeriesColors = provider.SeriesColors();
    state_->formatInfo = context.Experiment->FormatInfo();
    state_->runCount = context.Experiment->RunCount();
    state_->images.resize(static_cast<std::size_t>(std::max(0, state_->runCount)));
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

        const std::size_t runSlot = RunSlot(*p.Run, state->images.size());

        using History = std::shared_ptr<Zelmora::SignalHistory<double>>;
        std::vector<History> histories;
        histories.reserve(items.size());
        for (const Results::ResultValuePtr<double>& item : items) {
            const Zelmora::Signal<Zelmora::Unit> firings =
                Results::ResultSignalModule::Purify(timeSignals, item->Signal());
            // The filter decides first; the value is read only when it counts.
            auto number = [filter = settings.Filter, data = item->Data()](const Zelmora::Unit&,
                                                                          const Zelmora::Point& q) {
                const bool counts = filter(q);
                return counts ? data(q) : std::numeric_limits<double>::quiet_NaN();
            };
            const Zelmora::Signal<double> numbers =
                Zelmora::SignalModule::MapC(std::move(number), firings);
            histories.push_back(Zelmora::SignalHistoryModule::Create(numbers)(p));
        }

        Zelmora::Eventive<Zelmora::Unit> draw([state, runSlot, items = std::move(items),
                                               histories =
                                                   std::move(histories)](const Zelmora::Point&) {
            std::vector<RecordedSeries> series;
            series.reserve(items.size());
            for (std::size_t j = 0; j < items.size(); ++j)
                series.push_back({items[j]->Name(), histories[j]->Times(), histories[j]->Values()});
            const Settings& s = state->settings;
            const Plot::PlotModel model = ChartOf(series, s.SeriesColors);
            series.clear();
            // Rendered and read back here, so that a chart that cannot be
            // made fails its run.
            state->images[runSlot] = RenderChartImage(model, s.Width, s.Height);
            return Zelmora::Unit{};
        });
        return Zelmora::EventiveModule::ToDisposable(std::move(draw))(p);
    });
}

void TimeSeriesRenderer::EndRendering() {
    const State& state = *state_;
    const Settings& s = state.settings;
    s.Panel->Post(RunChartsContent(s.Title, s.Description, s.RunTitle, state.runCount, state.images,
                                   s.Width, s.Height, *state.formatInfo));
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
