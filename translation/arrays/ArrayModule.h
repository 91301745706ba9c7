#pragma once
// The functions over the array records of rank 1 to 5 (ArrayNode), written
// once for every rank and every item type: building a record from values of
// the next lower rank, its entries, shape queries and item count, the
// row-major walks, the map and lift2 of fresh records with kept bounds and
// the result sources named "name.[i]".
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "translation/arrays/FunctionRef.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations::ArrayModule {

using ItemFunction = FunctionRef<Item(const Item&)>;
using ItemFunction2 = FunctionRef<Item(const Item&, const Item&)>;
using ItemSourceFunction = FunctionRef<Simulation::Zelmora::Results::ResultSource(
    const std::string&, const Item&, const Simulation::Zelmora::Results::ResultId&)>;

// A record of the rank from values of rank - 1: an item each for rank 1
// ("Expected to see a scalar item."), arrays of rank - 1 otherwise ("Expected
// to see an array.", "... a 2D-array.", "... a 3D-array.", "... a 4D-array.").
ArrayNodePtr arr(std::int32_t rank, std::int32_t startIndex, const std::vector<TranslationValue>& values);

// The entry at the index as a value (an item for rank 1, the row itself
// otherwise); an index outside the bounds is IndexOutOfRangeException.
TranslationValue nth(const ArrayNode& r, std::int32_t index);

std::int32_t length(const ArrayNode& r);
std::int32_t low(const ArrayNode& r);
std::int32_t high(const ArrayNode& r);
std::int32_t lengthByDim(const ArrayNode& r, std::int32_t dim);
std::int32_t lowByDim(const ArrayNode& r, std::int32_t dim);
std::int32_t highByDim(const ArrayNode& r, std::int32_t dim);
std::int32_t card(const ArrayNode& r);

// Calls f on every item in row-major order (lower bounds play no part).
void forEachItem(const ArrayNode& r, FunctionRef<void(const Item&)> f);
// The items in row-major order.
std::vector<Item> items(const ArrayNode& r);

// New records at every level, each keeping its bound and length; f once per
// item, row-major.
ArrayNodePtr map(ItemFunction f, const ArrayNode& r);
// Equal bounds, then equal lengths, at every level as reached ("Expected to
// see two arrays of the same dimension."); f(item of r, item of s).
ArrayNodePtr lift2(ItemFunction2 f, const ArrayNode& r, const ArrayNode& s);

// The array source of the record: element i named name + ".[" + index + "]",
// items made by f, depth first.
Simulation::Zelmora::Results::ResultSource resultSource(const std::string& name, const ArrayNode& r,
                                                        const Simulation::Zelmora::Results::ResultId& id,
                                                        ItemSourceFunction f);

}  // namespace Corvanta::Lang::Translations::ArrayModule
