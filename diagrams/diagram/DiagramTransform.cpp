#include "diagrams/diagram/DiagramTransform.h"

namespace Corvanta::Diagrams::Controls {

DiagramTransform DiagramTransform::ScaleUp() const noexcept {
    // From below 0.3 the first step up is 0.3; 4 and above give 6.
    double next = ZoomSteps.back();
    for (std::size_t i = 1; i + 1 < ZoomSteps.size(); ++i)
        if (Scale < ZoomSteps[i]) {
            next = ZoomSteps[i];
            break;
        }
    if (next == Scale) return *this;
    return {next, Offset};
}

DiagramTransform DiagramTransform::ScaleDown() const noexcept {
    // Above 4 the first step down is 4; 0.3 and below give 0.25.
    double next = ZoomSteps.front();
    for (std::size_t i = ZoomSteps.size() - 1; i-- > 1;)
        if (Scale > ZoomSteps[i]) {
            next = ZoomSteps[i];
            break;
        }
    if (next == Scale) return *this;
    return {next, Offset};
}

}  // namespace Corvanta::Diagrams::Controls
