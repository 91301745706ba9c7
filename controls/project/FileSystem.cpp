#include "controls/project/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace Corvanta::Projects {

namespace {

namespace fs = std::filesystem;


std::string Format(std::string text, std::string_view a, std::string_view b = {}) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
    if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
    return text;
}

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

[[noreturn]] void FailWriting(const fs::path& path, int error) {
    throw FileException(Format(FileTexts().Text("cannotWrite"), path.string(), Reason(error)));
}

[[noreturn]] void FailReading(const fs::path& path, int error) {
    throw FileException(Format(FileTexts().Text("cannotRead"), path.string(), Reason(error)));
}

// The file a path finally names: links are followed one by one (a relative
// link is relative to its own folder), so that the link itself is kept and
// its target replaced.  A loop of links ends as ELOOP.
fs::path FinalTarget(const fs::path& path) {
    fs::path target = path;
    for (int hops = 0;; ++hops) {
        std::error_code error;
        const auto status = fs::symlink_status(target, error);
        if (error || !fs::is_symlink(status)) return target;
        if (hops == 40) FailWriting(path, ELOOP);
        const fs::path link = fs::read_symlink(target, error);
        if (error) FailWriting(path, error.value());
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
}

// A name of our own beside the target, never one that exists (O_EXCL).
fs::path TemporaryName(const fs::path& target, int attempt) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%llx-%d.tmp", static_cast<long>(getpid()),
                  counter.fetch_add(1), static_cast<unsigned long long>(now), attempt);
    return target.parent_path() / ("." + target.filename().string() + suffix);
}

}  // namespace

const Base::StringTable& FileTexts() {
    static const Base::StringTable table("FileSystem", {
        {"cannotRead", "Could not read the file \"{0}\": {1}.",
         "Не удалось прочитать файл «{0}»: {1}."},
        {"cannotWrite", "Could not save the file \"{0}\": {1}. The file was left as it was.",
         "Не удалось сохранить файл «{0}»: {1}. Файл остался прежним."},
    });
    return table;
}

int FileSystem::Open(const char* path, int flags, mode_t mode) const {
    return ::open(path, flags, mode);
}
long FileSystem::Write(int fd, const char* data, std::size_t size) const {
    return static_cast<long>(::write(fd, data, size));
}
int FileSystem::Sync(int fd) const {
    return ::fsync(fd);
}
int FileSystem::Close(int fd) const {
    return ::close(fd);
}
int FileSystem::Rename(const char* from, const char* to) const {
    return ::rename(from, to);
}
int FileSystem::Unlink(const char* path) const {
    return ::unlink(path);
}

const FileSystem& FileSystem::System() {
    static const FileSystem system;
    return system;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, const FileSystem& files) {
    if (path.empty()) FailWriting(path, ENOENT);
    const fs::path target = FinalTarget(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) FailWriting(path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // The rename would replace a file the user may not write; writing in
    // place would have been refused, and so is this.
    if (exists && ::access(target.c_str(), W_OK) != 0) FailWriting(path, errno);

    // A new file gets the permissions the user's umask gives; a replaced one
    // keeps its own.
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = TemporaryName(target, attempt);
        fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     exists ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) FailWriting(path, errno);
    }

    int error = 0;
    auto fail = [&](int e) {
        if (error == 0) error = e;
    };
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
    if (exists && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) fail(errno);
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const long n = files.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        else if (n == 0) fail(ENOSPC);
        else done += static_cast<std::size_t>(n);
    }
    if (error == 0 && files.Sync(fd) != 0) fail(errno);
    // close reports what a delayed write could not store (NFS, quotas).
    if (files.Close(fd) != 0) fail(errno);
    if (error == 0 && files.Rename(temporary.c_str(), target.c_str()) != 0) fail(errno);
    if (error != 0) {
        files.Unlink(temporary.c_str());
        FailWriting(path, error);
    }

    // The rename is done and the new file in place; syncing the folder only
    // makes the new entry durable, and a folder that cannot be opened or
    // synced (some file systems refuse) changes nothing of that.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

std::string ReadWholeFile(const fs::path& path, std::uint64_t limit, const std::string& tooLarge) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailReading(path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) FailReading(path, errno);
    if (S_ISDIR(st.st_mode)) FailReading(path, EISDIR);
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > limit)
        throw FileException(tooLarge);
    std::string content;
    if (st.st_size > 0) content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FailReading(path, errno);
        if (n == 0) break;
        if (content.size() + static_cast<std::size_t>(n) > limit) throw FileException(tooLarge);
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

}  // namespace Corvanta::Projects
