/*
 * Draws a plot model into an in-memory image and returns it as PNG bytes. The export function
 * checks the size and the application, creates the image and hands it to a renderer used for one
 * drawing. The renderer settles colours and legend entries, measures the data for the axis ranges,
 * and then lays out the plot area by iteration, because tick labels, legend rows and plot size
 * depend on one another. Drawing follows, with the series clipped to the plot area and the axes
 * and legend painted after them. The layout results are kept in members that the drawing steps
 * read, so layout must succeed first.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotExporter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

namespace {

// Sizes in pixels.
constexpr double Margin = 8;
constexpr double TickLength = 5;
constexpr double LabelGap = 3;
constexpr double TitleGap = 6;
constexpr double LegendGap = 8;
constexpr double LegendSymbolWidth = 24;
constexpr double LegendSymbolGap = 4;
constexpr double LegendItemGap = 16;
constexpr double LineThickness = 2;
constexpr double MinPlotSize = 10;
// Wanted room per tick interval; the bottom axis also leaves room for labels.
constexpr double MinVerticalTickSpacing = 30;
constexpr double MinHorizontalTickSpacing = 60;
constexpr double DotsPerMeterAt96Dpi = 96 / 0.0254;

constexpr int TitlePixelSize = 15;
constexpr int TextPixelSize = 12;

QColor ToQColor(Color c) {
    return QColor(c.R(), c.G(), c.B(), c.A());
}
// The length is passed explicitly, so the text does not end at an embedded null character.
QString ToQString(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The bounds start reversed, at plus and minus infinity, so the first finite value sets both. If
// none arrives, Min stays above Max, which AutoRange answers with the range 0 to 1.
struct Extent {
    double Min = std::numeric_limits<double>::infinity();
    double Max = -std::numeric_limits<double>::infinity();

    void Add(double v) {
        if (!std::isfinite(v)) return;
        Min = std::min(Min, v);
        Max = std::max(Max, v);
    }
};

enum class SymbolKind { Line, Area, Bar };

// A series with its colours settled.
struct ResolvedSeries {
    // Points into the model's own series list, so the model must outlive it and its list must not
    // change meanwhile.
    const PlotSeries* Series;
    QColor Stroke;
    QColor Fill;
};

struct LegendEntry {
    QString Title;
    SymbolKind Kind;
    QColor Stroke;
    QColor Fill;
    double Width;
};

struct Axis {
    QString Title;
    AxisRange Range;
    std::vector<double> Ticks;
    std::vector<QString> Labels;
};

// Maps data coordinates onto the plot area.  Halving both terms keeps the
// span of huge ranges finite.
struct Mapping {
    QRectF Area;
    AxisRange X;
    AxisRange Y;

    // With X from 0 to 10 and an area starting at pixel 50 and 400 wide, x = 2.5 gives 1.25 / 5 *
    // 400 = 100, hence pixel 150. The range must not be of zero width, as its span is the divisor.
    double Px(double x) const {
        return Area.left() +
               (x * 0.5 - X.Minimum * 0.5) / (X.Maximum * 0.5 - X.Minimum * 0.5) * Area.width();
    }
    // Measured up from the bottom edge, because pixel rows grow downwards while data values grow
    // upwards.
    double Py(double y) const {
        return Area.bottom() -
               (y * 0.5 - Y.Minimum * 0.5) / (Y.Maximum * 0.5 - Y.Minimum * 0.5) * Area.height();
    }
    QPointF Map(DataPoint p) const { return {Px(p.X), Py(p.Y)}; }
};

// The first axis at the position wins. Null means the model has none there; Render then leaves
// that title empty but still draws the scale.
const LinearAxis* FindAxis(const PlotModel& model, AxisPosition position) {
    for (const LinearAxis& axis : model.Axes)
        if (axis.Position == position) return &axis;
    return nullptr;
}

// One counter serves all kinds of series and moves on only when a series has no colour of its own.
// If the second of three series brings its own, the first gets blue and the third orange; a ninth
// automatic colour starts again at blue.
std::vector<ResolvedSeries> ResolveColors(const PlotModel& model) {
    std::vector<ResolvedSeries> resolved;
    std::size_t automatic = 0;
    auto pick = [&](const std::optional<Color>& c) {
        if (c) return *c;
        return AutomaticColors[automatic++ % AutomaticColors.size()];
    };
    for (const PlotSeries& s : model.Series) {
        if (auto* line = std::get_if<LineSeries>(&s)) {
            QColor c = ToQColor(pick(line->Color));
            resolved.push_back({&s, c, c});
        } else if (auto* area = std::get_if<AreaSeries>(&s)) {
            Color stroke = pick(area->Color);
            // Without a fill colour of its own, an area is filled with its outline colour at alpha
            // 100 of 255, about 39% opacity, so that the grid of overlapping bands remains
            // distinguishable.
            resolved.push_back(
                {&s, ToQColor(stroke), ToQColor(area->Fill ? *area->Fill : stroke.WithAlpha(100))});
        } else if (auto* bars = std::get_if<RectangleBarSeries>(&s)) {
            QColor fill = ToQColor(pick(bars->FillColor));
            // The border is derived from the fill: a factor of 150 divides the brightness by 1.5,
            // which keeps adjoining bars of one colour apart.
            resolved.push_back({&s, fill.darker(150), fill});
        }
    }
    return resolved;
}

void MeasureData(const PlotModel& model, Extent& x, Extent& y) {
    auto addPoints = [&](const std::vector<DataPoint>& points) {
        for (const DataPoint& p : points) {
            // A point with one unusable coordinate is dropped whole. Otherwise its finite partner
            // would widen an axis for a point that has no place in the plot.
            if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
            x.Add(p.X);
            y.Add(p.Y);
        }
    };
    for (const PlotSeries& s : model.Series) {
        if (auto* line = std::get_if<LineSeries>(&s)) {
            addPoints(line->Points);
        } else if (auto* area = std::get_if<AreaSeries>(&s)) {
            addPoints(area->Lower);
            addPoints(area->Upper);
        } else if (auto* bars = std::get_if<RectangleBarSeries>(&s)) {
            for (const RectangleBarItem& r : bars->Items) {
                if (!std::isfinite(r.X0) || !std::isfinite(r.X1) || !std::isfinite(r.Y0) ||
                    !std::isfinite(r.Y1))
                    continue;
                // Both corners are added because either one may hold the smaller value.
                x.Add(r.X0);
                x.Add(r.X1);
                y.Add(r.Y0);
                y.Add(r.Y1);
            }
        }
    }
}

// A series without a title gets no entry, though it is still drawn. The width of an entry covers
// symbol, gap and text: a text 50 pixels wide gives 24 + 4 + 50 = 78.
std::vector<LegendEntry> MakeLegendEntries(const std::vector<ResolvedSeries>& series,
                                           const QFontMetricsF& fm) {
    std::vector<LegendEntry> entries;
    for (const ResolvedSeries& r : series) {
        const std::string* title = std::visit([](const auto& s) { return &s.Title; }, *r.Series);
        if (title->empty()) continue;
        SymbolKind kind = std::holds_alternative<LineSeries>(*r.Series)   ? SymbolKind::Line
                          : std::holds_alternative<AreaSeries>(*r.Series) ? SymbolKind::Area
                                                                          : SymbolKind::Bar;
        QString text = ToQString(*title);
        entries.push_back({text, kind, r.Stroke, r.Fill,
                           LegendSymbolWidth + LegendSymbolGap + fm.horizontalAdvance(text)});
    }
    return entries;
}

// Rows of the legend as index ranges into the entries: as many entries per
// row as fit into the width, at least one.
std::vector<std::pair<std::size_t, std::size_t>> LayoutLegend(
    const std::vector<LegendEntry>& entries, double width) {
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    std::size_t start = 0;
    double used = 0;
    // With three entries of 78 in a width of 180, the second brings the row to 78 + 16 + 78 = 172;
    // the third would make 266, so the row (0, 2) is closed and (2, 3) follows. An entry wider
    // than the whole width is still accepted as the first of its row.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        double needed = (i == start ? 0 : LegendItemGap) + entries[i].Width;
        if (i > start && used + needed > width) {
            rows.emplace_back(start, i);
            start = i;
            used = entries[i].Width;
        } else {
            used += needed;
        }
    }
    // Closes the last row. No entries give no rows at all, which is how the height calculation and
    // DrawLegend know that there is no legend.
    if (start < entries.size()) rows.emplace_back(start, entries.size());
    return rows;
}

// The difference of two huge finite bounds can overflow to infinity, which NiceTickStep rejects
// with an exception; the largest double stands in for it.
double SafeSpan(AxisRange r) {
    double span = r.Maximum - r.Minimum;
    return std::isfinite(span) ? span : std::numeric_limits<double>::max();
}

// Ticks and labels are replaced together and stay equal in length and order, since DrawAxes uses
// one index for both.
void SetTicks(Axis& axis, int maxTickCount) {
    axis.Ticks = TickValues(axis.Range, NiceTickStep(SafeSpan(axis.Range), maxTickCount));
    axis.Labels.clear();
    for (const std::string& l : FormatTickLabels(axis.Ticks)) axis.Labels.push_back(ToQString(l));
}

double WidestLabel(const Axis& axis, const QFontMetricsF& fm) {
    double w = 0;
    for (const QString& l : axis.Labels) w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// Fewer ticks on the bottom axis until neighbouring labels leave a gap.
void SetHorizontalTicks(Axis& axis, double plotWidth, const QFontMetricsF& fm) {
    // A width of 400 pixels starts with 400 / 60, cut to 6 intervals. The maximum with 1 keeps the
    // count valid for narrow plots.
    int count = std::max(1, static_cast<int>(plotWidth / MinHorizontalTickSpacing));
    while (true) {
        SetTicks(axis, count);
        // One interval is the least that can be asked for, and fewer than two ticks have no
        // neighbours to collide. As the count falls by one per pass, the loop ends here at the
        // latest.
        if (count == 1 || axis.Ticks.size() < 2) return;
        // Ticks are evenly spaced, so the first pair stands for the others: a step of 2 in a span
        // of 10 on 400 pixels gives 80. The widest label plus 8 pixels must fit into that.
        double spacing = (axis.Ticks[1] - axis.Ticks[0]) / SafeSpan(axis.Range) * plotWidth;
        if (WidestLabel(axis, fm) + 2 * LegendSymbolGap <= spacing) return;
        --count;
    }
}

void DrawSegments(QPainter& painter, const Mapping& map, const std::vector<DataPoint>& points) {
    for (const std::vector<DataPoint>& segment : SplitIntoSegments(points)) {
        if (segment.size() == 1) {
            // A lone value between gaps stays visible as a dot.
            painter.drawPoint(map.Map(segment.front()));
            continue;
        }
        QPolygonF polyline;
        polyline.reserve(qsizetype(segment.size()));
        for (const DataPoint& p : segment) polyline.append(map.Map(p));
        painter.drawPolyline(polyline);
    }
}

void DrawSeries(QPainter& painter, const Mapping& map, const ResolvedSeries& r) {
    if (auto* line = std::get_if<LineSeries>(r.Series)) {
        painter.setPen(QPen(r.Stroke, LineThickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        DrawSegments(painter, map, line->Points);
    } else if (auto* area = std::get_if<AreaSeries>(r.Series)) {
        // The outline runs along the lower points and back along the upper ones in reverse, which
        // makes a closed band instead of a crossed shape. Points that are not finite are left out,
        // so the fill continues across them.
        QPolygonF polygon;
        for (const DataPoint& p : area->Lower)
            if (std::isfinite(p.X) && std::isfinite(p.Y)) polygon.append(map.Map(p));
        for (auto it = area->Upper.rbegin(); it != area->Upper.rend(); ++it)
            if (std::isfinite(it->X) && std::isfinite(it->Y)) polygon.append(map.Map(*it));
        painter.setPen(Qt::NoPen);
        painter.setBrush(r.Fill);
        // Fewer than three points enclose no area; the outlines below are drawn all the same.
        if (polygon.size() >= 3) painter.drawPolygon(polygon);
        painter.setPen(QPen(r.Stroke, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        DrawSegments(painter, map, area->Lower);
        DrawSegments(painter, map, area->Upper);
    } else if (auto* bars = std::get_if<RectangleBarSeries>(r.Series)) {
        painter.setPen(QPen(r.Stroke, 1));
        painter.setBrush(r.Fill);
        for (const RectangleBarItem& item : bars->Items) {
            if (!std::isfinite(item.X0) || !std::isfinite(item.X1) || !std::isfinite(item.Y0) ||
                !std::isfinite(item.Y1))
                continue;
            // Y1 is passed with the first corner because it is normally the upper edge on screen.
            // Normalizing swaps edges where an item has its bounds the other way round, so the
            // rectangle has no negative size.
            painter.drawRect(
                QRectF(map.Map({item.X0, item.Y1}), map.Map({item.X1, item.Y0})).normalized());
        }
    }
}

// Changes the painter's pen and, for a swatch, its brush, so the caller has to set the pen again
// before writing the text.
void DrawLegendSymbol(QPainter& painter, const LegendEntry& e, const QRectF& box) {
    if (e.Kind == SymbolKind::Line) {
        // The flat cap ends the line at the box edges, so it does not reach into the gap before
        // the text.
        painter.setPen(QPen(e.Stroke, LineThickness, Qt::SolidLine, Qt::FlatCap));
        double y = box.center().y();
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        return;
    }
    QRectF swatch = box.adjusted(2, 2, -2, -2);
    painter.setPen(QPen(e.Stroke, 1));
    painter.setBrush(e.Fill);
    painter.drawRect(swatch);
    painter.setBrush(Qt::NoBrush);
}

// Holds the model and the image by reference, so both must outlive it. The fonts are declared
// ahead of the metrics built from them, and that order must stay, because members are initialised
// in order of declaration.
class PlotRenderer {
public:
    PlotRenderer(const PlotModel& model, QImage& image)
        : model_(model),
          image_(image),
          titleFont_(MakeFont(TitlePixelSize, true)),
          textFont_(MakeFont(TextPixelSize, false)),
          titleMetrics_(titleFont_, &image),
          textMetrics_(textFont_, &image) {}

    // The order matters: legend entries copy the settled colours, and Layout needs the entries,
    // ranges and titles to reserve room for them.
    void Render() {
        // Filling replaces the image's uninitialised memory; painting over it
        // would blend a translucent background with garbage.
        image_.fill(ToQColor(model_.Background));
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);

        series_ = ResolveColors(model_);
        if (model_.Legend) legend_ = MakeLegendEntries(series_, textMetrics_);
        Extent xData, yData;
        MeasureData(model_, xData, yData);
        x_.Range = AutoRange(xData.Min, xData.Max);
        y_.Range = AutoRange(yData.Min, yData.Max);
        if (auto* a = FindAxis(model_, AxisPosition::Bottom)) x_.Title = ToQString(a->Title);
        if (auto* a = FindAxis(model_, AxisPosition::Left)) y_.Title = ToQString(a->Title);

        double top = Margin;
        if (!model_.Title.empty()) {
            painter.setFont(titleFont_);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, top, image_.width(), titleMetrics_.height()),
                             Qt::AlignHCenter | Qt::AlignTop, ToQString(model_.Title));
            top += titleMetrics_.height() + TitleGap;
        }
        // The top label of the vertical axis is centred on the plot's top edge.
        top = std::max(top, Margin + textMetrics_.height() / 2);

        // When there is no room for a plot area, the image keeps just its background and the
        // title, if there is one; no exception is thrown.
        if (!Layout(top)) return;
        Mapping map{plot_, x_.Range, y_.Range};

        painter.save();
        // Clipping cuts thick lines and dots off at the plot's edge. The restore after the loop
        // lifts it, as labels and legend lie outside this rectangle.
        painter.setClipRect(plot_);
        for (const ResolvedSeries& r : series_) DrawSeries(painter, map, r);
        painter.restore();

        DrawAxes(painter, map);
        DrawLegend(painter);
    }

private:
    static QFont MakeFont(int pixelSize, bool bold) {
        QFont font;
        // A size in pixels keeps the text independent of the image's resolution, in line with the
        // pixel constants of the layout.
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        return font;
    }

    double TextHeight() const { return textMetrics_.height(); }

    // Room needed below the plot area, matching the offsets used by DrawAxes and DrawLegend; a
    // change here must be made there too. With a text height of 15, ticks and labels take 5 + 3 +
    // 15 = 23, a title 18 more, and two legend rows 8 + 2 * 19 = 46, in all 87. It reads the
    // legend rows, so they must be laid out first.
    double BottomBlockHeight() const {
        double h = TickLength + LabelGap + TextHeight();
        if (!x_.Title.isEmpty()) h += LabelGap + TextHeight();
        if (!legendRows_.empty()) h += LegendGap + legendRows_.size() * LegendRowHeight();
        return h;
    }

    double LegendRowHeight() const { return TextHeight() + 4; }

    // Places the plot area; false when the image is too small for one.
    bool Layout(double top) {
        const double width = image_.width();
        const double height = image_.height();
        double leftTitle = y_.Title.isEmpty() ? 0 : TextHeight() + LabelGap;
        // A first guess of 48 pixels for the vertical labels, whose real width is known only once
        // ticks exist; the first round replaces it.
        double left = Margin + leftTitle + 4 * TextPixelSize;
        double right = width - Margin;
        double bottom = height;
        // The legend's rows depend on the width beside the plot's left edge,
        // the vertical ticks on the height the legend leaves, and the left
        // edge on the widest vertical label: a few rounds settle them.
        for (int round = 0; round < 3; ++round) {
            legendRows_ = LayoutLegend(legend_, width - Margin - left);
            bottom = height - Margin - BottomBlockHeight();
            if (bottom - top < MinPlotSize) return false;
            // A height of 200 pixels allows 200 / 30, cut to 6 intervals.
            SetTicks(y_, std::max(1, static_cast<int>((bottom - top) / MinVerticalTickSpacing)));
            left = Margin + leftTitle + WidestLabel(y_, textMetrics_) + LabelGap + TickLength;
        }
        for (int round = 0; round < 2; ++round) {
            // Checked in each round before the ticks are set, so they are computed for a usable
            // width.
            if (right - left < MinPlotSize) return false;
            SetHorizontalTicks(x_, right - left, textMetrics_);
            // The first and last labels may be centred on the plot's edges.
            double halfLabel = WidestLabel(x_, textMetrics_) / 2 + 2;
            // The left edge can only move right here, which keeps the room already reserved for
            // the vertical labels. If the widest label is 40, half of it plus 2 is 22: the plot
            // then starts at 30 or later and ends 22 pixels before the image's right edge.
            left = std::max(left, Margin + halfLabel);
            right = width - std::max(Margin, halfLabel);
        }
        // The left edge may have moved since the legend was last laid out, and a narrower row can
        // wrap into more rows. Rows, bottom edge and minimum size are therefore settled once more
        // with the final value.
        legendRows_ = LayoutLegend(legend_, width - Margin - left);
        bottom = height - Margin - BottomBlockHeight();
        if (right - left < MinPlotSize || bottom - top < MinPlotSize) return false;
        // Whole pixels let the frame, drawn without antialiasing, fall exactly on pixel rows and
        // columns.
        plot_ = QRectF(QPointF(std::round(left), std::round(top)),
                       QPointF(std::round(right), std::round(bottom)));
        return true;
    }

    void DrawAxes(QPainter& painter, const Mapping& map) {
        // Frame and tick marks are drawn without smoothing to give sharp one-pixel lines; it is
        // switched on again after the loops.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen paints one pixel beyond the width and height of a rectangle, so the size
        // is reduced by one to keep the frame inside the plot area.
        painter.drawRect(plot_.adjusted(0, 0, -1, -1));
        painter.setFont(textFont_);
        const double h = TextHeight();

        for (std::size_t i = 0; i < x_.Ticks.size(); ++i) {
            double px = map.Px(x_.Ticks[i]);
            painter.drawLine(QPointF(px, plot_.bottom()), QPointF(px, plot_.bottom() + TickLength));
            // The box of 400 pixels serves only to centre the label on its tick, 200 to either
            // side.
            painter.drawText(QRectF(px - 200, plot_.bottom() + TickLength + LabelGap, 400, h),
                             Qt::AlignHCenter | Qt::AlignTop, x_.Labels[i]);
        }
        for (std::size_t i = 0; i < y_.Ticks.size(); ++i) {
            double py = map.Py(y_.Ticks[i]);
            painter.drawLine(QPointF(plot_.left() - TickLength, py), QPointF(plot_.left(), py));
            // The box ends where the tick mark and its gap begin, so right-aligned labels of
            // different lengths line up beside the axis.
            painter.drawText(QRectF(0, py - h / 2, plot_.left() - TickLength - LabelGap, h),
                             Qt::AlignRight | Qt::AlignVCenter, y_.Labels[i]);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);

        if (!x_.Title.isEmpty()) {
            double y = plot_.bottom() + TickLength + LabelGap + h + LabelGap;
            painter.drawText(QRectF(plot_.left(), y, plot_.width(), h),
                             Qt::AlignHCenter | Qt::AlignTop, x_.Title);
        }
        if (!y_.Title.isEmpty()) {
            painter.save();
            // The origin moves to the left margin at mid-height and the axes turn a quarter
            // counterclockwise, so the text reads upwards. That is why the box below takes the
            // plot's height as its width.
            painter.translate(Margin, plot_.center().y());
            painter.rotate(-90);
            painter.drawText(QRectF(-plot_.height() / 2, 0, plot_.height(), h),
                             Qt::AlignHCenter | Qt::AlignTop, y_.Title);
            painter.restore();
        }
    }

    void DrawLegend(QPainter& painter) {
        if (legendRows_.empty()) return;
        const double h = TextHeight();
        // Starts below the tick labels, and below the axis title if there is one: with a text
        // height of 15 that is 31 pixels under the plot, or 49 with a title.
        double y = plot_.bottom() + TickLength + LabelGap + h + LegendGap;
        if (!x_.Title.isEmpty()) y += LabelGap + h;
        painter.setFont(textFont_);
        // Each pair is a half-open range of entry indexes, as LayoutLegend made it.
        for (auto [first, last] : legendRows_) {
            double x = plot_.left();
            for (std::size_t i = first; i < last; ++i) {
                const LegendEntry& e = legend_[i];
                DrawLegendSymbol(painter, e, QRectF(x, y, LegendSymbolWidth, h));
                double textLeft = x + LegendSymbolWidth + LegendSymbolGap;
                painter.setPen(Qt::black);
                // The entry's width also includes symbol and gap, so this box is wider than the
                // text by 28 pixels.
                painter.drawText(QRectF(textLeft, y, e.Width, h), Qt::AlignLeft | Qt::AlignVCenter,
                                 e.Title);
                x += e.Width + LegendItemGap;
            }
            y += LegendRowHeight();
        }
    }

    const PlotModel& model_;
    QImage& image_;
    QFont titleFont_;
    QFont textFont_;
    QFontMetricsF titleMetrics_;
    QFontMetricsF textMetrics_;
    std::vector<ResolvedSeries> series_;
    std::vector<LegendEntry> legend_;
    std::vector<std::pair<std::size_t, std::size_t>> legendRows_;
    Axis x_;
    Axis y_;
    QRectF plot_;
};

}  // namespace

namespace PlotExporter {

// Throws when a size is not positive, when there is no GUI application, when the image cannot be
// created or when encoding fails; otherwise the caller owns the returned bytes.
std::vector<unsigned char> ExportToPng(const PlotModel& model, int width, int height) {
    if (width <= 0 || height <= 0)
        throw Corvanta::Base::ArgumentOutOfRangeException(
            "The width and height of a plot image must be positive.");
    // Text layout needs the font database, which only a GUI application sets up.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw Corvanta::Base::InvalidOperationException(
            "Rendering a plot needs a QGuiApplication in the process.");

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Qt reports an image it could not allocate as a null image and not by an exception, so this
    // has to be tested before painting.
    if (image.isNull())
        throw Corvanta::Base::Exception("The plot image of " + std::to_string(width) + " by " +
                                        std::to_string(height) + " pixels cannot be created.");
    // 96 dots per inch is about 3779.5 dots per metre, rounded to 3780. It is set before the
    // renderer is built, because the font metrics are made for this image.
    image.setDotsPerMeterX(qRound(DotsPerMeterAt96Dpi));
    image.setDotsPerMeterY(qRound(DotsPerMeterAt96Dpi));
    // The painter is local to Render and has ended by the time the call returns, so the image is
    // complete when it is saved.
    PlotRenderer(model, image).Render();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Corvanta::Base::Exception("The plot image cannot be encoded as PNG.");
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace PlotExporter

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
