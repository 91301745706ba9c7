/*
 * Turns the pointer events of a left drag into starting, steering and stopping one
 * DiagramExpander. A press adds a slot to loops, and Await arms it with a wait for the next move,
 * exit or release. A move goes through Init, which picks the step, and arms the slot again; an
 * exit or release stops the expander and drops the slot. The slots share the one expander in
 * State.
 */
#include "diagrams/interaction/DiagramExpanding.h"

#include <thread>
#include <variant>

namespace Corvanta::Diagrams::Controls {

struct DiagramExpanding::State : std::enable_shared_from_this<DiagramExpanding::State> {
    std::weak_ptr<IDiagramPanel> panel;
    std::shared_ptr<InputSource> input;
    Runner run;
    std::shared_ptr<DiagramExpander> expander;
    Base::Subscription pressed;
    // The waits of the drags under way, one per press.
    std::vector<std::shared_ptr<Base::Subscription>> loops;

    void Init(Geometric::Point view) {
        auto p = panel.lock();
        if (!p) return;
        const Geometric::Point step = StepAt(*p, view);
        if (step.X != 0 || step.Y != 0)
            Start(step.X, step.Y);
        else
            Stop();
    }

    // While an expander exists only its step changes, so run is called once per entry into the
    // bands, not once per move.
    void Start(double dx, double dy) {
        if (expander) {
            expander->SetDX(dx);
            expander->SetDY(dy);
            return;
        }
        expander = std::make_shared<DiagramExpander>(panel, dx, dy);
        try {
            run(expander);
        } catch (...) {
            // Without this the failed expander would stay set, and later moves would only adjust a
            // loop that never began.
            Stop();
            throw;
        }
    }

    void Stop() {
        if (!expander) return;
        // The runner may still hold the expander, so it is told to stop before this reference
        // goes.
        expander->Stop();
        expander.reset();
    }

    void Await(const std::shared_ptr<Base::Subscription>& loop) {
        std::weak_ptr<State> weak = weak_from_this();
        // The callback is stored in the slot itself; a strong capture would be a cycle that keeps
        // the slot alive after loops drops it.
        std::weak_ptr<Base::Subscription> weakLoop = loop;
        auto released = Where(input->PointerReleased(), [](const PointerEvent& e) {
            return (static_cast<std::uint8_t>(e.ChangedButton) & 1u) != 0;
        });
        *loop = Async::AwaitObservable<PointerEvent, PointerEvent, PointerEvent>(
            input->PointerMoved(), input->PointerExited(), released,
            [weak, weakLoop](Async::Choice3<PointerEvent, PointerEvent, PointerEvent> choice) {
                auto self = weak.lock();
                auto l = weakLoop.lock();
                if (!self || !l) return;
                if (choice.index() != 0) {
                    self->Stop();
                    // The local l keeps the slot alive until this callback returns.
                    std::erase(self->loops, l);
                    return;
                }
                self->Init(std::get<0>(choice).Position);
                self->Await(l);
            });
    }
};

DiagramExpanding::Runner DiagramExpanding::ThreadRunner(std::shared_ptr<IDiagramDispatcher> dispatcher) {
    return [dispatcher](std::shared_ptr<DiagramExpander> expander) {
        std::thread([dispatcher, expander] {
            expander->Run(*dispatcher, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); });
        }).detach();
    };
}

std::unique_ptr<DiagramExpanding> DiagramExpanding::start(std::shared_ptr<IDiagramPanel> panel, Runner run) {
    auto state = std::make_shared<State>();
    state->panel = panel;
    state->input = panel->Input();
    state->run = std::move(run);
    std::weak_ptr<State> weak = state;
    state->pressed = panel->Input()->PointerPressed().Subscribe([weak](const PointerEvent& e) {
        auto self = weak.lock();
        if (!self || e.Handled || !e.IsLeftPressed()) return;
        auto loop = std::make_shared<Base::Subscription>();
        self->loops.push_back(loop);
        self->Await(loop);
    });
    return std::unique_ptr<DiagramExpanding>(new DiagramExpanding(std::move(state)));
}

DiagramExpanding::DiagramExpanding(std::shared_ptr<State> state) : state_(std::move(state)) {}

DiagramExpanding::~DiagramExpanding() {
    // Presses end first so that no slot is added, then the waits so that no move starts an
    // expander, and the running one stops last.
    state_->pressed.Dispose();
    state_->loops.clear();
    state_->Stop();
}

void DiagramExpanding::Dispose() { state_->pressed.Dispose(); }

const std::shared_ptr<DiagramExpander>& DiagramExpanding::Expander() const noexcept {
    return state_->expander;
}

Geometric::Point DiagramExpanding::StepAt(const IDiagramPanel& panel, Geometric::Point view) {
    auto step = [](double a, double size) {
        // With offset 200 and width 800, view X 210 gives a = 10 and -15, 990 gives 790 and 15,
        // and 1005 gives 805, outside, so 0.
        if (0 <= a && a <= Band) return -Band;
        if (size - Band <= a && a <= size) return Band;
        return 0.0;
    };
    return {step(view.X - panel.HorizontalOffset(), panel.ViewportWidth()),
            step(view.Y - panel.VerticalOffset(), panel.ViewportHeight())};
}

}  // namespace Corvanta::Diagrams::Controls
