#include "controls/charts/PlotType.h"

#include "basis/base/Errors.h"

namespace Corvanta::Charts::PlotTypeConverter {
namespace {

struct Texts {
    std::string text;
    std::string alt;
};

const std::array<Texts, 9>& Table() {
    static const std::array<Texts, 9> table = {{
        {"DeviationChart", "Deviation Chart"},
        {"TimeSeries", "Time Series"},
        {"XYChart", "XY Chart"},
        {"Table", "Table"},
        {"LastValueTable", "Last Value Table"},
        {"LastValueHistogram", "Last Value Histogram"},
        {"LastValueStatistics", "Last Value Statistics"},
        {"LastValues", "Last Values"},
        {"ExtremumChart", "Extremum Chart"},
    }};
    return table;
}

const Texts& Entry(PlotType type) {
    auto i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(Table().size())) throw Base::InvalidOperationException();
    return Table()[static_cast<std::size_t>(i)];
}

}  // namespace

const std::string& ToString(PlotType type) { return Entry(type).text; }

const std::string& ToAltString(PlotType type) { return Entry(type).alt; }

PlotType FromString(std::string_view text) {
    for (std::size_t i = 0; i < Table().size(); ++i) {
        if (Table()[i].text == text || Table()[i].alt == text) return static_cast<PlotType>(i);
    }
    throw Base::InvalidOperationException("Invalid plot type: " + std::string(text));
}

const std::array<PlotType, 9>& StandardValues() {
    static const std::array<PlotType, 9> values = {
        PlotType::DeviationChart, PlotType::TimeSeries,         PlotType::XYChart,
        PlotType::Table,          PlotType::LastValueTable,     PlotType::LastValueHistogram,
        PlotType::LastValueStats, PlotType::LastValues,         PlotType::ExtremumChart,
    };
    return values;
}

}  // namespace Corvanta::Charts::PlotTypeConverter
