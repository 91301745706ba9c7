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

Qt::Alignment ToQt(HorizontalAlignment a) {
    switch (a) {
        case HorizontalAlignment::Left:
            return Qt::AlignLeft;
        case HorizontalAlignment::Center:
            return Qt::AlignHCenter;
        case HorizontalAlignment::Right:
            return Qt::AlignRight;
        case HorizontalAlignment::Stretch:
            break;
    }
    return {};
}

Qt::Alignment ToQt(VerticalAlignment a) {
    switch (a) {
        case VerticalAlignment::Top:
            return Qt::AlignTop;
        case VerticalAlignment::Center:
            return Qt::AlignVCenter;
        case VerticalAlignment::Bottom:
            return Qt::AlignBottom;
        case VerticalAlignment::Stretch:
            break;
    }
    return {};
}

QMargins ToQt(const Thickness& t) {
    return QMargins(t.Left, t.Top, t.Right, t.Bottom);
}

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

HorizontalAlignment AlignmentOf(const PanelElement& element) {
    return std::visit([](const auto& e) { return e.HorizontalAlignment; }, element);
}

QWidget* MakeTextBlock(const TextBlock& block, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(ToQString(block.Text));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setWeight(static_cast<QFont::Weight>(std::clamp(block.FontWeight, 1, 1000)));
    label->setFont(font);
    label->setContentsMargins(ToQt(block.Margin));
    return label;
}

QWidget* MakeImage(const Image& image, QWidget* parent) {
    auto* label = new QLabel(parent);
    QPixmap pixmap;
    // Bytes that are no PNG leave an empty picture of the same size: the
    // renderers check their images before they post them.
    pixmap.loadFromData(image.Png.data(), static_cast<uint>(image.Png.size()), "PNG");
    const int width = image.Width > 0 ? image.Width : pixmap.width();
    const int height = image.Height > 0 ? image.Height : pixmap.height();
    label->setPixmap(pixmap);
    label->setScaledContents(true);
    label->setContentsMargins(ToQt(image.Margin));
    label->setFixedSize(width + image.Margin.Left + image.Margin.Right,
                        height + image.Margin.Top + image.Margin.Bottom);
    return label;
}

QWidget* MakeTextBox(const TextBox& box, QWidget* parent) {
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

int StretchOf(const GridLength& length) {
    // Shares of the leftover room in hundredths, so 1* and 1.5* keep their ratio.
    return std::max(1, Corvanta::Base::ToInt32Saturating(std::round(length.Value * 100)));
}

QWidget* MakeGrid(const Grid& grid, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QGridLayout(widget);
    layout->setContentsMargins(ToQt(grid.Margin));
    layout->setSpacing(0);
    auto define = [](const std::vector<GridLength>& definitions, auto setStretch, auto setMinimum) {
        for (int i = 0; i < static_cast<int>(definitions.size()); ++i) {
            const GridLength& d = definitions[static_cast<std::size_t>(i)];
            if (d.Unit == GridLength::Kind::Star) setStretch(i, StretchOf(d));
            if (d.Unit == GridLength::Kind::Pixel)
                setMinimum(i, Corvanta::Base::ToInt32Saturating(std::round(d.Value)));
        }
    };
    define(
        grid.RowDefinitions, [&](int i, int s) { layout->setRowStretch(i, s); },
        [&](int i, int m) { layout->setRowMinimumHeight(i, m); });
    define(
        grid.ColumnDefinitions, [&](int i, int s) { layout->setColumnStretch(i, s); },
        [&](int i, int m) { layout->setColumnMinimumWidth(i, m); });
    // A cell beyond the definitions goes into the last row or column.
    const int lastRow = std::max<int>(1, static_cast<int>(grid.RowDefinitions.size())) - 1;
    const int lastColumn = std::max<int>(1, static_cast<int>(grid.ColumnDefinitions.size())) - 1;
    for (const GridChild& child : grid.Children) {
        QWidget* w = QtPanel::CreateWidget(child.Element, widget);
        layout->addWidget(w, std::clamp(child.Row, 0, lastRow),
                          std::clamp(child.Column, 0, lastColumn),
                          ToQt(AlignmentOf(child.Element)) | ToQt(child.VerticalAlignment));
    }
    return widget;
}

}  // namespace

QWidget* QtPanel::CreateWidget(const PanelElement& element, QWidget* parent) {
    struct Visitor {
        QWidget* parent;
        QWidget* operator()(const TextBlock& e) const { return MakeTextBlock(e, parent); }
        QWidget* operator()(const Image& e) const { return MakeImage(e, parent); }
        QWidget* operator()(const TextBox& e) const { return MakeTextBox(e, parent); }
        QWidget* operator()(const Grid& e) const { return MakeGrid(e, parent); }
    };
    return std::visit(Visitor{parent}, element);
}

void QtPanel::Arrange(QWidget& panel, const PanelArrangement& arrangement) {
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
    for (const PanelElement& element : arrangement.Children)
        layout->addWidget(CreateWidget(element, &panel), 0, ToQt(AlignmentOf(element)));
    // The children stand at the top, as in a stack, however tall the panel is.
    layout->addStretch(1);
}

QtPanelPoster::QtPanelPoster(QWidget* panel) : panel_(panel) {
    if (!panel) throw Corvanta::Base::ArgumentNullException();
}

void QtPanelPoster::Post(PanelArrangement arrangement) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Corvanta::Base::InvalidOperationException(
            "Cannot show the results without an application instance.");
    auto shared = std::make_shared<const PanelArrangement>(std::move(arrangement));
    // The application object lives on the user-interface thread for the whole
    // session, so it carries the call there; the panel is looked at only there.
    QMetaObject::invokeMethod(
        app,
        [panel = panel_, shared] {
            if (panel) QtPanel::Arrange(*panel, *shared);
        },
        Qt::QueuedConnection);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
