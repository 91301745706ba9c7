/*
 * Builds the two layers the editor tests stand on. The lower one holds a live graph, factories for
 * named nodes and the undo log the graph writes to; the upper one opens the editor's window over a
 * project window sharing that log. A selection goes from the test to the page, from there to the
 * monitoring editor, and is flushed before the test reads the panes. Members are declared in the
 * order they depend on each other, and both destructors let go of shared objects before the
 * members are destroyed.
 */
#pragma once
// Real stocks, rates and auxiliaries over the real model solution, a
// project window whose undo log is the project's, and a page of the
// document tabs whose selected element the test sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <QTabWidget>

#include <map>
#include <memory>
#include <string>

#include "basis/actions/ActionOperator.h"
#include "diagrams/operation/OperationInterfaces.h"
#include "tests/controls/editors/LogRegister.h"
#include "tests/controls/editors/SelectingPage.h"
#include "controls/editors/equation/EquationEditor.h"
#include "controls/shell/FormIsolation.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "controls/shell/DocumentPage.h"
#include "support/RecordingProjectForm.h"
#include "tests/controls/modelnodes/RealSolutionFixture.h"

namespace Corvanta::Editors::Testing {

namespace Graphs = Diagrams::Graphs;
namespace NT = Diagrams::Nodes::Testing;
using SFM::AuxiliaryNodeEntity;
using SFM::BoundaryNodeEntity;
using SFM::FlowNodeEntity;
using SFM::RateNodeEntity;
using SFM::StockNodeEntity;

// The recording project window, except that its undo log is the one the
// project's graphs log into.
class ProjectLogForm final : public Shell::IProjectForm {
public:
    // Keeps references to both arguments, so the inner form and the log have to outlive this
    // object.
    ProjectLogForm(TestSupport::RecordingProjectForm& inner, Actions::ActionLogger& log) : inner_(inner), log_(log) {}
    void Popup(const Shell::PopupFiller& f) override { inner_.Popup(f); }
    void PopupWithFinalization(const Shell::PopupFiller& f, std::function<void()> done) override {
        inner_.PopupWithFinalization(f, std::move(done));
    }
    Shell::ProjectPopup& PopupArea() override { return inner_.PopupArea(); }
    Shell::FormIsolation& Isolation() override { return inner_.Isolation(); }
    Shell::EditableTable& Documents() override { return inner_.Documents(); }
    // Edits applied by the editor and changes made by the graph end up in one log, so Log().Undo()
    // in a test reverts what the Apply button did.
    Actions::ActionLogger& Logger() override { return log_; }
    QWidget* TopLevel() override { return inner_.TopLevel(); }
    Projects::LoggingProject* Project() override { return inner_.Project(); }
    void ActivateSubdomainEditor() override { inner_.ActivateSubdomainEditor(); }
    // Null and not forwarded, as for the result system below: the tests run without either
    // service.
    Names::Adapters::AdapterServer* NameAdapters() override { return nullptr; }
    Results::ResultSystem* ResultSystem() override { return nullptr; }

private:
    TestSupport::RecordingProjectForm& inner_;
    Actions::ActionLogger& log_;
};

using NodePage = Testing::SelectingPage<Graphs::Node>;


// The model half of the fixture, free of any window. Nodes made here are already in the graph and
// named when the factories return them.
struct ModelFixture : NT::RealSolution {
    ModelFixture() {
        SFM::RegisterStockAndFlowKinds();
        Activate();
        // The graph holds its register weakly.
        graph->SetOperationActionRegister(register_);
    }
    // Empties the log while the labels, the register and the graph still exist. Left to member
    // order, the log would be destroyed after the labels and the register, because it is declared
    // before them, and its actions would outlast those objects.
    ~ModelFixture() { history.Clear(); }

    // Makes a node of the given kind together with the label that names it. N has to be the type
    // the kind really creates, since the cast result is used without a check. The relation is
    // added after both nodes have joined the graph, and it is what gives the variable its name.
    template <class N>
    std::shared_ptr<N> Variable(const Graphs::NodeFactory& kind, const std::string& name, const std::string& text) {
        auto n = std::dynamic_pointer_cast<N>(kind.Create());
        n->SetRectangle(0, 0, 25, 25);
        n->SetExpression(text);
        auto label = std::dynamic_pointer_cast<SFM::NameNodeEntity>(SFM::NameNodeEntity::Kind().Create());
        label->LabelLayer().SetText(name);
        graph->Nodes().AddRange({n, label});
        n->AddTarget(n->NameRelationDescriptor(), *label);
        // Filed under the name given at creation. A rename does not move the entry, so labels["A"]
        // still finds the label once it reads "Growth". A second variable of the same name
        // replaces the entry.
        labels[name] = label;
        return n;
    }
    std::shared_ptr<StockNodeEntity> Stock(const std::string& name, const std::string& text = "0") {
        return Variable<StockNodeEntity>(StockNodeEntity::Kind(), name, text);
    }
    std::shared_ptr<AuxiliaryNodeEntity> Auxiliary(const std::string& name, const std::string& text = "1") {
        return Variable<AuxiliaryNodeEntity>(AuxiliaryNodeEntity::Kind(), name, text);
    }
    // Tests write *Cloud() and drop the pointer, so the node lives on through the graph's node
    // list.
    std::shared_ptr<BoundaryNodeEntity> Cloud() {
        auto b = std::dynamic_pointer_cast<BoundaryNodeEntity>(BoundaryNodeEntity::Kind().Create());
        graph->Nodes().AddRange({b});
        return b;
    }
    // A flow between the nodes with a rate of that name.
    std::shared_ptr<FlowNodeEntity> Flow(Graphs::Node& from, Graphs::Node& to, const std::string& rate,
                                         const std::string& text = "1", bool bidirectional = true) {
        // The order of the arguments decides the role: Flow(*cloud, *s, "a") gives s an inflow,
        // Flow(*s, *cloud, "o") an outflow. The rate comes last, once the flow has both its ends.
        auto flow = std::dynamic_pointer_cast<FlowNodeEntity>(FlowNodeEntity::Kind().Create());
        flow->FlowLayer().SetBidirectional(bidirectional);
        graph->Nodes().AddRange({flow});
        flow->SetSourceNode(&from);
        flow->SetTargetNode(&to);
        auto valve = Variable<RateNodeEntity>(RateNodeEntity::Kind(), rate, text);
        valve->AddTarget(SFM::FlowNode::RateWithFlow(), *flow);
        return flow;
    }
    // Needs a flow that already has its rate, as Flow() leaves it. A rate node of another type
    // would throw std::bad_cast.
    static RateNodeEntity& RateOf(FlowNodeEntity& flow) { return dynamic_cast<RateNodeEntity&>(*flow.RateNode()); }
    // Draws the dependence of one variable on another: from is the argument and to is the variable
    // whose equation uses it. The equation's text is not touched.
    std::shared_ptr<SFM::LinkNodeEntity> Link(Graphs::Node& from, Graphs::Node& to) {
        auto link = std::dynamic_pointer_cast<SFM::LinkNodeEntity>(SFM::LinkNodeEntity::Kind().Create());
        graph->Nodes().AddRange({link});
        link->SetSourceNode(&from);
        link->SetTargetNode(&to);
        return link;
    }
    Actions::ActionLogger& Log() { return history; }

    Actions::ActionLogger history;
    // Constructed from the log, so it must stay declared after it. The shared pointer here is the
    // owner that keeps the register alive for the graph.
    std::shared_ptr<LogRegister> register_ = std::make_shared<LogRegister>(history);
    std::map<std::string, std::shared_ptr<SFM::NameNodeEntity>> labels;
};

// The editor's window opened over the project window as the project window
// opens it, following a page of the document tabs.
struct EquationWindowFixture : ::testing::Test, ModelFixture {
    // The order of these members matters: the form wraps the recording window, the editor's window
    // takes its parent from the form, and the editor is a reference into that window. Log() comes
    // from the base, which is complete by then.
    TestSupport::RecordingProjectForm recording;
    ProjectLogForm form{recording, Log()};
    NodePage page;
    EquationForm window{form.TopLevel()};
    EquationEditor& editor = *window.Editor();

    EquationWindowFixture() {
        form.Documents().TabControl()->addTab(page.TabItem(), "page");
        form.Documents().Register(&page);
        form.TopLevel()->show();
        form.Isolation().Add(&window);
        // Monitoring is on before the project form is attached, and the page is registered before
        // both, so the editor finds a page to follow as soon as it gets the form.
        editor.SetIsMonitoring(true);
        window.show();
        editor.SetProjectForm(&form);
        TestSupport::RecordingProjectForm::Flush();
    }
    // Detaches the editor while the form and the page still exist. This body runs before the
    // members are destroyed.
    ~EquationWindowFixture() override {
        window.hide();
        editor.SetProjectForm(nullptr);
    }

    // The flush lets the editor finish reacting, so a test may read the panes right after the
    // call.
    void Select(Graphs::Node* node) {
        page.Select(node);
        TestSupport::RecordingProjectForm::Flush();
    }
    std::vector<std::string> TabTitles() const {
        std::vector<std::string> titles;
        for (int i = 0; i < editor.Tabs()->count(); ++i) titles.push_back(editor.Tabs()->tabText(i).toStdString());
        return titles;
    }
    // Counts the undo steps begun under that name. Entries of other types fail the cast and are
    // skipped, and a matching name adds 1 through the bool.
    int StartsNamed(const std::string& name) {
        int n = 0;
        for (const auto& action : Log().Actions())
            if (auto* start = dynamic_cast<const Actions::ActionOperator::StartAction*>(action.get()))
                n += start->Name() == name;
        return n;
    }
    QPlainTextEdit* EquationBox() const { return editor.Equation()->EquationBox(); }
    QPlainTextEdit* DescriptionBox() const { return editor.Description()->DescriptionBox(); }
    // The window is the active one, so that the boxes can take the focus.
    void MakeActive() {
        window.activateWindow();
        // A failed ASSERT leaves this helper only, and the calling test goes on. The focus checks
        // after it would then fail as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// What the user does in a text box: select everything and type `text`.
inline void TypeInto(QPlainTextEdit* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // With an empty text keyClicks would send nothing and leave the old text selected, so clearing
    // the box takes a Delete.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

}  // namespace Corvanta::Editors::Testing
