#pragma once
// The view of a model tree: a scroll area whose scroll bars show as needed
// in both directions and that paints, from the tree's layout, only the
// shaded blocks and the lines in sight.  The layout is made again at the
// next paint after the control reports a change, so a burst of changes costs
// one layout.  A press goes to the node under the pointer and bubbles up to
// the root until a node handles it (a variable block selects itself); a
// double press is reported with its node.
#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>

#include "basis/base/Event.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/modeltree/ModelLayout.h"

namespace Corvanta::Models {

class ModelView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The control stays the caller's and must outlive the view.
    explicit ModelView(ModelTree::ModelControl& control, QWidget* parent = nullptr);
    ~ModelView() override;

    ModelTree::ModelControl& Control() const noexcept { return control_; }
    // The layout as of now (made again first when the tree changed).
    const ModelTree::ModelLayout& Layout();
    // The node under a point of the viewport, or none.
    ModelTree::ModelNode* NodeAt(const QPoint& viewportPoint);
    // Scrolls so that the node's first line (or area) is in sight.
    void EnsureVisible(const ModelTree::ModelNode& node);
    // How many lines the last paint drew.
    std::size_t PaintedLineCount() const noexcept { return painted_; }

Q_SIGNALS:
    void NodePressed(Corvanta::ModelTree::ModelNode* node);
    void NodeDoubleClicked(Corvanta::ModelTree::ModelNode* node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Relayout();
    void UpdateScrollBars();
    QPoint ContentOffset() const;

    ModelTree::ModelControl& control_;
    std::unique_ptr<ModelTree::ModelLayout> layout_;
    std::uint64_t laidOut_ = ~std::uint64_t{0};
    std::size_t painted_ = 0;
    Base::Subscription displayChanged_;
};

}  // namespace Corvanta::Models
