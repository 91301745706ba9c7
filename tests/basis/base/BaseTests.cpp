/*
 * Checks the error types, the number conversions and the number texts of the base library, mostly
 * at the edges where plain C++ arithmetic would be undefined or a format switches. The tests are
 * independent and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

using namespace Corvanta::Base;

TEST(Errors, AssertionCarriesTheConditionText) {
    int x = 1;
    try {
        CORVANTA_ASSERT(x == 2);
        // Reached only if the assertion did not throw.
        FAIL();
    } catch (const AssertionException& e) {
        EXPECT_STREQ(e.what(), "x == 2");
    }
    EXPECT_NO_THROW(CORVANTA_ASSERT(x == 1));
}

TEST(Errors, DefaultTextsAndHierarchy) {
    EXPECT_STREQ(XmlException().what(), "Invalid input data");
    EXPECT_STREQ(IndexOutOfRangeException().what(), "Index was outside the bounds of the array.");
    FormatException f("Invalid symbol", 3);
    EXPECT_EQ(f.Position(), 3);
    EXPECT_THROW(throw ArgumentNullException(), ArgumentException);
    EXPECT_THROW(throw NotSupportedException(), Exception);
}

TEST(Convert, SaturatingConversionIsDefinedEverywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN becomes 0, values out of range stop at the nearest limit, and fractions are cut toward
    // zero. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int.
    struct Case { double in; std::int32_t out; } cases[] = {
        {nan, 0}, {inf, 2147483647}, {-inf, -2147483647 - 1}, {2147483648.0, 2147483647},
        {-2147483649.0, -2147483647 - 1}, {-2147483648.0, -2147483647 - 1}, {3.9, 3}, {-3.9, -3}};
    for (auto c : cases) EXPECT_EQ(ToInt32Saturating(c.in), c.out) << c.in;
    EXPECT_THROW(ToInt32Checked(nan), OverflowException);
    // 2 to the power of 40 is far beyond 32 bits; the checked form throws where the saturating one
    // would clamp.
    EXPECT_THROW(ToInt32Checked(std::int64_t{1} << 40), OverflowException);
    EXPECT_EQ(ToInt32Checked(-7.5), -7);
}

TEST(Convert, RoundHalfEvenAndWrappingArithmetic) {
    // A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfEven(-0.4), -0.0);
    EXPECT_EQ(RoundHalfEven(1.6), 2.0);
    const std::int32_t mn = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(WrapAdd(2147483647, 1), mn);
    // The true quotient, 2147483648, does not fit, so the result wraps back to the minimum and the
    // remainder is 0.
    EXPECT_EQ(CheckedDiv(mn, -1), mn);
    EXPECT_EQ(CheckedRem(mn, -1), 0);
    EXPECT_THROW(CheckedDiv(1, 0), Exception);
}

TEST(NumberText, RoundTripsInTheInvariantForm) {
    // The two text forms differ only for the infinities. Exponents begin at 1E+15 and 1E-05, while
    // fifteen digits and 0.0001 are still written out.
    struct Case { double in; const char* text; const char* xml; } cases[] = {
        {0.1, "0.1", "0.1"}, {10.2, "10.2", "10.2"}, {1e20, "1E+20", "1E+20"}, {-2.5e-7, "-2.5E-07", "-2.5E-07"},
        {0.0001, "0.0001", "0.0001"}, {1e-5, "1E-05", "1E-05"}, {1e15, "1E+15", "1E+15"},
        {123456789012345.0, "123456789012345", "123456789012345"}, {-0.0, "-0", "-0"}, {2.0, "2", "2"},
        {1.5e300, "1.5E+300", "1.5E+300"}, {5e-324, "5E-324", "5E-324"},
        {std::numeric_limits<double>::infinity(), "Infinity", "INF"},
        {-std::numeric_limits<double>::infinity(), "-Infinity", "-INF"}};
    for (auto c : cases) {
        EXPECT_EQ(FormatDouble(c.in), c.text);
        EXPECT_EQ(FormatXmlDouble(c.in), c.xml);
        // The parser accepts both forms, whichever formatter wrote the text.
        EXPECT_EQ(ParseDouble(c.text), c.in);
        EXPECT_EQ(ParseDouble(c.xml), c.in);
    }
    EXPECT_EQ(FormatDoubleExponent(5e14), "5E+14");
    EXPECT_EQ(FormatDoubleExponent(0.25), "2.5E-01");
    // NaN is not equal to itself, so it cannot be tested by comparison like the cases above.
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    EXPECT_FALSE(ParseDouble("1,5"));
    EXPECT_FALSE(ParseDouble(""));
    EXPECT_FALSE(ParseDouble("2x"));
    EXPECT_EQ(ParseInt32("-12"), -12);
    // 4294967296 is 2 to the power of 32, and it is refused instead of wrapping to 0.
    EXPECT_FALSE(ParseInt32("4294967296"));
}
