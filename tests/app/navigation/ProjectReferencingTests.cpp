/*
 * Drives a real project and a recording form through the life of a placed reference node. Placing
 * the node opens a step on the graph's register, a flush of the event queue brings up the name
 * dialog, and OK or Cancel in the dialog ends the step. The tests judge this by the register's
 * list of calls, its count of open steps and the popup the form currently shows. Since the dialog
 * comes only with a flush, a test has to place the node, flush and then choose, in that order.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "app/navigation/ProjectReferencing.h"
#include "controls/editors/NameLocationControl.h"
#include "controls/nodes/TextNodeTestSupport.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ProjectTestSupport.h"
#include "controls/shell/PopupControls.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "support/RecordingProjectForm.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta;
using namespace Corvanta::Diagrams::Nodes::Testing;
using Diagrams::Nodes::ReferenceNode;
using Diagrams::Nodes::ReflectionNode;
using Editors::NameLocationControl;
using Names::Name;
using Names::NamePath;
using App::ProjectReferencing;

// The project serves as its own name space, so the pointer can be set only once the project is
// being created. It is a plain pointer and owns nothing.
struct ProjectSolution : Projects::Testing::FakeSolution {
    Names::INameSpace* space = nullptr;
    Names::INameSpace* ProjectNameSpace() const override { return space; }
};

// A project window whose one graph "Flows" holds the variables Tank and
// Pipe, watched by the window's referencing.  The graph's register records
// the steps it opens, closes and cancels.
struct ReferencingTest : ::testing::Test {
    // The members are initialised in the order declared, and later ones use earlier ones: the
    // project needs the solution and the register, and the graph needs the project. Keep the order
    // when adding a member.
    MeasurerScope measure;
    TestSupport::RecordingProjectForm form;
    std::shared_ptr<ProjectSolution> solution = std::make_shared<ProjectSolution>();
    std::shared_ptr<Diagrams::Graphs::Testing::RecordingRegister> reg =
        std::make_shared<Diagrams::Graphs::Testing::RecordingRegister>();
    // The factory gets the project while it is still being created, which is the moment the
    // solution can be pointed back at it. Because that pointer is raw, project and solution do not
    // keep each other alive.
    std::shared_ptr<Projects::LoggingProject> project = Projects::LoggingProject::Create(
        [s = solution](Projects::Project& p) {
            s->space = &p;
            return s;
        },
        reg, std::make_shared<Diagrams::Graphs::Testing::TableContext>());
    std::shared_ptr<Diagrams::Graphs::Graph> graph = project->Graphs().Builder()->CreateGraph("g1");
    std::shared_ptr<TestNamedNode> tank = Variable("Tank", {100, 100, 50, 20});
    std::shared_ptr<TestNamedNode> pipe = Variable("Pipe", {200, 100, 50, 20});
    ProjectReferencing referencing{ReferenceKind(), ReflectionKind()};

    // The referencing is attached last, to a form that already has its project and graph. It
    // therefore has to pick up graphs that exist beforehand as well as those added later.
    ReferencingTest() {
        graph->SetName(Name::FromText("Flows"));
        project->Graphs().Add(graph);
        graph->Nodes().AddRange({tank, pipe});
        form.SetProject(project.get());
        referencing.SetProjectForm(&form);
    }
    // Some tests have already detached the referencing when this runs, so detaching twice must do
    // no harm.
    ~ReferencingTest() override {
        referencing.SetProjectForm(nullptr);
        form.Logger().Clear();
    }

    // The node is only built here; the constructor adds it to the graph. Its label text is the
    // name the dialog later finds it by.
    std::shared_ptr<TestNamedNode> Variable(const char* text, Diagrams::Geometric::Rect r) {
        auto node = Make<TestNamedNode>(NamedKind());
        node->LabelLayer().SetText(text);
        node->SetRectangle(r.X, r.Y, r.Width, r.Height);
        return node;
    }
    // The user places a reference node from the toolbox; `source` stands
    // where its reflection is.
    std::shared_ptr<TestReferenceNode> PlaceReference(Diagrams::Graphs::Node* source) {
        // The node first joins the graph as a prototype and then stops being one, as a node
        // dragged from a toolbox does. The reflection relation comes last, which is early enough
        // because the dialog opens only on a later flush.
        auto reference = Make<TestReferenceNode>(ReferenceKind());
        reference->SetRectangle(300, 60, 50, 20);
        graph->Prototypes().AddRange({reference});
        reference->SetIsPrototype(false);
        if (source) source->AddTarget(ReferenceNode::ReflectionRelation(), *reference);
        return reference;
    }
    // Unlike a placed reference, the reflection goes straight into the graph's nodes, without the
    // prototype stage.
    std::shared_ptr<TestReflectionNode> Reflection(Diagrams::Geometric::Rect r) {
        auto reflection = Make<TestReflectionNode>(ReflectionKind());
        reflection->SetRectangle(r.X, r.Y, r.Width, r.Height);
        graph->Nodes().AddRange({reflection});
        return reflection;
    }
    // Null while the form shows no such dialog, so before the flush and again after closing.
    NameLocationControl* Dialog() { return form.Current<NameLocationControl>(); }
    void Choose(const char* text) {
        // A failed assertion leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_NE(Dialog(), nullptr);
        Dialog()->NameBox()->setText(text);
        Dialog()->OkButton()->click();
        TestSupport::RecordingProjectForm::Flush();
    }
    // The referencing's own steps the graph was asked to open, and the
    // cancellations (the graph's own operations nest inside and around them;
    // reg->open tells how many are open).
    std::vector<std::string> Steps() const {
        // The "end" calls are left out, so a test that cares about closing looks at reg->open or
        // at the unfiltered calls.
        std::vector<std::string> out;
        for (const std::string& call : reg->calls)
            if (call == "cancel" || call == "begin Pre-initialization" ||
                call == "begin Initializing the reference" || call == "begin Recreating the reference")
                out.push_back(call);
        return out;
    }
    // Only the list of calls is emptied. A step opened earlier still counts in reg->open.
    void ClearSteps() { reg->calls.clear(); }
    std::vector<ReflectionNode*> Reflections() const {
        std::vector<ReflectionNode*> out;
        for (Diagrams::Graphs::Node* n : graph->Nodes().ToVector())
            if (auto* r = dynamic_cast<ReflectionNode*>(n)) out.push_back(r);
        return out;
    }
};

TEST_F(ReferencingTest, APlacedReferenceOpensTheStepAndThenTheDialogAtItsLocation) {
    ClearSteps();
    auto reference = PlaceReference(nullptr);
    // The dialog waits until the placement has been handled.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"begin Pre-initialization"}));
    // The step is open before there is a dialog, so whatever the dialog later does falls inside
    // the placement's step.
    EXPECT_EQ(reg->open, 1);
    EXPECT_EQ(Dialog(), nullptr);
    TestSupport::RecordingProjectForm::Flush();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(Dialog()->NameLocation().has_value());
    EXPECT_EQ(Dialog()->NameLocation()->NameSpace(), static_cast<Names::INamed*>(graph.get()));
    EXPECT_EQ(form.Isolation().Isolator(), form.PopupArea().Control());
    // Showing the dialog neither opens a second step nor closes the first.
    EXPECT_EQ(reg->open, 1);
}

TEST_F(ReferencingTest, AReferenceRemovedBeforeTheDialogOnlyClosesTheStep) {
    auto reference = PlaceReference(nullptr);
    // The request for the dialog is still queued at this point. The local pointer keeps the node
    // alive, so the flush meets a node that has left the graph, not a destroyed one.
    graph->Nodes().RemoveRange({reference});
    TestSupport::RecordingProjectForm::Flush();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(reg->open, 0);
}

TEST_F(ReferencingTest, CancelLeavesTheNodeAsPlacedAndClosesTheStep) {
    auto reference = PlaceReference(nullptr);
    TestSupport::RecordingProjectForm::Flush();
    ClearSteps();
    const auto before = NamePath::ToString(reference->CurrentPath().get());
    ASSERT_EQ(reg->open, 1);
    Dialog()->CancelButton()->click();
    TestSupport::RecordingProjectForm::Flush();
    EXPECT_FALSE(form.PopupArea().IsOpen());
    // The whole list is compared, not the filtered steps: Cancel in the dialog ends the step and
    // does not cancel it, which is why the node stays.
    EXPECT_EQ(reg->calls, (std::vector<std::string>{"end"}));
    EXPECT_EQ(NamePath::ToString(reference->CurrentPath().get()), before);
    // Tank, Pipe and the placed reference.
    EXPECT_EQ(graph->Nodes().Count(), 3u);
    EXPECT_EQ(reg->open, 0);
}

TEST_F(ReferencingTest, TheVariableTheReflectionShowsIsBoundInPlace) {
    // Here the variable's own node stands where the reflection is.
    auto reference = PlaceReference(tank.get());
    TestSupport::RecordingProjectForm::Flush();
    ClearSteps();
    Choose("Tank");
    // The chosen name is the one already shown, so the placement is kept: no "cancel" appears and
    // the name is set in a further step.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"begin Initializing the reference"}));
    EXPECT_EQ(reg->calls.back(), "end");
    EXPECT_EQ(NamePath::ToString(reference->CurrentPath().get()), "Tank");
    EXPECT_EQ(reference->NameReferenceOrNull()->Target(), static_cast<Names::INamed*>(tank.get()));
    EXPECT_TRUE(Reflections().empty());
    EXPECT_EQ(reg->open, 0);
}

TEST_F(ReferencingTest, AnotherVariableIsRecreatedAtTheReflectionsCentre) {
    auto reflection = Reflection({400, 200, 40, 30});
    auto reference = PlaceReference(reflection.get());
    TestSupport::RecordingProjectForm::Flush();
    ClearSteps();
    Choose("Pipe");
    // The placement is undone first and the reference is then made anew in a step of its own.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"cancel", "begin Recreating the reference"}));
    EXPECT_EQ(reg->open, 0);
    ReflectionNode* made = nullptr;
    // The reflection the test put in is skipped, so what is left is the one the recreation made.
    for (ReflectionNode* r : Reflections())
        if (r != reflection.get()) made = r;
    ASSERT_NE(made, nullptr);
    // The centre of {400, 200, 40, 30} is 400 + 40 / 2 = 420 and 200 + 30 / 2 = 215.
    EXPECT_EQ(made->Center(), (Diagrams::Geometric::Point{420, 215}));
    ASSERT_NE(made->GetReferenceNode(), nullptr);
    EXPECT_EQ(NamePath::ToString(made->GetReferenceNode()->CurrentPath().get()), "Pipe");
    EXPECT_EQ(made->GetReferenceNode()->NameReferenceOrNull()->Target(), static_cast<Names::INamed*>(pipe.get()));
}

TEST_F(ReferencingTest, AnotherPopupRunsTheDialogsFinalizationFirst) {
    PlaceReference(nullptr);
    TestSupport::RecordingProjectForm::Flush();
    // A QPointer turns null when its widget is deleted, so it can still be asked after the popup
    // has been replaced.
    QPointer<NameLocationControl> dialog = Dialog();
    ClearSteps();
    std::vector<std::string> seen;
    form.Popup([&](Shell::ProjectPopup& popup) {
        // The calls are copied while the next popup is being filled. An "end" among them shows
        // that the dialog's step was closed before this callback ran.
        seen = reg->calls;
        popup.SetChild(new Shell::MessageControl("next"));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"end"}));
    EXPECT_NE(form.Current<Shell::MessageControl>(), nullptr);
    // The dialog's location was cleared before it went.
    TestSupport::RecordingProjectForm::Flush();
    EXPECT_TRUE(dialog.isNull() || !dialog->NameLocation().has_value());
}

TEST_F(ReferencingTest, AFailureToRecreateIsShownOnceTheDialogHasClosed) {
    // A reflection factory that makes no reflection makes the recreation fail.
    ProjectReferencing broken{ReferenceKind(), NamedKind()};
    // Two referencings on one form would both answer the same placement, so the fixture's own is
    // detached first.
    referencing.SetProjectForm(nullptr);
    broken.SetProjectForm(&form);
    auto reflection = Reflection({400, 200, 40, 30});
    PlaceReference(reflection.get());
    TestSupport::RecordingProjectForm::Flush();
    ::testing::internal::CaptureStderr();
    Choose("Pipe");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Pipe"), std::string::npos) << written;
    auto* message = form.Current<Shell::MessageControl>();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->TextBlock()->text().toStdString().find("The reference could not be set to \"Pipe\""),
              std::string::npos)
        << message->TextBlock()->text().toStdString();
    // The failed recreation must not leave its step open.
    EXPECT_EQ(reg->open, 0);
    // This local object is destroyed before the fixture's form, so it is detached while both
    // exist.
    broken.SetProjectForm(nullptr);
    EXPECT_TRUE(TestSupport::IsComplete(ProjectReferencing::Texts(), {"referenceFailed"}));
}

TEST_F(ReferencingTest, OnlyReferenceNodesOfTheKindAreWatchedAndOnlyInTheWindowsGraphs) {
    ClearSteps();
    // The node takes the same route from prototype to placed node as a reference does; only its
    // kind differs.
    auto other = Make<TestNamedNode>(NamedKind());
    other->LabelLayer().SetText("Valve");
    graph->Prototypes().AddRange({other});
    other->SetIsPrototype(false);
    EXPECT_TRUE(Steps().empty());

    // A graph added later is watched; a removed one is not.
    auto later = project->Graphs().Builder()->CreateGraph("g2");
    later->SetName(Name::FromText("Later"));
    project->Graphs().Add(later);
    // "Flows" from the fixture and "Later".
    EXPECT_EQ(referencing.Initializator().Graphs().Count(), 2u);
    project->Graphs().Remove(later.get());
    EXPECT_EQ(referencing.Initializator().Graphs().Count(), 1u);
    referencing.SetProjectForm(nullptr);
    EXPECT_EQ(referencing.Initializator().Graphs().Count(), 0u);
    // The graph still belongs to the project, but with the form detached nobody answers the
    // placement.
    PlaceReference(nullptr);
    TestSupport::RecordingProjectForm::Flush();
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
