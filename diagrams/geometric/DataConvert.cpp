/*
 * Writes points and sizes as two numbers joined by "; " and reads them back. Both readers go
 * through ReadPair, which cuts the text at its delimiters and passes each piece to ReadXmlDouble.
 * A malformed piece throws before a value is built, so callers get a whole pair or an exception.
 */
#include "diagrams/geometric/DataConvert.h"

#include <limits>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Utils::DataConvert {
namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One number in the XML Schema double form, surrounding white space
// trimmed.  Only the schema's own special forms are accepted.
double ReadXmlDouble(std::string_view t) {
    while (!t.empty() && IsXmlSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsXmlSpace(t.back())) t.remove_suffix(1);
    if (t == "INF" || t == "+INF") return std::numeric_limits<double>::infinity();
    if (t == "-INF") return -std::numeric_limits<double>::infinity();
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
    // Letters other than e and E stop here, so "inf", "nan" or "0x1" fail whatever ParseDouble
    // would accept.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            throw Base::FormatException();
    auto v = Base::ParseDouble(t);
    if (!v) throw Base::FormatException();
    return *v;
}

// For "(1;2)" b is 1, c is 2 and r is 4, which gives "1" and "2". A second ";" stays in the second
// piece and makes it fail.
std::pair<double, double> ReadPair(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t b = text.find('(');
    b = (b == std::string_view::npos) ? 0 : b + 1;
    std::size_t c = text.find(';', b);
    if (c == std::string_view::npos) throw Base::FormatException();
    std::size_t r = text.find(')', c + 1);
    if (r == std::string_view::npos) r = n;
    double first = ReadXmlDouble(text.substr(b, c - b));
    double second = ReadXmlDouble(text.substr(c + 1, r - (c + 1)));
    return {first, second};
}

}  // namespace

std::string ToString(PointD p) {
    return Base::FormatXmlDouble(p.X) + "; " + Base::FormatXmlDouble(p.Y);
}

std::string ToString(SizeD s) {
    return Base::FormatXmlDouble(s.Width) + "; " + Base::FormatXmlDouble(s.Height);
}

PointD ToPointD(std::string_view text) {
    auto [x, y] = ReadPair(text);
    return {x, y};
}

SizeD ToSizeD(std::string_view text) {
    auto [w, h] = ReadPair(text);
    return {w, h};
}

}  // namespace Corvanta::Utils::DataConvert
