/*
 * Runs the save, open and new commands of ProjectFile against a fake window and real temporary
 * folders, mostly to prove what a failed command leaves behind. Fill gives the window a rich
 * project, Files ties window, folder and ProjectFile together, and State takes a snapshot to
 * compare after the command. Failures come from an injected file system, from damaged or hostile
 * input bytes, or from a window or model that refuses. Messages, answers and file choices pass
 * through fields of the fake window, which must be set before the command runs.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "controls/project/FakeProjectWindow.h"
#include "controls/project/FileSystemFaults.h"
#include "controls/project/ProjectFile.h"
#include "basis/base/Guarded.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "diagrams/graph/NodeRegistry.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;
using Corvanta::Names::Name;
namespace Graphs = Corvanta::Diagrams::Graphs;

namespace {

// A project with graphs holding related nodes, sub-models, a description and
// every setting off its default.
void Fill(FakeProjectWindow& window) {
    // Fill runs many times in one process, so registering the same factory again has to be
    // harmless. Tests that open a saved project in an unfilled window rely on this registration
    // too.
    Graphs::NodeRegistry::Register(Graphs::Testing::TestFactory::Instance());
    auto& project = *window.p.project;
    project.SetName(Name::FromText("Full model"));
    project.SetDescription("About <it> & more");
    for (int g = 0; g < 2; ++g) {
        window.CreateDiagram();
        // Expects a project without diagrams: index g is the diagram just created only when none
        // existed before.
        auto graph = project.Graphs().GraphAt(g);
        Graphs::NodeRange nodes;
        for (int i = 0; i < 4; ++i) nodes.push_back(Graphs::Testing::TestFactory::Instance().Create());
        // Three relations join the four nodes in a chain: 0 to 1, 1 to 2 and 2 to 3.
        std::vector<Graphs::Relation> relations;
        for (int i = 1; i < 4; ++i)
            relations.emplace_back(Graphs::Testing::Desc(Graphs::RelationType::Association),
                                   *nodes[i - 1], *nodes[i]);
        graph->Nodes().AddGraph(nodes, relations);
    }
    for (const char* name : {"Domain A", "Domain B"}) {
        auto sub = project.Subdomains().Builder()->CreateSubdomain();
        sub->SetName(Name::FromText(name));
        project.Subdomains().Add(sub);
    }
    auto& s = project.Parameters();
    s.SetMethod(ProjectMethod::Euler);
    s.SetRandomness(ProjectRandomness::Strong);
    s.SetRandomSeed(17);
    // The fractions used here, -2.5, 0.125 and 0.5, are exact in binary, so they can be compared
    // with plain equality after a round trip through text.
    s.SetStartTime(-2.5);
    s.SetStopTime(1e20);
    s.SetDTime(0.125);
    s.SetRunCount(3);
    auto& r = project.RunSpecs();
    r.SetRunStep(0.5);
    // Lies below the 32-bit minimum of -2147483648, so a narrowing anywhere on the way to the file
    // and back would change the value.
    r.SetRunTick(-9000000000);
    r.SetTaskMode(Corvanta::Results::ResultTaskMode::Batch);
    r.SetRunCount(4);
    r.SetRunLive(true);
}

// One window with its own folder and file. ProjectFile holds a pointer to the window member, so an
// object must stay where it was constructed.
struct Files {
    FakeProjectWindow window;
    TempFolder folder;
    ProjectFile file;
    explicit Files(const FileSystem& files = FileSystem::System(), ReadLimits limits = {})
        : file(files, limits) {
        file.SetProjectWindow(&window);
    }
    // Detaches the window while all members are still alive.
    ~Files() { file.SetProjectWindow(nullptr); }
};

// Everything a failed command must leave as it was.
struct State {
    // The whole model as text, so a change in any part that is written out shows up as a
    // difference.
    std::string xml;
    std::vector<std::string> history;
    bool modified;
    std::string fileName;
    // Has no value when no file belongs to the project, as after the failed New below.
    std::optional<std::string> path;
    std::string title;
    int selected;

    // The values are listed in the order of the fields above, so reordering the fields means
    // reordering this list.
    static State Of(Files& f) {
        return {f.window.Xml(), History(f.window.Logger()), f.window.Logger().Modified(),
                f.file.FileName(), f.file.AbsolutePath(), f.window.Title(), f.window.selected};
    }
    // Uses EXPECT throughout, so one run lists every difference; what names the case in the table.
    void ExpectSame(Files& f, const std::string& what) const {
        const State now = Of(f);
        EXPECT_EQ(now.xml, xml) << what;
        EXPECT_EQ(now.history, history) << what;
        EXPECT_EQ(now.modified, modified) << what;
        EXPECT_EQ(now.fileName, fileName) << what;
        EXPECT_EQ(now.path, path) << what;
        EXPECT_EQ(now.title, title) << what;
        EXPECT_EQ(now.selected, selected) << what;
    }
};

std::string Doc(const std::string& inner, const std::string& attributes = " text=\"M\"") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<project" + attributes + ">\r\n" + inner +
           "</project>";
}

}  // namespace

TEST(ProjectFileSafety, SaveOpenAndSaveGiveTheSameBytes) {
    Files f;
    Fill(f.window);
    const std::string first = f.folder.File("first.zelmora");
    ASSERT_TRUE(f.file.SaveToFile(first));
    // A second, unfilled window makes sure that the content found after opening comes from the
    // file.
    Files g;
    ASSERT_TRUE(g.file.OpenFile(first));
    EXPECT_EQ(g.window.p.project->Graphs().GraphAt(0)->Nodes().Count(), 4u);
    EXPECT_EQ(Texts(g.window.p.project->Subdomains()), (Strings{"Domain A", "Domain B"}));
    EXPECT_EQ(g.window.p.project->Parameters().DTime(), 0.125);
    const std::string second = g.folder.File("second.zelmora");
    ASSERT_TRUE(g.file.SaveToFile(second));
    // Holds only while packing equal input gives equal bytes and the project is written in a
    // stable order.
    EXPECT_EQ(TempFolder::Read(second), TempFolder::Read(first));
    // The bytes cannot show this link: a graph that was read in must belong to the solution of the
    // project that now holds it.
    EXPECT_EQ(g.window.p.project->Graphs().GraphAt(0)->SolutionOrNull(),
              g.window.p.project->Solution().get());
}

TEST(ProjectFileSafety, AFailedSaveKeepsTheOldFileAndTheState) {
    const struct {
        const char* what;
        std::function<void(FaultyFileSystem&)> arrange;
        const char* reason;
    } cases[] = {
        {"a writer that fails after N bytes", [](auto& x) { x.FailWriteAfter(10, EIO); },
         "Input/output error"},
        {"a read-only folder", [](auto& x) { x.FailOpen(EROFS); }, "Read-only file system"},
        {"a full disk", [](auto& x) { x.FailWriteAfter(0, ENOSPC); }, "No space left on device"},
    };
    for (const auto& c : cases) {
        // Declared before f, so it outlives the ProjectFile that uses it. Faults arranged later
        // still reach that file, which lets the first save below succeed.
        FaultyFileSystem faults;
        Files f(faults);
        Fill(f.window);
        const std::string path = f.folder.File("m.zelmora");
        ASSERT_TRUE(f.file.SaveToFile(path));
        const std::string old = TempFolder::Read(path);
        f.window.p.project->SetName(Name::FromText("Changed"));
        const State before = State::Of(f);
        // Without unsaved changes the comparison could not tell whether a failed save wrongly
        // cleared the modified state.
        ASSERT_TRUE(before.modified);

        c.arrange(faults);
        f.file.Save();
        // Save targets the known path, SaveToFile a new one. After the second failure the project
        // must still belong to m.zelmora, which the path and file name in the snapshot verify.
        EXPECT_FALSE(f.file.SaveToFile(f.folder.File("other.zelmora")));
        before.ExpectSame(f, c.what);
        EXPECT_EQ(TempFolder::Read(path), old) << c.what;
        EXPECT_EQ(f.folder.Names(), (std::vector<std::string>{"m.zelmora"})) << c.what;
        // One message for each of the two attempts; the first one belongs to Save and names the
        // old path.
        ASSERT_EQ(f.window.messages.size(), 2u) << c.what;
        EXPECT_EQ(f.window.messages[0], "Could not save the file \"" + path + "\": " + c.reason +
                                            ". The file was left as it was.")
            << c.what;
        EXPECT_EQ(f.window.busy, 0) << c.what;
        // The busy count rose to 1 during the commands and is back at 0, so each failed save
        // released what it took.
        EXPECT_EQ(f.window.busiest, 1) << c.what;
        EXPECT_TRUE(f.file.SaveCommand()->CanExecute()) << c.what;
    }
}

TEST(ProjectFileSafety, AFileThatCannotBeOpenedChangesNothing) {
    Files source;
    Fill(source.window);
    const std::string good = source.folder.File("good.zelmora");
    ASSERT_TRUE(source.file.SaveToFile(good));
    const std::string packed = TempFolder::Read(good);
    // Wraps a text in valid gzip data, so that its case gets past unpacking and fails in a later
    // stage.
    auto pack = [](const std::string& xml) { return ProjectArchive::Compress(xml); };

    // Takes 1200 unclosed levels, beyond the 1000 named in the expected message. At 22 characters
    // a level with its slash, a place of 500 levels would fill 11000 characters, which is why the
    // message has to shorten it.
    std::string deep;
    // Long names, so that libxml2 has read hundreds of levels by the time
    // the guard refuses the input: the place would name them all.
    for (int i = 0; i < 1200; ++i) deep += "<level-of-the-document>";
    // Each element takes 4 bytes, so 5100000 of them exceed the element limit of 5000000 with
    // about 20 MB of text.
    std::string many = "<?xml version=\"1.0\"?><project text=\"M\">";
    for (int i = 0; i < 5'100'000; ++i) many += "<e/>";
    many += "</project>";

    // The cases follow the input through its stages: the gzip data, the size and element limits,
    // the XML parser and finally the reading of values. The huge run count has 20 nines, more than
    // 64 bits can hold.
    const struct {
        const char* what;
        std::string bytes;
        // Each part is searched for on its own, so text between the parts may vary.
        std::vector<std::string> expected;  // parts of the message
    } cases[] = {
        {"corrupt", packed.substr(0, 30) + std::string(8, '\x55') + packed.substr(38),
         {"The compressed data of the project file is damaged at byte"}},
        {"cut in the data", packed.substr(0, packed.size() / 2),
         {"The project file is cut short"}},
        {"cut in the trailer", packed.substr(0, packed.size() - 3), {"The project file is cut short"}},
        {"not gzip", "<project text=\"M\"/>", {"it holds no gzip-compressed data"}},
        {"empty", "", {"it holds no gzip-compressed data"}},
        {"trailing bytes", packed + "\r\n", {"holds 2 bytes of other data"}},
        {"a newer version", pack(Doc("", " min-version=\"12.0\" text=\"M\"")),
         {"requires the application of version 12.0", "element \"project\", line 2"}},
        {"malformed XML", pack(Doc("<parameters>\r\n<dt>1</dt>\r\n</parameter>\r\n")),
         {"Invalid input data\nOpening and ending tag mismatch: parameters line 3 and parameter, line 5.\n"
          "The error is in line 5."}},
        {"a bad value", pack(Doc("<parameters>\r\n<dt>fast</dt>\r\n</parameters>\r\n")),
         {"element \"project/parameters/dt\", line 4"}},
        {"a huge count", pack(Doc("<run-specs><run-count>99999999999999999999</run-count></run-specs>")),
         {"element \"project/run-specs/run-count\", line 3"}},
        {"no project", pack("<?xml version=\"1.0\"?><other/>"), {"Could not find the project"}},
        {"nesting beyond the reader's limit", pack(Doc(deep)),
         {"Invalid input data\nThe document is nested deeper than 1000 elements.\nThe error is in the element "
          "\"project/level-of-the-document/", "\u2026", "/level-of-the-document\"."}},
        {"a document type", pack("<?xml version=\"1.0\"?>\r\n<!DOCTYPE project [<!ENTITY e \"M\">]>"
                                 "<project text=\"&e;\"/>"),
         {"Invalid input data\nThe document declares a DTD or an entity."}},
        {"bad UTF-8", pack(Doc("<description>\xC3\x28</description>\r\n")),
         {"Invalid input data\nInput is not proper UTF-8", ", line 3.\nThe error is in"}},
        {"a compression bomb", pack(std::string(std::size_t{3} << 20, ' ')),
         {"The project file is too large: its content exceeds 2 MB."}},
        {"millions of elements", pack(many), {"The project file holds more than 5000000 elements."}},
    };
    for (const auto& c : cases) {
        ReadLimits limits;
        // The small limit of 2 MB lets the bomb be a mere 3 MB of spaces. The case with millions
        // of elements keeps the default, since its 20 MB would otherwise be refused for size
        // before the elements matter. The std::string makes this a comparison of text, not of
        // pointers.
        limits.MaxBytes = c.what == std::string("millions of elements") ? limits.MaxBytes : 2 << 20;
        Files f(FileSystem::System(), limits);
        Fill(f.window);
        const std::string mine = f.folder.File("mine.zelmora");
        ASSERT_TRUE(f.file.SaveToFile(mine));
        // Leaves an unsaved edit, so the snapshot covers a modified project with a history.
        f.window.p.project->SetName(Name::FromText("Edited"));
        f.window.selected = 1;
        const State before = State::Of(f);

        const std::string bad = f.folder.File("bad.zelmora");
        TempFolder::Write(bad, c.bytes);
        // As the project is modified, an answer is queued for the question Open may ask;
        // openChoice is the file it then picks.
        f.window.answers = {false};
        f.window.openChoice = bad;
        f.file.Open();
        before.ExpectSame(f, c.what);
        ASSERT_EQ(f.window.messages.size(), 1u) << c.what;
        for (const auto& part : c.expected)
            EXPECT_NE(f.window.messages[0].find(part), std::string::npos)
                << c.what << ": " << f.window.messages[0];
        // The place stays a line, however deep the input went.
        EXPECT_LT(f.window.messages[0].size(), 400u) << c.what;
        EXPECT_EQ(f.window.busy, 0) << c.what;

        // Edits are recorded again.
        const auto recorded = f.window.Logger().Actions().size();
        f.window.p.project->SetName(Name::FromText("Again"));
        // If the failed command had left logging suspended, this edit would add no action.
        EXPECT_GT(f.window.Logger().Actions().size(), recorded) << c.what;
    }
}

TEST(ProjectFileSafety, AProjectThatRefusesTheFileIsRestored) {
    Files source;
    Fill(source.window);
    // Differs from the 1e20 that Fill sets, so the built-in value checked at the end tells the two
    // projects apart.
    source.window.p.project->Parameters().SetStopTime(77);
    const std::string other = source.folder.File("other.zelmora");
    ASSERT_TRUE(source.file.SaveToFile(other));

    Files f;
    Fill(f.window);
    const std::string mine = f.folder.File("mine.zelmora");
    ASSERT_TRUE(f.file.SaveToFile(mine));
    const State before = State::Of(f);
    // A single refusal makes the loading fail and is then used up, so putting the old project back
    // succeeds.
    f.window.p.solution->refusals = 1;
    EXPECT_FALSE(f.file.OpenFile(other));
    ASSERT_EQ(f.window.messages.size(), 1u);
    EXPECT_EQ(f.window.messages[0], "The model refused.");
    // Compares the model, file and title one by one; the history, the modified flag and the
    // selection are left out, unlike in ExpectSame.
    const State after = State::Of(f);
    EXPECT_EQ(after.xml, before.xml);
    EXPECT_EQ(after.fileName, before.fileName);
    EXPECT_EQ(after.path, before.path);
    EXPECT_EQ(after.title, before.title);
    // The model's built-ins follow the restored settings.
    EXPECT_EQ(f.window.p.solution->builtIns["stoptime"], 1e20);
    EXPECT_EQ(f.window.busy, 0);
}

// A New that fails half-way shows why and leaves a window that works on: an
// empty history that records again, and no file to write what is left over.
TEST(ProjectFileSafety, ANewThatFailsIsShownAndForgetsTheFile) {
    struct RefusingWindow : FakeProjectWindow {
        // With 1, the first call makes a diagram and lowers the count to 0, and the second call
        // throws. Any negative value is left alone and sets no limit.
        int diagrams = -1;  // how many more are made; below zero, every one
        void CreateDiagram() override {
            // Thrown before the base class is called, so no partly made diagram stays behind.
            if (diagrams == 0) throw Corvanta::Base::InvalidOperationException("No more diagrams.");
            if (diagrams > 0) --diagrams;
            FakeProjectWindow::CreateDiagram();
        }
    } window;
    TempFolder folder;
    ProjectFile file;
    file.SetProjectWindow(&window);
    Fill(window);
    const std::string path = folder.File("m.zelmora");
    ASSERT_TRUE(file.SaveToFile(path));
    const std::string old = TempFolder::Read(path);

    // Set after Fill, which creates two diagrams through the same override.
    window.diagrams = 1;
    EXPECT_NO_THROW(file.New());
    EXPECT_EQ(window.messages, (Strings{"No more diagrams."}));
    // The diagram made before the failure stays; a complete New makes three, as the end of this
    // test shows.
    EXPECT_EQ(Texts(window.p.project->Graphs()), (Strings{"Diagram 1"}));
    EXPECT_TRUE(window.Logger().Actions().empty());
    EXPECT_EQ(file.FileName(), "");
    EXPECT_FALSE(file.AbsolutePath());
    EXPECT_EQ(window.Title().find('['), std::string::npos);
    window.p.project->SetName(Name::FromText("Recorded"));
    EXPECT_TRUE(window.Logger().CanUndo());
    file.Save();
    // With the path forgotten, Save has to ask for one. The old file's bytes, checked next, prove
    // that the remains of the project were not written over it.
    EXPECT_EQ(window.savePickers.size(), 1u);
    EXPECT_EQ(TempFolder::Read(path), old);

    window.diagrams = -1;
    // The rename to "Recorded" is an unsaved change, so an answer is queued for New.
    window.answers = {false};
    file.New();
    EXPECT_EQ(Texts(window.p.project->Graphs()), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
    // Still the one message from the first attempt, so the second New reported nothing.
    EXPECT_EQ(window.messages.size(), 1u);
    file.SetProjectWindow(nullptr);
}

// The history's logging is suspended for the new model and resumed on the way
// out; a resume that fails there is reported and the New goes on (it ended
// the process when it was thrown from the scope's end).
TEST(ProjectFileSafety, ANewWhoseHistoryCannotResumeIsReportedAndGoesOn) {
    struct UnbalancingWindow : FakeProjectWindow {
        bool unbalance = false;
        void CreateDiagram() override {
            FakeProjectWindow::CreateDiagram();
            // The exchange clears the flag as it reads it, so the extra resume happens in the
            // first of the three calls. Logging is then already on when New tries to resume it,
            // and that attempt fails.
            if (std::exchange(unbalance, false)) Logger().ResumeLogging();
        }
    } window;
    std::vector<std::string> reports;
    // Collects reports while the scope lives. The lambda refers to the vector, which is declared
    // first and so outlives the scope.
    Corvanta::Base::ErrorReporterScope scope(
        [&](const Corvanta::Base::ErrorReport& r) { reports.push_back(r.Message); });
    ProjectFile file;
    file.SetProjectWindow(&window);
    window.unbalance = true;
    EXPECT_NO_THROW(file.New());
    EXPECT_EQ(reports, (Strings{"Logging is not suspended."}));
    // All three diagrams exist although logging was resumed early, during the first one.
    EXPECT_EQ(Texts(window.p.project->Graphs()), (Strings{"Diagram 1", "Diagram 2", "Diagram 3"}));
    file.SetProjectWindow(nullptr);
}
