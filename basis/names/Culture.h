#pragma once
// The one process-wide culture by which names, name paths and texts shown
// to the user are ordered and searched.  Equality of names never goes
// through it: that stays ordinal.
#include <memory>
#include <string>
#include <string_view>

namespace Corvanta::Names {

class Culture {
public:
    // The culture of names in every process from its start, whatever the
    // machine's locale (LANG, LC_ALL): a project sorts, and so saves, the
    // same everywhere.  Entry points that sort names set it explicitly too.
    static constexpr std::string_view Default = "en-US";
    // Sets the culture to Default.
    static void SetDefault() { SetCurrent(std::string(Default)); }

    // A locale identifier such as "en-US" or "ru-RU"; an unknown one fails
    // with an argument error and leaves the current culture as it was.
    static void SetCurrent(const std::string& locale);
    static std::string Current();

    // Culture-sensitive, case-sensitive comparison of two UTF-8 texts: -1, 0 or 1.
    static int Compare(std::string_view a, std::string_view b);

    // Culture-sensitive search of pattern in text from the UTF-16 position
    // start on; gives the UTF-16 position and length of the first match, or
    // a position of -1.  An empty pattern finds nothing.
    struct Match {
        int position;
        int length;
    };
    static Match IndexOf(std::u16string_view text, std::u16string_view pattern, int start);

    // The same search prepared once for a pattern and asked many times, over
    // one text after another: one copy of the collator and one ICU search
    // instead of one of each per question.  Belongs to the thread that made
    // it; the texts must outlive the questions about them.
    class Searcher {
    public:
        explicit Searcher(std::u16string_view pattern);
        ~Searcher();
        Searcher(const Searcher&) = delete;
        Searcher& operator=(const Searcher&) = delete;

        // As IndexOf(text, pattern, start).
        Match IndexOf(std::u16string_view text, int start);

    private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };
};

}  // namespace Corvanta::Names
