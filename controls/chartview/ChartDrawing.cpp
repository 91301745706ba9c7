/*
 * Lays out the controls of a result panel as one scrollable column of shapes and keeps the scroll
 * state. Show takes new content, decodes its pictures and calls Layout, which Resize also does for
 * a new size. Layout measures the controls through a Stack, gives the totals to the outer
 * ScrollBox, and then draws each control into the width that comes back. Text boxes are
 * ScrollBoxes of their own inside the outer content; they are rebuilt by each layout, and their
 * offsets are carried over by position.
 */
#include "controls/chartview/ChartDrawing.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "diagrams/canvas/QtConversions.h"
#include "diagrams/canvas/QtPicture.h"

namespace Corvanta::ChartView {

namespace Presentation = Simulation::Zelmora::Experiments::Presentation;
using Geometric::Point;
using Geometric::Rect;

namespace {

const Controls::UiColor Black = Controls::UiColor::FromArgb(0xFF, 0, 0, 0);
const Controls::UiColor White = Controls::UiColor::FromArgb(0xFF, 0xFF, 0xFF, 0xFF);
const Controls::UiColor Track = Controls::UiColor::FromArgb(0xFF, 0xF0, 0xF0, 0xF0);
const Controls::UiColor Thumb = Controls::UiColor::FromArgb(0xFF, 0xC4, 0xC4, 0xC4);
const Controls::UiColor Border = Controls::UiColor::FromArgb(0xFF, 0xA0, 0xA0, 0xA0);

// The thumb never gets shorter than this, so that it can still be taken.
constexpr double MinThumb = 16;
// What a text box without a height of its own takes, as a plain text edit does.
constexpr double DefaultTextBoxHeight = 192;
// The document margin of a plain text edit.
constexpr double DocumentMargin = 4;
// Lines per text shape of a text box: a long table is culled by chunks.
constexpr std::size_t LinesPerShape = 32;

double Pixels(double x) {
    // NaN and infinity become 0, so one bad margin cannot spread through the sums of the layout.
    // Halves round away from zero: 2.5 gives 3.
    return std::isfinite(x) ? std::round(x) : 0.0;
}

Presentation::Thickness Rounded(const Presentation::Thickness& t) {
    return {Pixels(t.Left), Pixels(t.Top), Pixels(t.Right), Pixels(t.Bottom)};
}

Controls::Font FontOf(const ContentLook& look, Presentation::FontWeight weight) {
    Controls::Font font = look.Font;
    // Weights outside 1 to 1000 are pulled to the nearer end, so 0 becomes 1.
    font.Weight = std::clamp(static_cast<int>(weight), 1, 1000);
    return font;
}

// The box inside a margin, never of a negative size.
Rect Inside(const Rect& box, const Presentation::Thickness& m) {
    // The corner moves by the full margin even when the size runs out: a box 10 wide with margins
    // of 8 on both sides gets width 0 at X + 8.
    return {box.X + m.Left, box.Y + m.Top, std::max(0.0, box.Width - m.Left - m.Right),
            std::max(0.0, box.Height - m.Top - m.Bottom)};
}

Geometric::Size TextSize(const Controls::Font& font, const std::string& text) {
    const QFontMetricsF metrics(Controls::ToQFont(font));
    // The huge rectangle keeps long text from being cut to a width, while line breaks in the text
    // still count. The height is at least that of the font, so an empty text takes up one line,
    // and rounding up leaves no fraction of a glyph outside the box.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop,
                                          Controls::ToQString(text));
    return {std::ceil(r.width()), std::ceil(std::max(r.height(), metrics.height()))};
}

std::shared_ptr<Controls::TextShape> Text(
    const std::string& text, const Controls::Font& font, const Rect& box,
    Controls::TextAlignment alignment = Controls::TextAlignment::Left) {
    auto shape = Controls::TextShape::Create(text, font, box);
    shape->SetFill(Black);
    shape->SetStroke(std::nullopt);
    shape->SetAlignment(alignment, Controls::TextVerticalAlignment::Center);
    return shape;
}

std::shared_ptr<Controls::RectangleShape> Filled(Controls::UiColor color) {
    auto shape = std::make_shared<Controls::RectangleShape>();
    shape->SetFill(color);
    shape->SetStroke(std::nullopt);
    return shape;
}

Controls::TextAlignment ToText(Presentation::HAlignment a) {
    switch (a) {
        case Presentation::HAlignment::Center:
            return Controls::TextAlignment::Center;
        case Presentation::HAlignment::Right:
            return Controls::TextAlignment::Right;
        case Presentation::HAlignment::Left:
        case Presentation::HAlignment::Stretch:
            break;
    }
    return Controls::TextAlignment::Left;
}

// Where an item of a width stands in a column of another, by its alignment.
double AlignedX(Presentation::HAlignment a, double x, double available, double width) {
    // Centring rounds down so that the item does not start on a half unit: with x 10, 100
    // available and a width of 35, the item starts at 10 + floor(32.5) = 42. Stretch starts at x
    // like Left, as the caller has already widened the item.
    switch (a) {
        case Presentation::HAlignment::Center:
            return x + std::floor((available - width) / 2);
        case Presentation::HAlignment::Right:
            return x + available - width;
        case Presentation::HAlignment::Left:
        case Presentation::HAlignment::Stretch:
            break;
    }
    return x;
}

// Splits at line feeds and drops a carriage return before one: "a\r\nb\n" gives "a", "b" and "".
// An empty text gives one empty line, so the result is never empty. The views point into `text`,
// which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
}

}  // namespace

// ---- ContentLook

ContentLook ContentLook::FromStyle() {
    ContentLook look;
    const QFont app = QApplication::font();
    look.Font.Family = app.family().toStdString();
    // QFont::pixelSize is -1 for a font set in points, so the size is taken from QFontInfo, which
    // reports the font in use.
    look.Font.Size = QFontInfo(app).pixelSize();
    look.Font.Weight = static_cast<int>(Presentation::FontWeight::Normal);
    look.Line = QFontMetricsF(Controls::ToQFont(look.Font)).lineSpacing();
    // The content of a scroll area is a child widget, which the style gives
    // the margins and spacing of a layout that is no window's.
    if (QStyle* style = QApplication::style()) {
        look.Margins = {static_cast<double>(style->pixelMetric(QStyle::PM_LayoutLeftMargin)),
                        static_cast<double>(style->pixelMetric(QStyle::PM_LayoutTopMargin)),
                        static_cast<double>(style->pixelMetric(QStyle::PM_LayoutRightMargin)),
                        static_cast<double>(style->pixelMetric(QStyle::PM_LayoutBottomMargin))};
        // A style may answer -1 when it has no single spacing for all widgets; the default of
        // `Spacing` then stays.
        if (const int spacing = style->pixelMetric(QStyle::PM_LayoutVerticalSpacing); spacing >= 0)
            look.Spacing = spacing;
        look.Bar = std::max(1, style->pixelMetric(QStyle::PM_ScrollBarExtent));
        look.Frame = std::max(0, style->pixelMetric(QStyle::PM_DefaultFrameWidth));
    }
    return look;
}

// ---- ScrollBox

ScrollBox::ScrollBox(Controls::UiColor background)
    : frame_(Controls::Canvas::Create()),
      content_(Controls::Canvas::Create()),
      background_(Filled(background)),
      verticalTrack_(Filled(Track)),
      verticalThumb_(Filled(Thumb)),
      horizontalTrack_(Filled(Track)),
      horizontalThumb_(Filled(Thumb)),
      corner_(Filled(Track)) {
    // The frame is filled from back to front: background, content, then the bars, with each track
    // ahead of its thumb.
    frame_->Add(background_);
    frame_->Add(content_);
    for (const auto& bar :
         {verticalTrack_, verticalThumb_, horizontalTrack_, horizontalThumb_, corner_})
        frame_->Add(bar);
    Place();
}

double ScrollBox::Arrange(Geometric::Size box, double minContentWidth, double contentHeight,
                          double bar) {
    box_ = {std::max(box.Width, 0.0), std::max(box.Height, 0.0)};
    bar_ = bar;
    // One bar takes room that can make the other necessary. For a box of 100 by 100, a bar of 10,
    // content 95 high and at least 120 wide, no vertical bar is needed at first. The horizontal
    // bar leaves 90 of height, 95 no longer fits, and both bars appear with a viewport of 90 by
    // 90. The opposite case needs no second look, as the width test already uses the narrowed
    // width.
    bool vertical = contentHeight > box_.Height;
    double width = box_.Width - (vertical ? bar : 0);
    bool horizontal = minContentWidth > width;
    if (horizontal && !vertical && contentHeight > box_.Height - bar) {
        vertical = true;
        width = box_.Width - bar;
    }
    vertical_ = vertical;
    horizontal_ = horizontal;
    viewport_ = {std::max(width, 0.0), std::max(box_.Height - (horizontal ? bar : 0), 0.0)};
    content_size_ = {std::max(viewport_.Width, minContentWidth), contentHeight};
    const Point max = MaxOffset();
    // Smaller content or a larger box can leave the old offset past the new end, so it is pulled
    // back before anything is placed.
    offset_ = {std::clamp(offset_.X, 0.0, max.X), std::clamp(offset_.Y, 0.0, max.Y)};
    Place();
    // The caller lays its content out in this width, which is the viewport's or, where that is
    // narrower, the content's least width.
    return content_size_.Width;
}

Point ScrollBox::MaxOffset() const noexcept {
    return {std::max(0.0, content_size_.Width - viewport_.Width),
            std::max(0.0, content_size_.Height - viewport_.Height)};
}

bool ScrollBox::ScrollTo(Point offset) {
    const Point max = MaxOffset();
    const Point to{std::clamp(std::isfinite(offset.X) ? offset.X : 0.0, 0.0, max.X),
                   std::clamp(std::isfinite(offset.Y) ? offset.Y : 0.0, 0.0, max.Y)};
    // Compared after clamping, so the result tells whether the content moved: scrolling down at
    // the very end returns false and places nothing.
    if (to == offset_) return false;
    offset_ = to;
    Place();
    return true;
}

bool ScrollBox::ScrollBy(double dx, double dy) {
    return ScrollTo({offset_.X + dx, offset_.Y + dy});
}

double ScrollBox::ThumbLength(Axis axis) const noexcept {
    const bool vertical = axis == Axis::Vertical;
    const double track = vertical ? viewport_.Height : viewport_.Width;
    const double seen = vertical ? viewport_.Height : viewport_.Width;
    const double all = vertical ? content_size_.Height : content_size_.Width;
    // Content without a height or width, or with NaN, gives a thumb as long as the track and
    // avoids a division by zero.
    if (!(all > 0)) return track;
    // The thumb covers the share of the content that is seen: a track of 200 over content of 1000
    // gives 40. Content of 10000 would give 4 and is raised to MinThumb, but a track of 10 limits
    // the thumb to 10.
    return std::min(track, std::max(MinThumb, track * seen / all));
}

double ScrollBox::ThumbStart(Axis axis) const noexcept {
    const bool vertical = axis == Axis::Vertical;
    const double track = vertical ? viewport_.Height : viewport_.Width;
    const double max = vertical ? MaxOffset().Y : MaxOffset().X;
    const double at = vertical ? offset_.Y : offset_.X;
    if (!(max > 0)) return 0;
    // The thumb travels the track less its own length, so it touches the end exactly at the
    // largest offset. With a track of 200, a thumb of 40 and a largest offset of 800, an offset of
    // 400 puts it at 160 * 400 / 800 = 80.
    return (track - ThumbLength(axis)) * at / max;
}

// The reverse of ThumbStart for a drag: `delta` is the way the thumb has moved since the offset
// was `startOffset`. With 160 units of room and a largest offset of 800, moving by 80 adds 400.
// The result can lie outside the range, and ScrollTo clamps it.
double ScrollBox::OffsetForThumb(Axis axis, double startOffset, double delta) const noexcept {
    const bool vertical = axis == Axis::Vertical;
    const double room = (vertical ? viewport_.Height : viewport_.Width) - ThumbLength(axis);
    const double max = vertical ? MaxOffset().Y : MaxOffset().X;
    // A thumb that fills its track has nowhere to go, so the offset stays as it was.
    if (!(room > 0)) return startOffset;
    return startOffset + delta * max / room;
}

ScrollBox::Part ScrollBox::PartAt(Point p) const noexcept {
    // The point is in the frame's coordinates, and right and bottom edges are outside. The negated
    // test also sends NaN to None.
    if (!(p.X >= 0 && p.Y >= 0 && p.X < box_.Width && p.Y < box_.Height)) return Part::None;
    if (p.X < viewport_.Width && p.Y < viewport_.Height) return Part::Viewport;
    if (vertical_ && p.X >= viewport_.Width && p.Y < viewport_.Height) {
        const double start = ThumbStart(Axis::Vertical);
        // The same functions place the drawn thumb, so what is hit along the track agrees with
        // what is seen. Across the bar the whole width counts, including the inset around the
        // thumb.
        return p.Y >= start && p.Y < start + ThumbLength(Axis::Vertical) ? Part::VerticalThumb
                                                                         : Part::VerticalTrack;
    }
    if (horizontal_ && p.Y >= viewport_.Height && p.X < viewport_.Width) {
        const double start = ThumbStart(Axis::Horizontal);
        return p.X >= start && p.X < start + ThumbLength(Axis::Horizontal) ? Part::HorizontalThumb
                                                                           : Part::HorizontalTrack;
    }
    return Part::None;  // the corner
}

// Brings the shapes in line with the current box, offset and bars. It has to run after each change
// to them, as Arrange and ScrollTo do.
void ScrollBox::Place() {
    frame_->SetClip(Rect{0, 0, box_.Width, box_.Height});
    background_->SetBox({0, 0, box_.Width, box_.Height});
    // The content keeps its coordinates; it moves by the offset, and its
    // clip moves back with it, so its children's cached bounds stay valid.
    content_->SetPlacement({-offset_.X, -offset_.Y});
    content_->SetClip(Rect{offset_.X, offset_.Y, viewport_.Width, viewport_.Height});
    // A bar wider than 6 shows a strip of track on both sides of the thumb: 16 leaves a thumb of
    // 12. A thinner bar gives the thumb its full width.
    const double inset = bar_ > 6 ? 2 : 0;
    if (vertical_) {
        verticalTrack_->SetBox({viewport_.Width, 0, bar_, viewport_.Height});
        verticalThumb_->SetBox({viewport_.Width + inset, ThumbStart(Axis::Vertical),
                                bar_ - 2 * inset, ThumbLength(Axis::Vertical)});
    } else {
        // The bars stay in the frame throughout; an empty box is what hides one that is not
        // needed.
        verticalTrack_->SetBox({});
        verticalThumb_->SetBox({});
    }
    if (horizontal_) {
        horizontalTrack_->SetBox({0, viewport_.Height, viewport_.Width, bar_});
        horizontalThumb_->SetBox({ThumbStart(Axis::Horizontal), viewport_.Height + inset,
                                  ThumbLength(Axis::Horizontal), bar_ - 2 * inset});
    } else {
        horizontalTrack_->SetBox({});
        horizontalThumb_->SetBox({});
    }
    corner_->SetBox(vertical_ && horizontal_ ? Rect{viewport_.Width, viewport_.Height, bar_, bar_}
                                             : Rect{});
}

// ---- ChartDrawing

ChartDrawing::ChartDrawing() : look_(ContentLook::FromStyle()), area_(White) {}

void ChartDrawing::Show(Presentation::PanelContent content) {
    content_ = std::move(content);
    // Each picture is decoded once for the post, however often it is
    // painted, scrolled or laid out again.
    PictureMap pictures;
    for (const Presentation::PanelControl& control : content_) {
        const auto* image = std::get_if<Presentation::ImageView>(&control);
        if (!image || !image->Png) continue;
        // The key is the address of the bytes, not their value: images that share one Png share
        // one picture, while equal bytes at two addresses are decoded twice.
        const auto* key = image->Png.get();
        if (pictures.contains(key)) continue;
        const auto kept = pictures_.find(key);
        pictures[key] =
            kept != pictures_.end()
                ? kept->second
                : Controls::QtPicture::FromPng(std::span<const std::uint8_t>(*image->Png));
    }
    // Pictures that the new content does not use are dropped with the old map.
    pictures_ = std::move(pictures);
    // Without boxes to take offsets from, Layout starts the new text boxes at the top. Resize does
    // not clear them, so there they keep their place.
    boxes_.clear();
    area_.ScrollTo({0, 0});
    Layout();
}

void ChartDrawing::Resize(Geometric::Size size) {
    if (size == size_) return;
    size_ = size;
    Layout();
}

namespace {

// Visits each element before its children and goes into nested canvases, which is how the texts
// inside the text boxes are reached.
template <class F>
void Walk(const Controls::Canvas& canvas, const F& f) {
    canvas.ForEachInPaintOrder([&](const Controls::Element& e) {
        f(e);
        if (e.IsCanvas()) Walk(static_cast<const Controls::Canvas&>(e), f);
    });
}

}  // namespace

// A long text box appears as several entries, one for each chunk of up to LinesPerShape lines,
// rather than as one text.
std::vector<std::string> ChartDrawing::Texts() const {
    std::vector<std::string> texts;
    Walk(*Frame(), [&](const Controls::Element& e) {
        if (e.Kind() == Controls::ElementKind::Text)
            texts.push_back(static_cast<const Controls::TextShape&>(e).Text());
    });
    return texts;
}

std::vector<std::shared_ptr<const Controls::Picture>> ChartDrawing::Pictures() const {
    std::vector<std::shared_ptr<const Controls::Picture>> pictures;
    Walk(*Frame(), [&](const Controls::Element& e) {
        if (e.Kind() == Controls::ElementKind::Image)
            pictures.push_back(static_cast<const Controls::ImageShape&>(e).Picture());
    });
    return pictures;
}

ScrollBox* ChartDrawing::TextBoxAt(Point p) {
    if (area_.PartAt(p) != ScrollBox::Part::Viewport) return nullptr;
    // The boxes are kept in content coordinates, so the outer offset is added to the point. At an
    // outer offset of 200, a point at 50 is looked up at 250.
    const Point inContent{p.X + area_.Offset().X, p.Y + area_.Offset().Y};
    // The kept rectangle lies inside the drawn frame. The returned pointer belongs to `boxes_` and
    // is good until the next layout, which destroys these boxes.
    for (PlacedBox& placed : boxes_)
        if (placed.at.Contains(inContent)) return placed.box.get();
    return nullptr;
}

// ---- The stack of controls

// Each kind of control says its size inside its margin, and then draws
// itself into its box inside its margin; where the box stands in the stack
// (the margin, the alignment, the stretch) is the same for all.
class ChartDrawing::Stack {
public:
    // The size of a control with its rounded margins once Measure has added them; `row` is handed
    // from a grid's Inner to its Draw so that the cells need not be measured again.
    struct Extent {
        double width = 0;  // the least
        double height = 0;
        bool stretches = false;  // takes the whole column where that is wider
        double row = 0;          // a grid's, the same for every row
    };

    explicit Stack(ChartDrawing& drawing)
        : d_(drawing), normal_(FontOf(drawing.look_, Presentation::FontWeight::Normal)) {
        // The text boxes keep their offsets, by their order, across a new layout.
        for (const PlacedBox& placed : d_.boxes_) offsets_.push_back(placed.box->Offset());
        // The offsets have to be read before this, as clearing destroys the boxes. Creating a
        // Stack thus empties the drawing, and one Stack serves a whole layout.
        d_.boxes_.clear();
        d_.area_.Content().Clear();
    }

    template <class Control>
    Extent Measure(const Control& control) const {
        // Draw gets a box reduced by the same rounded margins, so the inside comes out at the
        // measured size: a text of 40 with margins of 3.4 takes 46 and is drawn in 40.
        const Presentation::Thickness m = Rounded(control.Margin);
        Extent extent = Inner(control);
        extent.width += m.Left + m.Right;
        extent.height += m.Top + m.Bottom;
        return extent;
    }

    // Draws the control at `y`, in the column of `available` units from `left`.
    template <class Control>
    void Place(const Control& control, const Extent& extent, double y, double left,
               double available) {
        const double width = extent.stretches ? std::max(available, extent.width) : extent.width;
        const Rect box{AlignedX(control.HorizontalAlignment, left, available, width), y, width,
                       extent.height};
        Draw(control, extent, Inside(box, Rounded(control.Margin)));
    }

private:
    Extent Inner(const Presentation::TextBlock& block) const {
        const Geometric::Size text = TextSize(FontOf(d_.look_, block.Weight), block.Text);
        return {text.Width, text.Height,
                block.HorizontalAlignment == Presentation::HAlignment::Stretch};
    }
    void Draw(const Presentation::TextBlock& block, const Extent&, const Rect& at) {
        d_.area_.Content().Add(Text(block.Text, FontOf(d_.look_, block.Weight), at));
    }

    // An image keeps its size; without one of its own, the picture's.
    Extent Inner(const Presentation::ImageView& image) const {
        const Controls::QtPicture* picture = PictureOf(image);
        // Width and height are chosen separately: a given width of 200 with a picture of 100 by 50
        // makes 200 by 50, without keeping the proportions. With neither a size nor a picture the
        // image takes no room beyond its margins.
        const int width = image.Width > 0 ? image.Width : picture ? picture->Image().width() : 0;
        const int height = image.Height > 0 ? image.Height
                           : picture        ? picture->Image().height()
                                            : 0;
        return {static_cast<double>(width), static_cast<double>(height)};
    }
    void Draw(const Presentation::ImageView& image, const Extent&, const Rect& at) {
        // Show has entered each Png of the content in the map, so the subscript finds an entry and
        // does not add an empty one.
        if (image.Png)
            d_.area_.Content().Add(Controls::ImageShape::Create(d_.pictures_[image.Png.get()], at));
    }

    // A text box without a width of its own is as narrow as its frame and bar.
    Extent Inner(const Presentation::ReadOnlyTextBox& box) const {
        const ContentLook& look = d_.look_;
        return {box.Width > 0 ? box.Width : 2 * look.Frame + look.Bar,
                box.Height > 0 ? box.Height : DefaultTextBoxHeight,
                box.Width <= 0 && box.HorizontalAlignment == Presentation::HAlignment::Stretch};
    }
    void Draw(const Presentation::ReadOnlyTextBox& box, const Extent&, const Rect& at) {
        const ContentLook& look = d_.look_;
        auto frame = Controls::RectangleShape::Create(at);
        frame->SetFill(White);
        frame->SetStroke(Border);
        frame->SetStrokeThickness(1);
        d_.area_.Content().Add(frame);

        auto scroll = std::make_unique<ScrollBox>(White);
        const std::vector<std::string_view> lines = Lines(box.Text);
        // The widest line is measured in the font the chunks are drawn in; otherwise the
        // horizontal range would not fit the text.
        const QFontMetricsF metrics(Controls::ToQFont(normal_));
        double widest = 0;
        for (std::string_view line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(Controls::ToQString(line)));
        const double f = look.Frame;
        const Rect inner{at.X + f, at.Y + f, std::max(0.0, at.Width - 2 * f),
                         std::max(0.0, at.Height - 2 * f)};
        const double contentWidth =
            scroll->Arrange({inner.Width, inner.Height}, std::ceil(widest) + 2 * DocumentMargin,
                            lines.size() * look.Line + 2 * DocumentMargin, look.Bar);
        for (std::size_t first = 0; first < lines.size(); first += LinesPerShape) {
            const std::size_t count = std::min(LinesPerShape, lines.size() - first);
            std::string chunk;
            for (std::size_t k = 0; k < count; ++k) {
                if (k > 0) chunk += '\n';
                chunk += lines[first + k];
            }
            // The top of a chunk is worked out from its first line's number, so `look.Line` must
            // be the line spacing of this font, or gaps and overlaps would show between chunks.
            auto text = Text(chunk, normal_,
                             {DocumentMargin, DocumentMargin + first * look.Line,
                              std::max(0.0, contentWidth - 2 * DocumentMargin), count * look.Line});
            // Text() centres vertically, which would shift lines wherever the chunk's box and its
            // text differ in height.
            text->SetAlignment(Controls::TextAlignment::Left, Controls::TextVerticalAlignment::Top);
            scroll->Content().Add(text);
        }
        // The frame stands in the outer content, so a text box moves along when the whole panel
        // scrolls.
        scroll->Frame()->SetPlacement({inner.X, inner.Y});
        d_.area_.Content().Add(scroll->Frame());
        const std::size_t index = d_.boxes_.size();
        // This has to follow Arrange: before it the box has no range, and the offset would be
        // clamped against the wrong limits.
        if (index < offsets_.size()) scroll->ScrollTo(offsets_[index]);
        d_.boxes_.push_back({std::move(scroll), inner});
    }

    // Equal rows as tall as the tallest cell, equal columns as wide as the
    // widest share of a cell; the width, when given, is the grid's own.
    Extent Inner(const Presentation::Grid& grid) const {
        const int columns = std::max(1, grid.ColumnCount);
        double row = 0, widest = 0;
        for (const Presentation::GridCell& cell : grid.Cells) {
            const Extent text = Measure(cell.Content);
            row = std::max(row, text.height);
            // A cell's width is shared among the columns it spans: 90 over two columns asks for 45
            // each. If another cell needs 50 in one column, a grid of three columns becomes 150
            // wide. Measure includes the cell's margins, so they count in both sizes.
            widest = std::max(widest, text.width / Span(cell, columns));
        }
        // A grid without cells has a row height of 0 and so no height, even though at least one
        // row is assumed.
        return {grid.Width > 0 ? grid.Width : columns * widest, std::max(1, grid.RowCount) * row,
                grid.Width <= 0 && grid.HorizontalAlignment == Presentation::HAlignment::Stretch,
                row};
    }
    void Draw(const Presentation::Grid& grid, const Extent& extent, const Rect& at) {
        const int rows = std::max(1, grid.RowCount), columns = std::max(1, grid.ColumnCount);
        const double column = at.Width / columns;
        // A cell beyond the grid goes into its last row or column, and a
        // span ends at the last column.
        for (const Presentation::GridCell& cell : grid.Cells) {
            const Presentation::TextBlock& content = cell.Content;
            // In a grid of two rows, row 5 becomes 1 and row -1 becomes 0.
            const int row = std::clamp(cell.Row, 0, rows - 1);
            const int col = std::clamp(cell.Column, 0, columns - 1);
            const Rect box{at.X + col * column, at.Y + row * extent.row,
                           Span(cell, columns) * column, extent.row};
            // The text gets the whole cell inside its margins, and its alignment works within that
            // box, unlike a block in the stack, whose box itself is moved.
            d_.area_.Content().Add(Text(content.Text, FontOf(d_.look_, content.Weight),
                                        Inside(box, Rounded(content.Margin)),
                                        ToText(content.HorizontalAlignment)));
        }
    }

    static int Span(const Presentation::GridCell& cell, int columns) {
        // In a grid of four columns, a cell in column 2 that asks for a span of 5 gets 2. As the
        // column is clamped first, the upper limit is at least 1, which std::clamp needs, and
        // Inner can divide by the result.
        return std::clamp(cell.ColumnSpan, 1, columns - std::clamp(cell.Column, 0, columns - 1));
    }

    const Controls::QtPicture* PictureOf(const Presentation::ImageView& image) const {
        if (!image.Png) return nullptr;
        const auto found = d_.pictures_.find(image.Png.get());
        return found != d_.pictures_.end() ? found->second.get() : nullptr;
    }

    ChartDrawing& d_;
    const Controls::Font normal_;
    std::vector<Point> offsets_;
};

// Works in two passes, because the column's width is known only after all controls are measured
// and the bars are decided.
void ChartDrawing::Layout() {
    Stack stack(*this);
    std::vector<Stack::Extent> extents;
    extents.reserve(content_.size());
    const Presentation::Thickness& margins = look_.Margins;
    double minWidth = 0, height = margins.Top + margins.Bottom;
    for (const Presentation::PanelControl& control : content_) {
        const Stack::Extent& extent = extents.emplace_back(
            std::visit([&](const auto& c) { return stack.Measure(c); }, control));
        minWidth = std::max(minWidth, extent.width);
        // Spacing goes before each control but the first. Heights of 10, 20 and 30 with a spacing
        // of 6 and margins of 9 make 18 + 10 + 26 + 36 = 90.
        height += extent.height + (extents.size() > 1 ? look_.Spacing : 0);
    }
    // Top to bottom, in the width the area gives.
    const double width =
        area_.Arrange(size_, minWidth + margins.Left + margins.Right, height, look_.Bar);
    // Arrange returns at least the least width asked for, so the column is no narrower than the
    // widest control.
    const double available = std::max(0.0, width - margins.Left - margins.Right);
    double y = margins.Top;
    for (std::size_t i = 0; i < content_.size(); ++i) {
        std::visit([&](const auto& c) { stack.Place(c, extents[i], y, margins.Left, available); },
                   content_[i]);
        // Follows the same sums as the measured height: with the numbers above the controls start
        // at 9, 25 and 51, and the last ends at 81, a margin short of 90. The spacing added after
        // the last one has no effect.
        y += extents[i].height + look_.Spacing;
    }
}

}  // namespace Corvanta::ChartView
