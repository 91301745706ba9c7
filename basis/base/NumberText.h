#pragma once
// Numbers in files, generated text and CSV are written and read in the
// invariant form, never through the C locale (which Qt sets from the
// environment).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvanta::Base {

// Shortest text that reads back to the same double: "0.1", "1E+20",
// "Infinity", "-Infinity", "NaN".
std::string FormatDouble(double x);
// Always "d.dddE+XX", for labels that keep one notation along an axis.
std::string FormatDoubleExponent(double x);
// XML Schema form: "INF", "-INF", "NaN" for the special values.
std::string FormatXmlDouble(double x);
std::string FormatInt(std::int64_t x);

// Whole text must be a number; accepts the special forms of both writers.
std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::int32_t> ParseInt32(std::string_view text);

}  // namespace Corvanta::Base
