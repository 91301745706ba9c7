#pragma once
// The compact text form of points and sizes in XML attributes: "12.5; 40",
// each number in the XML Schema double form.
#include <string>
#include <string_view>

#include "diagrams/geometric/BasisGeometry.h"

namespace Corvanta::Utils::DataConvert {

std::string ToString(PointD p);
std::string ToString(SizeD s);

// Reads "x; y", optionally in parentheses ("(1;2)"); text before the "("
// and after the ")" is ignored.  A text without ";" or with a piece that is
// not a number fails with FormatException.
PointD ToPointD(std::string_view text);
SizeD ToSizeD(std::string_view text);

}  // namespace Corvanta::Utils::DataConvert
