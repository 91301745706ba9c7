#pragma once
// The interpreter's side of a model: a computation domain turned into the
// simulation that, in every run, translates each unit into a computation of
// the simulation library and yields the result set that names them.
//
// Translate walks the domain once, on the thread that owns the model, and
// keeps what the runs need in an immutable plan: for every presented unit
// its creation number, its resolved expression, its initial twin, owner and
// parent, the units it influences, its text and its result name.  The runs,
// on the threads of an experiment, read only that plan, so the model may be
// edited (and its units collected) while a series runs: the runs go on with
// the model as it was when Translate was called.
#include <string>
#include <vector>

#include "lang/computations/CompSystem.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Computation.h"

namespace Corvanta::Lang::Application {

using ModelSimulation =
    ::Simulation::Zelmora::Simulation<::Simulation::Zelmora::Results::ResultSetPtr>;

namespace CompTranslator {

// How a run evaluates the pure part of the model: by the flat plan (units
// whose values are a pure function of earlier points, the time and
// constants, evaluated in order over arrays), or every unit by the lazy
// memoised translation.  The two give the same values bit for bit.
enum class Evaluation { Planned, Lazy };

// The run computation of the domain.  Units are presented by level (1, 2,
// then 4), the branches of a level in creation order, each branch in its
// trace order; a unit in no branch is not presented.  Nothing is translated
// here: a unit without an expression fails when a run starts, with
// "Unit <text> has no expression.".
ModelSimulation Translate(Computations::CompDomain& domain,
                          Evaluation evaluation = Evaluation::Planned);

// The texts of the stocks that the flat plan takes, in the plan's order,
// then of the delays and smoothings whose stages it computes; every other
// unit is translated lazily.
std::vector<std::string> GetPlannedStocks(Computations::CompDomain& domain);

// The relations that Translate copies into its plan, read from the graph.
// The presented units, in order.
std::vector<Computations::CompUnit*> GetUnits(const Computations::CompDomain& domain);
// The units whose translations depend on the unit's: its parent, its hidden
// children and the outputs within its scope, none of them in an index space.
std::vector<Computations::CompUnit*> GetUnitInfluence(Computations::CompUnit& unit);
// The unit's initial twin; null when it has none or is one itself.
Computations::CompUnit* GetInitialUnit(const Computations::CompUnit& unit);
// The unit of which the unit is a hidden child, or null.
Computations::CompUnit* GetParentUnit(const Computations::CompUnit& unit);

}  // namespace CompTranslator

}  // namespace Corvanta::Lang::Application
