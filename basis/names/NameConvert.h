#pragma once
// Names and dotted name paths to and from text.  A path text is one or more
// parts of letters, decimal digits and "_" separated by "."; there is no
// quoting.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basis/names/Name.h"

namespace Corvanta::Names {

class NameConvert {
public:
    // "" for null, else the canonical text.
    static std::string ToString(const Name* name);
    // The canonical texts joined by "."; "" for none.
    static std::string ToString(std::span<const Name> names);
    // The names of the parts; nullopt for the empty text.  An invalid
    // character fails with FormatException "Invalid symbol [c] at position
    // n: text", n counting UTF-16 units from 1.
    static std::optional<std::vector<Name>> FromString(std::string_view text);
};

}  // namespace Corvanta::Names
