/*
 * Gives file tests a private folder on the real disk and a file system whose calls can be made to
 * fail. Each kind of fault is an error number: zero passes the call to FileSystem, anything else
 * comes back as -1 with errno set, as POSIX calls report it. A fault stays in force until it is
 * set again, so it also hits later calls on the same object.
 */
#pragma once
// The file tests' stand-ins: a temporary folder that goes with the test, and
// a file system that fails where a test tells it to.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/project/FileSystem.h"

namespace Corvanta::Projects::Testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvanta-file-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so the path is only known
        // after this call.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken away write permission on the folder, which would stop the removal.
        // The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    static std::string Read(const std::filesystem::path& path) {
        // A missing file reads as an empty string, just like an empty one.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The names in the folder, sorted (hidden temporary files included).
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// The real calls, but a write stops after the given number of bytes, or
// an open, sync, close or rename fails, with the given error.
class FaultyFileSystem : public FileSystem {
public:
    // With a limit of 10, a write of 8 bytes passes, the next 8 are cut to 2, and the third fails.
    // The count runs across all descriptors and is not reset here.
    void FailWriteAfter(std::size_t bytes, int error) {
        writeLimit_ = bytes;
        writeError_ = error;
    }
    void FailOpen(int error) { openError_ = error; }
    void FailSync(int error) { syncError_ = error; }
    void FailClose(int error) { closeError_ = error; }
    void FailRename(int error) { renameError_ = error; }

    int Open(const char* path, int flags, mode_t mode) const override {
        if (openError_) return Fail(openError_);
        return FileSystem::Open(path, flags, mode);
    }
    long Write(int fd, const char* data, std::size_t size) const override {
        if (writeError_) {
            if (written_ >= writeLimit_) return Fail(writeError_);
            size = std::min(size, writeLimit_ - written_);
        }
        const long n = FileSystem::Write(fd, data, size);
        if (n > 0) written_ += static_cast<std::size_t>(n);
        return n;
    }
    int Sync(int fd) const override {
        if (syncError_) return Fail(syncError_);
        return FileSystem::Sync(fd);
    }
    int Close(int fd) const override {
        // The real close comes first, so a reported failure does not leak the descriptor.
        const int rc = FileSystem::Close(fd);
        if (closeError_) return Fail(closeError_);
        return rc;
    }
    int Rename(const char* from, const char* to) const override {
        // Fails before the real call, leaving both names untouched.
        if (renameError_) return Fail(renameError_);
        return FileSystem::Rename(from, to);
    }

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
    std::size_t writeLimit_ = 0;
    mutable std::size_t written_ = 0;
    int writeError_ = 0, openError_ = 0, syncError_ = 0, closeError_ = 0, renameError_ = 0;
};

}  // namespace Corvanta::Projects::Testing
