#pragma once
// What the generators read of a unit: its number, its type and the index of
// its space.  CompUnitView reads them from a unit of the computation graph;
// tests give small fakes.
#include <cstdint>

#include "lang/computations/types/CompType.h"
#include "lang/generators/AbstractIndex.h"

namespace Corvanta::Lang::Computations {
class CompUnit;
}

namespace Corvanta::Lang::Generators {

class GenUnit {
public:
    virtual ~GenUnit() = default;
    virtual std::int64_t Number() const = 0;
    // The type of the unit's value (of one element in an index space).
    virtual const Computations::Types::CompType* Type() const = 0;
    // The index of the unit's space; null outside index spaces.
    virtual const AbstractIndex* Index() const = 0;
};

class CompUnitView final : public GenUnit {
public:
    explicit CompUnitView(const Computations::CompUnit& unit) : unit_(unit) {}
    std::int64_t Number() const override;
    const Computations::Types::CompType* Type() const override;
    const AbstractIndex* Index() const override;

private:
    const Computations::CompUnit& unit_;
};

}  // namespace Corvanta::Lang::Generators
