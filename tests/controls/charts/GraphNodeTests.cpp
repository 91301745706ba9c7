/*
 * Tests the chart node of a diagram: its XML form, its undo steps, the series names it derives,
 * and the result providers and canvas shapes made from it. The fixtures build on each other:
 * LoggedChart puts a chart into a graph with an action log, and ResolvedChart adds a name tree and
 * a solution. Data takes one path through the later tests: a variable's path resolves to a tree
 * item, the solution turns that item into an encoded name, and a provider uses the names to pick
 * sources from a result set. The XML tests need no graph and work on a bare chart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/names/TestTree.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/charts/GraphNode.h"
#include "controls/nodes/NodeTestSupport.h"
#include "diagrams/graph/ISolution.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "support/ExperimentTestSupport.h"

namespace Corvanta::Charts {
namespace {

namespace Controls = Diagrams::Controls;
namespace P = Simulation::Zelmora::Experiments::Presentation;
namespace R = Simulation::Zelmora::Results;
using Diagrams::Nodes::Testing::LoggedGraph;
using Environments::Template;
using Names::Testing::Leaf;
using Names::Testing::Node;
using Names::Testing::TreeItem;
using Names::Testing::TreeNode;

// The static cast is not checked at run time, so it relies on Kind() creating exactly this type.
std::shared_ptr<GraphNodeEntity> NewChart() {
    return std::static_pointer_cast<GraphNodeEntity>(GraphNodeEntity::Kind().Create());
}

// Gives WriteContents the enclosing element it needs, then drops every CR, LF and TAB so that the
// tests can search for markup without regard to layout. Line breaks and tabs inside values are
// lost too, so this does not suit texts that contain them.
std::string Written(const Graphs::Node& node) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    node.WriteContents(w);
    w.WriteEndElement();
    w.Close();
    std::string flat;
    for (char c : out)
        if (c != '\r' && c != '\n' && c != '\t') flat += c;
    return flat;
}

// The counterpart of Written: it wraps the contents in a node element of its own, so callers pass
// the inner markup only.
void ReadAll(Graphs::Node& node, const std::string& contents) {
    auto r = Xml::XmlReader::FromString("<node>" + contents + "</node>");
    // Moves the reader onto the node element, whose contents the handlers from ReadContents then
    // process.
    r.Read();
    Diagrams::XmlReaderModule::Run(r, node.ReadContents());
}

// A dot separates the steps of a path: "A.p" has two, and each is written as its own text element.
Names::NamePathPtr Path(const std::string& text) { return Names::NamePath::FromString(text); }

// The solution of a project: encoded names for the variables it knows.
class FakeSolution final : public Graphs::ISolution, public IChartSolution {
public:
    Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
    // Looks the variable up by address, so renaming it does not lose its entry. An empty result
    // makes the chart leave the variable out of its series.
    std::optional<std::string> EncodedNameOf(Names::INamed& variable) override {
        const auto it = names.find(&variable);
        if (it == names.end()) return std::nullopt;
        return it->second;
    }
    // Filled and emptied directly by the tests. The keys are only compared, and they do not keep
    // the items alive.
    std::map<const Names::INamed*, std::string> names;
};

// ---- XML ----

TEST(GraphNodeXmlTest, ANewChartWritesOnlyItsRectangle) {
    auto chart = NewChart();
    EXPECT_EQ(chart->Factory().QualifiedName(), "Corvanta.Graphs.Graph");
    EXPECT_EQ(chart->LayerCount(), 2u);
    EXPECT_EQ(chart->Rectangle(), (Geometric::Rect{0, 0, 500, 380}));
    const std::string xml = Written(*chart);
    // Each entry lacks its closing bracket, so it also matches longer element names that begin the
    // same way.
    for (const char* element : {"<plot", "<ref-nodes", "<axes"})
        EXPECT_EQ(xml.find(element), std::string::npos) << element << " in " << xml;
}

TEST(GraphNodeXmlTest, VariablesWriteTheirNamesAndOneWithoutAPathReadsBackWithout) {
    auto chart = NewChart();
    chart->PlottedParameters().Add(Path("A.p"));
    // A null path is a variable without a name. It is written as an empty ref-node, so the count
    // and the positions of the others survive.
    chart->PlottedParameters().Add(Names::NamePathPtr());
    const std::string xml = Written(*chart);
    EXPECT_NE(xml.find("<ref-nodes><ref-node><text>A</text><text>p</text></ref-node><ref-node/></ref-nodes>"),
              std::string::npos)
        << xml;

    auto back = NewChart();
    // Present before reading, so that the count of 2 below, and not 3, proves that reading
    // replaces the list.
    back->PlottedParameters().Add(Path("old"));
    // Cuts off the outer node element, because ReadAll adds one again. For "<node>X</node>" the
    // first '>' is at 5 and the last '<' at 7, so one character from position 6 is taken: X.
    ReadAll(*back, xml.substr(xml.find('>') + 1, xml.rfind('<') - xml.find('>') - 1));
    ASSERT_EQ(back->PlottedParameters().Count(), 2);
    EXPECT_EQ(Names::NamePath::ToString(back->PlottedParameters().At(0)->ParameterName().get()), "A.p");
    EXPECT_EQ(back->PlottedParameters().At(1)->ParameterName(), nullptr);
    EXPECT_EQ(Written(*back), xml);
}

TEST(GraphNodeXmlTest, TheYAxesAreFittedToTheVariablesInEitherOrder) {
    const std::string refs1 = "<ref-nodes><ref-node><text>a</text></ref-node></ref-nodes>";
    const std::string refs2 = "<ref-nodes><ref-node><text>a</text></ref-node><ref-node><text>b</text></ref-node></ref-nodes>";
    const std::string threeAxes =
        "<axes><axis-x><auto-scale>false</auto-scale><min-value>1</min-value><max-value>2</max-value></axis-x>"
        "<axes-y><axis-y><auto-scale>false</auto-scale><min-value>0</min-value><max-value>10</max-value></axis-y>"
        "<axis-y/><axis-y/></axes-y></axes>";
    // The order the system writes, and a hand-edited one with "axes" first.
    for (const std::string& contents : {refs1 + threeAxes, threeAxes + refs1}) {
        auto chart = NewChart();
        ReadAll(*chart, contents);
        // One variable leaves one y axis of the three, and the first keeps its limits. With "axes"
        // read first the number of variables is not yet known, so the fitting cannot be finished
        // at that point.
        ASSERT_EQ(chart->AxisYModelList().Count(), 1) << contents;
        const AxisModel& y = *chart->AxisYModelList().At(0);
        EXPECT_FALSE(y.AutoScale());
        EXPECT_EQ(y.MinValue(), 0);
        EXPECT_EQ(y.MaxValue(), 10);
        EXPECT_FALSE(chart->AxisXModel().AutoScale());
        EXPECT_EQ(chart->AxisXModel().MaxValue(), 2);
    }
    for (const std::string& contents : {refs2 + "<axes><axis-x/><axes-y/></axes>", "<axes/>" + refs2}) {
        auto chart = NewChart();
        ReadAll(*chart, contents);
        // The opposite case: no y axis is given for two variables, so both are filled in with auto
        // scaling and NaN as limits.
        ASSERT_EQ(chart->AxisYModelList().Count(), 2) << contents;
        for (const auto& y : chart->AxisYModelList().Items()) {
            EXPECT_TRUE(y->AutoScale());
            EXPECT_TRUE(std::isnan(y->MinValue()));
        }
    }
    // No "axes": the axes stay as they are.
    auto chart = NewChart();
    // Two variables alone create no y axis here; the fitting depends on an "axes" element being
    // present.
    ReadAll(*chart, refs2);
    EXPECT_EQ(chart->AxisYModelList().Count(), 0);
}

TEST(GraphNodeXmlTest, AnAxisWritesItsLimitsOnlyWhenNotAutoScaled) {
    auto chart = NewChart();
    chart->PlottedParameters().Add(Path("a"));
    chart->PlottedParameters().Add(Path("b"));
    // Reading an empty element fits the y axes to the two variables just added, which is what
    // makes At(1) below valid.
    ReadAll(*chart, "<axes/>");
    // While every axis scales itself, the whole element is left out. Once a single axis differs,
    // all of them are written, but limits appear only on the one with fixed scaling.
    EXPECT_EQ(Written(*chart).find("<axes"), std::string::npos);
    AxisModel& y = *chart->AxisYModelList().At(1);
    y.SetAutoScale(false);
    y.SetMinValue(0);
    y.SetMaxValue(10);
    EXPECT_NE(Written(*chart).find("<axes><axis-x><auto-scale>true</auto-scale></axis-x><axes-y>"
                                   "<axis-y><auto-scale>true</auto-scale></axis-y>"
                                   "<axis-y><auto-scale>false</auto-scale><min-value>0</min-value>"
                                   "<max-value>10</max-value></axis-y></axes-y></axes>"),
              std::string::npos)
        << Written(*chart);
}

// ---- undo ----

struct LoggedChart : ::testing::Test {
    LoggedGraph logged;
    std::shared_ptr<GraphNodeEntity> chart = NewChart();
    // The chart has to be in the graph for its changes to reach the log.
    LoggedChart() { logged.Add(chart); }
    Actions::ActionLogger& Log() { return logged.reg->log; }
    // One user step.
    template <class F>
    void Step(F f) {
        // Everything f changes between these two calls becomes a single undo entry.
        chart->StartAction("step");
        f();
        chart->CompleteAction();
    }
};

TEST_F(LoggedChart, AKindChangeDropsTheTemplateInTheSameStep) {
    Step([&] { chart->SetPlotTemplate(Template("f", "t")); });
    ASSERT_TRUE(chart->PlotTemplate().has_value());
    // Changing the kind also clears the template. The single Undo below has to bring back both,
    // which works only if the clearing is recorded in this same step.
    Step([&] { chart->SetPlotType(PlotType::Table); });
    EXPECT_EQ(chart->PlotType(), PlotType::Table);
    EXPECT_FALSE(chart->PlotTemplate().has_value());
    Log().Undo();
    EXPECT_EQ(chart->PlotType(), PlotType::TimeSeries);
    EXPECT_EQ(chart->PlotTemplate(), Template("f", "t"));
    Log().Redo();
    EXPECT_EQ(chart->PlotType(), PlotType::Table);
    EXPECT_FALSE(chart->PlotTemplate().has_value());
    // A title or a data step leaves the template alone.
    Step([&] { chart->SetPlotTemplate(Template("f", "u")); });
    Step([&] { chart->SetPlotTitle("T"); });
    EXPECT_EQ(chart->PlotTemplate(), Template("f", "u"));
}

TEST_F(LoggedChart, ASuspensionResumedAtOnceLeavesNoUndoEntry) {
    // Makes sure that adding the chart left no entry, so that any entry found later comes from
    // this test.
    ASSERT_FALSE(Log().CanUndo());
    chart->SuspendPlotting();
    chart->SuspendPlotting();
    chart->ResumePlotting();
    chart->ResumePlotting();
    EXPECT_FALSE(Log().CanUndo());
    // With a change inside, the pair is one step that undoes the change.
    chart->SuspendPlotting();
    chart->SetPlotTitle("T");
    chart->ResumePlotting();
    ASSERT_TRUE(Log().CanUndo());
    // A single Undo restores the title and empties the log, so suspending and resuming added no
    // entries of their own. It does not bring the suspension back either.
    Log().Undo();
    EXPECT_EQ(chart->PlotTitle(), "Untitled");
    EXPECT_FALSE(chart->IsPlottingSuspended());
    EXPECT_FALSE(Log().CanUndo());
}

// The chart's variables resolve in a name tree R = {a, b, c}.
struct ResolvedChart : LoggedChart {
    // The members are initialised in this order, so the root must come before the leaves added to
    // it. The chart comes from the base and already exists by then.
    std::shared_ptr<TreeNode> root = Node("R");
    std::shared_ptr<TreeItem> a = root->Add(Leaf("a"));
    std::shared_ptr<TreeItem> b = root->Add(Leaf("b"));
    std::shared_ptr<TreeItem> c = root->Add(Leaf("c"));
    std::shared_ptr<FakeSolution> solution = std::make_shared<FakeSolution>();
    ResolvedChart() {
        // The encoded names differ from the tree names, so a test can tell which of the two came
        // out.
        solution->names = {{a.get(), "x_a"}, {b.get(), "x_b"}, {c.get(), "x_c"}};
        logged.graph->SetSolutionOrNull(solution);
        // Paths are resolved from this node, so "a" finds the leaf directly below it.
        chart->PlottedParameters().SetParameterEntry(root.get());
        // From here on, a variable finds its target as soon as it is added.
        chart->ActivateParameters();
    }
};

TEST_F(ResolvedChart, ARenameKeepsTheTemplateAndAnAddedVariableDropsIt) {
    Step([&] { chart->PlottedParameters().Add(Path("a")); });
    Step([&] { chart->SetPlotTemplate(Template("f", "t")); });
    ASSERT_TRUE(chart->IsParametersActivated());
    ASSERT_EQ(chart->PlottedParameters().At(0)->ParameterTarget(), a.get());
    // The rename happens in the tree, outside any chart step. The variable stays bound to the item
    // and its path follows, so the set of plotted data is the same and the template may stay.
    a->SetName(Names::Name::FromText("a2"));
    EXPECT_EQ(Names::NamePath::ToString(chart->PlottedParameters().At(0)->ParameterName().get()), "a2");
    EXPECT_EQ(chart->PlotTemplate(), Template("f", "t"));
    Step([&] { chart->PlottedParameters().Add(Path("b")); });
    EXPECT_FALSE(chart->PlotTemplate().has_value());
    // One Undo takes the variable out and puts the template back, so both belonged to the step
    // that added it.
    Log().Undo();
    EXPECT_EQ(chart->PlottedParameters().Count(), 1);
    EXPECT_EQ(chart->PlotTemplate(), Template("f", "t"));
}

TEST_F(ResolvedChart, TheSeriesLeaveOutWhatDoesNotResolve) {
    for (const char* name : {"a", "b", "c"}) chart->PlottedParameters().Add(Path(name));
    EXPECT_EQ(chart->GetChartSeries(), (std::vector<std::string>{"x_a", "x_b", "x_c"}));
    // The variable stays in the list at its position and only loses its target, so the series skip
    // it without moving the others.
    root->Remove(b);
    EXPECT_EQ(chart->PlottedParameters().At(1)->ParameterTarget(), nullptr);
    EXPECT_EQ(chart->GetChartSeries(), (std::vector<std::string>{"x_a", "x_c"}));
    // This variable still resolves in the tree; it drops out because the solution no longer has a
    // name for it.
    solution->names.erase(c.get());
    EXPECT_EQ(chart->GetChartSeries(), (std::vector<std::string>{"x_a"}));
    logged.graph->SetSolutionOrNull(nullptr);
    EXPECT_TRUE(chart->GetChartSeries().empty());
}

TEST_F(ResolvedChart, ChartsAddOneProviderEachInNodeOrder) {
    auto second = NewChart();
    logged.Add(second);
    chart->PlottedParameters().Add(Path("a"));
    second->SetPlotType(PlotType::LastValues);
    ExperimentProviders providers;
    // The cast picks out the nodes that can supply providers, and the order of the nodes becomes
    // the order of the providers.
    for (Graphs::Node* node : {static_cast<Graphs::Node*>(chart.get()), static_cast<Graphs::Node*>(second.get())})
        if (auto* source = dynamic_cast<IExperimentProviderSource*>(node)) source->AddExperimentProviders(providers);
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_NE(dynamic_cast<const P::TimeSeriesProvider*>(providers[0].get()), nullptr);
    // This chart has no variables and still adds its provider, unlike the XY chart below, which
    // needs a series for its x axis.
    EXPECT_NE(dynamic_cast<const P::LastValuePanelProvider*>(providers[1].get()), nullptr);
    // Without a host the providers draw into a panel that drops everything.
    EXPECT_EQ(dynamic_cast<const P::TimeSeriesProvider&>(*providers[0]).Panel(), DiscardingResultPanel::Instance());
    // An XY chart without series adds none.
    chart->SetPlotType(PlotType::XYChart);
    chart->PlottedParameters().RemoveAt(0);
    chart->AddExperimentProviders(providers);
    EXPECT_EQ(providers.size(), 2u);
}

// ---- providers ----

std::vector<std::string> Names(const R::ResultTransform& transform) {
    // A provider holds its series as a transform of a result set, not as a list of names. Running
    // it over the fixed set a, b, c shows which sources it picks and in which order.
    const R::ResultSetPtr all = R::ResultSetModule::Create(
        {ExperimentTestSupport::DoubleSource("a", Simulation::Zelmora::Dynamics<double>::From(1.0)),
         ExperimentTestSupport::DoubleSource("b", Simulation::Zelmora::Dynamics<double>::From(2.0)),
         ExperimentTestSupport::DoubleSource("c", Simulation::Zelmora::Dynamics<double>::From(3.0))});
    std::vector<std::string> names;
    const R::ResultSetPtr picked = transform(all);
    for (const auto& source : picked->Sources()) names.push_back(source.Item()->Name());
    return names;
}

TEST(ChartProviderTest, AnXYChartTakesItsFirstSeriesAsX) {
    const auto panel = DiscardingResultPanel::Instance();
    auto xy = std::dynamic_pointer_cast<const P::XYChartProvider>(
        CreateChartProvider(PlotType::XYChart, panel, {"a", "b", "c"}, "T", 500));
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(Names(xy->SeriesX()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Names(xy->SeriesY()), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(xy->Title(), "T");
    EXPECT_EQ(xy->Description(), "");
    // A single series becomes x and leaves y empty, which still gives a provider. A missing title
    // turns into an empty one.
    xy = std::dynamic_pointer_cast<const P::XYChartProvider>(
        CreateChartProvider(PlotType::XYChart, panel, {"a"}, std::nullopt, 500));
    ASSERT_NE(xy, nullptr);
    EXPECT_TRUE(Names(xy->SeriesY()).empty());
    EXPECT_EQ(xy->Title(), "");
    // With no series there is nothing to use as x, so the result is null, as it is for a kind
    // outside the enumeration.
    EXPECT_EQ(CreateChartProvider(PlotType::XYChart, panel, {}, "T", 500), nullptr);
    EXPECT_EQ(CreateChartProvider(static_cast<PlotType>(9), panel, {"a"}, "T", 500), nullptr);
}

TEST(ChartProviderTest, TheWidthIsNineTenthsOfTheNodeForTheKindsThatTakeOne) {
    // The result is cut, not rounded: 333 gives 299.7 and then 299. NaN becomes 0, and 1e10 is
    // held at the largest 32-bit value, because converting either directly to int is undefined in
    // C++.
    EXPECT_EQ(ChartProviderWidth(500), 450);
    EXPECT_EQ(ChartProviderWidth(333), 299);
    EXPECT_EQ(ChartProviderWidth(std::nan("")), 0);
    EXPECT_EQ(ChartProviderWidth(1e10), 2147483647);
    const auto panel = DiscardingResultPanel::Instance();
    auto series = std::dynamic_pointer_cast<const P::TimeSeriesProvider>(
        CreateChartProvider(PlotType::TimeSeries, panel, {"a", "c"}, "Untitled", 333));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->Width(), 299);
    EXPECT_EQ(Names(series->Series()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(series->Title(), "Untitled");
    auto stats = std::dynamic_pointer_cast<const P::LastValueStatsPanelProvider>(
        CreateChartProvider(PlotType::LastValueStats, panel, {"a"}, "T", 333));
    ASSERT_NE(stats, nullptr);
    // This kind ignores the node's width. Comparing with a provider built from the panel alone
    // avoids fixing its default number here.
    EXPECT_EQ(stats->Width(), P::LastValueStatsPanelProvider(panel).Width());
    EXPECT_NE(std::dynamic_pointer_cast<const P::LastValuePanelProvider>(
                  CreateChartProvider(PlotType::LastValues, panel, {"a"}, "T", 333)),
              nullptr);
}

// ---- drawing ----

struct Drawn {
    // Uses canvas, so canvas must stay declared before shown: members are initialised in
    // declaration order, whatever the initialiser list says. It also means that the subscription
    // is destroyed before the canvas.
    Drawn(GraphNodeEntity& chart) : shown(chart.DiagramComponent().Render().Show(*canvas)) {}
    std::shared_ptr<Controls::Canvas> canvas = Controls::Canvas::Create();
    Base::Subscription shown;
    const Controls::RectangleShape& At(std::size_t i) const {
        // Casting to a reference throws std::bad_cast when the shape is not a rectangle, so a
        // wrong shape fails the test instead of being misread.
        return dynamic_cast<const Controls::RectangleShape&>(*canvas->At(i));
    }
};

TEST(ChartDrawingTest, TheHeaderAndWhenSelectedTheDashedOutline) {
    LoggedGraph logged;
    auto chart = NewChart();
    chart->SetRectangle(100, 50, 500, 380);
    logged.Add(chart);
    {
        Drawn drawn(*chart);
        ASSERT_EQ(drawn.canvas->Count(), 1u);
        const auto& header = drawn.At(0);
        // The shapes extend half a unit beyond the node on each side: 100 becomes 99.5, and the
        // width of 500 becomes 501.
        EXPECT_EQ(header.Left(), 99.5);
        EXPECT_EQ(header.Top(), 49.5);
        EXPECT_EQ(header.Width(), 501);
        EXPECT_EQ(header.Height(), 7);
        EXPECT_EQ(header.Fill(), Controls::UiColor::FromArgb(255, 0, 0, 255));
        EXPECT_EQ(header.Stroke(), Controls::UiColor::FromArgb(255, 0, 0, 255));
        EXPECT_EQ(header.StrokeThickness(), 2);
        EXPECT_EQ(header.ZIndex(), chart->Geometry().Z() * 10);
        // The tag leads from a drawn shape back to its node. The static cast takes its type on
        // trust, so the drawing code must store a provider of this type there.
        const auto* provider = static_cast<const Controls::IDiagramNodeProvider*>(header.Tag());
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->DiagramNode(), chart.get());
    }
    logged.graph->SelectedNodes().AddRange({chart});
    {
        Drawn drawn(*chart);
        ASSERT_EQ(drawn.canvas->Count(), 2u);
        // The outline is added before the header, which therefore moves to index 1. It has neither
        // fill nor tag, so only the header leads back to the chart.
        const auto& outline = drawn.At(0);
        EXPECT_EQ(outline.Left(), 99.5);
        EXPECT_EQ(outline.Top(), 49.5);
        EXPECT_EQ(outline.Width(), 501);
        EXPECT_EQ(outline.Height(), 381);
        EXPECT_EQ(outline.StrokeDashArray(), (std::vector<double>{3, 3}));
        EXPECT_EQ(outline.Stroke(), Controls::UiColor::FromArgb(255, 0, 0, 0));
        EXPECT_FALSE(outline.Fill().has_value());
        EXPECT_EQ(outline.Tag(), nullptr);
        EXPECT_EQ(drawn.At(1).Height(), 7);
    }
    chart->SetHeight(4);
    logged.graph->SelectedNodes().Clear();
    Drawn drawn(*chart);
    // The header is limited by the chart: from 49.5 it reaches 54, the lower edge of a node 4 high
    // at 50. With nothing selected it is the first shape again.
    EXPECT_EQ(drawn.At(0).Height(), 4.5);
}

TEST(ChartDrawingTest, TheHostLiesBelowTheHeader) {
    // The header takes 7 off the top, so 50 becomes 57 and 380 becomes 373. A node only 5 high
    // gives up all of it, which leaves a height of 0 and not -2.
    EXPECT_EQ(HostBounds({100, 50, 500, 380}), (Geometric::Rect{100, 57, 500, 373}));
    EXPECT_EQ(HostBounds({100, 50, 500, 5}), (Geometric::Rect{100, 55, 500, 0}));
}

}  // namespace
}  // namespace Corvanta::Charts
