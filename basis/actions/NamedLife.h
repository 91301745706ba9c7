#pragma once
// Tells whether a named item still exists without keeping it alive: a token
// kept in the item's own context goes with the item.  The history must not
// own the names of the tree (the root may well own the logger), so a logged
// step whose name is gone does nothing instead.
#include <memory>

#include "basis/names/INamed.h"

namespace Corvanta::Names {

class NamedLife {
public:
    explicit NamedLife(INamed* named);
    // A null name has nothing that could go.
    bool Alive() const noexcept { return !tracked_ || !token_.expired(); }

private:
    bool tracked_;
    std::weak_ptr<int> token_;
};

}  // namespace Corvanta::Names
