#pragma once
// The operations that every consumer applies to a source without knowing its
// kind: its name, type and signal, the empty placeholder, renaming one source
// and renaming a source with everything nested in it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

namespace Simulation::Zelmora::Results {

// A new name for a name, or none to drop the source so named.
using ResultNameFunction = std::function<std::optional<std::string>(const std::string&)>;

namespace ResultSourceModule {

std::string Name(const ResultSource& source);
ResultTypeId TypeId(const ResultSource& source);
// The item's, object's or array's signal; EmptyResultSignal for a separator.
ResultSignal Signal(const ResultSource& source);

// An object source of an empty object: no properties, no signal.
ResultSource Empty(std::string name, ResultId id);

// A source of the same kind with the entity renamed.  An object renames its
// container, so its properties take the new name as prefix; an array keeps
// its elements as they are, with their own names.
ResultSource Rename(std::string name, const ResultSource& source);

// None when f gives none for the source's own name; else the source renamed
// to what f gives, an object or array wrapped so that its properties or
// elements are renamed by f (and dropped where f gives none) whenever they
// are asked for.  f sees the nested names as they were before the renaming,
// so a prefix function turns the property "q.count" of "q" into "m.q.count".
// An empty f fails with ArgumentNullException.
std::optional<ResultSource> TryRenameAll(const ResultNameFunction& f, const ResultSource& source);

}  // namespace ResultSourceModule

namespace Detail {
// TryRenameAll with the function shared by every wrapper that it makes.
std::optional<ResultSource> TryRenameAll(const std::shared_ptr<const ResultNameFunction>& f,
                                         const ResultSource& source);
}  // namespace Detail

}  // namespace Simulation::Zelmora::Results
