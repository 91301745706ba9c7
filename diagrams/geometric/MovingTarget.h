#pragma once
// The standard moving target and the channel through which an element
// relays the changes of the targets it manages.
#include "diagrams/geometric/GeometricInterfaces.h"

namespace Corvanta::Diagrams::Geometric {

class MovingTargetChannel {
public:
    Base::Event<IMovingTarget&>& PhaseChanged() noexcept { return phaseChanged_; }
    Base::Event<IMovingTarget&>& LocationChanged() noexcept { return locationChanged_; }
    void OnPhaseChanged(IMovingTarget& sender) const { phaseChanged_.Raise(sender); }
    void OnLocationChanged(IMovingTarget& sender) const { locationChanged_.Raise(sender); }

private:
    Base::Event<IMovingTarget&> phaseChanged_;
    Base::Event<IMovingTarget&> locationChanged_;
};

// Enforces no order of phases; setting the current phase or location
// again does nothing.  On a change the value is stored first, then the
// listeners run, then the hook of a derived target.
class MovingTarget : public IMovingTarget {
public:
    MovingTarget() = default;
    MovingTarget(const MovingTarget&) = delete;
    MovingTarget& operator=(const MovingTarget&) = delete;

    MovingPhase Phase() const override { return phase_; }
    void SetPhase(MovingPhase phase) override;
    Base::Event<IMovingTarget&>& PhaseChanged() override { return phaseChanged_; }
    Point Location() const override { return location_; }
    void SetLocation(Point location) override;
    Base::Event<IMovingTarget&>& LocationChanged() override { return locationChanged_; }

protected:
    virtual void OnPhaseChanged() {}
    virtual void OnLocationChanged() {}

private:
    Base::Event<IMovingTarget&> phaseChanged_;
    Base::Event<IMovingTarget&> locationChanged_;
    MovingPhase phase_ = MovingPhase::Zero();
    Point location_;
};

}  // namespace Corvanta::Diagrams::Geometric
