/*
 * Checks how cultures are looked up, which symbols they give to numbers, and how doubles and
 * integers are written and read with those symbols. A provider is asked through GetFormat for a
 * NumberFormatInfo: a culture, a format and Wrapper answer with one, while Silent returns null and
 * so brings the thread's current culture into play. The text tests mostly go both ways, formatting
 * a value and parsing the result under the same provider. The CurrentCulture tests change state
 * that belongs to the thread, so they work through scopes and expect the invariant culture before
 * and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/FormatProvider.h"
#include "basis/base/NumberFormatInfo.h"
#include "basis/base/NumberText.h"

using namespace Corvanta::Base;

namespace {

// NaN is unequal to itself, so results that should be NaN are checked with isnan or by their text.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

std::shared_ptr<const CultureInfo> Russian() {
    return CultureInfo::GetCultureInfo("ru-RU");
}
std::shared_ptr<const CultureInfo> English() {
    return CultureInfo::GetCultureInfo("en-US");
}

// A provider that wraps a culture, as the result format info does.
class Wrapper final : public IFormatProvider {
public:
    // Holds a reference, not a copy, so the wrapped provider has to outlive the Wrapper.
    explicit Wrapper(const IFormatProvider& inner) : inner_(inner) {}
    const IFormatProvider* GetFormat(const std::type_info& t) const override {
        return inner_.GetFormat(t);
    }

private:
    const IFormatProvider& inner_;
};

// Answers nothing: numbers fall back to the current culture.
class Silent final : public IFormatProvider {
public:
    const IFormatProvider* GetFormat(const std::type_info&) const override { return nullptr; }
};

}  // namespace

TEST(CultureInfo, KnownCulturesAreFoundByNameInAnyCase) {
    EXPECT_EQ(CultureInfo::GetCultureInfo(""), CultureInfo::InvariantCulture());
    // Comparing shared pointers compares addresses: a lookup in another letter case must hand out
    // the same object, not an equal copy.
    EXPECT_EQ(CultureInfo::GetCultureInfo("RU-ru"), Russian());
    EXPECT_EQ(Russian()->Name(), "ru-RU");
    EXPECT_EQ(Russian()->TwoLetterISOLanguageName(), "ru");
    // A bare language name is enough for a lookup, and brings the number format of that language
    // along.
    EXPECT_EQ(CultureInfo::GetCultureInfo("ru")->NumberFormat().NumberDecimalSeparator(), ",");
    EXPECT_EQ(English()->Name(), "en-US");
    EXPECT_EQ(CultureInfo::GetCultureInfo("en")->TwoLetterISOLanguageName(), "en");
    EXPECT_EQ(CultureInfo::InvariantCulture()->Name(), "");
    EXPECT_EQ(CultureInfo::InvariantCulture()->TwoLetterISOLanguageName(), "iv");
    EXPECT_THROW(CultureInfo::GetCultureInfo("xx-YY"), ArgumentException);
    // The name is not trimmed, so one trailing blank makes it unknown.
    EXPECT_THROW(CultureInfo::GetCultureInfo("ru-RU "), ArgumentException);
}

TEST(CultureInfo, NumberFormatsOfTheKnownCultures) {
    const auto& iv = NumberFormatInfo::InvariantInfo();
    // The addresses are compared: the invariant format is the very object inside the invariant
    // culture.
    EXPECT_EQ(&iv, &CultureInfo::InvariantCulture()->NumberFormat());
    EXPECT_EQ(iv.NumberDecimalSeparator(), ".");
    EXPECT_EQ(iv.NumberGroupSeparator(), ",");
    EXPECT_EQ(iv.NegativeSign(), "-");
    EXPECT_EQ(iv.PositiveInfinitySymbol(), "Infinity");
    EXPECT_EQ(iv.NegativeInfinitySymbol(), "-Infinity");
    EXPECT_EQ(iv.NaNSymbol(), "NaN");
    const auto& en = English()->NumberFormat();
    EXPECT_EQ(en.NumberDecimalSeparator(), ".");
    EXPECT_EQ(en.NumberGroupSeparator(), ",");
    // English takes the sign U+221E where the invariant culture spells the word, so a text for
    // infinity from one is not readable in the other.
    EXPECT_EQ(en.PositiveInfinitySymbol(), "\u221E");
    EXPECT_EQ(en.NaNSymbol(), "NaN");
    const auto& ru = Russian()->NumberFormat();
    EXPECT_EQ(ru.NumberDecimalSeparator(), ",");
    // The separator is a no-break space, which an ordinary blank in a text does not match.
    EXPECT_EQ(ru.NumberGroupSeparator(), "\u00A0");
    EXPECT_EQ(ru.NegativeSign(), "-");
    EXPECT_EQ(ru.NegativeInfinitySymbol(), "-\u221E");
    EXPECT_EQ(ru.NaNSymbol(), "не\u00A0число");
}

TEST(CultureInfo, ProvidersAnswerForTheNumberFormatOnly) {
    const auto ru = Russian();
    EXPECT_EQ(GetFormatOf<NumberFormatInfo>(*ru), &ru->NumberFormat());
    // Any type but NumberFormatInfo gets null, even the culture's own type.
    EXPECT_EQ(ru->GetFormat(typeid(CultureInfo)), nullptr);
    const NumberFormatInfo& nf = ru->NumberFormat();
    // A format is a provider too and answers with itself, so it can be passed wherever a culture
    // can.
    EXPECT_EQ(GetFormatOf<NumberFormatInfo>(nf), &nf);
    EXPECT_EQ(nf.GetFormat(typeid(int)), nullptr);
    // The decimal comma is what makes a table use ";" between fields.
    const auto* wrapped = GetFormatOf<NumberFormatInfo>(Wrapper(*ru));
    // The temporary Wrapper is gone here. The pointer stays good because it leads into the format
    // of the culture that ru still holds.
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->NumberDecimalSeparator(), ",");
    EXPECT_EQ(GetFormatOf<NumberFormatInfo>(Silent()), nullptr);
}

TEST(CultureInfo, SymbolsThatCouldNotBeReadBackAreRefused) {
    // Starts from the default symbols and changes one, so a refusal comes from that symbol or from
    // its clash with a default.
    auto with = [](auto change) {
        NumberSymbols s;
        change(s);
        return s;
    };
    EXPECT_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.NumberDecimalSeparator = ""; })),
                 ArgumentException);
    // A digit cannot serve as a sign, since a text starting with it would read as a plain number.
    EXPECT_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.NegativeSign = "0"; })),
                 ArgumentException);
    // This equals the default negative sign, so the two signs could not be told apart.
    EXPECT_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.PositiveSign = "-"; })),
                 ArgumentException);
    EXPECT_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.NaNSymbol = ""; })),
                 ArgumentException);
    EXPECT_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.NumberGroupSeparator = "1"; })),
                 ArgumentException);
    EXPECT_NO_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.NumberGroupSeparator = ""; })));
    // A NaN that reads as an infinity, or "2E5" as 2.5 and as 200000.
    EXPECT_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.NaNSymbol = "-Infinity"; })),
                 ArgumentException);
    EXPECT_THROW(NumberFormatInfo(with([](NumberSymbols& s) { s.NaNSymbol = "Infinity"; })),
                 ArgumentException);
    EXPECT_THROW(
        NumberFormatInfo(with([](NumberSymbols& s) { s.NegativeInfinitySymbol = "Infinity"; })),
        ArgumentException);
    // The exponent letter is refused in both cases, and also as a later character of a longer
    // separator.
    for (const char* separator : {"E", "e", ",e"})
        EXPECT_THROW(NumberFormatInfo(with([&](NumberSymbols& s) {
                         s.NumberDecimalSeparator = separator;
                     })),
                     ArgumentException)
            << separator;
}

// What is accepted reads back, however odd the symbols.
TEST(CultureInfo, AcceptedSymbolsReadBack) {
    // The symbols swap their usual roles but stay distinguishable: -1.5 becomes "~1-5", and 2.5e-7
    // becomes "2-5E~07".
    NumberSymbols odd;
    odd.NumberDecimalSeparator = "-";
    odd.NegativeSign = "~";
    odd.PositiveSign = "E";
    // Looks like the negative sign followed by the infinity symbol. Negative infinity has a symbol
    // of its own, so the parser must not build it from those two.
    odd.NaNSymbol = "~Infinity";
    const NumberFormatInfo f(odd);
    for (double x : {0.0, -1.5, 2.5e-7, -3e21, 1e300, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        const auto back = ParseDouble(FormatDouble(x, f), f);
        ASSERT_TRUE(back.has_value()) << FormatDouble(x, f);
        EXPECT_EQ(*back, x) << FormatDouble(x, f);
    }
    // NaN stays out of the loop above, because EXPECT_EQ would fail on it even when it reads back
    // correctly.
    EXPECT_TRUE(std::isnan(*ParseDouble(FormatDouble(std::nan(""), f), f)));
}

TEST(CultureNumberText, DoublesInEachCulture) {
    const auto iv = CultureInfo::InvariantCulture();
    const auto en = English();
    const auto ru = Russian();
    struct Case {
        double x;
        const char* invariant;
        const char* english;
        const char* russian;
    };
    // Cultures change the separator and the symbols, not the digits or the choice of notation. No
    // grouping is written, so 1234567.25 has none in any column. The exponent carries a sign and
    // at least two digits, as in "E-07", and negative zero keeps its minus.
    const Case cases[] = {
        {2.5, "2.5", "2.5", "2,5"},
        {-2.5, "-2.5", "-2.5", "-2,5"},
        {3, "3", "3", "3"},
        {-0.0, "-0", "-0", "-0"},
        {0.1, "0.1", "0.1", "0,1"},
        {1e20, "1E+20", "1E+20", "1E+20"},
        {-1.5e-7, "-1.5E-07", "-1.5E-07", "-1,5E-07"},
        {1234567.25, "1234567.25", "1234567.25", "1234567,25"},
        {Inf, "Infinity", "\u221E", "\u221E"},
        {-Inf, "-Infinity", "-\u221E", "-\u221E"},
        {NaN, "NaN", "NaN", "не\u00A0число"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDouble(c.x, *iv), c.invariant);
        // Formatting without a provider must match the invariant culture, whatever the language of
        // the machine.
        EXPECT_EQ(FormatDouble(c.x, *iv), FormatDouble(c.x));
        EXPECT_EQ(FormatDouble(c.x, *en), c.english);
        EXPECT_EQ(FormatDouble(c.x, *ru), c.russian);
        // The culture, its format and a wrapper around it lead to the same symbols, so they must
        // give the same text.
        EXPECT_EQ(FormatDouble(c.x, ru->NumberFormat()), c.russian);
        EXPECT_EQ(FormatDouble(c.x, Wrapper(*ru)), c.russian);
    }
}

TEST(CultureNumberText, TextsReadBackInTheirCulture) {
    // Picked for the edges: 1/3 needs many digits to come back exactly, 5e-324 is the smallest
    // positive double, and 1.7976931348623157e308 the largest finite one.
    const double values[] = {
        2.5, -2.5, 0.1, 1.0 / 3.0, 1e20, -1.5e-7, 5e-324, -0.0, 1.7976931348623157e308, Inf, -Inf};
    for (const auto& culture : {CultureInfo::InvariantCulture(), English(), Russian()}) {
        for (double x : values) {
            const auto back = ParseDouble(FormatDouble(x, *culture), *culture);
            ASSERT_TRUE(back.has_value()) << culture->Name() << " " << FormatDouble(x);
            EXPECT_EQ(*back, x);
            // EXPECT_EQ treats -0.0 and 0.0 as equal, so a lost sign shows up here alone.
            EXPECT_EQ(std::signbit(*back), std::signbit(x));
        }
        const auto nan = ParseDouble(FormatDouble(NaN, *culture), *culture);
        ASSERT_TRUE(nan.has_value());
        EXPECT_TRUE(std::isnan(*nan));
    }
}

TEST(CultureNumberText, ParsingAcceptsOnlyTheCulturesForm) {
    const auto ru = Russian();
    const auto iv = CultureInfo::InvariantCulture();
    // The parser returns an optional. An empty one equals no number, so a refusal fails this check
    // as well as a wrong value.
    EXPECT_EQ(ParseDouble("2,5", *ru), 2.5);
    EXPECT_EQ(ParseDouble("+2,5", *ru), 2.5);
    EXPECT_EQ(ParseDouble("2,5e-1", *ru), 0.25);
    // Digits may be absent on one side of the separator, here and in "5,", but not on both: a lone
    // "," is among the refused texts.
    EXPECT_EQ(ParseDouble(",5", *ru), 0.5);
    EXPECT_EQ(ParseDouble("5,", *ru), 5.0);
    EXPECT_EQ(ParseDouble("2.5", *iv), 2.5);
    // Grouping, outer blanks, a second separator, hexadecimal, doubled signs and an exponent
    // without digits are refused. So are "inf", "nan" and "Infinity", because the words of other
    // notations are not this culture's symbols.
    const char* refusedInRussian[] = {"2.5",      "",           ",",    "-",    "1E",   "1E+",
                                      "2,5,1",    "1\u00A0000", " 2,5", "2,5 ", "inf",  "nan",
                                      "Infinity", "0x10",       "--1",  "+-1",  "1e+-2"};
    for (const char* text : refusedInRussian) EXPECT_FALSE(ParseDouble(text, *ru)) << text;
    EXPECT_FALSE(ParseDouble("2,5", *iv));
    // The sign for infinity belongs to the English and Russian formats; the invariant one knows
    // the word.
    EXPECT_FALSE(ParseDouble("\u221E", *iv));
    EXPECT_EQ(ParseDouble("\u221E", *English()), Inf);
}

TEST(CultureNumberText, IntegersUseTheNegativeSign) {
    NumberSymbols tilde;
    tilde.NegativeSign = "~";
    const NumberFormatInfo custom(tilde);
    EXPECT_EQ(FormatInt(-2, *Russian()), "-2");
    EXPECT_EQ(FormatInt(1234567, *Russian()), "1234567");
    EXPECT_EQ(FormatInt(-2, custom), "~2");
    // The magnitude is one above the largest int64, so it cannot be had by negating the value in
    // that type.
    EXPECT_EQ(FormatInt(std::numeric_limits<std::int64_t>::min(), custom), "~9223372036854775808");
    // The custom sign replaces the minus in the exponent too, not just the one in front.
    EXPECT_EQ(FormatDouble(-2.5e-7, custom), "~2.5E~07");
    EXPECT_EQ(ParseDouble("~2.5E~07", custom), -2.5e-7);
    EXPECT_EQ(ParseInt64("~9223372036854775808", custom), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseInt32("+17", custom), 17);
    // With "~" as the negative sign, "-" has no meaning left and the text is refused.
    EXPECT_FALSE(ParseInt32("-17", custom));
    // One above the largest int32: the result is empty, not a wrapped number. With a minus in
    // front the same digits are the smallest int32 and are accepted below.
    EXPECT_FALSE(ParseInt32("2147483648", custom));
    EXPECT_EQ(ParseInt32("-2147483648", *Russian()), std::numeric_limits<std::int32_t>::min());
    const char* refused[] = {"", "-", "+", "1,0", "1 ", "0x1", "--1", "9223372036854775808"};
    for (const char* text : refused) EXPECT_FALSE(ParseInt64(text, *Russian())) << text;
}

TEST(CurrentCulture, IsInvariantUntilSetAndScopedPerThread) {
    // Holds only if earlier tests on this thread put their culture back, which is why the tests
    // change it through scopes.
    EXPECT_EQ(CultureInfo::CurrentCulture(), CultureInfo::InvariantCulture());
    EXPECT_EQ(CultureInfo::CurrentUICulture(), CultureInfo::InvariantCulture());
    EXPECT_EQ(FormatDouble(2.5, Silent()), "2.5");
    {
        CurrentCultureScope scope(Russian());
        EXPECT_EQ(CultureInfo::CurrentCulture(), Russian());
        // A provider without a number format falls back to the current culture.
        EXPECT_EQ(FormatDouble(2.5, Silent()), "2,5");
        EXPECT_EQ(NumberFormatInfo::CurrentInfo()->NumberDecimalSeparator(), ",");
        EXPECT_EQ(ParseDouble("2,5", Silent()), 2.5);
        // The culture of the provider wins over the current one.
        EXPECT_EQ(FormatDouble(2.5, *CultureInfo::InvariantCulture()), "2.5");
        {
            CurrentCultureScope inner(English());
            EXPECT_EQ(FormatDouble(2.5, Silent()), "2.5");
        }
        // The inner scope gives back the culture it found, not the invariant one.
        EXPECT_EQ(CultureInfo::CurrentCulture(), Russian());
        // Another thread keeps its own current culture.
        std::string other;
        // The new thread starts from the invariant culture, not from its creator's. The join comes
        // before other is read, so the two threads do not race, and the English culture set inside
        // must not reach this thread.
        std::thread([&] {
            other = FormatDouble(2.5, Silent());
            CultureInfo::SetCurrentCulture(English());
        }).join();
        EXPECT_EQ(other, "2.5");
        EXPECT_EQ(CultureInfo::CurrentCulture(), Russian());
        // The user-interface culture is set apart from the current one.
        EXPECT_EQ(CultureInfo::CurrentUICulture(), CultureInfo::InvariantCulture());
        // Declared after scope in the same block, so it is undone first; the checks below the
        // block see both cultures restored.
        CurrentUICultureScope ui(CultureInfo::GetCultureInfo("ru"));
        EXPECT_EQ(CultureInfo::CurrentUICulture()->TwoLetterISOLanguageName(), "ru");
    }
    EXPECT_EQ(CultureInfo::CurrentCulture(), CultureInfo::InvariantCulture());
    EXPECT_EQ(CultureInfo::CurrentUICulture(), CultureInfo::InvariantCulture());
    EXPECT_THROW(CultureInfo::SetCurrentCulture(nullptr), ArgumentNullException);
    // A constructor that throws gets no destructor call, so it must refuse null before it touches
    // the current culture. The last check confirms that nothing changed.
    EXPECT_THROW(CurrentCultureScope(nullptr), ArgumentNullException);
    EXPECT_EQ(CultureInfo::CurrentCulture(), CultureInfo::InvariantCulture());
}

TEST(CurrentCulture, CustomCultureStaysAliveWhileCurrent) {
    NumberSymbols s;
    s.NumberDecimalSeparator = "'";
    // Lives outside the block so that it outlasts the scope and the culture set there.
    std::shared_ptr<const NumberFormatInfo> format;
    {
        // The test keeps no pointer to this culture, so nothing but the current-culture machinery
        // owns it while the block runs.
        CurrentCultureScope scope(
            std::make_shared<const CultureInfo>("x-custom", "xx", NumberFormatInfo(s)));
        EXPECT_EQ(FormatDouble(2.5, Silent()), "2'5");
        // Comes back as a shared pointer; a plain reference into the culture would dangle after
        // the block.
        format = NumberFormatInfo::CurrentInfo();
    }
    // The format taken while the culture was current keeps it alive.
    EXPECT_EQ(FormatDouble(2.5, *format), "2'5");
    EXPECT_EQ(FormatDouble(2.5, Silent()), "2.5");
}
