/*
 * Checks the save dialog, the open dialog and the busy cursor. Pickers filled from the project
 * file's string table are turned into Qt dialogs, which a helper opens, points at a path and
 * accepts without a user, and the result is read back as an optional path. The dialogs are Qt's
 * own rather than native ones, so that code can drive them.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "controls/files/FilePickers.h"
#include "controls/project/FileSystemFaults.h"
#include "controls/project/ProjectFile.h"

using namespace Corvanta;
using Corvanta::Projects::Testing::TempFolder;

namespace {

Projects::SaveFilePicker SavePicker(const std::string& suggested) {
    const auto& t = Projects::ProjectFile::Texts();
    return {t.Text("saveText"), t.Text("defaultExt"), suggested};
}

Projects::OpenFilePicker OpenPicker() {
    const auto& t = Projects::ProjectFile::Texts();
    return {t.Text("openText"), t.Text("fileName"), t.Text("filePattern")};
}

// Chooses the path in the dialog as the user would and accepts it.
std::optional<std::string> Choose(QFileDialog& dialog, const std::string& path) {
    // open returns at once, whereas exec would wait in its own event loop for a user.
    dialog.open();
    dialog.selectFile(QString::fromStdString(path));
    // accept is protected in QFileDialog but public in QDialog. The cast makes the call legal, and
    // as accept is virtual, the file dialog's own version still runs.
    static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    return Files::ChosenPath(dialog);
}

}  // namespace

TEST(FilePickers, TheSaveDialogAddsTheDefaultSuffixAndProposesTheName) {
    TempFolder folder;
    auto dialog = Files::MakeSaveDialog(nullptr, SavePicker("Model 1"), Files::DialogKind::Qt);
    EXPECT_EQ(dialog->windowTitle(), "Save");
    EXPECT_EQ(dialog->defaultSuffix(), "zelmora");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    // The name has no suffix, so the default one is added: "model" becomes "model.zelmora".
    EXPECT_EQ(Choose(*dialog, folder.File("model")), folder.File("model.zelmora"));

    auto cancelled = Files::MakeSaveDialog(nullptr, SavePicker(""), Files::DialogKind::Qt);
    cancelled->open();
    cancelled->reject();
    EXPECT_FALSE(Files::ChosenPath(*cancelled));
}

TEST(FilePickers, TheOpenDialogFiltersTheTypeAndGivesALocalPath) {
    TempFolder folder;
    // Blanks, a percent sign and letters outside ASCII stay as they are,
    // never escaped as in a URL.
    const std::string path = folder.File("my model %20 ж.zelmora");
    // The dialog accepts existing files only, so the file is created before it is chosen.
    TempFolder::Write(path, "x");
    auto dialog = Files::MakeOpenDialog(nullptr, OpenPicker(), Files::DialogKind::Qt);
    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Corvanta file (*.zelmora)"});
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(Choose(*dialog, path), path);
}

TEST(FilePickers, TheBusyCursorIsReleasedOnEveryWayOut) {
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        Files::BusyCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // Qt stacks override cursors, so null means that the one pushed in the block was popped again.
    // The second block checks the same for a scope left by an exception.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        Files::BusyCursor busy;
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
