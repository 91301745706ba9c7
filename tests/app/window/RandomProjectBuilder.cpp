/*
 * Fills a window's project with random diagrams, variables, charts, sub-models and settings, and
 * keeps a log of what it did. Build is the way in: it settles the diagrams, fills them one after
 * another, then adds the parts that pick from what the diagrams hold. The draws come from one
 * generator seeded in the constructor, so their order matters: a draw added or removed in one step
 * changes what the later steps get from the same seed. The steps log themselves as they go, and
 * Describe turns that log into the text a failing test prints.
 */
#include "tests/app/window/RandomProjectBuilder.h"

#include <QLabel>

#include <algorithm>
#include <sstream>

#include "app/window/ProjectForm.h"
#include "basis/data/Table.h"
#include "basis/names/Name.h"
#include "basis/names/NamePartition.h"
#include "basis/names/NamePath.h"
#include "basis/names/NameReference.h"
#include "controls/charts/GraphNode.h"
#include "controls/cld/CldNodes.h"
#include "controls/project/LoggingProject.h"
#include "controls/sfm/FlowNode.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "controls/shell/PopupControls.h"
#include "diagrams/geometric/BasisGeometry.h"

namespace Corvanta::App::Testing {

namespace {

namespace Graphs = Diagrams::Graphs;
using Diagrams::Nodes::RectangleNode;

// Words of both scripts; none ends in a digit, so the number after them
// keeps every name apart.
const std::vector<std::string>& Words() {
    static const std::vector<std::string> words = {
        "apple", "Banana", "level", "Rate", "x", "Zeta", "Запас", "поток", "Население", "ёж", "Скорость", "Яблоко",
    };
    return words;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Gives null when the kind creates something other than an N. The callers use the result
// unchecked, so the type and the kind passed in must belong together.
template <class N>
std::shared_ptr<N> Made(const Graphs::NodeFactory& kind) {
    return std::dynamic_pointer_cast<N>(kind.Create());
}

// Reads the name through the label bound to the node. A node that takes no label, or has none yet,
// gives an empty string, so a variable has to be tied to its label before it is asked.
std::string NameOf(const Graphs::Node& node) {
    const auto* binding = dynamic_cast<const Diagrams::Nodes::BindingNode*>(&node);
    const auto* label = binding ? binding->GetNamedNode() : nullptr;
    return label ? label->GetName().Text() : std::string();
}

}  // namespace

RandomProjectBuilder::RandomProjectBuilder(std::uint64_t seed) : seed_(seed), random_(seed) {}

// Both ends are included, and low must not exceed high. The standard leaves the distribution's
// algorithm to the library, so a seed may build another project under another standard library.
int RandomProjectBuilder::Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// The draw lies in [0, 1), so a p of 0 is never true and a p of 1 always is.
bool RandomProjectBuilder::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

// A multiple of 5 from 0 to 800, so the steps can print it as an int without losing anything.
double RandomProjectBuilder::Coordinate() { return 5.0 * Uniform(0, 160); }

// The counter rises with each call and is not reset, so names stay distinct even when one builder
// serves two windows. With the counter at 6, the words "x" and "Zeta" give "x Zeta 7" or "x
// Zeta7".
std::string RandomProjectBuilder::NextName() {
    std::string name = Pick(Words());
    if (Chance(0.3)) name += " " + Pick(Words());
    name += Chance(0.6) ? " " : "";
    return name + std::to_string(++counter_);
}

std::string RandomProjectBuilder::Describe() const {
    std::ostringstream out;
    out << "seed " << seed_ << ":\n";
    for (const auto& s : steps_) out << "  " << s << "\n";
    return out.str();
}

Graphs::Graph& RandomProjectBuilder::AddDiagram(ProjectForm& form) {
    form.CreateDiagram();
    auto& graphs = form.Project()->Graphs();
    // CreateDiagram appends, so the new diagram is the last one.
    Graphs::Graph& graph = *graphs.GraphAt(static_cast<int>(graphs.Count()) - 1);
    // In the other cases the diagram keeps the name it was created with, so such names go through
    // the round trip as well.
    if (Chance(0.7)) {
        const std::string name = NextName();
        graph.SetName(Names::Name::FromText(name));
    }
    Step("diagram " + Quoted(graph.GetName().Text()));
    return graph;
}

// Places a variable with its label 5 below the node's lower edge. The name is the label's text;
// the relation added at the end ties the two together, and only then does NameOf find it.
template <class N>
static std::shared_ptr<N> Variable(Graphs::Graph& graph, const Graphs::NodeFactory& kind, const std::string& name,
                                   double left, double top) {
    auto n = Made<N>(kind);
    n->SetRectangle(left, top, n->DefaultSize().Width, n->DefaultSize().Height);
    auto label = Made<SFM::NameNodeEntity>(SFM::NameNodeEntity::Kind());
    label->LabelLayer().SetText(name);
    label->SetRectangle(left, top + n->DefaultSize().Height + 5, 90, 20);
    graph.Nodes().AddRange({n, label});
    n->AddTarget(n->NameRelationDescriptor(), *label);
    return n;
}

// Gives a node an equation, a description and a table, each by chance and only if its type can
// hold one. A failed cast skips the draw as well, so the node's type also shapes the random
// sequence. The inputs are the names of variables linked into this node; without them the equation
// is a plain number.
void RandomProjectBuilder::Dress(Graphs::Node& node, const std::vector<std::string>& inputs) {
    const std::string name = NameOf(node);
    if (auto* equation = dynamic_cast<Diagrams::Nodes::EquationNode*>(&node); equation && Chance(0.8)) {
        std::string text = std::to_string(Uniform(0, 99));
        if (Chance(0.3)) text += "." + std::to_string(Uniform(1, 9));
        if (!inputs.empty() && Chance(0.5))
            text = Names::Name::FromText(Pick(inputs)).CanonicalText() + (Chance(0.5) ? " * " : " + ") + text;
        equation->SetExpression(text);
        Step("  equation of " + Quoted(name) + ": " + text);
    }
    if (auto* described = dynamic_cast<Diagrams::Nodes::DescriptiveNode*>(&node); described && Chance(0.4)) {
        std::string text = Pick(Words()) + " " + Pick(Words());
        // XML readers turn a bare CR LF into a single LF, so this line break comes back whole only
        // if the file keeps both characters.
        if (Chance(0.5)) text += "\r\n" + std::to_string(Uniform(0, 999)) + " " + Pick(Words());
        described->SetDescription(text);
        Step("  description of " + Quoted(name));
    }
    if (auto* tabled = dynamic_cast<Diagrams::Nodes::TableNode*>(&node); tabled && Chance(0.3)) {
        Data::TableDescriptor descriptor;
        descriptor.Type = Chance(0.5) ? Data::TableType::Linear : Data::TableType::Piecewise;
        // No points at all is a wanted case: an empty table has to survive the round trip too.
        // Otherwise x runs 0, 10, 20 and so on, always rising, and y lies between 0 and 100 in
        // halves.
        const int points = Uniform(0, 5);
        std::vector<double> xs, ys;
        std::vector<std::int32_t> ids;
        for (int i = 0; i < points; ++i) {
            xs.push_back(10.0 * i);
            ys.push_back(0.5 * Uniform(0, 200));
            ids.push_back(i);
        }
        tabled->SetExpressionTable(std::make_shared<const Data::Table>(descriptor, xs, ys, ids));
        Step("  table of " + Quoted(name) + " with " + std::to_string(points) + " points");
    }
}

std::shared_ptr<SFM::StockNodeEntity> RandomProjectBuilder::AddStock(Graphs::Graph& graph) {
    const std::string name = NextName();
    // Two declarators in one statement are evaluated in order, so x is drawn before y. As two
    // arguments of one call their order would be up to the compiler.
    const double x = Coordinate(), y = Coordinate();
    auto stock = Variable<SFM::StockNodeEntity>(graph, SFM::StockNodeEntity::Kind(), name, x, y);
    Step("stock " + Quoted(name) + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    return stock;
}

std::shared_ptr<SFM::AuxiliaryNodeEntity> RandomProjectBuilder::AddAuxiliary(Graphs::Graph& graph) {
    const std::string name = NextName();
    const double x = Coordinate(), y = Coordinate();
    auto auxiliary = Variable<SFM::AuxiliaryNodeEntity>(graph, SFM::AuxiliaryNodeEntity::Kind(), name, x, y);
    Step("auxiliary " + Quoted(name) + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    return auxiliary;
}

// A null end gets a cloud of its own. The result is the valve and not the flow, since the valve
// carries the name and can take an equation and links like the other variables.
std::shared_ptr<SFM::RateNodeEntity> RandomProjectBuilder::AddFlow(Graphs::Graph& graph, Graphs::Node* from,
                                                                   Graphs::Node* to) {
    auto cloud = [&] {
        auto b = Made<SFM::BoundaryNodeEntity>(SFM::BoundaryNodeEntity::Kind());
        b->SetRectangle(Coordinate(), Coordinate(), 25, 25);
        graph.Nodes().AddRange({b});
        return b;
    };
    // Besides owning the clouds, these two record which ends were missing. The log line below
    // needs that, for a cloud has no name to show.
    std::shared_ptr<Graphs::Node> fromCloud, toCloud;
    if (!from) from = (fromCloud = cloud()).get();
    if (!to) to = (toCloud = cloud()).get();
    auto flow = Made<SFM::FlowNodeEntity>(SFM::FlowNodeEntity::Kind());
    graph.Nodes().AddRange({flow});
    flow->SetSourceNode(from);
    flow->SetTargetNode(to);
    const std::string name = NextName();
    auto valve = Variable<SFM::RateNodeEntity>(graph, SFM::RateNodeEntity::Kind(), name, Coordinate(), Coordinate());
    // The relation starts at the valve, so the flow has to exist before it.
    valve->AddTarget(SFM::FlowNode::RateWithFlow(), *flow);
    const std::string ends = (fromCloud ? std::string("cloud") : Quoted(NameOf(*from))) + " -> " +
                             (toCloud ? std::string("cloud") : Quoted(NameOf(*to)));
    Step("flow " + Quoted(name) + " " + ends);
    return valve;
}

// A pair the link does not accept is dropped without a step, before the diagram is touched.
// FillDiagram tells the two outcomes apart by counting the nodes.
void RandomProjectBuilder::AddLink(Graphs::Graph& graph, Graphs::Node& from, Graphs::Node& to) {
    auto link = Made<SFM::LinkNodeEntity>(SFM::LinkNodeEntity::Kind());
    if (!link->CanBeSourceNode(from) || !link->CanBeTargetNode(to) || !link->CanConnect(from, to)) return;
    graph.Nodes().AddRange({link});
    link->SetSourceNode(&from);
    link->SetTargetNode(&to);
    const bool polar = Chance(0.5);
    if (polar) link->CreatePolarityNode();
    Step("link " + Quoted(NameOf(from)) + " -> " + Quoted(NameOf(to)) + (polar ? " with polarity" : ""));
}

// Looks the variable up by name from the diagram itself. A name that leads to nothing adds no
// reference and draws no numbers.
void RandomProjectBuilder::AddReference(Graphs::Graph& graph, const std::string& variable) {
    Names::NameReference reference(&graph);
    reference.SetPath(Names::NamePath::FromName(Names::Name::FromText(variable)));
    if (reference.Target() == nullptr) return;
    const Diagrams::Geometric::Point center{Coordinate(), Coordinate()};
    // Opened only once the target is known, so the early return above leaves no action unfinished.
    graph.StartAction("Creating a reference");
    Diagrams::Nodes::ReferenceNodeCreator::Create(graph, reference, center, SFM::ReferenceNodeEntity::Kind(),
                                                  SFM::ReflectionNodeEntity::Kind());
    graph.CompleteAction();
    // The local reference has done its work, and clears its path before it goes out of scope.
    reference.SetPath(nullptr);
    Step("reference to " + Quoted(variable));
}

// Builds a chain, not a closed loop: three texts get arrows from 0 to 1 and from 1 to 2, and a
// single text gets none.
void RandomProjectBuilder::AddCausalLoop(Graphs::Graph& graph) {
    std::vector<std::shared_ptr<CLD::TextNodeEntity>> texts;
    const int count = Uniform(1, 3);
    for (int i = 0; i < count; ++i) {
        auto text = Made<CLD::TextNodeEntity>(CLD::TextNodeEntity::Kind());
        text->SetRectangle(Coordinate(), Coordinate(), 80, 30);
        // The number does not come from the counter, so two texts may show the same words, unlike
        // the names of variables.
        const std::string shown = Pick(Words()) + (Chance(0.5) ? " " + std::to_string(Uniform(0, 99)) : "");
        text->LabelLayer().SetText(shown);
        graph.Nodes().AddRange({text});
        texts.push_back(text);
        Step("text " + Quoted(shown));
    }
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        auto arrow = Made<CLD::ArrowNodeEntity>(CLD::ArrowNodeEntity::Kind());
        graph.Nodes().AddRange({arrow});
        arrow->SetSourceNode(texts[i].get());
        arrow->SetTargetNode(texts[i + 1].get());
        const bool polar = Chance(0.6);
        if (polar) arrow->CreatePolarityNode();
        Step("arrow from text " + std::to_string(i) + " to the next" + (polar ? " with polarity" : ""));
    }
}

// Chooses among the named items of all diagrams as they stand at the time of the call, so what a
// chart can plot depends on when it is added.
void RandomProjectBuilder::AddChart(Projects::LoggingProject& project, Graphs::Graph& graph) {
    auto chart = Made<Charts::GraphNodeEntity>(Charts::GraphNodeEntity::Kind());
    chart->SetRectangle(Coordinate(), Coordinate(), 200, 150);
    graph.Nodes().AddRange({chart});
    std::vector<std::shared_ptr<Names::INamed>> variables;
    for (const auto& g : project.Graphs())
        if (auto* names = dynamic_cast<Graphs::Graph&>(*g).Subnames())
            for (const auto& item : names->Items()) variables.push_back(item);
    std::string plotted;
    // With nothing to plot the chart stays empty, and Pick is never asked to choose from an empty
    // list. The same variable may be picked more than once.
    const int count = variables.empty() ? 0 : Uniform(0, 3);
    for (int i = 0; i < count; ++i) {
        const auto& item = Pick(variables);
        // As the graph editor adds them: reduced against the chart's diagram.
        chart->PlottedParameters().Add(
            Names::NamePath::Reduce(Names::NamePath::FromNamed(item.get(), &project), &graph));
        plotted += " " + Quoted(item->GetName().Text());
    }
    Step("chart plotting" + (plotted.empty() ? std::string(" nothing") : plotted));
}

// Selects whole diagrams or single variables, and may end up empty, which is a case the file has
// to hold as well.
void RandomProjectBuilder::AddSubModel(Projects::LoggingProject& project) {
    auto subdomain = project.Subdomains().Builder()->CreateSubdomain();
    const std::string name = NextName();
    subdomain->SetName(Names::Name::FromText(name));
    std::string parts;
    for (const auto& g : project.Graphs()) {
        auto& graph = dynamic_cast<Graphs::Graph&>(*g);
        if (Chance(0.35)) {
            subdomain->Partition().Select(&graph);
            parts += " diagram " + Quoted(graph.GetName().Text());
            // A diagram taken whole is not searched further, so one sub-model never names both a
            // diagram and a variable inside it.
            continue;
        }
        auto* names = graph.Subnames();
        if (!names) continue;
        for (const auto& item : names->Items())
            if (Chance(0.25)) {
                subdomain->Partition().Select(item.get());
                parts += " " + Quoted(item->GetName().Text());
            }
    }
    project.Subdomains().Add(subdomain);
    Step("sub-model " + Quoted(name) + (parts.empty() ? std::string(" empty") : " of" + parts));
}

void RandomProjectBuilder::SetSettings(Projects::LoggingProject& project) {
    using Projects::ProjectMethod;
    using Projects::ProjectRandomness;
    const std::string name = NextName();
    project.SetName(Names::Name::FromText(name));
    if (Chance(0.5)) project.SetDescription(Pick(Words()) + " " + std::to_string(Uniform(0, 9)) + "\r\n" + Pick(Words()));
    auto& p = project.Parameters();
    // The casts rely on both enumerations having the values 0 to 2.
    p.SetMethod(static_cast<ProjectMethod>(Uniform(0, 2)));
    p.SetRandomness(static_cast<ProjectRandomness>(Uniform(0, 2)));
    // The range reaches below zero so that a signed seed is saved as well.
    p.SetRandomSeed(Uniform(-1000, 1000000));
    const double start = 0.5 * Uniform(-20, 20);
    p.SetStartTime(start);
    // The stop time always lies after the start, by 0.25 to 100. Draws of -3 and 10 give a start
    // of -1.5 and a stop of 1.
    p.SetStopTime(start + 0.25 * Uniform(1, 400));
    // Values such as 1.0 / 3 have no exact decimal form, so they come back unchanged only if the
    // file writes enough digits.
    p.SetDTime(Pick(std::vector<double>{0.001, 0.01, 0.1, 0.125, 0.25, 1.0 / 3}));
    p.SetRunCount(Uniform(1, 20));
    auto& r = project.RunSpecs();
    r.SetRunStep(Pick(std::vector<double>{0.1, 0.25, 1, 2.5}));
    r.SetRunTick(Uniform(0, 1000));
    r.SetTaskMode(Chance(0.5) ? Results::ResultTaskMode::Interactive : Results::ResultTaskMode::Batch);
    // Kept apart from the run count of the parameters above; the two are drawn separately, so
    // mixing them up in the file tends to show.
    r.SetRunCount(Uniform(1, 9));
    r.SetRunLive(Chance(0.5));
    // Reads the values back from the project, so the log shows what it really holds. The stream
    // prints six significant digits, so a step of 1.0 / 3 appears as 0.333333.
    std::ostringstream s;
    s << "project " << Quoted(name) << ", method " << int(p.Method()) << ", randomness " << int(p.Randomness())
      << ", seed " << p.RandomSeed() << ", time " << p.StartTime() << ".." << p.StopTime() << " by " << p.DTime()
      << ", runs " << p.RunCount() << "; run step " << r.RunStep() << ", tick " << r.RunTick() << ", mode "
      << int(r.TaskMode()) << ", runs " << r.RunCount() << ", live " << r.RunLive();
    Step(s.str());
}

// The order follows what each part needs: flows join stocks, links join finished variables, and
// equations use the names the links brought in. Normalizing comes last, when every node of this
// diagram is in place.
void RandomProjectBuilder::FillDiagram(Projects::LoggingProject& project, Graphs::Graph& graph) {
    std::vector<std::shared_ptr<Graphs::Node>> variables;  // stocks, auxiliaries, rates
    std::vector<std::shared_ptr<SFM::StockNodeEntity>> stocks;
    const int stockCount = Uniform(0, 3);
    for (int i = 0; i < stockCount; ++i) {
        stocks.push_back(AddStock(graph));
        variables.push_back(stocks.back());
    }
    // A diagram with a stock always gets at least one flow.
    const int flowCount = Uniform(stocks.empty() ? 0 : 1, 3);
    for (int i = 0; i < flowCount; ++i) {
        Graphs::Node* from = !stocks.empty() && Chance(0.5) ? Pick(stocks).get() : nullptr;
        Graphs::Node* to = !stocks.empty() && Chance(0.6) ? Pick(stocks).get() : nullptr;
        // Both draws can hit the same stock; the flow then runs from it into a cloud instead of
        // back into itself.
        if (from != nullptr && from == to) to = nullptr;
        variables.push_back(AddFlow(graph, from, to));
    }
    const int auxiliaryCount = Uniform(1, 3);
    for (int i = 0; i < auxiliaryCount; ++i) variables.push_back(AddAuxiliary(graph));
    // Runs parallel to variables by index, so nothing may be added to variables after this point.
    std::vector<std::vector<std::string>> inputs(variables.size());
    const int linkCount = Uniform(0, static_cast<int>(variables.size()));
    for (int i = 0; i < linkCount; ++i) {
        const int a = Uniform(0, static_cast<int>(variables.size()) - 1);
        const int b = Uniform(0, static_cast<int>(variables.size()) - 1);
        // A draw of the same variable twice is skipped and not repeated, so there may be fewer
        // links than linkCount.
        if (a == b) continue;
        const std::size_t before = graph.Nodes().ToVector().size();
        AddLink(graph, *variables[static_cast<std::size_t>(a)], *variables[static_cast<std::size_t>(b)]);
        // Only a link that was really placed makes a an input of b, so an equation never names a
        // variable that has no link into it.
        if (graph.Nodes().ToVector().size() != before)
            inputs[static_cast<std::size_t>(b)].push_back(NameOf(*variables[static_cast<std::size_t>(a)]));
    }
    for (std::size_t i = 0; i < variables.size(); ++i) Dress(*variables[i], inputs[i]);
    // At least one auxiliary was added above, so Pick always has a variable to choose.
    if (Chance(0.5)) AddReference(graph, NameOf(*Pick(variables)));
    if (Chance(0.6)) AddCausalLoop(graph);
    if (Chance(0.6)) AddChart(project, graph);
    Normalize(graph);
}

void RandomProjectBuilder::Normalize(Graphs::Graph& graph) {
    // What the drawing tools do with every node they place: the flows and
    // links route themselves between their ends.
    for (const auto& node : graph.Nodes().ToVector()) node->TriggerNormalizing(Graphs::EventArgs::Empty());
}

// All diagrams exist before the first is filled, and the sub-models come after the last is filled,
// so they can select from any of them.
void RandomProjectBuilder::Build(ProjectForm& form) {
    Projects::LoggingProject& project = *form.Project();
    // The diagrams the window already has come first.
    const int diagrams = Uniform(2, 3);
    std::vector<Graphs::Graph*> graphs;
    // A window with one diagram and a draw of 3 reuses that one and gets two more. Diagrams beyond
    // the number drawn are left unfilled.
    for (int i = 0; i < diagrams && i < static_cast<int>(project.Graphs().Count()); ++i)
        graphs.push_back(project.Graphs().GraphAt(i).get());
    while (static_cast<int>(graphs.size()) < diagrams) graphs.push_back(&AddDiagram(form));
    for (Graphs::Graph* graph : graphs) {
        Step("on " + Quoted(graph->GetName().Text()) + ":");
        FillDiagram(project, *graph);
    }
    // A chart on the first diagram that may plot the later diagrams' variables.
    if (Chance(0.5)) AddChart(project, *graphs.front());
    const int subModels = Uniform(1, 3);
    for (int i = 0; i < subModels; ++i) AddSubModel(project);
    SetSettings(project);
}

// Text for failure messages: empty when no popup is open, and a placeholder when the popup shows
// something other than a message, since the cast then gives null.
std::string ShownMessage(ProjectForm& form) {
    if (!form.PopupArea().IsOpen()) return "";
    auto* message = qobject_cast<Shell::MessageControl*>(form.PopupArea().Child());
    return message ? message->TextBlock()->text().toStdString() : "(a popup)";
}

}  // namespace Corvanta::App::Testing
