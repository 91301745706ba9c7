#pragma once
// What a renderer shows in its panel, as plain data: titles and other text
// blocks, images as PNG bytes, read-only text boxes and grids of text.  The
// renderers make it on pool threads; a panel posts it to the user-interface
// thread, where what shows it lays it out.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Simulation::Zelmora::Experiments::Presentation {

// Margins in device-independent pixels.
struct Thickness {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    bool operator==(const Thickness&) const = default;
};

// The weights of the text of the presentation, by their numeric values.
enum class FontWeight : std::int32_t { Normal = 400, Medium = 500, Bold = 700 };

// Stretch: the control fills the width (or height) it is given.
enum class HAlignment : std::int32_t { Stretch, Left, Center, Right };
enum class VAlignment : std::int32_t { Stretch, Top, Center, Bottom };

struct TextBlock {
    std::string Text;
    FontWeight Weight = FontWeight::Normal;
    HAlignment HorizontalAlignment = HAlignment::Stretch;
    Thickness Margin;

    bool operator==(const TextBlock&) const = default;
};

// An image of Width by Height device-independent pixels showing a PNG.
struct ImageView {
    std::shared_ptr<const std::vector<std::uint8_t>> Png;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    HAlignment HorizontalAlignment = HAlignment::Stretch;
    Thickness Margin;

    bool operator==(const ImageView&) const = default;
};

struct ReadOnlyTextBox {
    std::string Text;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    HAlignment HorizontalAlignment = HAlignment::Stretch;
    Thickness Margin;

    bool operator==(const ReadOnlyTextBox&) const = default;
};

// A text block in a cell of a grid, spanning one or more columns.
struct GridCell {
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    std::int32_t ColumnSpan = 1;
    TextBlock Content;

    bool operator==(const GridCell&) const = default;
};

// Rows of equal height and columns of equal width.
struct Grid {
    std::int32_t RowCount = 0;
    std::int32_t ColumnCount = 0;
    // The width in device-independent pixels; 0 leaves it to the layout.
    std::int32_t Width = 0;
    HAlignment HorizontalAlignment = HAlignment::Stretch;
    VAlignment VerticalAlignment = VAlignment::Stretch;
    Thickness Margin;
    std::vector<GridCell> Cells;

    bool operator==(const Grid&) const = default;
};

using PanelControl = std::variant<TextBlock, ImageView, ReadOnlyTextBox, Grid>;

// The children of a panel, top to bottom.
using PanelContent = std::vector<PanelControl>;

// The user-interface panel given to a provider.  Post returns at once; the
// panel replaces all its children by the content later, on the
// user-interface thread.  It is called from pool threads.
class IResultPanel {
public:
    virtual ~IResultPanel() = default;
    virtual void Post(PanelContent content) = 0;
};

using ResultPanelPtr = std::shared_ptr<IResultPanel>;

}  // namespace Simulation::Zelmora::Experiments::Presentation
