/*
 * Paints small canvases into white images and then reads back single pixels and the count that
 * CanvasPainter::Paint returns. A test builds a Canvas, adds shapes, paints either straight into a
 * QImage or through a QPainter that carries its own clip and transform, and compares the result
 * with positions worked out by hand. The count covers the shapes that were painted, so it shows
 * culling that the pixels alone would not. Some tests change shapes between two paints of the same
 * canvas, which checks that nothing kept from the first paint goes stale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <cmath>
#include <limits>
#include <memory>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "diagrams/canvas/CanvasPainter.h"
#include "diagrams/canvas/QtPicture.h"

#include <QBuffer>

namespace Corvanta::Diagrams::Controls {
namespace {

constexpr UiColor Black = UiColor::FromArgb(255, 0, 0, 0);
constexpr UiColor Red = UiColor::FromArgb(255, 255, 0, 0);
constexpr UiColor Blue = UiColor::FromArgb(255, 0, 0, 255);

QImage White(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without the fill the comparisons with white
    // would be meaningless.
    image.fill(Qt::white);
    return image;
}

// The comparison is exact, so even the faint tint of an antialiased edge counts as ink.
bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

bool AllWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsWhite(image, x, y)) return false;
    return true;
}

// Returns the pointer it was given, in its concrete type, so that the call can be nested in
// Canvas::Add and the caller can still set a fill afterwards.
template <class S>
std::shared_ptr<S> Stroked(std::shared_ptr<S> s, double thickness, UiColor color = Black) {
    s->SetStroke(color);
    s->SetStrokeThickness(thickness);
    return s;
}

TEST(CanvasPainterTest, RectangleAndEllipseOutlinesLieInsideTheirBox) {
    // A stroke centred on the box edge would spill over: at thickness 3 the edge at 10 would be
    // inked from 8.5 to 11.5 and tint pixel 9. The outline therefore has to be moved inwards by
    // half its thickness.
    for (double thickness : {1.0, 3.0}) {
        for (bool ellipse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "thickness " << thickness << (ellipse ? " ellipse" : ""));
            auto canvas = Canvas::Create();
            if (ellipse)
                canvas->Add(Stroked(EllipseShape::Create({10, 10, 20, 20}), thickness));
            else
                canvas->Add(Stroked(RectangleShape::Create({10, 10, 20, 20}), thickness));
            QImage image = White(40, 40);
            EXPECT_EQ(CanvasPainter::Paint(image, *canvas), 1u);
            // Nothing outside the box.
            for (int i = 0; i < 40; ++i) {
                // The box runs from 10 to 30, so its pixels are 10 to 29, and 9 and 30 are the
                // nearest rows and columns outside it.
                for (int outside : {9, 30}) {
                    EXPECT_TRUE(IsWhite(image, outside, i)) << outside << "," << i;
                    EXPECT_TRUE(IsWhite(image, i, outside)) << i << "," << outside;
                }
            }
            // The outline reaches the box's edges and leaves the middle empty.
            EXPECT_FALSE(IsWhite(image, 10, 20));
            EXPECT_FALSE(IsWhite(image, 29, 20));
            EXPECT_FALSE(IsWhite(image, 20, 10));
            EXPECT_FALSE(IsWhite(image, 20, 29));
            EXPECT_TRUE(IsWhite(image, 20, 20));
            // An ellipse's curve stays away from the corners of its box, so only the rectangle has
            // ink to look for there.
            if (!ellipse) {
                EXPECT_LT(qGray(image.pixel(10, 10)), 128);  // the mitred corner
            }
        }
    }
}

// Qt draws a pen of width 0 as a cosmetic line one pixel wide, so a thickness of zero has to
// suppress the pen and cannot simply be passed on as its width.
TEST(CanvasPainterTest, ThicknessZeroDrawsNoOutline) {
    auto canvas = Canvas::Create();
    canvas->Add(Stroked(RectangleShape::Create({5, 5, 20, 20}), 0));
    canvas->Add(Stroked(PointsShape::CreatePolyline({{0, 0}, {30, 30}}), 0));
    auto filled = Stroked(EllipseShape::Create({5, 5, 10, 10}), 0);
    filled->SetFill(Blue);
    QImage image = White(40, 40);
    CanvasPainter::Paint(image, *canvas);
    EXPECT_TRUE(AllWhite(image));
    // A fill still shows without its outline.
    canvas->Add(filled);
    // The image needs no refill here, because the paint before it was just shown to leave it
    // white.
    CanvasPainter::Paint(image, *canvas);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    // The ellipse has its centre at (10, 10) and a radius of 5, so the corner of its box at (5, 5)
    // lies outside the fill.
    EXPECT_TRUE(IsWhite(image, 5, 5));
}

TEST(CanvasPainterTest, OddDashArraysAreDoubled) {
    // (3) is (3, 3): three pixels on, three off, in units of the thickness.
    for (const auto& [dash, thickness] : {std::pair{std::vector<double>{3}, 1.0},
                                          std::pair{std::vector<double>{1.5}, 2.0}}) {
        // Both cases give dashes of three pixels, 3 times 1 and 1.5 times 2, so one expected
        // pattern serves them both. Caps that lengthened the dashes would ink the gaps.
        auto line = Stroked(PointsShape::CreateLine({0, 5}, {60, 5}), thickness);
        line->SetStrokeDashArray(dash);
        auto canvas = Canvas::Create();
        canvas->Add(line);
        QImage image = White(60, 10);
        CanvasPainter::Paint(image, *canvas);
        // Integer division numbers the runs of three pixels, and the odd runs are gaps: x = 4
        // gives run 1, which is white, and x = 7 gives run 2, which is inked.
        for (int x = 0; x < 60; ++x)
            EXPECT_EQ(IsWhite(image, x, 5), (x / 3) % 2 == 1) << "x " << x << " thickness " << thickness;
    }
}

// Counts the rows from the first to the last one with a pixel darker than mid-grey, both included,
// so ink in rows 12 to 40 gives 29. Lighter antialiased fringes are ignored, and an image without
// ink gives 0.
int InkHeight(const QImage& image) {
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                // Rows are visited downwards, so the top is set once while the bottom is
                // overwritten until the last inked row.
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(CanvasPainterTest, FontSizesAreDiagramPixelsWhateverTheDeviceResolution) {
    auto canvas = Canvas::Create();
    auto text = TextShape::Create("H", Font{"", 40}, {10, 10, 60, 60});
    text->SetFill(Black);
    canvas->Add(text);
    QImage normal = White(100, 100);
    QImage dense = White(100, 100);
    // A font size in points would be converted through these values and double the letter's
    // height. Only a size set in pixels gives the same letter in both images.
    dense.setDotsPerMeterX(normal.dotsPerMeterX() * 2);
    dense.setDotsPerMeterY(normal.dotsPerMeterY() * 2);
    EXPECT_EQ(CanvasPainter::Paint(normal, *canvas), 1u);
    CanvasPainter::Paint(dense, *canvas);
    int h = InkHeight(normal);
    EXPECT_GT(h, 20);  // a capital of a 40-pixel font
    EXPECT_LE(h, 40);
    // One row of tolerance leaves room for different glyph rounding at the two resolutions.
    EXPECT_NEAR(InkHeight(dense), h, 1);
}

TEST(CanvasPainterTest, ATextAlignsItsLinesInItsBox) {
    // The ink's horizontal extent and top row, for each alignment of "H" in
    // an 80 x 60 box.
    auto ink = [](TextAlignment across, TextVerticalAlignment down) {
        auto canvas = Canvas::Create();
        auto text = TextShape::Create("H", Font{"", 20}, {10, 10, 80, 60});
        text->SetFill(Black);
        text->SetAlignment(across, down);
        canvas->Add(text);
        QImage image = White(100, 100);
        CanvasPainter::Paint(image, *canvas);
        // The start values lie beyond the image on the wrong side, so the first inked pixel
        // replaces them all. Without ink, left stays 100 and right stays -1, which fails the
        // checks below.
        int left = 100, right = -1, top = 100;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        return std::tuple{left, right, top};
    };
    const auto [l1, r1, t1] = ink(TextAlignment::Left, TextVerticalAlignment::Top);
    const auto [l2, r2, t2] = ink(TextAlignment::Center, TextVerticalAlignment::Center);
    const auto [l3, r3, t3] = ink(TextAlignment::Right, TextVerticalAlignment::Bottom);
    EXPECT_LT(l1, 20);
    // The box runs from 10 to 90 across, so its middle is 50. The tolerance covers the uneven
    // blank margins a glyph may have on its two sides.
    EXPECT_NEAR((l2 + r2) / 2.0, 50, 2);
    EXPECT_GT(r3, 80);
    EXPECT_LT(t1, t2);
    EXPECT_LT(t2, t3);
}

TEST(CanvasPainterTest, ZIndexDecidesWhatLiesAbove) {
    auto canvas = Canvas::Create();
    auto red = RectangleShape::Create({0, 0, 10, 10});
    red->SetFill(Red);
    // Red is added first and would lie below blue by order alone, so only the Z index can bring it
    // on top. The boxes overlap from 5 to 10, where (7, 7) lies, while (12, 12) belongs to blue
    // alone.
    red->SetZIndex(1);
    auto blue = RectangleShape::Create({5, 5, 10, 10});
    blue->SetFill(Blue);
    canvas->Add(red);
    canvas->Add(blue);
    QImage image = White(20, 20);
    CanvasPainter::Paint(image, *canvas);
    EXPECT_EQ(image.pixel(7, 7), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(12, 12), qRgb(0, 0, 255));
}

TEST(CanvasPainterTest, AChildCanvasPaintsUnderItsTransformAndOpacity) {
    auto canvas = Canvas::Create();
    auto child = Canvas::Create();
    auto square = RectangleShape::Create({0, 0, 4, 4});
    square->SetFill(Black);
    child->Add(square);
    // The scale applies before the shift: the square from 0 to 4 becomes 0 to 8 and then moves to
    // x from 10 to 18. Pixel (17, 7) is thus the last one inside.
    child->SetRenderTransform({2, 2, 10, 0});
    canvas->Add(child);
    QImage image = White(30, 30);
    CanvasPainter::Paint(image, *canvas);
    EXPECT_EQ(image.pixel(10, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(17, 7), qRgb(0, 0, 0));
    EXPECT_TRUE(IsWhite(image, 18, 8));
    EXPECT_TRUE(IsWhite(image, 9, 0));

    // The opacity changes after a first paint, so the second paint must pick it up from the same
    // child.
    child->SetOpacity(0.5);
    image.fill(Qt::white);
    CanvasPainter::Paint(image, *canvas);
    // Black at half opacity over white comes to about 127.5, and the tolerance absorbs the
    // rounding of the blend.
    EXPECT_NEAR(qGray(image.pixel(12, 2)), 128, 2);
}

TEST(CanvasPainterTest, ItemsOutsideTheClipOrNotFiniteAreSkipped) {
    auto canvas = Canvas::Create();
    for (int i = 0; i < 10; ++i) {
        // The boxes start at 0, 20, 40 and so on up to 180, each 10 wide, which leaves gaps where
        // a clip edge can fall.
        auto r = RectangleShape::Create({i * 20.0, 0, 10, 10});
        r->SetFill(Black);
        canvas->Add(r);
    }
    // A NaN point, a NaN angle and an infinite box are tried in turn. The count of 10 below shows
    // that these shapes are left out without stopping the others from being painted.
    double nan = std::numeric_limits<double>::quiet_NaN();
    auto bad = Stroked(PointsShape::CreatePolyline({{0, 0}, {nan, 10}}), 1);
    canvas->Add(bad);
    auto badArc = Stroked(PathShape::Create(ArcSegment{{5, 5}, 3, nan, 90}), 1);
    canvas->Add(badArc);
    auto badText = TextShape::Create("x", Font{}, {std::numeric_limits<double>::infinity(), 0, 5, 5});
    badText->SetFill(Black);
    canvas->Add(badText);

    QImage image = White(200, 20);
    EXPECT_EQ(CanvasPainter::Paint(image, *canvas), 10u);
    {
        QPainter painter(&image);
        // The clip covers x from 45 to 75. The box at 40 reaches to 50 and is only partly inside,
        // which is enough for it to be painted and counted.
        painter.setClipRect(QRect(45, 0, 30, 20));  // the boxes at 40 and 60
        EXPECT_EQ(CanvasPainter::Paint(painter, *canvas), 2u);
        // Under a transform the clip is taken in the canvas's coordinates.
        painter.setClipping(false);
        painter.scale(0.5, 0.5);
        // QPainter takes this rectangle in logical coordinates, so it reaches 95 in canvas units
        // and meets the boxes at 0, 20, 40, 60 and 80. Taken as device pixels it would end at 47.5
        // and meet only three.
        painter.setClipRect(QRectF(0, 0, 95, 40));
        EXPECT_EQ(CanvasPainter::Paint(painter, *canvas), 5u);
        painter.setClipRect(QRectF(0, 0, 0, 0));  // an empty clip shows nothing
        EXPECT_EQ(CanvasPainter::Paint(painter, *canvas), 0u);
    }
}

// The clipped paint works from bounds the canvas keeps between paints:
// every change of a child, of a grandchild, of the order or of the children
// must reach them.
TEST(CanvasPainterTest, ClippedPaintsFollowEveryChangeOfTheChildren) {
    auto canvas = Canvas::Create();
    auto a = RectangleShape::Create({0, 0, 10, 10});
    a->SetFill(Black);
    canvas->Add(a);
    auto child = Canvas::Create();
    auto inner = RectangleShape::Create({0, 0, 10, 10});
    inner->SetFill(Red);
    child->Add(inner);
    child->SetPlacement({100, 0});
    canvas->Add(child);
    QImage image = White(200, 20);
    // Each call starts from a white image and a fresh painter, so the pixels and the count belong
    // to that paint alone. The painter is gone when the lambda returns, before the image is read.
    auto paintIn = [&](int x) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(QRect(x, 0, 20, 20));
        return CanvasPainter::Paint(painter, *canvas);
    };
    EXPECT_EQ(paintIn(50), 0u);
    a->SetPlacement({50, 0});  // a child moves into the clip
    EXPECT_EQ(paintIn(50), 1u);
    // The child sits at 100, so the new box covers 55 to 65 on the outer canvas. Only the
    // grandchild is touched, so the change has to travel up through its canvas to the bounds kept
    // by the outer one.
    inner->SetBox({-45, 0, 10, 10});  // a grandchild moves its canvas's bounds in
    // The nested canvas adds nothing to the count itself: the two are a and the shape inside the
    // child.
    EXPECT_EQ(paintIn(50), 2u);
    EXPECT_EQ(image.pixel(52, 5), qRgb(0, 0, 0));  // a, added first, under the grandchild
    EXPECT_EQ(image.pixel(57, 5), qRgb(255, 0, 0));
    // Raising a puts it above the child canvas and everything in it, so pixel 57, where both
    // shapes lie, turns from red to black.
    a->SetZIndex(1);  // the order changes
    EXPECT_EQ(paintIn(50), 2u);
    EXPECT_EQ(image.pixel(57, 5), qRgb(0, 0, 0));
    canvas->Remove(*a);
    EXPECT_EQ(paintIn(50), 1u);
    canvas->Clear();
    EXPECT_EQ(paintIn(50), 0u);
}

TEST(CanvasPainterTest, PathsDrawLinesAndArcs) {
    auto canvas = Canvas::Create();
    // A quarter circle from (30, 20) turning towards +Y to (20, 30).
    canvas->Add(Stroked(PathShape::Create(ArcSegment{{20, 20}, 10, 0, 90}), 2));
    canvas->Add(Stroked(PathShape::Create(LineSegment{{0, 1}, {10, 1}}), 2));
    QImage image = White(40, 40);
    EXPECT_EQ(CanvasPainter::Paint(image, *canvas), 2u);
    // The point at 45 degrees is 20 + 10 * 0.707 = 27.07 on both axes.
    EXPECT_FALSE(IsWhite(image, 27, 27));  // on the arc, at 45 degrees
    EXPECT_TRUE(IsWhite(image, 13, 13));   // the opposite quarter is empty
    // This quarter would carry the ink if a positive angle turned towards -Y instead.
    EXPECT_TRUE(IsWhite(image, 27, 13));
    EXPECT_FALSE(IsWhite(image, 5, 1));
}

TEST(CanvasPainterTest, AClippedCanvasPaintsOnlyInsideItsClip) {
    auto canvas = Canvas::Create();
    auto area = Canvas::Create();
    auto square = RectangleShape::Create({0, 0, 20, 20});
    square->SetFill(Black);
    area->Add(square);
    area->SetPlacement({5, 0});
    // The clip is given in the child's own coordinates. With the placement at 5 it shows x from 5
    // to 15 and y from 0 to 8 of a square that would otherwise reach to 25 and 20.
    area->SetClip(Rect{0, 0, 10, 8});
    canvas->Add(area);
    QImage image = White(30, 30);
    EXPECT_EQ(CanvasPainter::Paint(image, *canvas), 1u);
    EXPECT_EQ(image.pixel(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(14, 7), qRgb(0, 0, 0));
    EXPECT_TRUE(IsWhite(image, 15, 7));
    EXPECT_TRUE(IsWhite(image, 14, 8));

    // Under a zoom the clip scales with what it clips.
    image.fill(Qt::white);
    CanvasPainter::Paint(image, *canvas, QTransform::fromScale(2, 2));
    // At a zoom of 2 the visible part runs from 10 to 30 across and from 0 to 16 down, so (29, 15)
    // is its last pixel and row 16 is already outside.
    EXPECT_EQ(image.pixel(29, 15), qRgb(0, 0, 0));
    EXPECT_TRUE(IsWhite(image, 29, 16));
}

// A picture of 40 by 20 pixels, its left half red and its right half blue.
std::shared_ptr<const QtPicture> Halves() {
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) source.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the pure colours survive the encoding and can be compared exactly after
    // decoding.
    source.save(&buffer, "PNG");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.constData());
    // The span only views the bytes held by png, which live until this function returns.
    return QtPicture::FromPng(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(png.size())));
}

TEST(CanvasPainterTest, AnImageFillsItsBoxAtEveryScale) {
    const std::shared_ptr<const QtPicture> picture = Halves();
    ASSERT_EQ(picture->Image().size(), QSize(40, 20));
    auto canvas = Canvas::Create();
    canvas->Add(ImageShape::Create(picture, {10, 10, 40, 20}));
    const struct {
        double scale;
    } cases[] = {{1}, {0.5}, {0.3}, {2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        QImage image = White(120, 80);
        EXPECT_EQ(CanvasPainter::Paint(image, *canvas, QTransform::fromScale(c.scale, c.scale)), 1u);
        // Takes a point in canvas units and truncates its scaled position to a pixel: at scale 0.3
        // the point (45, 20) is read at (13, 6).
        const auto at = [&](double x, double y) {
            return image.pixel(static_cast<int>(x * c.scale), static_cast<int>(y * c.scale));
        };
        EXPECT_EQ(at(15, 20), qRgb(255, 0, 0));
        EXPECT_EQ(at(45, 20), qRgb(0, 0, 255));
        // The picture ends at 50 across and 30 down. The points at 55 and 33 stay outside it even
        // at 0.3, where the edges fall at 15 and 9 and the points are read at 16 and 9.
        EXPECT_TRUE(IsWhite(image, static_cast<int>(55 * c.scale), static_cast<int>(20 * c.scale)));
        EXPECT_TRUE(IsWhite(image, static_cast<int>(15 * c.scale), static_cast<int>(33 * c.scale)));
    }
    // Bytes that are no PNG give a picture that paints nothing.
    const std::uint8_t junk[] = {1, 2, 3};
    auto broken = Canvas::Create();
    broken->Add(ImageShape::Create(QtPicture::FromPng(junk), {0, 0, 10, 10}));
    QImage image = White(20, 20);
    EXPECT_EQ(CanvasPainter::Paint(image, *broken), 0u);
    EXPECT_TRUE(AllWhite(image));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
