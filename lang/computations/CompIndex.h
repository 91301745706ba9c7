#pragma once
// The index of an index space, as the computation model sees it: its rank,
// the index it lies directly below, and the units that every unit computed
// under it depends on.  The code generators' index (loops, array creation,
// validation) derives from this.
#include <cstdint>
#include <functional>

#include "lang/computations/CompUnitEnumeration.h"

namespace Corvanta::Lang::Computations {

class CompIndex {
public:
    virtual ~CompIndex() = default;
    virtual std::int32_t Rank() const = 0;
    // The enclosing index, or null.
    virtual const CompIndex* Parent() const = 0;
    // The units of the index itself (its index variables); the empty
    // collection when it has none.
    virtual const CompUnitEnumeration& Units() const { return EmptyUnitCollection::Instance(); }
    virtual bool Equals(const CompIndex* other) const noexcept { return other == this; }
    virtual std::int32_t GetHashCode() const noexcept {
        return static_cast<std::int32_t>(std::hash<const void*>()(this));
    }
};

}  // namespace Corvanta::Lang::Computations
