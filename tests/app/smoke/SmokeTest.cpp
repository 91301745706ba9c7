// The smoke test: the application as a new user meets it, on a real X
// screen (Xvfb, the xcb platform).  The start-up function builds the real
// window; QTest drives its widgets: a stock, a flow from a cloud into it,
// their equations in the equation editor, a chart of the stock's last value
// and a time series chosen in the graph editor, Start (which saves the
// project through the real picker), the chart's value; then the binary
// itself is started with the saved file, found, photographed and closed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QImage>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/documents/DesignPage.h"
#include "app/documents/EquationPage.h"
#include "app/simulation/ProjectSimulation.h"
#include "controls/project/ProjectFile.h"
#include "controls/project/ProjectSettings.h"
#include "controls/editors/LexemePanel.h"
#include "controls/editors/equation/ModelPanel.h"
#include "lang/application/ApplicationTestSupport.h"
#include "lang/terms/TermTestSupport.h"
#include <QListWidget>
#include <fstream>
#include <sstream>
#include "app/documents/DesignToolBar.h"
#include "app/documents/DiagramPage.h"
#include "app/documents/DiagramTable.h"
#include "app/window/ProjectForm.h"
#include "app/window/ProjectToolbar.h"
#include "controls/project/LoggingProject.h"
#include "controls/shell/ProjectPopup.h"
#include "app/window/Startup.h"
#include "controls/charts/GraphNode.h"
#include "controls/charts/PlotType.h"
#include "controls/editors/ParameterEditBox.h"
#include "controls/editors/equation/EquationEditor.h"
#include "controls/editors/equation/ModelPanel.h"
#include "controls/editors/plot/PlotEditor.h"
#include "controls/modelnodes/EquationNode.h"
#include "controls/nodes/NamedNode.h"
#include "controls/nodes/RectangleNode.h"
#include "controls/sfm/FlowNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "app/window/ProjectMenu.h"
#include "controls/chartview/ChartHosts.h"
#include "diagrams/controls/DiagramEditor.h"

namespace Corvanta::App::Smoke {
namespace {

ProjectForm* form = nullptr;
MainWindow* window = nullptr;
std::string outDir;

using Tool = Documents::DesignToolBar::Tool;

Documents::DesignPage& Design(int tab = 0) { return form->DiagramTabs().PageAt(tab)->DesignSubPage(); }
QWidget* Viewport(int tab = 0) { return Design(tab).Editor().viewport(); }
void Pump(int ms = 50) { QTest::qWait(ms); }
// The whole screen, editor windows and popups included.
QImage Shot(const std::string& name) {
    Pump(150);
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(QString::fromStdString(outDir + "/" + name + ".png"));
    return image;
}
// Starts in the middle of the panel, far from the edges that scroll it.
QPoint pointer(400, 300);
// Moves the pointer there in small steps, as a hand does (a node being
// placed follows it).
void MoveTo(QPoint at, int tab = 0) {
    const QPoint from = pointer;
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(Viewport(tab), from + (at - from) * i / 8);
        QTest::qWait(10);
    }
    pointer = at;
    Pump();
}
void Click(QPoint at, int tab = 0) {
    MoveTo(at, tab);
    QTest::mouseClick(Viewport(tab), Qt::LeftButton, Qt::NoModifier, at);
    Pump();
}
void DoubleClick(QPoint at, int tab = 0) {
    MoveTo(at, tab);
    QTest::mouseDClick(Viewport(tab), Qt::LeftButton, Qt::NoModifier, at);
    Pump(150);
}
// Types the text into the focused widget (a new node's label box) and
// commits it.
void TypeAndEnter(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
    Pump();
}
std::vector<Diagrams::Graphs::Node*> Nodes(int tab = 0) {
    return form->DiagramTabs().PageAt(tab)->Graph()->Nodes().ToVector();
}
template <class T>
T* Find(int tab = 0) {
    for (Diagrams::Graphs::Node* node : Nodes(tab))
        if (auto* t = dynamic_cast<T*>(node)) return t;
    return nullptr;
}
// The centre of a node in its panel's viewport.
QPoint CentreOf(const Diagrams::Graphs::Node& node, int tab = 0) {
    const auto* rect = dynamic_cast<const Diagrams::Nodes::RectangleNode*>(&node);
    if (!rect) return {};
    const auto r = rect->Rectangle();
    const auto p = Design(tab).Editor().Model().DiagramToViewport({r.X + r.Width / 2, r.Y + r.Height / 2});
    return {static_cast<int>(p.X), static_cast<int>(p.Y)};
}
// Places a node of the chosen tool with its centre at `centre` (viewport).
// The preview stands three quarters of its size up and to the left of the
// pointer: the pointer goes first to the centre, where the preview shows how
// far off that is, then as far again, and presses there.
void PlaceAt(Tool tool, QPoint centre, int tab = 0) {
    Design(tab).ToolBar().Button(tool)->click();
    MoveTo(centre, tab);
    const auto previews = form->DiagramTabs().PageAt(tab)->Graph()->Prototypes().ToVector();
    ASSERT_EQ(previews.size(), 1u);
    const QPoint at = centre + (centre - CentreOf(*previews.front(), tab));
    MoveTo(at, tab);
    Click(at, tab);
}
template <class T>
T* Visible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}
// Chooses the path in the Qt file dialog once it shows.
void ChooseInNextDialog(const std::string& path) {
    QTimer::singleShot(200, [path] {
        auto* dialog = Visible<QFileDialog>();
        if (!dialog) return ChooseInNextDialog(path);
        Shot("06-save-as");
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name) name->setText(QString::fromStdString(path));
        else dialog->selectFile(QString::fromStdString(path));
        QMetaObject::invokeMethod(dialog, "accept");
    });
}
// The host of the tab's chart: the drawing in its diagram.
ChartView::ChartDrawingHost* HostOf(int tab) {
    for (Diagrams::Graphs::Node* node : Nodes(tab))
        if (auto* chart = dynamic_cast<Charts::GraphNodeEntity*>(node))
            return dynamic_cast<ChartView::ChartDrawingHost*>(chart->Host());
    return nullptr;
}
// The texts the tab's chart shows.
std::vector<std::string> ChartTexts(int tab = 0) {
    auto* host = HostOf(tab);
    return host ? host->Drawing().Texts() : std::vector<std::string>{};
}
bool ShowsImage(int tab) {
    auto* host = HostOf(tab);
    return host && !host->Drawing().Pictures().empty();
}
template <class F>
bool WaitFor(F condition, int ms = 20000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        Pump();
    }
    return condition();
}
// How many pixels in the rectangle differ from its first one.
int Content(const QImage& image, QRect area) {
    const QRgb first = image.pixel(area.topLeft());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) != first ? 1 : 0;
    return count;
}
QRect InWindow(const Diagrams::Graphs::Node& node, int tab) {
    const auto* rect = dynamic_cast<const Diagrams::Nodes::RectangleNode*>(&node);
    const auto r = rect->Rectangle();
    const auto& model = Design(tab).Editor().Model();
    const auto a = model.DiagramToViewport({r.X, r.Y});
    const auto b = model.DiagramToViewport({r.X + r.Width, r.Y + r.Height});
    const QPoint origin = Viewport(tab)->mapTo(window, QPoint(0, 0));
    return QRect(QPoint(static_cast<int>(a.X), static_cast<int>(a.Y)) + origin,
                 QPoint(static_cast<int>(b.X), static_cast<int>(b.Y)) + origin)
        .intersected(Viewport(tab)->rect().translated(origin));
}

// Scrolls the tab's diagram back to its top left corner, with the
// scroll bars.
void ScrollHome(int tab) {
    auto& editor = Design(tab).Editor();
    editor.horizontalScrollBar()->setValue(editor.horizontalScrollBar()->minimum());
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->minimum());
    Pump();
}

// Places a chart on the tab and makes it plot the stock (and another
// variable, when given) as the kind.
void Chart(int tab, Diagrams::Geometric::Point centre, const char* kind, const char* stock,
           const char* also = nullptr) {
    ScrollHome(tab);
    const auto p = Design(tab).Editor().Model().DiagramToViewport(centre);
    PlaceAt(Tool::Graph, QPoint(static_cast<int>(p.X), static_cast<int>(p.Y)), tab);
    Charts::GraphNodeEntity* chart = Find<Charts::GraphNodeEntity>(tab);
    ASSERT_NE(chart, nullptr);
    ScrollHome(tab);
    const auto r = chart->Rectangle();
    std::cerr << "chart at " << r.X << ", " << r.Y << " (" << r.Width << " x " << r.Height << ")\n";
    // The graph editor for the chart: a double click on it.
    DoubleClick(CentreOf(*chart, tab), tab);
    auto* plotForm = qobject_cast<Editors::PlotForm*>(form->FormOf(IEditorWindows::Editor::Plot));
    ASSERT_NE(plotForm, nullptr);
    Editors::PlotEditor* editor = plotForm->Editor();
    QComboBox* type = editor->Panel()->TypeBox()->Box();
    // The kind as the chooser shows it, in the language of the window.
    const int index = type->findText(QString::fromStdString(
        Charts::PlotTypeConverter::ToDisplayString(Charts::PlotTypeConverter::FromString(kind))));
    ASSERT_GE(index, 0) << kind;
    type->setFocus();
    while (type->currentIndex() < index) QTest::keyClick(type, Qt::Key_Down);
    while (type->currentIndex() > index) QTest::keyClick(type, Qt::Key_Up);
    Pump();
    QTreeWidget* variables = editor->Panel()->Parameters()->VariablesTree();
    for (const char* name : {stock, also}) {
        if (!name) continue;
        const auto found = variables->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << name;
        variables->setCurrentItem(found.front());
        QTest::mouseClick(editor->Panel()->Parameters()->InButton(), Qt::LeftButton);
        Pump();
    }
    Shot(std::string("05-graph-editor-") + std::to_string(tab));
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
    Pump(200);
    EXPECT_FALSE(form->IsOpen(IEditorWindows::Editor::Plot));
}

// The equation of the node in the equation editor, applied with OK.
void Equation(QPoint at, const char* text, bool tryClosing = false) {
    Click(at);
    DoubleClick(at);
    auto* equationForm = qobject_cast<Editors::EquationForm*>(form->FormOf(IEditorWindows::Editor::Equation));
    ASSERT_NE(equationForm, nullptr);
    QPlainTextEdit* box = equationForm->Editor()->Equation()->EquationBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    Pump();
    Shot(std::string("04-equation-") + text);
    if (tryClosing) {
        // Unapplied edits: the window refuses to close and the editor stays.
        EXPECT_FALSE(window->close());
        Pump(100);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(equationForm->isVisible());
        EXPECT_EQ(form->FormOf(IEditorWindows::Editor::Equation), equationForm);
        EXPECT_FALSE(form->PopupArea().IsOpen());
    }
    QTest::mouseClick(equationForm->Editor()->OKButton(), Qt::LeftButton);
    Pump(200);
    EXPECT_FALSE(form->IsOpen(IEditorWindows::Editor::Equation));
}

TEST(Smoke, AStockFilledByAFlowRunsTo35OnItsChart) {
    ASSERT_NE(form, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Shot("00-start");

    // A stock, then a flow from empty space (a cloud) into it.
    PlaceAt(Tool::Stock, {260, 120});
    TypeAndEnter("Level");
    auto* stock = Find<SFM::StockNodeEntity>();
    ASSERT_NE(stock, nullptr);
    const QPoint stockAt = CentreOf(*stock);
    Design().ToolBar().Button(Tool::Flow)->click();
    const QPoint from(stockAt.x() - 200, stockAt.y());
    MoveTo(from);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, from);
    Pump();
    for (int x = from.x() + 10; x <= stockAt.x(); x += 10) MoveTo({x, stockAt.y()});
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, stockAt);
    Pump();
    TypeAndEnter("Inflow");
    auto* flow = Find<SFM::FlowNodeEntity>();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(Find<SFM::BoundaryNodeEntity>(), nullptr);
    ASSERT_NE(flow->RateNode(), nullptr);
    Shot("03-stock-and-flow");

    // Their equations: the stock starts at 5, the rate is 3.
    Equation(stockAt, "5", true);
    Equation(CentreOf(*flow->RateNode()), "3");

    // A chart of the stock's last value, and on the second diagram a time series.
    Chart(0, {700, 470}, "Last Values", "Level");
    form->DiagramTabs().SelectDiagramTab(1);
    Pump(200);
    Chart(1, {400, 300}, "Time Series", "Level");
    form->DiagramTabs().SelectDiagramTab(0);
    Pump(200);

    // Start: the project is saved first, through the picker.
    ChooseInNextDialog(std::getenv("CORVANTA_SMOKE_FILE"));
    QToolButton* start = form->Toolbar()->ButtonOf(ProjectToolbar::Button::Start);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    const bool shown = WaitFor([] {
        for (const std::string& text : ChartTexts(0))
            if (text.find("35") != std::string::npos) return true;
        return false;
    });
    const QImage image = Shot("07-after-run");
    std::string texts;
    for (const std::string& text : ChartTexts(0)) texts += "\n  " + text;
    EXPECT_TRUE(shown) << "the chart shows none of 35:" << texts;
    std::cerr << "the chart shows:" << texts << "\n";
    EXPECT_GT(Content(image, InWindow(*Find<Charts::GraphNodeEntity>(0), 0)), 100);
    EXPECT_TRUE(std::filesystem::exists(std::getenv("CORVANTA_SMOKE_FILE")));

    form->DiagramTabs().SelectDiagramTab(1);
    EXPECT_TRUE(WaitFor([] { return ShowsImage(1); }, 5000)) << "the time series shows no image";
    const QImage series = Shot("08-time-series");
    EXPECT_GT(Content(series, InWindow(*Find<Charts::GraphNodeEntity>(1), 1)), 1000);
}


// ---------------------------------------------------------------- the day

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drags with the left button held, in small steps, as a hand does.
void Drag(QPoint from, QPoint to, int tab = 0) {
    MoveTo(from, tab);
    QTest::mousePress(Viewport(tab), Qt::LeftButton, Qt::NoModifier, from);
    Pump();
    for (int i = 1; i <= 12; ++i) MoveTo(from + (to - from) * i / 12, tab);
    QTest::mouseRelease(Viewport(tab), Qt::LeftButton, Qt::NoModifier, to);
    Pump();
}

template <class T>
std::vector<T*> FindAll(int tab = 0) {
    std::vector<T*> found;
    for (Diagrams::Graphs::Node* node : Nodes(tab))
        if (auto* t = dynamic_cast<T*>(node)) found.push_back(t);
    return found;
}

// The equation typed into the editor for the node at the point; on the
// editor's first view the parameter list already shows what the node
// declares, as many rows as the list holds.
void TypeEquation(QPoint at, const QString& text, const std::vector<std::string>& parameters,
                  const std::string& shot, int tab = 0) {
    Click(at, tab);
    DoubleClick(at, tab);
    auto* equationForm = qobject_cast<Editors::EquationForm*>(form->FormOf(IEditorWindows::Editor::Equation));
    ASSERT_NE(equationForm, nullptr);
    Pump(100);
    Editors::EquationPanel* pane = equationForm->Editor()->Equation();
    // The list shows every parameter of the node's equation.  (Those that
    // only the links declare, before the equation uses them, are not among
    // them yet: see parameters.)
    auto names = pane->Arguments()->Names();
    std::sort(names.begin(), names.end());
    auto* rows = pane->Arguments()->Panel()->findChild<QListWidget*>();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->count(), static_cast<int>(names.size())) << shot;
    if (names != parameters) std::cerr << shot << ": the parameter list shows " << names.size() << " of "
                                       << parameters.size() << " declared parameters\n";
    Shot(shot + "-first-view");
    QPlainTextEdit* box = pane->EquationBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    Pump();
    Shot(shot);
    QTest::mouseClick(equationForm->Editor()->OKButton(), Qt::LeftButton);
    Pump(200);
    EXPECT_FALSE(form->IsOpen(IEditorWindows::Editor::Equation));
}

// What the interpreter makes of the same equations, run directly by the
// project's method and times: the last value of the tea.
double InterpretedTea(const Projects::ProjectParameters& p) {
    namespace LT = Lang::Terms::Testing;
    namespace LA = Lang::Application::Testing;
    Lang::Computations::CompSystem system(std::make_shared<Lang::Exprs::ExprFactory>());
    Lang::Computations::CompSystems::Initialize(system);
    auto define = [&](const std::string& name, const std::string& equation) {
        // A unit that an earlier equation reads is there already.
        Lang::Computations::CompUnit* u = system.RootDomain().Space().Units().Item(name);
        if (!u) {
            u = system.RootDomain().Space().Units().Allocate(name);
            u->SetCounter(1);
        }
        u->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(nullptr, LT::CompileText(equation)));
    };
    define("Room", "20");
    define("Cooling", "(Tea - Room) / 10");
    define("Tea", "integ (-Cooling, 90)");
    const auto model = Lang::Application::CompTranslator::Translate(system.RootDomain());
    auto specs = LA::SpecsOf(LA::Z::Method::RungeKutta4, p.StopTime(), p.DTime());
    specs.StartTime = p.StartTime();
    const auto runs = LA::Sample(model, specs, {"Tea"});
    return runs.at(0).back().at(0);
}

// The last number in the chart's texts after "Tea = ".
std::optional<double> ChartTea() {
    for (const std::string& text : ChartTexts(0)) {
        const auto at = text.find("Tea = ");
        if (at == std::string::npos) continue;
        // The Russian window writes a decimal comma.
        std::string number = text.substr(at + 6);
        std::replace(number.begin(), number.end(), ',', '.');
        // QString reads the C locale's digits whatever the process's locale.
        bool ok = false;
        const double value = QString::fromStdString(number).trimmed().toDouble(&ok);
        if (ok) return value;
    }
    return std::nullopt;
}

// The rows of the CSV table that the tab's chart shows, its header first:
// the lines of its text box, whose chunks of lines are joined again.
std::vector<std::string> TableRows(int tab) {
    std::string text;
    for (const std::string& chunk : ChartTexts(tab)) text += chunk + "\n";
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && (!rows.empty() || line.rfind("time", 0) == 0)) rows.push_back(line);
    return rows;
}

// A row's fields, a quoted one without its quotes.
std::vector<std::string> RowFields(const std::string& row, char separator) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '"' && quoted && i + 1 < row.size() && row[i + 1] == '"')
            fields.back() += row[++i];
        else if (row[i] == '"')
            quoted = !quoted;
        else if (row[i] == separator && !quoted)
            fields.emplace_back();
        else
            fields.back() += row[i];
    }
    return fields;
}

// The number in a field of the table, with a decimal comma where the
// separator is ";"; NaN for any other text.
double FieldNumber(std::string field, char separator) {
    if (separator == ';') std::replace(field.begin(), field.end(), ',', '.');
    bool ok = false;
    const double value = QString::fromStdString(field).trimmed().toDouble(&ok);
    return ok ? value : std::nan("");
}

// The queue model, node by node on Diagram 2, with the names each equation
// reads: a queue before a server, the route of a transact through them,
// and the arrivals that a stream sends along the route.
struct QueueNode {
    const char* name;
    QPoint at;
    const char* equation;
    std::vector<std::string> reads;
};
const std::vector<QueueNode> kQueueModel = {
    {"line", {100, 100}, "Queue.create()", {}},
    {"server", {100, 340}, "Facility.create()", {}},
    {"route",
     {260, 220},
     "Block.queue(line) >>> Block.seize(server) >>> Block.depart(line) >>> "
     "Block.advance(exponential(0.5)) >>> Block.release(server) >>> Block.terminate",
     {"line", "server"}},
    {"arrivals", {260, 460}, "do! Block.runByStream(Stream.exponential(1), route)", {"route"}},
};

// Places the queue model on the tab by mouse, draws the links from what
// each equation reads and types the equations.
void PlaceQueueModel(int tab, const std::string& shot) {
    std::map<std::string, QPoint> centres;
    std::map<std::string, SFM::AuxiliaryNodeEntity*> nodes;
    for (const QueueNode& node : kQueueModel) {
        const auto before = FindAll<SFM::AuxiliaryNodeEntity>(tab);
        PlaceAt(Tool::Auxiliary, node.at, tab);
        TypeAndEnter(node.name);
        for (SFM::AuxiliaryNodeEntity* placed : FindAll<SFM::AuxiliaryNodeEntity>(tab))
            if (std::find(before.begin(), before.end(), placed) == before.end()) {
                nodes[node.name] = placed;
                centres[node.name] = CentreOf(*placed, tab);
            }
        EXPECT_EQ(centres.count(node.name), 1u) << node.name;
    }
    for (const QueueNode& node : kQueueModel)
        for (const std::string& from : node.reads) {
            Design(tab).ToolBar().Button(Tool::Link)->click();
            Drag(centres[from], centres[node.name], tab);
        }
    Click({60, 420}, tab);  // nothing selected
    for (const QueueNode& node : kQueueModel)
        TypeEquation(centres[node.name], node.equation, node.reads, shot + "-" + node.name, tab);
    // The links bring in what each equation reads: nothing is left
    // unresolved or inconsistent.
    for (const auto& [name, node] : nodes) {
        EXPECT_FALSE(node->IsUnresolved()) << name;
        EXPECT_FALSE(node->IsInconsistent()) << name;
    }
}

// A new user's day: a teacup built by mouse (a stock, its outflow to a
// cloud, an auxiliary and the links into the valve), the equations typed in
// the editor, beside it a queue fed by a stream with a table that begins in
// the start time, a run by RungeKutta4 whose last value is the interpreter's,
// an undo across two diagrams, save, open, the equations exported byte for
// byte the same.  smoke.sh runs it in English and in Russian.
TEST(Day, TheTeacupFromTheMouseToTheExportedEquations) {
    ASSERT_NE(form, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const std::string lang = std::getenv("CORVANTA_SMOKE_LANG") ? std::getenv("CORVANTA_SMOKE_LANG") : "en";
    const std::string file = outDir + "/day-" + lang + ".zelmora";
    auto shot = [&](const std::string& name) { return Shot("day-" + lang + "-" + name); };
    shot("00-start");

    // The tea: the stock's preview stands up and to the left of the
    // pointer, and the click places it where the preview stood.
    Design().ToolBar().Button(Tool::Stock)->click();
    MoveTo({220, 160});
    shot("01-stock-preview");
    const auto previews = form->DiagramTabs().PageAt(0)->Graph()->Prototypes().ToVector();
    ASSERT_EQ(previews.size(), 1u);
    const QPoint previewAt = CentreOf(*previews.front());
    EXPECT_LT(previewAt.x(), 220);
    EXPECT_LT(previewAt.y(), 160);
    const QPoint press = QPoint(220, 160) + (QPoint(220, 160) - previewAt);
    MoveTo(press);
    Click(press);
    TypeAndEnter("Tea");
    auto* tea = Find<SFM::StockNodeEntity>();
    ASSERT_NE(tea, nullptr);
    const QPoint teaAt = CentreOf(*tea);
    EXPECT_LE((teaAt - QPoint(220, 160)).manhattanLength(), 6) << teaAt.x() << ", " << teaAt.y();

    // Cooling: from the tea out to a cloud on the right.
    Click({60, 420});  // the new stock no longer selected
    Design().ToolBar().Button(Tool::Flow)->click();
    Drag(teaAt, {teaAt.x() + 240, teaAt.y()});
    shot("01-flow-drawn");
    TypeAndEnter("Cooling");
    auto* flow = Find<SFM::FlowNodeEntity>();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(Find<SFM::BoundaryNodeEntity>(), nullptr);
    ASSERT_NE(flow->RateNode(), nullptr);
    const QPoint valveAt = CentreOf(*flow->RateNode());

    // The room below the valve, and the links from it and from the tea.
    PlaceAt(Tool::Auxiliary, {valveAt.x(), valveAt.y() + 130});
    TypeAndEnter("Room");
    auto* room = Find<SFM::AuxiliaryNodeEntity>();
    ASSERT_NE(room, nullptr);
    const QPoint roomAt = CentreOf(*room);
    Design().ToolBar().Button(Tool::Link)->click();
    Drag(roomAt, valveAt);
    Design().ToolBar().Button(Tool::Link)->click();
    Drag({teaAt.x(), teaAt.y() + 10}, valveAt);
    EXPECT_EQ(FindAll<SFM::LinkNodeEntity>().size(), 2u);
    Click({60, 400});  // nothing selected
    shot("02-teacup");

    // The equations, each in the editor.
    TypeEquation(teaAt, "90", {}, "day-" + lang + "-03-tea");
    TypeEquation(roomAt, "20", {}, "day-" + lang + "-04-room");
    TypeEquation(valveAt, "(Tea - Room) / 10", {"Room", "Tea"}, "day-" + lang + "-05-cooling");

    // A change on Diagram 2, undone from Diagram 1: Diagram 2 comes to the
    // front (the name first, then the node itself).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    form->DiagramTabs().SelectDiagramTab(1);
    Pump(200);
    PlaceAt(Tool::Auxiliary, {300, 200}, 1);
    TypeAndEnter("Spare");
    ASSERT_EQ(FindAll<SFM::AuxiliaryNodeEntity>(1).size(), 1u);
    for (int step = 0; step < 2; ++step) {
        form->DiagramTabs().SelectDiagramTab(0);
        Pump(200);
        ASSERT_TRUE(form->Logger().CanUndo());
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        Pump(200);
        shot("06-undone-on-diagram-2-" + std::to_string(step));
        EXPECT_EQ(form->DiagramTabs().TabControl()->currentIndex(), 1) << "undo " << step;
    }
    EXPECT_TRUE(FindAll<SFM::AuxiliaryNodeEntity>(1).empty());
    form->DiagramTabs().SelectDiagramTab(0);
    Pump(200);

    // The tea deleted with the Delete key and brought back with undo: the
    // flow, its valve, the links and the equations come back as they were.
    const auto saved = [] {
        std::ostringstream out;
        form->Project()->SaveXml(out);
        return out.str();
    };
    const std::string withTea = saved();
    Click(teaAt);
    QTest::keyClick(window, Qt::Key_Delete);
    Pump(200);
    shot("06-tea-deleted");
    EXPECT_EQ(Find<SFM::StockNodeEntity>(), nullptr);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    Pump(200);
    Click({60, 400});  // nothing selected
    shot("06-tea-back");
    EXPECT_EQ(saved(), withTea);

    // Beside the teacup, on Diagram 2: the queue model, and a table of the
    // tea and the queue.
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        form->DiagramTabs().SelectDiagramTab(1);
        Pump(200);
        ScrollHome(1);
        PlaceQueueModel(1, "day-" + lang + "-06-queue");
        EXPECT_EQ(FindAll<SFM::AuxiliaryNodeEntity>(1).size(), kQueueModel.size());
        EXPECT_EQ(FindAll<SFM::LinkNodeEntity>(1).size(), 3u);
        Chart(1, {600, 300}, "Table", "Tea", "line");
        ScrollHome(1);
        shot("06-queue-model");
        form->DiagramTabs().SelectDiagramTab(0);
        Pump(200);
    }

    // A chart of the tea's last value, and a run by RungeKutta4 (saved
    // first, through the picker).
    ASSERT_EQ(form->Project()->Parameters().Method(), Projects::ProjectMethod::RungeKutta4);
    Chart(0, {620, 420}, "Last Values", "Tea");
    ChooseInNextDialog(file);
    QTest::mouseClick(form->Toolbar()->ButtonOf(ProjectToolbar::Button::Start), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return ChartTea().has_value(); })) << "the chart shows no tea";
    shot("07-after-run");
    const double expected = InterpretedTea(form->Project()->Parameters());
    std::cerr.precision(17);
    std::cerr << "the chart shows Tea = " << *ChartTea() << ", the interpreter " << expected << "\n";
    EXPECT_NEAR(*ChartTea(), expected, 1e-9 * std::abs(expected));

    // The table beside the queue begins in the start time with the tea's
    // initial value and has a row for every step to the stop time; the
    // queue took its transacts, and no error came up.
    {
        form->DiagramTabs().SelectDiagramTab(1);
        Pump(200);
        ScrollHome(1);
        const auto& p = form->Project()->Parameters();
        const auto steps =
            static_cast<std::size_t>(std::lround((p.StopTime() - p.StartTime()) / p.DTime()));
        ASSERT_TRUE(WaitFor([&] { return TableRows(1).size() == steps + 2; }))
            << "the table shows " << TableRows(1).size() << " rows";
        shot("07-queue-table");
        const std::vector<std::string> rows = TableRows(1);
        std::cerr << "the table begins:\n  " << rows[0] << "\n  " << rows[1] << "\n  " << rows[2]
                  << "\n";
        // The header: "time", the separator, the tea and the queue's values.
        ASSERT_GT(rows[0].size(), 4u);
        const char separator = rows[0][4];
        EXPECT_TRUE(separator == ',' || separator == ';') << rows[0];
        const std::vector<std::string> header = RowFields(rows[0], separator);
        ASSERT_GE(header.size(), 2u) << rows[0];
        EXPECT_EQ(header[1], "Diagram_1.Tea");
        const auto entered =
            std::find(header.begin(), header.end(), "Diagram_2.line.enqueueCount") - header.begin();
        ASSERT_LT(static_cast<std::size_t>(entered), header.size()) << rows[0];
        const auto number = [&](std::size_t row, std::size_t column) {
            const std::vector<std::string> fields = RowFields(rows.at(row), separator);
            EXPECT_EQ(fields.size(), header.size()) << rows[row];
            return column < fields.size() ? FieldNumber(fields[column], separator) : std::nan("");
        };
        EXPECT_EQ(number(1, 0), p.StartTime()) << rows[1];
        EXPECT_EQ(number(1, 1), 90) << rows[1];
        EXPECT_EQ(number(2, 0), p.StartTime() + p.DTime()) << rows[2];
        EXPECT_LT(number(2, 1), 90) << rows[2];
        EXPECT_EQ(number(rows.size() - 1, 0), p.StopTime()) << rows.back();
        EXPECT_GT(number(rows.size() - 1, static_cast<std::size_t>(entered)), 0) << rows.back();
        EXPECT_FALSE(form->PopupArea().IsOpen()) << "an error after the run";
        form->DiagramTabs().SelectDiagramTab(0);
        Pump(200);
    }

    // Zoomed out to the least step, 0.3, to see the whole model: the chart
    // shrinks with its node, text and all, and shows what it showed at 1.
    {
        ChartView::ChartDrawingHost* host = HostOf(0);
        ASSERT_NE(host, nullptr);
        const auto bars = [&] {
            using Axis = ChartView::ScrollBox::Axis;
            return std::pair{host->Drawing().Area().HasBar(Axis::Horizontal),
                             host->Drawing().Area().HasBar(Axis::Vertical)};
        };
        auto* node = dynamic_cast<Diagrams::Nodes::RectangleNode*>(Find<Charts::GraphNodeEntity>(0));
        ASSERT_NE(node, nullptr);
        // A diagram rectangle in the window, as the panel shows it now.
        const auto inWindow = [&](const Diagrams::Geometric::Rect& r) {
            const auto& model = Design().Editor().Model();
            const auto a = model.DiagramToViewport({r.X, r.Y});
            const auto b = model.DiagramToViewport({r.X + r.Width, r.Y + r.Height});
            const QPoint origin = Viewport()->mapTo(window, QPoint(0, 0));
            return QRect(QPoint(int(std::ceil(a.X)), int(std::ceil(a.Y))) + origin,
                         QPoint(int(std::floor(b.X)) - 1, int(std::floor(b.Y)) - 1) + origin);
        };
        const auto barsAtOne = bars();
        const std::vector<std::string> textsAtOne = ChartTexts(0);
        ScrollHome(0);
        const QImage atOne = Shot("day-" + lang + "-07-zoom-1");
        const QImage diagramAtOne = Viewport()->grab().toImage();
        // The part of the chart that the window shows at 1, in diagram units.
        const QRect shownAtOne = InWindow(*node, 0);
        const auto& model = Design().Editor().Model();
        const QPoint origin = Viewport()->mapTo(window, QPoint(0, 0));
        const auto from = model.Transform().InverseApply({shownAtOne.left() - origin.x() + model.HorizontalOffset(),
                                                          shownAtOne.top() - origin.y() + model.VerticalOffset()});
        const auto to = model.Transform().InverseApply(
            {shownAtOne.right() + 1 - origin.x() + model.HorizontalOffset(),
             shownAtOne.bottom() + 1 - origin.y() + model.VerticalOffset()});
        const Diagrams::Geometric::Rect part{from.X, from.Y, to.X - from.X, to.Y - from.Y};
        QToolButton* zoomOut = form->Toolbar()->ButtonOf(ProjectToolbar::Button::ZoomOut);
        for (int step = 0; step < 10 && zoomOut->isEnabled(); ++step) {
            QTest::mouseClick(zoomOut, Qt::LeftButton);
            Pump(100);
        }
        EXPECT_DOUBLE_EQ(Design().Scale(), 0.3);
        ScrollHome(0);
        const QImage small = shot("07-zoomed-out");
        EXPECT_EQ(ChartTexts(0), textsAtOne);
        EXPECT_EQ(bars(), barsAtOne);
        EXPECT_GT(Content(small, InWindow(*node, 0)), 300);
        // The small chart is the large one scaled down, within what
        // anti-aliasing and hinting change.
        const QRect at = inWindow(part);
        ASSERT_GT(at.width(), 20);
        ASSERT_GT(at.height(), 20);
        const QImage expected = atOne.copy(shownAtOne).scaled(at.size(), Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation);
        const QImage seen = small.copy(at);
        double difference = 0;
        for (int y = 0; y < at.height(); ++y)
            for (int x = 0; x < at.width(); ++x) {
                const QColor a = expected.pixelColor(x, y), b = seen.pixelColor(x, y);
                difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                              std::abs(a.blue() - b.blue());
            }
        difference /= 3.0 * at.width() * at.height();
        std::cerr << "the chart at 0.3 differs from the one at 1 scaled down by " << difference
                  << " of 255 on average\n";
        EXPECT_LT(difference, 16);
        QToolButton* zoomIn = form->Toolbar()->ButtonOf(ProjectToolbar::Button::ZoomIn);
        for (int step = 0; step < 10 && Design().Scale() < 1; ++step) {
            QTest::mouseClick(zoomIn, Qt::LeftButton);
            Pump(100);
        }
        EXPECT_DOUBLE_EQ(Design().Scale(), 1.0);
        // Back at 1 the diagram is where it was, pixel for pixel.
        shot("07-zoomed-back");
        EXPECT_TRUE(Viewport()->grab().toImage() == diagramAtOne)
            << "the diagram at 1 after zooming to 0.3 and back differs from the one before";
    }

    // A stock placed over the chart stands above it, is seen there and
    // takes the click; undo takes it away again.
    {
        const std::string before = saved();
        ScrollHome(0);
        const QRect chartAt = InWindow(*Find<Charts::GraphNodeEntity>(0), 0);
        const QPoint origin = Viewport()->mapTo(window, QPoint(0, 0));
        const QPoint cupAt = chartAt.topLeft() - origin + QPoint(80, 150);
        PlaceAt(Tool::Stock, cupAt);
        TypeAndEnter("Cup");
        SFM::StockNodeEntity* cup = nullptr;
        for (SFM::StockNodeEntity* stock : FindAll<SFM::StockNodeEntity>())
            if (stock != tea) cup = stock;
        ASSERT_NE(cup, nullptr);
        Click({60, 400});  // nothing selected
        const QImage over = shot("07-stock-over-chart");
        // The stock's blue border, half way down its left side, on the white chart.
        const QRect cupInWindow = InWindow(*cup, 0);
        const QColor border = over.pixelColor(cupInWindow.left(), cupInWindow.center().y());
        EXPECT_GT(border.blue() - border.red(), 100) << border.name().toStdString();
        Click(CentreOf(*cup));
        EXPECT_TRUE(cup->IsSelected());
        EXPECT_FALSE(Find<Charts::GraphNodeEntity>(0)->IsSelected());
        Click({60, 400});
        for (int step = 0; step < 3 && saved() != before; ++step) {
            QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
            Pump(200);
        }
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(FindAll<SFM::StockNodeEntity>().size(), 1u);
    }

    // Save, the equations exported, open, exported again: the same bytes.
    form->File().Save();
    Pump(200);
    EXPECT_FALSE(form->Logger().Modified());
    EXPECT_FALSE(form->Simulation().SimulationOpened());
    const std::string before = outDir + "/day-" + lang + "-before.txt";
    const std::string after = outDir + "/day-" + lang + "-after.txt";
    ASSERT_TRUE(Documents::EquationPage::WriteModelText(*form, before));
    ASSERT_TRUE(form->File().OpenFile(file));
    Pump(300);
    shot("08-reopened");
    ASSERT_TRUE(Documents::EquationPage::WriteModelText(*form, after));
    const std::string text = ReadFile(before);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.find("Tea"), std::string::npos);
    EXPECT_EQ(text, ReadFile(after));
    std::cerr << "the equations:\n" << text << "\n";
}

// The project the first part saved, opened from the command line.
TEST(Reopened, HoldsTheStockTheFlowTheRateEquationAndTheCharts) {
    ASSERT_NE(form, nullptr);
    Pump(300);
    ASSERT_GE(form->DiagramTabs().Count(), 2);
    auto* stock = Find<SFM::StockNodeEntity>(0);
    auto* flow = Find<SFM::FlowNodeEntity>(0);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(flow, nullptr);
    bool named = false;
    for (Diagrams::Graphs::Node* node : Nodes(0))
        if (auto* label = dynamic_cast<Diagrams::Nodes::NamedNode*>(node)) named |= label->GetName().Text() == "Level";
    EXPECT_TRUE(named) << "no node is named Level";
    auto* rate = dynamic_cast<Diagrams::Nodes::EquationNode*>(flow->RateNode());
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->Expression(), "3");
    auto* level = dynamic_cast<Diagrams::Nodes::EquationNode*>(stock);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Expression(), "5");
    EXPECT_NE(Find<Charts::GraphNodeEntity>(0), nullptr);
    EXPECT_NE(Find<Charts::GraphNodeEntity>(1), nullptr);
    Shot("09-reopened");
}

// Run under LANG=ru_RU.UTF-8: the window, its menus, its popups and Qt's
// own dialogs speak Russian.
bool IsRussian(const QString& text) {
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}
void CollectTexts(const QWidget* menu, QStringList& into) {
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator() && !a->text().isEmpty()) into << a->text();
        if (a->menu()) CollectTexts(a->menu(), into);
    }
}

TEST(Russian, TheWindowItsMenusItsPopupsAndQtsDialogsSpeakRussian) {
    ASSERT_NE(form, nullptr);
    Pump(200);
    EXPECT_EQ(form->Project()->GetName().Text(), "Модель 1");
    EXPECT_TRUE(IsRussian(window->windowTitle())) << window->windowTitle().toStdString();
    EXPECT_TRUE(IsRussian(form->NavigationTabs()->tabText(0)));
    // The diagram tabs show the diagrams' names ("Diagram 1"): names of the
    // model, which its equations use, not texts of the window.
    QStringList texts;
    CollectTexts(form->Menu(), texts);
    for (const QString& text : texts) EXPECT_TRUE(IsRussian(text)) << "menu item " << text.toStdString();
    for (QToolButton* button : form->Toolbar()->findChildren<QToolButton*>())
        if (!button->toolTip().isEmpty()) {
            EXPECT_TRUE(IsRussian(button->toolTip())) << button->toolTip().toStdString();
        }
    form->Ask("Вопрос?", [](bool) {});
    Pump(100);
    for (auto* button : form->PopupArea().Child()->findChildren<QPushButton*>())
        EXPECT_TRUE(IsRussian(button->text())) << "popup button " << button->text().toStdString();
    Shot("10-russian-question");
    form->PopupArea().SetIsOpen(false);
    // Qt's own file dialog, as Save As shows it.
    QFileDialog dialog(window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    Pump(200);
    Shot("11-russian-file-dialog");
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible() && !button->text().isEmpty()) {
            EXPECT_TRUE(IsRussian(button->text())) << "dialog button " << button->text().toStdString();
        }
    dialog.reject();
}

}  // namespace
}  // namespace Corvanta::App::Smoke

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    using namespace Corvanta::App;
    int result = 1;
    Smoke::outDir = std::getenv("CORVANTA_SMOKE_OUT") ? std::getenv("CORVANTA_SMOKE_OUT") : ".";
    std::filesystem::create_directories(Smoke::outDir);
    RunApplication(argc, argv, [&](ProjectForm& form, MainWindow& window) {
        Smoke::form = &form;
        Smoke::window = &window;
        form.SetQtDialogs(true);
        result = RUN_ALL_TESTS();
        form.Logger().ResetModified();
        QCoreApplication::exit(result);
    });
    return result;
}
