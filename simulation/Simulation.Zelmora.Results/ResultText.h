#pragma once
// Text helpers shared by the structured forms of the results.
#include <string>

namespace Simulation::Zelmora::Results::Detail {

// A text as a quoted literal, so that the structured form stays unambiguous.
inline void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

}  // namespace Simulation::Zelmora::Results::Detail
