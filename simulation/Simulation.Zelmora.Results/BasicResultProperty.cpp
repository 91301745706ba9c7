/*
 * Stores a property's finished parts; the source arrives complete, already built from the same
 * label and id.
 */
#include "simulation/Simulation.Zelmora.Results/BasicResultProperty.h"

namespace Simulation::Zelmora::Results {

BasicResultProperty::BasicResultProperty(ResultSource source, std::string label, ResultId id)
    : source_(std::move(source)), label_(std::move(label)), id_(std::move(id)) {}

}  // namespace Simulation::Zelmora::Results
