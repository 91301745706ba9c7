#pragma once
// What a renderer shows in its panel, as plain data made on any thread: the
// panel's children in order, each a text block, an image, a read-only text
// box or a grid of further children.  Only the widget layer on the
// user-interface thread turns it into controls.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Simulation::Zelmora::Experiments::Presentation {

enum class HorizontalAlignment { Stretch, Left, Center, Right };
enum class VerticalAlignment { Stretch, Top, Center, Bottom };

// Room kept free around an element, in device-independent pixels.
struct Thickness {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const Thickness&) const = default;
};

namespace FontWeights {
inline constexpr int Normal = 400;
inline constexpr int Medium = 500;
inline constexpr int Bold = 700;
}  // namespace FontWeights

struct TextBlock {
    std::string Text;
    int FontWeight = FontWeights::Normal;
    Presentation::HorizontalAlignment HorizontalAlignment = HorizontalAlignment::Stretch;
    Thickness Margin;
};

// A bitmap given by the bytes of its PNG image, shown at Width by Height.
struct Image {
    std::vector<unsigned char> Png;
    int Width = 0;
    int Height = 0;
    Presentation::HorizontalAlignment HorizontalAlignment = HorizontalAlignment::Stretch;
    Thickness Margin;
};

// A read-only box of text that the user can select and copy; 0 for a size
// means the size the layout gives.
struct TextBox {
    std::string Text;
    int Width = 0;
    int Height = 0;
    Presentation::HorizontalAlignment HorizontalAlignment = HorizontalAlignment::Stretch;
    Thickness Margin;
};

// The height of a grid row or the width of a column: as much as its content
// needs, a fixed number of pixels, or a share of the room left over.
struct GridLength {
    enum class Kind { Auto, Pixel, Star };
    Kind Unit = Kind::Auto;
    double Value = 1;

    static GridLength AutoLength() { return {Kind::Auto, 1}; }
    static GridLength Pixels(double value) { return {Kind::Pixel, value}; }
    static GridLength Stars(double value = 1) { return {Kind::Star, value}; }

    bool operator==(const GridLength&) const = default;
};

struct GridChild;

// Children placed in cells; a grid without row or column definitions has
// one row or one column.
struct Grid {
    std::vector<GridLength> RowDefinitions;
    std::vector<GridLength> ColumnDefinitions;
    std::vector<GridChild> Children;
    Presentation::HorizontalAlignment HorizontalAlignment = HorizontalAlignment::Stretch;
    Thickness Margin;
};

using PanelElement = std::variant<TextBlock, Image, TextBox, Grid>;

struct GridChild {
    int Row = 0;
    int Column = 0;
    PanelElement Element;
    Presentation::VerticalAlignment VerticalAlignment = VerticalAlignment::Stretch;
};

// The whole content of a panel: its children from top to bottom.
struct PanelArrangement {
    std::vector<PanelElement> Children;
};

// Where a renderer hands its arrangement: the implementation replaces the
// children of its panel on the user-interface thread, later, without the
// caller waiting.  Post may be called from any thread.
class IPanelPoster {
public:
    virtual ~IPanelPoster() = default;
    virtual void Post(PanelArrangement arrangement) = 0;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
