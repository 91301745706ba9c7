#pragma once
// What the project's graphs and sub-models need of the model's solution
// (the variable graph's root, which lives above this library and is joined
// to the port by the project): the variable space of a graph, the
// completeness counters of the variable system and the task server.  A
// graph recognises the project's solution by this port: a solution that
// does not offer it is some other one.
#include <cstdint>
#include <memory>
#include <string_view>

#include "basis/tasks/TaskServer.h"
#include "controls/project/SystemProjector.h"
#include "diagrams/graph/ISolution.h"

namespace Corvanta::Diagrams::Graphs {
class Graph;
}

namespace Corvanta::Projects {

// A nesting incompleteness counter (of a variable space or of the variable
// system): UnsetComplete opens one level, SetComplete closes it, and the
// completeness handling runs when the count returns to 0.
class ICompletion {
public:
    virtual ~ICompletion() = default;
    virtual void SetComplete() = 0;
    virtual void UnsetComplete() = 0;
};

class ISolutionPort : public Diagrams::Graphs::ISolution {
public:
    // The variable space that belongs to the graph (a space of the model or
    // of a sub-model), or null when there is none.
    virtual std::shared_ptr<ICompletion> VariableSpaceOf(Diagrams::Graphs::Graph& graph) = 0;
    // The completeness counter of the whole variable system.
    virtual ICompletion& VariableSystem() = 0;
    // The task list that receives the node tasks, and its channel.
    virtual Tasks::TaskServer& TaskServer() = 0;
    // Sets a built-in constant of the model ("starttime", "stoptime", "dt"
    // as reals, "runCount" as an integer).
    virtual void SetBuiltIn(std::string_view name, double value) = 0;
    virtual void SetBuiltIn(std::string_view name, std::int32_t value) = 0;
    // The projector of the variable system, or null for a solution that
    // simulates only the entire model.
    virtual IVariableSystemProjector* SystemProjector() { return nullptr; }
};

}  // namespace Corvanta::Projects
