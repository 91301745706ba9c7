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

// Refuses (ArgumentException) a separator that no quoting could keep
// apart from the fields: one holding a double quote, a carriage return, a
// line feed, an ASCII digit or an ASCII letter (numbers are written with
// digits, "E" and the letters of the special symbols).  The empty text
// stands for the culture's separator and is accepted.
void RequireCsvSeparator(std::string_view separator);

// Appends the field to the line.  A field is written as RFC 4180 quotes it,
// in double quotes with every quote doubled, when it holds a double quote,
// a carriage return, a line feed or the separator, or when it begins with
// an end of the separator or ends with a beginning of it (with ";;", the
// field "a;" would run into the separator that follows); every other field
// is written as it is.  Every field of a table goes through here, headers
// and run numbers included.
void AppendCsvField(std::string& line, std::string_view field, std::string_view separator);

}  // namespace Simulation::Zelmora::Experiments::Presentation
