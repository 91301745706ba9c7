/*
 * Sorts single UTF-16 units into classes and converts names between UTF-8 and UTF-16 with ICU.
 * Both conversions call ICU twice: once without a buffer to learn the length, then into a string
 * of just that length.
 */
#include "basis/names/TextUnits.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "basis/base/Errors.h"

namespace Corvanta::Names {

CharClass Classify(char16_t unit) noexcept {
    // White space is settled first: ICU files these units under control or separator categories,
    // which would end as Other below.
    switch (unit) {
        case 0x0009:
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0020:
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return CharClass::WhiteSpace;
        default:
            break;
    }
    if (unit >= 0x2000 && unit <= 0x200A) return CharClass::WhiteSpace;
    if (unit < 0x0100) {
        if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'))
            return CharClass::Letter;
        if (unit >= u'0' && unit <= u'9') return CharClass::Digit;
        // Latin-1 letters (ª, µ, º, À to ÿ except × and ÷) are letters too.
    }
    // The unit is looked up alone, without joining pairs. The letter U+10400 arrives as D801 and
    // DC00, both surrogates, and gives Other twice.
    switch (u_charType(static_cast<UChar32>(unit))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
            return CharClass::Letter;
        case U_DECIMAL_DIGIT_NUMBER:
            return unit < 0x0100 ? CharClass::Other : CharClass::Digit;
        default:
            return CharClass::Other;
    }
}

std::u16string ToUtf16(std::string_view text) {
    if (text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()),
                         0xFFFD, nullptr, &status);
    // With no buffer, an overflow status is the normal answer and length is still filled in; only
    // other failures are real.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw Base::ArgumentException("The text is too long to be a name.");
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    // ICU functions return at once when the status passed in holds a failure, so the overflow must
    // be cleared before the second call.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), length, nullptr, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    return out;
}

// An unpaired surrogate half becomes U+FFFD, three bytes in UTF-8, so such text does not come back
// unchanged through ToUtf16.
std::string ToUtf8(std::u16string_view text) {
    if (text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto* src = reinterpret_cast<const UChar*>(text.data());
    u_strToUTF8WithSub(nullptr, 0, &length, src, static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                       &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw Base::ArgumentException("The text is too long to be a name.");
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, nullptr, src, static_cast<int32_t>(text.size()), 0xFFFD,
                       nullptr, &status);
    return out;
}

}  // namespace Corvanta::Names
