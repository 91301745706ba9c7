/*
 * Plays two kinds of pointer drag by hand, a selection frame and a moving preview, and checks how
 * they end. A drag captures the pointer, puts one element on the canvas and follows the move
 * events until the exit or the cancel stream fires or its sources are destroyed. On exit the
 * element must be gone and the capture released before the callback runs. Capture changes and
 * callbacks go into one log, so their order can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagrams/rendering/Renderer.h"

namespace Corvanta::Diagrams::Controls {
namespace {

PointerEvent At(double x, double y, ModifierKeys modifiers = ModifierKeys::None) {
    PointerEvent e;
    e.Position = {x, y};
    e.Buttons = MouseButtons::Left;
    e.Modifiers = modifiers;
    return e;
}

// The canvas, the pointer and the exit and cancel streams of one drag, and
// a log of what happens to them.
struct Drag : ::testing::Test {
    std::shared_ptr<Canvas> canvas = Canvas::Create();
    std::shared_ptr<InputSource> pointer = std::make_shared<InputSource>();
    Subject<PointerEvent> exit, cancel;
    std::vector<std::string> log;
    // Built after the pointer and the log it uses, and destroyed before them. GoogleTest makes a
    // new fixture for each test, so the log starts empty.
    Base::Subscription captureLog = pointer->CaptureChanged().Subscribe([this](bool captured) {
        log.push_back(captured ? "capture" : "release");
    });
};

using SelectionFrameTest = Drag;

TEST_F(SelectionFrameTest, FollowsThePointerAndSelectsOnExit) {
    Rect selected;
    Renderer::showSelectionFrame(
        canvas, {100, 100}, pointer, exit.AsObservable(), cancel.AsObservable(),
        [&](const Rect& r) {
            log.push_back("select");
            selected = r;
            // Checked inside the callback, so it can already start something new on the same
            // canvas and pointer.
            EXPECT_EQ(canvas->Count(), 0u);
            EXPECT_FALSE(pointer->IsPointerCaptured());
        },
        [&] { log.push_back("cancel"); });
    ASSERT_EQ(canvas->Count(), 1u);
    ASSERT_EQ(canvas->At(0)->Kind(), ElementKind::Rectangle);
    // The cast rests on the Kind assertion above. The canvas keeps the frame alive, so this
    // reference must not be used after the exit event, which removes the frame.
    const auto& frame = static_cast<const RectangleShape&>(*canvas->At(0));
    EXPECT_EQ(frame.Stroke(), UiColor::FromArgb(255, 0, 0, 0));
    EXPECT_EQ(frame.StrokeDashArray(), (std::vector<double>{3, 4}));
    EXPECT_EQ(frame.StrokeThickness(), 1);
    EXPECT_EQ(frame.Fill(), std::nullopt);
    EXPECT_EQ(frame.Bounds(), (Rect{100, 100, 0, 0}));

    pointer->RaisePointerMoved(At(40, 130));
    // The box spans the start and the pointer in whichever direction the drag goes: from (100,
    // 100) to (40, 130) the left is 40, the top 100, the width 60 and the height 30.
    EXPECT_EQ(frame.Bounds(), (Rect{40, 100, 60, 30}));
    pointer->RaisePointerMoved(At(120, 90));
    EXPECT_EQ(frame.Bounds(), (Rect{100, 90, 20, 10}));

    // The last move went to (120, 90), so the result shows that the position of the exit event
    // itself decides the rectangle.
    exit.OnNext(At(40, 130));
    EXPECT_EQ(selected, (Rect{40, 100, 60, 30}));
    EXPECT_EQ(log, (std::vector<std::string>{"capture", "release", "select"}));
    // Finished: nothing listens any more.
    EXPECT_EQ(exit.ObserverCount() + cancel.ObserverCount(), 0u);
    cancel.OnNext(At(0, 0));
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SelectionFrameTest, CancelOnTheLossOfItsOwnCaptureRunsOnce) {
    // Its cancel stream is the pointer's own PointerCancel, which the
    // release of the capture at exit fires: the frame must not cancel then.
    int selects = 0, cancels = 0;
    Renderer::showSelectionFrame(
        canvas, {0, 0}, pointer, exit.AsObservable(), PointerCancel(*pointer),
        [&](const Rect&) { ++selects; }, [&] { ++cancels; });
    // The frame has to stop listening for cancel before it releases the capture, or this one drag
    // would report both a selection and a cancel.
    exit.OnNext(At(10, 10));
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(cancels, 0);

    Renderer::showSelectionFrame(
        canvas, {0, 0}, pointer, exit.AsObservable(), PointerCancel(*pointer),
        [&](const Rect&) { ++selects; }, [&] { ++cancels; });
    PointerEvent right = At(5, 5);
    right.Buttons = MouseButtons::Right;
    // The right press cancels, and the clean-up then releases the capture, which fires the same
    // stream again. The count of 1 shows that this second event has no effect.
    pointer->RaisePointerPressed(right);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(canvas->Count(), 0u);
    EXPECT_FALSE(pointer->IsPointerCaptured());
}

TEST_F(SelectionFrameTest, DroppedWithItsSourcesItStillCleansUp) {
    // Held by unique_ptr so that the test can destroy the sources one at a time while the frame is
    // up.
    auto exitSource = std::make_unique<Subject<PointerEvent>>();
    auto cancelSource = std::make_unique<Subject<PointerEvent>>();
    auto otherPointer = std::make_shared<InputSource>();
    bool called = false;
    Renderer::showSelectionFrame(
        canvas, {0, 0}, otherPointer, exitSource->AsObservable(), cancelSource->AsObservable(),
        [&](const Rect&) { called = true; }, [&] { called = true; });
    bool released = false;
    Base::Subscription watch =
        otherPointer->CaptureChanged().Subscribe([&](bool c) { released = !c; });
    ASSERT_TRUE(otherPointer->IsPointerCaptured());
    // The pointer stays; the sources of exit and cancel go, and with them
    // the last holders of the frame apart from the pointer's move stream.
    exitSource.reset();
    cancelSource.reset();
    EXPECT_EQ(canvas->Count(), 1u);
    auto weak = std::weak_ptr<InputSource>(otherPointer);
    watch.Dispose();
    otherPointer.reset();  // the move stream goes too: the frame is dropped
    // Expired means that the frame keeps no owning pointer to the source. With one, the source and
    // the frame would hold each other and neither would be freed.
    EXPECT_TRUE(weak.expired());
    // Being dropped takes the frame off the canvas, but it is neither an exit nor a cancel, so no
    // callback runs.
    EXPECT_EQ(canvas->Count(), 0u);
    EXPECT_FALSE(called);
}

using MoveSelectionTest = Drag;

TEST_F(MoveSelectionTest, ShowsTheRenderablesOnceUnderAMovingTranslation) {
    int shown = 0;
    auto make = [&](std::string name) {
        return Rendering::FromDelegate([this, &shown, name](Canvas& c) {
            ++shown;
            auto r = RectangleShape::Create({0, 0, 10, 10});
            c.Add(r);
            // The canvas is held by a bare pointer, so the drawings must be disposed of before the
            // preview canvas goes. The rectangle is held by a shared pointer and stays valid until
            // then.
            Canvas* owner = &c;
            return Base::Subscription([this, owner, r, name] {
                owner->Remove(*r);
                log.push_back("dispose " + name);
            });
        });
    };
    std::vector<std::pair<double, double>> moves;
    Renderer::moveSelection(
        {make("a"), make("b")}, canvas, {100, 100}, pointer, exit.AsObservable(),
        cancel.AsObservable(), [&](double dx, double dy) { moves.emplace_back(dx, dy); },
        [&] {
            log.push_back("complete");
            EXPECT_EQ(canvas->Count(), 0u);
        },
        [&] { log.push_back("cancel"); });
    ASSERT_EQ(canvas->Count(), 1u);
    ASSERT_TRUE(canvas->At(0)->IsCanvas());
    const auto& preview = static_cast<const Canvas&>(*canvas->At(0));
    EXPECT_EQ(preview.Count(), 2u);

    // The raw offset is (12.5, -7): 12.5 / 5 = 2.5 goes to the even 2 and gives 10, and -7 / 5 =
    // -1.4 goes to -1 and gives -5.
    pointer->RaisePointerMoved(At(112.5, 93));   // snaps to (10, -5)
    pointer->RaisePointerMoved(At(111, 94));     // the same offset: no call
    pointer->RaisePointerMoved(At(112.5, 93, ModifierKeys::Alt));  // Alt: unsnapped
    pointer->RaisePointerMoved(At(101, 99));     // back to the start
    // Four moves give three calls, because the callback runs when the resulting offset changes,
    // not on each event.
    EXPECT_EQ(moves, (std::vector<std::pair<double, double>>{{10, -5}, {12.5, -7}, {0, 0}}));
    EXPECT_EQ(preview.RenderTransform(), Transform::Translate(0, 0));
    pointer->RaisePointerMoved(At(120, 100));
    EXPECT_EQ(preview.RenderTransform(), Transform::Translate(20, 0));
    EXPECT_EQ(shown, 2);  // never drawn again

    exit.OnNext(At(120, 100));
    // The capture goes first, then the drawings in the order they were shown, and the callback
    // comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"capture", "release", "dispose a", "dispose b",
                                             "complete"}));
}

TEST_F(MoveSelectionTest, CancelCleansUpAndCallsOnCancel) {
    std::vector<std::string> calls;
    Renderer::moveSelection(
        {Rendering::Zero()}, canvas, {0, 0}, pointer, exit.AsObservable(), cancel.AsObservable(),
        [&](double, double) { calls.push_back("move"); }, [&] { calls.push_back("complete"); },
        [&] { calls.push_back("cancel"); });
    // The first end wins: the exit and the move sent after the cancel must find nothing left to
    // act on.
    cancel.OnNext(At(0, 0));
    exit.OnNext(At(0, 0));
    pointer->RaisePointerMoved(At(50, 50));
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(canvas->Count(), 0u);
    EXPECT_FALSE(pointer->IsPointerCaptured());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
