#pragma once
// The holder of a model's result references and actions for one simulation
// run: the application creates one for every run it starts and hands it to
// the run task, and the model registers into the two lists.
#include <any>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Results {

class ResultModel {
public:
    // Both lists start empty.
    ResultModel() = default;

    // The references that the model registers, in registration order.
    std::vector<std::any> References;
    // The actions that the model adds, in the order added.
    std::vector<Eventive<Unit>> Actions;
};

}  // namespace Simulation::Zelmora::Results
