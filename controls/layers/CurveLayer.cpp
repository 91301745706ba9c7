/*
 * Fills, copies, saves, loads and logs the look of a curved connector. Initialising, copying and
 * loading write the fields directly instead of through the setters. Saving omits what equals the
 * default, and loading touches just the values it finds, so a layer should hold its defaults
 * before it is loaded. The logger made here turns a changed member into the matching action
 * object.
 */
#include "controls/layers/CurveLayer.h"

#include "controls/layers/LayerXml.h"
#include "diagrams/primitives/PrimitiveWriters.h"

namespace Corvanta::Diagrams::Layers {

const Primitives::ColorPtr& CurveLayer::DefaultColor() const {
    return Primitives::ColorModule::Black();
}

void CurveLayer::UnsafeInitContents() {
    alpha_ = DefaultAlpha();
    weight_ = 1;
    color_ = DefaultColor();
    style_ = Primitives::DashStyleModule::Solid();
    head_ = true;
    delayed_ = false;
}

void CurveLayer::UnsafeCopyContents(const ILayer& source) {
    const auto& other = SameKind<CurveLayer>(source);
    alpha_ = other.alpha_;
    weight_ = other.weight_;
    color_ = other.color_;
    style_ = other.style_;
    head_ = other.head_;
    delayed_ = other.delayed_;
}

void CurveLayer::WriteContents(Xml::XmlWriter& writer) const {
    const bool alpha = alpha_ != DefaultAlpha();
    const bool weight = weight_ != 1;
    // Pointers are compared, not colours, so an equal colour in another object is written out too.
    const bool color = color_ != DefaultColor();
    const bool style = style_ != Primitives::DashStyleModule::Solid();
    // With weight 3 and the rest at their defaults, the curve element holds the weight alone; with
    // nothing changed there is no element.
    if (!alpha && !weight && !color && !style && head_ && !delayed_) return;
    writer.WriteStartElement("curve");
    if (alpha) LayerXml::WritePoint(writer, "alpha", alpha_);
    if (weight) LayerXml::WriteInteger(writer, "weight", weight_);
    if (color) XmlWriterPrimitive::WriteColor(*color_, writer);
    if (style) XmlWriterPrimitive::WriteDashStyle(*style_, writer);
    if (!head_) LayerXml::WriteBoolean(writer, "head", false);
    if (delayed_) LayerXml::WriteBoolean(writer, "delayed", true);
    writer.WriteEndElement();
}

bool CurveLayer::ReadInnerContents(Xml::XmlReader& reader) {
    // False means the element is not this layer's and no field has changed.
    if (!reader.IsStartElement("curve")) return false;
    LayerXml::Once once;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name == "alpha") {
            if (once.Take(name)) alpha_ = LayerXml::ReadPoint(r);
        } else if (name == "weight") {
            if (once.Take(name)) weight_ = LayerXml::ReadInteger(r);
        } else if (name == "color") {
            if (once.Take(name)) color_ = LayerXml::ReadColor(r);
        } else if (name == "dash" || name == "dash-style") {
            // Both spellings share one slot, so a file holding the two counts as a repeat.
            if (once.Take("dash")) style_ = LayerXml::ReadDash(r);
        } else if (name == "head") {
            if (once.Take(name)) head_ = LayerXml::ReadBoolean(r);
        } else if (name == "delayed") {
            if (once.Take(name)) delayed_ = LayerXml::ReadBoolean(r);
        }
    });
    return true;
}

std::unique_ptr<LayerLogging> CurveLayer::CreateLogger() {
    return std::make_unique<CurveLayerLogging>(*this);
}

std::shared_ptr<Actions::IAction> CurveLayerLogging::Capture(CurveLayerMember member, bool isNew) {
    switch (member) {
        case CurveLayerMember::Alpha:
            return std::make_shared<AlphaChanging>(*this, isNew);
        case CurveLayerMember::Weight:
            return std::make_shared<WeightChanging>(*this, isNew);
        case CurveLayerMember::Color:
            return std::make_shared<ColorChanging>(*this, isNew);
        case CurveLayerMember::Style:
            return std::make_shared<StyleChanging>(*this, isNew);
        case CurveLayerMember::Head:
            return std::make_shared<HeadChanging>(*this, isNew);
        case CurveLayerMember::IsDelayed:
            return std::make_shared<DelayedChanging>(*this, isNew);
    }
    // Reached by a number outside the enumeration, such as 6. Unknown must not return, since the
    // function has no value to give after it.
    Unknown(member);
}

}  // namespace Corvanta::Diagrams::Layers
