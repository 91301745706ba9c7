/*
 * Matches a node's kind by its factory's qualified name; null matches none.
 */
#include "controls/sfm/SfmKinds.h"

#include "diagrams/graph/Node.h"

namespace Corvanta::SFM::SfmKinds {

bool Is(const Graphs::Node* node, const char* kind) {
    return node != nullptr && node->Factory().QualifiedName() == kind;
}

}  // namespace Corvanta::SFM::SfmKinds
