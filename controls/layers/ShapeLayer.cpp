/*
 * Holds the shape type, border and fill of a node's outline and stores only what differs from the
 * defaults. WriteContents gives up to three sibling elements, and ReadInnerContents takes one of
 * them per call, so the caller has to offer them in turn. Parts missing from the input keep their
 * present values, which is why UnsafeInitContents comes before reading. The shape type has one
 * pair of texts for the file and another for ShapeTypeConverter; an unknown text or value ends in
 * InvalidShapeType in both.
 */
#include "controls/layers/ShapeLayer.h"

#include "basis/base/Errors.h"
#include "controls/layers/LayerXml.h"
#include "diagrams/primitives/PrimitiveWriters.h"

namespace Corvanta::Diagrams::Layers {

namespace {

// The noreturn attribute lets the functions below end on this call without returning a value.
[[noreturn]] void InvalidShapeType(std::string_view what) {
    throw Base::ArgumentException("Invalid shape type: " + std::string(what));
}

// Does not throw, since it also serves the error messages: an unknown value 7 comes back as "7"
// and gives "Invalid shape type: 7".
std::string NameOf(ShapeType type) {
    switch (type) {
        case ShapeType::Rectangle:
            return "Rectangle";
        case ShapeType::Ellipsis:
            return "Ellipsis";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

// The file's texts of the shape type.
std::string_view FileText(ShapeType type) {
    // These texts have to match FromFileText, or written files can no longer be read.
    switch (type) {
        case ShapeType::Rectangle:
            return "Rectangular";
        case ShapeType::Ellipsis:
            return "Circular";
    }
    InvalidShapeType(NameOf(type));
}

ShapeType FromFileText(std::string_view text) {
    // The match is exact and case-sensitive, and the display text "Rectangle" is refused here.
    if (text == "Rectangular") return ShapeType::Rectangle;
    if (text == "Circular") return ShapeType::Ellipsis;
    InvalidShapeType(text);
}

}  // namespace

namespace ShapeTypeConverter {

ShapeType FromStringToShapeType(std::string_view text) {
    if (text == "Rectangle") return ShapeType::Rectangle;
    if (text == "Ellipsis") return ShapeType::Ellipsis;
    InvalidShapeType(text);
}

std::string FromShapeTypeToString(ShapeType type) {
    // Checked first, because NameOf alone would let an unknown value through as a number.
    if (type != ShapeType::Rectangle && type != ShapeType::Ellipsis) InvalidShapeType(NameOf(type));
    return NameOf(type);
}

}  // namespace ShapeTypeConverter

const Primitives::ColorPtr& ShapeLayer::DefaultBorderColor() const {
    return Primitives::ColorModule::Black();
}

const Primitives::DashStylePtr& ShapeLayer::DefaultBorderStyle() const {
    return Primitives::DashStyleModule::Solid();
}

const Primitives::ColorPtr& ShapeLayer::DefaultFillColor() const {
    return Primitives::ColorModule::LightGray();
}

// The colour and style pointers are null until they are given a value here, by a copy, by reading
// or by a setter. WriteContents dereferences those that differ from their default, so this has to
// run before it.
void ShapeLayer::UnsafeInitContents() {
    shapeType_ = DefaultShapeType();
    bordered_ = IsDefaultBordered();
    borderWeight_ = DefaultBorderWeight();
    borderColor_ = DefaultBorderColor();
    borderStyle_ = DefaultBorderStyle();
    filled_ = IsDefaultFilled();
    fillColor_ = DefaultFillColor();
    // The fill style has no virtual default; WriteContents compares with this same Solid object.
    fillStyle_ = Primitives::HatchStyleModule::Solid();
}

void ShapeLayer::UnsafeCopyContents(const ILayer& source) {
    const auto& other = SameKind<ShapeLayer>(source);
    shapeType_ = other.shapeType_;
    bordered_ = other.bordered_;
    // Colours and styles are taken over as pointers, so a default in the source is still the
    // default object in the copy.
    borderColor_ = other.borderColor_;
    borderWeight_ = other.borderWeight_;
    borderStyle_ = other.borderStyle_;
    filled_ = other.filled_;
    fillColor_ = other.fillColor_;
    fillStyle_ = other.fillStyle_;
}

void ShapeLayer::WriteContents(Xml::XmlWriter& writer) const {
    // What is left out means the default of the class that reads it: a class whose default is
    // Ellipsis writes "Rectangular" for a rectangle and nothing for its own shape.
    if (shapeType_ != DefaultShapeType()) {
        writer.WriteStartElement("shape");
        LayerXml::WriteText(writer, "type", FileText(shapeType_));
        writer.WriteEndElement();
    }
    // The differences are worked out first, so that the border element is opened only if something
    // goes into it. With the default weight of 1, a weight of 2 alone gives a border that holds
    // just the weight.
    const bool bordered = bordered_ != IsDefaultBordered();
    const bool weight = borderWeight_ != DefaultBorderWeight();
    // Compares pointers: an equal colour in another object counts as changed and is written.
    const bool borderColor = borderColor_ != DefaultBorderColor();
    const bool borderStyle = borderStyle_ != DefaultBorderStyle();
    if (bordered || weight || borderColor || borderStyle) {
        writer.WriteStartElement("border");
        // Writes the value itself, not the fact of a change: a class bordered by default stores
        // false once its border is turned off.
        if (bordered) LayerXml::WriteBoolean(writer, "defined", bordered_);
        if (weight) LayerXml::WriteInteger(writer, "weight", borderWeight_);
        if (borderColor) XmlWriterPrimitive::WriteColor(*borderColor_, writer);
        if (borderStyle) XmlWriterPrimitive::WriteDashStyle(*borderStyle_, writer);
        writer.WriteEndElement();
    }
    const bool filled = filled_ != IsDefaultFilled();
    const bool fillColor = fillColor_ != DefaultFillColor();
    const bool fillStyle = fillStyle_ != Primitives::HatchStyleModule::Solid();
    if (filled || fillColor || fillStyle) {
        writer.WriteStartElement("fill");
        if (filled) LayerXml::WriteBoolean(writer, "defined", filled_);
        if (fillColor) XmlWriterPrimitive::WriteColor(*fillColor_, writer);
        if (fillStyle) XmlWriterPrimitive::WriteHatchStyle(*fillStyle_, writer);
        writer.WriteEndElement();
    }
}

bool ShapeLayer::ReadInnerContents(Xml::XmlReader& reader) {
    // A new guard for each call is enough, as one call handles one element.
    LayerXml::Once once;
    if (reader.IsStartElement("shape")) {
        LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
            if (name == "type" && once.Take(name)) shapeType_ = FromFileText(LayerXml::ReadText(r));
        });
        // True even if no known child was found, since the element has been read by now and must
        // not be offered again.
        return true;
    }
    if (reader.IsStartElement("border")) {
        LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
            if (name == "defined") {
                if (once.Take(name)) bordered_ = LayerXml::ReadBoolean(r);
            } else if (name == "weight") {
                if (once.Take(name)) borderWeight_ = LayerXml::ReadInteger(r);
            } else if (name == "color") {
                if (once.Take(name)) borderColor_ = LayerXml::ReadColor(r);
            } else if (name == "dash" || name == "dash-style") {
                // Both names share the key "dash", so a border with a dash and a dash-style uses
                // the guard as for one repeated child.
                if (once.Take("dash")) borderStyle_ = LayerXml::ReadDash(r);
            }
        });
        return true;
    }
    if (reader.IsStartElement("fill")) {
        LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
            if (name == "defined") {
                if (once.Take(name)) filled_ = LayerXml::ReadBoolean(r);
            } else if (name == "color") {
                if (once.Take(name)) fillColor_ = LayerXml::ReadColor(r);
            } else if (name == "hatch" || name == "hatch-style") {
                // The two hatch names share one key in the same way.
                if (once.Take("hatch")) fillStyle_ = LayerXml::ReadHatch(r);
            }
        });
        return true;
    }
    // None of the three matched, and the node may go on to its next layer.
    return false;
}

std::unique_ptr<LayerLogging> ShapeLayer::CreateLogger() {
    return std::make_unique<ShapeLayerLogging>(*this);
}

std::shared_ptr<Actions::IAction> ShapeLayerLogging::Capture(ShapeLayerMember member, bool isNew) {
    switch (member) {
        case ShapeLayerMember::ShapeType:
            return std::make_shared<ShapeTypeChanging>(*this, isNew);
        case ShapeLayerMember::IsBordered:
            return std::make_shared<BorderedChanging>(*this, isNew);
        case ShapeLayerMember::BorderColor:
            return std::make_shared<BorderColorChanging>(*this, isNew);
        case ShapeLayerMember::BorderWeight:
            return std::make_shared<BorderWeightChanging>(*this, isNew);
        case ShapeLayerMember::BorderStyle:
            return std::make_shared<BorderStyleChanging>(*this, isNew);
        case ShapeLayerMember::IsFilled:
            return std::make_shared<FilledChanging>(*this, isNew);
        case ShapeLayerMember::FillColor:
            return std::make_shared<FillColorChanging>(*this, isNew);
        case ShapeLayerMember::FillStyle:
            return std::make_shared<FillStyleChanging>(*this, isNew);
    }
    // Nothing is returned after this, so Unknown has to throw or otherwise not come back.
    Unknown(member);
}

}  // namespace Corvanta::Diagrams::Layers
