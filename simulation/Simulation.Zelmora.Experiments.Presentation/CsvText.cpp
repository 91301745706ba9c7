/*
 * Chooses the separator of a CSV table and writes fields so that they stay distinct from it.
 * RequireCsvSeparator turns down separators that quoting could not keep apart. AppendCsvField
 * writes a single field and leaves the separator to its caller, who must write the same one that
 * was passed in here.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/CsvText.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"

namespace Simulation::Zelmora::Experiments::Presentation {

std::string CsvSeparator(const std::string& separator,
                         const Corvanta::Base::IFormatProvider& formatProvider) {
    if (!separator.empty()) {
        RequireCsvSeparator(separator);
        return separator;
    }
    const auto* format =
        Corvanta::Base::GetFormatOf<Corvanta::Base::NumberFormatInfo>(formatProvider);
    // Under a decimal comma 1.5 is written as 1,5, which a comma separator would cut in two unless
    // quoted.
    return format && format->NumberDecimalSeparator() == "," ? ";" : ",";
}

void RequireCsvSeparator(std::string_view separator) {
    for (const char c : separator) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alnum || c == '"' || c == '\r' || c == '\n')
            throw Corvanta::Base::ArgumentException(
                "The CSV separator must not hold a double quote, a line break, a digit or a "
                "letter: \"" + std::string(separator) + "\"");
    }
}

namespace {

// The field would make a new occurrence of the separator together with a
// separator next to it: it begins with a proper end of the separator or
// ends with a proper beginning of it.
bool TouchesSeparator(std::string_view field, std::string_view separator) {
    // The full length is left out because the caller searches for the whole separator itself, so a
    // one-character separator never enters the loop. With "|-", the field "-a" matches at k = 1
    // and is quoted.
    for (std::size_t k = 1; k < separator.size() && k <= field.size(); ++k) {
        if (field.substr(0, k) == separator.substr(separator.size() - k)) return true;
        if (field.substr(field.size() - k) == separator.substr(0, k)) return true;
    }
    return false;
}

}  // namespace

void AppendCsvField(std::string& line, std::string_view field, std::string_view separator) {
    // An empty separator is tested first because find would report it at position 0 of any field
    // and quote everything.
    const bool quoted = field.find_first_of("\"\r\n") != std::string_view::npos ||
                        (!separator.empty() && field.find(separator) != std::string_view::npos) ||
                        TouchesSeparator(field, separator);
    if (!quoted) {
        line.append(field);
        return;
    }
    line.push_back('"');
    for (const char c : field) {
        // The field a"b comes out as "a""b".
        if (c == '"') line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
