/*
 * Turns the selected results of each run into CSV text and posts the texts to the panel as
 * read-only boxes. The constructor makes one buffer per run in a shared state. Simulate gives a
 * computation that, invoked at a point of a run, writes the header and subscribes a handler that
 * appends the rows. EndRendering moves the buffers out, so it must come after the last row of
 * every run. No lock guards the state: this holds because a run touches only the buffer of its own
 * index.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelRenderer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/CsvText.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments::Presentation {

TablePanelRenderer::TablePanelRenderer(TablePanelProvider provider,
                                       const ExperimentPtr& experiment) {
    const std::int32_t runCount = experiment->RunCount();
    // The clamp keeps a negative count from turning into a huge size_t: -1 gives no buffers, 3
    // gives three empty ones.
    state_ = std::make_shared<State>(State{
        std::move(provider), experiment->FormatInfo(), runCount,
        std::vector<std::string>(static_cast<std::size_t>(std::max<std::int32_t>(runCount, 0)))});
}

Zelmora::Eventive<Zelmora::Disposable> TablePanelRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) {
    return Zelmora::Eventive<Zelmora::Disposable>(
        [state = state_, times = signals.SignalInIntegTimes, results](const Zelmora::Point& p) {
            const TablePanelProvider& provider = state->provider;
            const Corvanta::Base::IFormatProvider& format = *state->formatInfo;
            const std::string separator = CsvSeparator(provider.Separator(), format);

            // The order matters: Series selects from what Transform returns, not from the raw
            // results.
            const Results::ResultSetPtr transformed = provider.Transform()(results);
            const Results::ResultSetPtr selected = provider.Series()(transformed);
            std::vector<Results::ResultValuePtr<std::string>> values;
            for (const auto& value : Results::ResultSetModule::FormatStringValues(
                     std::shared_ptr<const Corvanta::Base::IFormatProvider>(state->formatInfo),
                     selected))
                values.push_back(value);

            // Run indices count from 0 here: with three buffers 0 to 2 pass, while 3 throws before
            // anything is written.
            const std::int32_t index = ParameterModule::RunIndex()(*p.Run);
            if (index < 0 || index >= static_cast<std::int32_t>(state->buffers.size()))
                throw Corvanta::Base::IndexOutOfRangeException();
            // The vector does not grow after construction, so its elements stay where they are and
            // the handler may keep this pointer for the whole run.
            std::string* buffer = &state->buffers[static_cast<std::size_t>(index)];

            // The header is written at subscription, before any row, so a run whose filter passes
            // nothing still has it. Two values A and B give three fields: time, A, B.
            std::string header;
            AppendCsvField(header, "time", separator);
            for (const auto& value : values) {
                header += separator;
                AppendCsvField(header, value->Name(), separator);
            }
            header += '\n';
            buffer->append(header);

            // The computations are collected once in the order of the header's names, which keeps
            // every row's columns under their headings.
            std::vector<Zelmora::Eventive<std::string>> data;
            data.reserve(values.size());
            for (const auto& value : values) data.push_back(value->Data());

            // The signal's own value is ignored: the filter is a computation evaluated at the
            // moment of each signal, and the row reads its time from the point.
            const Zelmora::Eventive<bool> filter = provider.Filter();
            const Zelmora::Signal<double> passing =
                SignalModule::FilterC([filter](const double&) { return filter; }, times);
            // The state is kept alive by the handler: the buffer stays valid.
            return passing.Subscribe(
                Zelmora::SignalHandler<double>([state, buffer, data = std::move(data), separator](
                                                   const double&, const Zelmora::Point& q) {
                    // The row goes straight into the buffer, which drops it
                    // again when a value fails: no row is written by halves.
                    const std::size_t rowStart = buffer->size();
                    try {
                        // Every field of the table, the time included, is written
                        // by the experiment's format info, never by the C locale.
                        AppendCsvField(*buffer,
                                       Corvanta::Base::FormatDouble(q.Time, *state->formatInfo),
                                       separator);
                        for (const auto& m : data) {
                            const std::string text = m(q);
                            *buffer += separator;
                            AppendCsvField(*buffer, text, separator);
                        }
                        *buffer += '\n';
                    } catch (...) {
                        // If the buffer held 120 characters and the third value throws, it is cut
                        // back to 120. The error is then rethrown, so the run still sees it.
                        buffer->resize(rowStart);
                        throw;
                    }
                }),
                p);
        });
}

// Builds the content in display order: title, description, then a caption and a text box per run.
// With a run count of 0 the loop adds no boxes and only the section's head is posted.
void TablePanelRenderer::EndRendering() {
    const TablePanelProvider& provider = state_->provider;
    PanelContent content;
    content.push_back(SectionTitleBlock(provider.Title()));
    AddDescriptionBlock(content, provider.Description());
    auto addBlock = [&](std::string caption, std::string text) {
        content.push_back(RunHeadingBlock(std::move(caption)));
        content.push_back(ReadOnlyTextBox{std::move(text), provider.Width(), provider.Height(),
                                          HAlignment::Left, Thickness{10, 0, 0, 0}});
    };
    const std::int32_t runCount = state_->runCount;
    // A single run is captioned with the plain link text; the numbered form is used for other
    // counts.
    if (runCount == 1) {
        addBlock(provider.LinkText(), std::move(state_->buffers[0]));
    } else {
        // Captions count from 1 and buffers from 0: of three runs, the last has i = 3 and takes
        // buffers[2].
        for (std::int32_t i = 1; i <= runCount; ++i)
            addBlock(RunHeading(provider.RunLinkText(), i, runCount, "$LINK", provider.LinkText(),
                                *state_->formatInfo),
                     std::move(state_->buffers[static_cast<std::size_t>(i - 1)]));
    }
    // The texts now belong to the posted content alone.
    state_->buffers = std::vector<std::string>();
    provider.Panel()->Post(std::move(content));
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
