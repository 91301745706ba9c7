/*
 * Draws a tree of canvases and shapes through a QPainter, leaves out what lies outside the visible
 * area, and returns the number of shapes drawn. CanvasPainter::Paint finds that area in the root
 * canvas's coordinates and starts a Pass. There PaintCanvas and PaintElement call each other down
 * the tree, carrying the clip into each child's coordinates and multiplying the opacities, and
 * PaintShape hands each shape to the method for its kind. The pass caches the painter's opacity
 * and font, so its saved states must be undone through Restore.
 */
#include "diagrams/canvas/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <QList>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include "diagrams/canvas/QtConversions.h"
#include "diagrams/canvas/QtPicture.h"

namespace Corvanta::Diagrams::Controls {

namespace {

constexpr double MiterLimit = 10;

bool IsFinite(double v) noexcept { return std::isfinite(v); }

bool IsFinite(const Rect& r) noexcept {
    return IsFinite(r.X) && IsFinite(r.Y) && IsFinite(r.Width) && IsFinite(r.Height);
}

// One walk over a tree. The caches hold only as long as nothing but this object changes the
// painter's opacity or font, so a Pass must not outlive the Paint call that made it.
class Pass {
public:
    explicit Pass(QPainter& painter) : p_(painter) {}

    // The opacity passed in already includes this canvas's own: a child of 0.5 inside a canvas of
    // 0.5 is drawn at 0.25.
    void PaintCanvas(const Canvas& canvas, const std::optional<Rect>& clip, double opacity) {
        auto paint = [&](const Element& e) { PaintElement(e, clip, opacity); };
        if (clip)
            canvas.ForEachInPaintOrderMeeting(*clip, paint);
        else
            canvas.ForEachInPaintOrder(paint);
    }

    std::size_t Drawn() const noexcept { return drawn_; }

private:
    void PaintElement(const Element& e, const std::optional<Rect>& clip, double opacity) {
        double op = opacity * e.Opacity();
        // Written as a negation so that NaN is rejected too. A skipped canvas takes its whole
        // subtree with it.
        if (!(op > 0)) return;
        std::optional<Rect> bounds = e.Bounds();
        if (!bounds || !IsFinite(*bounds)) return;
        if (clip && !bounds->IntersectsWith(*clip)) return;
        const Transform& t = e.RenderTransform();
        if (!IsFinite(e.Left()) || !IsFinite(e.Top())) return;

        if (e.IsCanvas()) {
            const auto& canvas = static_cast<const Canvas&>(e);
            // The clip in the child's coordinates: undo the placement, then the transform.
            std::optional<Rect> childClip;
            if (clip) {
                // A child at Left 20 with scale 2 and no offset turns a clip with X 100 and width
                // 50 into X 40 and width 25.
                childClip = t.Unapply({clip->X - e.Left(), clip->Y - e.Top(), clip->Width, clip->Height});
                if (!childClip) return;  // a zero scale paints nothing
            }
            const std::optional<Rect>& own = canvas.Clip();
            if (own) {
                if (!IsFinite(*own)) return;
                // Without an outer clip, the canvas's own clip starts the culling. Clips that do
                // not meet leave nothing to draw.
                childClip = childClip ? childClip->Intersection(*own) : own;
                if (!childClip) return;
            }
            p_.save();
            // Translating before scaling keeps the offset unscaled: with Left 20 and scale 2, the
            // local X 40 lands at 20 + 2 * 40 = 100, the reverse of the clip's mapping above.
            p_.translate(e.Left() + t.OffsetX, e.Top() + t.OffsetY);
            p_.scale(t.ScaleX, t.ScaleY);
            // Set after the transform because the clip is in the canvas's own coordinates.
            // IntersectClip keeps the clips of the enclosing canvases in force.
            if (own) p_.setClipRect(QRectF(own->X, own->Y, own->Width, own->Height), Qt::IntersectClip);
            PaintCanvas(canvas, childClip, op);
            Restore();
            return;
        }

        const auto& shape = static_cast<const Shape&>(e);
        // An untransformed shape needs no save and restore, so the cached opacity and font stay
        // valid over a run of such shapes.
        if (t.IsIdentity()) {
            PaintShape(shape, QPointF(e.Left(), e.Top()), op);
        } else {
            if (!IsFinite(t.ScaleX) || !IsFinite(t.ScaleY) || !IsFinite(t.OffsetX) ||
                !IsFinite(t.OffsetY))
                return;
            p_.save();
            p_.translate(e.Left() + t.OffsetX, e.Top() + t.OffsetY);
            p_.scale(t.ScaleX, t.ScaleY);
            PaintShape(shape, QPointF(0, 0), op);
            Restore();
        }
    }

    // restore() puts back the opacity and the font of the save().
    void Restore() {
        p_.restore();
        // The pass does not remember what the painter held at the save(), so both caches are
        // marked unknown. No opacity that gets this far equals -1, since only values above 0 are
        // drawn.
        opacity_ = -1;
        font_.reset();
    }

    void SetOpacity(double op) {
        if (op != opacity_) {
            p_.setOpacity(op);
            opacity_ = op;
        }
    }

    // The stroke pen, or none when the shape draws no outline.
    std::optional<QPen> PenOf(const Shape& s) const {
        double t = s.StrokeThickness();
        if (!s.Stroke() || !(t > 0) || !IsFinite(t)) return std::nullopt;
        // Flat caps end a line exactly at its end points and keep dashes at their stated length.
        QPen pen(QBrush(ToQColor(*s.Stroke())), t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(MiterLimit);
        const auto& dash = s.StrokeDashArray();
        if (!dash.empty()) {
            QList<qreal> pattern;
            pattern.reserve(static_cast<qsizetype>(2 * dash.size()));
            bool any = false;
            for (double d : dash) {
                // A negative or non-finite entry becomes 0 but keeps its place; dropping it would
                // swap dashes and gaps for the rest of the pattern.
                double v = IsFinite(d) && d > 0 ? d : 0.0;
                any = any || v > 0;
                pattern.append(v);
            }
            // Qt wants pairs of dash and gap, so an odd pattern is written twice: 4, 1, 2 becomes
            // 4, 1, 2, 4, 1, 2.
            if (pattern.size() % 2 == 1) pattern.append(QList<qreal>(pattern));
            // A pattern of zeros alone is not set, which leaves the line solid. Qt counts the
            // entries in pen widths, so 4 at a thickness of 2 is 8 units long.
            if (any) pen.setDashPattern(pattern);
        }
        return pen;
    }

    // Pen and brush are both set each time, because the painter still holds those of the shape
    // before.
    void Use(const std::optional<QPen>& pen, const Brush& fill) {
        if (pen)
            p_.setPen(*pen);
        else
            p_.setPen(Qt::NoPen);
        if (fill)
            p_.setBrush(QBrush(ToQColor(*fill)));
        else
            p_.setBrush(Qt::NoBrush);
    }

    void PaintShape(const Shape& s, QPointF at, double op) {
        switch (s.Kind()) {
        case ElementKind::Rectangle:
        case ElementKind::Ellipse: PaintBox(static_cast<const BoxShape&>(s), at, op); break;
        case ElementKind::Line:
        case ElementKind::Polyline:
        case ElementKind::Polygon: PaintPoints(static_cast<const PointsShape&>(s), at, op); break;
        case ElementKind::Path: PaintPath(static_cast<const PathShape&>(s), at, op); break;
        case ElementKind::Text: PaintText(static_cast<const TextShape&>(s), at, op); break;
        case ElementKind::Image: PaintImage(static_cast<const ImageShape&>(s), at, op); break;
        // PaintElement handles canvases before it gets here; the case completes the switch.
        case ElementKind::Canvas: break;
        }
    }

    void PaintBox(const BoxShape& s, QPointF at, double op) {
        if (!(s.Width() > 0) || !(s.Height() > 0)) return;
        std::optional<QPen> pen = PenOf(s);
        if (!pen && !s.Fill()) return;
        // The outline lies inside the box: its centre line runs half the
        // thickness in from the edges.
        double half = pen ? 0.5 * pen->widthF() : 0.0;
        // A box of 100 by 40 with thickness 4 gives half = 2 and an inner rectangle of 96 by 36 at
        // (2, 2), so the stroke covers 0 to 4 from each edge. A stroke thicker than the box clamps
        // the size to 0 instead of turning it negative.
        QRectF inner(at.x() + half, at.y() + half, std::max(s.Width() - 2 * half, 0.0),
                     std::max(s.Height() - 2 * half, 0.0));
        SetOpacity(op);
        Use(pen, s.Fill());
        if (s.Kind() == ElementKind::Rectangle)
            p_.drawRect(inner);
        else
            p_.drawEllipse(inner);
        ++drawn_;
    }

    void PaintPoints(const PointsShape& s, QPointF at, double op) {
        const auto& pts = s.Points();
        if (pts.size() < 2) return;
        std::optional<QPen> pen = PenOf(s);
        // A line has no area, so a fill alone draws nothing for it.
        if (!pen && (!s.Fill() || s.Kind() == ElementKind::Line)) return;
        points_.clear();
        points_.reserve(pts.size());
        for (const Point& q : pts) points_.emplace_back(at.x() + q.X, at.y() + q.Y);
        SetOpacity(op);
        // QPainter takes the count as an int; the cap keeps the conversion from overflowing.
        int n = static_cast<int>(std::min<std::size_t>(points_.size(), 1u << 30));
        switch (s.Kind()) {
        case ElementKind::Line:
            Use(pen, std::nullopt);
            p_.drawLine(points_[0], points_[1]);
            break;
        case ElementKind::Polyline:
            // A filled polyline fills the area it would close.
            if (s.Fill()) {
                // Fill and outline are drawn separately: drawPolygon with a pen would also stroke
                // the closing edge, which a polyline does not have.
                Use(std::nullopt, s.Fill());
                p_.drawPolygon(points_.data(), n, Qt::OddEvenFill);
            }
            if (pen) {
                Use(pen, std::nullopt);
                p_.drawPolyline(points_.data(), n);
            }
            break;
        default:
            Use(pen, s.Fill());
            p_.drawPolygon(points_.data(), n, Qt::OddEvenFill);
            break;
        }
        ++drawn_;
    }

    void PaintPath(const PathShape& s, QPointF at, double op) {
        std::optional<QPen> pen = PenOf(s);
        if (!pen && !s.Fill()) return;
        QPainterPath path;
        if (const auto* line = std::get_if<LineSegment>(&s.Segment())) {
            path.moveTo(at.x() + line->From.X, at.y() + line->From.Y);
            path.lineTo(at.x() + line->To.X, at.y() + line->To.Y);
        } else {
            const auto& arc = std::get<ArcSegment>(s.Segment());
            if (!IsFinite(arc.StartAngle) || !IsFinite(arc.SweepAngle)) return;
            // A negative radius counts as its magnitude, which keeps the arc's rectangle from
            // having a negative size.
            double r = std::abs(arc.Radius);
            double cx = at.x() + arc.Center.X, cy = at.y() + arc.Center.Y;
            double a = arc.StartAngle * std::numbers::pi / 180.0;
            // arcTo joins the current position to the arc's start, so the path must already stand
            // there or a stray line would appear. Start 0 and sweep 90 run from (cx + r, cy) to
            // (cx, cy + r), which is below the centre on the screen.
            path.moveTo(cx + r * std::cos(a), cy + r * std::sin(a));
            // Qt measures angles counter-clockwise on the screen; ours turn
            // towards +Y, which is clockwise there.
            path.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), -arc.StartAngle, -arc.SweepAngle);
        }
        SetOpacity(op);
        // Qt closes an open path when filling but not when stroking, so a filled arc is bounded by
        // its chord while its outline stays open.
        Use(pen, s.Fill());
        p_.drawPath(path);
        ++drawn_;
    }

    static int AlignmentOf(const TextShape& s) {
        int flags = Qt::AlignLeft;
        if (s.Alignment() == TextAlignment::Center) flags = Qt::AlignHCenter;
        if (s.Alignment() == TextAlignment::Right) flags = Qt::AlignRight;
        switch (s.VerticalAlignment()) {
            case TextVerticalAlignment::Top: return flags | Qt::AlignTop;
            case TextVerticalAlignment::Center: return flags | Qt::AlignVCenter;
            case TextVerticalAlignment::Bottom: return flags | Qt::AlignBottom;
        }
        return flags | Qt::AlignTop;
    }

    void PaintText(const TextShape& s, QPointF at, double op) {
        // The fill is the text's colour, so a text without one is not drawn.
        if (!s.Fill() || s.Text().empty() || !(s.Font().Size > 0)) return;
        // The font is converted and set only when it differs from the last one set, which spares
        // the work for a run of equal labels.
        if (!font_ || !(*font_ == s.Font())) {
            font_ = s.Font();
            p_.setFont(ToQFont(s.Font()));
        }
        SetOpacity(op);
        p_.setPen(ToQColor(*s.Fill()));
        // The box only places the text: with TextDontClip, letters may run past its edges.
        p_.drawText(QRectF(at.x(), at.y(), std::max(s.Width(), 0.0), std::max(s.Height(), 0.0)),
                    AlignmentOf(s) | Qt::TextDontClip, ToQString(s.Text()));
        ++drawn_;
    }

    void PaintImage(const ImageShape& s, QPointF at, double op) {
        // No picture, or one that is not a QtPicture, gives null and is skipped without being
        // counted.
        const auto* picture = dynamic_cast<const QtPicture*>(s.Picture().get());
        if (!picture || picture->Image().isNull() || !(s.Width() > 0) || !(s.Height() > 0)) return;
        SetOpacity(op);
        ++drawn_;
        const QRectF box(at.x(), at.y(), s.Width(), s.Height());
        // Under a plain zoom, a picture shown at its size or smaller is
        // drawn pixel for pixel, from its copy at the device size when
        // smaller (averaged rather than sampled, so thin lines stay).
        if (p_.worldTransform().type() <= QTransform::TxScale) {
            const QRectF device = p_.worldTransform().mapRect(box);
            const QImage& image = picture->ScaledTo(device.size().toSize());
            // Only an image of exactly the device size may be copied pixel for pixel; any other
            // falls through to the smooth scaling below.
            if (image.size() == device.size().toSize()) {
                p_.save();
                // Without the reset, the zoom would be applied a second time to an image already
                // at device size. Rounding puts its corner on a whole pixel, so nothing is
                // resampled.
                p_.resetTransform();
                p_.drawImage(QPointF(std::round(device.x()), std::round(device.y())), image);
                Restore();
                return;
            }
        }
        // The hint is put back as it was found, because the painter is shared with the shapes that
        // follow.
        const bool smooth = p_.testRenderHint(QPainter::SmoothPixmapTransform);
        if (!smooth) p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p_.drawImage(box, picture->Image());
        if (!smooth) p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }

    QPainter& p_;
    // Counts shapes that reached a draw call; canvases themselves do not count.
    std::size_t drawn_ = 0;
    double opacity_ = -1;
    std::optional<Font> font_;
    // Scratch space for PaintPoints, kept as a member so that its memory is reused from shape to
    // shape.
    std::vector<QPointF> points_;
};

}  // namespace

std::size_t CanvasPainter::Paint(QPainter& painter, const Canvas& canvas) {
    // The area to paint, in the painter's logical coordinates; without a
    // clip or an invertible transform nothing is culled.
    std::optional<QRectF> area;
    if (painter.hasClipping()) {
        area = painter.clipBoundingRect();
    } else if (QPaintDevice* device = painter.device()) {
        bool invertible = false;
        // The device's rectangle is mapped back through the transform: at zoom 2, a device of 800
        // by 600 shows a logical area of 400 by 300.
        QTransform inverse = painter.worldTransform().inverted(&invertible);
        if (invertible) area = inverse.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (area && area->isEmpty()) return 0;

    const Transform& t = canvas.RenderTransform();
    // A root canvas is placed like any other element.
    std::optional<Rect> clip;
    if (area) {
        // The root's placement is undone here as PaintElement does for a nested canvas, so
        // PaintCanvas gets the clip in the coordinates of the root's children.
        clip = t.Unapply({area->x() - canvas.Left(), area->y() - canvas.Top(), area->width(),
                          area->height()});
        if (!clip) return 0;  // a zero scale shows nothing
    }
    // Paired with the restore() below, so the caller gets the painter back with its own transform,
    // hints, pen and font.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(canvas.Left() + t.OffsetX, canvas.Top() + t.OffsetY);
    painter.scale(t.ScaleX, t.ScaleY);
    Pass pass(painter);
    pass.PaintCanvas(canvas, clip, canvas.Opacity());
    painter.restore();
    return pass.Drawn();
}

std::size_t CanvasPainter::Paint(QPaintDevice& device, const Canvas& canvas,
                                 const QTransform& transform) {
    QPainter painter(&device);
    // The transform must be set before Paint, which reads it to find the visible area. A new
    // painter has no clip, so that area comes from the device's size.
    painter.setWorldTransform(transform);
    return Paint(painter, canvas);
}

}  // namespace Corvanta::Diagrams::Controls
