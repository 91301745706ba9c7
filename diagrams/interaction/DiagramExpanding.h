#pragma once
// Scrolls a panel while the user drags with the left button held and the
// pointer within 15 view pixels of an edge of the visible area: the steps
// come from a DiagramExpander whose loop runs on a thread of its own and
// posts them to the UI thread.  Each left press follows the pointer until
// it is released or leaves the view; leaving the edge bands stops the
// expander, entering one again makes a new one.
#include <functional>
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/diagram/DiagramExpander.h"

namespace Corvanta::Diagrams::Controls {

class DiagramExpanding {
public:
    // Runs an expander's loop; the default starts a detached thread that
    // sleeps for real.  The dispatcher must accept posts from any thread.
    using Runner = std::function<void(std::shared_ptr<DiagramExpander>)>;
    static Runner ThreadRunner(std::shared_ptr<IDiagramDispatcher> dispatcher);

    // The edge band, in view pixels.
    static constexpr double Band = 15;

    // The panel is held weakly; its input must outlive this object.
    static std::unique_ptr<DiagramExpanding> start(std::shared_ptr<IDiagramPanel> panel, Runner run);
    DiagramExpanding(const DiagramExpanding&) = delete;
    DiagramExpanding& operator=(const DiagramExpanding&) = delete;
    // The panel is going: the expander stops as well.
    ~DiagramExpanding();

    // Stops following presses; an expander already running goes on.
    void Dispose();

    // The step, per axis, for a view position: -15 near the left (top)
    // edge, 15 near the right (bottom) one, else 0.
    static Geometric::Point StepAt(const IDiagramPanel& panel, Geometric::Point view);
    const std::shared_ptr<DiagramExpander>& Expander() const noexcept;

    struct State;

private:
    explicit DiagramExpanding(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace Corvanta::Diagrams::Controls
