/*
 * Turns bytes into one gzip member and gzip data back into bytes, driving zlib in pieces because
 * its counters are narrower than std::size_t on 64-bit builds. Writing compresses in memory and
 * hands the result over for an atomic replacement; reading bounds first the compressed size, then
 * the growing content, by one limit. The two zlib holders keep a stream alive for one call, so no
 * state passes from call to call but the constant text table. Bad data leaves as ArchiveException
 * with a localised text, a failing zlib set-up as std::bad_alloc.
 */
#include "controls/project/ProjectArchive.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace Corvanta::Projects {

namespace {

// 15 asks for the largest window, 32 KB, and adding 16 makes zlib write and expect the gzip
// wrapper in place of its own.
constexpr int GzipWindowBits = 15 + 16;
// avail_in and avail_out are uInt, so a longer buffer is offered in pieces of at most this size
// and the casts below cannot cut a count.
constexpr uInt MaxFeed = std::numeric_limits<uInt>::max() / 2;

// Replaces the first "{0}" and returns a text without one unchanged, which is why Fail can be
// called with no argument.
std::string Format(std::string text, std::string_view argument) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

[[noreturn]] void Fail(std::string_view key, std::string_view argument = {}) {
    throw ArchiveException(Format(ProjectArchive::Texts().Text(key), argument));
}

bool StartsMember(std::string_view rest) {
    // The casts matter: where char is signed, the byte 0x8b reads as -117 and would never equal
    // 0x8b.
    return rest.size() >= 2 && static_cast<unsigned char>(rest[0]) == 0x1f &&
           static_cast<unsigned char>(rest[1]) == 0x8b;
}

// zlib's stream, ended on every way out.
struct Deflater {
    // The zeroed fields make zlib use its own allocator; they must be set before the init call
    // reads them.
    z_stream z{};
    Deflater() {
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&z); }
    // zlib's inner state refers back to this z_stream, and a copy would also be ended twice.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

struct Inflater {
    z_stream z{};
    Inflater() {
        if (inflateInit2(&z, GzipWindowBits) != Z_OK) throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&z); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

}  // namespace

const Base::StringTable& ProjectArchive::Texts() {
    static const Base::StringTable table("ProjectArchive", {
        {"notGzip", "The file is not a project file: it holds no gzip-compressed data.",
         "Файл не является файлом проекта: в нём нет данных, сжатых gzip."},
        {"damaged", "The compressed data of the project file is damaged at byte {0}.",
         "Сжатые данные файла проекта повреждены в байте {0}."},
        {"truncated",
         "The project file is cut short: its compressed data ends before the end of the stream.",
         "Файл проекта обрезан: его сжатые данные обрываются до конца потока."},
        {"trailing", "The project file holds {0} bytes of other data after its compressed data.",
         "Файл проекта содержит {0} байт посторонних данных после сжатых данных."},
        {"tooLarge", "The project file is too large: its content exceeds {0} MB.",
         "Файл проекта слишком велик: его содержимое превышает {0} МБ."},
    });
    return table;
}

std::string ProjectArchive::TooLarge(std::uint64_t limit) {
    // Whole megabytes, rounded down but never 0: a limit of 1 << 30 gives 1024, one of 500000
    // gives 1.
    const std::uint64_t mb = std::max<std::uint64_t>(1, limit >> 20);
    return Format(Texts().Text("tooLarge"), std::to_string(mb));
}

std::string ProjectArchive::Compress(std::string_view bytes) {
    Deflater d;
    std::string out;
    // The bound normally lets one pass suffice. The extra 64 bytes also keep the buffer from being
    // empty, so that doubling it in the loop always gains room.
    out.resize(static_cast<std::size_t>(deflateBound(&d.z, static_cast<uLong>(bytes.size()))) + 64);
    std::size_t fed = 0, produced = 0;
    for (;;) {
        const std::size_t feed = std::min<std::size_t>(bytes.size() - fed, MaxFeed);
        d.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
        d.z.avail_in = static_cast<uInt>(feed);
        if (out.size() - produced < 64) out.resize(out.size() * 2);
        const std::size_t room = std::min<std::size_t>(out.size() - produced, MaxFeed);
        d.z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        d.z.avail_out = static_cast<uInt>(room);
        // Empty input is last at once, so it still yields a complete member. Once true this stays
        // true, as zlib requires after the first Z_FINISH.
        const bool last = fed + feed == bytes.size();
        const int rc = deflate(&d.z, last ? Z_FINISH : Z_NO_FLUSH);
        // zlib leaves the unused part in avail_in and avail_out, so the differences are what it
        // really took and wrote.
        fed += feed - d.z.avail_in;
        produced += room - d.z.avail_out;
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR means no progress in this call, not a broken stream; the next turn offers
        // more room or input.
        if (rc != Z_OK && rc != Z_BUF_ERROR) throw std::bad_alloc();
    }
    out.resize(produced);
    return out;
}

std::string ProjectArchive::Decompress(std::string_view data, std::uint64_t limit) {
    if (!StartsMember(data)) Fail("notGzip");
    Inflater in;
    std::string out;
    char chunk[DecompressionChunk];
    std::size_t consumed = 0;
    for (;;) {
        const std::size_t feed = std::min<std::size_t>(data.size() - consumed, MaxFeed);
        in.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
        in.z.avail_in = static_cast<uInt>(feed);
        in.z.next_out = reinterpret_cast<Bytef*>(chunk);
        in.z.avail_out = static_cast<uInt>(sizeof chunk);
        const int rc = inflate(&in.z, Z_NO_FLUSH);
        consumed += feed - in.z.avail_in;
        const std::size_t produced = sizeof chunk - in.z.avail_out;
        // Checked before the append, and as room left so that no sum can overflow. With a limit of
        // 3000, a first chunk of 2048 passes and leaves 952, so a second full chunk is refused;
        // content of exactly the limit passes.
        if (produced > limit - std::min<std::uint64_t>(limit, out.size()))
            throw ArchiveException(TooLarge(limit));
        out.append(chunk, produced);
        switch (rc) {
            case Z_OK:
                // Input that is used up while output still comes is no error yet: the next turn
                // drains what zlib holds back.
                if (produced == 0 && consumed == data.size()) Fail("truncated");
                continue;
            case Z_BUF_ERROR:
                // No progress was possible: the input ran out first.
                if (consumed == data.size()) Fail("truncated");
                continue;
            case Z_STREAM_END: {
                // zlib has already checked the member's CRC and length here. If 480 of 500 bytes
                // are consumed, the other 20 must start a new member or are reported as trailing.
                const std::string_view rest = data.substr(consumed);
                if (rest.empty()) return out;
                if (!StartsMember(rest)) Fail("trailing", std::to_string(rest.size()));
                // Prepares the same stream for the next header. The output is kept, so members are
                // joined and the limit covers their sum.
                if (inflateReset(&in.z) != Z_OK) throw std::bad_alloc();
                continue;
            }
            case Z_MEM_ERROR:
                throw std::bad_alloc();
            default:
                // The offset counts from the start of the data, across members, to where zlib
                // stopped; the damage itself may lie earlier.
                Fail("damaged", std::to_string(consumed));
        }
    }
}

void ProjectArchive::Write(const std::filesystem::path& path, std::string_view bytes,
                           const FileSystem& files) {
    // Compression finishes before the file call starts, so a failure in it leaves the file on the
    // disk as it was.
    WriteFileAtomically(path, Compress(bytes), files);
}

std::string ProjectArchive::Read(const std::filesystem::path& path, std::uint64_t limit) {
    return Decompress(ReadCompressed(path, limit), limit);
}

std::string ProjectArchive::ReadCompressed(const std::filesystem::path& path, std::uint64_t limit) {
    // Deflate cannot shrink content below about 1/1032 of it, and stored
    // blocks grow it by a little: a file larger than the limit plus that
    // margin cannot hold an acceptable content.
    const std::uint64_t fileLimit = limit + limit / 64 + 4096;
    return ReadWholeFile(path, fileLimit, TooLarge(limit));
}

}  // namespace Corvanta::Projects
