#include "controls/chartview/ChartDrawing.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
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

// The metrics of the widgets the panel layer makes, taken from the
// application's font and style, so that a chart at zoom 1 looks as those
// widgets would.
struct Look {
    Controls::Font font;
    QMarginsF margins;
    double spacing = 6;
    double bar = 14;
    double frame = 2;
};

Look CurrentLook() {
    Look look;
    const QFont app = QApplication::font();
    look.font.Family = app.family().toStdString();
    look.font.Size = QFontInfo(app).pixelSize();
    // The content of a scroll area is a child widget: its layout has the
    // child margins and the style's spacing.
    QWidget window;
    auto* child = new QWidget(&window);
    auto* layout = new QVBoxLayout(child);
    look.margins = QMarginsF(layout->contentsMargins());
    if (layout->spacing() >= 0) look.spacing = layout->spacing();
    if (QStyle* style = QApplication::style()) {
        look.bar = std::max(1, style->pixelMetric(QStyle::PM_ScrollBarExtent));
        look.frame = std::max(0, style->pixelMetric(QStyle::PM_DefaultFrameWidth));
    }
    return look;
}

double Pixels(double x) {
    return std::isfinite(x) ? std::round(x) : 0.0;
}

Presentation::Thickness Rounded(const Presentation::Thickness& t) {
    return {Pixels(t.Left), Pixels(t.Top), Pixels(t.Right), Pixels(t.Bottom)};
}

Controls::Font FontOf(const Look& look, Presentation::FontWeight weight) {
    Controls::Font font = look.font;
    font.Weight = std::clamp(static_cast<int>(weight), 1, 1000);
    return font;
}

Geometric::Size TextSize(const Controls::Font& font, const std::string& text) {
    const QFontMetricsF metrics(Controls::ToQFont(font));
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
    offset_ = {std::clamp(offset_.X, 0.0, max.X), std::clamp(offset_.Y, 0.0, max.Y)};
    Place();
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
    if (!(all > 0)) return track;
    return std::min(track, std::max(MinThumb, track * seen / all));
}

double ScrollBox::ThumbStart(Axis axis) const noexcept {
    const bool vertical = axis == Axis::Vertical;
    const double track = vertical ? viewport_.Height : viewport_.Width;
    const double max = vertical ? MaxOffset().Y : MaxOffset().X;
    const double at = vertical ? offset_.Y : offset_.X;
    if (!(max > 0)) return 0;
    return (track - ThumbLength(axis)) * at / max;
}

double ScrollBox::OffsetForThumb(Axis axis, double startOffset, double delta) const noexcept {
    const bool vertical = axis == Axis::Vertical;
    const double room = (vertical ? viewport_.Height : viewport_.Width) - ThumbLength(axis);
    const double max = vertical ? MaxOffset().Y : MaxOffset().X;
    if (!(room > 0)) return startOffset;
    return startOffset + delta * max / room;
}

ScrollBox::Part ScrollBox::PartAt(Point p) const noexcept {
    if (!(p.X >= 0 && p.Y >= 0 && p.X < box_.Width && p.Y < box_.Height)) return Part::None;
    if (p.X < viewport_.Width && p.Y < viewport_.Height) return Part::Viewport;
    if (vertical_ && p.X >= viewport_.Width && p.Y < viewport_.Height) {
        const double start = ThumbStart(Axis::Vertical);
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

void ScrollBox::Place() {
    frame_->SetClip(Rect{0, 0, box_.Width, box_.Height});
    background_->SetBox({0, 0, box_.Width, box_.Height});
    // The content keeps its coordinates; it moves by the offset, and its
    // clip moves back with it, so its children's cached bounds stay valid.
    content_->SetPlacement({-offset_.X, -offset_.Y});
    content_->SetClip(Rect{offset_.X, offset_.Y, viewport_.Width, viewport_.Height});
    const double inset = bar_ > 6 ? 2 : 0;
    if (vertical_) {
        verticalTrack_->SetBox({viewport_.Width, 0, bar_, viewport_.Height});
        verticalThumb_->SetBox({viewport_.Width + inset, ThumbStart(Axis::Vertical),
                                bar_ - 2 * inset, ThumbLength(Axis::Vertical)});
    } else {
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

ChartDrawing::ChartDrawing() : area_(White) {}

void ChartDrawing::Show(Presentation::PanelContent content) {
    content_ = std::move(content);
    // Each picture is decoded once for the post, however often it is
    // painted, scrolled or laid out again.
    std::unordered_map<const std::vector<std::uint8_t>*, std::shared_ptr<const Controls::Picture>>
        pictures;
    for (const Presentation::PanelControl& control : content_) {
        const auto* image = std::get_if<Presentation::ImageView>(&control);
        if (!image || !image->Png) continue;
        const auto* key = image->Png.get();
        if (pictures.contains(key)) continue;
        const auto kept = pictures_.find(key);
        pictures[key] =
            kept != pictures_.end()
                ? kept->second
                : Controls::QtPicture::FromPng(std::span<const std::uint8_t>(*image->Png));
    }
    pictures_ = std::move(pictures);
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

template <class F>
void Walk(const Controls::Canvas& canvas, const F& f) {
    canvas.ForEachInPaintOrder([&](const Controls::Element& e) {
        f(e);
        if (e.IsCanvas()) Walk(static_cast<const Controls::Canvas&>(e), f);
    });
}

}  // namespace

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
    const Point inContent{p.X + area_.Offset().X, p.Y + area_.Offset().Y};
    for (PlacedBox& placed : boxes_)
        if (placed.at.Contains(inContent)) return placed.box.get();
    return nullptr;
}

void ChartDrawing::Layout() {
    const Look look = CurrentLook();
    const Controls::Font normal = FontOf(look, Presentation::FontWeight::Normal);
    textLine_ = QFontMetricsF(Controls::ToQFont(normal)).lineSpacing();

    // First the sizes: each control's least width and its height.
    struct Item {
        double minWidth = 0;
        double height = 0;
        double rowHeight = 0;  // a grid's, the same for every row
    };
    std::vector<Item> items;
    items.reserve(content_.size());
    for (const Presentation::PanelControl& control : content_) {
        Item item;
        if (const auto* block = std::get_if<Presentation::TextBlock>(&control)) {
            const Presentation::Thickness m = Rounded(block->Margin);
            const Geometric::Size text = TextSize(FontOf(look, block->Weight), block->Text);
            item = {text.Width + m.Left + m.Right, text.Height + m.Top + m.Bottom, 0};
        } else if (const auto* image = std::get_if<Presentation::ImageView>(&control)) {
            const Presentation::Thickness m = Rounded(image->Margin);
            const auto* picture =
                image->Png
                    ? static_cast<const Controls::QtPicture*>(pictures_[image->Png.get()].get())
                    : nullptr;
            const double w = image->Width > 0 ? image->Width
                             : picture        ? picture->Image().width()
                                              : 0;
            const double h = image->Height > 0 ? image->Height
                             : picture         ? picture->Image().height()
                                               : 0;
            item = {w + m.Left + m.Right, h + m.Top + m.Bottom, 0};
        } else if (const auto* box = std::get_if<Presentation::ReadOnlyTextBox>(&control)) {
            const Presentation::Thickness m = Rounded(box->Margin);
            const double w = box->Width > 0 ? box->Width : 2 * look.frame + look.bar;
            const double h = box->Height > 0 ? box->Height : DefaultTextBoxHeight;
            item = {w + m.Left + m.Right, h + m.Top + m.Bottom, 0};
        } else {
            const auto& grid = std::get<Presentation::Grid>(control);
            const Presentation::Thickness m = Rounded(grid.Margin);
            const int rows = std::max(1, grid.RowCount), columns = std::max(1, grid.ColumnCount);
            // Equal rows as tall as the tallest cell, equal columns as wide
            // as the widest share of a cell; the width, when given, is the
            // grid's own, inside its margin.
            double rowHeight = 0, widest = 0;
            for (const Presentation::GridCell& cell : grid.Cells) {
                const Presentation::Thickness cm = Rounded(cell.Content.Margin);
                const Geometric::Size text =
                    TextSize(FontOf(look, cell.Content.Weight), cell.Content.Text);
                const int span = std::clamp(cell.ColumnSpan, 1,
                                            columns - std::clamp(cell.Column, 0, columns - 1));
                rowHeight = std::max(rowHeight, text.Height + cm.Top + cm.Bottom);
                widest = std::max(widest, (text.Width + cm.Left + cm.Right) / span);
            }
            const double w = grid.Width > 0 ? grid.Width : columns * widest;
            item = {w + m.Left + m.Right, rows * rowHeight + m.Top + m.Bottom, rowHeight};
        }
        items.push_back(item);
    }

    const QMarginsF& margins = look.margins;
    double minWidth = 0, height = margins.top() + margins.bottom();
    for (std::size_t i = 0; i < items.size(); ++i) {
        minWidth = std::max(minWidth, items[i].minWidth);
        height += items[i].height + (i > 0 ? look.spacing : 0);
    }
    const double width =
        area_.Arrange(size_, minWidth + margins.left() + margins.right(), height, look.bar);

    // Then the shapes, top to bottom, in the width the area gives.
    std::vector<Point> offsets;
    for (const PlacedBox& placed : boxes_) offsets.push_back(placed.box->Offset());
    boxes_.clear();
    Controls::Canvas& canvas = area_.Content();
    canvas.Clear();
    const double left = margins.left();
    const double available = std::max(0.0, width - margins.left() - margins.right());
    double y = margins.top();
    for (std::size_t i = 0; i < content_.size(); ++i) {
        const Presentation::PanelControl& control = content_[i];
        const Item& item = items[i];
        if (const auto* block = std::get_if<Presentation::TextBlock>(&control)) {
            const Presentation::Thickness m = Rounded(block->Margin);
            const double w = block->HorizontalAlignment == Presentation::HAlignment::Stretch
                                 ? std::max(available, item.minWidth)
                                 : item.minWidth;
            const double x = AlignedX(block->HorizontalAlignment, left, available, w);
            canvas.Add(Text(block->Text, FontOf(look, block->Weight),
                            {x + m.Left, y + m.Top, std::max(0.0, w - m.Left - m.Right),
                             std::max(0.0, item.height - m.Top - m.Bottom)}));
        } else if (const auto* image = std::get_if<Presentation::ImageView>(&control)) {
            const Presentation::Thickness m = Rounded(image->Margin);
            const double x = AlignedX(image->HorizontalAlignment, left, available, item.minWidth);
            if (image->Png)
                canvas.Add(Controls::ImageShape::Create(
                    pictures_[image->Png.get()],
                    {x + m.Left, y + m.Top, item.minWidth - m.Left - m.Right,
                     item.height - m.Top - m.Bottom}));
        } else if (const auto* box = std::get_if<Presentation::ReadOnlyTextBox>(&control)) {
            const Presentation::Thickness m = Rounded(box->Margin);
            const double outer =
                box->Width > 0 || box->HorizontalAlignment != Presentation::HAlignment::Stretch
                    ? item.minWidth
                    : std::max(available, item.minWidth);
            const double x = AlignedX(box->HorizontalAlignment, left, available, outer) + m.Left;
            const Rect at{x, y + m.Top, outer - m.Left - m.Right, item.height - m.Top - m.Bottom};
            auto frame = Controls::RectangleShape::Create(at);
            frame->SetFill(White);
            frame->SetStroke(Border);
            frame->SetStrokeThickness(1);
            canvas.Add(frame);

            auto scroll = std::make_unique<ScrollBox>(White);
            const std::vector<std::string_view> lines = Lines(box->Text);
            const QFontMetricsF metrics(Controls::ToQFont(normal));
            double widest = 0;
            for (std::string_view line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(Controls::ToQString(line)));
            const double f = look.frame;
            const Geometric::Size inner{std::max(0.0, at.Width - 2 * f),
                                        std::max(0.0, at.Height - 2 * f)};
            const double contentWidth =
                scroll->Arrange(inner, std::ceil(widest) + 2 * DocumentMargin,
                                lines.size() * textLine_ + 2 * DocumentMargin, look.bar);
            for (std::size_t first = 0; first < lines.size(); first += LinesPerShape) {
                const std::size_t count = std::min(LinesPerShape, lines.size() - first);
                std::string chunk;
                for (std::size_t k = 0; k < count; ++k) {
                    if (k > 0) chunk += '\n';
                    chunk += lines[first + k];
                }
                auto text =
                    Text(chunk, normal,
                         {DocumentMargin, DocumentMargin + first * textLine_,
                          std::max(0.0, contentWidth - 2 * DocumentMargin), count * textLine_});
                text->SetAlignment(Controls::TextAlignment::Left,
                                   Controls::TextVerticalAlignment::Top);
                scroll->Content().Add(text);
            }
            scroll->Frame()->SetPlacement({at.X + f, at.Y + f});
            canvas.Add(scroll->Frame());
            const std::size_t index = boxes_.size();
            if (index < offsets.size()) scroll->ScrollTo(offsets[index]);
            boxes_.push_back({std::move(scroll), {at.X + f, at.Y + f, inner.Width, inner.Height}});
        } else {
            const auto& grid = std::get<Presentation::Grid>(control);
            const Presentation::Thickness m = Rounded(grid.Margin);
            const double w =
                grid.Width > 0 || grid.HorizontalAlignment != Presentation::HAlignment::Stretch
                    ? item.minWidth
                    : std::max(available, item.minWidth);
            const double gx = AlignedX(grid.HorizontalAlignment, left, available, w);
            const int rows = std::max(1, grid.RowCount), columns = std::max(1, grid.ColumnCount);
            const double column = std::max(0.0, w - m.Left - m.Right) / columns;
            // A cell beyond the grid goes into its last row or column, and a
            // span ends at the last column.
            for (const Presentation::GridCell& cell : grid.Cells) {
                const Presentation::Thickness cm = Rounded(cell.Content.Margin);
                const int row = std::clamp(cell.Row, 0, rows - 1);
                const int col = std::clamp(cell.Column, 0, columns - 1);
                const int span = std::clamp(cell.ColumnSpan, 1, columns - col);
                const double cx = gx + m.Left + col * column;
                canvas.Add(Text(cell.Content.Text, FontOf(look, cell.Content.Weight),
                                {cx + cm.Left, y + m.Top + row * item.rowHeight + cm.Top,
                                 std::max(0.0, span * column - cm.Left - cm.Right),
                                 std::max(0.0, item.rowHeight - cm.Top - cm.Bottom)},
                                ToText(cell.Content.HorizontalAlignment)));
            }
        }
        y += item.height + look.spacing;
    }
}

}  // namespace Corvanta::ChartView
