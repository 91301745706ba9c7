#pragma once
// What a chart shows, drawn into the diagram's display list.  A posted
// PanelContent is laid out once, in diagram units, as a white stack of text
// blocks, images, text boxes and grids from the top, in the application's
// font with the style's margins, spacing and bars, and becomes shapes in a
// canvas of the diagram's content.  The zoom of the content canvas then
// scales all of it, texts drawn at the target scale, and the canvas stands
// in the Z order of the nodes.
//
// The host area and each text box are ScrollBoxes: a canvas clipped to the
// box, with the content moved by the scroll offset and clipped to the
// viewport, and the bars it needs beside it.  The bars depend only on the
// box and its content, never on the zoom.  Images are decoded once per post.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagrams/rendering/Canvas.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"

namespace Corvanta::Diagrams::Controls {
class QtPicture;
}

namespace Corvanta::ChartView {

namespace Controls = Diagrams::Controls;
namespace Geometric = Diagrams::Geometric;

// How a chart's content looks at zoom 1, in diagram units.
struct ContentLook {
    Controls::Font Font;                                                // of normal weight
    Simulation::Zelmora::Experiments::Presentation::Thickness Margins;  // around the stack
    double Spacing = 6;  // between two controls of the stack
    double Bar = 14;     // a scroll bar's width
    double Frame = 2;    // a text box's frame
    double Line = 16;    // a text box's line

    // The application's font and style; needs the QApplication.
    static ContentLook FromStyle();
};

class ScrollBox {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Part {
        None,
        Viewport,
        HorizontalTrack,
        HorizontalThumb,
        VerticalTrack,
        VerticalThumb
    };

    explicit ScrollBox(Controls::UiColor background);

    // Placed by its owner in its own parent.
    const std::shared_ptr<Controls::Canvas>& Frame() const noexcept { return frame_; }
    // Holds what scrolls, in content coordinates.
    Controls::Canvas& Content() const noexcept { return *content_; }

    // Sets the box size and the content's least width and height; bars of
    // `bar` units come where the content does not fit.  Returns the width
    // to lay the content out at: the viewport's, or more when it does not fit.
    double Arrange(Geometric::Size box, double minContentWidth, double contentHeight, double bar);

    Geometric::Size BoxSize() const noexcept { return box_; }
    // The visible part of the content, in the frame's coordinates at (0, 0).
    Geometric::Size Viewport() const noexcept { return viewport_; }
    Geometric::Point Offset() const noexcept { return offset_; }
    Geometric::Point MaxOffset() const noexcept;
    bool HasBar(Axis axis) const noexcept {
        return axis == Axis::Vertical ? vertical_ : horizontal_;
    }

    // Moves the content within its limits; false when it did not move.
    bool ScrollBy(double dx, double dy);
    bool ScrollTo(Geometric::Point offset);

    // What lies at a point of the frame.
    Part PartAt(Geometric::Point p) const noexcept;
    // The thumb along the axis: its start and length on its track.
    double ThumbStart(Axis axis) const noexcept;
    double ThumbLength(Axis axis) const noexcept;
    // The offset along the axis for a thumb moved by `delta` from where it
    // was at `startOffset`.
    double OffsetForThumb(Axis axis, double startOffset, double delta) const noexcept;

private:
    void Place();

    std::shared_ptr<Controls::Canvas> frame_, content_;
    std::shared_ptr<Controls::RectangleShape> background_, verticalTrack_, verticalThumb_,
        horizontalTrack_, horizontalThumb_, corner_;
    Geometric::Size box_, content_size_, viewport_;
    Geometric::Point offset_;
    double bar_ = 0;
    bool vertical_ = false, horizontal_ = false;
};

// The drawing of one chart host: the white scrolling area and what was
// last posted into it.  Its look is read from the style when it is made
// (ContentLook::FromStyle), so make it with the QApplication in place.
class ChartDrawing {
public:
    ChartDrawing();

    const ContentLook& Look() const noexcept { return look_; }

    // The host area's frame; the host places it.
    const std::shared_ptr<Controls::Canvas>& Frame() const noexcept { return area_.Frame(); }
    ScrollBox& Area() noexcept { return area_; }
    const ScrollBox& Area() const noexcept { return area_; }

    // Replaces what is shown; offsets start at the top left.
    void Show(Simulation::Zelmora::Experiments::Presentation::PanelContent content);
    // Lays the content out again for a box of another size, keeping the offsets.
    void Resize(Geometric::Size size);
    Geometric::Size Size() const noexcept { return size_; }

    // What is shown, for a look from outside (tests, the smoke test): the
    // texts in order (a text box's as its chunks of lines) and the images.
    std::vector<std::string> Texts() const;
    std::vector<std::shared_ptr<const Controls::Picture>> Pictures() const;

    // The text box at a point of the frame (under the host's viewport), or null.
    ScrollBox* TextBoxAt(Geometric::Point p);
    std::size_t TextBoxCount() const noexcept { return boxes_.size(); }
    ScrollBox& TextBox(std::size_t i) { return *boxes_.at(i).box; }
    // The distance one wheel line scrolls the host area and a text box.
    static constexpr double AreaLine = 20;
    double TextLine() const noexcept { return look_.Line; }

private:
    struct PlacedBox {
        std::unique_ptr<ScrollBox> box;
        Geometric::Rect at;  // in the area's content coordinates
    };
    using PictureMap = std::unordered_map<const std::vector<std::uint8_t>*,
                                          std::shared_ptr<const Controls::QtPicture>>;
    // Measures and places each kind of control.
    class Stack;
    void Layout();

    ContentLook look_;
    ScrollBox area_;
    Simulation::Zelmora::Experiments::Presentation::PanelContent content_;
    PictureMap pictures_;
    std::vector<PlacedBox> boxes_;
    Geometric::Size size_;
};

}  // namespace Corvanta::ChartView
