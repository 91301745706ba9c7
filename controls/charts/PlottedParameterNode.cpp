/*
 * Keeps a plot node's list of referenced parameters in step with its graph, solution and chart,
 * and saves, loads and copies that list. Entering a solution while attached, or becoming attached,
 * activates the list; leaving or detaching undoes it. Edits to the list arrive through the
 * SubParameterList handlers, which let the base class act first and then have Recheck test the
 * plot template again inside one logged action.
 */
#include <typeinfo>

#include "basis/names/NameReference.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/charts/GraphNode.h"
#include "controls/layers/LayerXml.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/ISolution.h"

namespace Corvanta::Charts {

namespace LayerXml = Diagrams::Layers::LayerXml;

namespace {

// A graph of the plain class outside modelling: its charts name variables
// from the project's name space through the graph's own place in it.
bool IsPlainGraph(const Graphs::Graph* graph) {
    // The typeid comparison matches the exact class, so a graph of a derived class does not count
    // as plain, which a dynamic_cast would let through.
    return graph && typeid(*graph) == typeid(Graphs::Graph) && !graph->IsModeling();
}

}  // namespace

void PlottedParameterNode::SubParameterList::OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) {
    LoggingReferenceParameterList::OnParameterAdded(parameter, index);
    // The flag reaches UncheckTemplate as `counts`: adding, removing and moving pass true,
    // renaming and re-targeting pass false.
    owner_.Recheck("Post-processing of adding the parameter", true);
}

void PlottedParameterNode::SubParameterList::OnParameterRemoved(const Parameters::ParameterPtr& parameter,
                                                                int index) {
    LoggingReferenceParameterList::OnParameterRemoved(parameter, index);
    owner_.Recheck("Post-processing of removing the parameter", true);
}

void PlottedParameterNode::SubParameterList::OnParameterMoved(const Parameters::ParameterPtr& parameter,
                                                              int oldIndex, int newIndex) {
    LoggingReferenceParameterList::OnParameterMoved(parameter, oldIndex, newIndex);
    owner_.Recheck("Post-processing of moving the parameter", true);
}

void PlottedParameterNode::SubParameterList::OnParameterRenamed(Parameters::IParameter* parameter,
                                                                const Parameters::NamePathPtr& oldName,
                                                                const Parameters::NamePathPtr& newName,
                                                                int oldIndex, int newIndex) {
    LoggingReferenceParameterList::OnParameterRenamed(parameter, oldName, newName, oldIndex, newIndex);
    owner_.Recheck("Post-processing of renaming the parameter", false);
}

void PlottedParameterNode::SubParameterList::OnParameterReTargeted(Parameters::IParameter* parameter,
                                                                   Parameters::INamed* oldTarget,
                                                                   Parameters::INamed* newTarget) {
    LoggingReferenceParameterList::OnParameterReTargeted(parameter, oldTarget, newTarget);
    owner_.Recheck("Post-processing of re-targeting the parameter", false);
}

void PlottedParameterNode::Recheck(const std::string& text, bool counts) {
    // While the node's logging is suspended the list is being undone or
    // redone, and the step holds what the check did then.
    if (!IsInteractive() || !IsLogging() || !PlotTemplate() || !parameters_.IsActivated()) return;
    StartAction(text, true);
    {
        // The inner block ends the suspension before CompleteAction runs, so both template steps
        // happen under it and the action closes after it is lifted.
        PlottingSuspension suspension(*this);
        UncheckTemplate(counts);
        CheckPlotTemplate();
    }
    CompleteAction();
}

void PlottedParameterNode::ActivateParameters() {
    if (!SolutionOrNull() || parameters_.IsActivated()) return;
    // The list is reduced once, not at each activation. UnsafeCopyContents clears the flag, so an
    // imported list is reduced again when it is next activated.
    if (!reduced_) {
        parameters_.Reduce();
        reduced_ = true;
    }
    parameters_.SetActivated();
    // Records that this node did the activating, so that DeactivateParameters leaves alone a list
    // activated by other means.
    activated_ = true;
}

void PlottedParameterNode::DeactivateParameters() {
    if (!activated_) return;
    parameters_.UnsetActivated();
    activated_ = false;
}

void PlottedParameterNode::Activate() {
    PlotNode::Activate();
    Graphs::Graph* graph = GraphOrNull();
    // A plain graph outside modelling is left out here: its entry comes from the project's name
    // space, so OnSolutionEnter sets it.
    if (graph && (typeid(*graph) != typeid(Graphs::Graph) || graph->IsModeling()))
        parameters_.SetParameterEntry(graph);
}

void PlottedParameterNode::OnSolutionEnter(const Graphs::EventArgs& e) {
    PlotNode::OnSolutionEnter(e);
    Graphs::Graph* graph = GraphOrNull();
    Graphs::ISolution* solution = SolutionOrNull();
    if (IsPlainGraph(graph) && solution && solution->ProjectNameSpace()) {
        Names::NameReference reference(solution->ProjectNameSpace());
        reference.SetPath(Names::NamePath::FromNamed(graph));
        parameters_.SetParameterEntry(reference.Target());
    }
    // The parameter entry is set before the list is activated. OnSolutionLeave goes the other way
    // and deactivates before it clears the entry.
    if (IsAttached()) ActivateParameters();
    OnAttachChart();
}

void PlottedParameterNode::OnSolutionLeave(const Graphs::EventArgs& e) {
    PlotNode::OnSolutionLeave(e);
    if (IsAttached()) DeactivateParameters();
    if (IsPlainGraph(GraphOrNull())) parameters_.SetParameterEntry(nullptr);
    OnDetachChart();
}

void PlottedParameterNode::OnAttachedChanging(const Graphs::EventArgs& e) {
    PlotNode::OnAttachedChanging(e);
    // This event comes before the flag flips, so "not attached" means about to be attached.
    // Without a solution ActivateParameters returns at once, and OnSolutionEnter activates the
    // list later.
    if (!IsAttached()) {
        ActivateParameters();
        OnAttachChart();
    }
}

void PlottedParameterNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    PlotNode::OnAttachedChanged(e);
    // The flag has flipped by now, so "not attached" means just detached.
    if (!IsAttached()) {
        DeactivateParameters();
        OnDetachChart();
    }
}

void PlottedParameterNode::WriteContents(Xml::XmlWriter& writer) const {
    PlotNode::WriteContents(writer);
    if (parameters_.Count() == 0) return;
    writer.WriteStartElement("ref-nodes");
    for (const auto& parameter : parameters_) {
        writer.WriteStartElement("ref-node");
        // A parameter without a name still gets an empty ref-node. It reads back as a null path,
        // so the other entries keep their positions.
        if (const Names::NamePathPtr path = parameter->ParameterName())
            for (const Names::Name& name : *path) LayerXml::WriteText(writer, "text", name.Text());
        writer.WriteEndElement();
    }
    writer.WriteEndElement();
}

bool PlottedParameterNode::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("ref-nodes")) return PlotNode::ReadInnerContents(reader);
    // The paths are gathered before the list is touched, so an exception while reading leaves the
    // old list as it was.
    std::vector<Names::NamePathPtr> paths;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name != "ref-node") return;
        std::vector<Names::Name> names;
        LayerXml::ReadChildren(r, [&](Xml::XmlReader& t, const std::string& child) {
            if (child == "text") names.push_back(Names::Name::FromText(LayerXml::ReadText(t)));
        });
        paths.push_back(names.empty() ? nullptr : std::make_shared<const Names::NamePath>(std::move(names)));
    });
    parameters_.Clear();
    for (auto& path : paths) parameters_.Add(std::move(path));
    OnParametersRead();
    return true;
}

void PlottedParameterNode::UnsafeCopyContents(const Graphs::Node& source) {
    PlotNode::UnsafeCopyContents(source);
    const auto* other = dynamic_cast<const PlottedParameterNode*>(&source);
    // A source of another class gives its base contents and leaves this list unchanged.
    if (!other) return;
    parameters_.Clear();
    parameters_.Import(other->parameters_);
    reduced_ = false;
}

}  // namespace Corvanta::Charts
