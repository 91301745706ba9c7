/*
 * Keeps the final values of each run as pairs of name and text, then posts them together. Simulate
 * prepares the formatted values when a run starts and reads them when the stop time is signalled.
 * A run replaces only the slot of its own index, so the slots are written without a lock; this
 * relies on the vector keeping its size after construction. EndRendering reads them without a lock
 * too and must follow the last run.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValuePanelRenderer.h"

#include <algorithm>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments::Presentation {

LastValuePanelRenderer::LastValuePanelRenderer(const LastValuePanelProvider& provider,
                                               const ExperimentContext<ExperimentWriter>& context) {
    if (!context.Experiment) throw Corvanta::Base::ArgumentNullException();
    const std::int32_t runCount = context.Experiment->RunCount();
    // All slots are made up front. A negative run count is raised to 0 first, since converting -1
    // to an unsigned size would ask for an enormous vector.
    state_ = std::make_shared<State>(
        State{provider, context.Experiment->FormatInfo(), runCount,
              std::vector<Pairs>(static_cast<std::size_t>(std::max<std::int32_t>(runCount, 0)))});
}

Zelmora::Eventive<Zelmora::Disposable> LastValuePanelRenderer::Simulate(
    const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) {
    return Zelmora::Eventive<Zelmora::Disposable>(
        [state = state_, signals, results](const Zelmora::Point& p) {
            const LastValuePanelProvider& provider = state->provider;
            // The series selection is applied to the outcome of the transform, not to the original
            // results.
            const Results::ResultSetPtr selected = provider.Series()(provider.Transform()(results));
            std::vector<Results::ResultValuePtr<std::string>> values;
            for (Results::ResultValuePtr<std::string> value :
                 Results::ResultSetModule::FormatStringValues(
                     Results::FormatProviderPtr(state->formatInfo), selected))
                values.push_back(std::move(value));

            return signals.SignalInStopTime.Subscribe(
                Zelmora::SignalHandler<double>(
                    [state, values = std::move(values)](const double&, const Zelmora::Point& q) {
                        const std::size_t slot = RunSlot(*q.Run, state->slots.size());
                        // The pairs are built aside and moved in whole, so an exception while
                        // reading a value leaves the slot as it was.
                        Pairs pairs;
                        pairs.reserve(values.size());
                        for (const auto& value : values)
                            pairs.emplace_back(value->Name(), value->Data()(q));
                        state->slots[slot] = std::move(pairs);
                    }),
                p);
        });
}

void LastValuePanelRenderer::EndRendering() {
    const LastValuePanelProvider& provider = state_->provider;
    PanelContent content;
    content.push_back(SectionTitleBlock(provider.Title()));
    AddDescriptionBlock(content, provider.Description());
    // AddRunParts and the callback append to the same content, so the order of their calls decides
    // the layout.
    AddRunParts(
        content, state_->runCount, provider.RunTitle(), provider.Title(), *state_->formatInfo,
        [&](std::int32_t runIndex) {
            // A slot that no run has filled is empty and adds no lines.
            for (const auto& [name, text] : state_->slots[static_cast<std::size_t>(runIndex)])
                content.push_back(PlainTextBlock(name + " = " + text));
        });
    provider.Panel()->Post(std::move(content));
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
