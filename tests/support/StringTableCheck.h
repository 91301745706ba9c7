#pragma once
// The completeness check of a string table:
//     EXPECT_TRUE(TestSupport::IsComplete(MessageControl::Texts(), {"okText"}));
// passes when every key has a non-empty English and Russian text and every
// key named (those the class reads) is in the table; else it lists each gap.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "basis/base/StringTable.h"

namespace TestSupport {

inline ::testing::AssertionResult IsComplete(const Corvanta::Base::StringTable& table,
                                             std::initializer_list<std::string_view> keys = {}) {
    std::string gaps;
    for (const auto& [key, texts] : table.Entries()) {
        if (texts.English.empty()) gaps += "\n  \"" + key + "\" has no English text";
        if (texts.Russian.empty()) gaps += "\n  \"" + key + "\" has no Russian text";
    }
    for (std::string_view key : keys)
        if (!table.Contains(key)) gaps += "\n  \"" + std::string(key) + "\" is missing";
    if (table.Entries().empty() && keys.size() == 0) gaps += "\n  the table is empty";
    if (gaps.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "string table \"" << table.Name() << "\":" << gaps;
}

}  // namespace TestSupport
