#pragma once
// A computation of a result together with the signal that announces its
// changes.
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora::Results {

template <class T>
struct ResultPair {
    Eventive<T> Data;
    ResultSignal Signal;

    // The record's fields by name: "{ Data = Eventive; Signal = UnknownResultSignal }".
    std::string ToString() const {
        return std::string("{ Data = ") + (Data ? "Eventive" : "null") +
               "; Signal = " + Signal.ToString() + " }";
    }
};

namespace ResultPairExtensions {

// The dynamics evaluated at the current time point.  Nothing announces the
// changes of a dynamics: its consumers sample it.
template <class T>
ResultPair<T> ToResultPair(const Dynamics<T>& dynamics) {
    return ResultPair<T>{Eventive<T>::From(dynamics), ResultSignal::NewUnknownResultSignal()};
}

}  // namespace ResultPairExtensions
}  // namespace Simulation::Zelmora::Results
