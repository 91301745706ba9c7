/*
 * Checks the gzip container, the element count and the atomic file writer, each through its public
 * functions. The archive tests pack sample text, then change the packed bytes and compare either
 * the unpacked content or the message of the exception. The writer tests work in a fresh temporary
 * folder and check the content, the permissions and the list of names there after each attempt.
 * Failures of the disk are injected through a FaultyFileSystem passed to the writer, except in the
 * last test, which uses real permissions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "controls/project/FileSystemFaults.h"
#include "controls/project/ProjectArchive.h"
#include "controls/project/ProjectReading.h"
#include "support/StringTableCheck.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;

namespace {

// Returns the message of an E thrown by f, or "(none)" when f returns normally. An exception of
// another type passes through and fails the running test, so a wrong exception class does not go
// unnoticed.
template <class E>
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(none)";
}

// Text that compresses a little, like a project's XML.
std::string Sample(std::size_t size) {
    // The fixed seed makes each call yield the same text for the same size, so separate calls can
    // be compared.
    std::mt19937 random(7);
    std::string text;
    while (text.size() < size) text += "<node id=\"" + std::to_string(random() % 1000) + "\"/>\r\n";
    // The loop stops at or beyond the size, so the last node is usually cut in the middle. For
    // size 0 the loop does not run and the text stays empty.
    text.resize(size);
    return text;
}

// The same bytes through zlib's own gzip file writer, as a gzip tool writes
// them (with a name and a time stamp in the header).
std::string ByZlibTool(const std::string& content, const std::filesystem::path& path) {
    gzFile out = gzopen(path.c_str(), "wb");
    gzwrite(out, content.data(), static_cast<unsigned>(content.size()));
    // Closing flushes the pending data and writes the gzip trailer, so it has to come before the
    // file is read back.
    gzclose(out);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ProjectArchive, EmptyAndChunkSizedContentsReadBackWhole) {
    // One and three whole chunks put the end of the content exactly on a chunk boundary, where a
    // loop could drop the last chunk or wait for another one.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, ProjectArchive::DecompressionChunk,
                             3 * ProjectArchive::DecompressionChunk, std::size_t{1} << 20}) {
        const std::string content = Sample(size);
        const std::string packed = ProjectArchive::Compress(content);
        // A gzip member has at least a 10-byte header and an 8-byte trailer. The assertion also
        // stops the test before the first bytes of a too short string are indexed.
        ASSERT_GE(packed.size(), 18u) << size;
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
        // Where char is signed, 0x8b would read as -117 and not match 139, hence the cast.
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
        EXPECT_EQ(ProjectArchive::Decompress(packed), content) << size;
    }
}

TEST(ProjectArchive, EqualInputGivesEqualBytesWithoutATimeStamp) {
    const std::string content = Sample(50000);
    const std::string a = ProjectArchive::Compress(content);
    const std::string b = ProjectArchive::Compress(content);
    // Both calls can fall in the same second and agree even with a time stamp, so the header field
    // is checked as well.
    EXPECT_EQ(a, b);
    // The modification time field (bytes 4 to 7) is zero.
    EXPECT_EQ(a.substr(4, 4), std::string(4, '\0'));
}

TEST(ProjectArchive, FilesOfAGzipToolAndFurtherMembersAreRead) {
    TempFolder folder;
    const std::string content = Sample(10000);
    EXPECT_EQ(ProjectArchive::Decompress(ByZlibTool(content, folder.Path() / "tool.gz")), content);
    // The gzip format allows several members in a row. Reading must go on after the first trailer
    // and join the contents.
    const std::string two = ProjectArchive::Compress("first ") + ProjectArchive::Compress("second");
    EXPECT_EQ(ProjectArchive::Decompress(two), "first second");
}

TEST(ProjectArchive, DamagedCutAndPaddedDataIsRefused) {
    const std::string packed = ProjectArchive::Compress(Sample(20000));
    const auto& texts = ProjectArchive::Texts();
    // Cut anywhere, the trailer included.
    for (std::size_t cut = 2; cut < packed.size(); cut += (cut < 40 || cut + 12 > packed.size()) ? 1 : 97) {
        const std::string message = ErrorOf<ArchiveException>(
            [&] { ProjectArchive::Decompress(std::string_view(packed).substr(0, cut)); });
        // Which of the two messages appears depends on where the cut falls, so both are accepted.
        EXPECT_TRUE(message == texts.Text("truncated") || message.find("damaged") != std::string::npos)
            << cut << ": " << message;
    }
    EXPECT_EQ(ErrorOf<ArchiveException>([] { ProjectArchive::Decompress("<project/>"); }),
              texts.Text("notGzip"));
    EXPECT_EQ(ErrorOf<ArchiveException>([] { ProjectArchive::Decompress(""); }), texts.Text("notGzip"));
    // These bytes do not begin another gzip member, so they count as foreign data and are not
    // unpacked like the second member in the test above.
    EXPECT_EQ(ErrorOf<ArchiveException>([&] { ProjectArchive::Decompress(packed + "xyz"); }),
              "The project file holds 3 bytes of other data after its compressed data.");
    // A broken check sum or length in the trailer.
    for (std::size_t from_end : {1u, 5u, 8u}) {
        std::string broken = packed;
        // The trailer is a 4-byte check sum followed by a 4-byte length. Offsets 8 and 5 from the
        // end hit the first and last byte of the check sum, offset 1 the last byte of the length.
        // XOR with a nonzero value is certain to change the byte.
        broken[broken.size() - from_end] ^= 0x55;
        EXPECT_NE(ErrorOf<ArchiveException>([&] { ProjectArchive::Decompress(broken); })
                      .find("is damaged at byte"),
                  std::string::npos);
    }
}

TEST(ProjectArchive, ContentBeyondTheLimitIsRefused) {
    const std::string bomb = ProjectArchive::Compress(std::string(std::size_t{16} << 20, '\0'));
    // Deflate reaches roughly 1030 to 1 at best, so 16777216 zero bytes shrink to somewhat over
    // 16000.
    EXPECT_LT(bomb.size(), 20000u);
    EXPECT_EQ(ErrorOf<ArchiveException>([&] { ProjectArchive::Decompress(bomb, 1 << 20); }),
              "The project file is too large: its content exceeds 1 MB.");
    // Content of exactly the limit, 1048576 bytes, is still accepted; the limit is inclusive.
    EXPECT_EQ(ProjectArchive::Decompress(ProjectArchive::Compress(std::string(1 << 20, 'a')), 1 << 20).size(),
              std::size_t{1} << 20);
}

TEST(ProjectArchive, ElementsAreCountedPastCommentsCDataAndInstructions) {
    // Counted are p and c. The tags inside the comment and the CDATA section are text, and the XML
    // declaration and the end tag add nothing.
    EXPECT_EQ(ProjectReading::CountElements(
                  "<?xml version=\"1.0\"?><!-- <a/> --><p x=\"1\"><![CDATA[<b>]]><c/>text</p>"),
              2u);
    ReadLimits limits;
    limits.MaxElements = 2;
    // The elements a, b and c are one more than allowed. The message names the limit, not the
    // number found.
    const std::string three = ProjectArchive::Compress("<a><b/><c/></a>");
    EXPECT_EQ(ErrorOf<ArchiveException>([&] { ProjectReading::Unpack(three, limits); }),
              "The project file holds more than 2 elements.");
}

TEST(ProjectArchive, TextsAreComplete) {
    EXPECT_TRUE(TestSupport::IsComplete(ProjectArchive::Texts(),
                                        {"notGzip", "damaged", "truncated", "trailing", "tooLarge"}));
    EXPECT_TRUE(TestSupport::IsComplete(ProjectReading::Texts(),
                                        {"errorPlace", "errorElements", "errorLine", "tooManyElements"}));
    EXPECT_TRUE(TestSupport::IsComplete(FileTexts(), {"cannotRead", "cannotWrite"}));
}

// --- Replacing a file whole -----------------------------------------------------------

TEST(AtomicWrite, ANewFileAndAReplacedOneKeepTheirPermissionsAndLinks) {
    TempFolder folder;
    const auto path = folder.Path() / "model.zelmora";
    WriteFileAtomically(path, "first");
    EXPECT_EQ(folder.Read(path), "first");
    ::chmod(path.c_str(), 0640);
    WriteFileAtomically(path, "second");
    EXPECT_EQ(folder.Read(path), "second");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode. 0640 differs from the 0644 a new file
    // commonly gets under a umask of 022, so permissions that were not carried over would show.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A link stays a link; its target takes the content.
    const auto link = folder.Path() / "link.zelmora";
    // The relative target is resolved against the link's own folder, not the working directory.
    std::filesystem::create_symlink("model.zelmora", link);
    WriteFileAtomically(link, "third");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(folder.Read(path), "third");
    // The exact list also proves that none of the three writes left a temporary file behind.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.zelmora", "model.zelmora"}));
}

TEST(AtomicWrite, EveryFailureLeavesTheOldFileAndNoTemporaryFile) {
    // Larger than both write limits below, 4096 and 100000 bytes, so those failures strike in the
    // middle of the content.
    const std::string big = Sample(300000);
    const struct {
        const char* what;
        std::function<void(FaultyFileSystem&)> arrange;
        // The system's text for the error number set in arrange, as it appears inside the message.
        const char* reason;
    } cases[] = {
        {"a writer that fails after N bytes", [](auto& f) { f.FailWriteAfter(100000, EIO); },
         "Input/output error"},
        {"a full disk", [](auto& f) { f.FailWriteAfter(4096, ENOSPC); }, "No space left on device"},
        {"a read-only folder", [](auto& f) { f.FailOpen(EROFS); }, "Read-only file system"},
        {"a failing sync", [](auto& f) { f.FailSync(EIO); }, "Input/output error"},
        {"a failing close", [](auto& f) { f.FailClose(EDQUOT); }, "Disk quota exceeded"},
        {"a failing rename", [](auto& f) { f.FailRename(EXDEV); }, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder.Path() / "model.zelmora";
        // Written through the default file system, before any fault is arranged, so each case
        // starts from an intact file.
        WriteFileAtomically(path, "the old content");
        FaultyFileSystem faults;
        c.arrange(faults);
        const std::string message =
            ErrorOf<FileException>([&] { WriteFileAtomically(path, big, faults); });
        EXPECT_EQ(message, "Could not save the file \"" + path.string() + "\": " + c.reason +
                               ". The file was left as it was.")
            << c.what;
        EXPECT_EQ(folder.Read(path), "the old content") << c.what;
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"model.zelmora"})) << c.what;
    }
}

TEST(AtomicWrite, AReallyReadOnlyFolderRefusesTheTemporaryFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempFolder folder;
    const auto path = folder.Path() / "model.zelmora";
    WriteFileAtomically(path, "old");
    ::chmod(folder.Path().c_str(), 0555);
    // The file itself is still writable here, so overwriting it in place would succeed. The
    // refusal shows that the writer needs to create a file in the folder first.
    EXPECT_NE(ErrorOf<FileException>([&] { WriteFileAtomically(path, "new"); }), "(none)");
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(folder.Read(path), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"model.zelmora"}));
    // Nor is a file the user may not write replaced.
    ::chmod(path.c_str(), 0444);
    // Renaming over a file needs write permission on the folder, not on the file. With the folder
    // writable again, the refusal must come from regard for the target's own permissions.
    EXPECT_NE(ErrorOf<FileException>([&] { WriteFileAtomically(path, "new"); })
                  .find("Permission denied"),
              std::string::npos);
    EXPECT_EQ(folder.Read(path), "old");
}
