/*
 * Joins canonical texts with dots and splits such a path again in one pass over its UTF-16 units.
 * Each part goes through Name::FromText, so Tank_2 comes back as a name equal to the one typed as
 * "Tank 2", although its text and base differ.
 */
#include "basis/names/NameConvert.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/names/TextUnits.h"

namespace Corvanta::Names {

std::string NameConvert::ToString(const Name* name) {
    return name ? name->CanonicalText() : std::string();
}

std::string NameConvert::ToString(std::span<const Name> names) {
    if (names.size() == 1) return names[0].CanonicalText();
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out.push_back('.');
        out += names[i].CanonicalText();
    }
    return out;
}

namespace {

[[noreturn]] void InvalidSymbol(std::u16string_view units, std::size_t at, std::string_view text) {
    // A character outside the Basic Multilingual Plane is reported whole at
    // the position of its first unit.
    std::size_t n = 1;
    if (at + 1 < units.size() && units[at] >= 0xD800 && units[at] <= 0xDBFF &&
        units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF)
        n = 2;
    // The message counts positions from 1, while the exception's own position argument counts from
    // 0.
    throw Base::FormatException("Invalid symbol [" + ToUtf8(units.substr(at, n)) +
                                    "] at position " + std::to_string(at + 1) + ": " +
                                    std::string(text),
                                static_cast<long long>(at));
}

bool IsPartChar(char16_t c) {
    if (c == u'_') return true;
    CharClass k = Classify(c);
    return k == CharClass::Letter || k == CharClass::Digit;
}

}  // namespace

std::optional<std::vector<Name>> NameConvert::FromString(std::string_view text) {
    std::u16string units = ToUtf16(text);
    std::vector<Name> names;
    // One part per dot and one more: a single block instead of growing.
    names.reserve(1 + static_cast<std::size_t>(std::count(units.begin(), units.end(), u'.')));
    std::size_t partStart = 0;
    bool inPart = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (!inPart) {
            // A dot is no part character, so a leading dot or the second one in "A..B" fails here.
            if (!IsPartChar(c)) InvalidSymbol(units, i, text);
            inPart = true;
            partStart = i;
        } else if (c == u'.') {
            // A dot at the very end has to fail here: the loop would otherwise finish outside a
            // part and take "A." for A.
            if (i + 1 == units.size()) InvalidSymbol(units, i, text);
            names.push_back(Name::FromText(
                ToUtf8(std::u16string_view(units).substr(partStart, i - partStart))));
            inPart = false;
        } else if (!IsPartChar(c)) {
            InvalidSymbol(units, i, text);
        }
    }
    if (inPart)
        names.push_back(Name::FromText(ToUtf8(std::u16string_view(units).substr(partStart))));
    // Only the empty text gets this far without a part; other faulty texts have thrown.
    if (names.empty()) return std::nullopt;
    return names;
}

}  // namespace Corvanta::Names
