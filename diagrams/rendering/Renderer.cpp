/*
 * Runs a pointer drag in two forms: one stretches a dashed rectangle, the other slides a child
 * canvas of drawn renderables. Each public function makes a shared state object whose Start draws,
 * captures the pointer and then subscribes handlers that own the object, so it outlives the call.
 * Moves update the drawing until an exit or cancel event, when Finish unsubscribes, releases the
 * capture and removes the element before the matching callback runs. The destructors take the same
 * path without a callback.
 */
#include "diagrams/rendering/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "diagrams/primitives/Color.h"
#include "diagrams/rendering/Layering.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Controls::Renderer {

// Taking the smaller coordinates and absolute extents keeps width and height non-negative in
// whichever direction the drag goes: start (40, 10) and pointer (25, 30) give {25, 10, 15, 20}.
Rect FrameRectangle(Point start, Point pointer) noexcept {
    return {std::min(start.X, pointer.X), std::min(start.Y, pointer.Y),
            std::abs(pointer.X - start.X), std::abs(pointer.Y - start.Y)};
}

namespace {

// What both renderers share: the pointer capture, the element drawn into
// the canvas and the three subscriptions.
class DragState {
public:
    DragState(const std::shared_ptr<Canvas>& canvas, const std::shared_ptr<InputSource>& pointer,
              Point start)
        : canvas_(canvas), pointer_(pointer), start_(start) {}
    DragState(const DragState&) = delete;
    DragState& operator=(const DragState&) = delete;
    virtual ~DragState() = default;

protected:
    // A canvas that is gone is skipped, and so is a pointer, which leaves captured_ false so that
    // Finish releases nothing.
    void Begin(std::shared_ptr<Element> drawn) {
        drawn_ = drawn;
        if (auto c = canvas_.lock()) c->Add(std::move(drawn));
        if (auto p = pointer_.lock()) {
            p->CapturePointer();
            captured_ = true;
        }
    }

    // Self is the concrete class, so the handlers reach its OnMoved, OnExit and OnCancel without
    // these being virtual in the base.
    template <class Self>
    void Subscribe(const std::shared_ptr<Self>& self, const Observable<PointerEvent>& exit,
                   const Observable<PointerEvent>& cancel) {
        if (auto p = pointer_.lock())
            moved_ = p->PointerMoved().Subscribe([self](const PointerEvent& e) {
                auto keep = self;  // the handler may go while it runs
                if (!keep->done_) keep->OnMoved(e);
            });
        exit_ = exit.Subscribe([self](const PointerEvent& e) {
            auto keep = self;
            if (!keep->done_) keep->OnExit(e);
        });
        cancel_ = cancel.Subscribe([self](const PointerEvent&) {
            auto keep = self;
            if (!keep->done_) keep->OnCancel();
        });
    }

    // Stops listening, releases the capture and removes the drawn element.
    void Finish() {
        // Set first because releasing the capture below raises PointerCaptureLost, which the
        // cancel stream may carry: with done_ set and cancel_ disposed, a normal exit does not
        // also report a cancel.
        done_ = true;
        moved_.Dispose();
        exit_.Dispose();
        cancel_.Dispose();
        if (captured_) {
            captured_ = false;
            if (auto p = pointer_.lock()) p->ReleasePointerCapture();
        }
        if (drawn_) {
            auto drawn = std::move(drawn_);
            if (auto c = canvas_.lock()) Control::removeProbablyLast(*drawn, *c);
        }
    }

    // For destructors: the same clean-up, but nothing may escape.
    void FinishQuietly() noexcept {
        // After a normal end there is nothing left to do. Otherwise an exception has to stop here,
        // since one leaving a destructor would terminate the program.
        if (done_) return;
        try {
            Finish();
        } catch (...) {
        }
    }

    Point StartPoint() const noexcept { return start_; }
    bool Done() const noexcept { return done_; }

private:
    std::weak_ptr<Canvas> canvas_;
    std::weak_ptr<InputSource> pointer_;
    Point start_;
    std::shared_ptr<Element> drawn_;
    bool captured_ = false;
    bool done_ = false;
    Base::Subscription moved_, exit_, cancel_;
};

class SelectionFrame final : public DragState {
public:
    SelectionFrame(const std::shared_ptr<Canvas>& canvas, const std::shared_ptr<InputSource>& pointer,
                   Point start, std::function<void(const Rect&)> onSelect,
                   std::function<void()> onCancel)
        : DragState(canvas, pointer, start),
          onSelect_(std::move(onSelect)),
          onCancel_(std::move(onCancel)) {}
    ~SelectionFrame() override { FinishQuietly(); }

    void Start(const std::shared_ptr<SelectionFrame>& self, const Observable<PointerEvent>& exit,
               const Observable<PointerEvent>& cancel) {
        frame_ = RectangleShape::Create({StartPoint().X, StartPoint().Y, 0, 0});
        frame_->SetStroke(ColorModule::toUiColor(*Primitives::ColorModule::Black()));
        frame_->SetStrokeDashArray({3, 4});
        frame_->SetStrokeThickness(1);
        Begin(frame_);
        Subscribe(self, exit, cancel);
    }

    void OnMoved(const PointerEvent& e) { frame_->SetBox(FrameRectangle(StartPoint(), e.Position)); }
    void OnExit(const PointerEvent& e) {
        // The rectangle comes from the exit position, not from the last move. An exit at the start
        // point yields zero width and height, and onSelect still gets that rectangle.
        Rect r = FrameRectangle(StartPoint(), e.Position);
        Finish();
        if (onSelect_) onSelect_(r);
    }
    void OnCancel() {
        Finish();
        if (onCancel_) onCancel_();
    }

private:
    std::function<void(const Rect&)> onSelect_;
    std::function<void()> onCancel_;
    std::shared_ptr<RectangleShape> frame_;
};

class MovePreview final : public DragState {
public:
    MovePreview(const std::shared_ptr<Canvas>& canvas, const std::shared_ptr<InputSource>& pointer,
                Point start, std::function<void(double, double)> onMove,
                std::function<void()> onComplete, std::function<void()> onCancel)
        : DragState(canvas, pointer, start),
          onMove_(std::move(onMove)),
          onComplete_(std::move(onComplete)),
          onCancel_(std::move(onCancel)) {}
    ~MovePreview() override {
        FinishQuietly();
        DisposeShown();
    }

    void Start(const std::shared_ptr<MovePreview>& self, const std::vector<Renderable>& renderables,
               const Observable<PointerEvent>& exit, const Observable<PointerEvent>& cancel) {
        preview_ = Canvas::Create();
        shown_.reserve(renderables.size());
        // Drawn into the child before Begin attaches it to the canvas. Only the subscriptions are
        // kept, since later moves shift the whole child and need no further Show.
        for (const Renderable& r : renderables) shown_.push_back(r.Show(*preview_));
        Begin(preview_);
        Subscribe(self, exit, cancel);
    }

    void OnMoved(const PointerEvent& e) {
        // The offset is snapped, not the position, so a node off the grid keeps its distance from
        // it. From start 3 to pointer 16 the offset 13 gives 15, or 13 with Alt held; pointer 17
        // gives 15 again and returns below.
        double dx = Stepper::Step(e.Position.X - StartPoint().X, e);
        double dy = Stepper::Step(e.Position.Y - StartPoint().Y, e);
        if (dx == dx_ && dy == dy_) return;
        dx_ = dx;
        dy_ = dy;
        preview_->SetRenderTransform(Transform::Translate(dx, dy));
        if (onMove_) onMove_(dx, dy);
    }
    // The exit position is not used: the last offset passed to onMove stands as the final one, and
    // without such a call the offset is still (0, 0).
    void OnExit(const PointerEvent&) {
        Finish();
        DisposeShown();
        if (onComplete_) onComplete_();
    }
    void OnCancel() {
        Finish();
        DisposeShown();
        if (onCancel_) onCancel_();
    }

private:
    // Clearing the list lets the destructor call this again after a finished drag without
    // disposing anything twice.
    void DisposeShown() noexcept {
        for (auto& s : shown_) s.Dispose();
        shown_.clear();
    }

    std::function<void(double, double)> onMove_;
    std::function<void()> onComplete_, onCancel_;
    std::shared_ptr<Canvas> preview_;
    std::vector<Base::Subscription> shown_;
    double dx_ = 0, dy_ = 0;
};

}  // namespace

void showSelectionFrame(const std::shared_ptr<Canvas>& canvas, Point start,
                        const std::shared_ptr<InputSource>& pointer,
                        const Observable<PointerEvent>& exit,
                        const Observable<PointerEvent>& cancel,
                        std::function<void(const Rect&)> onSelect, std::function<void()> onCancel) {
    auto frame = std::make_shared<SelectionFrame>(canvas, pointer, start, std::move(onSelect),
                                                  std::move(onCancel));
    // The object is passed to itself so that the handlers can own it. If no source keeps a
    // handler, this local is the last owner and the frame is removed again on return.
    frame->Start(frame, exit, cancel);
}

void moveSelection(std::vector<Renderable> renderables, const std::shared_ptr<Canvas>& canvas,
                   Point start, const std::shared_ptr<InputSource>& pointer,
                   const Observable<PointerEvent>& exit, const Observable<PointerEvent>& cancel,
                   std::function<void(double dx, double dy)> onMove,
                   std::function<void()> onComplete, std::function<void()> onCancel) {
    auto preview = std::make_shared<MovePreview>(canvas, pointer, start, std::move(onMove),
                                                 std::move(onComplete), std::move(onCancel));
    preview->Start(preview, renderables, exit, cancel);
}

}  // namespace Corvanta::Diagrams::Controls::Renderer
