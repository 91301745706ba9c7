#pragma once
// The project file on the disk: the project's XML compressed as gzip
// (RFC 1952, deflate at zlib's default level).  The archive knows nothing
// of XML; the file commands put the two together.
//
// Reading is strict: the data must run to the end of its gzip stream and
// its trailer (CRC-32 and length) must match; anything short of that is an
// error, never a shorter document.  A further gzip member is read on, any
// other byte after the data is refused, and the content may not grow past a
// limit (a small file can hold a compression bomb).  Writing carries no time
// stamp, so equal input gives equal bytes, and replaces the file whole
// (FileSystem.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "basis/base/Errors.h"
#include "basis/base/StringTable.h"
#include "controls/project/FileSystem.h"

namespace Corvanta::Projects {

// Compressed data that is no project file, is damaged, cut short, followed
// by other bytes, or too large.
class ArchiveException : public Base::Exception {
public:
    explicit ArchiveException(const std::string& message) : Exception(message) {}
};

class ProjectArchive {
public:
    // The content decompressed in chunks of this many bytes.
    static constexpr std::size_t DecompressionChunk = 2048;
    // The largest content read: generous, since embedded pictures grow
    // files, but bounded, since the whole document is held in memory.
    static constexpr std::uint64_t DefaultSizeLimit = std::uint64_t{1} << 30;

    // One gzip member of the bytes (no name, no time stamp).
    static std::string Compress(std::string_view bytes);
    // The content of the gzip data (one or more members); ArchiveException
    // (notGzip, damaged, truncated, trailing, tooLarge) otherwise.
    static std::string Decompress(std::string_view data, std::uint64_t limit = DefaultSizeLimit);

    // Compresses the bytes in memory and replaces the file with them.
    static void Write(const std::filesystem::path& path, std::string_view bytes,
                      const FileSystem& files = FileSystem::System());
    // The decompressed content of the file; FileException when it cannot be
    // read, ArchiveException for its data.
    static std::string Read(const std::filesystem::path& path,
                            std::uint64_t limit = DefaultSizeLimit);
    // The file's compressed bytes, refused when the file is too large to
    // hold a content within the limit.
    static std::string ReadCompressed(const std::filesystem::path& path,
                                      std::uint64_t limit = DefaultSizeLimit);

    // The texts of the archive's errors, in English and Russian: notGzip,
    // damaged ("{0}": the byte offset), truncated, trailing ("{0}": the
    // count of bytes), tooLarge ("{0}": the limit in MB).
    static const Base::StringTable& Texts();
    // The tooLarge text for the limit.
    static std::string TooLarge(std::uint64_t limit);
};

}  // namespace Corvanta::Projects
