#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/shell/FormIsolation.h"

namespace Corvanta::Shell {
namespace {

struct IsolationLog {
    explicit IsolationLog(FormIsolation& iso) {
        subs.push_back(iso.FormAdded.Subscribe([this](QWidget* w) { added.push_back(w); }));
        subs.push_back(iso.FormRemoved.Subscribe([this](QWidget* w) { removed.push_back(w); }));
        subs.push_back(iso.IsolatorChanging.Subscribe([this] { ++changing; }));
        subs.push_back(iso.IsolatorChanged.Subscribe([this] { ++changed; }));
    }
    std::vector<QWidget*> added, removed;
    int changing = 0, changed = 0;
    std::vector<Base::Subscription> subs;
};

TEST(FormIsolation, OnlyTheIsolatorStaysEnabled) {
    FormIsolation iso;
    QWidget a, b, outsider;
    EXPECT_EQ(iso.Add(&a), 0);
    EXPECT_EQ(iso.Add(&b), 1);
    EXPECT_TRUE(a.isEnabled() && b.isEnabled());

    iso.SetIsolator(&outsider);  // not registered: every registered control is off
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_TRUE(outsider.isEnabled());

    iso.SetIsolator(&a);
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());

    QWidget late;
    iso.Add(&late);  // registered while isolated: off at once
    EXPECT_FALSE(late.isEnabled());

    iso.ClearIsolator();
    EXPECT_TRUE(a.isEnabled() && b.isEnabled() && late.isEnabled());
}

// An editor's unapplied edits isolate the project window; a second editor
// never takes the isolation over, and only its holder gives it back.
TEST(FormIsolation, EditsIsolateUntilAppliedAndNeverTakeOverAnother) {
    FormIsolation iso;
    QWidget first, second;
    iso.FollowEdits(&first, true, "conflict");
    EXPECT_EQ(iso.Isolator(), &first);
    iso.FollowEdits(&first, true, "conflict");  // already the isolator
    EXPECT_EQ(iso.Isolator(), &first);

    testing::internal::CaptureStderr();
    iso.FollowEdits(&second, true, "second cannot isolate");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "second cannot isolate\n");
    EXPECT_EQ(iso.Isolator(), &first);

    iso.FollowEdits(&second, false, "conflict");  // not its isolation to end
    EXPECT_EQ(iso.Isolator(), &first);
    iso.FollowEdits(&first, false, "conflict");
    EXPECT_EQ(iso.Isolator(), nullptr);
    iso.Release(&first);  // nothing left to end
    EXPECT_EQ(iso.Isolator(), nullptr);
}

TEST(FormIsolation, RegisteringTwiceKeepsTheFirstIndexAndAnnouncesOnce) {
    FormIsolation iso;
    IsolationLog log(iso);
    QWidget a, b;
    iso.Add(&a);
    iso.Add(&b);
    EXPECT_EQ(iso.Add(&a), 0);
    EXPECT_EQ(iso.Count(), 2u);
    EXPECT_EQ(log.added, (std::vector<QWidget*>{&a, &b}));
}

TEST(FormIsolation, TheSameIsolatorAgainRaisesNothing) {
    FormIsolation iso;
    IsolationLog log(iso);
    QWidget a;
    iso.Add(&a);
    iso.SetIsolator(&a);
    EXPECT_EQ(log.changing, 1);
    EXPECT_EQ(log.changed, 1);
    iso.SetIsolator(&a);
    iso.ClearIsolator();
    iso.ClearIsolator();
    EXPECT_EQ(log.changing, 2);
    EXPECT_EQ(log.changed, 2);
}

TEST(FormIsolation, RemovingEnablesTheControlAgain) {
    FormIsolation iso;
    IsolationLog log(iso);
    QWidget a, outsider;
    iso.Add(&a);
    iso.SetIsolator(&outsider);
    iso.Remove(&outsider);  // not registered: nothing
    EXPECT_TRUE(log.removed.empty());
    iso.Remove(&a);
    EXPECT_TRUE(a.isEnabled());
    EXPECT_EQ(log.removed, (std::vector<QWidget*>{&a}));
    EXPECT_EQ(iso.Count(), 0u);
}

class RefusingWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

TEST(FormIsolation, AClosedWindowLeavesTheSetEnabled) {
    FormIsolation iso;
    IsolationLog log(iso);
    QWidget window, isolator;
    window.show();
    iso.Add(&window);
    iso.SetIsolator(&isolator);
    ASSERT_FALSE(window.isEnabled());

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(iso.Contains(&window));
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(log.removed, (std::vector<QWidget*>{&window}));

    RefusingWindow stays;
    stays.show();
    iso.Add(&stays);
    EXPECT_FALSE(stays.close());  // a refused close keeps it registered
    EXPECT_TRUE(iso.Contains(&stays));
}

TEST(FormIsolation, ADestroyedControlLeavesQuietly) {
    FormIsolation iso;
    QWidget a;
    {
        QWidget gone;
        iso.Add(&gone);
        iso.Add(&a);
    }
    EXPECT_EQ(iso.Count(), 1u);
    EXPECT_EQ(iso.IndexOf(&a), 0);
}

// Counts the input that reaches the filters installed on a widget, as the
// diagram canvas's and a list's filters see it.
class InputCounter final : public QObject {
public:
    explicit InputCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
                ++seen;
                break;
            default:
                break;
        }
        return false;
    }
    int seen = 0;
};

// Qt keeps input from a disabled widget's own handlers but not from the
// filters installed on it: those of a control the isolation switched off
// see nothing, while the isolator's and every control's once the isolation
// ends see it all.  A widget disabled outside the set is left to Qt.
TEST(FormIsolation, AControlSwitchedOffShowsNoInputToItsFilters) {
    FormIsolation iso;
    QWidget registered, isolator, outsider;
    auto* canvas = new QWidget(&registered);
    auto* box = new QWidget(&isolator);
    outsider.setEnabled(false);
    // As the canvas: moves without a button count.
    for (QWidget* w : {canvas, box, &outsider}) w->setMouseTracking(true);
    iso.Add(&registered);
    InputCounter onCanvas(*canvas), onBox(*box), onOutsider(outsider);
    const auto send = [](QWidget* to) {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, to->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, to->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, at, to->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QWheelEvent wheel(at, to->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        for (QEvent* e : std::initializer_list<QEvent*>{&press, &twice, &move, &wheel, &key})
            QApplication::sendEvent(to, e);
    };

    iso.SetIsolator(&isolator);
    send(canvas);
    send(box);
    send(&outsider);
    EXPECT_EQ(onCanvas.seen, 0);
    EXPECT_EQ(onBox.seen, 5);
    EXPECT_EQ(onOutsider.seen, 5);

    iso.ClearIsolator();
    send(canvas);
    EXPECT_EQ(onCanvas.seen, 5);
}

}  // namespace
}  // namespace Corvanta::Shell
