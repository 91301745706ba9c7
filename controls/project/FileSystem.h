#pragma once
// Replacing a file whole: the new content goes into a temporary file beside
// the target, which is flushed to the disk and then renamed over the
// target, so a reader (or a crash) sees either the old file or the new one,
// never a mixture and never a truncated file.  Linux has no share modes: no
// other program can be kept from opening the target, and none needs to
// be, since the target is never written in place.
//
// The system calls go through FileSystem, which the tests replace to fail
// at a chosen point (a write that stops after N bytes, a full disk, a
// folder that refuses new files).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "basis/base/Errors.h"
#include "basis/base/StringTable.h"

namespace Corvanta::Projects {

// A file that could not be read or written; the text names the file and
// the system's reason.
class FileException : public Base::Exception {
public:
    explicit FileException(const std::string& message) : Exception(message) {}
};

// The POSIX calls of the atomic replacement; each answers as its system
// call does (-1 with errno set on failure).
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode) const;
    virtual long Write(int fd, const char* data, std::size_t size) const;
    virtual int Sync(int fd) const;
    virtual int Close(int fd) const;
    virtual int Rename(const char* from, const char* to) const;
    virtual int Unlink(const char* path) const;

    // The real calls.
    static const FileSystem& System();
};

// Writes the bytes as the file's whole new content: a temporary file in the
// target's folder (a symbolic link is followed to its final target, so the
// link stays a link) with the old file's permissions, written, synced and
// renamed over the target, then the folder synced.  On any failure the
// temporary file is removed, the old file stays as it was, and
// FileException tells why.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const FileSystem& files = FileSystem::System());

// The file's whole content; FileException when it cannot be read, or when it
// is larger than limit bytes (the text then is `tooLarge`).
std::string ReadWholeFile(const std::filesystem::path& path, std::uint64_t limit,
                          const std::string& tooLarge);

// The texts of the file errors, in English and Russian: cannotRead,
// cannotWrite ("{0}": the file, "{1}": the reason).
const Base::StringTable& FileTexts();

}  // namespace Corvanta::Projects
