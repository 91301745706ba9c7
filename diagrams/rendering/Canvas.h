#pragma once
// The display list of a diagram view.  Everything a diagram shows (nodes,
// selection handles, the rubber band, the move preview, the page grid) is a
// plain record in a Canvas, and a painter (diagrams/canvas, Qt) draws a whole
// canvas in one pass.  Nothing hit-tests this list: the geometric collections
// are the only hit test; the Tag is there so that a drawn element can name
// its node provider.
//
// Coordinates.  Every element is placed in its parent canvas at (Left, Top)
// after its own RenderTransform: a point p of the element is at
// (Left, Top) + RenderTransform.Apply(p) in the parent.  Rectangles,
// ellipses and texts are boxes (0, 0, Width, Height) in their own
// coordinates; lines, polylines, polygons and paths give their points in
// their own coordinates (usually with Left = Top = 0).
//
// Order.  A canvas paints its children in (ZIndex, insertion) order.
//
// Damage.  Adding, removing or changing an element reports the area that
// must be repainted, before and after, through the Damaged event of its
// canvas and of every canvas above it, each in its own coordinates.
// Non-finite areas are not reported (nor painted).
//
// Single-threaded (the UI thread); elements are shared (std::shared_ptr) so
// that whoever drew one can change or remove it later.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/geometric/Geometric.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Controls {

using Geometric::Point;
using Geometric::Rect;
using Geometric::Size;

// No brush (nothing is stroked or filled) is distinct from a transparent one.
using Brush = std::optional<UiColor>;

// A text font.  Size is in diagram pixels, not points; an empty family is
// the toolkit's default family.
struct Font {
    std::string Family;
    double Size = 12;
    bool Bold = false;
    bool Italic = false;
    // A numeric weight (400 normal, 700 bold) that wins over Bold; 0 leaves
    // the weight to Bold.
    int Weight = 0;

    friend bool operator==(const Font&, const Font&) = default;
};

// Scale, then translate: p' = (ScaleX * p.X + OffsetX, ScaleY * p.Y + OffsetY).
struct Transform {
    double ScaleX = 1;
    double ScaleY = 1;
    double OffsetX = 0;
    double OffsetY = 0;

    static constexpr Transform Translate(double dx, double dy) { return {1, 1, dx, dy}; }
    static constexpr Transform Scale(double sx, double sy) { return {sx, sy, 0, 0}; }

    constexpr Point Apply(Point p) const noexcept {
        return {ScaleX * p.X + OffsetX, ScaleY * p.Y + OffsetY};
    }
    // The box of the transformed corners (a negative scale flips them).
    Rect Apply(const Rect& r) const noexcept;
    // The inverse image of r; none when a scale is zero or not finite.
    std::optional<Rect> Unapply(const Rect& r) const noexcept;
    constexpr bool IsIdentity() const noexcept {
        return ScaleX == 1 && ScaleY == 1 && OffsetX == 0 && OffsetY == 0;
    }
    friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

class Canvas;

enum class ElementKind : std::uint8_t {
    Rectangle,
    Ellipse,
    Line,
    Polyline,
    Polygon,
    Path,
    Text,
    Image,
    Canvas,
};

// What items and canvases share: placement, Z index, tag, transform and opacity.
class Element {
public:
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element();

    ElementKind Kind() const noexcept { return kind_; }
    bool IsCanvas() const noexcept { return kind_ == ElementKind::Canvas; }

    double Left() const noexcept { return left_; }
    double Top() const noexcept { return top_; }
    void SetLeft(double left);
    void SetTop(double top);
    void SetPlacement(Point leftTop);

    // Higher paints later (above); ties paint in insertion order.
    int ZIndex() const noexcept { return zIndex_; }
    void SetZIndex(int zIndex);

    // Opaque to this library: node classes store their node provider here.
    const void* Tag() const noexcept { return tag_; }
    void SetTag(const void* tag) noexcept { tag_ = tag; }

    const Transform& RenderTransform() const noexcept {
        return transform_ ? *transform_ : Identity;
    }
    void SetRenderTransform(const Transform& transform);

    // 1 is opaque; multiplies with the opacity of the canvases above.
    double Opacity() const noexcept { return opacity_; }
    void SetOpacity(double opacity);

    // The canvas holding this element, or null.
    Canvas* Parent() const noexcept { return parent_; }

    // The area it paints, in the parent's coordinates (placement, transform
    // and stroke included); none for an empty canvas.  Cached.
    std::optional<Rect> Bounds() const;

protected:
    explicit Element(ElementKind kind) noexcept : kind_(kind) {}
    // The painted area in the element's own coordinates.
    virtual std::optional<Rect> LocalBounds() const = 0;
    // To be called by every setter that may change what or where it paints.
    void Changed();
    // To be called by setters that change only how it paints.
    void Repaint() const;
    // Damage in own coordinates, passed up through the parents.
    void ReportLocalDamage(const Rect& area) const;

private:
    friend class Canvas;
    void InvalidateBounds() const noexcept;
    static constexpr Transform Identity{};

    // The small fields sit together at the end (a diagram holds an element
    // or more per node, so its padding counts).
    double left_ = 0;
    double top_ = 0;
    const void* tag_ = nullptr;
    // Null while the identity: a diagram's elements seldom have another, and
    // the diagram holds one or more per node.
    std::unique_ptr<Transform> transform_;
    double opacity_ = 1;

    Canvas* parent_ = nullptr;
    std::uint32_t slot_ = 0;       // index in the parent's children
    std::uint32_t orderSlot_ = 0;  // index in the parent's paint order
    std::uint64_t sequence_ = 0;  // insertion number in the parent
    mutable Rect bounds_;         // when hasBounds_ (and boundsValid_)
    int zIndex_ = 0;
    ElementKind kind_;
    mutable bool boundsValid_ = false;
    mutable bool hasBounds_ = false;
};

// An item: what every shape has.  Texts are painted with Fill and ignore the stroke.
class Shape : public Element {
public:
    const Brush& Stroke() const noexcept { return stroke_; }
    void SetStroke(const Brush& stroke);
    // 0 draws no outline.
    double StrokeThickness() const noexcept { return thickness_; }
    void SetStrokeThickness(double thickness);
    // Dash and gap lengths in units of the thickness; an odd list repeats
    // once more to make the pairs; empty is solid.
    const std::vector<double>& StrokeDashArray() const noexcept { return dash_; }
    void SetStrokeDashArray(std::vector<double> dash);
    const Brush& Fill() const noexcept { return fill_; }
    void SetFill(const Brush& fill);

protected:
    using Element::Element;

private:
    Brush stroke_;
    double thickness_ = 1;
    std::vector<double> dash_;
    Brush fill_;
};

// Rectangle, ellipse and text: a box whose outline lies inside it.
class BoxShape : public Shape {
public:
    double Width() const noexcept { return size_.Width; }
    double Height() const noexcept { return size_.Height; }
    void SetSize(Size size);
    // Left, Top, Width and Height at once.
    void SetBox(const Rect& box);

protected:
    using Shape::Shape;
    std::optional<Rect> LocalBounds() const override;

private:
    Size size_;
};

class RectangleShape final : public BoxShape {
public:
    RectangleShape() noexcept : BoxShape(ElementKind::Rectangle) {}
    static std::shared_ptr<RectangleShape> Create(const Rect& box);
};

class EllipseShape final : public BoxShape {
public:
    EllipseShape() noexcept : BoxShape(ElementKind::Ellipse) {}
    static std::shared_ptr<EllipseShape> Create(const Rect& box);
};

// Where the lines of a text lie in its box: across (each line) and down (the
// block of lines).
enum class TextAlignment : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlignment : std::uint8_t { Top, Center, Bottom };

// One line of text, or several separated by '\n', drawn from the top left of
// its box (unless aligned otherwise) and not clipped to it; the box (usually
// Measure::find of the text) is what culling and damage use.
class TextShape final : public BoxShape {
public:
    TextShape() noexcept : BoxShape(ElementKind::Text) {}
    static std::shared_ptr<TextShape> Create(std::string text, const Font& font, const Rect& box);

    const std::string& Text() const noexcept { return text_; }
    void SetText(std::string text);
    const Controls::Font& Font() const noexcept { return font_; }
    void SetFont(const Controls::Font& font);
    TextAlignment Alignment() const noexcept { return alignment_; }
    TextVerticalAlignment VerticalAlignment() const noexcept { return vertical_; }
    void SetAlignment(TextAlignment alignment, TextVerticalAlignment vertical);

private:
    std::string text_;
    Controls::Font font_;
    TextAlignment alignment_ = TextAlignment::Left;
    TextVerticalAlignment vertical_ = TextVerticalAlignment::Top;
};

// A picture in a toolkit's own decoded form.  The list only places it; the
// toolkit's painter (diagrams/canvas) makes and draws it, so that a picture
// is decoded once however often it is painted.
class Picture {
public:
    virtual ~Picture();
};

// A picture stretched over its box; no stroke or fill.
class ImageShape final : public BoxShape {
public:
    ImageShape() noexcept : BoxShape(ElementKind::Image) {}
    static std::shared_ptr<ImageShape> Create(std::shared_ptr<const Controls::Picture> picture,
                                              const Rect& box);

    const std::shared_ptr<const Controls::Picture>& Picture() const noexcept { return picture_; }
    void SetPicture(std::shared_ptr<const Controls::Picture> picture);

private:
    std::shared_ptr<const Controls::Picture> picture_;
};

// Line, polyline (open) and polygon (closed): the points in own coordinates.
class PointsShape final : public Shape {
public:
    // kind is Line (two points), Polyline or Polygon.
    explicit PointsShape(ElementKind kind);
    static std::shared_ptr<PointsShape> CreateLine(Point from, Point to);
    static std::shared_ptr<PointsShape> CreatePolyline(std::vector<Point> points);
    static std::shared_ptr<PointsShape> CreatePolygon(std::vector<Point> points);

    const std::vector<Point>& Points() const noexcept { return points_; }
    void SetPoints(std::vector<Point> points);
    // As SetPoints, copying into the points held (no new list once it has
    // room): a drawing set up again at every redraw keeps its storage.
    void AssignPoints(std::span<const Point> points);

protected:
    std::optional<Rect> LocalBounds() const override;

private:
    std::vector<Point> points_;
};

// A straight segment of a path.
struct LineSegment {
    Point From;
    Point To;
    friend bool operator==(const LineSegment&, const LineSegment&) = default;
};

// A circular arc.  Angles in degrees from the +X axis; positive turns towards
// +Y (clockwise on the screen, where Y grows downwards).  It starts at
// Center + Radius * (cos StartAngle, sin StartAngle).
struct ArcSegment {
    Point Center;
    double Radius = 0;
    double StartAngle = 0;
    double SweepAngle = 0;
    friend bool operator==(const ArcSegment&, const ArcSegment&) = default;
};

using PathSegment = std::variant<LineSegment, ArcSegment>;

// A path of one open figure: one line or arc segment.
class PathShape final : public Shape {
public:
    PathShape() noexcept : Shape(ElementKind::Path) {}
    static std::shared_ptr<PathShape> Create(const PathSegment& segment);

    const PathSegment& Segment() const noexcept { return segment_; }
    void SetSegment(const PathSegment& segment);

protected:
    std::optional<Rect> LocalBounds() const override;

private:
    PathSegment segment_;
};

// A canvas of items and child canvases.  A canvas that is no one's child is
// a root: a view paints it and repaints what its Damaged event reports.
class Canvas final : public Element {
public:
    Canvas() noexcept : Element(ElementKind::Canvas) {}
    ~Canvas() override;
    static std::shared_ptr<Canvas> Create() { return std::make_shared<Canvas>(); }

    // Appends a child.  An element already in a canvas is refused
    // (InvalidOperationException), as is a canvas that would hold itself.
    void Add(std::shared_ptr<Element> child);
    // Removes a child; false when it is not a child of this canvas.
    bool Remove(const Element& child);
    // Removes the child at an insertion index (IndexOutOfRangeException).
    void RemoveAt(std::size_t index);
    void Clear();

    // The children in insertion order.
    std::size_t Count() const noexcept { return children_.size() - holes_; }
    const std::shared_ptr<Element>& At(std::size_t index) const;
    // The last child added that is still here, or null.
    Element* Last() const noexcept;

    // Calls f(const Element&) for every child, in paint order.
    template <class F>
    void ForEachInPaintOrder(F&& f) const {
        for (const Element* e : PaintOrder())
            if (e) f(*e);
    }

    // Calls f(const Element&), in paint order, for every child whose bounds
    // are finite and meet area (edges included).  The children's bounds are
    // kept in one list until a child changes, so that a view showing a few
    // of many children does not visit every child.
    template <class F>
    void ForEachInPaintOrderMeeting(const Rect& area, F&& f) const {
        for (const Culled& c : Culling())
            if (c.bounds.IntersectsWith(area)) f(*c.element);
    }

    // The union of the children's bounds, in this canvas's own coordinates.
    std::optional<Rect> ContentBounds() const;

    // What the canvas shows of its children, in its own coordinates; none
    // shows them all.  A scrolled area moves its content and its clip
    // together, so the children keep their places and their cached bounds.
    const std::optional<Rect>& Clip() const noexcept { return clip_; }
    void SetClip(const std::optional<Rect>& clip);

    // Areas to repaint, in this canvas's own coordinates.
    Base::Event<const Rect&>& Damaged() noexcept { return damaged_; }

protected:
    // The content bounds, cut by the clip.
    std::optional<Rect> LocalBounds() const override;

private:
    friend class Element;
    const std::vector<Element*>& PaintOrder() const;
    struct Culled {
        const Element* element;
        Rect bounds;
    };
    const std::vector<Culled>& Culling() const;
    void Detach(std::size_t slot);
    void Compact() const;
    void ChildChanged(const std::optional<Rect>& before, const std::optional<Rect>& after);
    void ReportDamage(const Rect& area) const;

    mutable std::vector<std::shared_ptr<Element>> children_;  // with holes left by removals
    mutable std::size_t holes_ = 0;
    mutable std::vector<Element*> order_;  // paint order, with null holes
    mutable std::size_t orderHoles_ = 0;
    mutable bool orderSorted_ = true;
    std::uint64_t nextSequence_ = 0;
    mutable std::optional<Rect> content_;
    mutable bool contentValid_ = true;
    mutable std::vector<Culled> culled_;  // the paint order with finite bounds
    mutable bool culledValid_ = false;
    mutable Base::Event<const Rect&> damaged_;
    std::optional<Rect> clip_;
};

namespace Control {
// Removes element from panel: by index when it is the last child (the
// renderers add their shapes last and usually remove them while they still
// are), else by value.
void removeProbablyLast(const Element& element, Canvas& panel);
}  // namespace Control

}  // namespace Corvanta::Diagrams::Controls
