#pragma once
// Names are classified and measured in UTF-16 code units, so that names
// stored by other builds of the system keep matching: a character outside
// the Basic Multilingual Plane is two units, each of the class "other", and
// positions in messages count units.
#include <string>
#include <string_view>

namespace Corvanta::Names {

enum class CharClass { Letter, Digit, WhiteSpace, Other };

// Letters are the general categories Lu, Ll, Lt, Lm and Lo; digits Nd; white
// space the White_Space characters; everything else (surrogate halves
// included) is other.
CharClass Classify(char16_t unit) noexcept;

// Malformed UTF-8 becomes U+FFFD, which is of the class other.
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace Corvanta::Names
