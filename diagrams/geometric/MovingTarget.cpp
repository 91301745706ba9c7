/*
 * Turns phases and z orders into their case names, and stores the phase and location of a drag
 * target. Both setters write the field before raising the event, so a handler that sets the same
 * value again returns at once.
 */
#include "diagrams/geometric/MovingTarget.h"

namespace Corvanta::Diagrams::Geometric {

std::string MovingPhase::ToString() const {
    switch (tag_) {
        case TagZero:
            return "Zero";
        case TagInit:
            return "Init";
        case TagPrepare:
            return "Prepare";
        case TagUpdate:
            return "Update";
        case TagCommit:
            return "Commit";
        default:
            return "Rollback";
    }
}

std::string SelectOrder::ToString() const {
    return tag_ == TagAscendingByZ ? "AscendingByZ" : "DescendingByZ";
}

void MovingTarget::SetPhase(MovingPhase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    phaseChanged_.Raise(*this);
    OnPhaseChanged();
}

void MovingTarget::SetLocation(Point location) {
    // Exact comparison: even the smallest move counts as a change.
    if (location.X == location_.X && location.Y == location_.Y) return;
    location_ = location;
    locationChanged_.Raise(*this);
    OnLocationChanged();
}

}  // namespace Corvanta::Diagrams::Geometric
