#pragma once
// Result transforms: functions from a result set to a result set, by which
// experiments and charts pick the sources that they show.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultSet.h"

namespace Simulation::Zelmora::Results {

using ResultTransform = std::function<ResultSetPtr(const ResultSetPtr&)>;

namespace ResultTransformModule {

// Every set becomes the shared empty set.
ResultTransform Empty();

// Every name made essential (hidden parts left out, array subscripts joined
// to their array: "m.(h).x.[1]" becomes "m.x[1]"); sources whose names have
// no essential form are dropped.
ResultTransform Essential();

// The set's FindByName and FindByNames.
ResultTransform FindByName(std::string name);
ResultTransform FindByNames(std::vector<std::string> names);

// The essential form of a source name, none where it has none.
std::optional<std::string> EssentialName(const std::string& name);

}  // namespace ResultTransformModule
}  // namespace Simulation::Zelmora::Results
