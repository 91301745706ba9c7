/*
 * Turns a display-list font into a QFont.
 */
#include "diagrams/canvas/QtConversions.h"

#include <algorithm>
#include <cmath>

#include "basis/base/Convert.h"

namespace Corvanta::Diagrams::Controls {

QFont ToQFont(const Font& font) {
    QFont f;
    if (!font.Family.empty()) f.setFamily(ToQString(font.Family));
    f.setPixelSize(std::max(1, Base::ToInt32Saturating(std::nearbyint(font.Size))));
    // A positive Weight wins over Bold and is clamped to Qt's range, so 1200 becomes 1000; zero or
    // less falls back to Bold.
    if (font.Weight > 0)
        f.setWeight(static_cast<QFont::Weight>(std::clamp(font.Weight, 1, 1000)));
    else
        f.setBold(font.Bold);
    f.setItalic(font.Italic);
    return f;
}

}  // namespace Corvanta::Diagrams::Controls
