/*
 * Holds a label's text, size, font, colour and alignment, and lets listeners refuse a new text
 * before it is stored. Saving leaves out values equal to the defaults, so loading must start from
 * a layer that already has them. The file stores the alignment by name, through a table indexed by
 * the enumeration's number. Capture picks the action type for a member that is logged.
 */
#include "controls/layers/LabelLayer.h"

#include <array>

#include "basis/base/Errors.h"
#include "basis/environments/FontConvert.h"
#include "controls/layers/LayerXml.h"
#include "diagrams/primitives/PrimitiveWriters.h"

namespace Corvanta::Diagrams::Layers {

namespace {

// The order here must follow the enumeration's numbers, starting at 0; entry 4 is MiddleCenter.
constexpr std::array<std::string_view, 9> AlignmentNames{
    "TopLeft",    "TopCenter",    "TopRight",   "MiddleLeft", "MiddleCenter",
    "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};

}  // namespace

namespace LabelAlignmentConverter {

std::string ToString(LabelAlignment alignment) {
    const auto i = static_cast<std::int32_t>(alignment);
    // The test is made on the signed number: -1 is refused here, where the cast to std::size_t
    // below would turn it into a huge index.
    if (i < 0 || i >= static_cast<std::int32_t>(AlignmentNames.size()))
        throw Base::ArgumentException("Invalid label alignment: " + std::to_string(i));
    return std::string(AlignmentNames[static_cast<std::size_t>(i)]);
}

LabelAlignment FromString(std::string_view text) {
    // The match is exact, including case: topleft is refused.
    for (std::size_t i = 0; i < AlignmentNames.size(); ++i)
        if (AlignmentNames[i] == text) return static_cast<LabelAlignment>(i);
    throw Base::ArgumentException("Invalid label alignment: " + std::string(text));
}

}  // namespace LabelAlignmentConverter

const std::string& LabelLayer::DefaultText() const {
    static const std::string text = "Label";
    return text;
}

const Environments::FontPtr& LabelLayer::DefaultFont() const {
    // One object for the whole run. WriteContents compares font pointers, so a new font per call
    // would make an unchanged label look changed and be saved.
    static const Environments::FontPtr font = std::make_shared<const Environments::Font>("Arial", 13.0f);
    return font;
}

const Primitives::ColorPtr& LabelLayer::DefaultColor() const {
    return Primitives::ColorModule::Black();
}

void LabelLayer::SetText(std::string text) {
    if (text == text_) return;
    // Built before the text is moved from below; the same object goes to the probe and both text
    // events.
    Environments::TextProbeArgs args(text_, text);
    probing_.Raise(*this, args);
    // A refusal ends here, before a changing event or hook is raised, so none is left without its
    // matching end.
    if (!args.Accepted()) return;
    // The text events enclose the member hooks: textChanging, OnChanging, store, OnChanged,
    // textChanged.
    textChanging_.Raise(*this, args);
    OnChanging(LabelLayerMember::Text);
    text_ = std::move(text);
    OnChanged(LabelLayerMember::Text);
    textChanged_.Raise(*this, args);
}

void LabelLayer::UnsafeInitContents() {
    text_ = DefaultText();
    size_ = Utils::SizeD(0, 0);
    font_ = DefaultFont();
    color_ = DefaultColor();
    alignment_ = LabelAlignment::MiddleCenter;
}

void LabelLayer::UnsafeCopyContents(const ILayer& source) {
    const auto& other = SameKind<LabelLayer>(source);
    text_ = other.text_;
    size_ = other.size_;
    font_ = other.font_;
    color_ = other.color_;
    alignment_ = other.alignment_;
}

void LabelLayer::WriteContents(Xml::XmlWriter& writer) const {
    const bool text = text_ != DefaultText();
    const bool size = !(size_ == Utils::SizeD(0, 0));
    const bool font = font_ != DefaultFont();
    const bool color = color_ != DefaultColor();
    const bool alignment = alignment_ != LabelAlignment::MiddleCenter;
    if (!text && !size && !font && !color && !alignment) return;
    writer.WriteStartElement("label");
    // A null font differs from the default too, so the second test guards the dereference.
    if (font && font_) Environments::FontConvert::WriteXml(*font_, writer);
    if (text) LayerXml::WriteText(writer, "text", text_);
    if (size) LayerXml::WriteSize(writer, "size", size_);
    if (color && color_) XmlWriterPrimitive::WriteColor(*color_, writer);
    if (alignment)
        LayerXml::WriteText(writer, "alignment", LabelAlignmentConverter::ToString(alignment_));
    writer.WriteEndElement();
}

bool LabelLayer::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("label")) return false;
    LayerXml::Once once;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        // Each child passes this test before its name is looked at, so it covers unknown names
        // too.
        if (!once.Take(name)) return;
        if (name == "text") {
            text_ = LayerXml::ReadText(r);
        } else if (name == "size") {
            size_ = LayerXml::ReadSize(r);
        } else if (name == "font") {
            try {
                font_ = Environments::FontConvert::ReadXml(r);
            } catch (const Base::Exception& e) {
                // Font failures are rethrown as XML errors that name the element.
                throw Base::XmlException(std::string("Invalid font in the element \"font\": ") +
                                         e.what());
            }
        } else if (name == "color") {
            color_ = LayerXml::ReadColor(r);
        } else if (name == "alignment") {
            alignment_ = LabelAlignmentConverter::FromString(LayerXml::ReadText(r));
        }
    });
    return true;
}

std::unique_ptr<LayerLogging> LabelLayer::CreateLogger() {
    return std::make_unique<LabelLayerLogging>(*this);
}

std::shared_ptr<Actions::IAction> LabelLayerLogging::Capture(LabelLayerMember member, bool isNew) {
    switch (member) {
        case LabelLayerMember::Text:
            return std::make_shared<TextChanging>(*this, isNew);
        case LabelLayerMember::Size:
            return std::make_shared<SizeChanging>(*this, isNew);
        case LabelLayerMember::Font:
            return std::make_shared<FontChanging>(*this, isNew);
        case LabelLayerMember::Color:
            return std::make_shared<ColorChanging>(*this, isNew);
        case LabelLayerMember::Alignment:
            return std::make_shared<AlignmentChanging>(*this, isNew);
    }
    // A number outside the enumeration ends here, and Unknown must not return.
    Unknown(member);
}

}  // namespace Corvanta::Diagrams::Layers
