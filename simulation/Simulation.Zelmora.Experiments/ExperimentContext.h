#pragma once
// What every provider is given when an execution asks it for a renderer.
#include <memory>
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFilePath.h"

namespace Simulation::Zelmora::Experiments {

template <class W>
class ExperimentContext {
public:
    ExperimentContext(ExperimentPtr experiment, std::string directory,
                      ExperimentFilePathResolver resolve, W writer)
        : Experiment(std::move(experiment)),
          Directory(std::move(directory)),
          Resolve(std::move(resolve)),
          Writer(std::move(writer)) {}

    // The experiment being executed.
    const ExperimentPtr Experiment;
    // The output directory; "" is the process's working directory.
    const std::string Directory;
    // The execution's own path resolver.
    const ExperimentFilePathResolver Resolve;
    const W Writer;
};

}  // namespace Simulation::Zelmora::Experiments
