#pragma once
// Per-item values of one component, kept in the items' context dictionaries
// under the storage object itself, so that the component needs no field on
// the item.  Each storage instance is its own key.
#include <any>

#include "basis/names/INamed.h"

namespace Corvanta::Names {

class NameStorage {
public:
    NameStorage() = default;
    NameStorage(const NameStorage&) = delete;
    NameStorage& operator=(const NameStorage&) = delete;

    // A key that is there already fails with an argument error; an entry
    // under this storage that another component put there fails with an
    // invalid-cast error.
    void AddValue(INamed& item, const void* key, std::any value) const;
    // Removes the storage's entry from the item when its last key goes.
    void RemoveValue(INamed& item, const void* key) const;
    // An empty value when there is none.
    std::any GetValue(INamed& item, const void* key) const;
    // The value in place, or null: no copy of it.  Valid until the item's
    // entries under this storage change.
    const std::any* FindValue(INamed& item, const void* key) const;
};

}  // namespace Corvanta::Names
