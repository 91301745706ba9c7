/*
 * Checks XmlConvert in both directions: numbers and booleans written as text, and text read back
 * into values. Tables of rows drive loops that stream the text into the failure message, so a
 * failing row names itself. Malformed text is expected as FormatException, an integer outside its
 * type as OverflowException, while a double beyond the range becomes an infinity or zero instead
 * of an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basis/base/Errors.h"
#include "basis/xml/XmlConvert.h"

namespace Corvanta::Xml {
namespace {

using Base::FormatException;
using Base::OverflowException;

TEST(XmlConvertTest, DoublesWriteTheSchemaForm) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"},     {100, "100"},      {0.1, "0.1"},   {1e20, "1E+20"},
                 {-0.0, "-0"},     {inf, "INF"},      {-inf, "-INF"}, {std::nan(""), "NaN"},
                 {-2.25, "-2.25"}, {1e-300, "1E-300"}};
    for (const auto& c : cases) EXPECT_EQ(XmlConvert::ToString(c.value), c.text) << c.text;
    // The float overload has to work from the float itself: 0.1f widened to double is about
    // 0.10000000149, and those extra digits would appear in the text.
    EXPECT_EQ(XmlConvert::ToString(0.1f), "0.1");
    EXPECT_EQ(XmlConvert::ToString(12.5f), "12.5");
    EXPECT_EQ(XmlConvert::ToString(std::int32_t{-7}), "-7");
    // This is 2^53 + 1, which a double cannot hold; a detour through double would print
    // 9007199254740992.
    EXPECT_EQ(XmlConvert::ToString(std::int64_t{9007199254740993}), "9007199254740993");
    EXPECT_EQ(XmlConvert::ToString(true), "true");
    EXPECT_EQ(XmlConvert::ToString(false), "false");
}

TEST(XmlConvertTest, DoublesReadTheSchemaFormWithSurroundingSpace) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1.5", 1.5},
                 {" \t1.5\r\n", 1.5},
                 {"+2", 2},
                 {"-3.25", -3.25},
                 {"1E+20", 1e20},
                 {"1e-7", 1e-7},
                 {".5", 0.5},
                 {"5.", 5},
                 {"1e400", std::numeric_limits<double>::infinity()},
                 {"-1e400", -std::numeric_limits<double>::infinity()},
                 {"1e-400", 0},
                 {"INF", std::numeric_limits<double>::infinity()},
                 {" -INF ", -std::numeric_limits<double>::infinity()}};
    for (const auto& c : cases) EXPECT_EQ(XmlConvert::ToDouble(c.text), c.value) << c.text;
    // NaN compares unequal to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(XmlConvert::ToDouble("NaN")));
    // -0 equals 0 under EXPECT_EQ, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(XmlConvert::ToDouble("-0")));
    EXPECT_FLOAT_EQ(XmlConvert::ToSingle("0.1"), 0.1f);
    // Some of these, such as "inf", "nan" and "0x10", are accepted by C's strtod, so a plain call
    // to it would not keep these rules.
    for (const char* bad :
         {"", " ", "abc", "1,5", "inf", "nan", "1e", "--1", "1.5x", "0x10", "1 2", "E5"})
        EXPECT_THROW(XmlConvert::ToDouble(bad), FormatException) << bad;
}

TEST(XmlConvertTest, IntegersAndBooleans) {
    EXPECT_EQ(XmlConvert::ToInt32(" 7 "), 7);
    EXPECT_EQ(XmlConvert::ToInt32("+7"), 7);
    // The magnitude 2147483648 is one above the largest int32, so the sign has to count before the
    // range is judged.
    EXPECT_EQ(XmlConvert::ToInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(XmlConvert::ToInt64("-9223372036854775808"),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(XmlConvert::ToInt32("2147483648"), OverflowException);
    EXPECT_THROW(XmlConvert::ToInt64("9223372036854775808"), OverflowException);
    for (const char* bad : {"", "x", "1.0", "1e3", "+", "- 1", "1_000"}) {
        EXPECT_THROW(XmlConvert::ToInt32(bad), FormatException) << bad;
        EXPECT_THROW(XmlConvert::ToInt64(bad), FormatException) << bad;
    }
    EXPECT_TRUE(XmlConvert::ToBoolean("true"));
    EXPECT_TRUE(XmlConvert::ToBoolean(" 1\n"));
    EXPECT_FALSE(XmlConvert::ToBoolean("false"));
    EXPECT_FALSE(XmlConvert::ToBoolean("0"));
    // The words are case-sensitive and the only digits accepted are 0 and 1.
    for (const char* bad : {"True", "yes", "", "2"})
        EXPECT_THROW(XmlConvert::ToBoolean(bad), FormatException) << bad;
}

}  // namespace
}  // namespace Corvanta::Xml
