// The export of a standalone application: the filled templates, the files
// written into the chosen folder (on the pool, the result shown when it has
// ended), the errors with their trace, and the run program compiled by
// Debian's C# compiler against stand-ins of the run-time libraries.
#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/simulation/ApplicationExport.h"
#include "basis/xml/XmlReader.h"
#include "tests/app/simulation/SimulationTestSupport.h"

namespace Corvanta::App::Testing {
namespace {

namespace fs = std::filesystem;
namespace E = ApplicationExport;

// Binary mode keeps line endings as they were written, which the check for '\r' in Run.cs depends
// on. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stand-ins of the run-time libraries that Run.cs calls.
constexpr const char* kRuntimeStandIns = R"(
namespace Simulation.Zelmora {
    public enum Method { Euler, RungeKutta2, RungeKutta4 }
    public class GeneratorType { public static GeneratorType SimpleGenerator { get { return new GeneratorType(); } } }
    public class Specs {
        public Specs(double start, double stop, double dt, Method method, GeneratorType generator) {
            StartTime = start; StopTime = stop; DT = dt;
        }
        public double StartTime { get; private set; }
        public double StopTime { get; private set; }
        public double DT { get; private set; }
    }
}
namespace Simulation.Zelmora.Results {
    public static class ResultSetModule { public static void PrintInStopTime(Simulation.Zelmora.Specs s, object r) {} }
}
namespace Corvanta.Lang.Simulations {
    public enum SimulationMethod { Euler, RungeKutta2, RungeKutta4 }
    public enum SimulationRandomness { Simple, SimpleWithSeed, Strong }
    public class SimulationContext {
        public SimulationMethod Method; public SimulationRandomness Randomness;
        public double StartTime, StopTime, DTime;
    }
    public class SimulationRun { public SimulationRun(SimulationContext c, int index, int count) {} }
    public static class SimulationIterators { public static object SimulationResults(object i) { return i; } }
}
namespace Corvanta.Lang.Simulations.Auto {
    public class Model { public object Simulate(Corvanta.Lang.Simulations.SimulationRun r) { return null; } }
}
)";

class ExportTest : public SimulationFixture {
protected:
    ExportTest() {
        // The process id keeps test programs running side by side apart. The spaces and the bytes
        // beyond ASCII make every export cope with a path that needs quoting and correct encoding.
        folder = fs::temp_directory_path() / ("corvanta export " + std::to_string(::getpid()) +
                                              " \xD0\xBC\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C");
        // Clears what an earlier process with the same id may have left, so that a file found
        // later was written by this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ExportTest() override { fs::remove_all(folder); }

    // Exports and waits for the message that tells the result.
    std::string Export() {
        // A message left from an earlier export would satisfy the wait below at once, so the popup
        // is closed first.
        form.PopupArea().SetIsOpen(false);
        Controller().ExportApplication(folder.string(), "/p/m.zelmora");
        // The writing goes on in the pool, but no wait cursor may remain set once the call has
        // returned.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(PumpUntil([&] { return !ShownText().empty(); }));
        return ShownText();
    }
    static bool ParsesAsXml(const fs::path& path) {
        try {
            auto reader = Xml::XmlReader::FromFile(path);
            // The reader reports a malformed place only when it gets there, so the file is read to
            // its end.
            while (reader.Read()) {
            }
            return true;
        } catch (const std::exception& e) {
            ADD_FAILURE() << path << ": " << e.what();
            return false;
        }
    }

    fs::path folder;
};

const std::vector<std::string> kFiles{"Model.cs", "Model.csproj", "Run.cs", "Directory.Build.props",
                                      "README.txt"};

TEST(ExportTextTest, TimesAreCSharpLiteralsThatReadBack) {
    struct Case {
        double value;
        const char* text;
    };
    // Many fractions, such as 0.1, have no exact binary form. The text must be the short one that
    // reads back to the same value, "0.1", and not 0.10000000000000001. Infinities and NaN have no
    // numeric literal in C# and become named constants.
    for (const Case& k : {Case{10, "10"}, Case{0.25, "0.25"}, Case{-1.5, "-1.5"}, Case{0.1, "0.1"},
                          Case{std::numeric_limits<double>::infinity(), "double.PositiveInfinity"},
                          Case{-std::numeric_limits<double>::infinity(), "double.NegativeInfinity"},
                          Case{std::nan(""), "double.NaN"}})
        EXPECT_EQ(E::FormatTime(k.value), k.text);
}

TEST(ExportTextTest, ExternalAssembliesAreFullEscapedPaths) {
    EXPECT_EQ(E::ExternalAssemblyFileReferences({}, "/p/m.zelmora"), "");
    // A relative path is taken from the model's folder: with the model at /p/m.zelmora, lib/x.dll
    // becomes /p/lib/x.dll. An absolute path stays as it is, and & is escaped because the text
    // goes into XML.
    EXPECT_EQ(E::ExternalAssemblyFileReferences({"lib/x.dll", "/abs/y&z.dll"}, "/p/m.zelmora"),
              "    <Reference Include=\"/p/lib/x.dll\" />\n"
              "    <Reference Include=\"/abs/y&amp;z.dll\" />\n");
    const std::string csproj =
        E::ExportApplicationMsBuildFile(E::ReadTemplate("Model.csproj.template"), {}, "/p/m.zelmora");
    // With no external assemblies the place for them is filled with nothing, which leaves the
    // blank line before the closing tag.
    EXPECT_NE(csproj.find("Corvanta.Lang.Simulations.dll\" />\n\n  </ItemGroup>"), std::string::npos) << csproj;
    // No placeholder may be left unfilled.
    EXPECT_EQ(csproj.find("${"), std::string::npos);
    EXPECT_THROW(E::ReadTemplate("Missing.template"), Base::InvalidOperationException);
}

// The read-me names the runtime libraries the exported application needs,
// each on a line of its own with the address where its user finds it.
TEST(ExportTextTest, TheReadMeGivesALinkForEachLibraryItNames) {
    // The added newline lets a library named on the very first line be found by the same search as
    // the others.
    const std::string readme = "\n" + E::ReadTemplate("README.txt.template");
    for (const std::string library : {"The Quimbly library", "The Corvanta Runtime library", "FSharp.Core"}) {
        const auto line = readme.find("\n" + library + ": https://");
        ASSERT_NE(line, std::string::npos) << library << " has no link:" << readme;
        // Skips the newline, the name and the two characters ": ". For FSharp.Core, 11 characters
        // long, the address starts at line + 14.
        const auto address = line + 1 + library.size() + 2;
        const auto end = readme.find('\n', address);
        EXPECT_GT(end - address, std::string("https://x.y").size()) << library;
    }
}

TEST_F(ExportTest, TheFolderGetsTheFiveFilesAndASecondExportOverwritesThem) {
    project->Parameters().SetStartTime(1);
    project->Parameters().SetStopTime(5);
    project->Parameters().SetDTime(0.5);
    // Neither the method nor the randomness set here appears in Run.cs: the line expected below
    // has RungeKutta4 and SimpleGenerator, and only the three times come from the parameters.
    project->Parameters().SetMethod(Projects::ProjectMethod::Euler);
    project->Parameters().SetRandomness(Projects::ProjectRandomness::SimpleWithSeed);
    EXPECT_EQ(Export(), Shown(ProjectSimulation::Texts().Text("exportApplicationDoneTitle")));
    for (const auto& file : kFiles) EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;

    const std::string run = ReadFile(folder / "Run.cs");
    EXPECT_NE(run.find("new Specs(1, 5, 0.5, Method.RungeKutta4, GeneratorType.SimpleGenerator)"),
              std::string::npos);
    EXPECT_EQ(run.find('\r'), std::string::npos);
    EXPECT_NE(ReadFile(folder / "Model.cs").find("class Model"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "README.txt"), E::ReadTemplate("README.txt.template"));
    EXPECT_TRUE(ParsesAsXml(folder / "Model.csproj"));
    EXPECT_TRUE(ParsesAsXml(folder / "Directory.Build.props"));

    {
        // The temporary stream is closed at the end of the statement, so the spoilt text is on
        // disk before the second export starts.
        std::ofstream(folder / "Run.cs") << "spoilt";
    }
    // The changed stop time shows that the file was filled again and not merely restored.
    project->Parameters().SetStopTime(std::numeric_limits<double>::infinity());
    EXPECT_EQ(Export(), Shown(ProjectSimulation::Texts().Text("exportApplicationDoneTitle")));
    EXPECT_NE(ReadFile(folder / "Run.cs").find("new Specs(1, double.PositiveInfinity, 0.5,"), std::string::npos);
}

TEST_F(ExportTest, TheRunProgramCompiles) {
    if (std::system("command -v mcs > /dev/null 2>&1") != 0) GTEST_SKIP() << "mcs is not installed";
    // A stop time of NaN puts a named constant into Run.cs, so the compiler gets to see that form
    // as well.
    project->Parameters().SetStopTime(std::nan(""));
    Export();
    std::ofstream(folder / "Runtime.cs") << kRuntimeStandIns;
    const std::string command = "cd '" + folder.string() +
                                "' && mcs -nologo -target:library -out:run.dll Run.cs Runtime.cs > mcs.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(folder / "mcs.log");
}

TEST_F(ExportTest, AnUnwritableFileShowsTheErrorAndKeepsWhatWasWritten) {
    // A directory of the same name cannot be opened as a file for writing, and unlike a missing
    // permission this also holds for a user with full rights.
    fs::create_directory(folder / "Run.cs");
    const std::string shown = Export();
    // A blank line separates the message from the trace.
    EXPECT_NE(shown.find(Shown("\r\n\r\n")), std::string::npos) << shown;
    EXPECT_NE(shown.find("FileException"), std::string::npos) << shown;
    // The files are written one after another and the first failure ends the export: both model
    // files come before Run.cs and stay, while the read-me would have come after it.
    EXPECT_TRUE(fs::is_regular_file(folder / "Model.cs"));
    EXPECT_TRUE(fs::is_regular_file(folder / "Model.csproj"));
    EXPECT_FALSE(fs::exists(folder / "README.txt"));

    // The export does not create a missing folder; it fails with the same kind of error.
    fs::remove_all(folder);
    EXPECT_NE(Export().find("FileException"), std::string::npos);
}

TEST_F(ExportTest, TheCommandAsksForThePathAndTheFolder) {
    ProjectSimulation& c = Controller();
    std::string title;
    int asked = 0;
    // Captured by reference, so the one request below can refuse the folder first and give it
    // later.
    std::optional<std::string> answer;
    c.SetFolderRequest([&](const std::string& t, ProjectSimulation::PathContinuation k) {
        title = t;
        ++asked;
        k(answer);
    });
    // Without a path for the model the command ends before it asks for a folder.
    c.SetPathRequest([](ProjectSimulation::PathContinuation k) { k(std::nullopt); });
    c.ExportApplication();
    EXPECT_EQ(asked, 0);

    c.SetPathRequest([](ProjectSimulation::PathContinuation k) { k("/p/m.zelmora"); });
    c.ExportApplication();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(title, ProjectSimulation::Texts().Text("exportApplicationTitle"));
    // The folder was refused, so even after the queue has been emptied nothing may have been
    // written.
    TestSupport::RecordingProjectForm::Flush();
    EXPECT_FALSE(fs::exists(folder / "Model.cs"));

    answer = folder.string();
    // The path request set above still answers, so with a folder given the command now runs to its
    // end.
    c.ExportApplication();
    ASSERT_TRUE(PumpUntil([&] { return !ShownText().empty(); }));
    for (const auto& file : kFiles) EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
}

}  // namespace
}  // namespace Corvanta::App::Testing
