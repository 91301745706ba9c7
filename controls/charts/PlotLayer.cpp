/*
 * Holds the values of a chart's plot layer and converts them to and from the element "plot".
 * Writing leaves out whatever equals its default, and reading starts from the values the layer
 * already has, so a child that was left out comes back right only if the layer held the defaults
 * beforehand. Initialising, copying and reading set the fields directly, without the change events
 * and undo actions that go with the setters; for those, PlotLayerLogging::Capture supplies the
 * action that fits the changed member.
 */
#include "controls/charts/PlotLayer.h"

#include <limits>

#include "basis/base/Errors.h"
#include "basis/xml/XmlConvert.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayerXml.h"

namespace Corvanta::Charts {
namespace LayerXml = Diagrams::Layers::LayerXml;
namespace {

std::size_t CharacterCount(const std::string& text) {
    std::size_t n = 0;
    // Counts each byte except the UTF-8 continuation bytes, which have the form 10xxxxxx; a
    // two-byte letter such as C3 A9 counts once.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// An integer with a sign and blanks allowed, read to 32 bits and then
// checked against the 16-bit range.
std::int16_t ReadDataStep(Xml::XmlReader& reader) {
    const std::string text = LayerXml::ReadText(reader);
    std::int32_t value = 0;
    try {
        value = Xml::XmlConvert::ToInt32(text);
    } catch (const Base::OverflowException&) {
        // Any value above 32767 would do here: it makes the range check below fail, so a number
        // too large for 32 bits gets the same message as 40000. The message quotes the text, so
        // the lost sign does not matter.
        value = std::numeric_limits<std::int32_t>::max();
    } catch (const Base::FormatException&) {
        throw Base::FormatException("Invalid data step in the element \"data-step\": \"" + text +
                                    "\" (expected an integer)");
    }
    // Has to come before the cast, which would turn 40000 into -25536 without an error.
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw Base::OverflowException("Invalid data step in the element \"data-step\": \"" + text +
                                      "\" (expected an integer from -32768 to 32767)");
    return static_cast<std::int16_t>(value);
}

}  // namespace

const std::string& PlotLayer::DefaultTitle() {
    static const std::string title = "Untitled";
    return title;
}

void PlotLayer::UnsafeInitContents() {
    template_.reset();
    // The default is a title, not the absence of one; an empty optional is a state of its own,
    // written as "no-title".
    title_ = DefaultTitle();
    plotType_ = Charts::PlotType::TimeSeries;
    dataStep_ = 0;
    showMarks_ = true;
    showGrid_ = true;
}

void PlotLayer::UnsafeCopyContents(const Diagrams::Layers::ILayer& source) {
    const auto& other = SameKind<PlotLayer>(source);
    template_ = other.template_;
    title_ = other.title_;
    plotType_ = other.plotType_;
    dataStep_ = other.dataStep_;
    showMarks_ = other.showMarks_;
    showGrid_ = other.showGrid_;
}

bool PlotLayer::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("plot")) return false;
    // Read into a copy of the values, taken over only once the element is whole.
    OptionalTemplate plotTemplate = template_;
    OptionalTitle title = title_;
    Charts::PlotType plotType = plotType_;
    std::int16_t dataStep = dataStep_;
    bool showMarks = showMarks_;
    bool showGrid = showGrid_;
    LayerXml::Once once;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name == "template" || name == "no-template") {
            // Both spellings take the same key, so "template" and "no-template" count as one
            // child, and one that Take refuses has no effect. The title pair below works the same
            // way.
            if (!once.Take("template")) return;
            if (name == "no-template") {
                plotTemplate.reset();
                return;
            }
            // Fetched before ReadText moves the reader on from the start tag that carries the
            // attribute.
            auto format = r.GetAttribute("format");
            if (!format) LayerXml::Fail(r, "template", "no attribute \"format\"");
            plotTemplate.emplace(std::move(*format), LayerXml::ReadText(r));
        } else if (name == "type") {
            if (once.Take("type")) plotType = PlotTypeConverter::FromString(LayerXml::ReadText(r));
        } else if (name == "title" || name == "no-title") {
            if (!once.Take("title")) return;
            if (name == "no-title") {
                title.reset();
                return;
            }
            std::string text = LayerXml::ReadText(r);
            // The limit is in characters, not bytes: 4096 two-byte letters pass although they fill
            // 8192 bytes, and 4097 letters of any size are refused.
            if (CharacterCount(text) > MaxTitleLength)
                LayerXml::Fail(r, "title", "longer than " + std::to_string(MaxTitleLength) + " characters");
            title = std::move(text);
        } else if (name == "data-step") {
            if (once.Take("data-step")) dataStep = ReadDataStep(r);
        } else if (name == "show-marks" || name == "marked") {
            // "marked" is accepted as a second name under the same key; WriteContents uses
            // "show-marks".
            if (once.Take("show-marks")) showMarks = LayerXml::ReadBoolean(r);
        } else if (name == "show-grid") {
            if (once.Take("show-grid")) showGrid = LayerXml::ReadBoolean(r);
        }
    });
    // Reached only when no child threw, which is what keeps a failed read from leaving a mix of
    // old and new values.
    template_ = std::move(plotTemplate);
    title_ = std::move(title);
    plotType_ = plotType;
    dataStep_ = dataStep;
    showMarks_ = showMarks;
    showGrid_ = showGrid;
    return true;
}

void PlotLayer::WriteContents(Xml::XmlWriter& writer) const {
    // False for a missing title as well, so a chart without a title still gets its element and
    // does not read back as "Untitled".
    const bool defaultTitle = title_ && *title_ == DefaultTitle();
    // With all values at their defaults there is no element at all; a data step of 5 alone gives a
    // "plot" holding just "data-step".
    if (plotType_ == Charts::PlotType::TimeSeries && defaultTitle && !template_ && dataStep_ == 0 && showMarks_ &&
        showGrid_)
        return;
    writer.WriteStartElement("plot");
    if (template_) {
        writer.WriteStartElement("template");
        writer.WriteAttributeString("format", template_->Format());
        writer.WriteString(template_->Text());
        writer.WriteEndElement();
    }
    if (plotType_ != Charts::PlotType::TimeSeries)
        LayerXml::WriteText(writer, "type", PlotTypeConverter::ToString(plotType_));
    if (!title_) {
        writer.WriteStartElement("no-title");
        writer.WriteEndElement();
    } else if (!defaultTitle) {
        LayerXml::WriteText(writer, "title", *title_);
    }
    if (dataStep_ != 0) LayerXml::WriteInteger(writer, "data-step", dataStep_);
    if (!showMarks_) LayerXml::WriteBoolean(writer, "show-marks", false);
    if (!showGrid_) LayerXml::WriteBoolean(writer, "show-grid", false);
    writer.WriteEndElement();
}

std::unique_ptr<Diagrams::Layers::LayerLogging> PlotLayer::CreateLogger() {
    return std::make_unique<PlotLayerLogging>(*this);
}

std::shared_ptr<Actions::IAction> PlotLayerLogging::Capture(PlotLayerMember member, bool isNew) {
    switch (member) {
    case PlotLayerMember::Template: return std::make_shared<TemplateChange>(*this, isNew);
    case PlotLayerMember::PlotType: return std::make_shared<PlotTypeChange>(*this, isNew);
    case PlotLayerMember::Title: return std::make_shared<TitleChange>(*this, isNew);
    case PlotLayerMember::DataStep: return std::make_shared<DataStepChange>(*this, isNew);
    case PlotLayerMember::ShowMarks: return std::make_shared<ShowMarksChange>(*this, isNew);
    case PlotLayerMember::ShowGrid: return std::make_shared<ShowGridChange>(*this, isNew);
    }
    // Reached for a value outside the enumeration. Unknown must not return, since no action is
    // left to hand back.
    Unknown(member);
}

}  // namespace Corvanta::Charts
