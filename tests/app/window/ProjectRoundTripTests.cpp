// Every project the window can hold saves, opens and saves again to the
// same bytes: random projects built into the window's own project (every
// node kind, charts, tables, sub-models naming diagrams and variables,
// every setting), saved and opened through the file commands.  And the
// staged open: a sub-model that names diagrams opens, while a file that is
// refused still leaves the open project as it was.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/documents/DiagramTable.h"
#include "app/simulation/BasicResults.h"
#include "app/window/ProjectForm.h"
#include "app/window/Startup.h"
#include "basis/names/NamePartition.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ProjectArchive.h"
#include "controls/project/FileSystemFaults.h"
#include "controls/project/ProjectFile.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/ProjectPopup.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "tests/app/window/RandomProjectBuilder.h"
#include "tests/support/RecordingProjectForm.h"

namespace Corvanta::App::Testing {
namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Xml(const std::string& path) { return Projects::ProjectArchive::Read(path); }

std::string Saved(ProjectForm& form) {
    std::ostringstream out;
    form.Project()->SaveXml(out);
    return out.str();
}

std::string ModelText(ProjectForm& form) {
    std::string text;
    form.Project()->WriteModel(text);
    return text;
}

// The first line where two texts part, with the three before it.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string la, lb, before[3];
    int line = 1;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "no difference";
        if (!moreA || !moreB || la != lb) break;
        before[0] = before[1], before[1] = before[2], before[2] = la;
        ++line;
    }
    return "line " + std::to_string(line) + ":\n" + before[0] + "\n" + before[1] + "\n" + before[2] +
           "\nexpected: " + la + "\nactual:   " + lb + "\n";
}

class ProjectRoundTripTest : public ::testing::Test {
protected:
    ProjectRoundTripTest() { RegisterModelKinds(); }
    ~ProjectRoundTripTest() override { TestSupport::RecordingProjectForm::Flush(); }
    Projects::Testing::TempFolder folder;
};

// The seeds CI runs; a failure names its seed and the steps that built it.
// CORVANTA_SEED=N runs that seed alone.
constexpr std::uint64_t FirstSeed = 1;
constexpr std::uint64_t SeedCount = 200;

TEST_F(ProjectRoundTripTest, RandomProjectsSaveOpenAndSaveAgainToTheSameBytes) {
    const std::string first = folder.File("first.zelmora");
    const std::string second = folder.File("second.zelmora");
    std::uint64_t from = FirstSeed, to = FirstSeed + SeedCount;
    if (const char* only = std::getenv("CORVANTA_SEED")) {
        from = std::strtoull(only, nullptr, 10);
        to = from + 1;
    }
    for (std::uint64_t seed = from; seed < to; ++seed) {
        RandomProjectBuilder builder(seed);
        std::string model;
        {
            ProjectForm form(BasicSolution::Factory());
            try {
                builder.Build(form);
            } catch (const std::exception& e) {
                FAIL() << e.what() << "\n" << builder.Describe();
            }
            // A seed asked for alone shows its steps, failing or not.
            if (to == from + 1) std::cout << builder.Describe();
            model = ModelText(form);
            ASSERT_TRUE(form.File().SaveToFile(first)) << ShownMessage(form) << "\n" << builder.Describe();
        }
        ProjectForm form(BasicSolution::Factory());
        ASSERT_TRUE(form.File().OpenFile(first)) << ShownMessage(form) << "\n" << builder.Describe();
        ASSERT_TRUE(form.File().SaveToFile(second)) << ShownMessage(form) << "\n" << builder.Describe();
        ASSERT_EQ(ModelText(form), model) << FirstDifference(model, ModelText(form)) << builder.Describe();
        ASSERT_EQ(Xml(second), Xml(first)) << FirstDifference(Xml(first), Xml(second)) << builder.Describe();
        ASSERT_EQ(Bytes(second), Bytes(first)) << builder.Describe();
        TestSupport::RecordingProjectForm::Flush();
    }
}

// The names of a diagram in the model text and in the saved model section
// are in the one order of names, whatever the machine's locale: CI runs
// this suite under C.UTF-8 (which would put "Banana" first) and under
// ru_RU.UTF-8 (which would put the Cyrillic name first).
TEST_F(ProjectRoundTripTest, TheModelOrdersItsNamesTheSameOnEveryMachine) {
    ProjectForm form(BasicSolution::Factory());
    form.CreateDiagram();
    auto& graph = *form.Project()->Graphs().GraphAt(0);
    for (const char* name : {"Яблоко", "Banana", "apple"}) {
        auto node = SFM::AuxiliaryNodeEntity::Kind().Create();
        auto label = SFM::NameNodeEntity::Kind().Create();
        dynamic_cast<SFM::NameNodeEntity&>(*label).LabelLayer().SetText(name);
        graph.Nodes().AddRange({node, label});
        node->AddTarget(dynamic_cast<SFM::AuxiliaryNodeEntity&>(*node).NameRelationDescriptor(), *label);
    }
    const std::string text = ModelText(form);
    const auto apple = text.find("apple = "), banana = text.find("Banana = "), cyrillic = text.find("Яблоко = ");
    ASSERT_NE(cyrillic, std::string::npos) << text;
    EXPECT_LT(apple, banana) << text;
    EXPECT_LT(banana, cyrillic) << text;
    const std::string xml = Saved(form);
    EXPECT_LT(xml.find("text-id=\"apple\""), xml.find("text-id=\"Banana\"")) << xml;
    EXPECT_LT(xml.find("text-id=\"Banana\""), xml.find("text-id=\"Яблоко\"")) << xml;
}

// Two diagrams with a stock each; a sub-model selecting the first diagram
// and the second one's stock.
void SubModelProject(ProjectForm& form, RandomProjectBuilder& builder) {
    auto& project = *form.Project();
    auto& one = builder.AddDiagram(form);
    auto& two = builder.AddDiagram(form);
    builder.AddStock(one);
    auto stock = builder.AddStock(two);
    auto subdomain = project.Subdomains().Builder()->CreateSubdomain();
    subdomain->SetName(Names::Name::FromText("Часть 1"));
    subdomain->Partition().Select(&one);
    subdomain->Partition().Select(two.Subnames()->Items().front().get());
    project.Subdomains().Add(subdomain);
}

TEST_F(ProjectRoundTripTest, ASubModelNamingADiagramAndAVariableBelowOneOpens) {
    const std::string path = folder.File("sub-model.zelmora");
    RandomProjectBuilder builder(7);
    std::string saved;
    {
        ProjectForm form(BasicSolution::Factory());
        SubModelProject(form, builder);
        ASSERT_TRUE(form.File().SaveToFile(path)) << ShownMessage(form);
        saved = Saved(form);
    }
    ProjectForm form(BasicSolution::Factory());
    ASSERT_TRUE(form.File().OpenFile(path)) << ShownMessage(form) << "\n" << builder.Describe();
    EXPECT_FALSE(form.PopupArea().IsOpen());
    EXPECT_EQ(Saved(form), saved);
    auto& project = *form.Project();
    ASSERT_EQ(project.Subdomains().Count(), 1);
    const auto& partition = project.Subdomains().SubdomainAt(0)->Partition();
    auto* one = project.Graphs().GraphAt(0).get();
    auto* two = project.Graphs().GraphAt(1).get();
    EXPECT_TRUE(partition.Contains(one).Selected);
    EXPECT_FALSE(partition.Contains(two).Selected);
    EXPECT_TRUE(partition.Contains(two->Subnames()->Items().front().get()).Selected);
}

TEST_F(ProjectRoundTripTest, ARefusedFileWithSubModelsChangesNothingInTheWindow) {
    const std::string good = folder.File("good.zelmora");
    RandomProjectBuilder builder(11);
    {
        ProjectForm form(BasicSolution::Factory());
        SubModelProject(form, builder);
        ASSERT_TRUE(form.File().SaveToFile(good)) << ShownMessage(form);
    }
    // The same file, refused by the sub-model section after everything else
    // was read: the sub-model's id is not its position.
    std::string xml = Xml(good);
    const auto at = xml.find("<subdomain id=\"1\"");
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, 17, "<subdomain id=\"9\"");
    const std::string bad = folder.File("bad.zelmora");
    {
        std::ofstream out(bad, std::ios::binary);
        out << Projects::ProjectArchive::Compress(xml);
    }

    ProjectForm form(BasicSolution::Factory());
    SubModelProject(form, builder);
    const std::string mine = folder.File("mine.zelmora");
    ASSERT_TRUE(form.File().SaveToFile(mine));
    form.Project()->SetName(Names::Name::FromText("Edited model"));
    form.SelectTab(1);
    const std::string before = Saved(form);
    const auto title = form.File().ProjectTitle();
    const auto fileName = form.File().FileName();
    const auto absolute = form.File().AbsolutePath();
    const auto undo = form.Logger().Actions().size();
    ASSERT_TRUE(form.Logger().Modified());

    EXPECT_FALSE(form.File().OpenFile(bad));
    EXPECT_NE(ShownMessage(form).find("subdomain"), std::string::npos) << ShownMessage(form);
    EXPECT_EQ(Saved(form), before);
    EXPECT_EQ(form.File().ProjectTitle(), title);
    EXPECT_EQ(form.File().FileName(), fileName);
    EXPECT_EQ(form.File().AbsolutePath(), absolute);
    EXPECT_EQ(form.Logger().Actions().size(), undo);
    EXPECT_TRUE(form.Logger().Modified());
    EXPECT_EQ(form.DiagramTabs().TabControl()->currentIndex(), 1);
}

}  // namespace
}  // namespace Corvanta::App::Testing
