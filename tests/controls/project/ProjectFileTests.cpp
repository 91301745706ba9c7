/*
 * Runs ProjectFile against a fake window and a temporary folder and checks what a user would meet:
 * the questions, pickers and messages, the files on disk, and the name, title and path left
 * behind. Each test fills in the window's replies before it runs a command, then reads what the
 * window noted down. Modified state comes from the window's undo log, so an edit has to go through
 * the project to count. Where the content of a saved file matters, a second, independent set of
 * objects opens it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/project/FakeProjectWindow.h"
#include "controls/project/FileSystemFaults.h"
#include "controls/project/ProjectFile.h"
#include "support/StringTableCheck.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;
using Corvanta::Names::Name;

namespace {

// The destructor body runs before any member is destroyed, so the file lets go of the window while
// the window still exists.
struct Files {
    FakeProjectWindow window;
    TempFolder folder;
    ProjectFile file;
    Files() { file.SetProjectWindow(&window); }
    ~Files() { file.SetProjectWindow(nullptr); }

    // A change the undo log records, so the project is modified.
    void Edit(const std::string& name = "Edited") {
        window.p.project->SetName(Name::FromText(name));
    }
    std::vector<std::string> Graphs() const { return Texts(window.p.project->Graphs()); }
};

}  // namespace

TEST(ProjectFile, SaveGoesDirectlyOnlyToANameWithTheProjectExtension) {
    const struct {
        const char* name;
        bool direct;
    } cases[] = {{"model.zelmora", true}, {"MODEL.ZELMORA", true}, {"model.Zelmora", true},
                 {"model.xml", false}, {"zelmora", false}};
    for (const auto& c : cases) {
        Files f;
        // SaveToFile accepts any name, model.xml included, and makes it the known name. Only the
        // later Save looks at the extension, ignoring case; a bare "zelmora" has no dot and so no
        // extension.
        ASSERT_TRUE(f.file.SaveToFile(f.folder.File(c.name)));
        f.Edit();
        f.window.saveChoice = f.folder.File("chosen.zelmora");
        f.file.Save();
        EXPECT_EQ(f.window.savePickers.size(), c.direct ? 0u : 1u) << c.name;
        // For model.xml the known name moves to the picked file, so the next Save would go there
        // directly.
        EXPECT_EQ(f.file.FileName(), f.folder.File(c.direct ? c.name : "chosen.zelmora")) << c.name;
        EXPECT_FALSE(f.window.Logger().Modified()) << c.name;
    }
    // Without a name the picker is asked, with the proposed name, and a
    // cancel saves nothing.
    Files f;
    f.Edit("My model");
    // saveChoice is left unset, which plays the cancel.
    f.file.Save();
    ASSERT_EQ(f.window.savePickers.size(), 1u);
    EXPECT_EQ(f.window.savePickers[0].Title, "Save");
    EXPECT_EQ(f.window.savePickers[0].DefaultExtension, "zelmora");
    EXPECT_EQ(f.window.savePickers[0].SuggestedName, ProjectFile::ProposedFileName(
                                                         Name::FromText("My model").CanonicalText()));
    EXPECT_TRUE(f.window.Logger().Modified());
    EXPECT_TRUE(f.window.messages.empty());
    EXPECT_TRUE(f.folder.Names().empty());
}

TEST(ProjectFile, NewMakesThreeDiagramsNamedModel1WithAnEmptyLog) {
    Files f;
    f.Edit("Old");
    // False is the No button: the edit is dropped and New goes on.
    f.window.answers = {false};
    f.file.New();
    EXPECT_EQ(f.window.questions,
              (std::vector<std::string>{"Would you like to save changes to the current model?"}));
    EXPECT_EQ(f.Graphs(), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
    EXPECT_EQ(f.window.p.project->GetName().Text(), "Model 1");
    // Naming the model and adding its diagrams must leave no records, or a fresh model would count
    // as modified and the second New below would ask.
    EXPECT_TRUE(f.window.Logger().Actions().empty());
    EXPECT_FALSE(f.window.Logger().Modified());
    EXPECT_EQ(f.window.Title(), "Model 1 - Corvanta");
    EXPECT_EQ(f.window.selected, 0);
    EXPECT_FALSE(f.file.AbsolutePath());

    // Not modified: nothing is asked.
    f.file.New();
    // The one question is still that of the first New.
    EXPECT_EQ(f.window.questions.size(), 1u);
    // Three diagrams and not six: New replaces the content instead of adding to it.
    EXPECT_EQ(f.Graphs(), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
}

TEST(ProjectFile, YesBeforeNewSavesToTheKnownNameFirst) {
    Files f;
    const std::string path = f.folder.File("m.zelmora");
    ASSERT_TRUE(f.file.SaveToFile(path));
    f.Edit("Kept");
    f.window.answers = {true};
    f.file.New();
    EXPECT_EQ(f.window.p.project->GetName().Text(), "Model 1");
    // Opening the file elsewhere proves that the edit reached the disk before New replaced the
    // project.
    Files g;
    ASSERT_TRUE(g.file.OpenFile(path));
    EXPECT_EQ(g.window.p.project->GetName().Text(), "Kept");

    // A save that fails keeps the changes.
    f.Edit("Unsaved");
    // A directory that already has the target's name makes the write fail.
    std::filesystem::create_directory(f.folder.Path() / "dir.zelmora");
    ASSERT_FALSE(f.file.SaveToFile(f.folder.File("dir.zelmora")));
    f.window.answers = {true};
    // The answer is Yes but no file can be chosen, so nothing gets saved. New must then stop
    // before it replaces the project, or "Unsaved" would be lost.
    f.window.saveChoice.reset();
    f.file.New();
    EXPECT_EQ(f.window.p.project->GetName().Text(), "Unsaved");
}

TEST(ProjectFile, TheTitleShowsTheSavedNameUntilAFileIsOpened) {
    Files f;
    f.file.New();
    const std::string path = f.folder.File("m.zelmora");
    ASSERT_TRUE(f.file.SaveToFile(path));
    EXPECT_EQ(f.window.Title(), "Model 1 [" + path + "] - Corvanta");
    EXPECT_EQ(f.file.AbsolutePath(), path);
    EXPECT_EQ(f.window.canClearOff, 1);
    f.Edit("Renamed");
    // A rename reaches the title at once and leaves the bracketed path alone.
    EXPECT_EQ(f.window.Title(), "Renamed [" + path + "] - Corvanta");

    ASSERT_TRUE(f.file.OpenFile(path));
    EXPECT_EQ(f.window.Title(), "Model 1 - Corvanta");
    // Two separate facts are kept: FileName is the target of a direct Save and is emptied by an
    // open, while AbsolutePath still tells where the content came from. That is why the title
    // loses its brackets and the later Save asks for a name.
    EXPECT_EQ(f.file.FileName(), "");
    EXPECT_EQ(f.file.AbsolutePath(), path);
    EXPECT_EQ(f.Graphs(), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
    EXPECT_TRUE(f.window.Logger().Actions().empty());
    EXPECT_EQ(f.window.busy, 0);
    // Unmodified and opened from a file: its path, without asking.
    EXPECT_EQ(f.file.GetAbsolutePath(), path);
    EXPECT_TRUE(f.window.savePickers.empty());
    // After an open, Save goes to Save As.
    f.Edit();
    f.file.Save();
    EXPECT_EQ(f.window.savePickers.size(), 1u);
}

TEST(ProjectFile, TheCommandLineOpensOneFileAndRefusesMore) {
    {
        Files f;
        // Neither file exists, yet the only message is the one about the count: the number is
        // checked before any file is touched.
        f.file.OpenMany({"a.zelmora", "b.zelmora"});
        EXPECT_EQ(f.window.messages,
                  (std::vector<std::string>{"There are too many input files.\nIt was expected only one file."}));
        // The refusal does not even build the starting model, unlike the two cases that follow.
        EXPECT_TRUE(f.Graphs().empty());
    }
    {
        Files f;
        f.file.OpenMany({});
        EXPECT_EQ(f.Graphs(), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
        EXPECT_EQ(f.window.selected, 0);
        EXPECT_TRUE(f.window.Logger().Actions().empty());
    }
    {
        // A file that cannot be opened: its message, then the start without one.
        Files f;
        f.file.OpenMany({f.folder.File("missing.zelmora")});
        ASSERT_EQ(f.window.messages.size(), 1u);
        // Only the file name is looked for, so the rest of the wording may change freely.
        EXPECT_NE(f.window.messages[0].find("missing.zelmora"), std::string::npos);
        EXPECT_EQ(f.Graphs(), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
    }
    {
        Files source;
        source.file.New();
        source.Edit("From the command line");
        const std::string path = source.folder.File("m.zelmora");
        ASSERT_TRUE(source.file.SaveToFile(path));
        Files f;
        f.file.OpenMany({path});
        EXPECT_EQ(f.window.p.project->GetName().Text(), "From the command line");
        EXPECT_EQ(f.file.AbsolutePath(), path);
    }
}

TEST(ProjectFile, TheProposedNameReplacesCollapsesAndCuts) {
    const struct {
        std::string canonical;
        std::string proposed;
    } cases[] = {
        {"model 1", "model 1"},
        {"a/b:c*d", "a_b_c_d"},
        {"a__b___c", "a_b_c"},
        {"a/_?b", "a_b"},
        {"модель-2 x", "модель-2 x"},
        {"tab\there", "tab\there"},
        {"a.b", "a_b"},
    };
    // Replacing has to come before collapsing: "a/_?b" first turns into "a___b" and then into
    // "a_b". In the other order the three underscores would stay. The dot is replaced too, while a
    // tab is kept.
    for (const auto& c : cases) EXPECT_EQ(ProjectFile::ProposedFileName(c.canonical), c.proposed);

    // 200 characters become 128 UTF-16 units: Cyrillic letters are one unit
    // each; a character outside the basic plane takes two and is not split.
    std::string cyrillic;
    for (int i = 0; i < 200; ++i) cyrillic += "ж";
    // The letter takes two bytes in UTF-8, so 128 units are the first 256 bytes.
    EXPECT_EQ(ProjectFile::ProposedFileName(cyrillic), cyrillic.substr(0, 128 * 2));
    std::string astral = std::string(127, 'a') + "\U0001D400" + std::string(72, 'b');
    // After 127 letters one unit is left and the next character needs two, so it is dropped whole.
    // The cut ends there; no later "b" moves up to fill the gap.
    EXPECT_EQ(ProjectFile::ProposedFileName(astral), std::string(127, 'a'));

    Files f;
    f.Edit(std::string(200, 'x'));
    // The name prepared for the picker passes through the same cut, 200 characters to 128.
    EXPECT_EQ(f.file.PrepareFileNameForSaving(), std::string(128, 'x'));
}

TEST(ProjectFile, NoToExternalModulesLeavesANewModel) {
    for (bool trust : {false, true}) {
        Files source;
        source.file.New();
        source.Edit("With modules");
        const std::string path = source.folder.File("m.zelmora");
        ASSERT_TRUE(source.file.SaveToFile(path));

        Files f;
        f.window.UseExternalModule();
        f.window.answers = {trust};
        // The open reports success for No as well, so the result alone does not tell whether the
        // file was loaded; the path checked below does.
        ASSERT_TRUE(f.file.OpenFile(path));
        ASSERT_EQ(f.window.questions.size(), 1u);
        // The 60 characters are the first line of 58, its line break and one letter of the next
        // line.
        EXPECT_EQ(f.window.questions[0].substr(0, 60),
                  "You tried to open the file that contains external modules,\nw");
        EXPECT_EQ(f.window.p.project->GetName().Text(), trust ? "With modules" : "Model 1");
        // Both outcomes have the same three diagrams, so only the name and the path tell them
        // apart.
        EXPECT_EQ(f.Graphs(), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
        EXPECT_EQ(f.file.AbsolutePath().has_value(), trust);
    }
}

TEST(ProjectFile, TheCommandsFollowTheUndoLog) {
    Files f;
    ASSERT_NE(f.file.SaveCommand(), nullptr);
    int raised = 0;
    auto subscription = f.file.SaveCommand()->CanExecuteChanged().Subscribe([&] { ++raised; });
    EXPECT_FALSE(f.file.SaveCommand()->CanExecute());
    f.Edit();
    EXPECT_TRUE(f.file.SaveCommand()->CanExecute());
    // At least one raise is required, not an exact number.
    EXPECT_GE(raised, 1);
    EXPECT_TRUE(f.file.OpenCommand()->CanExecute());
    f.window.openChoice.reset();
    f.file.OpenCommand()->Execute();
    // Modified: asked first; No lets the picker come, and its cancel ends it.
    ASSERT_EQ(f.window.questions.size(), 1u);
    ASSERT_EQ(f.window.openPickers.size(), 1u);
    EXPECT_EQ(f.window.openPickers[0].Title, "Open");
    EXPECT_EQ(f.window.openPickers[0].TypeName, "Corvanta file");
    EXPECT_EQ(f.window.openPickers[0].Pattern, "*.zelmora");
    // Declining to save and then cancelling the picker loses nothing: the edited project is still
    // there.
    EXPECT_EQ(f.window.p.project->GetName().Text(), "Edited");
}

TEST(ProjectFile, DetachingDropsTheCommandsAndThePath) {
    Files f;
    int changing = 0, changed = 0;
    auto a = f.file.ProjectFormChanging().Subscribe([&] { ++changing; });
    auto b = f.file.ProjectFormChanged().Subscribe([&] { ++changed; });
    // Setting the window that is already attached is no change and raises neither event.
    f.file.SetProjectWindow(&f.window);
    EXPECT_EQ(changing + changed, 0);
    f.file.SetProjectWindow(nullptr);
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(f.file.SaveCommand(), nullptr);
    // Without a window these calls must do nothing and must not fail.
    f.file.New();
    f.file.Save();
    EXPECT_FALSE(f.file.GetAbsolutePath());
    // The single title dates from the first attachment; neither the repeated one, the detaching
    // nor the calls after it set another.
    EXPECT_TRUE(f.window.titles.size() == 1u);
}

TEST(ProjectFile, TextsAreComplete) {
    EXPECT_TRUE(TestSupport::IsComplete(
        ProjectFile::Texts(), {"saveText", "openText", "saveBeforeNew", "saveBeforeOpen", "fileName",
                               "filePattern", "defaultExt", "tooManyInputFilesText",
                               "doYouTrustExternalModulesText"}));
}
