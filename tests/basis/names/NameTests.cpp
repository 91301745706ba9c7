/*
 * Covers single names and what is built directly on them: splitting typed text into a base and a
 * number, equality, hashing and order, path text, and values stored per item. A name keeps its
 * typed text, while equality rests on an encoded base and the number, so different spellings can
 * be one name. Order follows a process-wide culture instead, and the tests that switch it set it
 * back for those that follow. Two comparisons are made during start-up and checked later, to catch
 * the library's own default.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestNamed.h"
#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/names/Culture.h"
#include "basis/names/Name.h"
#include "basis/names/NameConvert.h"
#include "basis/names/NameExtractor.h"
#include "basis/names/NameStorage.h"
#include "tests/support/EnUsCulture.h"

using namespace Corvanta::Names;
using Corvanta::Base::ArgumentException;
using Corvanta::Base::FormatException;
using Corvanta::Names::Testing::TestNamed;

namespace {

// The expected parts of one text. An index of -1 means that the text has no number.
struct TextCase {
    std::string text, canonical, base, encodedBase;
    long long index;
};

TEST(Name, FromTextSplitsBaseAndNumber) {
    // Twenty digits exceed the signed 64-bit range, so they stay in the base and the index is -1.
    // The largest value that fits, 9223372036854775807, is still read as a number.
    const std::string digits20 = "12345678901234567890";
    // A text without a number gets a space at the end of its base, so "Tank" and "Tank 3" both
    // have the base "Tank " and form one family. "Tank3" has the base "Tank" and belongs to
    // another. In the encoded form "a - b" gives one underscore, while "a--b" gives two.
    const TextCase cases[] = {
        {"Tank", "Tank", "Tank ", "Tank_", -1},
        {"Tank 3", "Tank_3", "Tank ", "Tank_", 3},
        {"Tank_3", "Tank_3", "Tank_", "Tank_", 3},
        {"Tank3", "Tank3", "Tank", "Tank", 3},
        {"Tank 007", "Tank_7", "Tank ", "Tank_", 7},
        {"Stock 3 ", "Stock_3", "Stock ", "Stock_", 3},
        {"  Tank  ", "Tank", "  Tank ", "Tank_", -1},
        {"Rate of flow", "Rate_of_flow", "Rate of flow ", "Rate_of_flow_", -1},
        {"a - b", "a_b", "a - b ", "a_b_", -1},
        {"a--b", "a__b", "a--b ", "a__b_", -1},
        {"x-", "x_", "x- ", "x__", -1},
        {"5", "5", "", "", 5},
        {" 5", "_5", " ", "_", 5},
        {"", "", " ", "_", -1},
        {"Tank " + digits20, "Tank_" + digits20, "Tank " + digits20 + " ", "Tank_" + digits20 + "_",
         -1},
        {"Tank 9223372036854775807", "Tank_9223372036854775807", "Tank ", "Tank_",
         9223372036854775807LL},
    };
    for (const auto& c : cases) {
        Name n = Name::FromText(c.text);
        EXPECT_EQ(n.Text(), c.text);
        // The text is added to the message because the cases share these lines and a failure would
        // not show which one it was.
        EXPECT_EQ(n.CanonicalText(), c.canonical) << c.text;
        EXPECT_EQ(n.Base(), c.base) << c.text;
        EXPECT_EQ(n.EncodedBase(), c.encodedBase) << c.text;
        EXPECT_EQ(n.Index(), c.index) << c.text;
        EXPECT_EQ(n.ToString(), c.canonical);
    }
}

// Classes are those of UTF-16 code units, so that names stored by other
// builds keep matching.
TEST(Name, CharacterClassesFollowUtf16Units) {
    // Some literals are split after an escape because the next character, such as b or 3, is a
    // hexadecimal digit and would extend the escape.
    const TextCase cases[] = {
        {"Бак 2", "Бак_2", "Бак ", "Бак_", 2},  // Cyrillic letters
        {"x²", "x_", "x² ", "x__", -1},         // superscript two is other
        {"a\xF0\x9F\x98\x80"
         "b",
         "a__b",
         "a\xF0\x9F\x98\x80"
         "b ",
         "a__b_", -1},  // two units
        {"Tank\xC2\xA0"
         "3",
         "Tank_3", "Tank\xC2\xA0", "Tank_", 3},  // no-break space
        // A trailing white space that the number parse does not accept.
        {"Tank 3\xC2\xA0", "Tank_3", "Tank 3 ", "Tank_3_", -1},
        // Arabic-Indic three is a decimal digit but does not parse.
        {"Tank \xD9\xA3", "Tank_\xD9\xA3", "Tank \xD9\xA3 ", "Tank_\xD9\xA3_", -1},
    };
    for (const auto& c : cases) {
        Name n = Name::FromText(c.text);
        EXPECT_EQ(n.CanonicalText(), c.canonical) << c.text;
        EXPECT_EQ(n.Base(), c.base) << c.text;
        EXPECT_EQ(n.EncodedBase(), c.encodedBase) << c.text;
        EXPECT_EQ(n.Index(), c.index) << c.text;
    }
}

TEST(Name, EqualityAndHashAreOrdinalOnBaseAndIndex) {
    // Three spellings of one name: a space, an underscore and a run of spaces all encode to the
    // base "Tank_" with the number 3. Their hashes must agree, or hashed containers would miss
    // equal names.
    Name a = Name::FromText("Tank 3"), b = Name::FromText("Tank_3"), c = Name::FromText("Tank   3");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_EQ(a.Hash(), c.Hash());
    EXPECT_NE(Name::FromText("Tank3"), a);
    // "Tank" already has the encoded base "Tank_", so the typed text "Tank_" must be encoded
    // differently to remain a name of its own.
    EXPECT_NE(Name::FromText("Tank"), Name::FromText("Tank_"));
    EXPECT_NE(Name::FromText("tank"), Name::FromText("Tank"));
    EXPECT_EQ(std::hash<Name>{}(a), a.Hash());
}

TEST(Name, FromSampleMakesTheFamilyMember) {
    // The sample's base "Tank " already ends in the separator, so appending 2 gives "Tank 2".
    Name two = Name::FromSample(Name::FromText("Tank"), 2);
    EXPECT_EQ(two, Name::FromText("Tank 2"));
    EXPECT_EQ(two.Text(), "Tank 2");
    EXPECT_EQ(two.CanonicalText(), "Tank_2");
    EXPECT_EQ(two.Base(), "Tank ");
}

TEST(Name, EmptyAndNulls) {
    const Name& e = Name::Empty();
    EXPECT_EQ(e.Text(), "");
    EXPECT_EQ(e.CanonicalText(), "");
    EXPECT_EQ(e.Base(), "");
    EXPECT_EQ(e.EncodedBase(), "");
    EXPECT_EQ(e.Index(), -1);
    EXPECT_EQ(Name(), e);
    // Both have an empty text, but the name made from text has the encoded base "_" while the
    // empty name has none, so they are not equal.
    EXPECT_NE(Name::FromText(""), e);
    Name n = Name::FromText("Tank 3");
    EXPECT_EQ(Name::ToText(nullptr), "");
    EXPECT_EQ(Name::ToCanonicalText(nullptr), "");
    EXPECT_EQ(Name::ToText(&n), "Tank 3");
    EXPECT_EQ(Name::ToCanonicalText(&n), "Tank_3");
}

TEST(Name, OrderFollowsTheCultureThenTheNumber) {
    Name apple = Name::FromText("apple"), banana = Name::FromText("Banana");
    EXPECT_LT(apple.CompareTo(banana), 0);  // ordinal order would put "B" first
    EXPECT_GT(banana.CompareTo(apple), 0);
    // The bases are equal, so the numbers decide by value: 2 comes before 10.
    EXPECT_LT(Name::FromText("Tank 2").CompareTo(Name::FromText("Tank 10")), 0);
    EXPECT_EQ(Name::FromText("Tank 3").CompareTo(Name::FromText("Tank_3")), 0);
    EXPECT_LT(Name::FromText("tank").CompareTo(Name::FromText("Tank")), 0);  // case-sensitive
    EXPECT_EQ(Name::Compare(nullptr, nullptr), 0);
    // Null sorts before a name, and two nulls are equal.
    EXPECT_EQ(Name::Compare(nullptr, &apple), -1);
    EXPECT_EQ(Name::Compare(&apple, nullptr), 1);
    EXPECT_EQ(apple.CompareTo(nullptr), 1);
}

TEST(NameConvert, ParsesPathText) {
    // An empty text gives no value at all, not an empty list of names.
    EXPECT_FALSE(NameConvert::FromString("").has_value());
    auto names = NameConvert::FromString("Model.Tank_3");
    ASSERT_TRUE(names.has_value());
    ASSERT_EQ(names->size(), 2u);
    EXPECT_EQ((*names)[0].CanonicalText(), "Model");
    EXPECT_EQ((*names)[1].Index(), 3);
    auto cyrillic = NameConvert::FromString("Модель.Бак_1");
    ASSERT_TRUE(cyrillic.has_value());
    EXPECT_EQ(cyrillic->size(), 2u);
}

TEST(NameConvert, InvalidSymbolsAreReportedWithTheirPosition) {
    struct Case {
        std::string text, message;
        long long position;
    };
    // The message counts positions from 1 and the exception's Position from 0: for "a..b" they are
    // 3 and 2. The first invalid symbol is the one reported. In the last case the Cyrillic letters
    // take two bytes but one unit each, so the space is at 3.
    const Case cases[] = {
        {"a..b", "Invalid symbol [.] at position 3: a..b", 2},
        {"a.", "Invalid symbol [.] at position 2: a.", 1},
        {"Tank 1", "Invalid symbol [ ] at position 5: Tank 1", 4},
        {".a", "Invalid symbol [.] at position 1: .a", 0},
        {"a\"b", "Invalid symbol [\"] at position 2: a\"b", 1},
        {"\"a\"", "Invalid symbol [\"] at position 1: \"a\"", 0},
        // Positions count UTF-16 units: the emoji takes two.
        {"\xF0\x9F\x98\x80.b c",
         "Invalid symbol [\xF0\x9F\x98\x80] at position 1: \xF0\x9F\x98\x80.b c", 0},
        {"a\xF0\x9F\x98\x80", "Invalid symbol [\xF0\x9F\x98\x80] at position 2: a\xF0\x9F\x98\x80",
         1},
        {"\xD0\x91.\xD0\x91 x", "Invalid symbol [ ] at position 4: \xD0\x91.\xD0\x91 x", 3},
    };
    for (const auto& c : cases) {
        try {
            NameConvert::FromString(c.text);
            // Reached if the text was accepted. It records a failure without leaving the test, so
            // the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const FormatException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.Position(), c.position) << c.text;
        }
    }
}

TEST(NameConvert, WritesCanonicalTexts) {
    std::vector<Name> none;
    EXPECT_EQ(NameConvert::ToString(none), "");
    std::vector<Name> one{Name::FromText("Tank 3")};
    EXPECT_EQ(NameConvert::ToString(one), "Tank_3");
    std::vector<Name> two{Name::FromText("Model"), Name::FromText("Rate of flow")};
    EXPECT_EQ(NameConvert::ToString(two), "Model.Rate_of_flow");
    // The cast selects the overload for a single name; a bare null pointer constant would not say
    // which one is meant.
    EXPECT_EQ(NameConvert::ToString(static_cast<const Name*>(nullptr)), "");
    // Canonical texts read back to equal names.
    auto back = NameConvert::FromString(NameConvert::ToString(two));
    ASSERT_TRUE(back.has_value());
    // Equality holds although the typed text is lost: "Rate of flow" comes back as "Rate_of_flow",
    // which has the same encoded base.
    EXPECT_EQ(*back, two);
}

TEST(NameStorage, KeepsPerItemValuesOfEachStorage) {
    TestNamed item("x");
    NameStorage first, second;
    // The addresses of these variables serve as keys; their values play no part.
    int k1 = 0, k2 = 0;
    first.AddValue(item, &k1, 10);
    first.AddValue(item, &k2, 20);
    second.AddValue(item, &k1, 30);
    EXPECT_EQ(std::any_cast<int>(first.GetValue(item, &k1)), 10);
    EXPECT_EQ(std::any_cast<int>(second.GetValue(item, &k1)), 30);
    EXPECT_THROW(first.AddValue(item, &k1, 11), ArgumentException);
    // The item's context has one entry per storage, not one per key: three values make two
    // entries.
    EXPECT_EQ(item.Context().size(), 2u);

    first.RemoveValue(item, &k1);
    EXPECT_FALSE(first.GetValue(item, &k1).has_value());
    EXPECT_EQ(item.Context().count(&first), 1u);
    first.RemoveValue(item, &k2);  // the last key takes the entry with it
    EXPECT_EQ(item.Context().count(&first), 0u);
    EXPECT_FALSE(first.GetValue(item, &k2).has_value());
    first.RemoveValue(item, &k2);  // nothing there: nothing happens

    NameStorage third;
    item.Context()[&third] = std::string("not a dictionary");
    // The context already holds something else under this storage, so adding fails instead of
    // overwriting it.
    EXPECT_THROW(third.AddValue(item, &k1, 1), Corvanta::Base::InvalidCastException);
}

// More keys than the bag keeps in place, removed from the middle: every other
// key keeps its value, and a copy of the item's context shares the bag.
TEST(NameStorage, KeepsManyKeysOfOneItemApart) {
    TestNamed item("x");
    NameStorage storage;
    int keys[5] = {};
    // Key i gets the letter i places after "a", so a mix-up between keys shows as a wrong letter:
    // key 2 holds "c" and key 4 holds "e".
    for (int i = 0; i < 5; ++i) storage.AddValue(item, &keys[i], std::string(1, char('a' + i)));
    // Removes from the middle, then the front, then near the end, which leaves keys 2 and 4.
    for (int removed : {1, 0, 3}) {
        storage.RemoveValue(item, &keys[removed]);
        EXPECT_EQ(storage.FindValue(item, &keys[removed]), nullptr);
    }
    for (int kept : {2, 4}) {
        const std::any* value = storage.FindValue(item, &keys[kept]);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(std::any_cast<std::string>(*value), std::string(1, char('a' + kept)));
    }
    // A removed key is free again; adding it does not count as a duplicate.
    storage.AddValue(item, &keys[0], std::string("again"));
    EXPECT_EQ(std::any_cast<std::string>(storage.GetValue(item, &keys[0])), "again");

    TestNamed twin("y");
    // Copies the context but not the bag behind it, so both items now refer to the same values:
    // the removal through one item below is seen through the other.
    twin.Context() = item.Context();
    storage.RemoveValue(item, &keys[2]);
    EXPECT_FALSE(storage.GetValue(twin, &keys[2]).has_value());
    // Clearing drops this item's link to the bag. The twin still holds the bag, so its values
    // survive.
    item.Context().clear();
    EXPECT_EQ(std::any_cast<std::string>(storage.GetValue(twin, &keys[4])), "e");
}

TEST(NameExtractor, KeepsTheNamedItemsInOrder) {
    struct Plain {
        // The virtual destructor makes Plain polymorphic, which a dynamic cast from Plain to an
        // unrelated base needs.
        virtual ~Plain() = default;
    };
    struct NamedPlain : Plain, TestNamed {
        NamedPlain(const char* t) : TestNamed(t) {}
    };
    auto a = std::make_shared<NamedPlain>("a");
    auto b = std::make_shared<NamedPlain>("b");
    // The object in the middle has no name and is skipped without leaving a null or a gap.
    std::vector<std::shared_ptr<Plain>> objects{a, std::make_shared<Plain>(), b};
    auto named = NameExtractor::ToNameRange(objects);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0]->GetName(), Name::FromText("a"));
    EXPECT_EQ(named[1]->GetName(), Name::FromText("b"));
    std::vector<std::shared_ptr<Plain>> plain{std::make_shared<Plain>()};
    EXPECT_TRUE(NameExtractor::ToNameRange(plain).empty());
}

}  // namespace

namespace {

// Taken while the executable starts, before the test environment sets the
// culture: what the library gives by itself, whatever LANG says (CI runs
// this suite under C.UTF-8 and ru_RU.UTF-8).
const std::string cultureAtStart = Culture::Current();
// Saved as numbers at start-up because a comparison made inside a test would already use the
// culture set by the environment.
const int latinAtStart = Culture::Compare("Banana", "apple");
const int scriptsAtStart = Culture::Compare("\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE", "Banana");

TEST(Culture, NamesCollateByTheOneCultureWhateverTheMachinesLocale) {
    EXPECT_EQ(cultureAtStart, Culture::Default);
    EXPECT_GT(latinAtStart, 0);    // "apple" before "Banana", as en-US orders them
    EXPECT_GT(scriptsAtStart, 0);  // Latin before Cyrillic ("Яблоко")
    Culture::SetCurrent("ru-RU");  // Russian puts the Cyrillic letters first
    EXPECT_LT(Culture::Compare("\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE", "Banana"), 0);
    // The culture is shared by the whole process, so it is put back before the test ends. The
    // checks in between are EXPECTs, which do not leave the test when they fail, so this line is
    // still reached.
    Culture::SetDefault();
    EXPECT_EQ(Culture::Current(), "en-US");
    EXPECT_GT(Culture::Compare("\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE", "Banana"), 0);
}

TEST(Culture, OrderFollowsTheCurrentCultureOnEveryThread) {
    EXPECT_EQ(Culture::Current(), "en-US");
    Name oel = Name::FromText("\xC3\xB6l"), zebra = Name::FromText("zebra");
    // English sorts ö with o, so it comes before z.
    EXPECT_LT(oel.CompareTo(zebra), 0);
    Culture::SetCurrent("sv-SE");  // Swedish sorts ö after z
    EXPECT_GT(oel.CompareTo(zebra), 0);
    int fromOtherThread = 0;
    // The thread is joined before its result is read, so the two threads do not race. The culture
    // set on the main thread has to apply there as well.
    std::thread([&] { fromOtherThread = oel.CompareTo(zebra); }).join();
    EXPECT_GT(fromOtherThread, 0);
    Culture::SetCurrent("en-US");
    EXPECT_LT(oel.CompareTo(zebra), 0);
    // A rejected culture name changes nothing: the previous culture stays in force.
    EXPECT_THROW(Culture::SetCurrent("not a culture!"), ArgumentException);
    EXPECT_EQ(Culture::Current(), "en-US");
}

}  // namespace
