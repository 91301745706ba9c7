#pragma once
// The kind of result a chart shows, with its file text and its display text.
#include <array>
#include <string>
#include <string_view>

#include "basis/base/StringTable.h"

namespace Corvanta::Charts {

enum class PlotType : int {
    DeviationChart = 0,
    TimeSeries = 1,
    XYChart = 2,
    Table = 3,
    LastValueTable = 4,
    LastValueHistogram = 5,
    LastValueStats = 6,
    LastValues = 7,
    ExtremumChart = 8,
};

namespace PlotTypeConverter {

// The text used in files; an invalid-operation error for a value outside the kinds.
const std::string& ToString(PlotType type);
// The text shown in the editor; the same error for a value outside the kinds.
const std::string& ToAltString(PlotType type);
// The display text in the user-interface culture of the moment (English:
// ToAltString), for the editor's chooser; the keys are the file texts.
const std::string& ToDisplayString(PlotType type);
const Base::StringTable& Texts();
// Either text of a kind, exactly and case-sensitively; anything else (and no
// text at all, "") is an invalid-operation error "Invalid plot type: " + text.
PlotType FromString(std::string_view text);
// The nine kinds in numeric order, for choosers.
const std::array<PlotType, 9>& StandardValues();

}  // namespace PlotTypeConverter

}  // namespace Corvanta::Charts
