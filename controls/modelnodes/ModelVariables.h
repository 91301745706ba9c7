#pragma once
// The solution's port through which a variable node finds its variable.
#include "basis/variables/Variable.h"
#include "controls/project/ModelVariables.h"

namespace Corvanta::Diagrams::Nodes {

using Projects::IModelVariables;

}  // namespace Corvanta::Diagrams::Nodes
