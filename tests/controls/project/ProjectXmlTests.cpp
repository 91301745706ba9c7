#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "basis/base/Errors.h"
#include "controls/project/ProjectFixture.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;
using Corvanta::Base::ArgumentException;
using Corvanta::Base::FormatException;
using Corvanta::Base::OverflowException;
using Corvanta::Base::XmlException;
using Corvanta::Names::Name;
using Corvanta::Results::ResultTaskMode;

namespace {

const std::string Declaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

std::string Saved(Project& project) {
    std::ostringstream out;
    const auto length = project.SaveXml(out);
    EXPECT_EQ(length, static_cast<std::int64_t>(out.str().size()));
    return out.str();
}

void Load(Project& project, const std::string& text) {
    std::istringstream in(text);
    project.LoadXml(in);
}

std::string Doc(const std::string& inner, const std::string& attributes = R"( text="M")") {
    return "<project" + attributes + ">" + inner + "</project>";
}

template <class E>
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(none)";
}

// --- Writing ----------------------------------------------------------------------

TEST(ProjectXml, TheDefaultProjectIsTheDeclarationAndOneEmptyElement) {
    PlainProject p;
    p.project->SetName(Name::FromText("Model 1"));
    const std::string text = Saved(*p.project);
    EXPECT_EQ(text.rfind(Declaration + "\r\n", 0), 0u) << text;
    EXPECT_EQ(Flat(text), Declaration +
                              R"(<project version="11.0" min-version="11.0" text-id="Model_1" text="Model 1"/>)");
}

TEST(ProjectXml, OnlyTheSettingsThatDifferFromTheirDefaultsAreWritten) {
    const struct {
        std::function<void(Project&)> change;
        const char* written;
    } cases[] = {
        {[](auto& p) { p.Parameters().SetDTime(0.1); }, "<parameters><dt>0.1</dt></parameters>"},
        {[](auto& p) { p.Parameters().SetRandomSeed(7); },
         "<parameters><random-seed>7</random-seed></parameters>"},
        {[](auto& p) { p.RunSpecs().SetRunLive(true); }, "<run-specs><run-live>true</run-live></run-specs>"},
        {[](auto& p) {
             p.Parameters().SetMethod(ProjectMethod::Euler);
             p.Parameters().SetRandomness(ProjectRandomness::Strong);
             p.Parameters().SetStartTime(-INFINITY);
             p.Parameters().SetStopTime(1e20);
             p.Parameters().SetRunCount(-3);
             p.RunSpecs().SetRunStep(NAN);
             p.RunSpecs().SetRunTick(-9000000000);
             p.RunSpecs().SetTaskMode(ResultTaskMode::Batch);
             p.RunSpecs().SetRunCount(4);
         },
         "<parameters><method>Euler</method><randomness>Strong</randomness>"
         "<start-time>-INF</start-time><stop-time>1E+20</stop-time><run-count>-3</run-count>"
         "</parameters><run-specs><run-step>NaN</run-step><run-tick>-9000000000</run-tick>"
         "<task-mode>Batch</task-mode><run-count>4</run-count></run-specs>"},
    };
    for (const auto& c : cases) {
        PlainProject p;
        p.project->SetName(Name::FromText("M"));
        c.change(*p.project);
        const std::string flat = Flat(Saved(*p.project));
        const std::string inner = flat.substr(flat.find("text=\"M\">") + 9);
        EXPECT_EQ(inner, std::string(c.written) + "</project>");

        // And it reads back.
        PlainProject q;
        Load(*q.project, flat);
        EXPECT_EQ(Flat(Saved(*q.project)), flat);
    }
}

TEST(ProjectXml, SubModelsWithoutGraphsWriteTheirSectionButNoModel) {
    PlainProject p;
    p.project->SetDescription("About <this>");
    auto sub = p.project->Subdomains().Builder()->CreateSubdomain();
    sub->SetName(Name::FromText("Domain 1"));
    p.project->Subdomains().Add(sub);
    const std::string flat = Flat(Saved(*p.project));
    EXPECT_NE(flat.find("<description>About &lt;this&gt;</description>"), std::string::npos);
    EXPECT_NE(flat.find("<!-- This section defines the subdomains --><subdomains>"),
              std::string::npos);
    EXPECT_EQ(flat.find("auto-generated"), std::string::npos);
    EXPECT_EQ(flat.find("<model"), std::string::npos);
    EXPECT_EQ(flat.find("<graphs"), std::string::npos);

    PlainProject q;
    Load(*q.project, flat);
    EXPECT_EQ(q.project->Description(), "About <this>");
    EXPECT_EQ(Texts(q.project->Subdomains()), (Strings{"Domain 1"}));
}

TEST(ProjectXml, GraphsWriteTheModelAndTheGraphsAndReadBackBound) {
    PlainProject p;
    p.AddGraph("Diagram 1");
    p.AddGraph("Diagram 2");
    const std::string flat = Flat(Saved(*p.project));
    EXPECT_NE(flat.find("<!-- The following section is auto-generated. Do not edit this! --><model"),
              std::string::npos);
    EXPECT_LT(flat.find("<model"), flat.find("<graphs>"));

    PlainProject q;
    q.AddGraph("Old");
    Load(*q.project, flat);
    EXPECT_EQ(Texts(q.project->Graphs()), (Strings{"Diagram 1", "Diagram 2"}));
    EXPECT_EQ(q.project->Graphs().GraphAt(0)->SolutionOrNull(), q.solution.get());
}

// --- Reading ----------------------------------------------------------------------

TEST(ProjectXml, SectionsAreReadInAnyOrderAtTheirFirstOccurrence) {
    PlainProject p;
    Load(*p.project,
         Doc("<!-- c --><run-specs><run-tick>5</run-tick></run-specs>"
                 "<parameters><run-count>2</run-count><unknown><x/></unknown><method>Euler</method>"
                 "<run-count>9</run-count></parameters>"
                 "<parameters><dt>2</dt></parameters><model><module/></model>"
                 "<fonts><font id=\"1\"><name>Arial</name><size>10</size></font></fonts>"
                 "<other><parameters><dt>3</dt></parameters></other>"
                 "<description>first</description><description>second</description>"
                 "<run-specs><run-tick>6</run-tick></run-specs>"));
    const auto& params = p.project->Parameters();
    EXPECT_EQ(params.RunCount(), 2);
    EXPECT_EQ(params.Method(), ProjectMethod::Euler);
    EXPECT_EQ(params.DTime(), 0.25);
    EXPECT_EQ(p.project->RunSpecs().RunTick(), 5);
    EXPECT_EQ(p.project->Description(), "first");
    EXPECT_EQ(p.solution->builtIns["runCount"], 2);
}

// The graphs section of a saved project with one graph, "A".
std::string GraphsOfOneGraphA() {
    PlainProject source;
    source.AddGraph("A");
    const std::string flat = Flat(Saved(*source.project));
    const auto from = flat.find("<graphs>");
    return flat.substr(from, flat.find("</graphs>") + 9 - from);
}

TEST(ProjectXml, OfGraphsAndDiagramsTheFirstWins) {
    const std::string graphs = GraphsOfOneGraphA();

    PlainProject p;
    Load(*p.project, Doc(graphs + "<diagrams><junk/></diagrams>"));
    EXPECT_EQ(Texts(p.project->Graphs()), (Strings{"A"}));
    Load(*p.project, Doc("<diagrams/>" + graphs));
    EXPECT_EQ(p.project->Graphs().Count(), 0u);
}

// Files hold an empty module in either form; the section is only skipped.
TEST(ProjectXml, AnEmptyModuleReadsInEitherForm) {
    const std::string graphs = GraphsOfOneGraphA();
    for (const std::string module : {"<module text-id=\"A\"/>", "<module text-id=\"A\"><elements/></module>"}) {
        SCOPED_TRACE(module);
        PlainProject p;
        Load(*p.project, Doc("<model>" + module + "</model>" + graphs + "<description>d</description>"));
        EXPECT_EQ(Texts(p.project->Graphs()), (Strings{"A"}));
        EXPECT_EQ(p.project->Description(), "d");
    }
}

TEST(ProjectXml, TheNameDefaultsToModel1AndANestedProjectIsFound) {
    PlainProject p;
    for (const std::string& doc :
         {std::string("<project/>"), std::string(R"(<project text=""/>)"),
          std::string(R"(<root><!-- x --><a><project min-version="11"/></a></root>)")}) {
        p.project->SetName(Name::FromText("Other"));
        Load(*p.project, doc);
        EXPECT_EQ(p.project->GetName().Text(), "Model 1") << doc;
    }
    Load(*p.project, R"(<root><project text="Plant"><parameters><dt>1</dt></parameters></project></root>)");
    EXPECT_EQ(p.project->GetName().Text(), "Plant");
    EXPECT_EQ(p.project->Parameters().DTime(), 1);

    EXPECT_EQ(ErrorOf<XmlException>([&] { Load(*p.project, "<root><projects/></root>"); }),
              "Could not find the project");
}

TEST(ProjectXml, NewerFilesAndVersionsThatAreNoNumberAreRefused) {
    const std::string message =
        "Unfortunately, this file cannot be loaded, for it requires the application of version ";
    for (const char* version : {"11.5", "12", "NaN", "12.0.1", "INF", " 11.1 "}) {
        PlainProject p;
        EXPECT_EQ(ErrorOf<XmlException>([&] {
                      Load(*p.project, Doc("", std::string(" min-version=\"") + version + "\""));
                  }),
                  message + version);
    }
    for (const char* version : {"11", "11.0", "10.5", "", "-INF"}) {
        PlainProject p;
        EXPECT_NO_THROW(Load(*p.project, Doc("", std::string(" min-version=\"") + version + "\"")))
            << version;
    }
}

TEST(ProjectXml, ReadingTellsTheListenersTheValuesReadWithoutLoggingThem) {
    LoggedProject p;
    std::vector<std::string> seen;
    auto a = p.project->Parameters().DTimeChanged([&](auto&) { seen.push_back("dt"); });
    auto b = p.project->Parameters().StartTimeChanged([&](auto&) { seen.push_back("start"); });
    auto c = p.project->Parameters().RandomSeedChanged([&](auto&) { seen.push_back("seed"); });
    auto d = p.project->RunSpecs().RunLiveChanged([&](auto&) { seen.push_back("live"); });
    {
        Corvanta::Actions::LoggingSuspension quiet(p.log);
        p.project->SetName(Name::FromText("M"));
    }
    Load(*p.project, Doc("<parameters><dt>0.5</dt><random-seed>4</random-seed></parameters>"
                             "<run-specs><run-live>1</run-live></run-specs>"));
    EXPECT_EQ(seen, (Strings{"seed", "dt", "live"}));
    EXPECT_EQ(p.solution->builtIns["dt"], 0.5);
    EXPECT_TRUE(p.log.Actions().empty());
    EXPECT_EQ(p.project->Parameters().RandomSeed(), 4);
    EXPECT_TRUE(p.project->RunSpecs().RunLive());
}

TEST(ProjectXml, BadValuesFailWithTheirConversionsErrors) {
    const struct {
        const char* inner;
        const char* message;
    } argument[] = {
        {"<parameters><method>euler</method></parameters>", "Invalid argument: euler"},
        {"<parameters><randomness>Simple </randomness></parameters>", "Invalid argument: Simple "},
        {"<run-specs><task-mode>batch</task-mode></run-specs>", "Invalid argument: batch"},
    };
    for (const auto& c : argument) {
        PlainProject p;
        EXPECT_EQ(ErrorOf<ArgumentException>([&] { Load(*p.project, Doc(c.inner)); }), c.message);
    }
    for (const char* inner : {"<parameters><dt>fast</dt></parameters>",
                              "<parameters><random-seed>1.5</random-seed></parameters>",
                              "<run-specs><run-live>yes</run-live></run-specs>"}) {
        PlainProject p;
        EXPECT_THROW(Load(*p.project, Doc(inner)), FormatException) << inner;
    }
    for (const char* inner : {"<parameters><run-count>2147483648</run-count></parameters>",
                              "<run-specs><run-tick>99999999999999999999</run-tick></run-specs>"}) {
        PlainProject p;
        EXPECT_THROW(Load(*p.project, Doc(inner)), OverflowException) << inner;
    }
    PlainProject p;
    EXPECT_THROW(Load(*p.project, Doc("<parameters><dt>1<b/></dt></parameters>")), XmlException);
    EXPECT_THROW(Load(*p.project, Doc("<parameters>")), XmlException);
}

TEST(ProjectXml, DeepAndWideDocumentsAreReadOrRefusedCleanly) {
    PlainProject p;
    std::string deep;
    for (int i = 0; i < 1100; ++i) deep += "<a>";
    for (int i = 0; i < 1100; ++i) deep += "</a>";
    EXPECT_THROW(Load(*p.project, Doc(deep)), XmlException);

    std::string wide;
    for (int i = 0; i < 100000; ++i) wide += "<e/>";
    Load(*p.project, Doc(wide + "<parameters><dt>3</dt></parameters>" + wide));
    EXPECT_EQ(p.project->Parameters().DTime(), 3);
}

}  // namespace
