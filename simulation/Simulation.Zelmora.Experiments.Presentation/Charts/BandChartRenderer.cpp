/*
 * Gathers statistics of every selected series at the integration times across all runs, and at the
 * end draws them as one chart of mean lines with bands. Simulate is called once per run and
 * subscribes a handler that merges the run's values into a grid indexed by series and then by
 * time. The runs execute in parallel and share that grid, so names and grid are touched under the
 * state's mutex. EndRendering turns the grid into a plot, renders the image and posts it to the
 * panel; it relies on the runs having ended by then.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/BandChartRenderer.h"

#include <cmath>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartImage.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora::Experiments::Presentation {

namespace {

// About 39 % opaque (100 of 255), so that overlapping bands and lines stay visible through one
// another.
constexpr std::uint8_t BandAlpha = 100;

// A template because the two provider classes have no single common base that offers all of these
// getters.
template <class Provider>
BandChartSettings SettingsOf(const Provider& provider) {
    return BandChartSettings{provider.Panel(),  provider.Title(),       provider.Description(),
                             provider.Width(),  provider.Height(),      provider.Transform(),
                             provider.Series(), provider.SeriesColors()};
}

const char* MismatchMessage(BandKind kind) {
    return kind == BandKind::Deviation ? "Series of different lengths are returned for different "
                                         "runs when plotting the deviation chart."
                                       : "Series of different lengths are returned for different "
                                         "runs when plotting the extremum chart.";
}

}  // namespace

BandChartRenderer::BandChartRenderer(BandKind kind, BandChartSettings settings,
                                     const ExperimentContext<ExperimentWriter>& context) {
    if (!context.Experiment) throw Corvanta::Base::ArgumentNullException();
    // Held through a shared pointer because the computations and signal handlers made by Simulate
    // keep using the state independently of this object.
    state_ = std::make_shared<State>(kind, std::move(settings));
    // The position in this list serves as the iteration number: the handler stores the values of
    // iteration k in column k, and the chart draws that column at times[k].
    for (const double t : Zelmora::SpecsModule::integTimes(context.Experiment->Specs()))
        state_->times.push_back(t);
}

Zelmora::Eventive<Zelmora::Disposable> BandChartRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) {
    // Nothing is selected or subscribed until the run executes this computation, so one renderer
    // can serve many runs, each with its own results and data.
    return Zelmora::Eventive<Zelmora::Disposable>([state = state_, signals,
                                                   results](const Zelmora::Point& p) {
        const BandChartSettings& settings = state->settings;
        const Results::ResultSetPtr selected = settings.Series(settings.Transform(results));
        auto [names, data] =
            SplitNamesAndData(Results::ResultSetModule::DoubleStatsChoiceValues(selected));
        {
            std::lock_guard lock(state->mutex);
            // Taken before the names are moved from, since their size can't be relied on
            // afterwards.
            const std::size_t count = names.size();
            // The grid is allocated only when the registration returns true; assigning it again
            // later would discard what other runs have merged. With 2 series and 101 times it
            // becomes 2 rows of 101 empty statistics.
            if (RegisterSeriesNames(state->names, std::move(names), MismatchMessage(state->kind)))
                state->grid.assign(
                    count, SeriesStats(state->times.size(), Zelmora::DoubleSamplingStats::Empty()));
        }

        // The subscription's Disposable is the result of the computation, and the run disposes of
        // it at its end, whether it succeeded or failed.
        return signals.SignalInIntegTimes.Subscribe(
            Zelmora::SignalHandler<double>(
                [state, data = std::move(data)](const double&, const Zelmora::Point& q) {
                    const std::int32_t d = q.Iteration;
                    // Checked while still signed: a negative iteration cast to std::size_t would
                    // become a huge index. With 101 times, 0 to 100 are accepted.
                    if (d < 0 || d >= static_cast<std::int32_t>(state->times.size()))
                        throw Corvanta::Base::InvalidOperationException(
                            "The integration iteration lies outside the run settings of the "
                            "experiment.");
                    const auto cell = static_cast<std::size_t>(d);
                    for (std::size_t i = 0; i < data.size(); ++i) {
                        // The value is read outside the lock; only the merge is guarded.
                        const Results::DoubleStatsChoice value = data[i](q);
                        // Locked anew for each series, so parallel runs wait for one merge at most
                        // per turn, not for a whole row of reads. The read-and-replace of the cell
                        // must stay under one lock, or a value merged in between would be lost.
                        std::lock_guard lock(state->mutex);
                        state->grid[i][cell] = state->grid[i][cell].AppendChoice(value);
                    }
                }),
            p);
    });
}

// Takes no lock itself; the caller must hold the mutex while names and grid are passed by
// reference.
Plot::PlotModel BandChartRenderer::ChartOf(BandKind kind, const std::vector<std::string>& names,
                                           const std::vector<SeriesStats>& grid,
                                           const std::vector<double>& times,
                                           const std::vector<Color>& colors) {
    Plot::PlotModel model = ChartFrame("t");
    // Beyond MaxTitledSeries no line gets a title at all, rather than just the first ones.
    const bool titled = names.size() <= MaxTitledSeries;
    for (std::size_t i = 0; i < names.size() && i < grid.size(); ++i) {
        const Plot::Color color = PlotColor(SeriesColor(colors, static_cast<std::int32_t>(i)));
        const Plot::Color band = color.WithAlpha(BandAlpha);
        Plot::AreaSeries area;
        area.Color = band;
        area.Fill = band;
        Plot::LineSeries line;
        if (titled) line.Title = names[i];
        line.Color = color;
        const std::size_t n = std::min(times.size(), grid[i].size());
        for (std::size_t k = 0; k < n; ++k) {
            const Zelmora::DoubleSamplingStats& s = grid[i][k];
            const double mean = s.Mean();
            // A mean that is not finite adds no point, so it can't distort the line or the axis.
            if (std::isfinite(mean)) line.Points.push_back({times[k], mean});
            double lower, upper;
            if (kind == BandKind::Extremum) {
                lower = s.Minimum();
                upper = s.Maximum();
            } else {
                // Three standard deviations to either side: a mean of 10 with a variance of 4
                // gives a spread of 6 and a band from 4 to 16.
                const double spread = 3 * std::sqrt(s.Variance());
                lower = mean - spread;
                upper = mean + spread;
            }
            // Both bounds are added together or not at all, which keeps Lower and Upper equally
            // long and matched in time.
            if (std::isfinite(lower) && std::isfinite(upper)) {
                area.Lower.push_back({times[k], lower});
                area.Upper.push_back({times[k], upper});
            }
        }
        // The band precedes its line, so painting in series order puts the line on top.
        model.Series.emplace_back(std::move(area));
        model.Series.emplace_back(std::move(line));
    }
    return model;
}

void BandChartRenderer::EndRendering() {
    const BandChartSettings& s = state_->settings;
    Plot::PlotModel model;
    {
        std::lock_guard lock(state_->mutex);
        // With no run at all the names are still unset; the empty list then yields a chart frame
        // without series.
        model = ChartOf(state_->kind, state_->names.value_or(std::vector<std::string>()),
                        state_->grid, state_->times, s.SeriesColors);
    }
    // Image rendering is done after the lock is released, from the local model alone.
    const ChartPng png = RenderChartImage(model, s.Width, s.Height);

    PanelContent content;
    content.push_back(SectionTitleBlock(s.Title));
    AddDescriptionBlock(content, s.Description);
    AddChartImage(content, png, s.Width, s.Height);
    s.Panel->Post(std::move(content));
}

// The kind fixed here decides both how the band is computed and which mismatch message is used;
// everything else is common to the two charts.
DeviationChartRenderer::DeviationChartRenderer(const DeviationChartProvider& provider,
                                               const ExperimentContext<ExperimentWriter>& context)
    : BandChartRenderer(BandKind::Deviation, SettingsOf(provider), context) {}

ExtremumChartRenderer::ExtremumChartRenderer(const ExtremumChartProvider& provider,
                                             const ExperimentContext<ExperimentWriter>& context)
    : BandChartRenderer(BandKind::Extremum, SettingsOf(provider), context) {}

}  // namespace Simulation::Zelmora::Experiments::Presentation
