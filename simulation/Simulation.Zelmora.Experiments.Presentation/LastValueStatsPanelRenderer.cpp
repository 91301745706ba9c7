/*
 * Pools the final values of the runs into one running statistic per series and shows each as a
 * grid. A starting run registers its series names in the shared header, and at its stop time it
 * merges its values if the filter lets it. Merging goes by position, so the runs should select the
 * same values in the same order. EndRendering must follow the last run, or the grids would lack
 * values.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueStatsPanelRenderer.h"

#include <utility>

#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments::Presentation {

LastValueStatsPanelRenderer::LastValueStatsPanelRenderer(
    const LastValueStatsPanelProvider& provider,
    const ExperimentContext<ExperimentWriter>& context) {
    if (!context.Experiment) throw Corvanta::Base::ArgumentNullException();
    // The state holds a mutex and can be neither copied nor moved, so it is constructed in place.
    state_ = std::make_shared<State>(provider, context.Experiment->FormatInfo());
}

Zelmora::Eventive<Zelmora::Disposable> LastValueStatsPanelRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) {
    return Zelmora::Eventive<Zelmora::Disposable>([state = state_, signals,
                                                   results](const Zelmora::Point& p) {
        const LastValueStatsPanelProvider& provider = state->provider;
        const Results::ResultSetPtr selected = provider.Series()(provider.Transform()(results));
        // The two lists run in parallel: names[k] belongs to data[k], and the same k later
        // addresses the statistics.
        auto [names, data] =
            SplitNamesAndData(Results::ResultSetModule::DoubleStatsChoiceValues(selected));
        {
            // Registering the names and sizing the statistics form one locked step. Otherwise
            // another run could find the header in place and index statistics that are still
            // empty.
            std::lock_guard lock(state->mutex);
            // Taken before the names are moved away, after which their size can no longer be
            // relied on.
            const std::size_t count = names.size();
            // The statistics are set up only by the run that establishes the header; doing so for
            // a later run would wipe out what others had merged.
            if (RegisterSeriesNames(state->header, std::move(names),
                                    "Series of different lengths are returned for different "
                                    "runs when collecting statistics."))
                state->stats.assign(count, Zelmora::DoubleSamplingStats::Empty());
        }

        // The header is registered before the filter is consulted, so a series whose runs are all
        // rejected still gets a grid, with empty statistics.
        return FilteredStopTime(signals, provider.Filter())
            .Subscribe(Zelmora::SignalHandler<double>(
                           [state, data = std::move(data)](const double&, const Zelmora::Point& q) {
                               for (std::size_t k = 0; k < data.size(); ++k) {
                                   // The value is read outside the lock; only the merge is guarded.
                                   const Results::DoubleStatsChoice value = data[k](q);
                                   // The lock is taken anew for each series, so runs may
                                   // interleave between series, but each read, merge and write
                                   // back stays whole. Final values 2 and 4 from two runs give a
                                   // count of 2 and a mean of 3 in either order.
                                   std::lock_guard lock(state->mutex);
                                   state->stats[k] = state->stats[k].AppendChoice(value);
                               }
                           }),
                       p);
    });
}

Grid LastValueStatsPanelRenderer::StatsGrid(const std::string& name,
                                            const Zelmora::DoubleSamplingStats& stats,
                                            std::int32_t width,
                                            const ExperimentFormatInfo& formatInfo) {
    const bool normalised = stats.IsNormalised();
    Grid grid;
    // One row for the name and five for the figures make 6; the normalised row makes 7.
    grid.RowCount = normalised ? 7 : 6;
    grid.ColumnCount = 2;
    grid.Width = width;
    grid.HorizontalAlignment = HAlignment::Left;
    grid.VerticalAlignment = VAlignment::Top;
    grid.Margin = Thickness{10, 10, 0, 10};
    grid.Cells.push_back(GridCell{0, 0, 2, PlainTextBlock(name, FontWeight::Medium)});

    const Results::ResultFormatInfo& descriptions = *formatInfo.ResultFormatInfo();
    std::int32_t row = 1;
    // Puts label and value in the same row and then moves on, so the number of calls has to agree
    // with RowCount: starting at 1, five calls fill rows 1 to 5.
    auto add = [&](const Results::ResultId& id, std::string value) {
        grid.Cells.push_back(
            GridCell{row, 0, 1, PlainTextBlock(descriptions.GetDescription(id).value_or(""))});
        grid.Cells.push_back(GridCell{row, 1, 1, PlainTextBlock(std::move(value))});
        ++row;
    };
    auto number = [&](double x) { return Corvanta::Base::FormatDouble(x, formatInfo); };
    add(Results::ResultId::NewSamplingStatsMeanId(), number(stats.Mean()));
    add(Results::ResultId::NewSamplingStatsDeviationId(), number(stats.Deviation()));
    add(Results::ResultId::NewSamplingStatsMinimumId(), number(stats.Minimum()));
    add(Results::ResultId::NewSamplingStatsMaximumId(), number(stats.Maximum()));
    add(Results::ResultId::NewSamplingStatsCountId(),
        Corvanta::Base::FormatInt(stats.Count(), formatInfo));
    // Depends on the same flag as RowCount, because this pair lands in row 6, which exists only in
    // the grid of seven rows.
    if (normalised) add(Results::ResultId::NewSamplingStatsNormalisedId(), "true");
    return grid;
}

void LastValueStatsPanelRenderer::EndRendering() {
    const LastValueStatsPanelProvider& provider = state_->provider;
    PanelContent content;
    content.push_back(SectionTitleBlock(provider.Title(), FontWeight::Medium));
    AddDescriptionBlock(content, provider.Description());
    {
        std::lock_guard lock(state_->mutex);
        // The header stays unset when no run got as far as registering its names; only the title
        // and any description are then posted.
        if (state_->header) {
            const std::vector<std::string>& names = *state_->header;
            for (std::size_t k = 0; k < names.size(); ++k)
                content.emplace_back(
                    std::in_place_type<Grid>,
                    StatsGrid(names[k], state_->stats[k], provider.Width(), *state_->formatInfo));
        }
    }
    // Posted after the lock is released, so no run waits on the panel.
    provider.Panel()->Post(std::move(content));
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
