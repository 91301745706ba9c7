/*
 * Checks paths of names from the ground up: parsing and printing, equality, hashing and order,
 * then cutting a path relative to a space and restoring it. The label expressions build on this: a
 * label is cut once against an item's path into legend, item and literal parts, and substituting
 * another path later rewrites the label. Small helpers build paths either from path text or from
 * typed names, because the two forms accept different texts. The last test orders name sources by
 * the paths they carry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestNamed.h"
#include "basis/base/Errors.h"
#include "basis/names/NamePath.h"
#include "basis/names/NamePathExpr.h"
#include "basis/names/NameSource.h"

using namespace Corvanta::Names;
using Corvanta::Names::Testing::TestNamed;
using Corvanta::Names::Testing::TestSpace;

namespace {

// Parses path text, so malformed input throws and an empty text gives null; tests that dereference
// the result must pass at least one name.
NamePathPtr P(const std::string& text) {
    return NamePath::FromString(text);
}

// Builds a path from names as a user types them. "Tank 3" keeps its space this way, which legends
// and labels show and which path text does not accept.
NamePathPtr Typed(std::initializer_list<const char*> texts) {
    std::vector<Name> names;
    for (const char* t : texts) names.push_back(Name::FromText(t));
    return std::make_shared<const NamePath>(std::move(names));
}

TEST(NamePath, TextForms) {
    EXPECT_EQ(P(""), nullptr);
    EXPECT_THROW(P("a..b"), Corvanta::Base::FormatException);
    auto p = Typed({"Model", "Tank 3"});
    EXPECT_EQ(p->Count(), 2u);
    EXPECT_EQ(p->ToString(), "Model.Tank_3");
    EXPECT_EQ(p->ToText(), "Model.Tank_3");
    // The legend is the typed text of the last name in quotes, whereas both text forms above print
    // canonical names.
    EXPECT_EQ(p->ToLegend(), "\"Tank 3\"");
    EXPECT_EQ(Typed({"Tank 3"})->ToText(), "Tank_3");
    // An empty last name gives an empty legend, not a bare pair of quotes, and a text that already
    // has its quotes does not get a second pair.
    EXPECT_EQ(Typed({"Model", ""})->ToLegend(), "");
    EXPECT_EQ(Typed({"\"quoted\""})->ToLegend(), "\"quoted\"");
    // Parsing an empty text gives null, so a path object without names has to be built directly.
    // Both print as empty, the null one through the static forms.
    auto empty = std::make_shared<const NamePath>(std::vector<Name>{});
    EXPECT_EQ(empty->ToText(), "");
    EXPECT_EQ(empty->ToLegend(), "");
    EXPECT_EQ(NamePath::ToString(nullptr), "");
    EXPECT_EQ(NamePath::ToText(nullptr), "");
    EXPECT_EQ(NamePath::ToLegend(nullptr), "");
}

TEST(NamePath, FactoriesOverNamesAndParents) {
    EXPECT_EQ(NamePath::FromName(nullptr), nullptr);
    auto a = NamePath::FromName(Name::FromText("a"));
    auto ab = NamePath::FromParent(a, Name::FromText("b"));
    EXPECT_EQ(ab->ToString(), "a.b");
    EXPECT_EQ(a->ToString(), "a");  // the parent is not changed
    EXPECT_EQ(NamePath::FromParent(nullptr, Name::FromText("b"))->ToString(), "b");
}

TEST(NamePath, EqualityAndHash) {
    // Typed and parsed names meet here: "Tank 3" and "Tank_3" have the same encoded base and the
    // number 3, so the paths are equal.
    EXPECT_TRUE(NamePath::Equals(P("a.Tank_3").get(), Typed({"a", "Tank 3"}).get()));
    EXPECT_FALSE(NamePath::Equals(P("a").get(), P("a.b").get()));
    EXPECT_FALSE(NamePath::Equals(P("a").get(), nullptr));
    EXPECT_TRUE(NamePath::Equals(nullptr, nullptr));
    // These paths differ in their first name and still share a hash, so equal hashes do not prove
    // equal paths; Equals has to decide.
    EXPECT_EQ(P("x.y.z")->Hash(), P("w.y.z")->Hash());
    EXPECT_EQ(P("a")->Hash(), Name::FromText("a").Hash());
}

// A path that begins another comes first, so that paths are strictly and
// weakly ordered and may key sorted containers.
TEST(NamePath, OrderPutsPrefixesFirst) {
    EXPECT_LT(P("a")->CompareTo(*P("a.b")), 0);
    EXPECT_GT(P("a.b")->CompareTo(*P("a")), 0);
    EXPECT_EQ(P("a.b")->CompareTo(*P("a.b")), 0);
    EXPECT_LT(P("a.z")->CompareTo(*P("b")), 0);
    EXPECT_LT(P("apple")->CompareTo(*P("Banana")), 0);
    // Null sorts before a path, which is why the result is positive.
    EXPECT_EQ(P("a")->CompareTo(nullptr), 1);

    // Covers prefixes, siblings and numbers in one sort. "Tank_2" precedes "Tank_10" because the
    // numbers are compared as numbers; as text, "1" would come first. The comparison dereferences
    // both pointers, so the list must hold no null.
    std::vector<NamePathPtr> paths{P("b"), P("a.b.c"), P("a"), P("a.b"), P("Tank_10"), P("Tank_2")};
    std::sort(paths.begin(), paths.end(),
              [](const NamePathPtr& x, const NamePathPtr& y) { return x->CompareTo(*y) < 0; });
    std::vector<std::string> texts;
    for (const auto& p : paths) texts.push_back(p->ToString());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "a.b", "a.b.c", "b", "Tank_2", "Tank_10"}));
}

// T holds the spaces A and B; x is in A, y in B.
struct Tree {
    // Members are built in declaration order and destroyed in reverse, so a space exists before
    // the items that are given its address and outlives them.
    TestSpace t{"T"};
    TestSpace a{"A", &t};
    TestSpace b{"B", &t};
    TestNamed x{"x", &a};
    TestNamed y{"y", &b};
};

TEST(NamePath, FromNamedWalksUpToTheRoot) {
    Tree tree;
    EXPECT_EQ(NamePath::FromNamed(&tree.x)->ToString(), "T.A.x");
    // The root itself is left out: the walk from x stops below T and yields two names instead of
    // three.
    EXPECT_EQ(NamePath::FromNamed(&tree.x, &tree.t)->ToString(), "A.x");
    EXPECT_EQ(NamePath::FromNamed(&tree.x, &tree.b)->ToString(), "T.A.x");  // root not met
    EXPECT_EQ(NamePath::FromNamed(nullptr), nullptr);
}

TEST(NamePath, ReduceAndComplementAreInverse) {
    Tree tree;
    auto tax = NamePath::FromNamed(&tree.x);
    auto tby = NamePath::FromNamed(&tree.y);
    // Reduce drops the leading names that the path shares with the path of the space. Against T.A,
    // the path T.A.x loses two names and becomes x, while T.B.y loses only T and becomes B.y.
    auto x = NamePath::Reduce(tax, &tree.a);
    auto by = NamePath::Reduce(tby, &tree.a);
    EXPECT_EQ(x->ToString(), "x");
    EXPECT_EQ(by->ToString(), "B.y");
    // Complement reads the number of levels to climb from the length of the relative path: n names
    // go up n - 1 levels. The single name x stays at A and gets T.A in front; B.y climbs one level
    // to T and gets T.
    EXPECT_EQ(NamePath::Complement(x, &tree.a)->ToString(), "T.A.x");
    EXPECT_EQ(NamePath::Complement(by, &tree.a)->ToString(), "T.B.y");

    auto one = P("x");
    EXPECT_EQ(NamePath::Reduce(one, &tree.a), one);  // the same object
    EXPECT_EQ(NamePath::Reduce(tax, nullptr), tax);
    EXPECT_EQ(NamePath::Reduce(nullptr, &tree.a), nullptr);
    auto unrelated = P("Q.R.s");
    EXPECT_EQ(NamePath::Reduce(unrelated, &tree.a), unrelated);
    EXPECT_EQ(NamePath::Complement(tax, nullptr), tax);
    EXPECT_EQ(NamePath::Complement(nullptr, &tree.a), nullptr);
    EXPECT_EQ(NamePath::Complement(P("z"), &tree.t)->ToString(), "T.z");
    // Going up more levels than there are gives the path back.
    auto deep = P("p.q.r.s");
    // Four names ask for three levels up from A, but above A there is only T.
    EXPECT_EQ(NamePath::Complement(deep, &tree.a), deep);
}

TEST(NamePathExpr, CutsLabelsIntoLegendNamesAndLiterals) {
    auto tank3 = Typed({"Model", "Tank 3"});
    // An empty label stands for the legend, so it follows the path it is given and is empty for a
    // null path.
    auto legend = NamePathExpr::Create(tank3.get(), "");
    EXPECT_NE(dynamic_cast<const NamePathExpr::LegendExpr*>(legend.get()), nullptr);
    EXPECT_EQ(legend->Substitute(nullptr), "");
    EXPECT_EQ(legend->Substitute(tank3.get()), "\"Tank 3\"");

    auto item = NamePathExpr::Create(tank3.get(), "Tank 3");
    auto* itemExpr = dynamic_cast<const NamePathExpr::ItemExpr*>(item.get());
    ASSERT_NE(itemExpr, nullptr);
    // Indices count from the end of the path, so the item's own name is 0 and its space is 1.
    EXPECT_EQ(itemExpr->Index(), 0);
    EXPECT_EQ(item->ToString(), "{index:0, text:Tank 3}");

    EXPECT_NE(dynamic_cast<const NamePathExpr::LegendExpr*>(
                  NamePathExpr::Create(tank3.get(), "\"Tank 3\"").get()),
              nullptr);

    auto level = NamePathExpr::Create(tank3.get(), "Level of Tank 3");
    auto* composite = dynamic_cast<const NamePathExpr::CompositeExpr*>(level.get());
    ASSERT_NE(composite, nullptr);
    auto* literal = dynamic_cast<const NamePathExpr::LiteralExpr*>(composite->Left().get());
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(literal->Text(), "Level of ");
    EXPECT_NE(dynamic_cast<const NamePathExpr::ItemExpr*>(composite->Right().get()), nullptr);
    EXPECT_EQ(level->ToString(), "{text:Level of } + {index:0, text:Tank 3}");
    // Substitution replaces the item part and copies the literal "Level of " unchanged.
    EXPECT_EQ(level->Substitute(Typed({"Model", "Tank 4"}).get()), "Level of Tank 4");

    // Without a path there are no names to look for, so the whole label becomes one literal.
    EXPECT_EQ(NamePathExpr::Create(nullptr, "label")->ToString(), "{text:label}");
}

TEST(NamePathExpr, FollowsRenamesOfTheItemAndItsSpaces) {
    auto path = Typed({"Plant", "Tank 3"});
    // The quoted occurrence becomes a legend part, not an item between two quote literals.
    auto expr = NamePathExpr::Create(path.get(), "Tank 3 in Plant, \"Tank 3\"");
    EXPECT_EQ(expr->Substitute(path.get()), "Tank 3 in Plant, \"Tank 3\"");
    auto renamed = Typed({"Factory", "Vessel"});
    EXPECT_EQ(expr->Substitute(renamed.get()), "Vessel in Factory, \"Vessel\"");
    EXPECT_EQ(
        expr->ToString(),
        "{index:0, text:Tank 3} + {text: in } + {index:1, text:Plant} + {text:, } + {legend}");
    // Indices count from the end: a relative path gives the same item texts,
    // and the two-path form takes the legend from the first path only.
    auto relative = Typed({"Vessel"});
    // The relative path has no name at index 1, so that part falls back to the text it was cut
    // from, "Plant". With the second path given, index 1 is found there and yields "Factory".
    EXPECT_EQ(expr->Substitute(relative.get()), "Vessel in Plant, \"Vessel\"");
    EXPECT_EQ(expr->Substitute(relative.get(), renamed.get()), "Vessel in Factory, \"Vessel\"");
}

// 300,000 occurrences of the item's name, or a path of 18,750 names,
// overflowed the stack; the occurrences also took a collator copy and a new
// search each, which made 10^6 of them take minutes.
TEST(NamePathExpr, ManyOccurrencesAndLongPathsAreCutWithoutDeepRecursion) {
    auto path = Typed({"Plant", "x"});
    std::string text;
    // Each repetition yields an item and a literal, so the label is cut into 600,000 parts.
    for (int i = 0; i < 300'000; ++i) text += "x ";
    auto expr = NamePathExpr::Create(path.get(), text);
    std::string expected;
    for (int i = 0; i < 300'000; ++i) expected += "yz ";
    EXPECT_EQ(expr->Substitute(Typed({"Plant", "yz"}).get()), expected);
    EXPECT_EQ(expr->ToString().substr(0, 43), "{index:0, text:x} + {text: } + {index:0, te");

    std::vector<Name> names;
    for (int i = 0; i < 18'750; ++i) names.push_back(Name::FromText("n" + std::to_string(i)));
    auto longPath = std::make_shared<const NamePath>(std::move(names));
    // The label's last word also begins with n1, n18, n187 and n1874, which are names in this path
    // too; the longest match has to win. n0 is the first of 18,750 names and so has index 18,749
    // from the end.
    auto deep = NamePathExpr::Create(longPath.get(), "n0 and n18749");
    EXPECT_EQ(deep->ToString(), "{index:18749, text:n0} + {text: and } + {index:0, text:n18749}");
}

TEST(NamePathExpr, CombineSkipsNulls) {
    NamePathExprPtr none;
    auto lit = std::make_shared<const NamePathExpr::LiteralExpr>("a");
    EXPECT_EQ(none + none, nullptr);
    // Null is neutral in a combination: the other operand comes back as the same object, without a
    // composite around it.
    EXPECT_EQ(none + lit, lit);
    EXPECT_EQ(lit + none, lit);
    EXPECT_EQ((lit + lit)->ToString(), "{text:a} + {text:a}");
}

TEST(NameSource, OrdersByPath) {
    NameSource a(Name::FromText("x"), P("Model.a"));
    NameSource b(Name::FromText("y"), P("Model.b"));
    NameSource none(Name::FromText("z"), nullptr);
    EXPECT_LT(a.CompareTo(&b), 0);
    EXPECT_GT(b.CompareTo(&a), 0);
    // A null source sorts after a source, unlike a null path, which sorts before a path. A source
    // whose path is null still sorts first, as the next check shows.
    EXPECT_EQ(a.CompareTo(nullptr), -1);
    EXPECT_EQ(none.CompareTo(&a), -1);
    EXPECT_GT(a.CompareTo(&none), 0);
    EXPECT_EQ(none.CompareTo(&none), 0);
    EXPECT_EQ(a.ToString(), "Model.a");
    EXPECT_EQ(none.ToString(), "");
    EXPECT_EQ(a.GetName(), Name::FromText("x"));
}

}  // namespace
