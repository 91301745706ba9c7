/*
 * Checks the conversion between ResultTaskMode values and their text in both directions, and that
 * a refused input raises an argument exception whose message carries that input.
 */
#include <gtest/gtest.h>

#include "basis/base/Errors.h"
#include "basis/results/ResultTaskMode.h"

namespace Corvanta::Results {
namespace {

TEST(ResultTaskModeConverter, MembersRoundTripAndOthersAreRefusedWithTheirText) {
    EXPECT_EQ(ResultTaskModeConverter::FromString("Batch"), ResultTaskMode::Batch);
    EXPECT_EQ(ResultTaskModeConverter::ToString(ResultTaskMode::Batch), "Batch");
    EXPECT_EQ(ResultTaskModeConverter::FromString("Interactive"), ResultTaskMode::Interactive);
    EXPECT_EQ(ResultTaskModeConverter::ToString(ResultTaskMode::Interactive), "Interactive");
    // The match is exact: neither a different case nor a leading blank is forgiven.
    for (const char* text : {"batch", "", " Batch"}) {
        try {
            ResultTaskModeConverter::FromString(text);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << text;
        } catch (const Base::ArgumentException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid argument: ") + text);
        }
    }
    try {
        // A value without a name is reported by its number.
        ResultTaskModeConverter::ToString(static_cast<ResultTaskMode>(7));
        ADD_FAILURE();
    } catch (const Base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid argument: 7");
    }
}

}  // namespace
}  // namespace Corvanta::Results
