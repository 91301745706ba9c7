/*
 * Keeps a tree of drawable elements and reports which areas need painting again. A setter ignores
 * an equal value; otherwise it stores the new one and calls Changed when the box may move, or
 * Repaint when only the look differs. Changed hands the old and new box to the parent canvas,
 * which marks its caches and those of the canvases above as stale and passes the damage upwards. A
 * canvas owns its children in children_ and lists them by raw pointer in order_; removals leave
 * null holes in both, and slot_ and orderSlot_ must match the positions there.
 */
#include "diagrams/rendering/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Controls {

namespace {

// Culling, ContentBounds and ReportDamage filter with this, since one NaN or infinite box would
// spoil a whole union.
bool IsFinite(const Rect& r) noexcept {
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) &&
           std::isfinite(r.Height);
}

// The strokes of polylines and polygons reach past their points at mitred
// corners, up to the miter limit (10, the toolkit's default) times half the
// thickness; a line's flat ends reach half the thickness.
constexpr double MiterLimit = 10;

// Needs at least one point, as it starts from front(). Points (1, 5) and (4, 2) give {1, 2, 3, 3}.
Rect BoxOf(std::span<const Point> points) noexcept {
    double x0 = points.front().X, x1 = x0, y0 = points.front().Y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.X);
        x1 = std::max(x1, p.X);
        y0 = std::min(y0, p.Y);
        y1 = std::max(y1, p.Y);
    }
    // A NaN coordinate is skipped by min and max; keep it visible to the
    // finiteness test so that such a shape is neither painted nor reported.
    for (const Point& p : points)
        if (std::isnan(p.X) || std::isnan(p.Y)) return {p.X, p.Y, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Thickness 4 gives 2 with factor 1 and 20 with the miter limit. A negative or NaN thickness fails
// the comparison and adds nothing.
double Inflation(double thickness, double factor) noexcept {
    return thickness > 0 ? 0.5 * thickness * factor : 0.0;
}

}  // namespace

// Maps two opposite corners, then swaps them where a negative scale has mirrored them. With ScaleX
// -2 and no offset, X 1 and Width 3 give -2 and -8, hence X -8 and Width 6.
Rect Transform::Apply(const Rect& r) const noexcept {
    double x0 = ScaleX * r.X + OffsetX, x1 = ScaleX * (r.X + r.Width) + OffsetX;
    double y0 = ScaleY * r.Y + OffsetY, y1 = ScaleY * (r.Y + r.Height) + OffsetY;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A zero scale flattens everything onto a line or point and has no inverse, so there is no result
// for it.
std::optional<Rect> Transform::Unapply(const Rect& r) const noexcept {
    if (ScaleX == 0 || ScaleY == 0 || !std::isfinite(ScaleX) || !std::isfinite(ScaleY) ||
        !std::isfinite(OffsetX) || !std::isfinite(OffsetY))
        return std::nullopt;
    // Solving x' = S * x + O for x gives x'/S - O/S: with scale 2 and offset 10, 14 maps back to
    // 2.
    Transform inverse{1 / ScaleX, 1 / ScaleY, -OffsetX / ScaleX, -OffsetY / ScaleY};
    return inverse.Apply(r);
}

// ---- Element

Element::~Element() = default;

void Element::SetLeft(double left) {
    if (left == left_) return;
    left_ = left;
    Changed();
}

void Element::SetTop(double top) {
    if (top == top_) return;
    top_ = top;
    Changed();
}

// Both coordinates are stored before the one call of Changed, so a move reports no box in between,
// as SetLeft followed by SetTop would.
void Element::SetPlacement(Point leftTop) {
    if (leftTop.X == left_ && leftTop.Y == top_) return;
    left_ = leftTop.X;
    top_ = leftTop.Y;
    Changed();
}

// The box stays put, so Repaint is enough. The sorting waits until PaintOrder is next asked, so
// several changes in a row cost one sort.
void Element::SetZIndex(int zIndex) {
    if (zIndex == zIndex_) return;
    zIndex_ = zIndex;
    if (!parent_) return;
    parent_->orderSorted_ = false;
    Repaint();
}

void Element::SetRenderTransform(const Transform& transform) {
    if (transform == RenderTransform()) return;
    // A negative zero offset is kept: it is not quite the identity's.
    if (transform.IsIdentity() && !std::signbit(transform.OffsetX) &&
        !std::signbit(transform.OffsetY))
        transform_.reset();
    else if (transform_)
        *transform_ = transform;
    else
        transform_ = std::make_unique<Transform>(transform);
    Changed();
}

void Element::SetOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    Repaint();
}

// The result is in the parent's coordinates: first the render transform, then the placement. A
// local {0, 0, 10, 5} at scale 2, left 3 and top 4 gives {3, 4, 20, 10}. hasBounds_ lets the
// absence of a box be cached too.
std::optional<Rect> Element::Bounds() const {
    if (!boundsValid_) {
        if (auto local = LocalBounds()) {
            Rect r = RenderTransform().Apply(*local);
            r.X += left_;
            r.Y += top_;
            bounds_ = r;
            hasBounds_ = true;
        } else {
            hasBounds_ = false;
        }
        boundsValid_ = true;
    }
    if (!hasBounds_) return std::nullopt;
    return bounds_;
}

void Element::InvalidateBounds() const noexcept { boundsValid_ = false; }

// Setters have stored their new value by now, so the old box can come only from the cache and must
// be fetched before InvalidateBounds. Without a parent there is nobody to tell.
void Element::Changed() {
    if (!parent_) {
        InvalidateBounds();
        return;
    }
    std::optional<Rect> before = Bounds();
    InvalidateBounds();
    std::optional<Rect> after = Bounds();
    parent_->ChildChanged(before, after);
}

void Element::Repaint() const {
    if (!parent_) return;
    if (auto b = Bounds()) parent_->ReportDamage(*b);
}

// Takes an area in this element's own coordinates through the same steps as Bounds, so the two
// must be changed together.
void Element::ReportLocalDamage(const Rect& area) const {
    if (!parent_) return;
    Rect r = RenderTransform().Apply(area);
    r.X += left_;
    r.Y += top_;
    parent_->ReportDamage(r);
}

// ---- Shapes

void Shape::SetStroke(const Brush& stroke) {
    // No brush enters LocalBounds, so Repaint will do; the thickness widens the box of point and
    // path shapes and therefore goes through Changed.
    if (stroke == stroke_) return;
    stroke_ = stroke;
    Repaint();
}

void Shape::SetStrokeThickness(double thickness) {
    if (thickness == thickness_) return;
    thickness_ = thickness;
    Changed();
}

void Shape::SetStrokeDashArray(std::vector<double> dash) {
    if (dash == dash_) return;
    dash_ = std::move(dash);
    Repaint();
}

void Shape::SetFill(const Brush& fill) {
    if (fill == fill_) return;
    fill_ = fill;
    Repaint();
}

void BoxShape::SetSize(Size size) {
    if (size == size_) return;
    size_ = size;
    Changed();
}

void BoxShape::SetBox(const Rect& box) {
    if (box.X == Left() && box.Y == Top() && box.Width == size_.Width && box.Height == size_.Height)
        return;
    // One change, so one damage report: the cached bounds still hold the
    // old box when SetPlacement reports.
    size_ = {box.Width, box.Height};
    // SetPlacement returns early when the position is the same, so a change of size alone has to
    // be reported here.
    if (box.X == Left() && box.Y == Top())
        Changed();
    else
        SetPlacement({box.X, box.Y});
}

// The origin is 0, 0 because Bounds adds Left and Top. Negative sizes count as 0, while a NaN size
// passes through std::max and is caught later by IsFinite.
std::optional<Rect> BoxShape::LocalBounds() const {
    return Rect{0, 0, std::max(size_.Width, 0.0), std::max(size_.Height, 0.0)};
}

std::shared_ptr<RectangleShape> RectangleShape::Create(const Rect& box) {
    auto s = std::make_shared<RectangleShape>();
    s->SetBox(box);
    return s;
}

std::shared_ptr<EllipseShape> EllipseShape::Create(const Rect& box) {
    auto s = std::make_shared<EllipseShape>();
    s->SetBox(box);
    return s;
}

std::shared_ptr<TextShape> TextShape::Create(std::string text, const Controls::Font& font,
                                             const Rect& box) {
    auto s = std::make_shared<TextShape>();
    s->text_ = std::move(text);
    s->font_ = font;
    s->SetBox(box);
    return s;
}

// The box is set by the caller and not measured from the text, so a longer text leaves the bounds
// alone.
void TextShape::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Repaint();
}

void TextShape::SetFont(const Controls::Font& font) {
    if (font == font_) return;
    font_ = font;
    Repaint();
}

void TextShape::SetAlignment(TextAlignment alignment, TextVerticalAlignment vertical) {
    if (alignment == alignment_ && vertical == vertical_) return;
    alignment_ = alignment;
    vertical_ = vertical;
    Repaint();
}

Picture::~Picture() = default;

std::shared_ptr<ImageShape> ImageShape::Create(std::shared_ptr<const Controls::Picture> picture,
                                               const Rect& box) {
    auto s = std::make_shared<ImageShape>();
    s->picture_ = std::move(picture);
    s->SetBox(box);
    return s;
}

// Compares the pointers, not the pictures: another object with equal content still repaints.
void ImageShape::SetPicture(std::shared_ptr<const Controls::Picture> picture) {
    if (picture == picture_) return;
    picture_ = std::move(picture);
    Repaint();
}

PointsShape::PointsShape(ElementKind kind) : Shape(kind) {
    if (kind != ElementKind::Line && kind != ElementKind::Polyline && kind != ElementKind::Polygon)
        throw Base::ArgumentException();
}

std::shared_ptr<PointsShape> PointsShape::CreateLine(Point from, Point to) {
    auto s = std::make_shared<PointsShape>(ElementKind::Line);
    s->points_ = {from, to};
    return s;
}

std::shared_ptr<PointsShape> PointsShape::CreatePolyline(std::vector<Point> points) {
    auto s = std::make_shared<PointsShape>(ElementKind::Polyline);
    s->points_ = std::move(points);
    return s;
}

std::shared_ptr<PointsShape> PointsShape::CreatePolygon(std::vector<Point> points) {
    auto s = std::make_shared<PointsShape>(ElementKind::Polygon);
    s->points_ = std::move(points);
    return s;
}

void PointsShape::SetPoints(std::vector<Point> points) {
    if (points == points_) return;
    points_ = std::move(points);
    Changed();
}

// The four-iterator std::equal compares the lengths too. assign reuses the vector's storage where
// it suffices, so the span must not view part of this shape's own points.
void PointsShape::AssignPoints(std::span<const Point> points) {
    if (std::equal(points.begin(), points.end(), points_.begin(), points_.end())) return;
    points_.assign(points.begin(), points.end());
    Changed();
}

// The early return also keeps BoxOf from being called with no points.
std::optional<Rect> PointsShape::LocalBounds() const {
    if (points_.empty()) return std::nullopt;
    double m = Inflation(StrokeThickness(), Kind() == ElementKind::Line ? 1.0 : MiterLimit);
    return BoxOf(points_).Extend(m, m);
}

std::shared_ptr<PathShape> PathShape::Create(const PathSegment& segment) {
    auto s = std::make_shared<PathShape>();
    s->segment_ = segment;
    return s;
}

void PathShape::SetSegment(const PathSegment& segment) {
    if (segment == segment_) return;
    segment_ = segment;
    Changed();
}

std::optional<Rect> PathShape::LocalBounds() const {
    double m = Inflation(StrokeThickness(), 1.0);
    if (const auto* line = std::get_if<LineSegment>(&segment_))
        return BoxOf(std::array<Point, 2>{line->From, line->To}).Extend(m, m);
    // The whole circle: a little more than the arc, never less.
    const auto& arc = std::get<ArcSegment>(segment_);
    // A negative radius would turn the box inside out: centre (10, 10) with radius -5 gives {5, 5,
    // 10, 10} before the stroke is added.
    double r = std::abs(arc.Radius);
    return Rect{arc.Center.X - r, arc.Center.Y - r, 2 * r, 2 * r}.Extend(m, m);
}

// ---- Canvas

Canvas::~Canvas() {
    // Children are shared and may outlive the canvas, so their raw parent pointer has to be
    // cleared; holes are skipped.
    for (auto& child : children_)
        if (child) child->parent_ = nullptr;
}

void Canvas::Add(std::shared_ptr<Element> child) {
    if (!child) throw Base::ArgumentNullException();
    if (child->parent_) throw Base::InvalidOperationException();
    // Walking up from this canvas finds the child if it is the canvas itself or one above it,
    // which would close a cycle. The checks precede any change, so a refused child leaves the
    // lists as they were.
    for (const Element* c = this; c; c = c->parent_)
        if (c == child.get()) throw Base::InvalidOperationException();
    Element* e = child.get();
    e->parent_ = this;
    e->slot_ = static_cast<std::uint32_t>(children_.size());
    e->sequence_ = nextSequence_++;
    children_.push_back(std::move(child));
    // An appended child keeps the order sorted unless the last one has a higher z-index: 3 after 5
    // breaks it, 5 after 5 does not. back() is no hole, since Detach trims the end.
    if (orderSorted_ && !order_.empty() && order_.back()->zIndex_ > e->zIndex_)
        orderSorted_ = false;
    e->orderSlot_ = static_cast<std::uint32_t>(order_.size());
    order_.push_back(e);
    ChildChanged(std::nullopt, e->Bounds());
}

// The canvas may hold the last reference, in which case the element is destroyed here and the
// caller's reference dangles.
bool Canvas::Remove(const Element& child) {
    if (child.parent_ != this) return false;
    Detach(child.slot_);
    return true;
}

void Canvas::RemoveAt(std::size_t index) {
    if (index >= Count()) throw Base::IndexOutOfRangeException();
    // The index counts children, whereas Detach takes a slot. With slots A, hole, B, index 1 means
    // B, and only after Compact is B in slot 1.
    if (holes_) Compact();
    Detach(index);
}

void Canvas::Clear() {
    // Taken before the lists are emptied, so that one report covers all the children; the moved
    // list keeps them alive until it has been made.
    std::optional<Rect> before = ContentBounds();
    auto children = std::move(children_);
    children_.clear();
    order_.clear();
    holes_ = 0;
    orderHoles_ = 0;
    orderSorted_ = true;
    for (auto& child : children)
        if (child) child->parent_ = nullptr;
    ChildChanged(before, std::nullopt);
}

// The reference points into children_ and holds only until the list next changes; a later call
// that compacts also moves the entries.
const std::shared_ptr<Element>& Canvas::At(std::size_t index) const {
    if (index >= Count()) throw Base::IndexOutOfRangeException();
    if (holes_) Compact();
    return children_[index];
}

Element* Canvas::Last() const noexcept {
    // Removals trim the holes at the end, so the last slot is a child.
    return children_.empty() ? nullptr : children_.back().get();
}

void Canvas::Detach(std::size_t slot) {
    // Moving the pointer out leaves the null that marks the hole and keeps the element alive to
    // the end of this method.
    std::shared_ptr<Element> keep = std::move(children_[slot]);
    Element* e = keep.get();
    std::optional<Rect> before = e->Bounds();
    ++holes_;
    // Trimming keeps a real child at the back, on which Last and the order test in Add rely.
    while (!children_.empty() && !children_.back()) {
        children_.pop_back();
        --holes_;
    }
    order_[e->orderSlot_] = nullptr;
    ++orderHoles_;
    while (!order_.empty() && !order_.back()) {
        order_.pop_back();
        --orderHoles_;
    }
    e->parent_ = nullptr;
    // Holes are filled once they are three quarters of the list, so that
    // removing many children one by one stays linear overall; filling them
    // writes the slot of every child left, which is what a drag that redraws
    // every node pays for, so the lists may grow to four times the children.
    if (holes_ > 16 && 4 * holes_ > 3 * children_.size()) Compact();
    // Seventeen holes among 22 entries are squeezed out (68 > 66), among 23 they stay (68 < 69).
    // The paint order has its own count because its positions differ from the slots once sorted.
    if (orderHoles_ > 16 && 4 * orderHoles_ > 3 * order_.size()) {
        std::erase(order_, nullptr);
        orderHoles_ = 0;
        for (std::size_t i = 0; i < order_.size(); ++i)
            order_[i]->orderSlot_ = static_cast<std::uint32_t>(i);
    }
    ChildChanged(before, std::nullopt);
}

// Const because it only changes the storage: the children keep their sequence and indexes. Their
// slots must be rewritten, as Remove finds a child by its slot.
void Canvas::Compact() const {
    std::erase(children_, nullptr);
    holes_ = 0;
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->slot_ = static_cast<std::uint32_t>(i);
}

// Equal z-indexes fall back on the order of adding, so later children paint on top. The list can
// hold nulls left by removals since the last sort, which callers must skip.
const std::vector<Element*>& Canvas::PaintOrder() const {
    if (!orderSorted_) {
        std::erase(order_, nullptr);
        orderHoles_ = 0;
        std::sort(order_.begin(), order_.end(), [](const Element* a, const Element* b) {
            return a->zIndex_ != b->zIndex_ ? a->zIndex_ < b->zIndex_ : a->sequence_ < b->sequence_;
        });
        for (std::size_t i = 0; i < order_.size(); ++i)
            order_[i]->orderSlot_ = static_cast<std::uint32_t>(i);
        orderSorted_ = true;
        culledValid_ = false;
    }
    return order_;
}

const std::vector<Canvas::Culled>& Canvas::Culling() const {
    // Must come before the test below, since a sort in PaintOrder clears culledValid_.
    const std::vector<Element*>& order = PaintOrder();
    if (!culledValid_) {
        culled_.clear();
        for (const Element* e : order) {
            if (!e) continue;
            const std::optional<Rect> b = e->Bounds();
            if (b && IsFinite(*b)) culled_.push_back({e, *b});
        }
        culledValid_ = true;
    }
    return culled_;
}

std::optional<Rect> Canvas::ContentBounds() const {
    if (!contentValid_) {
        content_.reset();
        for (const auto& child : children_) {
            if (!child) continue;
            auto b = child->Bounds();
            if (!b || !IsFinite(*b)) continue;
            content_ = content_ ? content_->Union(*b) : *b;
        }
        contentValid_ = true;
    }
    return content_;
}

// Without content the clip is not consulted, so an empty canvas has no bounds even when it has a
// clip.
std::optional<Rect> Canvas::LocalBounds() const {
    std::optional<Rect> content = ContentBounds();
    if (!content || !clip_) return content;
    return content->Intersection(*clip_);
}

void Canvas::SetClip(const std::optional<Rect>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    Changed();
}

// No before means an addition, no after a removal. A union cannot give back what one box added to
// it, which is why a removal or a move drops the cached content.
void Canvas::ChildChanged(const std::optional<Rect>& before, const std::optional<Rect>& after) {
    // An addition grows the content; anything else recomputes it when asked.
    if (contentValid_ && !before) {
        if (after && IsFinite(*after)) content_ = content_ ? content_->Union(*after) : *after;
    } else {
        contentValid_ = false;
    }
    // This canvas's own bounds and the content of every canvas above are
    // stale, and so are the children's bounds kept for culling.
    culledValid_ = false;
    InvalidateBounds();
    for (const Canvas* c = parent_; c; c = c->parent_) {
        c->contentValid_ = false;
        c->culledValid_ = false;
        c->InvalidateBounds();
    }
    // Raised once the caches are marked stale, so a handler asking for bounds gets fresh ones. A
    // box that did not move is reported once.
    if (before) ReportDamage(*before);
    if (after && !(before && *after == *before)) ReportDamage(*after);
}

// Raises the event in this canvas's coordinates, then climbs: ReportLocalDamage converts the area
// and calls the parent's ReportDamage, up to the root.
void Canvas::ReportDamage(const Rect& area) const {
    if (!IsFinite(area)) return;
    damaged_.Raise(area);
    ReportLocalDamage(area);
}

namespace Control {

// Remove does nothing for an element of another canvas, so calling this twice for a living element
// is harmless.
void removeProbablyLast(const Element& element, Canvas& panel) {
    if (panel.Count() > 0 && panel.Last() == &element)
        panel.RemoveAt(panel.Count() - 1);
    else
        panel.Remove(element);
}

}  // namespace Control

}  // namespace Corvanta::Diagrams::Controls
