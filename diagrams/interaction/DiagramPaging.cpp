/*
 * Draws the page grid into its own canvas and keeps it current. start draws once, hooks the same
 * draw to the layout, bounds and transform events, and then puts the canvas into the view's
 * background. Each draw clears the canvas and builds all shapes again from the current layout and
 * transform.
 */
#include "diagrams/interaction/DiagramPaging.h"

#include <string>
#include <vector>

#include "diagrams/rendering/TextMeasure.h"

namespace Corvanta::Diagrams::Controls::DiagramPaging {

UiColor GridColor() { return UiColor::FromArgb(0xFF, 0xD3, 0xD3, 0xD3); }

void pageUp(Canvas& canvas, const Printing::PageLayout& layout, const DiagramTransform& t) {
    canvas.Clear();
    const UiColor brush = GridColor();
    const int rows = layout.GridRows();
    const int columns = layout.GridColumns();
    const double gx = layout.PageX(0), gy = layout.PageY(0);
    const double w = layout.Format().Size.Width, h = layout.Format().Size.Height;
    const Geometric::Point leftTop = t.Apply({layout.PageX(0), layout.PageY(0)});
    const Geometric::Point rightBottom = t.Apply({layout.PageX(columns), layout.PageY(rows)});
    auto line = [&](Geometric::Point from, Geometric::Point to) {
        auto shape = PointsShape::CreateLine(from, to);
        shape->SetStroke(brush);
        canvas.Add(shape);
    };
    // The bound is inclusive because n rows have n + 1 borders; the same holds for the columns
    // below.
    for (int i = 0; i <= rows; ++i) {
        const double y = t.Apply({0, gy + i * h}).Y;
        line({leftTop.X, y}, {rightBottom.X, y});
    }
    for (int j = 0; j <= columns; ++j) {
        const double x = t.Apply({gx + j * w, 0}).X;
        line({x, leftTop.Y}, {x, rightBottom.Y});
    }
    const Font font;
    for (int k = 0; k < rows; ++k)
        for (int l = 0; l < columns; ++l) {
            // Numbers run row by row from 1: with 3 columns, the first page of the second row (k =
            // 1, l = 0) gets 0 + 3 + 1 = 4.
            std::string text = "- " + std::to_string(l + k * columns + 1) + " -";
            const Geometric::Size size = Measure::find(text, font);
            // The anchor is the middle of the page's bottom border. A text 20 high at anchor Y
            // 1000 spans 970 to 990, half its height above the border.
            const Geometric::Point anchor = t.Apply({gx + l * w + 0.5 * w, gy + k * h + h});
            auto shape = TextShape::Create(
                std::move(text), font,
                {anchor.X - 0.5 * size.Width, anchor.Y - 1.5 * size.Height, size.Width, size.Height});
            shape->SetFill(brush);
            shape->SetStroke(std::nullopt);
            canvas.Add(shape);
        }
}

Base::Subscription start(IDiagramPanel& panel, Printing::PagedBounding& bounding) {
    auto pages = Canvas::Create();
    std::weak_ptr<Canvas> weak = pages;
    // The canvas is held weakly, so a draw after it is gone does nothing; panel and bounding are
    // plain references and must outlive the subscriptions.
    auto draw = [weak, &panel, &bounding] {
        if (auto c = weak.lock()) pageUp(*c, bounding.Layout(), panel.Transform());
    };
    draw();
    auto subscriptions = std::make_shared<std::vector<Base::Subscription>>();
    subscriptions->push_back(bounding.PageFormatChanged().Subscribe([draw](Printing::PagedBounding&) { draw(); }));
    subscriptions->push_back(bounding.BoundsChanged().Subscribe([draw](Geometric::IBounded&) { draw(); }));
    // The view's size is the bounds' size times the scale.
    subscriptions->push_back(panel.TransformChanged().Subscribe([draw](IDiagramPanel&) { draw(); }));
    panel.DiagramView().BackgroundContent().Add(pages);
    return Base::Subscription([subscriptions] {
        for (auto& s : *subscriptions) s.Dispose();
    });
}

}  // namespace Corvanta::Diagrams::Controls::DiagramPaging
