/*
 * Checks the two ways of reading a table of points: Lookup, which interpolates linearly between
 * neighbours, and LookupStepwise, which holds the value of the point to the left. A parameterised
 * suite feeds both with the same points and the same x. The separate tests then cover construction
 * from parallel arrays and tables that are empty or out of order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Table.h"

namespace {

using Simulation::Zelmora::Table;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct LookupCase {
    std::string name;
    std::vector<Table::PointXY> points;
    double x;
    double lookup;
    double stepwise;
};

class TableLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(TableLookupTest, InterpolatesAndSteps) {
    const auto& c = GetParam();
    const Table table(c.points);
    EXPECT_DOUBLE_EQ(table.Lookup(c.x), c.lookup);
    EXPECT_DOUBLE_EQ(table.LookupStepwise(c.x), c.stepwise);
}

// A table ends flat on both sides: Line gives 0 at x = -1 and 100 at x = 20, with no
// extrapolation.
const std::vector<Table::PointXY> Line = {{0, 0}, {10, 100}};
const std::vector<Table::PointXY> Peak = {{0, 0}, {1, 10}, {2, 0}};
// Two points share x = 1, which makes a vertical jump. At exactly 1 the later point wins and gives
// 10, while 0.999999 still gives 0.
const std::vector<Table::PointXY> Step = {{0, 0}, {1, 0}, {1, 10}, {2, 10}};
const std::vector<Table::PointXY> Single = {{3, 7}};
const std::vector<Table::PointXY> Five = {{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}};

// Worked case: Five at 1.5 lies between (1, 1) and (2, 4), so Lookup gives 1 + 0.5 * 3 = 2.5 and
// LookupStepwise gives 1. The lambda turns the name of a case into part of the test name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableLookupTest,
    ::testing::Values(
        LookupCase{"LineMiddle", Line, 5, 50, 0}, LookupCase{"LineBelow", Line, -1, 0, 0},
        LookupCase{"LineAtLast", Line, 10, 100, 100}, LookupCase{"LineAbove", Line, 20, 100, 100},
        LookupCase{"LineAtFirst", Line, 0, 0, 0}, LookupCase{"PeakFalling", Peak, 1.5, 5, 10},
        LookupCase{"PeakRising", Peak, 0.25, 2.5, 0}, LookupCase{"PeakAtTop", Peak, 1, 10, 10},
        LookupCase{"StepAtJump", Step, 1, 10, 10},
        LookupCase{"StepJustBelow", Step, 0.999999, 0, 0},
        LookupCase{"StepAfter", Step, 1.5, 10, 10}, LookupCase{"SingleBelow", Single, -100, 7, 7},
        LookupCase{"SingleAt", Single, 3, 7, 7}, LookupCase{"SingleAbove", Single, 100, 7, 7},
        LookupCase{"FiveEachSegment1", Five, 0.5, 0.5, 0},
        LookupCase{"FiveEachSegment2", Five, 1.5, 2.5, 1},
        LookupCase{"FiveEachSegment3", Five, 2.5, 6.5, 4},
        LookupCase{"FiveEachSegment4", Five, 3.5, 12.5, 9},
        LookupCase{"FiveAtInnerPoint", Five, 2, 4, 4},
        LookupCase{"NaNGivesFirst", Peak, NaN, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(TableTest, ParallelArraysPairUp) {
    const std::vector<double> xs = {0, 1, 2};
    const std::vector<double> ys = {0, 10, 0};
    const Table table(xs, ys);
    EXPECT_DOUBLE_EQ(table.Lookup(1.5), 5);
    EXPECT_DOUBLE_EQ(table.LookupStepwise(1.5), 10);
}

TEST(TableTest, ParallelArraysOfDifferentLengthsAreRefused) {
    const std::vector<double> xs = {0, 1, 2};
    const std::vector<double> ys = {0, 10};
    EXPECT_THROW(Table(xs, ys), Corvanta::Base::ArgumentException);
}

TEST(TableTest, EmptyTableFailsEveryLookup) {
    const Table table(std::vector<Table::PointXY>{});
    // NaN fails here too, although it yields the first value in a table that has points.
    for (double x : {0.0, -1.0, NaN}) {
        try {
            table.Lookup(x);
            FAIL() << "Lookup of an empty table succeeded";
        } catch (const Corvanta::Base::Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid index.");
        }
        try {
            table.LookupStepwise(x);
            FAIL() << "LookupStepwise of an empty table succeeded";
        } catch (const Corvanta::Base::Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid index.");
        }
    }
}

TEST(TableTest, UnorderedTableGivesAResultWithoutError) {
    // Nothing checks the order; the search simply runs on.
    const Table table(std::vector<Table::PointXY>{{5, 50}, {0, 0}, {10, 100}});
    // Only the absence of an exception is fixed; the values returned are left open.
    EXPECT_NO_THROW(table.Lookup(3));
    EXPECT_NO_THROW(table.LookupStepwise(3));
}

}  // namespace
