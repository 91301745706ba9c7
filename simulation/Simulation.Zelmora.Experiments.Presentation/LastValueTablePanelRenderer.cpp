/*
 * Collects one row of text per simulation run and, once the runs are over, turns the rows into CSV
 * and posts them to the provider's panel. The constructor sizes the row vector up front; each run
 * then registers its series names under a lock, subscribes to the filtered stop time and fills its
 * own slot there. EndRendering must come after the runs, since it reads the slots they wrote. Runs
 * and renderer meet only in one shared state object.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueTablePanelRenderer.h"

#include <algorithm>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/CsvText.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments::Presentation {

LastValueTablePanelRenderer::LastValueTablePanelRenderer(
    const LastValueTablePanelProvider& provider,
    const ExperimentContext<ExperimentWriter>& context) {
    if (!context.Experiment) throw Corvanta::Base::ArgumentNullException();
    const std::int32_t runCount = context.Experiment->RunCount();
    // The state is held by shared pointer because the handlers made in Simulate capture it as
    // well, so it lives as long as the last of them.
    state_ = std::make_shared<State>(provider, context.Experiment->FormatInfo(), runCount);
    // Sizing once here means the vector is not reallocated while runs write to it, which is what
    // lets them fill different slots without the lock. A negative run count gives no slots.
    state_->rows.resize(static_cast<std::size_t>(std::max<std::int32_t>(runCount, 0)));
}

Zelmora::Eventive<Zelmora::Disposable> LastValueTablePanelRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) {
    return Zelmora::Eventive<Zelmora::Disposable>([state = state_, signals,
                                                   results](const Zelmora::Point& p) {
        const LastValueTablePanelProvider& provider = state->provider;
        const Results::ResultSetPtr selected = provider.Series()(provider.Transform()(results));
        // Names and value readers are split now, at the start of the run: the names go into the
        // common header, while the readers are called later, at the stop point.
        auto [names, data] = SplitNamesAndData(Results::ResultSetModule::FormatStringValues(
            Results::FormatProviderPtr(state->formatInfo), selected));
        {
            std::lock_guard lock(state->mutex);
            RegisterSeriesNames(state->header, std::move(names),
                                "Series of different lengths are returned for different runs "
                                "when rendering the CSV table.");
        }

        return FilteredStopTime(signals, provider.Filter())
            .Subscribe(Zelmora::SignalHandler<double>(
                           [state, data = std::move(data)](const double&, const Zelmora::Point& q) {
                               const std::size_t slot = RunSlot(*q.Run, state->rows.size());
                               std::vector<std::string> texts;
                               texts.reserve(data.size());
                               // The readers are evaluated at the point of the signal, so the
                               // texts show the values of that moment and not those at
                               // subscription.
                               for (const auto& m : data) texts.push_back(m(q));
                               // Assigning the whole vector means that a repeated signal in the
                               // same run replaces the earlier texts.
                               state->rows[slot] = std::move(texts);
                           }),
                       p);
    });
}

std::string LastValueTablePanelRenderer::CsvText(
    const std::vector<std::string>& header,
    const std::vector<std::optional<std::vector<std::string>>>& rows,
    const std::string& separator) {
    std::string text;
    AppendCsvField(text, "Run", separator);
    for (const std::string& name : header) {
        text += separator;
        AppendCsvField(text, name, separator);
    }
    text += '\n';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A run without texts leaves no line but keeps its number: with slots 0 and 2 filled, the
        // lines start with 0 and 2.
        if (!rows[i]) continue;
        AppendCsvField(text, std::to_string(i), separator);
        for (const std::string& field : *rows[i]) {
            text += separator;
            AppendCsvField(text, field, separator);
        }
        text += '\n';
    }
    return text;
}

void LastValueTablePanelRenderer::EndRendering() {
    const LastValueTablePanelProvider& provider = state_->provider;
    const std::string separator = CsvSeparator(provider.Separator(), *state_->formatInfo);
    std::string csv;
    {
        // Every run has ended; the lock only keeps the reading plainly safe.
        std::lock_guard lock(state_->mutex);
        // If no run registered names, the header is empty and the table is the single line "Run".
        csv = CsvText(state_->header.value_or(std::vector<std::string>()), state_->rows, separator);
    }
    PanelContent content;
    content.push_back(SectionTitleBlock(provider.Title()));
    content.push_back(RunHeadingBlock(provider.LinkText()));
    content.push_back(ReadOnlyTextBox{std::move(csv), provider.Width(), provider.Height(),
                                      HAlignment::Left, Thickness{10, 0, 0, 0}});
    provider.Panel()->Post(std::move(content));
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
