/*
 * Builds pairs of declared and applied parameter lists from a table and checks that Compare and
 * Analyse agree on the finding for each row. The fixture hands out one item per name, so equal
 * names denote the same target unless the row's letter picks another. Analyse is asked before and
 * inside a ru-RU scope, so both wordings are checked. The last test covers the texts, their
 * placeholder and the implicit flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestParameter.h"
#include "basis/base/CultureInfo.h"
#include "basis/names/TestNamed.h"
#include "basis/parameters/ParameterConsistencyCheck.h"
#include "basis/parameters/ParameterSortedCollection.h"
#include "support/EnUsCulture.h"
#include "support/StringTableCheck.h"

using namespace Corvanta::Parameters;
using namespace Corvanta::Parameters::Testing;
using Corvanta::Base::CultureInfo;
using Corvanta::Base::CurrentUICultureScope;
using Corvanta::Names::Testing::TestNamed;
using State = ParameterConsistencyState;

namespace {

// A side of a case: a name and which item it denotes ('o' the one item of
// that name, 'x' another one, 'n' the node, 'i' an implicit parameter).
struct Entry {
    const char* name;
    char target = 'o';
};

struct Case {
    const char* title;
    std::vector<Entry> declared;
    std::vector<Entry> applied;
    State state;
    const char* english;  // null when consistent
    const char* russian;
};

// A row expects one finding even where the lists differ twice: with a, b declared and a, c
// applied, b comes before c in name order, so the text is about b.
const std::vector<Case> cases = {
    {"both empty", {}, {}, State::Consistent, nullptr, nullptr},
    {"equal", {{"a"}, {"b"}}, {{"a"}, {"b"}}, State::Consistent, nullptr, nullptr},
    {"b denotes two items", {{"a"}, {"b"}}, {{"a"}, {"b", 'x'}}, State::Ambiguous,
     "Parameter b is ambiguous", "Параметр b неоднозначен"},
    {"a declared twice", {{"a"}, {"a"}}, {{"a"}}, State::Duplicated,
     "Parameter a is declared more than once", "Параметр a объявлен более одного раза"},
    {"c not declared", {{"a"}}, {{"a"}, {"c"}}, State::Unmatched,
     "Parameter c is applied but that one is not declared", "Параметр c применен, но не объявлен"},
    {"c not applied", {{"a"}, {"c"}}, {{"a"}}, State::Unmatched,
     "Parameter c is declared but that one is not applied", "Параметр c объявлен, но не применен"},
    {"b not applied, c not declared", {{"a"}, {"b"}}, {{"a"}, {"c"}}, State::Unmatched,
     "Parameter b is declared but that one is not applied", "Параметр b объявлен, но не применен"},
    {"an implicit one is never declared", {{"a"}}, {{"a"}, {"z", 'i'}}, State::Consistent,
     nullptr, nullptr},
    {"the node itself", {{"a"}, {"n", 'n'}}, {{"a"}, {"n", 'n'}}, State::Consistent, nullptr,
     nullptr},
    {"the node's name for another item", {{"a"}}, {{"a"}, {"n", 'x'}}, State::Ambiguous,
     "Parameter n is ambiguous", "Параметр n неоднозначен"},
    // A path and its extension are different names, the prefix first.
    {"a path and its extension", {{"a"}, {"a.b"}}, {{"a.b"}}, State::Unmatched,
     "Parameter a is declared but that one is not applied", "Параметр a объявлен, но не применен"},
    {"an extension only", {{"a.b"}}, {{"a"}, {"a.b"}}, State::Unmatched,
     "Parameter a is applied but that one is not declared", "Параметр a применен, но не объявлен"},
};

// Turns a row's null into an empty optional, which is what Analyse gives for a consistent pair;
// building a std::string from a null pointer would be undefined behaviour.
std::optional<std::string> Text(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

struct ConsistencyTest : ::testing::Test {
    TestNamed nodeItem{"n"};
    TestNamed other{"other"};
    // Held by pointer so that an item's address survives growth of the vector; the parameters keep
    // raw pointers to these items.
    std::vector<std::unique_ptr<TestNamed>> items;
    TestParameter node{"n", 0, &nodeItem};

    // Searches before it creates, so a in the declared list and a in the applied list get the same
    // address. Two items of equal text would read as ambiguous.
    INamed* ItemNamed(const std::string& name) {
        for (auto& i : items)
            if (i->GetName().Text() == name) return i.get();
        items.push_back(std::make_unique<TestNamed>(name));
        return items.back().get();
    }
    // An 'x' entry gets the item other whatever its name: b declared with its own item and applied
    // with 'x' has one name and two targets, hence Ambiguous. An 'i' entry takes its item by name
    // like 'o' and differs by the implicit flag alone.
    void Fill(ParameterSortedList& list, const std::vector<Entry>& entries) {
        for (const auto& e : entries) {
            INamed* target = e.target == 'x'   ? &other
                             : e.target == 'n' ? &nodeItem
                                               : ItemNamed(e.name);
            list.Add(Param(e.name, 0, target, e.target == 'i'));
        }
    }
};

TEST_F(ConsistencyTest, CompareAndAnalyseReportTheSameFirstFinding) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ParameterSortedList declared;
        ParameterSortedList applied;
        Fill(declared, c.declared);
        Fill(applied, c.applied);
        EXPECT_EQ(ParameterConsistencyCheck::Compare(node, declared, applied), c.state);
        EXPECT_EQ(ParameterConsistencyCheck::Analyse(node, declared, applied), Text(c.english));

        // Opened after the first Analyse and closed at the end of the loop body, so the next row
        // starts in the earlier culture again.
        CurrentUICultureScope ru(CultureInfo::GetCultureInfo("ru-RU"));
        EXPECT_EQ(ParameterConsistencyCheck::Analyse(node, declared, applied), Text(c.russian));
    }
}

TEST_F(ConsistencyTest, TextsAndTheirPlaceholder) {
    EXPECT_TRUE(TestSupport::IsComplete(
        ParameterConsistencyCheck::Texts(),
        {"duplicateName", "undeclaredName", "unappliedName", "ambiguousName"}));
    TestParameter p("y.z");
    // Both placeholders are filled, not just the first.
    EXPECT_EQ(ParameterConsistencyCheck::GetConsistencyIssue("{0} and {0}!", p), "y.z and y.z!");
    EXPECT_EQ(ParameterConsistencyCheck::GetConsistencyIssue("none", p), "none");
    EXPECT_TRUE(ParameterConsistencyCheck::IsParameterImplicit(TestParameter("a", 0, nullptr, true)));
    EXPECT_FALSE(ParameterConsistencyCheck::IsParameterImplicit(p));
}

}  // namespace
