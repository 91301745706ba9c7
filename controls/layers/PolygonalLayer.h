#pragma once
// The route of a connector drawn along a polyline (pipes and flows): the
// polyline with its manipulator, and the weight and colour of its interior
// and exterior.  The layer keeps the polyline object it is given; copies,
// the capture of a new value and every undo or redo take clones, so a kept
// polyline never changes under its holder.  The replaced polyline goes to
// the undo record as it is: a polyline given to the layer is not edited
// in place once the layer has let it go.
#include <cstdint>
#include <memory>

#include "controls/layers/LayerChange.h"
#include "diagrams/geometric/PolygonalCurve.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Layers {

using PolygonalCurvePtr = std::shared_ptr<Corvanta::Geometric::Connecting::PolygonalCurve>;

enum class PolygonalLayerMember : std::int32_t {
    Polygon = 0,
    InteriorWeight = 1,
    InteriorColor = 2,
    ExteriorWeight = 3,
    ExteriorColor = 4,
};

// A clone of a polyline (none for none).  The polyline the layer replaces
// is kept as it is: once out of the layer nothing edits it (the node that
// shared it has moved on to the new one), and undo hands out clones of it.
struct ClonePolygon {
    PolygonalCurvePtr operator()(const PolygonalCurvePtr& curve) const;
    static const PolygonalCurvePtr& Released(const PolygonalCurvePtr& curve) noexcept {
        return curve;
    }
};
// Two polylines alike by their descriptors; none only equals none.
struct SamePolygon {
    bool operator()(const PolygonalCurvePtr& a, const PolygonalCurvePtr& b) const;
};

class PolygonalLayer : public MemberLayer<PolygonalLayer, PolygonalLayerMember> {
public:
    using PolygonalLayerListener = Listener;

    // 3, white, 1 and black here; each colour one shared object per class.
    virtual std::int32_t DefaultInteriorWeight() const { return 3; }
    virtual const Primitives::ColorPtr& DefaultInteriorColor() const;
    virtual std::int32_t DefaultExteriorWeight() const { return 1; }
    virtual const Primitives::ColorPtr& DefaultExteriorColor() const;

    const PolygonalCurvePtr& Polygon() const noexcept { return polygon_; }
    void SetPolygon(PolygonalCurvePtr v) { Assign(polygon_, std::move(v), PolygonalLayerMember::Polygon); }
    // The two events of Polygon for a polyline made again as the layer
    // already holds it, where its change would be logged empty and dropped
    // (inside an open group): the listeners see the change, nothing is logged.
    void RepeatPolygon() {
        ChangingEvent().Raise(*this, PolygonalLayerMember::Polygon);
        ChangedEvent().Raise(*this, PolygonalLayerMember::Polygon);
    }
    std::int32_t InteriorWeight() const noexcept { return interiorWeight_; }
    void SetInteriorWeight(std::int32_t v) {
        Assign(interiorWeight_, v, PolygonalLayerMember::InteriorWeight);
    }
    const Primitives::ColorPtr& InteriorColor() const noexcept { return interiorColor_; }
    void SetInteriorColor(Primitives::ColorPtr v) {
        Assign(interiorColor_, std::move(v), PolygonalLayerMember::InteriorColor);
    }
    std::int32_t ExteriorWeight() const noexcept { return exteriorWeight_; }
    void SetExteriorWeight(std::int32_t v) {
        Assign(exteriorWeight_, v, PolygonalLayerMember::ExteriorWeight);
    }
    const Primitives::ColorPtr& ExteriorColor() const noexcept { return exteriorColor_; }
    void SetExteriorColor(Primitives::ColorPtr v) {
        Assign(exteriorColor_, std::move(v), PolygonalLayerMember::ExteriorColor);
    }

    ChangeEvent& PolygonalLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& PolygonalLayerChanged() noexcept { return ChangedEvent(); }
    void OnPolygonalLayerChanging(PolygonalLayerMember m) { OnChanging(m); }
    void OnPolygonalLayerChanged(PolygonalLayerMember m) { OnChanged(m); }

    void UnsafeInitContents() override;
    void UnsafeCopyContents(const ILayer& source) override;
    // Replaces the polyline, even for an empty element.
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    // Always writes "polygon".
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<LayerLogging> CreateLogger() override;

private:
    PolygonalCurvePtr polygon_;
    std::int32_t interiorWeight_ = 3;
    Primitives::ColorPtr interiorColor_;
    std::int32_t exteriorWeight_ = 1;
    Primitives::ColorPtr exteriorColor_;
};

class PolygonalLayerLogging : public MemberLogging<PolygonalLayerMember> {
public:
    explicit PolygonalLayerLogging(PolygonalLayer& layer)
        : MemberLogging(layer, "Invalid polygon layer member: ") {}

    using PolygonChanging =
        PropertyChange<PolygonalLayer, PolygonalCurvePtr, &PolygonalLayer::Polygon,
                       &PolygonalLayer::SetPolygon, ChangeMerge::Always, ChangeEmpty::Raw,
                       SamePolygon, ClonePolygon>;
    using InteriorWeightChanging =
        PropertyChange<PolygonalLayer, std::int32_t, &PolygonalLayer::InteriorWeight,
                       &PolygonalLayer::SetInteriorWeight>;
    using InteriorColorChanging =
        PropertyChange<PolygonalLayer, Primitives::ColorPtr, &PolygonalLayer::InteriorColor,
                       &PolygonalLayer::SetInteriorColor>;
    using ExteriorWeightChanging =
        PropertyChange<PolygonalLayer, std::int32_t, &PolygonalLayer::ExteriorWeight,
                       &PolygonalLayer::SetExteriorWeight>;
    using ExteriorColorChanging =
        PropertyChange<PolygonalLayer, Primitives::ColorPtr, &PolygonalLayer::ExteriorColor,
                       &PolygonalLayer::SetExteriorColor>;

protected:
    std::shared_ptr<Actions::IAction> Capture(PolygonalLayerMember member, bool isNew) override;
};

using PolygonalLayerBuilder = LayerBuilderOf<PolygonalLayer>;

}  // namespace Corvanta::Diagrams::Layers
