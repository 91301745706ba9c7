#pragma once
// Identifiers of graphs and nodes: random GUIDs in the lower-case
// hyphenated 8-4-4-4-12 form, as they appear in the project file.
#include <string>

namespace Corvanta::Diagrams::Id {

// A new random (version 4) GUID text, such as
// "3f2b8c1e-9a4d-4e6f-8b21-0c5d7e9fa1b3".  Safe to call from any thread.
std::string Gen();

}  // namespace Corvanta::Diagrams::Id
