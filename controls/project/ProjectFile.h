#pragma once
// The file commands of the project window: New, Open, Save, Save As, the
// project file named on the command line, the questions that guard unsaved
// changes, the window title and the file name proposed for saving.  They
// work on the window's one LoggingProject, emptying and refilling it in
// place; the window is reached through IProjectWindow.
//
// Nothing is lost when something goes wrong.  A save compresses in memory
// and replaces the file whole (ProjectArchive, FileSystem.h): a failed save
// leaves the old file, the modified state, FileName, AbsolutePath and the
// title as they were.  An open reads the file in stages (ProjectReading.h):
// a file that fails there leaves the open project, its undo log, FileName,
// AbsolutePath, title and selection untouched; should the window's project
// still fail to read it, the project is restored from a copy saved in
// memory just before.
//
// The pickers are modal: Save As and Open return when the user has chosen
// (or cancelled) and the command has run.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Command.h"
#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/project/FileSystem.h"
#include "controls/project/ProjectReading.h"
#include "controls/project/ProjectWindow.h"

namespace Corvanta::Projects {

class ProjectFile {
public:
    // The project extension, compared without regard to case.
    static constexpr std::string_view Extension = ".zelmora";
    // The longest proposed file name, in UTF-16 code units.
    static constexpr std::size_t ProposedNameLength = 128;

    explicit ProjectFile(const FileSystem& files = FileSystem::System(), ReadLimits limits = {});
    ~ProjectFile();
    ProjectFile(const ProjectFile&) = delete;
    ProjectFile& operator=(const ProjectFile&) = delete;

    IProjectWindow* ProjectWindow() const noexcept { return window_; }
    // Attaches to another window (null detaches); the same window does
    // nothing.  Raises ProjectFormChanging before and ProjectFormChanged after.
    void SetProjectWindow(IProjectWindow* window);
    Base::Event<>& ProjectFormChanging() noexcept { return changing_; }
    Base::Event<>& ProjectFormChanged() noexcept { return changed_; }

    // The name the project was last saved under by name: "" at first, after
    // New and after every open.
    const std::string& FileName() const noexcept { return fileName_; }
    // The project file last saved or opened; none at first, after New and
    // without a window.
    const std::optional<std::string>& AbsolutePath() const noexcept { return absolutePath_; }

    // The commands; each does nothing without a window.
    void New();
    // To FileName when it ends with the project extension, else Save As.
    void Save();
    void SaveAs();
    void Open();
    // The command-line arguments: none gives three new diagrams; one is
    // opened (and a file that fails falls back to the start without one);
    // more show tooManyInputFilesText and create nothing.
    void OpenMany(const std::vector<std::string>& arguments);
    // Asks to save a modified project, then tells whether it may be replaced.
    void IsSaved(const std::function<void(bool mayReplace)>& continuation);
    // The project file's path, saving first when the project is modified or
    // has none; none when there is no window or the user cancels.
    std::optional<std::string> GetAbsolutePath();

    // The name-based save and open; whether they succeeded.  Their errors
    // are shown, never thrown.
    bool SaveToFile(const std::string& fileName);
    bool OpenFile(const std::string& fileName);

    // Bound to the window's menu and tool bar while a window is attached.
    // Save can run while the undo log is modified; Open always can.
    Base::ICommand* SaveCommand() const noexcept;
    Base::ICommand* OpenCommand() const noexcept;

    // The project's name, " [file name]" when FileName is set, " - " and the
    // product name.
    std::string ProjectTitle() const;
    // FileName, or one made from the project's canonical name.
    std::string PrepareFileNameForSaving() const;
    // Every character but a letter, a digit, "_", white space or "-" becomes
    // "_", runs of "_" become one, and the text is cut to 128 UTF-16 units
    // (never inside a character).
    static std::string ProposedFileName(std::string_view canonicalName);

    // The texts of the commands, in English and Russian: saveText,
    // openText, saveBeforeNew, saveBeforeOpen, fileName, filePattern,
    // defaultExt, tooManyInputFilesText, doYouTrustExternalModulesText.
    static const Base::StringTable& Texts();

private:
    class SaveCommandImpl;
    class OpenCommandImpl;

    void NewImpl();
    void ClearModel();
    void InitializeModel();
    void StartWithoutFile();
    bool Load(const std::string& fileName, const std::string& xml);
    int GetProjectIndex() const;
    bool ContainsExternalAssemblyFileNames() const;
    void UpdateTitle();
    void Show(const std::string& text);

    const FileSystem* files_;
    ReadLimits limits_;
    IProjectWindow* window_ = nullptr;
    std::string fileName_;
    std::optional<std::string> absolutePath_;
    std::unique_ptr<SaveCommandImpl> saveCommand_;
    std::unique_ptr<OpenCommandImpl> openCommand_;
    Base::Subscription renamed_;
    Base::Event<> changing_, changed_;
};

}  // namespace Corvanta::Projects
