/*
 * Turns plot types into file, alternative and display texts, and parses the first two back. A
 * type's numeric value is its index in the table, so ToString, ToAltString and FromString share
 * one ordered list, while ToDisplayString uses the file text as the key to a translated one. The
 * tables are function-local statics built at first use, so the references ToString and ToAltString
 * return stay valid until the program ends.
 */
#include "controls/charts/PlotType.h"

#include "basis/base/Errors.h"

namespace Corvanta::Charts::PlotTypeConverter {
namespace {

struct Names {
    std::string text;
    std::string alt;
};

// The rows follow the numeric order of PlotType: row 6 is LastValueStats, whose text is
// "LastValueStatistics". Moving a row would change what is written and read for a type.
const std::array<Names, 9>& Table() {
    static const std::array<Names, 9> table = {{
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

const Names& Entry(PlotType type) {
    // A cast can give a PlotType a number outside its enumerators, so 9 or -1 throws here instead
    // of indexing past the table.
    auto i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(Table().size())) throw Base::InvalidOperationException();
    return Table()[static_cast<std::size_t>(i)];
}

}  // namespace

const std::string& ToString(PlotType type) { return Entry(type).text; }

const Base::StringTable& Texts() {
    // The first column must equal the file texts in Table(), since ToDisplayString looks up by
    // Entry(type).text.
    static const Base::StringTable table("PlotType", {
        {"DeviationChart", "Deviation Chart", "Диаграмма отклонений"},
        {"TimeSeries", "Time Series", "Временной ряд"},
        {"XYChart", "XY Chart", "Диаграмма XY"},
        {"Table", "Table", "Таблица"},
        {"LastValueTable", "Last Value Table", "Таблица последних значений"},
        {"LastValueHistogram", "Last Value Histogram", "Гистограмма последних значений"},
        {"LastValueStatistics", "Last Value Statistics", "Статистика последних значений"},
        {"LastValues", "Last Values", "Последние значения"},
        {"ExtremumChart", "Extremum Chart", "Диаграмма экстремумов"},
    });
    return table;
}

const std::string& ToDisplayString(PlotType type) { return Texts().Text(Entry(type).text); }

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
