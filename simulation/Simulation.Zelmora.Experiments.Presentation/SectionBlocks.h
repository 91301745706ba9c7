#pragma once
// The blocks that open every section of the presentation, the parts of a
// section per run, the slot of a run and the gathering of series names over
// runs, shared by the renderers of final values, of the charts and of the
// tables.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"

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

// The part of every run in order, added by `addPart` (given the run index,
// counted from 0).  With exactly one run its part stands alone; otherwise
// each part follows its heading, RunHeading(runTitle, ..., "$TITLE", title).
void AddRunParts(PanelContent& content, std::int32_t runCount, const std::string& runTitle,
                 const std::string& title, const Corvanta::Base::IFormatProvider& formatProvider,
                 const std::function<void(std::int32_t runIndex)>& addPart);

// The index of the run's own slot among `slotCount` slots made per run
// index; InvalidOperationException when the run's index lies outside them.
std::size_t RunSlot(const Zelmora::Run& run, std::size_t slotCount);

// The names of the series that every run must select as many of.  The
// first run to register sets them for good; a later run with a different
// number of names fails with `mismatchMessage` (the names themselves are
// not compared).  Call under the renderer's lock.  Returns whether these
// names became the header.
bool RegisterSeriesNames(std::optional<std::vector<std::string>>& header,
                         std::vector<std::string> names, const char* mismatchMessage);

// The names and the data of selected result values, in selection order.
template <class T>
struct NamedData {
    std::vector<std::string> Names;
    std::vector<T> Data;
};

template <class Values>
auto SplitNamesAndData(const Values& values) {
    NamedData<std::decay_t<decltype((*std::begin(values))->Data())>> out;
    for (const auto& value : values) {
        out.Names.push_back(value->Name());
        out.Data.push_back(value->Data());
    }
    return out;
}

// The stop time of the run, at the moments that pass the filter.
Zelmora::Signal<double> FilteredStopTime(const Zelmora::PredefinedSignalSet& signals,
                                         const Zelmora::Eventive<bool>& filter);

}  // namespace Simulation::Zelmora::Experiments::Presentation
