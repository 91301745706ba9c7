/*
 * Builds the text blocks of a section and supports renderers that gather results over several
 * runs. Blocks are appended to the caller's PanelContent, so the order of calls is the order of
 * the content. RunSlot and RegisterSeriesNames keep per-run data consistent: the first ties a run
 * to its slot, the second holds all runs to one number of series.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"

#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"

namespace Simulation::Zelmora::Experiments::Presentation {

TextBlock PlainTextBlock(std::string text, FontWeight weight) {
    return TextBlock{std::move(text), weight, HAlignment::Stretch, Thickness{}};
}

TextBlock SectionTitleBlock(std::string title, FontWeight weight) {
    return TextBlock{std::move(title), weight, HAlignment::Center, Thickness{0, 20, 0, 10}};
}

void AddDescriptionBlock(PanelContent& content, const std::string& description) {
    if (description.empty()) return;
    content.push_back(
        TextBlock{description, FontWeight::Normal, HAlignment::Stretch, Thickness{0, 10, 0, 10}});
}

TextBlock RunHeadingBlock(std::string heading) {
    return TextBlock{std::move(heading), FontWeight::Medium, HAlignment::Center,
                     Thickness{0, 10, 0, 10}};
}

void AddRunParts(PanelContent& content, std::int32_t runCount, const std::string& runTitle,
                 const std::string& title, const Corvanta::Base::IFormatProvider& formatProvider,
                 const std::function<void(std::int32_t runIndex)>& addPart) {
    // A single run gets no heading. A count of zero or less skips this branch and the loop, so
    // nothing is added.
    if (runCount == 1) {
        addPart(0);
        return;
    }
    for (std::int32_t r = 1; r <= runCount; ++r) {
        content.push_back(
            RunHeadingBlock(RunHeading(runTitle, r, runCount, "$TITLE", title, formatProvider)));
        // Headings count runs from 1 but parts from 0: with 3 runs, the heading for run 3 is
        // followed by addPart(2).
        addPart(r - 1);
    }
}

std::size_t RunSlot(const Zelmora::Run& run, std::size_t slotCount) {
    const std::int32_t index = Zelmora::ParameterModule::RunIndex()(run);
    // With 3 slots, indexes 0 to 2 pass, while -1 and 3 throw.
    if (index < 0 || static_cast<std::size_t>(index) >= slotCount)
        throw Corvanta::Base::InvalidOperationException(
            "The run index lies outside the runs of the experiment.");
    return static_cast<std::size_t>(index);
}

bool RegisterSeriesNames(std::optional<std::vector<std::string>>& header,
                         std::vector<std::string> names, const char* mismatchMessage) {
    // Testing and setting the header are separate steps, hence the need for the lock. After "a",
    // "b" are registered, "c", "d" return false and leave the header as it was; a single name
    // throws.
    if (!header) {
        header = std::move(names);
        return true;
    }
    if (header->size() != names.size()) throw Corvanta::Base::Exception(mismatchMessage);
    return false;
}

Zelmora::Signal<double> FilteredStopTime(const Zelmora::PredefinedSignalSet& signals,
                                         const Zelmora::Eventive<bool>& filter) {
    // The predicate ignores the stop time it is given and returns the filter's own result. It
    // captures a copy, so it does not depend on the caller's reference staying valid.
    return Zelmora::SignalModule::FilterC([filter](const double&) { return filter; },
                                          signals.SignalInStopTime);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
