/*
 * Pins the arithmetic that turns levels, coordinates and colour parts into the exact numbers used
 * in drawing: Z indices, positions on a grid of 5, and channel bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "diagrams/rendering/Layering.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Controls {
namespace {

TEST(RenderingZOrderTest, ZIndexIsTenLevelsPlusTheLayer) {
    using RenderingZOrderModule::ZIndex;
    // Level 2 with layer 6 gives 26. A negative level works the same way: -10 + 1 = -9, still
    // below level 0.
    EXPECT_EQ(ZIndex(2, RenderingZOrder::SelectionZOrder), 26);
    EXPECT_EQ(ZIndex(0, RenderingZOrder::BasicZOrder), 0);
    EXPECT_EQ(ZIndex(3, RenderingZOrder::ForegroundZOrder2), 35);
    EXPECT_EQ(ZIndex(1, RenderingZOrder::SelectionZOrder2), 17);
    EXPECT_EQ(ZIndex(-1, RenderingZOrder::BasicZOrder2), -9);
}

TEST(StepperTest, StepDiscreteRoundsToTheFiveGridHalvesToEven) {
    struct Case {
        double x, expected;
    } cases[] = {
        {12.5, 10}, {17.5, 20}, {-7.5, -10}, {-12.5, -10}, {7.5, 10}, {2.4, 0},
        {2.6, 5},   {0, 0},     {103, 105},  {-103, -105}, {1e6 + 2.5, 1e6},
    };
    // 12.5 / 5 = 2.5 goes to the even 2 and gives 10, while 17.5 / 5 = 3.5 goes to 4 and gives 20.
    for (const auto& c : cases) EXPECT_EQ(Stepper::StepDiscrete(c.x), c.expected) << c.x;
}

// -0.0 equals 0.0, so a comparison would miss the sign; signbit sees it.
TEST(StepperTest, ASnappedZeroHasNoSign) {
    // Written to files, -0 would read "-0".
    for (double x : {-0.0, -1.0, -2.5, -0.1})
        EXPECT_FALSE(std::signbit(Stepper::StepDiscrete(x))) << x;
    EXPECT_TRUE(std::isnan(Stepper::StepDiscrete(std::numeric_limits<double>::quiet_NaN())));
}

TEST(StepperTest, StepKeepsTheCoordinateWhileAltIsHeld) {
    PointerEvent alt;
    // Alt counts with Shift held too, so modifiers are tested as flags.
    alt.Modifiers = ModifierKeys::Alt | ModifierKeys::Shift;
    PointerEvent plain;
    plain.Modifiers = ModifierKeys::Shift | ModifierKeys::Control;
    EXPECT_EQ(Stepper::Step(12.5, alt), 12.5);
    EXPECT_EQ(Stepper::Step(12.5, plain), 10);
}

TEST(ColorModuleTest, ChannelsRoundHalfUpAndClamp) {
    struct Case {
        double c;
        int expected;
    } cases[] = {
        {0.5, 128}, {1, 255},  {-0.2, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {1.3, 255}, {0, 0},    {211.0 / 255, 211}, {-1e300, 0}, {1e300, 255},
        {std::numeric_limits<double>::infinity(), 255},
    };
    // 0.5 * 255 = 127.5 goes up to 128. Huge values need clamping before the conversion to an
    // integer, which is undefined out of range.
    for (const auto& c : cases) EXPECT_EQ(ColorModule::ToChannel(c.c), c.expected) << c.c;
}

TEST(ColorModuleTest, ToUiColorKeepsEachChannelInItsPlace) {
    UiColor c = ColorModule::toUiColor(Primitives::Color(1, 0.5, 0, 0.2));
    // Color takes alpha last, FromArgb first: 0.2 * 255 = 51, or 0x33, lands in the top byte.
    EXPECT_EQ(c, UiColor::FromArgb(51, 255, 128, 0));
    EXPECT_EQ(c.Argb(), 0x33FF8000u);
    EXPECT_EQ(ColorModule::toUiColor(*Primitives::ColorModule::Black()).Argb(), 0xFF000000u);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
