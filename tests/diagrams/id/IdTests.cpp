/*
 * Checks that Id::Gen returns lower-case version 4 GUID text and that its results differ, both for
 * two calls in a row and across threads that run at once.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "diagrams/id/Id.h"

namespace Corvanta::Diagrams {
namespace {

TEST(IdTest, GeneratedIdsAreLowerCaseGuidsAndDiffer) {
    const std::regex form("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$");
    std::string a = Id::Gen();
    std::string b = Id::Gen();
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_TRUE(std::regex_match(b, form)) << b;
    EXPECT_EQ(a[14], '4');  // a random (version 4) GUID
}

TEST(IdTest, IdsFromManyThreadsNeverRepeat) {
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    // Sized before the threads start, so each thread appends to its own inner vector and no lock
    // is needed.
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) made[t].push_back(Id::Gen());
        });
    for (auto& t : threads) t.join();
    std::set<std::string> all;
    for (auto& v : made) all.insert(v.begin(), v.end());
    // A set drops duplicates, so 8000 entries (4 times 2000) mean that no id came twice.
    EXPECT_EQ(all.size(), std::size_t{kThreads * kEach});
}

}  // namespace
}  // namespace Corvanta::Diagrams
