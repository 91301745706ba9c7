/*
 * Reads a computation unit's number, value type and code index from the unit at each call; the
 * view holds a reference, so the unit must outlive it.
 */
#include "lang/generators/GenUnit.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"

namespace Corvanta::Lang::Generators {

std::int64_t CompUnitView::Number() const {
    return unit_.Number();
}

const Computations::Types::CompType* CompUnitView::Type() const {
    return unit_.Signal().Type.get();
}

const AbstractIndex* CompUnitView::Index() const {
    auto* space = unit_.Space();
    // A missing space and a space without an index are treated alike.
    if (space == nullptr) return nullptr;
    const auto* index = space->Index();
    if (index == nullptr) return nullptr;
    // Every index of an index space is a code index.
    const auto* code = dynamic_cast<const AbstractIndex*>(index);
    CORVANTA_ASSERT(code != nullptr);
    return code;
}

}  // namespace Corvanta::Lang::Generators
