/*
 * Holds, copies and stores a connector's polyline with the weight and colour of its two sides. The
 * writer leaves out sides that equal the defaults and stores the path as a start point followed by
 * offsets; the reader sums the offsets and builds a new curve from a descriptor. Sides missing
 * from the element keep their present values, so UnsafeInitContents has to set the defaults before
 * ReadInnerContents runs. For undo, the logger's Capture picks the record class that belongs to a
 * member.
 */
#include "controls/layers/PolygonalLayer.h"

#include <vector>

#include "controls/layers/LayerXml.h"
#include "diagrams/primitives/PrimitiveWriters.h"

namespace Corvanta::Diagrams::Layers {

using Corvanta::Geometric::Connecting::PolygonalCurve;
using Corvanta::Geometric::Connecting::PolygonalDescriptor;

PolygonalCurvePtr ClonePolygon::operator()(const PolygonalCurvePtr& curve) const {
    return curve ? curve->SharedClone() : nullptr;
}

bool SamePolygon::operator()(const PolygonalCurvePtr& a, const PolygonalCurvePtr& b) const {
    // With at least one null, the two are alike only if both are null; past this line both can be
    // dereferenced.
    if (!a || !b) return !a && !b;
    return a->HasDescriptorOf(*b);
}

// An override has to return the same object on every call: WriteContents compares colours by
// pointer, so a new object of equal colour would be written as a change.
const Primitives::ColorPtr& PolygonalLayer::DefaultInteriorColor() const {
    return Primitives::ColorModule::White();
}

const Primitives::ColorPtr& PolygonalLayer::DefaultExteriorColor() const {
    return Primitives::ColorModule::Black();
}

void PolygonalLayer::UnsafeInitContents() {
    // The polyline starts as an empty-constructed curve and not as null, while the calls below are
    // virtual and bring in the defaults of a derived class.
    polygon_ = std::make_shared<PolygonalCurve>();
    interiorWeight_ = DefaultInteriorWeight();
    interiorColor_ = DefaultInteriorColor();
    exteriorWeight_ = DefaultExteriorWeight();
    exteriorColor_ = DefaultExteriorColor();
}

void PolygonalLayer::UnsafeCopyContents(const ILayer& source) {
    const auto& other = SameKind<PolygonalLayer>(source);
    // The curve is cloned so that the two layers do not share one object. The colours are taken
    // over as pointers, which keeps a default colour recognisable as the default.
    polygon_ = ClonePolygon{}(other.polygon_);
    interiorWeight_ = other.interiorWeight_;
    interiorColor_ = other.interiorColor_;
    exteriorWeight_ = other.exteriorWeight_;
    exteriorColor_ = other.exteriorColor_;
}

void PolygonalLayer::WriteContents(Xml::XmlWriter& writer) const {
    writer.WriteStartElement("polygon");
    // Writes a side only if it differs from its defaults, and then only the differing parts: an
    // interior of weight 5 in the default colour gives an element that holds just the weight.
    const auto side = [&](const char* name, std::int32_t weight, std::int32_t defaultWeight,
                          const Primitives::ColorPtr& color, const Primitives::ColorPtr& defaultColor) {
        if (weight == defaultWeight && color == defaultColor) return;
        writer.WriteStartElement(name);
        if (weight != defaultWeight) LayerXml::WriteInteger(writer, "weight", weight);
        // A null colour counts as different from the default but cannot be dereferenced, so
        // nothing is written for it.
        if (color != defaultColor && color) XmlWriterPrimitive::WriteColor(*color, writer);
        writer.WriteEndElement();
    };
    side("interior", interiorWeight_, DefaultInteriorWeight(), interiorColor_, DefaultInteriorColor());
    side("exterior", exteriorWeight_, DefaultExteriorWeight(), exteriorColor_, DefaultExteriorColor());
    if (polygon_ && polygon_->Count() > 1) {
        writer.WriteStartElement("path");
        // Follows the sum the reader will form: X values 10, 13, 18 go out as p 10, dp 3, dp 5 and
        // are read back as 10, 13, 18.
        Utils::PointD running = polygon_->PointAtIndex(0);
        LayerXml::WritePoint(writer, "p", running);
        for (std::int32_t i = 1; i < polygon_->Count(); ++i) {
            const Utils::PointD p = polygon_->PointAtIndex(i);
            // The offset from the rebuilt point, not from the previous point:
            // each rebuilt point then carries the rounding of one addition.
            const Utils::PointD d{p.X - running.X, p.Y - running.Y};
            LayerXml::WritePoint(writer, "dp", d);
            running = {running.X + d.X, running.Y + d.Y};
        }
        writer.WriteEndElement();
    }
    // The presence of this element is itself the flag; for a manipulator that is not fixed,
    // neither flag nor location is stored.
    if (polygon_ && polygon_->IsManipulatorFixed()) {
        writer.WriteStartElement("manipulator");
        LayerXml::WritePoint(writer, "p", polygon_->Manipulator().Location());
        writer.WriteEndElement();
    }
    writer.WriteEndElement();
}

bool PolygonalLayer::ReadInnerContents(Xml::XmlReader& reader) {
    // On another element nothing is read, so the node can offer it to its next layer.
    if (!reader.IsStartElement("polygon")) return false;
    LayerXml::Once once;
    std::vector<double> xs, ys;
    bool fixed = false;
    Utils::PointD manipulator;
    const auto side = [&](Xml::XmlReader& r, std::int32_t& weight, Primitives::ColorPtr& color) {
        // Each side has its own guard, so a weight taken for the interior does not block the one
        // of the exterior.
        LayerXml::Once inner;
        LayerXml::ReadChildren(r, [&](Xml::XmlReader& c, const std::string& name) {
            if (!inner.Take(name)) return;
            if (name == "weight") weight = LayerXml::ReadInteger(c);
            else if (name == "color") color = LayerXml::ReadColor(c);
        });
    };
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (!once.Take(name)) return;
        if (name == "interior") {
            side(r, interiorWeight_, interiorColor_);
        } else if (name == "exterior") {
            side(r, exteriorWeight_, exteriorColor_);
        } else if (name == "path") {
            Utils::PointD running;
            LayerXml::ReadChildren(r, [&](Xml::XmlReader& c, const std::string& part) {
                // A p sets the running point and a dp moves it. Both go on to the push below,
                // while other names return before it, so xs and ys stay equally long.
                if (part == "p") {
                    running = LayerXml::ReadPoint(c);
                } else if (part == "dp") {
                    const Utils::PointD d = LayerXml::ReadPoint(c);
                    running = {running.X + d.X, running.Y + d.Y};
                } else {
                    return;
                }
                xs.push_back(running.X);
                ys.push_back(running.Y);
            });
        } else if (name == "manipulator") {
            fixed = true;
            LayerXml::ReadChildren(r, [&](Xml::XmlReader& c, const std::string& part) {
                if (part == "p") manipulator = LayerXml::ReadPoint(c);
            });
        }
    });
    PolygonalDescriptor d;
    // Taken before the vectors are moved from, when their size can still be relied on.
    d.Count = static_cast<std::int32_t>(xs.size());
    // An element without points still gives a curve, with a Count of 0, so polygon_ is not null
    // after reading.
    if (xs.empty()) {
        d.PointsX.assign(5, 0.0);
        d.PointsY.assign(5, 0.0);
    } else {
        d.PointsX = std::move(xs);
        d.PointsY = std::move(ys);
    }
    d.IsManipulatorFixed = fixed;
    d.ManipulatorLocation = manipulator;
    // Set directly, like the sides above, and not through SetPolygon and its Assign.
    polygon_ = std::make_shared<PolygonalCurve>(d);
    return true;
}

std::unique_ptr<LayerLogging> PolygonalLayer::CreateLogger() {
    return std::make_unique<PolygonalLayerLogging>(*this);
}

// A member added to the enum needs its own case here, or its capture ends in Unknown.
std::shared_ptr<Actions::IAction> PolygonalLayerLogging::Capture(PolygonalLayerMember member,
                                                                 bool isNew) {
    switch (member) {
        case PolygonalLayerMember::Polygon:
            return std::make_shared<PolygonChanging>(*this, isNew);
        case PolygonalLayerMember::InteriorWeight:
            return std::make_shared<InteriorWeightChanging>(*this, isNew);
        case PolygonalLayerMember::InteriorColor:
            return std::make_shared<InteriorColorChanging>(*this, isNew);
        case PolygonalLayerMember::ExteriorWeight:
            return std::make_shared<ExteriorWeightChanging>(*this, isNew);
        case PolygonalLayerMember::ExteriorColor:
            return std::make_shared<ExteriorColorChanging>(*this, isNew);
    }
    // No return follows, so this relies on Unknown not coming back.
    Unknown(member);
}

}  // namespace Corvanta::Diagrams::Layers
