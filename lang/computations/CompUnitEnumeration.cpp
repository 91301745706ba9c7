/*
 * Copies what a unit collection enumerates into vectors and supplies the shared empty collection.
 * Both copies go through the virtual GetEnumerator, so they serve each derived collection alike
 * and obtain one enumerator per call.
 */
#include "lang/computations/CompUnitEnumeration.h"

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Computations {

void CompUnitEnumeration::CopyTo(std::vector<CompUnit*>& array, std::size_t index) const {
    auto e = GetEnumerator();
    while (e->MoveNext()) {
        // With an empty array and index 2, the first unit grows it to three slots, and slots 0 and
        // 1 stay null.
        if (index >= array.size()) array.resize(index + 1, nullptr);
        array[index++] = e->Current();
    }
}

std::vector<CompUnit*> CompUnitEnumeration::ToVector() const {
    std::vector<CompUnit*> units;
    auto e = GetEnumerator();
    while (e->MoveNext()) units.push_back(e->Current());
    return units;
}

namespace {
class EmptyUnitEnumerator final : public CompUnitEnumerator {
public:
    bool MoveNext() override { return false; }
    CompUnit* Current() const override { throw Base::InvalidOperationException(); }
};
}  // namespace

std::unique_ptr<CompUnitEnumerator> EmptyUnitCollection::GetEnumerator() const {
    return std::make_unique<EmptyUnitEnumerator>();
}

const EmptyUnitCollection& EmptyUnitCollection::Instance() noexcept {
    static const EmptyUnitCollection instance;
    return instance;
}

}  // namespace Corvanta::Lang::Computations
