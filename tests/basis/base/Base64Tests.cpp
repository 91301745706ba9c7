// Base64 of embedded binary content.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "basis/base/Base64.h"
#include "basis/base/Errors.h"

namespace Corvanta::Base {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesAndDecodesEveryTailLength) {
    using namespace std::string_literals;
    // The s suffix gives the last case its full four bytes; a plain literal would end at the zero
    // byte.
    const struct {
        std::string plain;
        const char* encoded;
    } cases[] = {{"", ""},         {"M", "TQ=="},         {"Ma", "TWE="},
                 {"Man", "TWFu"},  {"Many", "TWFueQ=="}, {"\xFF\xFE\x00\x80"s, "//4AgA=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(ToBase64String(Bytes(c.plain)), c.encoded) << c.encoded;
        EXPECT_EQ(FromBase64String(c.encoded), Bytes(c.plain)) << c.encoded;
    }
    std::vector<std::uint8_t> all(256);
    // 256 bytes are 85 groups of three and one left over, so the round trip covers every byte
    // value and a padded tail.
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(FromBase64String(ToBase64String(all)), all);
}

TEST(Base64, IgnoresLineBreaksAndRefusesMalformedText) {
    // Whitespace is skipped even inside a group of four.
    EXPECT_EQ(FromBase64String(" TW\r\nFu\tTQ==\n"), Bytes("ManM"));
    // Covers short groups, misplaced or surplus padding, a foreign character, and data after the
    // padding.
    for (const char* bad : {"TWE", "TW=u", "T===", "====", "TW!u", "TWFu=", "TQ==TQ=="})
        EXPECT_THROW(FromBase64String(bad), FormatException) << bad;
}

}  // namespace
}  // namespace Corvanta::Base
