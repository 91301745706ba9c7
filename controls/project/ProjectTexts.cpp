/*
 * Finds a text by key in the caller's table, in one of two languages, and fills its placeholder.
 */
#include "controls/project/ProjectTexts.h"

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"

namespace Corvanta::Projects::Texts {

std::string Get(std::string_view table, std::span<const Entry> entries, std::string_view key) {
    const bool russian = Base::CultureInfo::CurrentUICulture()->TwoLetterISOLanguageName() == "ru";
    // The first entry with the key wins; a later duplicate is never reached.
    for (const Entry& e : entries)
        if (e.Key == key) return std::string(russian ? e.Russian : e.English);
    throw Base::ArgumentException("The string table " + std::string(table) + " has no key " +
                                  std::string(key));
}

std::string Format(std::string_view text, std::string_view argument) {
    std::string out(text);
    const auto at = out.find("{0}");
    // Only the first placeholder is filled: "{0}, {0}" with "A" gives "A, {0}".
    if (at != std::string::npos) out.replace(at, 3, argument);
    return out;
}

}  // namespace Corvanta::Projects::Texts
