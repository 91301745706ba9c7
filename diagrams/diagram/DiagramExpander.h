#pragma once
// Scrolls a panel while a drag holds the pointer near a viewport edge.
//
// Run is the body of a background thread of its own: until Stop, it posts
// one Expand to the UI thread and sleeps 150 ms; after Stop it posts one
// AlignVisibleDiagram of the panel and returns.  The thread touches nothing
// but the running flag; everything else runs on the UI thread, and a step
// that arrives after its expander or its panel has gone does nothing.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "diagrams/diagram/DiagramPanelModel.h"

namespace Corvanta::Diagrams::Controls {

// Queues work on the UI thread; Post may be called from any thread.
class IDiagramDispatcher {
public:
    virtual ~IDiagramDispatcher() = default;
    virtual void Post(std::function<void()> action) = 0;
};

class DiagramExpander : public std::enable_shared_from_this<DiagramExpander> {
public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;
    static constexpr std::chrono::milliseconds StepInterval{150};

    // Make it with std::make_shared: Run posts steps that refer to it weakly.
    DiagramExpander(std::weak_ptr<IDiagramPanel> panel, double dx, double dy)
        : panel_(std::move(panel)), dx_(dx), dy_(dy) {}
    DiagramExpander(const DiagramExpander&) = delete;
    DiagramExpander& operator=(const DiagramExpander&) = delete;
    virtual ~DiagramExpander() = default;

    // View pixels per step; -15, 0 or 15 from the expanding manager.
    double DX() const noexcept { return dx_.load(); }
    double DY() const noexcept { return dy_.load(); }
    void SetDX(double dx) noexcept { dx_.store(dx); }
    void SetDY(double dy) noexcept { dy_.store(dy); }

    bool IsRunning() const noexcept { return running_.load(); }
    void Stop() noexcept { running_.store(false); }

    // UI thread: moves the visible centre by 2 * (DX, DY) view pixels.
    void Expand();
    // The background thread's body (the sleep is passed in for tests).
    void Run(IDiagramDispatcher& dispatcher, const Sleep& sleep);

protected:
    virtual void OnExpanded() {}

private:
    std::weak_ptr<IDiagramPanel> panel_;
    std::atomic<double> dx_, dy_;
    std::atomic<bool> running_{true};
};

}  // namespace Corvanta::Diagrams::Controls
