#pragma once
// Base64 (RFC 4648, the standard alphabet with "=" padding), the form in
// which the project file embeds binary content such as pictures.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvanta::Base {

// One line, no breaks.
std::string ToBase64String(std::span<const std::uint8_t> bytes);

// Blanks, tabs, CR and LF anywhere are ignored.  What is left must be whole
// groups of four characters of the alphabet, with at most two "=" and only
// at the end; anything else raises FormatException.
std::vector<std::uint8_t> FromBase64String(std::string_view text);

}  // namespace Corvanta::Base
