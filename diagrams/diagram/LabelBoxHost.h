#pragma once
// The in-place text box in which a user edits a node's label, seen from the
// node's side (no toolkit).  A panel that can show such a box offers an
// ILabelBoxHost; the node asks it for a box with plain values and gets a
// handle.  Dropping the handle removes the box; the callbacks are not
// called any more from that moment.
//
// Positions and sizes are diagram units: the host places the box through
// the panel's transform and sizes its font in pixels of the diagram, so the
// box covers the text it replaces at any zoom.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "diagrams/geometric/Geometric.h"

namespace Corvanta::Diagrams::Controls {

// How the lines of the text align against each other.
enum class LabelTextAlignment : std::uint8_t { Left, Center, Right };

struct LabelBoxRequest {
    // Left, top and the size the text needs, in diagram units.
    Geometric::Rect Bounds;
    std::string Text;
    std::string FontFamily;
    double FontPixelSize = 13;
    LabelTextAlignment Alignment = LabelTextAlignment::Center;
    // The text as typed, after every change.
    std::function<void(const std::string&)> TextChanged;
    // Enter without Ctrl, or the box lost the focus: the text as it stands.
    std::function<void(const std::string&)> Apply;
    // Escape.
    std::function<void()> Cancel;
};

class ILabelBox {
public:
    virtual ~ILabelBox() = default;
    virtual std::string Text() const = 0;
    // Replaces the text, selects all of it and takes the keyboard focus.
    virtual void SetText(const std::string& text) = 0;
    virtual void Place(const Geometric::Rect& bounds) = 0;
    virtual bool IsVisible() const = 0;
};

class ILabelBoxHost {
public:
    virtual ~ILabelBoxHost() = default;
    // A shown box holding the request's text, all of it selected, with the
    // keyboard focus.
    virtual std::unique_ptr<ILabelBox> OpenLabelBox(LabelBoxRequest request) = 0;
};

}  // namespace Corvanta::Diagrams::Controls
