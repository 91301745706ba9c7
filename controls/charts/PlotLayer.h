#pragma once
// The plot layer of a chart node: its template, title, kind of result, data
// step, point marks and grid, with the change protocol of the layers (an
// event around every change, one undoable action per change) and the
// element "plot" of the node's contents.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/charts/PlotModel.h"
#include "controls/layers/Layer.h"
#include "controls/layers/LayerChange.h"

namespace Corvanta::Charts {

enum class PlotLayerMember : std::int32_t {
    Template = 0,
    PlotType = 1,
    Title = 2,
    DataStep = 3,
    ShowMarks = 4,
    ShowGrid = 5,
};

class PlotLayer : public Diagrams::Layers::MemberLayer<PlotLayer, PlotLayerMember> {
public:
    // Titles read from a file longer than this (in characters) are refused.
    static constexpr std::size_t MaxTitleLength = 4096;

    static const std::string& DefaultTitle();

    const OptionalTemplate& Template() const noexcept { return template_; }
    void SetTemplate(OptionalTemplate value) { Assign(template_, std::move(value), PlotLayerMember::Template); }
    // None: the chart has no title.
    const OptionalTitle& Title() const noexcept { return title_; }
    void SetTitle(OptionalTitle value) { Assign(title_, std::move(value), PlotLayerMember::Title); }
    Charts::PlotType PlotType() const noexcept { return plotType_; }
    void SetPlotType(Charts::PlotType value) { Assign(plotType_, value, PlotLayerMember::PlotType); }
    std::int16_t DataStep() const noexcept { return dataStep_; }
    void SetDataStep(std::int16_t value) { Assign(dataStep_, value, PlotLayerMember::DataStep); }
    bool ShowMarks() const noexcept { return showMarks_; }
    void SetShowMarks(bool value) { Assign(showMarks_, value, PlotLayerMember::ShowMarks); }
    bool ShowGrid() const noexcept { return showGrid_; }
    void SetShowGrid(bool value) { Assign(showGrid_, value, PlotLayerMember::ShowGrid); }

    ChangeEvent& PlotLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& PlotLayerChanged() noexcept { return ChangedEvent(); }

    void UnsafeInitContents() override;
    void UnsafeCopyContents(const Diagrams::Layers::ILayer& source) override;
    // Reads "plot" whole or not at all: a bad child leaves the layer as it was.
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<Diagrams::Layers::LayerLogging> CreateLogger() override;

private:
    OptionalTemplate template_;
    OptionalTitle title_ = DefaultTitle();
    Charts::PlotType plotType_ = Charts::PlotType::TimeSeries;
    std::int16_t dataStep_ = 0;
    bool showMarks_ = true;
    bool showGrid_ = true;
};

class PlotLayerLogging : public Diagrams::Layers::MemberLogging<PlotLayerMember> {
public:
    explicit PlotLayerLogging(PlotLayer& layer) : MemberLogging(layer, "Invalid plot layer member: ") {}

    using TemplateChange = Diagrams::Layers::PropertyChange<PlotLayer, OptionalTemplate, &PlotLayer::Template,
                                                            &PlotLayer::SetTemplate>;
    using PlotTypeChange = Diagrams::Layers::PropertyChange<PlotLayer, Charts::PlotType, &PlotLayer::PlotType,
                                                            &PlotLayer::SetPlotType>;
    using TitleChange =
        Diagrams::Layers::PropertyChange<PlotLayer, OptionalTitle, &PlotLayer::Title, &PlotLayer::SetTitle>;
    using DataStepChange = Diagrams::Layers::PropertyChange<PlotLayer, std::int16_t, &PlotLayer::DataStep,
                                                            &PlotLayer::SetDataStep>;
    using ShowMarksChange =
        Diagrams::Layers::PropertyChange<PlotLayer, bool, &PlotLayer::ShowMarks, &PlotLayer::SetShowMarks>;
    using ShowGridChange =
        Diagrams::Layers::PropertyChange<PlotLayer, bool, &PlotLayer::ShowGrid, &PlotLayer::SetShowGrid>;

protected:
    std::shared_ptr<Actions::IAction> Capture(PlotLayerMember member, bool isNew) override;
};

using PlotLayerBuilder = Diagrams::Layers::LayerBuilderOf<PlotLayer>;

}  // namespace Corvanta::Charts
