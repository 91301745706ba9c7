/*
 * Supplies the default text and colour of the three label layers; each value is a function-local
 * static, so the returned references outlive the layers that read them.
 */
#include "controls/sfm/SfmLayers.h"

namespace Corvanta::SFM {

namespace {

// The fourth component is fixed at 1.0, so callers choose only red, green and blue: NewColor(1, 0,
// 0) is the polarity's red.
Primitives::ColorPtr NewColor(double r, double g, double b) {
    return std::make_shared<const Primitives::Color>(r, g, b, 1.0);
}

}  // namespace

const std::string& NameLabelLayer::DefaultText() const {
    static const std::string text = "Variable";
    return text;
}

const Primitives::ColorPtr& NameLabelLayer::DefaultColor() const {
    static const Primitives::ColorPtr color = NewColor(0, 0, 1);
    return color;
}

const std::string& PolarityLabelLayer::DefaultText() const {
    static const std::string text = "+/-";
    return text;
}

const Primitives::ColorPtr& PolarityLabelLayer::DefaultColor() const {
    static const Primitives::ColorPtr color = NewColor(1, 0, 0);
    return color;
}

const std::string& ReferenceLabelLayer::DefaultText() const {
    static const std::string text = "Reference";
    return text;
}

const Primitives::ColorPtr& ReferenceLabelLayer::DefaultColor() const {
    static const Primitives::ColorPtr color = NewColor(0, 0, 1);
    return color;
}

}  // namespace Corvanta::SFM
