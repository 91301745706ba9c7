#pragma once
// The XML Schema forms of numbers and booleans, always invariant: they
// never go through the C locale.  Readers parse element and attribute texts
// with these; writers format with them.
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvanta::Xml::XmlConvert {

// Shortest text that reads back to the same value: "0.5", "100", "1E+20",
// "-0", and "INF", "-INF", "NaN" for the special values.
std::string ToString(double x);
// The same for a single-precision value (shortest for the float itself).
std::string ToString(float x);
std::string ToString(std::int32_t x);
std::string ToString(std::int64_t x);
// "true" or "false".
std::string ToString(bool x);
// A text is not a boolean: keeps ToString("...") from compiling as "true".
std::string ToString(const char*) = delete;

// Surrounding XML white space (blank, tab, CR, LF) is ignored.  A text that
// is no number raises FormatException; "INF", "-INF" and "NaN" are the
// special values; a magnitude beyond the range reads as an infinity or 0.
double ToDouble(std::string_view text);
float ToSingle(std::string_view text);
// An optional sign and decimal digits; FormatException for other texts,
// OverflowException for numbers outside the type's range.
std::int32_t ToInt32(std::string_view text);
std::int64_t ToInt64(std::string_view text);
// "true", "1", "false", "0"; FormatException for anything else.
bool ToBoolean(std::string_view text);

}  // namespace Corvanta::Xml::XmlConvert
