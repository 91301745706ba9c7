#pragma once
// The texts a user reads, each in English and Russian.  Every class that
// shows texts keeps one table beside it, keyed by name, and reads a text
// when it needs it: the language follows the user-interface culture of the
// moment, so a switch of the culture shows at the next read.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "basis/base/CultureInfo.h"

namespace Corvanta::Base {

// One key with its two texts, kept verbatim (line breaks included).
struct StringTableEntry {
    std::string_view Key;
    std::string_view English;
    std::string_view Russian;
};

// An immutable table; reading it is safe from any thread.
class StringTable {
public:
    struct Texts {
        std::string English;
        std::string Russian;
    };

    // `name` names the table in errors (usually the class it serves).  A key
    // given twice fails with ArgumentException.
    StringTable(std::string name, std::initializer_list<StringTableEntry> entries);

    const std::string& Name() const noexcept { return name_; }

    // The key's text for the calling thread's CultureInfo::CurrentUICulture().
    // A missing key fails with KeyNotFoundException naming table and key.
    const std::string& Text(std::string_view key) const;
    // Russian for a culture of the Russian language, English for every other
    // (the invariant culture included).  An empty Russian text gives the
    // English one, so a gap shows a text rather than nothing.
    const std::string& Text(std::string_view key, const CultureInfo& culture) const;

    bool Contains(std::string_view key) const;
    // Every key with its texts, in key order.
    const std::map<std::string, Texts, std::less<>>& Entries() const noexcept { return entries_; }

private:
    const Texts& Find(std::string_view key) const;

    std::string name_;
    std::map<std::string, Texts, std::less<>> entries_;
};

}  // namespace Corvanta::Base
