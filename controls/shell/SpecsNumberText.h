#pragma once
// The number form of the simulation specs dialog.  Our own code over the
// invariant number text, never Qt's (Qt sets the C locale from the
// environment, and the specs are the same numbers in every culture).
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvanta::Shell {

// "infinity", "-infinity", "nan"; a whole number within the 32-bit range with
// exactly two decimals ("10.00", "-3.00"); any other value in the shortest
// form that reads back to it ("0.25", "2147483648").
std::string FormatTimeText(double value);

// Reads "infinity", "-infinity" and "nan" exactly, otherwise a decimal number
// with optional surrounding white space, a leading sign, a decimal point and
// an exponent.  Commas group the whole part only in whole groups of three
// digits ("1,000", "12,345.5"), so "0,25" is not silently read as 25.  A text
// that is not such a number (the empty text included) fails with
// FormatException; a magnitude beyond the doubles with OverflowException.
double ParseTimeText(std::string_view text);

// The seed and the run count: a decimal integer with optional surrounding
// white space and a leading sign.  FormatException for anything else (the
// empty text included), OverflowException beyond the 32-bit range.
std::int32_t ParseIntegerText(std::string_view text);
std::string FormatIntegerText(std::int32_t value);

}  // namespace Corvanta::Shell
