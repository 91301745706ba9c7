/*
 * Declares a layer in which each property is a field, a getter and a setter that passes the field,
 * the new value and its ShapeLayerMember to Assign. That enum value is what links a property to
 * its change events and to the undo record that the logger creates for it. Initialising, copying
 * and reading set the fields directly instead of going through the setters. Node kinds vary the
 * look through the virtual defaults, which serve both as starting values and as the measure of
 * what is written.
 */
#pragma once
// The outline of a node drawn as a rectangle or an ellipse: its shape
// type, its border (shown or not, weight, colour, dash) and its fill (shown
// or not, colour, hatch).  The node kinds give their look by overriding the
// defaults; each colour or style default is one shared object per class,
// since the layer tells a default from an equal value by identity.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "controls/layers/LayerChange.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Layers {

// Files hold neither these names nor these numbers but texts of their own, "Rectangular" and
// "Circular". A further shape needs an entry in both pairs of texts and in the check of
// FromShapeTypeToString.
enum class ShapeType : std::int32_t { Rectangle = 0, Ellipsis = 1 };

// The display texts of the shape type where the UI edits it: "Rectangle"
// and "Ellipsis"; any other text or value: ArgumentException "Invalid shape
// type: " followed by it.
namespace ShapeTypeConverter {
// Exact and case-sensitive; the file's texts are not accepted.
ShapeType FromStringToShapeType(std::string_view text);
// The result can be passed to FromStringToShapeType and gives the same value again.
std::string FromShapeTypeToString(ShapeType type);
}  // namespace ShapeTypeConverter

// A new member needs a case in ShapeLayerLogging::Capture, and its field has to be added to
// initialising, copying, writing and reading.
enum class ShapeLayerMember : std::int32_t {
    ShapeType = 0,
    IsBordered = 1,
    BorderColor = 2,
    BorderWeight = 3,
    BorderStyle = 4,
    IsFilled = 5,
    FillColor = 6,
    FillStyle = 7,
};

class ShapeLayer : public MemberLayer<ShapeLayer, ShapeLayerMember> {
public:
    using ShapeLayerListener = Listener;

    // In this class the getter ShapeType hides the enum of that name, so the type is spelled
    // Layers::ShapeType. Before a :: the lookup passes over functions, so ShapeType::Rectangle
    // still finds the enum.
    virtual Layers::ShapeType DefaultShapeType() const { return ShapeType::Rectangle; }
    // With the defaults given here a node has neither border nor fill; a kind that shows one from
    // the start overrides this or IsDefaultFilled.
    virtual bool IsDefaultBordered() const { return false; }
    virtual std::int32_t DefaultBorderWeight() const { return 1; }
    // Returns a reference to the pointer, so an override needs a pointer that outlives the call,
    // not a temporary.
    virtual const Primitives::ColorPtr& DefaultBorderColor() const;
    virtual const Primitives::DashStylePtr& DefaultBorderStyle() const;
    virtual bool IsDefaultFilled() const { return false; }
    // There is no matching default for the fill style: initialising and writing both name Solid,
    // and the two have to agree.
    virtual const Primitives::ColorPtr& DefaultFillColor() const;

    Layers::ShapeType ShapeType() const noexcept { return shapeType_; }
    void SetShapeType(Layers::ShapeType v) { Assign(shapeType_, v, ShapeLayerMember::ShapeType); }
    bool IsBordered() const noexcept { return bordered_; }
    void SetIsBordered(bool v) { Assign(bordered_, v, ShapeLayerMember::IsBordered); }
    const Primitives::ColorPtr& BorderColor() const noexcept { return borderColor_; }
    // A new object equal to the default colour is still written to the file, so pass the default
    // object itself to return to the default.
    void SetBorderColor(Primitives::ColorPtr v) {
        Assign(borderColor_, std::move(v), ShapeLayerMember::BorderColor);
    }
    std::int32_t BorderWeight() const noexcept { return borderWeight_; }
    void SetBorderWeight(std::int32_t v) { Assign(borderWeight_, v, ShapeLayerMember::BorderWeight); }
    const Primitives::DashStylePtr& BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(Primitives::DashStylePtr v) {
        Assign(borderStyle_, std::move(v), ShapeLayerMember::BorderStyle);
    }
    bool IsFilled() const noexcept { return filled_; }
    void SetIsFilled(bool v) { Assign(filled_, v, ShapeLayerMember::IsFilled); }
    const Primitives::ColorPtr& FillColor() const noexcept { return fillColor_; }
    void SetFillColor(Primitives::ColorPtr v) {
        Assign(fillColor_, std::move(v), ShapeLayerMember::FillColor);
    }
    const Primitives::HatchStylePtr& FillStyle() const noexcept { return fillStyle_; }
    void SetFillStyle(Primitives::HatchStylePtr v) {
        Assign(fillStyle_, std::move(v), ShapeLayerMember::FillStyle);
    }

    // The same event objects as those of the base class, under this layer's name.
    ChangeEvent& ShapeLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& ShapeLayerChanged() noexcept { return ChangedEvent(); }
    void OnShapeLayerChanging(ShapeLayerMember m) { OnChanging(m); }
    void OnShapeLayerChanged(ShapeLayerMember m) { OnChanged(m); }

    // Has to run before reading, which changes only what the input names.
    void UnsafeInitContents() override;
    void UnsafeCopyContents(const ILayer& source) override;
    // One of "shape", "border", "fill" per call.
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    // Writes nothing at all for a layer whose values are all defaults.
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<LayerLogging> CreateLogger() override;

private:
    // These initial values repeat the defaults of this class and do not follow overrides; a
    // derived class gets its own only through UnsafeInitContents.
    Layers::ShapeType shapeType_ = ShapeType::Rectangle;
    bool bordered_ = false;
    Primitives::ColorPtr borderColor_;
    std::int32_t borderWeight_ = 1;
    Primitives::DashStylePtr borderStyle_;
    bool filled_ = false;
    Primitives::ColorPtr fillColor_;
    Primitives::HatchStylePtr fillStyle_;
};

// Each alias binds one getter and its setter at compile time. Two properties of the same type
// could be crossed without a compile error, so check both names when adding one.
class ShapeLayerLogging : public MemberLogging<ShapeLayerMember> {
public:
    explicit ShapeLayerLogging(ShapeLayer& layer)
        : MemberLogging(layer, "Invalid shape layer member: ") {}

    using ShapeTypeChanging = PropertyChange<ShapeLayer, ShapeType, &ShapeLayer::ShapeType,
                                             &ShapeLayer::SetShapeType>;
    using BorderedChanging =
        PropertyChange<ShapeLayer, bool, &ShapeLayer::IsBordered, &ShapeLayer::SetIsBordered>;
    using BorderWeightChanging = PropertyChange<ShapeLayer, std::int32_t, &ShapeLayer::BorderWeight,
                                                &ShapeLayer::SetBorderWeight>;
    using BorderColorChanging = PropertyChange<ShapeLayer, Primitives::ColorPtr,
                                               &ShapeLayer::BorderColor, &ShapeLayer::SetBorderColor>;
    using BorderStyleChanging = PropertyChange<ShapeLayer, Primitives::DashStylePtr,
                                               &ShapeLayer::BorderStyle, &ShapeLayer::SetBorderStyle>;
    using FilledChanging =
        PropertyChange<ShapeLayer, bool, &ShapeLayer::IsFilled, &ShapeLayer::SetIsFilled>;
    using FillColorChanging = PropertyChange<ShapeLayer, Primitives::ColorPtr,
                                             &ShapeLayer::FillColor, &ShapeLayer::SetFillColor>;
    using FillStyleChanging = PropertyChange<ShapeLayer, Primitives::HatchStylePtr,
                                             &ShapeLayer::FillStyle, &ShapeLayer::SetFillStyle>;

protected:
    // The aliases above are not in the order of the enum; the switch in this method alone matches
    // a member to its record.
    std::shared_ptr<Actions::IAction> Capture(ShapeLayerMember member, bool isNew) override;
};

using ShapeLayerBuilder = LayerBuilderOf<ShapeLayer>;

}  // namespace Corvanta::Diagrams::Layers
