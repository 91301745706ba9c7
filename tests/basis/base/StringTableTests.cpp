/*
 * Checks tables that hold an English and a Russian text under each key. Text picks the language at
 * the moment of the call, from a culture passed in or else from the thread's user-interface
 * culture, and that in turn falls back to a process-wide default. The tests switch these with
 * scopes, setters and a second thread, then read the same table again. Changes to the default
 * reach other tests, so a guard restores it. The last test covers the helper that looks for gaps
 * in a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/StringTable.h"
#include "support/StringTableCheck.h"

using namespace Corvanta::Base;

namespace {

// Built on first use and then shared by the tests, also across threads; the language guarantees
// that a local static is initialized once. An entry is the key, the English text and the Russian
// text.
const StringTable& Messages() {
    static const StringTable table(
        "ParameterConsistencyCheck",
        {
            {"duplicateName", "Parameter {0} is declared more than once",
             "Параметр {0} объявлен более одного раза"},
            {"ambiguousName", "Parameter {0} is ambiguous", "Параметр {0} неоднозначен"},
            {"twoLines", "first\r\nsecond", "первая\r\nвторая"},
        });
    return table;
}

std::shared_ptr<const CultureInfo> Russian() { return CultureInfo::GetCultureInfo("ru-RU"); }
std::shared_ptr<const CultureInfo> English() { return CultureInfo::GetCultureInfo("en-US"); }

// Puts the process default back whatever the test does to it.
class DefaultUICultureGuard {
public:
    // Has to be created before the test changes the default, because it remembers the value found
    // here.
    DefaultUICultureGuard() : saved_(CultureInfo::DefaultThreadCurrentUICulture()) {}
    ~DefaultUICultureGuard() { CultureInfo::SetDefaultThreadCurrentUICulture(saved_); }

private:
    std::shared_ptr<const CultureInfo> saved_;
};

}  // namespace

TEST(StringTable, FollowsTheUICultureAtEveryRead) {
    {
        CurrentUICultureScope ru(Russian());
        EXPECT_EQ(Messages().Text("duplicateName"), "Параметр {0} объявлен более одного раза");
        {
            CurrentUICultureScope en(English());
            EXPECT_EQ(Messages().Text("duplicateName"), "Parameter {0} is declared more than once");
        }
        EXPECT_EQ(Messages().Text("ambiguousName"), "Параметр {0} неоднозначен");
        // Overwrites the culture inside the running scope. The scope still puts back what it found
        // at its start, so neither of these two calls outlasts the block.
        CultureInfo::SetCurrentUICulture(CultureInfo::GetCultureInfo("en"));
        EXPECT_EQ(Messages().Text("ambiguousName"), "Parameter {0} is ambiguous");
        CultureInfo::SetCurrentUICulture(CultureInfo::GetCultureInfo("ru"));
        EXPECT_EQ(Messages().Text("ambiguousName"), "Параметр {0} неоднозначен");
    }
    // Invariant (the start of every thread) and any other language read English.
    EXPECT_EQ(Messages().Text("ambiguousName"), "Parameter {0} is ambiguous");
    // A language without a column in the table, passed directly and not made current.
    CultureInfo custom("de-DE", "de", NumberFormatInfo());
    EXPECT_EQ(Messages().Text("ambiguousName", custom), "Parameter {0} is ambiguous");
    // Texts are kept verbatim.
    EXPECT_EQ(Messages().Text("twoLines", *Russian()), "первая\r\nвторая");
    EXPECT_EQ(Messages().Text("twoLines", *English()), "first\r\nsecond");
}

TEST(StringTable, ThreadsWithoutACultureReadTheProcessDefault) {
    // Comes before the first change, so the old default returns even when a check ends the test
    // early.
    DefaultUICultureGuard guard;
    CultureInfo::SetDefaultThreadCurrentUICulture(Russian());
    // This thread follows the default too until it sets its own culture.
    EXPECT_EQ(Messages().Text("ambiguousName"), "Параметр {0} неоднозначен");
    // Written by the thread and read after the join, so no lock is needed.
    std::string pooled, own, afterScope;
    std::thread([&] {
        pooled = Messages().Text("ambiguousName");
        {
            CurrentUICultureScope en(English());
            own = Messages().Text("ambiguousName");
        }
        // The scope gives the thread back to the default, not to a copy of it.
        CultureInfo::SetDefaultThreadCurrentUICulture(English());
        // Had the scope stored the Russian default as the thread's own culture, this would still
        // be Russian. English shows that the thread follows the default again.
        afterScope = Messages().Text("ambiguousName");
    }).join();
    EXPECT_EQ(pooled, "Параметр {0} неоднозначен");
    EXPECT_EQ(own, "Parameter {0} is ambiguous");
    EXPECT_EQ(afterScope, "Parameter {0} is ambiguous");
    // A culture of the thread's own wins over the default.
    CurrentUICultureScope ru(Russian());
    EXPECT_EQ(Messages().Text("ambiguousName"), "Параметр {0} неоднозначен");
    EXPECT_THROW(CultureInfo::SetDefaultThreadCurrentUICulture(nullptr), ArgumentNullException);
}

TEST(StringTable, MissingAndDuplicateKeysNameTableAndKey) {
    try {
        (void)Messages().Text("noSuchName");
        // Reached only when nothing was thrown.
        FAIL() << "a missing key was read";
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "String table \"ParameterConsistencyCheck\" has no key \"noSuchName\".");
    }
    EXPECT_THROW((void)Messages().Text("noSuchName", *Russian()), KeyNotFoundException);
    EXPECT_TRUE(Messages().Contains("twoLines"));
    // Keys are matched by exact case, unlike culture names.
    EXPECT_FALSE(Messages().Contains("TwoLines"));
    try {
        // Refused at construction, before any read could pick one of the two texts.
        StringTable twice("Popup", {{"okText", "OK", "OK"}, {"okText", "Fine", "Хорошо"}});
        FAIL() << "a key given twice was accepted";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "String table \"Popup\" has the key \"okText\" more than once.");
    }
}

TEST(StringTable, CompletenessCheckFindsEveryGap) {
    // The second argument lists keys that the table must contain; it may hold others, as
    // "twoLines" shows.
    EXPECT_TRUE(TestSupport::IsComplete(Messages(), {"duplicateName", "ambiguousName"}));

    StringTable gap("YesNoControl", {{"yesText", "Yes", "Да"}, {"noText", "No", ""}});
    auto result = TestSupport::IsComplete(gap);
    EXPECT_FALSE(result);
    // The message names the table, the key and the language, so a failure can be traced without a
    // debugger.
    EXPECT_STREQ(result.message(), "string table \"YesNoControl\":\n  \"noText\" has no Russian text");
    // Meanwhile a reader sees the English text rather than nothing.
    EXPECT_EQ(gap.Text("noText", *Russian()), "No");

    StringTable noEnglish("T", {{"a", "", "а"}});
    EXPECT_FALSE(TestSupport::IsComplete(noEnglish));
    auto missing = TestSupport::IsComplete(Messages(), {"unappliedName"});
    EXPECT_FALSE(missing);
    // A required key that the table lacks is a gap too, though the entries it does have are
    // complete.
    EXPECT_NE(std::string(missing.message()).find("\"unappliedName\" is missing"), std::string::npos);
    // A table without entries has no incomplete one, yet it must not pass as complete.
    EXPECT_FALSE(TestSupport::IsComplete(StringTable("Empty", {})));
}
