#include "app/models/ModelView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "basis/base/Guarded.h"
#include "controls/modeltree/ModelLines.h"

namespace Corvanta::Models {

using ModelTree::ModelLayout;
using ModelTree::ModelNode;
using ModelTree::TextSize;

namespace {

// The text as drawn: line breaks as "\n" only.
QString Shown(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.remove(QLatin1Char('\r'));
    return shown;
}

QColor ColourOf(ModelTree::Argb argb) { return QColor::fromRgba(argb); }

}  // namespace

ModelView::ModelView(ModelTree::ModelControl& control, QWidget* parent)
    : QAbstractScrollArea(parent), control_(control) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    displayChanged_ = control_.DisplayChanged().Subscribe([this](ModelTree::ModelControl&) {
        Base::Guarded([this] { viewport()->update(); });
    });
}

ModelView::~ModelView() = default;

void ModelView::Relayout() {
    if (!layout_) {
        layout_ = std::make_unique<ModelLayout>([this](const std::string& text) {
            const QFontMetrics metrics(font());
            const QStringList rows = Shown(text).split(QLatin1Char('\n'));
            int width = 0;
            for (const QString& row : rows) width = std::max(width, metrics.horizontalAdvance(row));
            const int height =
                metrics.height() + static_cast<int>(rows.size() - 1) * metrics.lineSpacing();
            return TextSize{width, height};
        });
        laidOut_ = ~std::uint64_t{0};
    }
    if (laidOut_ == control_.DisplayVersion()) return;
    layout_->Build(control_.RootNode());
    laidOut_ = control_.DisplayVersion();
    UpdateScrollBars();
}

const ModelLayout& ModelView::Layout() {
    Relayout();
    return *layout_;
}

void ModelView::UpdateScrollBars() {
    if (!layout_) return;
    const QSize area = viewport()->size();
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, layout_->ContentWidth() - area.width()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(std::max(1, QFontMetrics(font()).height() + 2 * ModelLayout::Margin));
    verticalScrollBar()->setRange(0, std::max(0, layout_->ContentHeight() - area.height()));
}

QPoint ModelView::ContentOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

ModelNode* ModelView::NodeAt(const QPoint& viewportPoint) {
    const QPoint at = viewportPoint + ContentOffset();
    return Layout().HitTest(at.x(), at.y());
}

void ModelView::EnsureVisible(const ModelNode& node) {
    const ModelLayout& layout = Layout();
    for (const auto& line : layout.Lines()) {
        // The node's own line, or the first line inside it.
        bool inside = false;
        for (const ModelNode* n = line.Node; n; n = n->Parent())
            if (n == &node) {
                inside = true;
                break;
            }
        if (!inside) continue;
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        if (line.Y < top)
            verticalScrollBar()->setValue(line.Y);
        else if (line.Y + line.Height > bottom)
            verticalScrollBar()->setValue(line.Y + line.Height - viewport()->height());
        return;
    }
}

void ModelView::paintEvent(QPaintEvent* event) {
    Base::Guarded([&] {
        Relayout();
        QPainter painter(viewport());
        const QPoint offset = ContentOffset();
        const QRect dirty = event->rect();
        const int fullWidth = std::max(layout_->ContentWidth(), viewport()->width() + offset.x());
        for (const auto& block : layout_->Blocks()) {
            const QRect area(block.X - offset.x(), block.Y - offset.y(), fullWidth - block.X, block.Height);
            if (area.intersects(dirty)) painter.fillRect(area, ColourOf(block.Background));
        }
        auto [first, last] = layout_->VisibleLines(dirty.top() + offset.y(), dirty.bottom() + 1 + offset.y());
        painter.setFont(font());
        for (std::size_t i = first; i < last; ++i) {
            const auto& line = layout_->Lines()[i];
            const QRect text(line.X + ModelLayout::Margin - offset.x(), line.Y + ModelLayout::Margin - offset.y(),
                             line.Width - 2 * ModelLayout::Margin, line.Height - 2 * ModelLayout::Margin);
            painter.setPen(ColourOf(line.Node->Foreground()));
            painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Shown(line.Node->Text()));
        }
        painted_ = last - first;
    });
}

void ModelView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Base::Guarded([this] { UpdateScrollBars(); });
}

void ModelView::scrollContentsBy(int, int) { viewport()->update(); }

void ModelView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Sizes were measured in the old font.
        layout_.reset();
        viewport()->update();
    }
}

void ModelView::mousePressEvent(QMouseEvent* event) {
    Base::Guarded([&] {
        ModelNode* node = NodeAt(event->position().toPoint());
        if (!node) return;
        ModelTree::ModelNodePtr hold = node->shared_from_this();
        for (ModelNode* n = node; n; n = n->Parent())
            if (n->OnPressed()) break;
        Q_EMIT NodePressed(node);
    });
    QAbstractScrollArea::mousePressEvent(event);
}

void ModelView::mouseDoubleClickEvent(QMouseEvent* event) {
    Base::Guarded([&] {
        if (ModelNode* node = NodeAt(event->position().toPoint())) {
            ModelTree::ModelNodePtr hold = node->shared_from_this();
            Q_EMIT NodeDoubleClicked(node);
        }
    });
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

}  // namespace Corvanta::Models
