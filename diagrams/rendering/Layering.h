#pragma once
// Z layering and grid snapping, shared by every node class.
//
// A node at Z level L draws its parts at Z index L * 10 + layer, so that all
// parts of a higher level lie above those of a lower one, and within a level
// the outline lies below its selection handles.
#include <cstdint>

#include "diagrams/rendering/InputSource.h"

namespace Corvanta::Diagrams::Controls {

// The layers within one level, in this order (index 0 to 7).
enum class RenderingZOrder : std::uint8_t {
    BasicZOrder,
    BasicZOrder2,
    BasicZOrder3,
    BasicZOrder4,
    ForegroundZOrder,
    ForegroundZOrder2,
    SelectionZOrder,
    SelectionZOrder2,
};

namespace RenderingZOrderModule {
// level * 10 + the index of order: ZIndex(2, SelectionZOrder) is 26.
constexpr int ZIndex(int level, RenderingZOrder order) {
    return level * 10 + static_cast<int>(order);
}
}  // namespace RenderingZOrderModule

// The 5-unit grid.
namespace Stepper {
// Round(x / 5) * 5, halves to the even neighbour (12.5 gives 10, 17.5
// gives 20).  A result of zero is always +0, never -0, so that snapped
// coordinates read "0" in files and texts.
double StepDiscrete(double x) noexcept;
// x unchanged while Alt is held during e, else StepDiscrete(x).
double Step(double x, const PointerEvent& e) noexcept;
}  // namespace Stepper

}  // namespace Corvanta::Diagrams::Controls
