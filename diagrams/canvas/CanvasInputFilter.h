#pragma once
// Turns a widget's Qt input events into the plain records of an
// InputSource.  The source's pointer capture stays logical: the widget
// never grabs the mouse (a grab that leaks freezes every window's input),
// and the implicit grab of a pressed button already brings a drag's moves
// and release from outside the widget.  Installed on the widget that receives the pointer (a scroll
// area's viewport); it turns on mouse tracking there, since moves without a
// button are part of the stream.
//
// Everything runs through Base::Guarded: an error of a handler is reported
// and goes no further than the event.  An event that a handler marks
// handled is not passed on to the widget.
#include <functional>
#include <memory>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "basis/base/Event.h"
#include "diagrams/rendering/InputSource.h"

class QEvent;
class QKeyEvent;
class QMouseEvent;

namespace Corvanta::Diagrams::Controls {

class CanvasInputFilter final : public QObject {
    Q_OBJECT

public:
    // Maps a widget position to the canvas's coordinates (identity when empty).
    using PositionMap = std::function<Geometric::Point(QPointF)>;

    CanvasInputFilter(QWidget* widget, std::shared_ptr<InputSource> source,
                      PositionMap toCanvas = {});
    ~CanvasInputFilter() override;

    const std::shared_ptr<InputSource>& Source() const noexcept { return source_; }

    // Qt's modifiers and keys as the records have them.
    static ModifierKeys ToModifiers(Qt::KeyboardModifiers modifiers) noexcept;
    static MouseButtons ToButtons(Qt::MouseButtons buttons) noexcept;
    static Key ToKey(int qtKey) noexcept;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Dispatch(QEvent* event);
    PointerEvent ToPointer(const QMouseEvent& e, int clickCount) const;
    // Qt reports the second press of a double click as such and never a
    // third: presses are counted here, within the double-click interval.
    int CountClick(const QMouseEvent& e, bool doubleClick);

    QPointer<QWidget> widget_;
    std::shared_ptr<InputSource> source_;
    PositionMap toCanvas_;
    int clicks_ = 0;
    qint64 lastPressTime_ = 0;
    QPointF lastPressAt_;
};

}  // namespace Corvanta::Diagrams::Controls
