/*
 * Measures text with the metrics of the font ToQFont builds; flags of 0 let newlines start new
 * lines.
 */
#include "diagrams/canvas/QtTextMeasurer.h"

#include <QFontMetricsF>
#include <QSizeF>

#include "diagrams/canvas/QtConversions.h"

namespace Corvanta::Diagrams::Controls {

Size QtTextMeasurer::Measure(std::string_view text, const Font& font) const {
    QFontMetricsF metrics(ToQFont(font));
    QSizeF s = metrics.size(0, ToQString(text));
    return {s.width(), s.height()};
}

}  // namespace Corvanta::Diagrams::Controls
