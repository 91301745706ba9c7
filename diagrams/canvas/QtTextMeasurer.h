#pragma once
// Text measuring with Qt's font metrics; the application installs it with
// Measure::Install.  Needs a QGuiApplication (the font database).
#include "diagrams/rendering/TextMeasure.h"

namespace Corvanta::Diagrams::Controls {

class QtTextMeasurer final : public ITextMeasurer {
public:
    // The extent of the lines with unbounded room ('\n' breaks lines).
    Size Measure(std::string_view text, const Font& font) const override;
};

}  // namespace Corvanta::Diagrams::Controls
