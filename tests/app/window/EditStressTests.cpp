// A user's edits across the layers: seeded random sequences of what a user
// does in the project window (placing nodes, typing equations, renaming,
// deleting, cutting, copying and pasting, undoing and redoing, adding and
// removing diagrams and sub-models, changing partitions, switching the
// projected sub-model, a short run), driven through the window's own
// project and commands.  After every step the layers must agree: every named
// node has its variable under its name and no variable is left without its
// node, every part in a sub-model stands for the live variable of its name,
// the navigation tree and each diagram's equations tree list the diagram's
// names, and no step throws or reports an error.  At the end everything is
// undone, which must give back the starting documents byte for byte, and
// redone, which must give back the end, with the same checks.
//
// Last, the edited project is saved, opened in another window and saved
// again, which must give the same bytes.
//
// A failure prints the seed and every step; CORVANTA_EDIT_SEED=N runs that
// seed alone, CORVANTA_EDIT_SEEDS=N runs N seeds, CORVANTA_EDIT_KEEP=prefix
// keeps the two files of a reopening that differed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include <cxxabi.h>
#include <vector>


#include "app/documents/DesignPage.h"
#include "app/documents/DiagramPage.h"
#include "app/documents/DiagramTable.h"
#include "app/documents/EquationPage.h"
#include "app/navigation/ProjectNavigation.h"
#include "app/simulation/BasicResults.h"
#include "app/simulation/ProjectSimulation.h"
#include "app/window/ProjectForm.h"
#include "app/window/Startup.h"
#include "basis/base/Guarded.h"
#include "basis/names/Name.h"
#include "basis/names/NamePartition.h"
#include "basis/names/NamePath.h"
#include "basis/variables/DomainLayers.h"
#include "basis/variables/VariableSystem.h"
#include "controls/modelnodes/EquationNode.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/nodes/NamedNode.h"
#include "controls/nodes/RectangleNode.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ProjectArchive.h"
#include "controls/project/FileSystemFaults.h"
#include "controls/project/ProjectFile.h"
#include "controls/project/Subdomain.h"
#include "controls/project/SystemProjector.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "controls/shell/PopupControls.h"
#include "controls/solution/ModelSolution.h"
#include "tests/app/window/RandomProjectBuilder.h"
#include "tests/support/RecordingProjectForm.h"

namespace Corvanta::App::Testing {
namespace {

namespace Graphs = Diagrams::Graphs;

void Flush() { TestSupport::RecordingProjectForm::Flush(); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Saved(Projects::LoggingProject& project) {
    std::ostringstream out;
    project.SaveXml(out);
    return out.str();
}

// Where two documents part, with a few lines of each.
std::string Difference(const std::string& expected, const std::string& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t line = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    return "\n--- expected from there:\n" + expected.substr(from, 400) + "\n--- but found:\n" +
           actual.substr(from, 400);
}

std::vector<Graphs::Graph*> GraphsOf(Projects::LoggingProject& project) {
    std::vector<Graphs::Graph*> out;
    for (int i = 0; i < static_cast<int>(project.Graphs().Count()); ++i)
        out.push_back(project.Graphs().GraphAt(i).get());
    return out;
}

std::vector<std::shared_ptr<Names::INamed>> NamesOf(Graphs::Graph& graph) {
    Names::INameCollection* names = graph.Subnames();
    return names ? names->Items() : std::vector<std::shared_ptr<Names::INamed>>{};
}

// One seed: a built project and a random sequence of edits on it.
class EditRun {
public:
    explicit EditRun(std::uint64_t seed) : builder_(seed) {
        windowReporter_ = Base::SetErrorReporter([this](const Base::ErrorReport& r) {
            {
                std::lock_guard lock(mutex_);
                reports_.push_back(r);
            }
            if (windowReporter_) windowReporter_(r);
        });
        form_.BindContent(&window_);
        form_.SetQtDialogs(true);
        window_.resize(1000, 700);
        window_.show();
    }
    ~EditRun() {
        Base::SetErrorReporter(std::move(windowReporter_));
        form_.PopupArea().SetIsOpen(false);
        form_.TearDown();
        Flush();
    }

    // Empty when every step kept the layers in step; else what went wrong,
    // with the seed and the steps that reproduce it.
    std::string Run(int steps) {
        std::string problem = Guard("building", [&] {
            form_.File().OpenMany({});
            builder_.Build(form_);
            Take();
        });
        if (problem.empty()) problem = Check();
        if (!problem.empty()) return Report(problem);
        // The history starts here: the built project is the document that
        // undoing everything must give back.
        form_.Logger().Clear();
        const std::string start = Saved(Project());
        for (int i = 0; i < steps && problem.empty(); ++i) {
            problem = Guard("step", [&] { Edit(); });
            if (problem.empty()) problem = Check();
        }
        if (!problem.empty()) return Report(problem);

        const std::string last = Saved(Project());
        Note("undo everything");
        int undone = 0;
        problem = Guard("undo everything", [&] { undone = All(form_.UndoCommand()); });
        if (problem.empty()) problem = Check();
        if (problem.empty() && form_.UndoCommand().CanExecute()) problem = "the history could undo more";
        if (!problem.empty()) return Report(problem);
        if (const std::string now = Saved(Project()); now != start)
            return Report("undoing everything did not give back the start" + Difference(start, now));
        Note("redo everything");
        // As many redos as there were undos: a history that was partly
        // undone before the end still holds redos beyond the end.
        problem = Guard("redo everything", [&] { All(form_.RedoCommand(), undone); });
        if (problem.empty()) problem = Check();
        if (!problem.empty()) return Report(problem);
        if (const std::string now = Saved(Project()); now != last)
            return Report("redoing everything did not give back the end" + Difference(last, now));
        Note("save, open in another window and save again");
        return Reopened();
    }
    // What the window saves after a user's edits opens again in another
    // window, which saves the same bytes.
    std::string Reopened() {
        const Projects::Testing::TempFolder folder;
        const std::string first = folder.File("edited.zelmora");
        const std::string second = folder.File("reopened.zelmora");
        std::string problem = Guard("save", [&] {
            if (!form_.File().SaveToFile(first)) throw std::runtime_error("the save failed");
        });
        if (!problem.empty()) return Report(problem);
        ProjectForm other(BasicSolution::Factory());
        const auto shown = [&other] {
            const std::string message = ShownMessage(other);
            return message.empty() ? message : "; it showed " + Quoted(message);
        };
        if (!other.File().OpenFile(first)) return Report("the saved project did not open" + shown());
        if (!other.File().SaveToFile(second)) return Report("the reopened project did not save" + shown());
        const std::string a = Projects::ProjectArchive::Read(first), b = Projects::ProjectArchive::Read(second);
        if (a != b) {
            if (const char* keep = std::getenv("CORVANTA_EDIT_KEEP")) {
                const auto overwrite = std::filesystem::copy_options::overwrite_existing;
                std::filesystem::copy_file(first, std::string(keep) + "-edited.xml", overwrite);
                std::filesystem::copy_file(second, std::string(keep) + "-reopened.xml", overwrite);
            }
            return Report("the reopened project saved other bytes" + Difference(a, b));
        }
        return {};
    }

private:
    Projects::LoggingProject& Project() { return *form_.Project(); }
    Variables::VariableSystem& System() { return form_.Solution()->GetSolution().VariableSystem(); }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(builder_.Random()); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(builder_.Random()) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
    }

    // CORVANTA_EDIT_TRACE prints every step as it is taken, for a seed that
    // hangs and so never reports.
    void Note(std::string text) {
        if (std::getenv("CORVANTA_EDIT_TRACE")) std::cerr << text << std::endl;
        steps_.push_back(std::move(text));
    }
    // The steps the builder took since the last call.
    void Take() {
        const auto& made = builder_.Steps();
        for (; taken_ < made.size(); ++taken_) Note("  " + made[taken_]);
    }
    std::string Report(const std::string& problem) const {
        std::ostringstream out;
        out << problem << "\nseed " << builder_.Seed() << "; built and edited:\n";
        for (const auto& s : steps_) out << "  " << s << "\n";
        return out.str();
    }

    // Runs one step; an escaping exception is a problem, and so is a popup
    // left open (an error the window showed) unless the step expects one.
    std::string Guard(const char* what, const std::function<void()>& step) {
        // The user works in an active window (the offscreen platform lets
        // it go when a popup comes and goes).
        if (QApplication::activeWindow() != &window_) {
            QApplication::setActiveWindow(&window_);
            Flush();
        }
        try {
            step();
            Take();
            Flush();
        } catch (const std::exception& e) {
            Take();
            return std::string("an exception escaped the ") + what + ": " + e.what();
        }
        if (Reported()) return std::string("the ") + what + " reported an error:" + TakeReports();
        if (form_.PopupArea().IsOpen()) {
            const std::string shown = ShownMessage(form_);
            form_.PopupArea().SetIsOpen(false);
            return std::string("the ") + what + " left " + Quoted(shown) + " open";
        }
        return {};
    }

    // ---- the edits ------------------------------------------------------------------

    Graphs::Graph& SomeGraph() { return *Pick(GraphsOf(Project())); }

    // Shows the graph's tab, as the user does before editing it.
    void Show(Graphs::Graph& graph) {
        for (int i = 0; i < form_.DiagramTabs().Count(); ++i)
            if (form_.DiagramTabs().PageAt(i)->Graph().get() == &graph) form_.SelectTab(i);
        Flush();
    }

    std::vector<Graphs::NodePtr> Nodes(Graphs::Graph& graph) {
        std::vector<Graphs::NodePtr> out;
        for (Graphs::Node* n : graph.Nodes().ToVector()) out.push_back(n->shared_from_this());
        return out;
    }

    template <class N>
    std::vector<N*> NodesOf(Graphs::Graph& graph) {
        std::vector<N*> out;
        for (const auto& n : Nodes(graph))
            if (auto* node = dynamic_cast<N*>(n.get())) out.push_back(node);
        return out;
    }

    void Select(Graphs::Graph& graph) {
        std::vector<Graphs::NodePtr> nodes = Nodes(graph), chosen;
        const double share = Chance(0.3) ? 1.0 : 0.3;
        for (const auto& n : nodes)
            if (Chance(share)) chosen.push_back(n);
        if (chosen.empty() && !nodes.empty()) chosen.push_back(Pick(nodes));
        graph.SelectedNodes().Clear();
        if (!chosen.empty()) graph.SelectedNodes().AddRange(chosen);
        std::string names;
        for (const auto& n : chosen)
            if (auto* named = dynamic_cast<Names::INamed*>(n.get())) names += " " + Quoted(named->GetName().Text());
        Note("  selected " + std::to_string(chosen.size()) + " of " + std::to_string(nodes.size()) + " nodes" +
             (names.empty() ? std::string() : ", names" + names));
    }

    // A command of the document table on the shown graph, when it can run.
    void Command(const char* what, Base::ICommand& command) {
        if (!command.CanExecute()) {
            Note(std::string("  ") + what + " is not available");
            return;
        }
        Note(std::string("  ") + what);
        command.Execute();
    }

    // One placement is one step of the history, as when the user places a
    // node with the mouse: a flow never comes back half made.
    void Place(Graphs::Graph& graph) {
        Note("place on " + Quoted(graph.GetName().Text()) + ":");
        graph.StartAction("Placing");
        PlaceOne(graph);
        graph.CompleteAction();
    }
    void PlaceOne(Graphs::Graph& graph) {
        switch (Uniform(0, 6)) {
            case 0: builder_.AddStock(graph); break;
            case 1: builder_.AddAuxiliary(graph); break;
            case 2: {
                std::vector<Graphs::Node*> ends;
                for (SFM::StockNodeEntity* n : NodesOf<SFM::StockNodeEntity>(graph)) ends.push_back(n);
                Graphs::Node* from = !ends.empty() && Chance(0.5) ? Pick(ends) : nullptr;
                Graphs::Node* to = !ends.empty() && Chance(0.5) ? Pick(ends) : nullptr;
                if (from != nullptr && from == to) to = nullptr;
                builder_.AddFlow(graph, from, to);
                break;
            }
            case 3: {
                std::vector<Graphs::Node*> variables;
                for (Graphs::Node* n : NodesOf<Graphs::Node>(graph))
                    if (dynamic_cast<Diagrams::Nodes::EquationNode*>(n)) variables.push_back(n);
                if (variables.size() >= 2) builder_.AddLink(graph, *Pick(variables), *Pick(variables));
                break;
            }
            case 4: {
                std::vector<std::string> auxiliaries;
                for (SFM::AuxiliaryNodeEntity* n : NodesOf<SFM::AuxiliaryNodeEntity>(graph))
                    if (n->GetNamedNode()) auxiliaries.push_back(n->GetNamedNode()->GetName().Text());
                if (!auxiliaries.empty()) builder_.AddReference(graph, Pick(auxiliaries));
                break;
            }
            case 5: builder_.AddCausalLoop(graph); break;
            default: builder_.AddChart(Project(), graph); break;
        }
    }

    void TypeEquation(Graphs::Graph& graph) {
        const auto nodes = NodesOf<Diagrams::Nodes::EquationNode>(graph);
        if (nodes.empty()) return;
        Diagrams::Nodes::EquationNode& node = *Pick(nodes);
        std::vector<std::string> names;
        for (const auto& item : NamesOf(graph)) names.push_back(item->GetName().CanonicalText());
        std::string text;
        switch (Uniform(0, 5)) {
            case 0: text = std::to_string(Uniform(0, 99)); break;
            case 1: text = "1 +"; break;                 // does not compile
            case 2: text = "nowhere_" + std::to_string(Uniform(0, 9)) + " * 2"; break;  // names nothing
            default:
                text = names.empty() ? "3" : Pick(names) + (Chance(0.5) ? " + " : " * ") +
                                                 (Chance(0.5) && names.size() > 1 ? Pick(names) : "2");
                break;
        }
        const auto* binding = dynamic_cast<Diagrams::Nodes::BindingNode*>(&node);
        const std::string name =
            binding && binding->GetNamedNode() ? binding->GetNamedNode()->GetName().Text() : std::string("?");
        Note("equation of " + Quoted(name) + " on " + Quoted(graph.GetName().Text()) + ": " + text);
        node.SetExpression(text);
    }

    // Through the navigation tree's prompt, as the user renames a node or a
    // diagram.
    void Rename(Graphs::Graph& graph) {
        std::vector<Names::INamed*> items;
        for (const auto& item : NamesOf(graph)) items.push_back(item.get());
        Names::INamed* item = items.empty() || Chance(0.2) ? static_cast<Names::INamed*>(&graph) : Pick(items);
        const std::string name = builder_.NextName();
        Note("rename " + Quoted(item->GetName().Text()) + " to " + Quoted(name));
        form_.Navigation().Rename(item);
        auto* prompt = qobject_cast<Shell::TextPromptControl*>(form_.PopupArea().Child());
        if (!form_.PopupArea().IsOpen() || prompt == nullptr) throw std::runtime_error("no rename prompt");
        prompt->PromptBox()->setText(QString::fromStdString(name));
        prompt->OkButton()->click();
    }

    void EditSelection(Graphs::Graph& graph) {
        Show(graph);
        Shell::EditableTable& table = form_.Documents();
        const int kind = Uniform(0, 3);
        Note(std::string(kind == 3 ? "paste" : "select") + " on " + Quoted(graph.GetName().Text()) + ":");
        if (kind != 3) Select(graph);
        Flush();
        switch (kind) {
            case 0: Command("delete", table.DeleteCommand()); break;
            case 1: Command("cut", table.CutCommand()); break;
            case 2: Command("copy", table.CopyCommand()); break;
            default: Command("paste", table.PasteCommand()); break;
        }
    }

    // Drags a node with the mouse in the shown diagram, as the user moves a
    // stock (its flows follow), a valve along its pipe or a name label.
    void Drag(Graphs::Graph& graph) {
        Show(graph);
        Documents::DiagramPage* page = nullptr;
        for (int i = 0; i < form_.DiagramTabs().Count(); ++i)
            if (form_.DiagramTabs().PageAt(i)->Graph().get() == &graph) page = form_.DiagramTabs().PageAt(i);
        if (!page) return;
        auto& editor = page->DesignSubPage().Editor();
        QWidget* viewport = editor.viewport();
        std::vector<Diagrams::Nodes::RectangleNode*> nodes;
        for (auto* n : NodesOf<Diagrams::Nodes::RectangleNode>(graph)) {
            const auto r = n->Rectangle();
            const auto c = editor.Model().DiagramToViewport({r.X + r.Width / 2, r.Y + r.Height / 2});
            if (c.X > 30 && c.Y > 30 && c.X < viewport->width() - 60 && c.Y < viewport->height() - 60)
                nodes.push_back(n);
        }
        if (nodes.empty()) return;
        Diagrams::Nodes::RectangleNode& node = *Pick(nodes);
        const auto r = node.Rectangle();
        const auto c = editor.Model().DiagramToViewport({r.X + r.Width / 2, r.Y + r.Height / 2});
        const QPoint from(static_cast<int>(c.X), static_cast<int>(c.Y));
        const QPoint by(Uniform(-8, 8) * 5, Uniform(-8, 8) * 5);
        const auto* named = dynamic_cast<Names::INamed*>(&node);
        Note("drag " + KindOf(node) + (named ? " " + Quoted(named->GetName().Text()) : std::string()) +
             " on " + Quoted(graph.GetName().Text()) + " at " + std::to_string(r.X) + "," + std::to_string(r.Y) +
             " by " + std::to_string(by.x()) + "," + std::to_string(by.y()));
        for (int i = 4; i >= 0; --i) QTest::mouseMove(viewport, from + QPoint(0, 5 * i));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 6; ++i) QTest::mouseMove(viewport, from + by * i / 6);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + by);
        Flush();
        const auto now = node.Rectangle();
        Note("  now at " + std::to_string(now.X) + "," + std::to_string(now.Y));
    }
    static std::string KindOf(const Graphs::Node& node) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                    std::free);
        std::string text = status == 0 && name ? name.get() : typeid(node).name();
        const std::size_t last = text.rfind("::");
        return last == std::string::npos ? text : text.substr(last + 2);
    }

    void UndoRedo() {
        const bool undo = Chance(0.65);
        const int depth = Uniform(1, 6);
        Base::ICommand& command = undo ? form_.UndoCommand() : form_.RedoCommand();
        int done = 0;
        for (; done < depth && command.CanExecute() && !Reported(); ++done) command.Execute();
        Note(std::string(undo ? "undo " : "redo ") + std::to_string(done) + " of " + std::to_string(depth));
    }

    void AddDiagram() {
        Note("add a diagram:");
        Graphs::Graph& graph = builder_.AddDiagram(form_);
        Take();
        if (Chance(0.7)) Place(graph);
    }

    void RemoveDiagram() {
        if (Project().Graphs().Count() < 2) return;
        Graphs::Graph& graph = SomeGraph();
        Note("remove the diagram " + Quoted(graph.GetName().Text()));
        Show(graph);
        form_.DiagramTabs().DeleteSelectedTab();
        auto* question = qobject_cast<Shell::YesNoControl*>(form_.PopupArea().Child());
        if (!form_.PopupArea().IsOpen() || question == nullptr) throw std::runtime_error("no question was asked");
        question->YesButton()->click();
    }

    std::vector<std::shared_ptr<Projects::Subdomain>> Submodels() {
        std::vector<std::shared_ptr<Projects::Subdomain>> out;
        for (int i = 0; i < static_cast<int>(Project().Subdomains().Count()); ++i)
            out.push_back(Project().Subdomains().SubdomainAt(i));
        return out;
    }

    // The way the sub-model editor applies: a new sub-model goes into the
    // project first and then takes its names, so that undoing it gives the
    // names back before the sub-model leaves; a removed one is deactivated
    // first.
    void EditSubmodels() {
        const auto submodels = Submodels();
        const int kind = submodels.empty() ? 0 : Uniform(0, 4);
        if (kind == 0) {
            auto submodel = Project().Subdomains().Builder()->CreateSubdomain();
            const std::string name = builder_.NextName();
            submodel->SetName(Names::Name::FromText(name));
            Project().Subdomains().Add(submodel);
            std::string names;
            for (Graphs::Graph* graph : GraphsOf(Project())) {
                if (Chance(0.35)) {
                    submodel->Partition().Select(graph);
                    names += " diagram " + Quoted(graph->GetName().Text());
                    continue;
                }
                for (const auto& item : NamesOf(*graph))
                    if (Chance(0.25)) {
                        submodel->Partition().Select(item.get());
                        names += " " + Quoted(item->GetName().Text());
                    }
            }
            Note("add the sub-model " + Quoted(name) + (names.empty() ? std::string(" empty") : " of" + names));
            return;
        }
        const auto& submodel = Pick(submodels);
        const std::string name = Quoted(submodel->GetName().Text());
        Projects::IVariableSystemProjector* projector = form_.Solution()->SystemProjector();
        if (kind == 1) {
            Note("remove the sub-model " + name);
            if (projector && projector->ProjectedSubdomain() == submodel.get()) projector->SetProjectedSubdomain(nullptr);
            submodel->Deactivate();
            Project().Subdomains().Remove(submodel.get());
            return;
        }
        if (kind == 2) {
            const bool none = Chance(0.25);
            Note("project " + (none ? std::string("the entire model") : "the sub-model " + name));
            if (projector) projector->SetProjectedSubdomain(none ? nullptr : submodel.get());
            return;
        }
        // The partition: a diagram or a variable in or out.
        Graphs::Graph& graph = SomeGraph();
        Names::INamed* item = &graph;
        const auto names = NamesOf(graph);
        if (!names.empty() && Chance(0.5)) item = Pick(names).get();
        const bool in = kind == 3;
        Note(std::string(in ? "select " : "leave out ") + Quoted(item->GetName().Text()) + " in the sub-model " +
             name);
        if (in)
            submodel->Partition().Select(item);
        else
            submodel->Partition().Deactivate(item);
    }

    // A short run of the projected model: a model that does not resolve
    // shows its message, which the run expects.
    void ShortRun() {
        auto& parameters = Project().Parameters();
        parameters.SetStopTime(parameters.StartTime() + 2);
        parameters.SetDTime(0.25);
        Note("a short run");
        ProjectSimulation& simulation = form_.Simulation();
        if (!simulation.CanLaunch()) {
            Note("  the run is not available");
            return;
        }
        // The project has no file: the run asks for none.
        simulation.SetPathRequest([](const ProjectSimulation::PathContinuation& go) { go(std::string()); });
        simulation.Launch();
        QElapsedTimer timer;
        timer.start();
        while (simulation.CanStop() && timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (simulation.CanStop()) throw std::runtime_error("the run did not end");
        Flush();
        if (form_.PopupArea().IsOpen()) {
            Note("  it showed a message");
            form_.PopupArea().SetIsOpen(false);
        }
    }

    void Edit() {
        Graphs::Graph& graph = SomeGraph();
        const int roll = Uniform(0, 99);
        if (roll < 20) Place(graph);
        else if (roll < 34) TypeEquation(graph);
        else if (roll < 42) Rename(graph);
        else if (roll < 56) EditSelection(graph);
        else if (roll < 64) Drag(graph);
        else if (roll < 80) UndoRedo();
        else if (roll < 84) AddDiagram();
        else if (roll < 87) RemoveDiagram();
        else if (roll < 98) EditSubmodels();
        else ShortRun();
    }

    // Runs the command until it can run no more, or `limit` times; stops
    // at an error, which the window shows in its popup.  Gives how often it
    // ran.
    int All(Base::ICommand& command, int limit = -1) {
        int done = 0;
        for (; done != limit && command.CanExecute() && !Reported(); ++done) command.Execute();
        return done;
    }

    // ---- the invariants ----------------------------------------------------------------

    std::string Check() {
        Flush();
        std::ostringstream out;
        Variables::VariableSystem& system = System();
        std::int32_t names = 0;
        for (Graphs::Graph* graph : GraphsOf(Project())) {
            const std::string diagram = Quoted(graph->GetName().Text());
            for (const auto& item : NamesOf(*graph)) {
                ++names;
                const std::string name = Quoted(item->GetName().Text());
                Variables::VariablePtr variable = system.Variables().Item(item.get());
                if (!variable) {
                    out << "the node " << name << " on " << diagram << " has no variable\n";
                    continue;
                }
                const Names::NamePathPtr path = variable->GetName();
                if (!path || Names::NamePath::ToString(path.get()) !=
                                 Names::NamePath::ToString(Names::NamePath::FromNamed(item.get(), &Project()).get()))
                    out << "the variable of " << name << " is named " << Quoted(variable->ToString()) << "\n";
                for (const Variables::VariableDomainPtr& domain : system.Domains()) {
                    auto* part = dynamic_cast<Variables::PartialVariable*>(domain->Variables().Item(item.get()).get());
                    if (part && &part->Principal() != variable.get())
                        out << "the part of " << name << " in a sub-model stands for another variable\n";
                }
                if (QTreeWidgetItem* line = form_.Navigation().ItemOf(item.get()); line == nullptr)
                    out << "the navigation tree does not list " << name << " of " << diagram << "\n";
                else if (line->text(0).toStdString() != item->GetName().CanonicalText())
                    out << "the navigation tree shows " << name << " as " << Quoted(line->text(0).toStdString())
                        << "\n";
            }
            if (form_.Navigation().ItemOf(graph) == nullptr)
                out << "the navigation tree does not list the diagram " << diagram << "\n";
        }
        if (system.Variables().Count() != names)
            out << "the variable graph holds " << system.Variables().Count() << " variables for " << names
                << " named nodes\n";
        if (static_cast<std::size_t>(system.Domains().Count()) != Project().Subdomains().Count())
            out << "the variable graph holds " << system.Domains().Count() << " domains for "
                << Project().Subdomains().Count() << " sub-models\n";
        // Each diagram's equations tree lists the names of its diagram.
        for (int i = 0; i < form_.DiagramTabs().Count(); ++i) {
            Documents::DiagramPage* page = form_.DiagramTabs().PageAt(i);
            if (!page || !page->Graph()) continue;
            const auto& navigator = page->EquationSubPage().Control().Navigator();
            for (const auto& item : NamesOf(*page->Graph()))
                if (navigator.GetNodeByTarget(item.get()) == nullptr)
                    out << "the equations of " << Quoted(page->Graph()->GetName().Text()) << " do not list "
                        << Quoted(item->GetName().Text()) << "\n";
        }
        if (form_.DiagramTabs().Count() != static_cast<int>(Project().Graphs().Count()))
            out << form_.DiagramTabs().Count() << " tabs for " << Project().Graphs().Count() << " diagrams\n";
        return out.str();
    }

    // What the guards of the window's commands caught (any thread).
    bool Reported() {
        std::lock_guard lock(mutex_);
        return !reports_.empty();
    }
    std::string TakeReports() {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& r : reports_) out += "\n  " + r.Message + " (" + r.TypeName + ", caught at " + r.Where + ")";
        reports_.clear();
        return out;
    }

    std::mutex mutex_;
    std::vector<Base::ErrorReport> reports_;
    ProjectForm form_{BasicSolution::Factory()};
    MainWindow window_{form_};
    // The window's own reporter, which this run's hears first.
    Base::ErrorReporter windowReporter_;
    RandomProjectBuilder builder_;
    std::vector<std::string> steps_;
    std::size_t taken_ = 0;
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

struct Seeds {
    std::uint64_t first, count;
};
Seeds SeedsToRun() {
    const char* one = std::getenv("CORVANTA_EDIT_SEED");
    if (one && *one) return {std::strtoull(one, nullptr, 10), 1};
#if defined(__SANITIZE_ADDRESS__)
    // Each seed takes about ten times as long under the sanitizers.
    return {1, FromEnvironment("CORVANTA_EDIT_SEEDS", 40)};
#else
    return {1, FromEnvironment("CORVANTA_EDIT_SEEDS", 200)};
#endif
}

// Runs the seeds; stops after three failing seeds.
void RunSeeds() {
    RegisterModelKinds();
    const Seeds seeds = SeedsToRun();
    int failures = 0;
    for (std::uint64_t seed = seeds.first; seed < seeds.first + seeds.count && failures < 3; ++seed) {
        std::string problem;
        {
            EditRun run(seed);
            problem = run.Run(30);
        }
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << problem;
        }
    }
}

TEST(EditStressTest, RandomEditsKeepEveryLayerInStepAndUndoGivesBackTheDocuments) { RunSeeds(); }

}  // namespace
}  // namespace Corvanta::App::Testing
