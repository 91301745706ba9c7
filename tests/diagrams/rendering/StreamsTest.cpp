/*
 * Checks the push streams that drags are built on, along with renderables, pointer and key streams
 * and text measuring. Subscribing, showing and installing hand back a subscription that undoes the
 * work when it is disposed of or dropped; the tests see this in observer counts, canvas children
 * or a log. Subjects push synchronously, so effects are checked right after OnNext. Several cases
 * act in the middle of a push or of a subscribe call, where the order of steps decides the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/rendering/InputSource.h"
#include "diagrams/rendering/Observable.h"
#include "diagrams/rendering/Renderable.h"
#include "diagrams/rendering/TextMeasure.h"

namespace Corvanta::Diagrams::Controls {
namespace {

// A renderable that adds one tagged rectangle and logs its disposal.
Renderable Drawing(const int* tag, std::vector<std::string>& log, std::string name) {
    // log is captured by reference and must outlive the subscription, while tag and name are
    // copied.
    return Rendering::FromDelegate([tag, &log, name](Canvas& canvas) {
        auto r = RectangleShape::Create({0, 0, 1, 1});
        r->SetTag(tag);
        canvas.Add(r);
        // The disposal runs after this call has returned, so it keeps the address of the canvas,
        // which must outlive the subscription. The shared pointer r keeps the rectangle valid
        // until it is removed.
        Canvas* c = &canvas;
        return Base::Subscription([c, r, &log, name] {
            c->Remove(*r);
            log.push_back(name);
        });
    });
}

TEST(RenderingTest, CombineWithZeroBehavesAsTheRenderableItself) {
    int tag = 0;
    std::vector<std::string> log;
    Renderable a = Drawing(&tag, log, "a");
    auto plain = Canvas::Create();
    auto combined = Canvas::Create();
    // Both subscriptions are declared after the canvases and the log, so they are destroyed first.
    // s1 stays active to the end of the test, which is why the log holds a single entry after s2
    // is disposed of.
    Base::Subscription s1 = a.Show(*plain);
    Base::Subscription s2 = Rendering::Combine(a, Rendering::Zero()).Show(*combined);
    ASSERT_EQ(combined->Count(), plain->Count());
    EXPECT_EQ(combined->At(0)->Tag(), &tag);
    s2.Dispose();
    EXPECT_EQ(combined->Count(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    s2.Dispose();  // a second time: nothing
    EXPECT_EQ(log.size(), 1u);
}

TEST(RenderingTest, CombineShowsInOrderAndDisposesInOrder) {
    int ta = 0, tb = 0;
    std::vector<std::string> log;
    auto canvas = Canvas::Create();
    {
        Base::Subscription s =
            Rendering::Combine(Drawing(&ta, log, "a"), Drawing(&tb, log, "b")).Show(*canvas);
        ASSERT_EQ(canvas->Count(), 2u);
        EXPECT_EQ(canvas->At(0)->Tag(), &ta);
        EXPECT_EQ(canvas->At(1)->Tag(), &tb);
    }  // dropping the subscription removes the drawing
    EXPECT_EQ(canvas->Count(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(ObservableTest, ConcatPassesOnlyTheLatestInnerObservable) {
    Subject<Observable<int>> outer;
    Subject<int> first, second;
    std::vector<int> seen;
    int completed = 0;
    Base::Subscription s = ObservableModule::concat(outer.AsObservable())
                               .Subscribe(Observer<int>{[&](const int& v) { seen.push_back(v); },
                                                        [&] { ++completed; }, {}});
    outer.OnNext(first.AsObservable());
    first.OnNext(1);
    outer.OnNext(second.AsObservable());
    // A new inner observable replaces the current one, which is unsubscribed at once, not played
    // to its end. The 2 pushed to first is therefore lost.
    EXPECT_EQ(first.ObserverCount(), 0u);
    first.OnNext(2);
    second.OnNext(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));

    // Completion of the current inner observable completes the result once.
    second.OnCompleted();
    second.OnNext(4);
    // The result has already completed through second, so the end of outer must not count again.
    outer.OnCompleted();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST(ObservableTest, ConcatDisposesAnInnerSubscriptionMadeAfterItStopped) {
    // An inner observable that completes the result while it is subscribed.
    Subject<Observable<int>> outer;
    int completed = 0, disposed = 0;
    Observable<int> completing([&](Observer<int> o) {
        // Completes before its subscription exists, so the result stops with nothing to dispose of
        // yet. The subscription returned next has to be disposed of as it arrives, or it would
        // stay open.
        o.OnCompleted();
        return Base::Subscription([&] { ++disposed; });
    });
    Base::Subscription s =
        ObservableModule::concat(outer.AsObservable())
            .Subscribe(Observer<int>{[](const int&) {}, [&] { ++completed; }, {}});
    outer.OnNext(completing);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(disposed, 1);

    // Disposing the result disposes the inner subscription, then the outer.
    std::vector<std::string> log;
    auto logged = [&](std::string name) {
        return Observable<int>([&log, name](Observer<int>) {
            return Base::Subscription([&log, name] { log.push_back(name); });
        });
    };
    // Pushes the inner observable while outer2 is still being subscribed, so the inner
    // subscription is made before the outer one is returned.
    Observable<Observable<int>> outer2([&](Observer<Observable<int>> o) {
        o.OnNext(logged("inner"));
        return Base::Subscription([&] { log.push_back("outer"); });
    });
    ObservableModule::concat(outer2).Subscribe([](const int&) {}).Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

TEST(ObservableTest, AwaitObservableTakesTheFirstValueAndDisposesAllThree) {
    Subject<int> a;
    Subject<std::string> b;
    Subject<double> c;
    std::vector<std::size_t> choices;
    std::string value;
    Base::Subscription wait = Async::AwaitObservable<int, std::string, double>(
        a.AsObservable(), b.AsObservable(), c.AsObservable(), [&](auto choice) {
            // All three are gone before the continuation runs.
            EXPECT_EQ(a.ObserverCount() + b.ObserverCount() + c.ObserverCount(), 0u);
            // The index tells which stream fired first. std::get<1> below would throw for a value
            // from a or c.
            choices.push_back(choice.index());
            value = std::get<1>(choice);
        });
    EXPECT_EQ(a.ObserverCount() + b.ObserverCount() + c.ObserverCount(), 3u);
    b.OnNext("exit");
    a.OnNext(1);
    c.OnNext(2);
    EXPECT_EQ(choices, (std::vector<std::size_t>{1}));
    EXPECT_EQ(value, "exit");
}

TEST(ObservableTest, AwaitObservableThatFiresWhileSubscribingSubscribesNoFurther) {
    Observable<int> now([](Observer<int> o) {
        o.OnNext(7);
        return Base::Subscription();
    });
    Subject<int> b, c;
    int got = 0;
    // The variant holds int three times here, so the value has to be taken by index: std::get<int>
    // would not compile.
    Base::Subscription wait = Async::AwaitObservable<int, int, int>(
        now, b.AsObservable(), c.AsObservable(), [&](auto choice) { got = std::get<0>(choice); });
    EXPECT_EQ(got, 7);
    // The value arrives before b and c have their turn. Subscribing to them afterwards would leave
    // listeners behind for a wait that is already over.
    EXPECT_EQ(b.ObserverCount() + c.ObserverCount(), 0u);
}

TEST(ObservableTest, AHandlerDisposedDuringAPushIsNotCalledInIt) {
    Subject<int> s;
    std::vector<std::string> log;
    // Declared before first, whose handler names it, but filled in after it, since the test needs
    // first to be called first.
    Base::Subscription second;
    Base::Subscription first = s.AsObservable().Subscribe([&](const int&) {
        log.push_back("first");
        second.Dispose();
    });
    second = s.AsObservable().Subscribe([&](const int&) { log.push_back("second"); });
    // The subject has to check that a handler is still subscribed just before it calls it. A list
    // fixed at the start of the push would still reach second.
    s.OnNext(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(InputStreamsTest, PointerCancelFiresOnARightPressAndOnCaptureLoss) {
    InputSource source;
    int cancels = 0;
    Base::Subscription s = PointerCancel(source).Subscribe([&](const PointerEvent&) { ++cancels; });
    PointerEvent left;
    left.Buttons = MouseButtons::Left;
    source.RaisePointerPressed(left);
    EXPECT_EQ(cancels, 0);
    PointerEvent right;
    // Left is down as well, so the right button must be tested as a flag, not by equality.
    right.Buttons = MouseButtons::Right | MouseButtons::Left;
    source.RaisePointerPressed(right);
    EXPECT_EQ(cancels, 1);
    source.ReleasePointerCapture();  // nothing captured: nothing lost
    source.CapturePointer();
    // Losing a capture that is held brings the count to 2: one right press and one loss.
    source.LosePointerCapture();
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(source.IsPointerCaptured());
    s.Dispose();
    source.RaisePointerPressed(right);
    EXPECT_EQ(cancels, 2);
}

TEST(InputStreamsTest, TunneledKeysSeeHandledEventsToo) {
    InputSource source;
    std::vector<Key> down;
    int up = 0;
    // Subscribed first, so it marks the event before the tunneled handler below sees it. Handled
    // can be written through a const reference, and RaiseKeyDown returns true because of it.
    Base::Subscription handler = source.PreviewKeyDown().Subscribe([](const KeyEvent& e) {
        e.Handled = true;
    });
    Base::Subscription d = TunneledKeyDown(source).Subscribe([&](const KeyEvent& e) {
        EXPECT_TRUE(e.Handled);
        down.push_back(e.Key);
    });
    Base::Subscription u = TunneledKeyUp(source).Subscribe([&](const KeyEvent&) { ++up; });
    KeyEvent escape;
    escape.Key = Key::Escape;
    EXPECT_TRUE(source.RaiseKeyDown(escape));
    KeyEvent escapeUp;
    escapeUp.Key = Key::Escape;
    // Nobody marks the key up as handled, so false comes back although the event was delivered.
    EXPECT_FALSE(source.RaiseKeyUp(escapeUp));
    EXPECT_EQ(down, (std::vector<Key>{Key::Escape}));
    EXPECT_EQ(up, 1);
}

// Gives sizes that can be worked out by hand: a fixed width per char whatever the font, and the
// font size as the height.
struct FixedMeasurer final : ITextMeasurer {
    explicit FixedMeasurer(double w) : width(w) {}
    Size Measure(std::string_view text, const Font& font) const override {
        return {width * static_cast<double>(text.size()), font.Size};
    }
    double width;
};

TEST(MeasureTest, FindUsesTheLatestInstalledMeasurer) {
    // Measurers are installed through static calls, not in an object of the test, so this check
    // relies on no other test leaving one behind.
    EXPECT_THROW(Measure::find("x"), Base::InvalidOperationException);
    Base::Subscription outer = Measure::Install(std::make_shared<FixedMeasurer>(2));
    {
        Base::Subscription inner = Measure::Install(std::make_shared<FixedMeasurer>(3));
        // The width is 3 chars * 3 = 9, and the height 12 is the size of the default font.
        EXPECT_EQ(Measure::find("abc"), (Size{9, 12}));
    }
    // Leaving the block dropped inner, so the measurer installed before it is in use again: 3 * 2
    // = 6.
    EXPECT_EQ(Measure::find("abc", Font{"", 20}), (Size{6, 20}));
    outer.Dispose();
    EXPECT_THROW(Measure::find("x"), Base::InvalidOperationException);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
