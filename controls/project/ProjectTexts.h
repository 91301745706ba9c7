#pragma once
// The texts that this library's classes show to the user, each class with a
// table of keys in English and Russian.  The text is chosen by the calling
// thread's user-interface culture at the moment it is asked for.
#include <span>
#include <string>
#include <string_view>

namespace Corvanta::Projects::Texts {

struct Entry {
    std::string_view Key;
    std::string_view English;
    std::string_view Russian;
};

// A key missing from the table fails with ArgumentException naming the
// table and the key.
std::string Get(std::string_view table, std::span<const Entry> entries, std::string_view key);

// The text with "{0}" replaced by the argument.
std::string Format(std::string_view text, std::string_view argument);

}  // namespace Corvanta::Projects::Texts
