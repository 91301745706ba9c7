#pragma once
// The panel's pointer in the coordinates of its DiagramContent (diagram
// units): the panel's InputSource reports view pixels, while the drag
// renderers draw into the content and take their positions from the
// source they are given.  The mapped source relays presses, moves,
// releases, keys and the loss of the capture, and passes its capture on to
// the panel's source.
#include <memory>
#include <vector>

#include "diagrams/diagram/DiagramPanelModel.h"

namespace Corvanta::Diagrams::Controls {

class ContentPointer {
public:
    explicit ContentPointer(IDiagramPanel& panel);
    ContentPointer(const ContentPointer&) = delete;
    ContentPointer& operator=(const ContentPointer&) = delete;
    // Ends what still listens to it: a gesture under way is dropped.
    ~ContentPointer();

    const std::shared_ptr<InputSource>& Source() const noexcept { return mapped_; }
    // A record of the panel's source, mapped.
    PointerEvent Map(const PointerEvent& e) const;

private:
    IDiagramPanel* panel_;
    std::shared_ptr<InputSource> mapped_ = std::make_shared<InputSource>();
    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::Diagrams::Controls
