#pragma once
// Text measuring for layout (labels, page numbers): the size a text takes
// with unbounded room.  The measuring itself belongs to the toolkit, so it
// goes through an ITextMeasurer that the application installs
// (diagrams/canvas: QtTextMeasurer); tests install their own.
#include <memory>
#include <string_view>

#include "basis/base/Event.h"
#include "diagrams/rendering/Canvas.h"

namespace Corvanta::Diagrams::Controls {

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Width: the widest line; height: all lines ('\n' separates them).
    virtual Size Measure(std::string_view text, const Font& font) const = 0;
};

namespace Measure {
// Makes measurer the one find uses, until the subscription is disposed
// (then the one installed before is used again).  UI thread only.
Base::Subscription Install(std::shared_ptr<const ITextMeasurer> measurer);
// The size of text in the default Font; InvalidOperationException when no
// measurer is installed.
Size find(std::string_view text);
Size find(std::string_view text, const Font& font);
}  // namespace Measure

}  // namespace Corvanta::Diagrams::Controls
