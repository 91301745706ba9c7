#pragma once
// The display list's values as Qt values, shared by the painter and the
// text measurer so that a measured text is the painted one.
#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

#include "diagrams/rendering/Canvas.h"

namespace Corvanta::Diagrams::Controls {

inline QColor ToQColor(UiColor c) { return QColor(c.R, c.G, c.B, c.A); }

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The size is in diagram pixels (setPixelSize, at least 1, halves to even);
// an empty family keeps the application's default.
QFont ToQFont(const Font& font);

}  // namespace Corvanta::Diagrams::Controls
