/*
 * Pins down the text, equality and hash of the parameter value, which holds a double, an integer
 * or a boolean. The texts are compared exactly, and the equality cases concentrate on doubles
 * whose bit patterns and values disagree.
 */
#include <gtest/gtest.h>

#include <limits>

#include "basis/base/Errors.h"
#include "lang/computations/CompParameter.h"

namespace Corvanta::Lang::Computations {
namespace {

TEST(CompParameterTest, DoubleTexts) {
    // Whole values up to 2147483647 show two decimals, while the larger 3e9 shows none and 1e15
    // turns to exponent form. A fraction such as 2.5 is not padded to two places.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.0, "3.00"},
        {-3.0, "-3.00"},
        {10.0, "10.00"},
        {2.5, "2.5"},
        {0.02, "0.02"},
        {3e9, "3000000000"},
        {1e10, "10000000000"},
        {1e15, "1E+15"},
        {2147483647.0, "2147483647.00"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "infinity"},
        {-std::numeric_limits<double>::infinity(), "- infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CompParameter::FromDouble(c.value).ToString(), c.text);
    }
}

TEST(CompParameterTest, OtherTextsAndAbsentValues) {
    EXPECT_EQ(CompParameter::FromInt(-7).ToString(), "-7");
    EXPECT_EQ(CompParameter::FromBoolean(true).ToString(), "true");
    EXPECT_EQ(CompParameter::FromBoolean(false).ToBooleanString(), "false");
    // Each typed text method accepts just its own kind and throws for another instead of
    // converting.
    EXPECT_THROW(CompParameter::FromInt(1).ToDoubleString(), Base::InvalidOperationException);
    EXPECT_THROW(CompParameter::FromDouble(1).ToIntString(), Base::InvalidOperationException);
    EXPECT_THROW(CompParameter::FromDouble(1).ToBooleanString(), Base::InvalidOperationException);
}

TEST(CompParameterTest, Equality) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CompParameter::FromDouble(nan), CompParameter::FromDouble(nan));
    // Equal parameters need equal hashes, yet nan and -nan differ in their sign bit, as do 0.0 and
    // -0.0 below. Hashing the raw bits would break both pairs.
    EXPECT_EQ(CompParameter::FromDouble(nan).GetHashCode(),
              CompParameter::FromDouble(-nan).GetHashCode());
    // The kind is part of equality, so a double 1.0 differs from an integer 1.
    EXPECT_NE(CompParameter::FromDouble(1.0), CompParameter::FromInt(1));
    EXPECT_NE(CompParameter::FromInt(1), CompParameter::FromBoolean(true));
    EXPECT_EQ(CompParameter::FromDouble(0.0), CompParameter::FromDouble(-0.0));
    EXPECT_EQ(CompParameter::FromDouble(0.0).GetHashCode(),
              CompParameter::FromDouble(-0.0).GetHashCode());
    EXPECT_EQ(CompParameter::FromInt(5).GetHashCode(), 5);
    EXPECT_EQ(CompParameter::FromBoolean(true).GetHashCode(), 1);
    std::optional<CompParameter> none;
    EXPECT_EQ(none, std::optional<CompParameter>());
    EXPECT_NE(none, std::optional<CompParameter>(CompParameter::FromInt(0)));
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
