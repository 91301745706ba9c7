#pragma once
// The named items among a range of objects (a range of added or removed
// diagram nodes becomes a range of named items).
#include <memory>
#include <type_traits>
#include <vector>

#include "basis/names/INamed.h"

namespace Corvanta::Names {

class NameExtractor {
public:
    // The objects of the range that are named items, in range order; empty
    // when there is none.
    template <class Range>
    static std::vector<std::shared_ptr<INamed>> ToNameRange(const Range& range) {
        std::vector<std::shared_ptr<INamed>> out;
        for (const auto& object : range) {
            using T = typename std::decay_t<decltype(object)>::element_type;
            std::shared_ptr<INamed> named;
            if constexpr (std::is_base_of_v<INamed, T>) {
                named = object;
            } else if constexpr (std::is_polymorphic_v<T>) {
                named = std::dynamic_pointer_cast<INamed>(object);
            }
            if (named) out.push_back(std::move(named));
        }
        return out;
    }
};

}  // namespace Corvanta::Names
