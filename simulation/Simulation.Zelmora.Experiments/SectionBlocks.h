#pragma once
// The blocks that open every section of the presentation and the gathering
// of series names over runs, shared by the renderers of final values and of
// the charts over all runs.
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/PanelContent.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// A text block of that weight without alignment or margin.
TextBlock PlainTextBlock(std::string text, FontWeight weight = FontWeight::Normal);

// The heading of a section: centred, 20 above and 10 below.
TextBlock SectionTitleBlock(std::string title, FontWeight weight = FontWeight::Bold);

// The explanatory line under the heading, 10 above and below; nothing is
// added for an empty description.
void AddDescriptionBlock(PanelContent& content, const std::string& description);

// The heading of one run's part, or a caption: medium weight, centred, 10 above and below.
TextBlock RunHeadingBlock(std::string heading);

// The names of the series that every run must select as many of.  The
// first run to register sets them for good; a later run with a different
// number of names fails with `mismatchMessage` (the names themselves are
// not compared).  Call under the renderer's lock.  Returns whether these
// names became the header.
bool RegisterSeriesNames(std::optional<std::vector<std::string>>& header,
                         std::vector<std::string> names, const char* mismatchMessage);

}  // namespace Simulation::Zelmora::Experiments::Presentation
