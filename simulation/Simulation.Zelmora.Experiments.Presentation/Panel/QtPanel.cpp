#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Experiments::Presentation {
namespace {

Qt::Alignment ToQt(HAlignment a) {
    switch (a) {
        case HAlignment::Left:
            return Qt::AlignLeft;
        case HAlignment::Center:
            return Qt::AlignHCenter;
        case HAlignment::Right:
            return Qt::AlignRight;
        case HAlignment::Stretch:
            break;
    }
    return {};
}

Qt::Alignment ToQt(VAlignment a) {
    switch (a) {
        case VAlignment::Top:
            return Qt::AlignTop;
        case VAlignment::Center:
            return Qt::AlignVCenter;
        case VAlignment::Bottom:
            return Qt::AlignBottom;
        case VAlignment::Stretch:
            break;
    }
    return {};
}

int Pixels(double x) {
    return Corvanta::Base::ToInt32Saturating(std::round(x));
}

QMargins ToQt(const Thickness& t) {
    return QMargins(Pixels(t.Left), Pixels(t.Top), Pixels(t.Right), Pixels(t.Bottom));
}

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment AlignmentOf(const PanelControl& control) {
    if (const Grid* grid = std::get_if<Grid>(&control))
        return ToQt(grid->HorizontalAlignment) | ToQt(grid->VerticalAlignment);
    return std::visit([](const auto& c) { return ToQt(c.HorizontalAlignment); }, control);
}

QLabel* MakeTextBlock(const TextBlock& block, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(ToQString(block.Text));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(block.Weight), 1, 1000)));
    label->setFont(font);
    label->setContentsMargins(ToQt(block.Margin));
    return label;
}

QWidget* MakeImage(const ImageView& image, QWidget* parent) {
    auto* label = new QLabel(parent);
    QPixmap pixmap;
    // Bytes that are no PNG leave an empty picture of the same size: the
    // renderers check their images before they post them.
    if (image.Png)
        pixmap.loadFromData(image.Png->data(), static_cast<uint>(image.Png->size()), "PNG");
    const int width = image.Width > 0 ? image.Width : pixmap.width();
    const int height = image.Height > 0 ? image.Height : pixmap.height();
    const QMargins margins = ToQt(image.Margin);
    label->setPixmap(pixmap);
    label->setScaledContents(true);
    label->setContentsMargins(margins);
    label->setFixedSize(width + margins.left() + margins.right(),
                        height + margins.top() + margins.bottom());
    return label;
}

QWidget* MakeTextBox(const ReadOnlyTextBox& box, QWidget* parent) {
    const bool framed = box.Margin != Thickness{};
    QWidget* holder = framed ? new QWidget(parent) : nullptr;
    auto* edit = new QPlainTextEdit(framed ? holder : parent);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setPlainText(ToQString(box.Text));
    if (box.Width > 0) edit->setFixedWidth(box.Width);
    if (box.Height > 0) edit->setFixedHeight(box.Height);
    if (!framed) return edit;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(ToQt(box.Margin));
    layout->setSpacing(0);
    layout->addWidget(edit);
    return holder;
}

QWidget* MakeGrid(const Grid& grid, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QGridLayout(widget);
    layout->setContentsMargins(ToQt(grid.Margin));
    layout->setSpacing(0);
    const int rows = std::max(1, grid.RowCount);
    const int columns = std::max(1, grid.ColumnCount);
    // Equal shares: rows of equal height, columns of equal width.
    for (int r = 0; r < rows; ++r) layout->setRowStretch(r, 1);
    for (int c = 0; c < columns; ++c) layout->setColumnStretch(c, 1);
    if (grid.Width > 0) widget->setFixedWidth(grid.Width);
    // A cell beyond the grid goes into its last row or column, and a span
    // ends at the last column.
    for (const GridCell& cell : grid.Cells) {
        const int row = std::clamp(cell.Row, 0, rows - 1);
        const int column = std::clamp(cell.Column, 0, columns - 1);
        const int span = std::clamp(cell.ColumnSpan, 1, columns - column);
        QLabel* label = MakeTextBlock(cell.Content, widget);
        layout->addWidget(label, row, column, 1, span, ToQt(cell.Content.HorizontalAlignment));
    }
    return widget;
}

}  // namespace

QWidget* QtPanel::CreateWidget(const PanelControl& control, QWidget* parent) {
    struct Visitor {
        QWidget* parent;
        QWidget* operator()(const TextBlock& c) const { return MakeTextBlock(c, parent); }
        QWidget* operator()(const ImageView& c) const { return MakeImage(c, parent); }
        QWidget* operator()(const ReadOnlyTextBox& c) const { return MakeTextBox(c, parent); }
        QWidget* operator()(const Grid& c) const { return MakeGrid(c, parent); }
    };
    return std::visit(Visitor{parent}, control);
}

void QtPanel::Arrange(QWidget& panel, const PanelContent& content) {
    auto* layout = qobject_cast<QVBoxLayout*>(panel.layout());
    if (!layout) {
        delete panel.layout();
        layout = new QVBoxLayout(&panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    for (const PanelControl& control : content)
        layout->addWidget(CreateWidget(control, &panel), 0, AlignmentOf(control));
    // The children stand at the top, as in a stack, however tall the panel is.
    layout->addStretch(1);
}

QtResultPanel::QtResultPanel(QWidget* panel) : receiver_(panel) {
    if (!panel) throw Corvanta::Base::ArgumentNullException();
    show_ = [panel](const PanelContent& content) { QtPanel::Arrange(*panel, content); };
}

QtResultPanel::QtResultPanel(QObject* receiver, Show show) : receiver_(receiver), show_(std::move(show)) {
    if (!receiver || !show_) throw Corvanta::Base::ArgumentNullException();
}

void QtResultPanel::Post(PanelContent content) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Corvanta::Base::InvalidOperationException(
            "Cannot show the results without an application instance.");
    auto shared = std::make_shared<const PanelContent>(std::move(content));
    // The application object lives on the user-interface thread for the whole
    // session, so it carries the call there; the receiver is looked at only there.
    QMetaObject::invokeMethod(
        app,
        [receiver = receiver_, show = show_, shared] {
            if (receiver) show(*shared);
        },
        Qt::QueuedConnection);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
