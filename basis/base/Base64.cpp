#include "basis/base/Base64.h"

#include <array>

#include "basis/base/Errors.h"

namespace Corvanta::Base {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each character; -1 for characters outside the alphabet.
constexpr std::array<std::int8_t, 256> MakeValues() {
    std::array<std::int8_t, 256> values{};
    for (auto& v : values) v = -1;
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}
constexpr std::array<std::int8_t, 256> kValues = MakeValues();

[[noreturn]] void Invalid() {
    throw FormatException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
        "than two padding characters, or an illegal character among the padding characters.");
}

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string ToBase64String(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) |
                                std::uint32_t{bytes[i + 2]};
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> FromBase64String(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSkipped(c)) compact += c;
    if (compact.size() % 4 != 0) Invalid();
    std::size_t padding = 0;
    while (padding < compact.size() && padding < 3 && compact[compact.size() - 1 - padding] == '=')
        ++padding;
    if (padding > 2) Invalid();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(compact.size() / 4 * 3);
    const std::size_t digits = compact.size() - padding;
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const std::int8_t v = kValues[static_cast<unsigned char>(compact[i])];
        if (v < 0) Invalid();
        n = (n << 6) | static_cast<std::uint32_t>(v);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(n >> 16));
            bytes.push_back(static_cast<std::uint8_t>(n >> 8));
            bytes.push_back(static_cast<std::uint8_t>(n));
            n = 0;
        }
    }
    // The last group holds two or three digits before its padding.
    if (padding == 2) {
        bytes.push_back(static_cast<std::uint8_t>(n >> 4));
    } else if (padding == 1) {
        bytes.push_back(static_cast<std::uint8_t>(n >> 10));
        bytes.push_back(static_cast<std::uint8_t>(n >> 2));
    }
    return bytes;
}

}  // namespace Corvanta::Base
