/*
 * Saves and loads the axes of a chart node as an "axes" element, written after the contents of the
 * base class. Reading fills the x axis at once but keeps the y values in readAxes_, because the
 * plotted parameters decide how many y axes there are and may be read before or after them.
 * FitAxes rebuilds the y list with one axis per parameter, once when the axes are read and again
 * when parameters follow. The kept values are dropped when the node's attachment changes or other
 * contents are copied in.
 */
#include <cmath>

#include "basis/xml/XmlConvert.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/charts/GraphNode.h"
#include "controls/layers/LayerXml.h"

namespace Corvanta::Charts {

namespace LayerXml = Diagrams::Layers::LayerXml;

namespace {

// NaN limits never equal their defaults, so an axis that is not auto-scaled
// is never at its default.
bool IsDefault(const AxisModel& axis) {
    if (axis.AutoScale() == axis.DefaultAutoScale() && axis.AutoScale()) return true;
    return axis.MinValue() == axis.DefaultMinValue() && axis.MaxValue() == axis.DefaultMaxValue();
}

void WriteAxis(Xml::XmlWriter& writer, const char* name, const AxisModel& axis) {
    writer.WriteStartElement(name);
    LayerXml::WriteBoolean(writer, "auto-scale", axis.AutoScale());
    // An auto-scaled axis loses its limits here: they read back as NaN, the starting values of
    // ReadAxis.
    if (!axis.AutoScale()) {
        LayerXml::WriteText(writer, "min-value", Xml::XmlConvert::ToString(axis.MinValue()));
        LayerXml::WriteText(writer, "max-value", Xml::XmlConvert::ToString(axis.MaxValue()));
    }
    writer.WriteEndElement();
}

struct ReadAxis {
    bool autoScale = true;
    double minValue = std::nan("");
    double maxValue = std::nan("");
};

ReadAxis ReadAxisElement(Xml::XmlReader& reader) {
    ReadAxis axis;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name == "auto-scale") axis.autoScale = LayerXml::ReadBoolean(r);
        else if (name == "min-value") axis.minValue = LayerXml::ReadDouble(r, true);
        else if (name == "max-value") axis.maxValue = LayerXml::ReadDouble(r, true);
    });
    return axis;
}

void Apply(AxisModel& axis, bool autoScale, double minValue, double maxValue) {
    axis.SetAutoScale(autoScale);
    axis.SetMinValue(minValue);
    axis.SetMaxValue(maxValue);
}

}  // namespace

// Axes are written all or none, since y axes are matched to parameters by position: if only the
// second is limited, the first must still be written to keep it second.
void AxisNode::WriteContents(Xml::XmlWriter& writer) const {
    PlottedParameterNode::WriteContents(writer);
    bool allDefault = IsDefault(axisX_);
    for (const auto& axis : axisY_.Items()) allDefault = allDefault && IsDefault(*axis);
    if (allDefault) return;
    writer.WriteStartElement("axes");
    WriteAxis(writer, "axis-x", axisX_);
    writer.WriteStartElement("axes-y");
    for (const auto& axis : axisY_.Items()) WriteAxis(writer, "axis-y", *axis);
    writer.WriteEndElement();
    writer.WriteEndElement();
}

bool AxisNode::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("axes")) return PlottedParameterNode::ReadInnerContents(reader);
    // Without an "axis-x" child the x axis keeps its present values; without "axes-y" the list
    // below stays empty, and every parameter gets a fresh axis.
    std::optional<ReadAxis> x;
    std::vector<AxisValues> ys;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name == "axis-x") {
            x = ReadAxisElement(r);
        } else if (name == "axes-y") {
            LayerXml::ReadChildren(r, [&](Xml::XmlReader& y, const std::string& child) {
                if (child != "axis-y") return;
                const ReadAxis a = ReadAxisElement(y);
                ys.push_back({a.autoScale, a.minValue, a.maxValue});
            });
        }
    });
    if (x) Apply(axisX_, x->autoScale, x->minValue, x->maxValue);
    readAxes_ = std::move(ys);
    FitAxes();
    return true;
}

void AxisNode::OnParametersRead() {
    PlottedParameterNode::OnParametersRead();
    // "axes" came first: fit its axes to the variables read now.
    if (readAxes_) FitAxes();
}

void AxisNode::OnAttachedChanging(const Graphs::EventArgs& e) {
    // The contents are read whole before a node joins a diagram.
    readAxes_.reset();
    PlottedParameterNode::OnAttachedChanging(e);
}

// Needs readAxes_ to hold a value, though that may be an empty list. With three parameters and two
// axes read, the third axis stays as the builder made it; with no parameters yet the y list ends
// empty, and OnParametersRead fills it later from the same values.
void AxisNode::FitAxes() {
    const std::vector<AxisValues>& read = *readAxes_;
    axisY_.Clear();
    const std::size_t count = static_cast<std::size_t>(PlottedParameters().Count());
    for (std::size_t i = 0; i < count; ++i) {
        AxisModelPtr axis = axisY_.Builder()->CreateAxisModel();
        if (i < read.size()) Apply(*axis, read[i].autoScale, read[i].minValue, read[i].maxValue);
        axisY_.Add(std::move(axis));
    }
}

void AxisNode::UnsafeCopyContents(const Graphs::Node& source) {
    PlottedParameterNode::UnsafeCopyContents(source);
    // Values still kept from reading would let a later OnParametersRead replace the copied y axes.
    readAxes_.reset();
    const auto* other = dynamic_cast<const AxisNode*>(&source);
    if (!other) return;
    axisX_.Import(other->axisX_);
    axisY_.Import(other->axisY_);
}

}  // namespace Corvanta::Charts
