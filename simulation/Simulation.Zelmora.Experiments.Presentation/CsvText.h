#pragma once
// The pieces of the CSV text of the result tables.
#include <string>
#include <string_view>

#include "basis/base/FormatProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// The separator of a table: `separator` when it is not empty; otherwise
// ";" when the number format of the provider has the decimal separator
// ",", else "," (also when the provider gives no number format).
std::string CsvSeparator(const std::string& separator,
                         const Corvanta::Base::IFormatProvider& formatProvider);

// Appends the field to the line.  A field that holds the separator, a
// double quote, a carriage return or a line feed is written as RFC 4180
// quotes it, in double quotes with every quote doubled, so that it cannot
// break the table; every other field is written as it is.
void AppendCsvField(std::string& line, std::string_view field, std::string_view separator);

}  // namespace Simulation::Zelmora::Experiments::Presentation
