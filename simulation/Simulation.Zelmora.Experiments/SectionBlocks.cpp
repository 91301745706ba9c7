/*
 * Builds the text blocks with the fixed weights, alignments and margins that sections share, and
 * keeps the one list of series names against which later runs are checked.
 */
#include "simulation/Simulation.Zelmora.Experiments/SectionBlocks.h"

#include <utility>

#include "basis/base/Errors.h"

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

bool RegisterSeriesNames(std::optional<std::vector<std::string>>& header,
                         std::vector<std::string> names, const char* mismatchMessage) {
    // An unset header differs from an empty one: a first run without names still sets it, and a
    // later run with names then fails.
    if (!header) {
        header = std::move(names);
        return true;
    }
    // The throw leaves the header as it was; on a match the new names are dropped and the first
    // run's stay.
    if (header->size() != names.size()) throw Corvanta::Base::Exception(mismatchMessage);
    return false;
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
