/*
 * Keeps the curve's properties and ties each to a member number. A setter hands its field, the new
 * value and that number to the inherited Assign, and the logging class maps the same number to an
 * action type built from the property's getter and setter.
 */
#pragma once
// The look of a connector drawn as a curve: its bend (Alpha: x along the
// line from source to target, y across it in units of its length), line
// weight, colour, dash, head and the delayed mark.
#include <cstdint>
#include <memory>

#include "controls/layers/LayerChange.h"
#include "diagrams/geometric/BasisGeometry.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Layers {

// A new member needs a field with getter and setter, a line in initialising, copying, writing and
// reading, and a case in CurveLayerLogging::Capture. The fixed underlying type lets a value
// outside the list exist, and Capture passes such a value to Unknown.
enum class CurveLayerMember : std::int32_t {
    Alpha = 0,
    Weight = 1,
    Color = 2,
    Style = 3,
    Head = 4,
    IsDelayed = 5,
};

class CurveLayer : public MemberLayer<CurveLayer, CurveLayerMember> {
public:
    using CurveLayerListener = Listener;

    // The middle of the line with no sideways bend: from (0, 0) to (100, 0) it is the point (50,
    // 0), while (0.5, 0.2) would lie 20 units off the line.
    static Utils::PointD DefaultAlpha() noexcept { return {0.5, 0}; }
    // One shared colour per class: black here.
    virtual const Primitives::ColorPtr& DefaultColor() const;

    Utils::PointD Alpha() const noexcept { return alpha_; }
    void SetAlpha(Utils::PointD value) { Assign(alpha_, value, CurveLayerMember::Alpha); }
    std::int32_t Weight() const noexcept { return weight_; }
    void SetWeight(std::int32_t value) { Assign(weight_, value, CurveLayerMember::Weight); }
    const Primitives::ColorPtr& Color() const noexcept { return color_; }
    // Taken by value and moved on, so a caller's temporary pointer is passed along without a copy.
    void SetColor(Primitives::ColorPtr value) { Assign(color_, std::move(value), CurveLayerMember::Color); }
    const Primitives::DashStylePtr& Style() const noexcept { return style_; }
    void SetStyle(Primitives::DashStylePtr value) { Assign(style_, std::move(value), CurveLayerMember::Style); }
    bool Head() const noexcept { return head_; }
    void SetHead(bool value) { Assign(head_, value, CurveLayerMember::Head); }
    bool IsDelayed() const noexcept { return delayed_; }
    void SetIsDelayed(bool value) { Assign(delayed_, value, CurveLayerMember::IsDelayed); }

    ChangeEvent& CurveLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& CurveLayerChanged() noexcept { return ChangedEvent(); }
    void OnCurveLayerChanging(CurveLayerMember m) { OnChanging(m); }
    void OnCurveLayerChanged(CurveLayerMember m) { OnChanged(m); }

    void UnsafeInitContents() override;
    void UnsafeCopyContents(const ILayer& source) override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<LayerLogging> CreateLogger() override;

private:
    Utils::PointD alpha_ = DefaultAlpha();
    std::int32_t weight_ = 1;
    // No initialiser here: during construction the virtual DefaultColor() would not reach a
    // derived class's override. The colour and dash are filled by UnsafeInitContents, copying,
    // loading or a setter.
    Primitives::ColorPtr color_;
    Primitives::DashStylePtr style_;
    bool head_ = true;
    bool delayed_ = false;
};

// Alpha alone asks for ChangeMerge::Always; the other properties take the template's default
// merging.
class CurveLayerLogging : public MemberLogging<CurveLayerMember> {
public:
    explicit CurveLayerLogging(CurveLayer& layer)
        : MemberLogging(layer, "Invalid curve layer member: ") {}

    using AlphaChanging = PropertyChange<CurveLayer, Utils::PointD, &CurveLayer::Alpha,
                                         &CurveLayer::SetAlpha, ChangeMerge::Always>;
    using WeightChanging =
        PropertyChange<CurveLayer, std::int32_t, &CurveLayer::Weight, &CurveLayer::SetWeight>;
    using ColorChanging = PropertyChange<CurveLayer, Primitives::ColorPtr, &CurveLayer::Color,
                                         &CurveLayer::SetColor>;
    using StyleChanging = PropertyChange<CurveLayer, Primitives::DashStylePtr, &CurveLayer::Style,
                                         &CurveLayer::SetStyle>;
    using HeadChanging =
        PropertyChange<CurveLayer, bool, &CurveLayer::Head, &CurveLayer::SetHead>;
    using DelayedChanging =
        PropertyChange<CurveLayer, bool, &CurveLayer::IsDelayed, &CurveLayer::SetIsDelayed>;

protected:
    std::shared_ptr<Actions::IAction> Capture(CurveLayerMember member, bool isNew) override;
};

using CurveLayerBuilder = LayerBuilderOf<CurveLayer>;

}  // namespace Corvanta::Diagrams::Layers
