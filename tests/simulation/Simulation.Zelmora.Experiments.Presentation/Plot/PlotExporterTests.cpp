/*
 * Renders small plots to PNG, decodes the bytes and judges the picture by its size, resolution and
 * pixel colours instead of a stored image. Charts come mostly from ChartOf, on white, with the
 * line under test in pure red, so counting red pixels shows where it was drawn and where it is
 * interrupted. The last test compares the encoded bytes themselves, between the calling thread and
 * four others.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotExporter.h"

namespace Simulation::Zelmora::Experiments::Presentation::Plot {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr Color Red = Color::FromArgb(255, 255, 0, 0);

// Bytes that are no readable PNG give a null image rather than an exception, so the size test
// asserts on isNull first.
QImage Decode(const std::vector<unsigned char>& png) {
    return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
}

// The white background is set explicitly because a default model is transparent; the expected
// blended colours rely on it.
PlotModel ChartOf(std::vector<PlotSeries> series, bool legend = true) {
    PlotModel model;
    model.Background = Colors::White;
    model.Axes = {{AxisPosition::Bottom, "t"}, {AxisPosition::Left, ""}};
    model.Series = std::move(series);
    if (legend) model.Legend = Legend{};
    return model;
}

// The limits admit edge pixels that are almost pure red. A pixel half blended with white, about
// (255, 128, 128), does not count.
bool IsRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}

// The number of separate runs of red pixels in the row that holds most red.
int RedRunsInReddestRow(const QImage& image) {
    // Starting at -1 makes row 0 the choice even without any red, and the result is then 0. Among
    // equally red rows the topmost wins.
    int bestRow = 0, bestCount = -1;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) count += IsRed(image.pixel(x, y));
        if (count > bestCount) bestCount = count, bestRow = y;
    }
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool red = IsRed(image.pixel(x, bestRow));
        // A run is counted at its first pixel: the row "RR.R" gives 2.
        if (red && !inRun) ++runs;
        inRun = red;
    }
    return runs;
}

int RedPixelsInRows(const QImage& image, int fromRow) {
    int count = 0;
    for (int y = fromRow; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += IsRed(image.pixel(x, y));
    return count;
}

TEST(PlotExporterTest, PngDecodesToTheRequestedSizeAt96Dpi) {
    PlotModel model = ChartOf({LineSeries{"x", Red, {{0, 1}, {1, 3}, {2, 2}}}});
    // The extreme sizes leave little or no room for axes, labels and legend; an image of exactly
    // the requested size is still expected.
    for (auto [w, h] : {std::pair{640, 400}, {800, 500}, {1, 1}, {37, 1000}, {1000, 20}}) {
        QImage image = Decode(PlotExporter::ExportToPng(model, w, h));
        ASSERT_FALSE(image.isNull()) << w << "x" << h;
        EXPECT_EQ(image.width(), w);
        EXPECT_EQ(image.height(), h);
        // PNG stores whole pixels per metre, so 3779.53 is rounded up.
        EXPECT_EQ(image.dotsPerMeterX(), 3780);  // 96 / 0.0254
        EXPECT_EQ(image.dotsPerMeterY(), 3780);
    }
}

TEST(PlotExporterTest, RefusesASizeThatIsNotPositive) {
    for (auto [w, h] : {std::pair{0, 400}, {640, 0}, {-1, 10}, {10, -5}})
        EXPECT_THROW(PlotExporter::ExportToPng(PlotModel{}, w, h),
                     Corvanta::Base::ArgumentOutOfRangeException);
}

TEST(PlotExporterTest, EmptyPlotsRenderTheirBackground) {
    PlotModel bare;
    // No background is set here, so the corner has to be fully transparent.
    QImage transparent = Decode(PlotExporter::ExportToPng(bare, 200, 100));
    EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 0);

    PlotModel withAxesAndLegend = ChartOf({});
    withAxesAndLegend.Title = "Nothing";
    QImage white = Decode(PlotExporter::ExportToPng(withAxesAndLegend, 200, 100));
    EXPECT_EQ(white.pixel(0, 0), qRgb(255, 255, 255));

    // Series whose every point is missing draw nothing but still lay out.
    PlotModel missing =
        ChartOf({LineSeries{"a", Red, {{NaN, NaN}}}, AreaSeries{}, RectangleBarSeries{}});
    QImage image = Decode(PlotExporter::ExportToPng(missing, 300, 200));
    EXPECT_EQ(image.width(), 300);
}

TEST(PlotExporterTest, ANaNPointBreaksTheLine) {
    std::vector<DataPoint> whole{{0, 0.5}, {1, 0.5}, {2, 0.5}, {3, 0.5}, {4, 0.5}};
    std::vector<DataPoint> broken = whole;
    // The middle one of five level points is missing, which leaves pieces from 0 to 1 and from 3
    // to 4: two red runs instead of one.
    broken[2].Y = NaN;
    // Another series stretches the vertical axis so that the line runs mid-plot.
    LineSeries frame{"", Colors::Black, {{0, 0}, {NaN, NaN}, {0, 1}}};
    for (auto [points, runs] : {std::pair{whole, 1}, {broken, 2}}) {
        // The frame series has a NaN between its two points, so it stretches the axis without
        // drawing a line. The legend is left out so that the tested line is the only red.
        PlotModel model = ChartOf({frame, LineSeries{"", Red, points}}, false);
        QImage image = Decode(PlotExporter::ExportToPng(model, 400, 300));
        EXPECT_EQ(RedRunsInReddestRow(image), runs);
    }
}

TEST(PlotExporterTest, TheLegendListsTitledSeriesBelowThePlot) {
    struct Case {
        const char* Title;
        bool Legend;
        bool Shown;
    };
    for (Case c : {Case{"a", true, true}, {"a", false, false}, {"", true, false}}) {
        // A flat line mid-plot: red in the bottom fifth can only be the legend's.
        PlotModel model = ChartOf({LineSeries{c.Title, Red, {{0, 1}, {1, 1}}}}, c.Legend);
        QImage image = Decode(PlotExporter::ExportToPng(model, 400, 300));
        // Row 240 of 300 starts the bottom fifth. The legend entry is expected only if the legend
        // is on and the series has a title.
        EXPECT_EQ(RedPixelsInRows(image, 240) > 0, c.Shown) << c.Title << " " << c.Legend;
    }
}

TEST(PlotExporterTest, AreasAndBarsAreFilled) {
    constexpr Color Green = Color::FromArgb(255, 0, 128, 0);
    // Alpha 100 of 255 over white leaves red and blue at 255 - 100 = 155 and green at 255 - 127 *
    // 100 / 255, about 205.
    AreaSeries band{
        "", Green.WithAlpha(100), Green.WithAlpha(100), {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};
    RectangleBarSeries bars{"", Green, {{0, 1, 0, 1}}};
    // Opaque fill shows as itself; the band's translucent fill is blended with white.
    for (auto [series, expected] :
         {std::pair<PlotSeries, QRgb>{bars, qRgb(0, 128, 0)}, {band, qRgb(155, 205, 155)}}) {
        QImage image = Decode(PlotExporter::ExportToPng(ChartOf({series}, false), 300, 200));
        // Both shapes cover 0 to 1 on each axis, nearly the whole plot area, so the middle of the
        // 300 by 200 image lies inside the fill. The tolerance of 2 absorbs rounding in the
        // blending.
        QRgb centre = image.pixel(150, 100);
        EXPECT_NEAR(qRed(centre), qRed(expected), 2);
        EXPECT_NEAR(qGreen(centre), qGreen(expected), 2);
        EXPECT_NEAR(qBlue(centre), qBlue(expected), 2);
    }
}

TEST(PlotExporterTest, RendersOnOtherThreadsAsOnThisOne) {
    // All threads read this one model at the same time. It has a gap, and series without a colour
    // of their own, for which every rendering has to arrive at the same colours.
    PlotModel model =
        ChartOf({LineSeries{"up", Red, {{0, 0}, {1, 1}, {2, NaN}, {3, 3}}},
                 AreaSeries{"", std::nullopt, std::nullopt, {{0, 0}, {3, 1}}, {{0, 2}, {3, 4}}},
                 RectangleBarSeries{"bars", std::nullopt, {{0.5, 1.5, 0, 2}}}});
    model.Title = "Threads";
    const std::vector<unsigned char> expected = PlotExporter::ExportToPng(model, 640, 400);
    // Sized before the threads start: each thread writes through a reference to its own element,
    // which growing the vector would invalidate.
    std::vector<std::vector<unsigned char>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back(
            [&model, &result] { result = PlotExporter::ExportToPng(model, 640, 400); });
    // Every thread is joined before a result is read, so the comparison does not race with the
    // writes.
    for (std::thread& t : threads) t.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
