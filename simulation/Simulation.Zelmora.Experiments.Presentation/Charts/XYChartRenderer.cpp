/*
 * Records (x, y) pairs while a run goes on and turns them into one PNG image per run. The action
 * built by Simulate selects the values, takes the run's image slot and subscribes one recorder per
 * ordinate; the disposable it returns does the drawing. Recorded points belong to a single run,
 * while the settings and the image slots sit in a state shared by the renderer and its closures.
 * EndRendering posts the slots, so it has to come after the runs have drawn.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/XYChartRenderer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// The state is held by a shared pointer because the closures made in Simulate capture it and may
// outlive the renderer object.
XYChartRenderer::XYChartRenderer(const XYChartProvider& provider,
                                 const ExperimentContext<ExperimentWriter>& context)
    : state_(std::make_shared<State>(context)) {
    state_->settings.CopyFrom(provider);
    state_->settings.SeriesX = provider.SeriesX();
    state_->settings.SeriesY = provider.SeriesY();
}

Plot::PlotModel XYChartRenderer::ChartOf(const std::string& xName,
                                         const std::vector<RecordedXYSeries>& series,
                                         const std::vector<Color>& colors) {
    Plot::PlotModel model = ChartFrame(xName);
    // The limit decides for the whole chart and not line by line: with the limit of 10 given in
    // the header, 10 series are all titled, while an 11th removes every title.
    const bool titled = series.size() <= MaxTitledSeries;
    for (std::size_t i = 0; i < series.size(); ++i) {
        Plot::LineSeries line;
        if (titled) line.Title = series[i].Name;
        line.Color = PlotColor(SeriesColor(colors, static_cast<std::int32_t>(i)));
        line.Points = series[i].Points;
        model.Series.emplace_back(std::move(line));
    }
    return model;
}

Zelmora::Eventive<Zelmora::Disposable> XYChartRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) {
    // Nothing is selected or subscribed until this action is invoked at a point; that point also
    // supplies the run whose slot is used.
    return Zelmora::Eventive<Zelmora::Disposable>(
        [state = state_, signals, results](const Zelmora::Point& p) {
            const Settings& settings = state->settings;
            const Results::ResultSetPtr transformed = settings.Transform(results);
            std::vector<Results::ResultValuePtr<double>> xs;
            for (Results::ResultValuePtr<double> x :
                 Results::ResultSetModule::DoubleValues(settings.SeriesX(transformed)))
                xs.push_back(std::move(x));
            std::vector<Results::ResultValuePtr<double>> ys;
            for (Results::ResultValuePtr<double> y :
                 Results::ResultSetModule::DoubleValues(settings.SeriesY(transformed)))
                ys.push_back(std::move(y));
            // Checked before the slot is taken and before anything is subscribed, so a failing run
            // leaves no subscription behind. Zero X values fail just as two do, whereas an empty Y
            // selection passes and gives a chart without lines.
            if (xs.size() != 1)
                throw Corvanta::Base::Exception("Expected a single X series for the XY Chart.");
            const Results::ResultValuePtr<double>& x = xs.front();

            // The address is kept until the chart is drawn, so the slots must not move in memory
            // while runs are going on.
            ChartPng* image = &state->images.SlotOf(*p.Run);

            // Shared between the recorders and the draw action. Recorders reach their series by
            // index, not by reference, so adding further series to the vector cannot leave them
            // dangling.
            auto recorded = std::make_shared<std::vector<RecordedXYSeries>>();
            recorded->reserve(ys.size());
            std::vector<Zelmora::Disposable> subscriptions;
            subscriptions.reserve(ys.size());
            for (std::size_t i = 0; i < ys.size(); ++i) {
                recorded->push_back({ys[i]->Name(), {}});
                // Merging the two signals records a pair when either side fires: if x goes from 1
                // to 2 while y stays at 5, the pair (2, 5) is added.
                const Zelmora::Signal<Zelmora::Unit> firings = Results::ResultSignalModule::Purify(
                    signals, Results::ResultSignalModule::Merge(x->Signal(), ys[i]->Signal()));
                // The abscissa first, then the filter, then the ordinate when it counts.
                subscriptions.push_back(firings.Subscribe(
                    Zelmora::SignalHandler<Zelmora::Unit>(
                        [recorded, i, filter = settings.Filter, xData = x->Data(),
                         yData = ys[i]->Data()](const Zelmora::Unit&, const Zelmora::Point& q) {
                            const double xv = xData(q);
                            // A rejected point is recorded as (xv, NaN) instead of being skipped;
                            // skipping it would join its neighbours by a straight line. The
                            // ordinate is not evaluated in that case.
                            const double yv =
                                filter(q) ? yData(q) : std::numeric_limits<double>::quiet_NaN();
                            (*recorded)[i].Points.push_back({xv, yv});
                        }),
                    p));
            }

            // Takes over the subscriptions and holds the state, which keeps the image pointer
            // valid until the image is written.
            Zelmora::Eventive<Zelmora::Unit> draw(
                [state, image, xName = x->Name(), recorded,
                 subscriptions = std::move(subscriptions)](const Zelmora::Point&) {
                    // The run is over: nothing more is recorded.
                    for (const Zelmora::Disposable& d : subscriptions) d.Dispose();
                    const Settings& s = state->settings;
                    const Plot::PlotModel model = ChartOf(xName, *recorded, s.SeriesColors);
                    // The model has its own copy of the points, so the recording can be released
                    // before the image is rendered.
                    recorded->clear();
                    *image = RenderChartImage(model, s.Width, s.Height);
                    return Zelmora::Unit{};
                });
            return Zelmora::EventiveModule::ToDisposable(std::move(draw))(p);
        });
}

void XYChartRenderer::EndRendering() {
    state_->images.Post(state_->settings);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
