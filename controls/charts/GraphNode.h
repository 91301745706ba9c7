#pragma once
// The result chart on a diagram, one concern per class:
//   PlotNode              the plot layer seen as a PlotModel, template
//                         checking, plotting suspension, pending invalidation
//   PlottedParameterNode  the plotted variables and their "ref-nodes"
//   AxisNode              the x axis, the y axes and their "axes"
//   ResultNode            nothing of its own
//   ChartNode             the host of the renderers on the diagram panel, the
//                         default size, the header bar and selection outline
//   GraphNode             the experiment provider of the chart
//   GraphNodeEntity       the kind "Corvanta.Graphs.Graph"
// Layer 0 is the plot layer, layer 1 the descriptive layer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/parameters/LoggingReferenceParameter.h"
#include "controls/charts/AxisModel.h"
#include "controls/charts/ChartHost.h"
#include "controls/charts/PlotLayer.h"
#include "controls/charts/PlotModel.h"
#include "controls/nodes/ShapeNode.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"

namespace Corvanta::Charts {

namespace Nodes = Diagrams::Nodes;
namespace Graphs = Diagrams::Graphs;
using ExperimentProviders =
    Simulation::Zelmora::Experiments::ExperimentProviderList<Simulation::Zelmora::Experiments::ExperimentWriter>;

class PlotNode : public Nodes::PlainNode, public PlotModel {
public:
    using PlainNode::PlainNode;

    PlotLayer& GetPlotLayer() const { return LayerAt<PlotLayer>(0); }

    const OptionalTemplate& PlotTemplate() const override { return GetPlotLayer().Template(); }
    // Also confirms an equal template that was unchecked.
    void SetPlotTemplate(OptionalTemplate value) override;
    Charts::PlotType PlotType() const override { return GetPlotLayer().PlotType(); }
    void SetPlotType(Charts::PlotType value) override { GetPlotLayer().SetPlotType(value); }
    const OptionalTitle& PlotTitle() const override { return GetPlotLayer().Title(); }
    void SetPlotTitle(OptionalTitle value) override { GetPlotLayer().SetTitle(std::move(value)); }
    std::int16_t PlotDataStep() const override { return GetPlotLayer().DataStep(); }
    void SetPlotDataStep(std::int16_t value) override { GetPlotLayer().SetDataStep(value); }
    bool ShowPlotMarks() const override { return GetPlotLayer().ShowMarks(); }
    void SetShowPlotMarks(bool value) override { GetPlotLayer().SetShowMarks(value); }
    bool ShowPlotGrid() const override { return GetPlotLayer().ShowGrid(); }
    void SetShowPlotGrid(bool value) override { GetPlotLayer().SetShowGrid(value); }

    // Nesting; the outermost pair is one undo step of its own while the
    // node records, and an empty pair leaves none.
    void SuspendPlotting() override;
    void ResumePlotting() override;
    bool IsPlottingSuspended() const noexcept { return suspension_ > 0; }

    // Drops a template that a change of kind (or of the variables) made
    // invalid, unless plotting is suspended or the template was confirmed.
    void CheckPlotTemplate();
    void PerformPlottingTemplate();
    void PerformPlottingContents();
    void InvalidatePlotContents(int contents);
    const PlotContentsEventArgs::Ptr& PendingContents() const noexcept { return pending_; }
    bool IsTemplateChecked() const noexcept { return templateChecked_; }
    bool IsTemplatePending() const noexcept { return templatePending_; }
    // Marks the template to be plotted and plots it, unless that is pending.
    void SchedulePlottingTemplate();

    Base::Subscription PlotTemplateChanged(Handler h) override { return Changed(0).Subscribe(std::move(h)); }
    Base::Subscription PlotTypeChanged(Handler h) override { return Changed(1).Subscribe(std::move(h)); }
    Base::Subscription PlotTitleChanged(Handler h) override { return Changed(2).Subscribe(std::move(h)); }
    Base::Subscription PlotDataStepChanged(Handler h) override { return Changed(3).Subscribe(std::move(h)); }
    Base::Subscription ShowPlotMarksChanged(Handler h) override { return Changed(4).Subscribe(std::move(h)); }
    Base::Subscription ShowPlotGridChanged(Handler h) override { return Changed(5).Subscribe(std::move(h)); }
    // Raised before the layer member changes.
    Base::Subscription PlotMemberChanging(PlotLayerMember member, Handler h) {
        return changing_[static_cast<int>(member)].Subscribe(std::move(h));
    }
    Base::Subscription PlottingSuspended(Handler h) override { return suspended_.Subscribe(std::move(h)); }
    Base::Subscription PlottingResumed(Handler h) override { return resumed_.Subscribe(std::move(h)); }

    class PlotSuspension;
    class PlotResumption;

protected:
    void OnConstructed() override;
    // A change that may make the template invalid: unchecks it and counts.
    void UncheckTemplate(bool counts) noexcept {
        templateChecked_ = false;
        if (counts) ++typeChanges_;
    }

private:
    friend class PlotSuspension;
    friend class PlotResumption;
    Base::Event<PlotModel&>& Changed(int member) { return changed_[member]; }
    void OnPlotLayerChanged(PlotLayerMember member);
    // Without logging: what undo and redo of the suspension records do.
    void Suspend();
    void Resume();

    int suspension_ = 0;
    int typeChanges_ = 0;
    bool templateChecked_ = true;
    bool templatePending_ = false;
    PlotContentsEventArgs::Ptr pending_;
    Base::Event<PlotModel&> changing_[6], changed_[6];
    Base::Event<PlotModel&> suspended_, resumed_;
    Base::Subscription layerChanging_, layerChanged_;
};

// "Suspend the plotting": undo resumes, redo suspends.  It absorbs the
// resumption of the same node that follows it at once and is then empty.
class PlotNode::PlotSuspension final : public Actions::Action {
public:
    explicit PlotSuspension(PlotNode& node) : node_(std::static_pointer_cast<PlotNode>(node.shared_from_this())) {}
    void Undo() override;
    void Redo() override;
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override { return empty_; }
    std::string ToString() const override { return "Suspend the plotting"; }

private:
    std::weak_ptr<PlotNode> node_;
    bool empty_ = false;
};

// "Resume the plotting": undo suspends, redo resumes.
class PlotNode::PlotResumption final : public Actions::Action {
public:
    explicit PlotResumption(PlotNode& node) : node_(std::static_pointer_cast<PlotNode>(node.shared_from_this())) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "Resume the plotting"; }
    const PlotNode* Node() const { return node_.lock().get(); }

private:
    std::weak_ptr<PlotNode> node_;
};

class PlottedParameterNode : public PlotNode {
public:
    // Logged by the node; a change of its variables re-checks the template
    // of an interactive node whose list is active.
    class SubParameterList final : public Parameters::LoggingReferenceParameterList {
    public:
        explicit SubParameterList(PlottedParameterNode& owner)
            : LoggingReferenceParameterList(owner), owner_(owner) {}

    protected:
        void OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) override;
        void OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) override;
        void OnParameterMoved(const Parameters::ParameterPtr& parameter, int oldIndex, int newIndex) override;
        void OnParameterRenamed(Parameters::IParameter* parameter, const Parameters::NamePathPtr& oldName,
                                const Parameters::NamePathPtr& newName, int oldIndex, int newIndex) override;
        void OnParameterReTargeted(Parameters::IParameter* parameter, Parameters::INamed* oldTarget,
                                   Parameters::INamed* newTarget) override;

    private:
        PlottedParameterNode& owner_;
    };

    explicit PlottedParameterNode(std::string id) : PlotNode(std::move(id)), parameters_(*this) {}

    SubParameterList& PlottedParameters() override { return parameters_; }
    const SubParameterList& PlottedParameters() const { return parameters_; }
    // Reduces the paths on the first activation after a read or a copy.
    void ActivateParameters();
    bool IsParametersActivated() const noexcept { return activated_; }
    bool IsParametersReduced() const noexcept { return reduced_; }

    void WriteContents(Xml::XmlWriter& writer) const override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeCopyContents(const Graphs::Node& source) override;
    void Activate() override;

protected:
    void OnSolutionEnter(const Graphs::EventArgs& e) override;
    void OnSolutionLeave(const Graphs::EventArgs& e) override;
    void OnAttachedChanging(const Graphs::EventArgs& e) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    // Read "ref-nodes" (after the list was refilled).
    virtual void OnParametersRead() {}
    // The host follows the node's life on a diagram; the chart node adds it.
    virtual void OnAttachChart() {}
    virtual void OnDetachChart() {}

private:
    void DeactivateParameters();
    // The template re-check after a change of the variables.
    void Recheck(const std::string& text, bool counts);

    SubParameterList parameters_;
    bool reduced_ = false;
    bool activated_ = false;
};

class AxisNode : public PlottedParameterNode {
public:
    class SubAxisXModel final : public AxisModelBase {
    public:
        explicit SubAxisXModel(AxisNode& node) : AxisModelBase(&node) {}
    };
    class SubAxisYModel final : public AxisModelBase {
    public:
        explicit SubAxisYModel(AxisNode& node) : AxisModelBase(&node) {}
    };
    class SubAxisYModelBuilder final : public AxisModelBuilder {
    public:
        explicit SubAxisYModelBuilder(AxisNode& node) : node_(&node) {}
        AxisModelPtr CreateAxisModel() const override { return std::make_shared<SubAxisYModel>(*node_); }

    private:
        AxisNode* node_;
    };
    class SubAxisYModelList final : public AxisModelListBase {
    public:
        explicit SubAxisYModelList(AxisNode& node)
            : AxisModelListBase(std::make_shared<SubAxisYModelBuilder>(node), &node) {}
    };

    explicit AxisNode(std::string id) : PlottedParameterNode(std::move(id)), axisX_(*this), axisY_(*this) {}

    SubAxisXModel& AxisXModel() noexcept { return axisX_; }
    SubAxisYModelList& AxisYModelList() noexcept { return axisY_; }

    void WriteContents(Xml::XmlWriter& writer) const override;
    // "axes" replaces the y axes; they are fitted to one per plotted
    // variable against the variables read with the node, whatever the order
    // of the two elements.
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeCopyContents(const Graphs::Node& source) override;

protected:
    void OnParametersRead() override;
    void OnAttachedChanging(const Graphs::EventArgs& e) override;

private:
    struct AxisValues {
        bool autoScale;
        double minValue;
        double maxValue;
    };
    // Cuts or extends the y axes to one per variable, from what was read.
    void FitAxes();

    SubAxisXModel axisX_;
    SubAxisYModelList axisY_;
    // The y axes as read, kept while the node's contents are being read.
    std::optional<std::vector<AxisValues>> readAxes_;
};

class ResultNode : public AxisNode {
public:
    using AxisNode::AxisNode;
};

class ChartNode : public ResultNode {
public:
    // The tag of the header: it names the node.
    class SubDiagramProvider final : public Diagrams::Controls::IDiagramNodeProvider {
    public:
        explicit SubDiagramProvider(ChartNode& node) : node_(&node) {}
        Diagrams::Controls::IDiagramNode* DiagramNode() const override { return node_; }

    private:
        ChartNode* node_;
    };

    // The blue header bar, and the dashed outline while selected.
    class SubDiagramComponent final : public Nodes::FrameNode::SubDiagramComponent {
    public:
        explicit SubDiagramComponent(ChartNode& node)
            : Nodes::FrameNode::SubDiagramComponent(node), chart_(&node), provider_(node) {}
        Diagrams::Controls::Renderable Render() override;
        // Its host, made anew at every run, covers what was drawn before it.
        bool DrawsOutsideItsRendering() const override { return true; }
        const SubDiagramProvider& Provider() const noexcept { return provider_; }

    private:
        Diagrams::Controls::Renderable RenderHeader();
        Diagrams::Controls::Renderable RenderOutline();

        ChartNode* chart_;
        SubDiagramProvider provider_;
    };

    static constexpr double DefaultWidth = 500;
    static constexpr double DefaultHeight = 380;

    using ResultNode::ResultNode;
    ~ChartNode() override;

    Geometric::Size DefaultSize() const override { return {DefaultWidth, DefaultHeight}; }

    // Makes the host when there is none and the node's diagram is shown in
    // a panel with a host factory.
    void AttachChart();
    void DetachChart();
    // The panel that shows the node's diagram, or null.
    Diagrams::Controls::IDiagramPanel* GetDiagramPanel() const;
    IChartHost* Host() const noexcept { return host_.get(); }

protected:
    void OnConstructed() override;
    std::unique_ptr<Diagrams::Controls::DiagramComponent> CreateDiagramComponent() override;
    void OnRectangleNodeChanged(Nodes::RectangleNodeMember member) override;
    void OnSelectedChanged(const Graphs::EventArgs& e) override;
    void OnAttachChart() override { AttachChart(); }
    void OnDetachChart() override { DetachChart(); }
    // After the host was made or removed.
    virtual void OnChartChanged() {}

private:
    std::unique_ptr<IChartHost> host_;
    const Diagrams::Controls::IDiagramPanel* hostPanel_ = nullptr;
    Base::Subscription diagramChanged_;
};

// What the providers need of the model's solution: the name under which a
// run's results expose a plotted variable.  The solution that the project
// joins to its graphs offers it; a node whose solution does not has no series.
class IChartSolution {
public:
    virtual ~IChartSolution() = default;
    // The encoded name of the computation unit of the variable, in the
    // result domain now projected (the whole system when none), or none when
    // the variable has no unit.
    virtual std::optional<std::string> EncodedNameOf(Names::INamed& variable) = 0;
};

// Asked at the start of a simulation to add its providers, in graph and
// node order.
class IExperimentProviderSource {
public:
    virtual ~IExperimentProviderSource() = default;
    virtual void AddExperimentProviders(ExperimentProviders& providers) = 0;
};

class GraphNode : public ChartNode, public IExperimentProviderSource {
public:
    using ChartNode::ChartNode;

    // A fresh host for the run, then at most one provider by the kind.
    void AddExperimentProviders(ExperimentProviders& providers) override;
    // The encoded names of the plotted variables that resolve to a unit.
    std::vector<std::string> GetChartSeries() const;

protected:
    void OnChartChanged() override;
};

class GraphNodeFactory final : public Diagrams::Layers::LayeredNodeBuilder {
public:
    static const std::string& Name();
    const std::string& QualifiedName() const override { return Name(); }
    const std::vector<const Diagrams::Layers::ILayerBuilder*>& LayerBuilders() const override;

protected:
    std::shared_ptr<Diagrams::Layers::LayeredNode> NewNode(const std::string& id) const override;
};

class GraphNodeEntity final : public GraphNode {
public:
    using GraphNode::GraphNode;
    // The one factory of the kind.
    static const GraphNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override;
};

// A chart's provider of one kind, fed the series; the width is set for the
// kinds whose panels take one.  None for an XY chart without series or a
// kind outside the nine.
Simulation::Zelmora::Experiments::ExperimentProviderPtr<Simulation::Zelmora::Experiments::ExperimentWriter>
CreateChartProvider(PlotType type, const Presentation::ResultPanelPtr& panel, const std::vector<std::string>& series,
                    const OptionalTitle& title, double nodeWidth);

// 0.9 of the node's width rounded down, saturated to 32 bits; NaN gives 0.
std::int32_t ChartProviderWidth(double nodeWidth) noexcept;

}  // namespace Corvanta::Charts
