/*
 * Exercises ProjectHelp against a fake launcher, a recording project window and a throwaway
 * folder, so no real viewer or mail program starts. Each fixture test gets its own application
 * folder with two stub manuals in the parent folder, calls the help object, then reads either the
 * URLs the launcher received or the text the window displays. Language-dependent checks run inside
 * a culture scope, because file names and texts are looked up under the current UI culture. A last
 * test, compiled only when the build defines a manual folder, looks at the real PDFs.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/DesktopLauncher.h"
#include "app/window/ProjectHelp.h"
#include "basis/base/CultureInfo.h"
#include "controls/shell/PopupControls.h"
#include "support/RecordingProjectForm.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta::Shell;
using namespace Corvanta::App;
using Corvanta::Base::CultureInfo;
using Corvanta::Base::CurrentUICultureScope;
namespace fs = std::filesystem;

// Records the URL before giving its answer, so a refused launch leaves an entry too. Tests that
// reuse the launcher must clear the list before they count again.
struct FakeLauncher final : IDesktopLauncher {
    bool answer = true;
    std::vector<QUrl> opened;
    bool OpenUrl(const QUrl& url) override {
        opened.push_back(url);
        return answer;
    }
};

// An application folder "bin" inside a fresh folder that holds the manuals.
struct HelpTest : ::testing::Test {
    // The test's name is part of the folder name, which keeps the tests of this fixture from
    // deleting each other's files. The member comes first because the initializer of help below
    // reads it.
    fs::path root = fs::temp_directory_path() /
                    ("corvanta-help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakeLauncher launcher;
    TestSupport::RecordingProjectForm form;
    // Takes root and launcher, so it must stay declared after both; members are initialized in
    // declaration order.
    ProjectHelp help{launcher, root / "bin", "feedback@corvanta.test"};

    // Creating "bin" also creates root. The manuals hold just a PDF header line, enough for an
    // existence check, and no file named Missing.pdf is written.
    HelpTest() {
        fs::create_directories(root / "bin");
        std::ofstream(root / "Corvanta.pdf") << "%PDF-1.4\n";
        std::ofstream(root / "Corvanta_ru.pdf") << "%PDF-1.4\n";
        help.SetProjectForm(&form);
    }
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the test program.
    ~HelpTest() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Looks for the small message first, then the large one. With neither on display it returns an
    // empty string, so a search for an expected phrase fails as a normal expectation instead of
    // dereferencing null.
    std::string ShownText() const {
        if (auto* m = form.Current<MessageControl>()) return m->TextBlock()->text().toStdString();
        if (auto* m = form.Current<LargeMessageControl>()) return m->TextBlock()->text().toStdString();
        return {};
    }
};

TEST_F(HelpTest, TheManualOfTheInterfaceLanguageOpensFromTheParentOfTheApplicationFolder) {
    struct Case {
        const char* culture;
        const char* file;
    };
    for (const Case& c : {Case{"en-US", "Corvanta.pdf"}, Case{"ru-RU", "Corvanta_ru.pdf"}}) {
        SCOPED_TRACE(c.culture);
        // The culture must be set before ManualFileName is called, since the expected name differs
        // between the two passes.
        CurrentUICultureScope culture(CultureInfo::GetCultureInfo(c.culture));
        // Both passes share one launcher; without this the second pass would count two URLs.
        launcher.opened.clear();
        EXPECT_EQ(help.ManualFileName(), c.file);
        help.ShowHelp(help.ManualFileName());
        ASSERT_EQ(launcher.opened.size(), 1u);
        // The application folder is root/bin, so the manual is expected one level up, in root.
        // Converting the URL back to a local path avoids comparing its encoded form.
        EXPECT_EQ(fs::path(launcher.opened[0].toLocalFile().toStdString()), (root / c.file).lexically_normal());
        EXPECT_TRUE(form.Shown.empty());
    }
    // A trailing separator on the application folder changes nothing.
    ProjectHelp trailing(launcher, (root / "bin").string() + "/", "");
    // The standard parent_path of "x/bin/" is "x/bin", not "x", so a plain call would look for the
    // manual inside the application folder.
    EXPECT_EQ(trailing.ManualPath("Corvanta.pdf"), (root / "Corvanta.pdf").lexically_normal());
}

// Covers three failures in turn: a refused PDF, a file that does not exist, and a refused mail
// link.
TEST_F(HelpTest, AFailedLaunchOrAMissingManualIsShownAsAMessage) {
    launcher.answer = false;
    help.ShowHelp("Corvanta.pdf");
    EXPECT_NE(ShownText().find("no program for PDF files"), std::string::npos) << ShownText();
    EXPECT_NE(ShownText().find("Corvanta.pdf"), std::string::npos);

    // The refused launch above was recorded. Clearing it lets the empty list below prove that a
    // missing file never reaches the launcher.
    launcher.opened.clear();
    help.ShowHelp("Missing.pdf");
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_NE(ShownText().find("was not found"), std::string::npos) << ShownText();

    {
        // The launcher still refuses here, so the mail link fails as well, and the message must
        // come from the Russian table while still giving the address to write to.
        CurrentUICultureScope ru(CultureInfo::GetCultureInfo("ru-RU"));
        help.SendFeedback();
        EXPECT_NE(ShownText().find("почтовую программу"), std::string::npos) << ShownText();
        EXPECT_NE(ShownText().find("feedback@corvanta.test"), std::string::npos);
    }
    // OK closes the message.
    form.Current<MessageControl>()->OkButton()->click();
    EXPECT_FALSE(form.PopupArea().IsOpen());
}

TEST_F(HelpTest, TheFeedbackLinkIsAValidUriWhoseSubjectNamesTheFourPartVersion) {
    const std::string version = ProjectHelp::Version();
    // Three dots mean four parts, as in 1.2.3.4. The link comparison below builds on this string.
    ASSERT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
    help.SendFeedback();
    ASSERT_EQ(launcher.opened.size(), 1u);
    const QUrl& link = launcher.opened[0];
    EXPECT_TRUE(link.isValid());
    EXPECT_EQ(link.toString(QUrl::FullyEncoded).toStdString(),
              "mailto:feedback@corvanta.test?subject=Corvanta%20v" + version);
    // The mail program decodes the same subject.
    EXPECT_EQ(QUrlQuery(link).queryItemValue("subject", QUrl::FullyDecoded).toStdString(),
              "Corvanta v" + version);
    EXPECT_TRUE(form.Shown.empty());
}

TEST_F(HelpTest, WithoutAnAddressTheFeedbackCommandSaysSo) {
    // A second help object on the same window and launcher, differing from the fixture's one in
    // its empty address.
    ProjectHelp none(launcher, root / "bin", "");
    none.SetProjectForm(&form);
    EXPECT_FALSE(none.CanSendFeedback());
    none.SendFeedback();
    EXPECT_TRUE(launcher.opened.empty());
    ASSERT_FALSE(form.Shown.empty());
    EXPECT_NE(ShownText().find("no feedback address"), std::string::npos) << ShownText();
    EXPECT_TRUE(help.CanSendFeedback());
}

TEST_F(HelpTest, TheAboutTextIsBuiltFromTheTablesOfBothLanguages) {
    for (const char* culture : {"en-US", "ru-RU"}) {
        SCOPED_TRACE(culture);
        CurrentUICultureScope scope(CultureInfo::GetCultureInfo(culture));
        const auto& t = ProjectHelp::Texts();
        // Assembled by hand from the table entries, so a change in the order, the blank lines or
        // the uneven rules (six signs before the header, five after) shows up as a difference.
        const std::string expected = "\n\n====== " + t.Text("legalNoticeHeader") + " =====\n\n" +
                                     t.Text("appVersion") + "\n\n" + t.Text("rightsNotice") + "\n\n" +
                                     t.Text("legalNoticeText");
        EXPECT_EQ(ProjectHelp::GetAboutText(), expected);
        for (const char* library : {"Qt 6", "oneTBB", "libxml2", "ICU", "zlib"})
            EXPECT_NE(expected.find(library), std::string::npos) << library;
        // The notice block must appear unbroken inside the legal text, in each language.
        EXPECT_NE(expected.find(ProjectHelp::LibraryNotices(ProjectHelp::LinkedAllocator())),
                  std::string::npos);
        // The name's version is the major part of the build's version.
        const std::string major = ProjectHelp::Version().substr(0, ProjectHelp::Version().find('.'));
        EXPECT_NE(t.Text("appVersion").find("Corvanta " + major), std::string::npos);
    }
    {
        CurrentUICultureScope ru(CultureInfo::GetCultureInfo("ru-RU"));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(ProjectHelp::GetAboutText().rfind("\n\n====== Правовая информация =====\n\n", 0), 0u);
    }
    EXPECT_TRUE(TestSupport::IsComplete(ProjectHelp::Texts(),
                                        {"appVersion", "rightsNotice", "docFileName", "legalNoticeHeader",
                                         "legalNoticeText", "manualMissing", "manualNotOpened",
                                         "feedbackNotOpened"}));
}

// The notices name the allocator the build links, and only that one.
TEST_F(HelpTest, TheNoticesNameTheAllocatorTheBuildLinks) {
    const std::string_view linked = ProjectHelp::LinkedAllocator();
    EXPECT_TRUE(linked == "mimalloc" || linked == "jemalloc" || linked == "system") << linked;
    struct Case {
        std::string_view allocator;
        bool mimalloc, jemalloc;
    };
    // The "system" notices carry no allocator entry and serve as the common beginning of the other
    // two.
    const std::string system = ProjectHelp::LibraryNotices("system");
    for (const Case& c : {Case{"mimalloc", true, false}, Case{"jemalloc", false, true},
                          Case{"system", false, false}}) {
        SCOPED_TRACE(c.allocator);
        const std::string notices = ProjectHelp::LibraryNotices(c.allocator);
        EXPECT_EQ(notices.find("mimalloc (the memory allocator)") != std::string::npos, c.mimalloc);
        EXPECT_EQ(notices.find("jemalloc (the memory allocator)") != std::string::npos, c.jemalloc);
        // The other libraries' notices stand as they are, the allocator's after them.
        EXPECT_EQ(notices.rfind(system, 0), 0u);
        if (c.mimalloc || c.jemalloc) {
            // What follows the common part must start with a line break and then the allocator's
            // own entry; "system" has no such tail to check.
            EXPECT_EQ(notices.substr(system.size()).rfind("\n" + std::string(c.allocator) + " (the memory", 0), 0u);
        }
    }
    const std::string about = ProjectHelp::Texts().Text("legalNoticeText");
    EXPECT_EQ(about.find("mimalloc") != std::string::npos, linked == "mimalloc");
    EXPECT_EQ(about.find("jemalloc") != std::string::npos, linked == "jemalloc");
}

// The fixture has already bound the window, so unbinding it counts as the first change.
TEST_F(HelpTest, AboutShowsALargeMessageOnlyWithAProjectWindow) {
    int changing = 0, changed = 0;
    auto a = help.ProjectFormChanging.Subscribe([&] { ++changing; });
    auto b = help.ProjectFormChanged.Subscribe([&] { ++changed; });
    help.SetProjectForm(nullptr);
    help.ShowAbout();
    EXPECT_TRUE(form.Shown.empty());
    help.SetProjectForm(&form);
    // Binding the same window again must raise neither event: null, form, form gives two changes,
    // not three.
    help.SetProjectForm(&form);
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    help.ShowAbout();
    ASSERT_NE(form.Current<LargeMessageControl>(), nullptr);
    // The expected text goes through DisplayText too, because the control holds the converted form
    // and not the raw table text.
    EXPECT_EQ(ShownText(), DisplayText(ProjectHelp::GetAboutText()).toStdString());
}

#ifdef CORVANTA_MANUAL_DIR
// The build made both manuals where an application in its "bin" folder looks.
TEST(Manuals, TheBuildMadeBothPdfsWhereTheHelpLooks) {
    FakeLauncher launcher;
    // ManualPath goes to the parent of the folder given here, so appending "bin" makes it end up
    // in the manual folder itself.
    ProjectHelp help(launcher, fs::path(CORVANTA_MANUAL_DIR) / "bin", "");
    for (const char* file : {"Corvanta.pdf", "Corvanta_ru.pdf"}) {
        const fs::path path = help.ManualPath(file);
        // Stops the test on a missing file, since file_size below would throw for it.
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        std::ifstream in(path, std::ios::binary);
        // Filled with zero bytes first, so a file shorter than five bytes compares unequal instead
        // of leaving stale data.
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-") << path;
        // A header alone is not enough: the fixture's stub manual, for instance, has nine bytes
        // and would fail here.
        EXPECT_GT(fs::file_size(path), 2000u) << path;
    }
}
#endif

}  // namespace
