#pragma once
// A picture as the project file holds it: its encoded bytes (PNG, BMP and so
// on, kept as they are and handed out again for writing).  Pictures are
// shared objects compared by identity, so they travel as ImagePtr.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvanta::Environments {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

class Image {
public:
    explicit Image(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Bytes() const noexcept { return bytes_; }

    // The file's Base64 text of the bytes, and back; a malformed text raises
    // FormatException.
    std::string ToBase64() const;
    static ImagePtr FromBase64(std::string_view text);

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Corvanta::Environments
