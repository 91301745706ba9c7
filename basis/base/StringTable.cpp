/*
 * Copies the entries into owned strings once, then answers lookups with references into the map,
 * which stay valid as long as the table lives. Both Text overloads end in Find, which throws for
 * an unknown key; Contains asks the same question without throwing.
 */
#include "basis/base/StringTable.h"

#include <utility>

#include "basis/base/Errors.h"

namespace Corvanta::Base {

StringTable::StringTable(std::string name, std::initializer_list<StringTableEntry> entries)
    : name_(std::move(name)) {
    for (const auto& e : entries) {
        // On a duplicate key try_emplace leaves the first entry in place and `at` points to it, so
        // the error can name the key.
        auto [at, added] = entries_.try_emplace(std::string(e.Key),
                                                Texts{std::string(e.English), std::string(e.Russian)});
        if (!added)
            throw ArgumentException("String table \"" + name_ + "\" has the key \"" + at->first +
                                    "\" more than once.");
    }
}

const std::string& StringTable::Text(std::string_view key) const {
    return Text(key, *CultureInfo::CurrentUICulture());
}

const std::string& StringTable::Text(std::string_view key, const CultureInfo& culture) const {
    const Texts& texts = Find(key);
    if (culture.TwoLetterISOLanguageName() == "ru" && !texts.Russian.empty()) return texts.Russian;
    return texts.English;
}

bool StringTable::Contains(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

const StringTable::Texts& StringTable::Find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto at = entries_.find(key);
    if (at == entries_.end())
        throw KeyNotFoundException("String table \"" + name_ + "\" has no key \"" +
                                   std::string(key) + "\".");
    return at->second;
}

}  // namespace Corvanta::Base
