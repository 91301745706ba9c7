#include "simulation/Simulation.Zelmora.Experiments.Presentation/CsvText.h"

#include "basis/base/NumberFormatInfo.h"

namespace Simulation::Zelmora::Experiments::Presentation {

std::string CsvSeparator(const std::string& separator,
                         const Corvanta::Base::IFormatProvider& formatProvider) {
    if (!separator.empty()) return separator;
    const auto* format =
        Corvanta::Base::GetFormatOf<Corvanta::Base::NumberFormatInfo>(formatProvider);
    return format && format->NumberDecimalSeparator() == "," ? ";" : ",";
}

void AppendCsvField(std::string& line, std::string_view field, std::string_view separator) {
    const bool quoted = field.find_first_of("\"\r\n") != std::string_view::npos ||
                        (!separator.empty() && field.find(separator) != std::string_view::npos);
    if (!quoted) {
        line.append(field);
        return;
    }
    line.push_back('"');
    for (const char c : field) {
        if (c == '"') line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
