#pragma once
// The collection interfaces of units: the unit lists of systems and domains,
// the link sets of a unit, the projections of a graph and the unit maps of
// spaces all give their units through these.  The concrete collections also
// offer a value enumerator of their own that allocates nothing; the abstract
// form allocates its enumerator.
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta::Lang::Computations {

class CompUnit;

class CompUnitEnumerator {
public:
    virtual ~CompUnitEnumerator() = default;
    // Advances; false at the end.
    virtual bool MoveNext() = 0;
    // The current unit; fails with InvalidOperationException outside the
    // enumerated range where the collection says so.
    virtual CompUnit* Current() const = 0;
};

class CompUnitEnumeration {
public:
    virtual ~CompUnitEnumeration() = default;
    virtual std::int32_t Count() const = 0;
    virtual std::unique_ptr<CompUnitEnumerator> GetEnumerator() const = 0;
    // Stores the enumerated units at index, index + 1, ... (the array grows
    // as needed).
    void CopyTo(std::vector<CompUnit*>& array, std::size_t index) const;
    // The enumerated units, in order.
    std::vector<CompUnit*> ToVector() const;
};

// The shared empty collection (indexes without units of their own give it).
class EmptyUnitCollection final : public CompUnitEnumeration {
public:
    std::int32_t Count() const override { return 0; }
    std::unique_ptr<CompUnitEnumerator> GetEnumerator() const override;
    static const EmptyUnitCollection& Instance() noexcept;
};

}  // namespace Corvanta::Lang::Computations
