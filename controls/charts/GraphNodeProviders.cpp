/*
 * Turns a chart node into at most one experiment provider at the start of a run.
 * AddExperimentProviders renews the node's host, gathers the encoded names of the plotted
 * variables through the solution, and hands panel, names, kind, title and width to
 * CreateChartProvider, which picks the provider class. The order of the variables carries through
 * to the provider and matters for an XY chart. The rest defines the factory of the node kind and
 * the layers its nodes are built from.
 */
#include <cmath>

#include "basis/base/Convert.h"
#include "controls/charts/GraphNode.h"
#include "controls/layers/DescriptiveLayer.h"
#include "diagrams/graph/ISolution.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"

namespace Corvanta::Charts {

namespace Results = Simulation::Zelmora::Results;
namespace Experiments = Simulation::Zelmora::Experiments;
using ProviderPtr = Experiments::ExperimentProviderPtr<Experiments::ExperimentWriter>;

namespace {

// The settings every kind takes: the series, no description and the
// chart's title (none shows no heading), then the width where it applies.
template <class Provider, bool SetsWidth = true>
ProviderPtr Make(const Presentation::ResultPanelPtr& panel, const std::vector<std::string>& series,
                 const OptionalTitle& title, std::int32_t width) {
    auto provider = std::make_shared<Provider>(panel);
    provider->SetSeries(Results::ResultTransformModule::FindByNames(series));
    provider->SetDescription("");
    provider->SetTitle(title.value_or(""));
    // Discarded at compile time when SetsWidth is false, so such a provider need not have SetWidth
    // at all.
    if constexpr (SetsWidth) provider->SetWidth(width);
    return provider;
}

}  // namespace

std::int32_t ChartProviderWidth(double nodeWidth) noexcept {
    // A node of the default width 500 gives 450; one of 333 gives 299, as 299.7 is rounded down
    // before the conversion.
    return Base::ToInt32Saturating(std::floor(0.9 * nodeWidth));
}

ProviderPtr CreateChartProvider(PlotType type, const Presentation::ResultPanelPtr& panel,
                                const std::vector<std::string>& series, const OptionalTitle& title,
                                double nodeWidth) {
    const std::int32_t width = ChartProviderWidth(nodeWidth);
    switch (type) {
    case PlotType::DeviationChart: return Make<Presentation::DeviationChartProvider>(panel, series, title, width);
    case PlotType::TimeSeries: return Make<Presentation::TimeSeriesProvider>(panel, series, title, width);
    case PlotType::XYChart: {
        // The first name becomes X and the rest Y: a, b, c plots b and c against a, and a single
        // name leaves Y empty. Without this check, front() and begin() + 1 would be undefined on
        // an empty vector.
        if (series.empty()) return nullptr;
        auto provider = std::make_shared<Presentation::XYChartProvider>(panel);
        provider->SetSeriesX(Results::ResultTransformModule::FindByName(series.front()));
        provider->SetSeriesY(
            Results::ResultTransformModule::FindByNames(std::vector<std::string>(series.begin() + 1, series.end())));
        provider->SetDescription("");
        provider->SetTitle(title.value_or(""));
        provider->SetWidth(width);
        return provider;
    }
    case PlotType::Table: return Make<Presentation::TablePanelProvider>(panel, series, title, width);
    case PlotType::LastValueTable:
        return Make<Presentation::LastValueTablePanelProvider>(panel, series, title, width);
    case PlotType::LastValueHistogram:
        return Make<Presentation::LastValueHistogramProvider>(panel, series, title, width);
    case PlotType::LastValueStats:
        return Make<Presentation::LastValueStatsPanelProvider, false>(panel, series, title, width);
    case PlotType::LastValues: return Make<Presentation::LastValuePanelProvider, false>(panel, series, title, width);
    case PlotType::ExtremumChart: return Make<Presentation::ExtremumChartProvider>(panel, series, title, width);
    }
    return nullptr;
}

void GraphNode::AddExperimentProviders(ExperimentProviders& providers) {
    // AttachChart makes a host only when there is none, so the old one has to go first. The panel
    // is read after both calls, so that it is the new host's.
    DetachChart();
    AttachChart();
    const std::vector<std::string> series = GetChartSeries();
    const Presentation::ResultPanelPtr& panel = Host() ? Host()->Panel() : DiscardingResultPanel::Instance();
    if (ProviderPtr provider = CreateChartProvider(PlotType(), panel, series, PlotTitle(), Width()))
        providers.push_back(std::move(provider));
}

std::vector<std::string> GraphNode::GetChartSeries() const {
    std::vector<std::string> series;
    // The cast gives null for a null solution too, so one test covers both a missing solution and
    // one that offers no names.
    auto* solution = dynamic_cast<IChartSolution*>(SolutionOrNull());
    if (!solution) return series;
    for (const auto& parameter : PlottedParameters()) {
        Names::INamed* target = parameter->ParameterTarget();
        if (!target) continue;
        // A variable without target or unit holds no place in the list: if the first does not
        // resolve, the second leads and becomes the X of an XY chart.
        if (std::optional<std::string> name = solution->EncodedNameOf(*target)) series.push_back(std::move(*name));
    }
    return series;
}

void GraphNode::OnChartChanged() {
    InvalidatePlotContents(2);
    SchedulePlottingTemplate();
}

const std::string& GraphNodeFactory::Name() {
    static const std::string name = "Corvanta.Graphs.Graph";
    return name;
}

const std::vector<const Diagrams::Layers::ILayerBuilder*>& GraphNodeFactory::LayerBuilders() const {
    // The order is fixed: PlotNode::GetPlotLayer takes the layer at index 0 as a PlotLayer.
    static const std::vector<const Diagrams::Layers::ILayerBuilder*> builders = {
        &PlotLayerBuilder::Instance(), &Diagrams::Layers::DescriptiveLayerBuilder::Instance()};
    return builders;
}

std::shared_ptr<Diagrams::Layers::LayeredNode> GraphNodeFactory::NewNode(const std::string& id) const {
    return std::make_shared<GraphNodeEntity>(id);
}

const GraphNodeFactory& GraphNodeEntity::Kind() {
    static const GraphNodeFactory factory;
    return factory;
}

const Graphs::NodeFactory& GraphNodeEntity::Factory() const { return Kind(); }

}  // namespace Corvanta::Charts
