#include "basis/actions/NamedLife.h"

#include <any>

namespace Corvanta::Names {

namespace {

// The key of the life tokens in the names' contexts.
const int LifeKey = 0;

}  // namespace

NamedLife::NamedLife(INamed* named) : tracked_(named != nullptr) {
    if (!named) return;
    // The token stays in the context for every later action on the name.
    auto [at, added] = named->Context().try_emplace(&LifeKey);
    if (added) at->second = std::make_shared<int>(0);
    token_ = std::any_cast<const std::shared_ptr<int>&>(at->second);
}

}  // namespace Corvanta::Names
