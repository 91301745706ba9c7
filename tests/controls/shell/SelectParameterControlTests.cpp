/*
 * Checks how numbers are written to and read from text boxes, and the parameter dialog that holds
 * such boxes. The number functions are tested with tables of cases and with a round trip from
 * value to text and back. The dialog offers its radio buttons as numbers, keeps the seed box in
 * step with the chosen generator and reports its buttons as signals.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basis/base/Errors.h"
#include "controls/shell/SelectParameterControl.h"
#include "controls/shell/SpecsNumberText.h"
#include "support/StringTableCheck.h"

namespace Corvanta::Shell {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A whole number within the 32-bit integer range gets two decimals, and other finite values get a
// short general form. The border is exact: 2147483647 gives "2147483647.00", while 2147483648
// gives "2147483648".
TEST(SpecsNumberText, Writes) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.00"},           {10, "10.00"},          {-3, "-3.00"},
        {2147483647, "2147483647.00"}, {-2147483648.0, "-2147483648.00"},
        {2147483648.0, "2147483648"},  {0.25, "0.25"}, {0.1, "0.1"},
        {1e20, "1E+20"},       {kInf, "infinity"},     {-kInf, "-infinity"},
        {std::nan(""), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTimeText(c.value), c.text) << c.value;
}

TEST(SpecsNumberText, Reads) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"-3.00", -3},      {"2147483648", 2147483648.0}, {"0.1", 0.1},
        {" 1e3 ", 1000},    {"+2.5E-1", 0.25},            {".5", 0.5},
        {"1,000", 1000},    {"12,345.5", 12345.5},        {"1,234,567", 1234567},
        {"infinity", kInf}, {"-infinity", -kInf},         {"1e-400", 0},
    };
    // Underflow is not an error: "1e-400" is too small for a double and reads as 0, while "1e400"
    // in the next test throws.
    for (const auto& c : cases) EXPECT_EQ(ParseTimeText(c.text), c.value) << c.text;
    // NaN is unequal even to itself, so it cannot be a row of the table and needs isnan.
    EXPECT_TRUE(std::isnan(ParseTimeText("nan")));
    // The comparison is exact: the text written for 0.1 must read back as the very same double.
    for (double v : {0.0, 10.0, 0.25, 0.1, 2147483648.0, kInf, -kInf, 1e-300})
        EXPECT_EQ(ParseTimeText(FormatTimeText(v)), v) << v;
}

// Spaces around digits are accepted, as in " 1e3 ", but not around the word infinity, and the
// special words must be in lower case. "1234,567" fails because its first group has four digits,
// "1.000,5" because a comma follows the decimal point.
TEST(SpecsNumberText, RejectsWhatIsNotAWholeNumberText) {
    // "0,25" would otherwise read as 25: a group needs three digits.
    for (const char* bad : {"", "  ", "0,25", "1,00", "1234,567", ",5", "1,", "1.000,5", "abc", "1e",
                            "Infinity", "NaN", " infinity", "1 2", "--1", "0x10"})
        EXPECT_THROW(ParseTimeText(bad), Base::FormatException) << '"' << bad << '"';
    // A well-formed number that is too large has its own exception type, so callers can tell it
    // from bad text.
    EXPECT_THROW(ParseTimeText("1e400"), Base::OverflowException);
}

// Integers allow outer spaces and a sign, but no decimals and no group commas, although times
// accept "1,000".
TEST(SpecsNumberText, IntegersOfTheSeedAndTheRunCount) {
    EXPECT_EQ(ParseIntegerText(" 42 "), 42);
    EXPECT_EQ(ParseIntegerText("-7"), -7);
    EXPECT_EQ(ParseIntegerText("+2147483647"), 2147483647);
    EXPECT_EQ(ParseIntegerText("-2147483648"), std::numeric_limits<std::int32_t>::min());
    // A box's text is never absent: an empty run count is a format error.
    for (const char* bad : {"", " ", "1.5", "1,000", "x", "+"})
        EXPECT_THROW(ParseIntegerText(bad), Base::FormatException) << '"' << bad << '"';
    // The first two are one step beyond the 32-bit limits. The last does not fit in 64 bits
    // either, so the parser must not wrap around on the way.
    for (const char* big : {"2147483648", "-2147483649", "99999999999999999999"})
        EXPECT_THROW(ParseIntegerText(big), Base::OverflowException) << big;
    EXPECT_EQ(FormatIntegerText(-5), "-5");
}

TEST(SelectParameterControl, ANewDialog) {
    SelectParameterControl dialog;
    // 2 is the RungeKutta4 button, as the next test shows.
    EXPECT_EQ(dialog.Method(), 2);
    EXPECT_EQ(dialog.Randomness(), 0);
    EXPECT_FALSE(dialog.RandomSeedBox()->isEnabled());
    EXPECT_TRUE(dialog.StartTimeBox()->text().isEmpty());
}

TEST(SelectParameterControl, ChoicesAsNumbers) {
    SelectParameterControl dialog;
    dialog.SetMethod(0);
    EXPECT_TRUE(dialog.EulerButton()->isChecked());
    EXPECT_EQ(dialog.Method(), 0);
    dialog.SetMethod(1);
    EXPECT_EQ(dialog.Method(), 1);
    // The buttons exclude each other: choosing 1 has unchecked the one for 0.
    EXPECT_FALSE(dialog.EulerButton()->isChecked());
    // A number without a button selects the last choice. Reading back gives that button's number,
    // so 7 comes back as 2, and below -1 comes back as 2 for the randomness.
    dialog.SetMethod(7);
    EXPECT_TRUE(dialog.RungeKutta4Button()->isChecked());
    EXPECT_EQ(dialog.Method(), 2);

    dialog.SetRandomness(-1);
    EXPECT_TRUE(dialog.StrongButton()->isChecked());
    EXPECT_EQ(dialog.Randomness(), 2);
}

TEST(SelectParameterControl, TheSeedBoxFollowsTheSeededGenerator) {
    SelectParameterControl dialog;
    dialog.RandomSeedBox()->setText("123");
    dialog.SetRandomness(1);
    EXPECT_TRUE(dialog.RandomSeedBox()->isEnabled());
    dialog.SetRandomness(0);
    EXPECT_FALSE(dialog.RandomSeedBox()->isEnabled());
    // Switching the generator changes just the enabled state; a seed entered earlier survives
    // while the box is disabled.
    EXPECT_EQ(dialog.RandomSeedBox()->text(), "123");
    // A click does not pass through SetRandomness, so the box has to follow the button's state
    // rather than the setter.
    dialog.SimpleWithSeedButton()->click();  // by the user
    EXPECT_TRUE(dialog.RandomSeedBox()->isEnabled());
    dialog.StrongButton()->click();
    EXPECT_FALSE(dialog.RandomSeedBox()->isEnabled());
}

TEST(SelectParameterControl, ShowsTheProjectsTimesAndReportsItsButtons) {
    SelectParameterControl dialog;
    // The caller does the formatting, and the boxes show the text as given: 0 becomes "0.00", and
    // 0.25 stays "0.25".
    dialog.StartTimeBox()->setText(QString::fromStdString(FormatTimeText(0)));
    dialog.StopTimeBox()->setText(QString::fromStdString(FormatTimeText(10)));
    dialog.DTimeBox()->setText(QString::fromStdString(FormatTimeText(0.25)));
    EXPECT_EQ(dialog.StartTimeBox()->text(), "0.00");
    EXPECT_EQ(dialog.StopTimeBox()->text(), "10.00");
    EXPECT_EQ(dialog.DTimeBox()->text(), "0.25");
    int ok = 0, cancel = 0;
    QObject::connect(&dialog, &SelectParameterControl::OKClick, [&] { ++ok; });
    QObject::connect(&dialog, &SelectParameterControl::CancelClick, [&] { ++cancel; });
    dialog.OkButton()->click();
    dialog.CancelButton()->click();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
}

TEST(SelectParameterControl, RussianTextsAndCompleteTable) {
    Base::CurrentUICultureScope ru(Base::CultureInfo::GetCultureInfo("ru-RU"));
    SelectParameterControl dialog;
    EXPECT_EQ(dialog.CancelButton()->text(), "Отмена");
    EXPECT_EQ(dialog.EulerButton()->text(), "Метода Эйлера");
    EXPECT_TRUE(::TestSupport::IsComplete(
        SelectParameterControl::Texts(),
        {"initialConditionText", "startTimeText", "stopTimeText", "dTimeText", "integrationMethodText",
         "eulerMethodText", "rungeKutta2Text", "rungeKutta4Text", "randomText", "strongRndText",
         "simpleRndText", "simpleRndWithSeedText", "monteCarloText", "runCountText", "okText",
         "cancelText"}));
}

}  // namespace
}  // namespace Corvanta::Shell
