/*
 * Splits user text into a base and an optional trailing number and builds the canonical text from
 * both. FromText finds the digits, parses them and encodes what stands before them; without a
 * usable number it builds the base as if one were to follow. FromSample only appends digits to a
 * sample's two stored bases. Hash reads the same two fields as equality, while CompareTo depends
 * on the current culture.
 */
#include "basis/names/Name.h"

#include <string>

#include "basis/names/Culture.h"
#include "basis/names/TextUnits.h"

namespace Corvanta::Names {

namespace {

// Position where the trailing number begins (after skipping trailing white
// space backwards, the longest run of decimal digits); the length when none.
std::size_t IndexOfNumber(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0 && Classify(text[end - 1]) == CharClass::WhiteSpace) --end;
    std::size_t begin = end;
    while (begin > 0 && Classify(text[begin - 1]) == CharClass::Digit) --begin;
    // For "Tank 2 " this gives 5; the trailing space stays in the part handed to ParseNumber,
    // which accepts it.
    return begin == end ? text.size() : begin;
}

// Digits '0' to '9' followed by nothing but ASCII white space, as a signed
// 64-bit value; -1 when it does not parse (other digits, other white space,
// a value too large).
std::int64_t ParseNumber(std::u16string_view text) {
    std::size_t i = 0;
    std::uint64_t value = 0;
    constexpr std::uint64_t max = 9223372036854775807ull;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        std::uint64_t d = static_cast<std::uint64_t>(text[i] - u'0');
        // Tested before multiplying, so value never passes max: after 922337203685477580 a digit 7
        // is still taken and an 8 is refused.
        if (value > (max - d) / 10) return -1;
        value = value * 10 + d;
    }
    if (i == 0) return -1;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (!(c == u' ' || (c >= 0x0009 && c <= 0x000D))) return -1;
    }
    return static_cast<std::int64_t>(value);
}

std::u16string_view TrimEnd(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0 && Classify(text[end - 1]) == CharClass::WhiteSpace) --end;
    return text.substr(0, end);
}

// Letters and digits stay, a run of white space between two of them becomes
// one "_", every other character gives its own "_".
std::u16string EncodeText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + 1);
    bool pending = false;
    bool underscoreLast = false;
    for (char16_t c : text) {
        if (c == u'_') {
            out.push_back(u'_');
            pending = false;
            underscoreLast = true;
            continue;
        }
        switch (Classify(c)) {
            case CharClass::Letter:
            case CharClass::Digit:
                // A pending run is dropped at the start of the text and after an underscore
                // already written, so "a - b" becomes a_b.
                if (pending && !out.empty() && !underscoreLast) out.push_back(u'_');
                out.push_back(c);
                pending = false;
                underscoreLast = false;
                break;
            case CharClass::WhiteSpace:
                pending = true;
                break;
            case CharClass::Other:
                out.push_back(u'_');
                pending = true;
                underscoreLast = true;
                break;
        }
    }
    if (pending && !underscoreLast) out.push_back(u'_');
    return out;
}

}  // namespace

const Name& Name::Empty() {
    static const Name empty;
    return empty;
}

Name Name::FromText(std::string_view text) {
    std::u16string units = ToUtf16(text);
    std::u16string_view view(units);
    std::size_t at = IndexOfNumber(view);
    if (at < view.size()) {
        std::int64_t value = ParseNumber(view.substr(at));
        // A failed parse falls through, and the digits stay in the base as ordinary text. Leading
        // zeros vanish from the canonical text: "Tank 007" gives Tank_7.
        if (value >= 0) {
            std::string base = ToUtf8(view.substr(0, at));
            std::string encoded = ToUtf8(EncodeText(view.substr(0, at)));
            std::string canonical = encoded + std::to_string(value);
            return Name(std::string(text), std::move(canonical), std::move(base),
                        std::move(encoded), value);
        }
    }
    std::u16string_view trimmed = TrimEnd(view);
    std::string canonical = ToUtf8(EncodeText(trimmed));
    // The space and its encoded underscore stand where a number would be joined: "Tank" gets the
    // encoded base Tank_, the same as "Tank 2", and only the -1 sets it apart.
    std::string base = ToUtf8(trimmed) + " ";
    std::string encoded = canonical + "_";
    return Name(std::string(text), std::move(canonical), std::move(base), std::move(encoded), -1);
}

Name Name::FromSample(const Name& sample, std::int64_t index) {
    std::string digits = std::to_string(index);
    return Name(sample.base_ + digits, sample.encodedBase_ + digits, sample.base_,
                sample.encodedBase_, index);
}

std::size_t Name::Hash() const noexcept {
    auto i = static_cast<std::uint64_t>(index_);
    // Both halves of the number count. For -1 they cancel to 0, so Tank and Tank 0 share a hash
    // and equality has to tell them apart.
    return std::hash<std::string>{}(encodedBase_) ^
           static_cast<std::size_t>(static_cast<std::uint32_t>(i) ^
                                    static_cast<std::uint32_t>(i >> 32));
}

int Name::CompareTo(const Name& other) const {
    int c = Culture::Compare(encodedBase_, other.encodedBase_);
    if (c != 0) return c;
    // Numbers compare as values: Tank 2 comes before Tank 10, and the unnumbered Tank, with its
    // -1, before both.
    return index_ < other.index_ ? -1 : (index_ > other.index_ ? 1 : 0);
}

int Name::Compare(const Name* a, const Name* b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    return a->CompareTo(*b);
}

}  // namespace Corvanta::Names
