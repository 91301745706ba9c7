/*
 * Runs New, Open and Save for the project shown in an attached window and keeps the window title
 * in step. Three pieces of state steer it: the file name used for saving, the absolute path, and
 * the modified flag of the window's action logger. New and Open first offer to save a modified
 * model, and go on in a callback that may find the window gone. Opening unpacks and stages the
 * file before the current project is touched, then clears and refills that project, with an XML
 * copy in memory to fall back on. Ordinary failures end as a message in the window, while
 * std::bad_alloc is mostly passed on to the caller.
 */
#include "controls/project/ProjectFile.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <exception>
#include <new>
#include <sstream>
#include <utility>

#include "basis/actions/ActionLogger.h"
#include "basis/base/ScopeCompletion.h"
#include "controls/project/LoggingProject.h"
#include "diagrams/graph/Graph.h"
#include "lang/application/ProcessGenerator.h"

namespace Corvanta::Projects {

namespace {

constexpr const char* ProductName = "Corvanta";

// The window's undo log suspended for the scope, on every way out.
class Suspension {
public:
    // Callers put this in a block of its own where logging has to be running again before the code
    // after the block.
    explicit Suspension(Actions::ActionLogger& logger) : logger_(&logger) { logger_->SuspendLogging(); }
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;
    // A resume that fails on the way out is reported, never thrown from
    // here (that would end the process).
    ~Suspension() {
        if (logger_) Base::FinishInDestructor([this] { Release(); }, exceptions_);
    }
    void Release() {
        // The pointer is cleared before the call, so a resume that throws is not tried a second
        // time by the destructor.
        Actions::ActionLogger* logger = std::exchange(logger_, nullptr);
        if (logger) logger->ResumeLogging();
    }

private:
    Actions::ActionLogger* logger_;
    // Taken when the scope is entered; a higher count at its end shows that an exception is
    // leaving it.
    int exceptions_ = std::uncaught_exceptions();
};

// Messages keep "\r\n" in the tables; the popup shows plain line breaks.
std::string Normalised(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both "\r\n" and a lone '\r' become one '\n': "a\r\nb\rc" gives "a\nb\nc".
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Ignores case for ASCII letters. Just the name is folded, so Extension itself has to be in lower
// case.
bool EndsWithExtension(const std::string& name) {
    if (name.size() < ProjectFile::Extension.size()) return false;
    const std::string_view tail(name.data() + name.size() - ProjectFile::Extension.size(),
                                ProjectFile::Extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ProjectFile::Extension[i]) return false;
    }
    return true;
}

// A letter, a mark, a decimal digit or a connector (underscore included).
bool IsWordCharacter(UChar32 c) {
    // Of the marks, the non-spacing ones alone count, and of the numbers the decimal digits: a
    // superscript two is refused and ends up as "_" in a proposed name.
    switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

bool IsSpaceCharacter(UChar32 c) {
    // Tab, the line breaks and 0x85 are tested by value because Unicode files them under control
    // characters, not under separators.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85) return true;
    const auto type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

std::string Message(const std::exception& e) {
    return e.what();
}

}  // namespace

// --- The commands ------------------------------------------------------------------

class ProjectFile::SaveCommandImpl final : public Base::ICommand {
public:
    SaveCommandImpl(ProjectFile& file, Actions::ActionLogger& logger)
        : file_(&file), logger_(&logger) {
        // The handler captures this, so the subscription is a member and goes away together with
        // the command.
        modified_ = logger.ModifiedChanged([this](Actions::ActionLogger&) { RaiseCanExecuteChanged(); });
    }
    bool CanExecute() const override { return logger_->Modified(); }

protected:
    void ExecuteCore() override { file_->Save(); }

private:
    ProjectFile* file_;
    Actions::ActionLogger* logger_;
    Base::Subscription modified_;
};

class ProjectFile::OpenCommandImpl final : public Base::ICommand {
public:
    explicit OpenCommandImpl(ProjectFile& file) : file_(&file) {}
    // Always enabled, even with unsaved changes, since Open itself asks about them.
    bool CanExecute() const override { return true; }

protected:
    void ExecuteCore() override { file_->Open(); }

private:
    ProjectFile* file_;
};

const Base::StringTable& ProjectFile::Texts() {
    static const Base::StringTable table("ProjectFile", {
        {"saveText", "Save", "Сохранить"},
        {"openText", "Open", "Открыть"},
        {"saveBeforeNew", "Would you like to save changes to the current model?",
         "Сохранить изменения для текущей модели?"},
        {"saveBeforeOpen", "Would you like to save changes to the current model?",
         "Сохранить изменения для текущей модели?"},
        {"fileName", "Corvanta file", "Файл в формате программы Corvanta"},
        {"filePattern", "*.zelmora", "*.zelmora"},
        {"defaultExt", "zelmora", "zelmora"},
        {"tooManyInputFilesText", "There are too many input files.\r\nIt was expected only one file.",
         "Слишком много входных файлов.\r\nОжидался только один файл."},
        {"doYouTrustExternalModulesText",
         "You tried to open the file that contains external modules,\r\nwhich may call the .NET code "
         "from external DLL libraries.\r\n\r\nDo you trust this file and these DLL libraries?",
         "Вы попытались открыть файл, содержащий внешние модули, \r\nкоторые могут вызывать код .NET "
         "из внешних библиотек DLL.\r\n \r\nДоверяете ли вы этому файлу и этим библиотекам DLL?"},
    });
    return table;
}

// Keeps a pointer to the file system, which therefore has to outlive this object.
ProjectFile::ProjectFile(const FileSystem& files, ReadLimits limits)
    : files_(&files), limits_(limits) {}

ProjectFile::~ProjectFile() = default;

// Null while no window is attached. The command belongs to this object and is replaced with the
// window, so the pointer must not be kept across SetProjectWindow.
Base::ICommand* ProjectFile::SaveCommand() const noexcept {
    return saveCommand_.get();
}
Base::ICommand* ProjectFile::OpenCommand() const noexcept {
    return openCommand_.get();
}

// --- Attaching ---------------------------------------------------------------------

void ProjectFile::SetProjectWindow(IProjectWindow* window) {
    // Setting the same window again raises no event and keeps the commands.
    if (window == window_) return;
    // The rename subscription and the save command are tied to the old window's project and
    // logger, so they are dropped before the window is let go.
    if (window_) {
        renamed_ = Base::Subscription();
        saveCommand_.reset();
        openCommand_.reset();
        absolutePath_.reset();
    }
    // Raised while window_ still holds the old window, but its commands are already gone; changed_
    // follows once the new window's commands exist.
    changing_.Raise();
    window_ = window;
    if (window_) {
        absolutePath_.reset();
        renamed_ = window_->Project().NameChanged(
            [this](void*, const Names::NameChangeArgs&) { UpdateTitle(); });
        UpdateTitle();
        saveCommand_ = std::make_unique<SaveCommandImpl>(*this, window_->Logger());
        openCommand_ = std::make_unique<OpenCommandImpl>(*this);
    }
    changed_.Raise();
}

// --- Title and names ---------------------------------------------------------------

std::string ProjectFile::ProjectTitle() const {
    // The project "Model 1" gives "Model 1 - Corvanta", and with the file name a.zelmora "Model 1
    // [a.zelmora] - Corvanta".
    std::string title = window_ ? window_->Project().GetName().Text() : std::string();
    if (!fileName_.empty()) title += " [" + fileName_ + "]";
    return title + " - " + ProductName;
}

void ProjectFile::UpdateTitle() {
    if (window_) window_->SetTitle(ProjectTitle());
}

// Makes a file name out of a project name in two passes, then cuts it: "a/b::c" becomes "a_b__c"
// and then "a_b_c".
std::string ProjectFile::ProposedFileName(std::string_view canonicalName) {
    // Replace, then collapse the runs of "_" (those already there too).
    std::string replaced;
    replaced.reserve(canonicalName.size());
    const auto* text = reinterpret_cast<const std::uint8_t*>(canonicalName.data());
    const auto length = static_cast<std::int32_t>(canonicalName.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        // Moves i past one whole character and sets c below zero for ill-formed UTF-8, which is
        // then replaced by "_" like any other refused character.
        U8_NEXT(text, i, length, c);
        const bool keep = c >= 0 && (IsWordCharacter(c) || IsSpaceCharacter(c) || c == '-');
        if (!keep) {
            replaced.push_back('_');
        } else {
            replaced.append(canonicalName.substr(static_cast<std::size_t>(start),
                                                 static_cast<std::size_t>(i - start)));
        }
    }
    std::string collapsed;
    collapsed.reserve(replaced.size());
    // Going byte by byte is enough here: in UTF-8 the byte of "_" never occurs inside a longer
    // character.
    for (char ch : replaced)
        if (ch != '_' || collapsed.empty() || collapsed.back() != '_') collapsed.push_back(ch);
    // The cut counts UTF-16 units, as the name's length is counted where the
    // file name is shown; a character outside the basic plane takes two.
    std::size_t units = 0, end = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(collapsed.data());
    const auto size = static_cast<std::int32_t>(collapsed.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 c;
        U8_NEXT(bytes, i, size, c);
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        // Stops before a character that does not fit whole, so with one unit left a two-unit
        // character is dropped, not split. The variable end holds the byte offset after the last
        // character kept.
        if (units + width > ProposedNameLength) break;
        units += width;
        end = static_cast<std::size_t>(i);
    }
    collapsed.resize(end);
    return collapsed;
}

std::string ProjectFile::PrepareFileNameForSaving() const {
    // The name of an earlier save wins over one derived from the project's name.
    if (!fileName_.empty()) return fileName_;
    if (!window_) return {};
    return ProposedFileName(window_->Project().GetName().CanonicalText());
}

void ProjectFile::Show(const std::string& text) {
    if (window_) window_->ShowMessage(Normalised(text));
}

// --- New ---------------------------------------------------------------------------

void ProjectFile::ClearModel() {
    // Empties the project but leaves the undo history to the callers, who clear it right
    // afterwards. A window must be attached and the project must have a solution, since both are
    // used unchecked.
    IProjectWindow& w = *window_;
    LoggingProject& project = w.Project();
    if (w.TabCount() > 0) w.SelectTab(0);
    Actions::ActionLogger& logger = w.Logger();
    // NewImpl and Load already hold a Suspension when they call this, so suspensions of the logger
    // have to nest.
    Suspension quiet(logger);
    ISolutionPort& solution = *project.Solution();
    solution.VariableSystem().UnsetComplete();
    solution.TaskServer().GetTaskChannel().Suspend();
    // Undoes the two calls above in reverse order. Declared after quiet, it is also destroyed
    // first, so the channel and the variable system come back while logging is still suspended,
    // even when an exception leaves.
    Base::ScopeCompletion closing([&solution] {
        solution.TaskServer().GetTaskChannel().Resume();
        solution.VariableSystem().SetComplete();
    });
    if (w.CanStopSimulation()) w.StopSimulation();
    w.ClearSimulation();
    auto& subdomains = project.Subdomains();
    // Going from the end keeps the indexes still to be visited valid: with three items it removes
    // 2, 1 and 0.
    for (int i = subdomains.Count() - 1; i >= 0; --i) {
        // The item is fetched before RemoveAt because it is disposed after it has left the
        // collection.
        auto subdomain = subdomains.ItemAt(i);
        subdomain->Deactivate();
        subdomains.RemoveAt(i);
        subdomain->Dispose();
    }
    auto& graphs = project.Graphs();
    for (int i = graphs.Count() - 1; i >= 0; --i) {
        auto graph = graphs.GraphAt(i);
        graphs.RemoveAt(i);
        graph->Dispose();
    }
    project.Parameters().Reset();
    project.RunSpecs().Reset();
    // On the normal way out the completion is run here, not left to the destructor.
    closing.Finish();
}

void ProjectFile::InitializeModel() {
    for (int i = 0; i < 3; ++i) window_->CreateDiagram();
    window_->Project().SetName(Names::Name::FromText("Model 1"));
}

// The tab to select after the model was replaced: the first one, or -1 when the project has no
// graphs.
int ProjectFile::GetProjectIndex() const {
    return window_->Project().Graphs().Count() > 0 ? 0 : -1;
}

void ProjectFile::NewImpl() {
    IProjectWindow& w = *window_;
    Actions::ActionLogger& logger = w.Logger();
    std::string failure;
    try {
        {
            // Ends before the second Clear below, so that whatever the resume or the set-up leaves
            // in the history is dropped too.
            Suspension quiet(logger);
            ClearModel();
            // The old entries go before the new diagrams come, since they refer to parts that have
            // just been disposed.
            logger.Clear();
            w.ClearOperationContext();
            InitializeModel();
        }
        logger.Clear();
        w.VerifyDocuments();
        w.SelectTab(GetProjectIndex());
        w.SynchronizeDisplayControl();
    } catch (const std::bad_alloc&) {
        // Out of memory skips the reset of path, name and title below.
        throw;
    } catch (const std::exception& e) {
        // Part of the old model may be gone, and the history may still
        // refer to it: the history is emptied.  The file is forgotten like
        // after a New that passed, so a later Save asks for a name instead
        // of writing what is left over the old file.
        failure = Message(e);
        logger.Clear();
    }
    absolutePath_.reset();
    fileName_.clear();
    UpdateTitle();
    // Shown last, when the file state and the title already agree.
    if (!failure.empty()) Show(failure);
}

void ProjectFile::New() {
    if (!window_) return;
    if (!window_->Logger().Modified()) {
        NewImpl();
        return;
    }
    window_->Ask(Normalised(Texts().Text("saveBeforeNew")), [this](bool yes) {
        // The answer may come after the window was detached, so it is checked again.
        if (!window_) return;
        if (yes) {
            Save();
            // Still modified after Save means that the picker was cancelled or the write failed;
            // the model is then kept. Answering no goes on and discards the changes.
            if (window_->Logger().Modified()) return;
        }
        NewImpl();
    });
}

// Calls the continuation with true when the model may be replaced: it is unmodified, the user
// declined to save, or the save passed. Without a window it also gets true, so the caller has to
// check the window itself.
void ProjectFile::IsSaved(const std::function<void(bool)>& continuation) {
    if (!window_ || !window_->Logger().Modified()) {
        continuation(true);
        return;
    }
    // The continuation is captured by value, since the caller's reference may be gone when the
    // answer comes.
    window_->Ask(Normalised(Texts().Text("saveBeforeOpen")), [this, continuation](bool yes) {
        if (!yes) {
            continuation(true);
            return;
        }
        Save();
        continuation(window_ != nullptr && !window_->Logger().Modified());
    });
}

// --- Saving ------------------------------------------------------------------------

void ProjectFile::Save() {
    if (!window_) return;
    // An empty name, as after New or Open, fails this test too and leads to the picker.
    if (EndsWithExtension(fileName_))
        SaveToFile(fileName_);
    else
        SaveAs();
}

bool ProjectFile::SaveToFile(const std::string& fileName) {
    if (!window_) return false;
    IProjectWindow& w = *window_;
    const auto busy = w.ShowBusyCursor();
    try {
        w.RegulateDocuments();
        std::ostringstream xml;
        w.Project().SaveXml(xml);
        // The XML is complete in memory before the file is touched, so a project that fails to
        // serialise leaves the old file alone.
        ProjectArchive::Write(fileName, xml.view(), *files_);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Nothing of the save took effect: the name, the path, the title
        // and the modified state stay, so a later Save does not go to a
        // name that failed.
        Show(Message(e));
        return false;
    }
    // Reached after a successful write. Save passes fileName_ itself, so this may assign the
    // string to itself, which changes nothing. It comes before UpdateTitle, which reads it.
    fileName_ = fileName;
    w.Logger().ResetModified();
    w.SwitchOffCanClear();
    absolutePath_ = fileName;
    UpdateTitle();
    return true;
}

void ProjectFile::SaveAs() {
    if (!window_) return;
    SaveFilePicker picker{Texts().Text("saveText"), Texts().Text("defaultExt"),
                          PrepareFileNameForSaving()};
    const auto chosen = window_->PickSaveFile(picker);
    if (!chosen || chosen->empty()) return;
    // The result can be dropped: a failure was already shown, and callers look at the modified
    // flag.
    SaveToFile(*chosen);
}

std::optional<std::string> ProjectFile::GetAbsolutePath() {
    if (!window_) return std::nullopt;
    // Asks for a file when there are unsaved changes or no path is known yet. The path returned is
    // the one set by the last save or open that passed, or none.
    if (window_->Logger().Modified() || !absolutePath_) SaveAs();
    return absolutePath_;
}

// --- Opening -----------------------------------------------------------------------

bool ProjectFile::ContainsExternalAssemblyFileNames() const {
    auto* domain = window_->ComputationDomain();
    // A window without a computation domain counts as having no external modules.
    return domain != nullptr &&
           Lang::Generators::ProcessGenerator::ContainsExternalAssemblyFileNames(*domain);
}

void ProjectFile::Open() {
    if (!window_) return;
    IsSaved([this](bool mayReplace) {
        // True also comes back for a missing window, hence the second test.
        if (!mayReplace || !window_) return;
        OpenFilePicker picker{Texts().Text("openText"), Texts().Text("fileName"),
                              Texts().Text("filePattern")};
        const auto chosen = window_->PickOpenFile(picker);
        if (!chosen || chosen->empty()) return;
        OpenFile(*chosen);
    });
}

bool ProjectFile::OpenFile(const std::string& fileName) {
    if (!window_) return false;
    std::string xml;
    {
        // The block ends the busy cursor before the question about external modules is put.
        const auto busy = window_->ShowBusyCursor();
        try {
            // Everything that can fail on the file's account fails here,
            // before the open project is touched.
            xml = ProjectReading::Unpack(ProjectArchive::ReadCompressed(fileName, limits_.MaxBytes), limits_);
            ProjectReading::Stage(xml)->Dispose();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            Show(Message(e));
            return false;
        }
        if (!Load(fileName, xml)) return false;
    }
    // Looks at the model just loaded. Answering no replaces it with a new one, and true is
    // returned whatever the answer is.
    if (ContainsExternalAssemblyFileNames())
        window_->Ask(Normalised(Texts().Text("doYouTrustExternalModulesText")), [this](bool yes) {
            if (!yes && window_) NewImpl();
        });
    return true;
}

bool ProjectFile::Load(const std::string& fileName, const std::string& xml) {
    IProjectWindow& w = *window_;
    LoggingProject& project = w.Project();
    Actions::ActionLogger& logger = w.Logger();
    std::string backup;
    try {
        // The copy is taken before anything is cleared, so a project that cannot be written out
        // stops the opening with nothing changed.
        std::ostringstream out;
        project.SaveXml(out);
        backup = std::move(out).str();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        Show(Message(e));
        return false;
    }
    std::string failure;
    {
        // Covers the restore as well, so neither reading the file nor putting the old project back
        // is logged.
        Suspension quiet(logger);
        try {
            ClearModel();
            logger.Clear();
            w.ClearOperationContext();
            ProjectReading::Read(project, xml);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // The staging read passed, so this is the window's project
            // refusing what a plain one took: the project comes back from
            // the copy, under the name and path it had.
            failure = Message(e);
            try {
                // What failed may have come before the history and the
                // context were emptied; the copy's ids must be free again.
                ClearModel();
                logger.Clear();
                w.ClearOperationContext();
                ProjectReading::Read(project, backup);
            } catch (const std::exception&) {
                // The copy failed too, so the half-read project is emptied. The first failure is
                // the one reported, and OpenMany can see from the missing graphs that a start
                // model is needed.
                ClearModel();
            }
        }
    }
    // After the suspension has ended, so the project starts with an empty history.
    logger.Clear();
    w.VerifyDocuments();
    w.SelectTab(GetProjectIndex());
    w.SynchronizeDisplayControl();
    if (!failure.empty()) {
        UpdateTitle();
        Show(failure);
        return false;
    }
    absolutePath_ = fileName;
    // The name is left empty on purpose of the Save test: the first Save after opening goes
    // through the picker, while absolutePath_ already names the opened file.
    fileName_.clear();
    UpdateTitle();
    return true;
}

void ProjectFile::StartWithoutFile() {
    IProjectWindow& w = *window_;
    for (int i = 0; i < 3; ++i) w.CreateDiagram();
    w.SelectTab(0);
    w.SynchronizeDisplayControl();
    // The diagrams above are created with logging on, so the history is emptied last; otherwise a
    // fresh start could be undone.
    w.Logger().Clear();
}

void ProjectFile::OpenMany(const std::vector<std::string>& arguments) {
    if (!window_) return;
    // No argument starts with three empty diagrams, one opens that file, and two or more open
    // nothing and show a message.
    if (arguments.empty()) {
        StartWithoutFile();
    } else if (arguments.size() == 1) {
        // After a failed open, start diagrams are added just where the project has no graphs; a
        // project that survived the failure is kept as it is.
        if (!OpenFile(arguments.front()) && window_ && window_->Project().Graphs().Count() == 0)
            StartWithoutFile();
    } else {
        Show(Texts().Text("tooManyInputFilesText"));
    }
}

}  // namespace Corvanta::Projects
