#pragma once
// The text description of a model that the describe command shows: the
// list of the units of a system with their state and links, and for a domain
// the order in which its units are computed (the "resolving algorithm"),
// followed by the units left unresolved.  Lines end in "\n".
#include <ostream>
#include <string>

#include "lang/computations/CompSystem.h"

namespace Corvanta::Lang::Application::CompSystemDescriptor {

// Nothing for a graph without units.
void DescribeUnits(const Computations::CompGraph& graph, std::ostream& writer);
// Nothing for a domain without resolved and unresolved units.
void DescribeTrace(const Computations::CompDomain& domain, std::ostream& writer);
void DescribeUnit(Computations::CompUnit& unit, std::ostream& writer);
// "{a, b}"; "{}" for none.
void DescribeEnum(const Computations::CompUnitEnumeration& units, std::ostream& writer);
// "[*] " / " [*]" for a resulting unit (counted, or the partial unit of a
// resulting unit), else "".
std::string GetPrefix(const Computations::CompUnit& unit);
std::string GetAppendix(const Computations::CompUnit& unit);

}  // namespace Corvanta::Lang::Application::CompSystemDescriptor
