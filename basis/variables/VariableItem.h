#pragma once
// The results of looking named items up in a variable graph, and the way the
// leaves make their items.
#include <memory>
#include <optional>
#include <utility>

#include "basis/names/INamed.h"
#include "basis/variables/VariableEventArgs.h"

namespace Corvanta::Variables {

// A space (for a name space) or a variable (for any other named item); at
// most one of them is set.
struct VariableItem {
    VariableSpacePtr Space;
    VariablePtr Variable;
};

// The spaces and the variables of a list of named items, each list made only
// when the first item of its kind occurs.
struct VariableItemRange {
    std::optional<VariableSpaceRange> Spaces;
    std::optional<VariableRange> Variables;
};

namespace Detail {

struct ItemAccess {
    static void SetIntegrated(VariableGraph& graph, bool value) noexcept;
    static void SetIntegrated(VariableSpace& space, bool value) noexcept;
    static void SetIntegrated(Variable& variable, bool value) noexcept;
    static void SetIntegrated(VariableArgument& argument, bool value) noexcept;
    static void SetAllocated(VariableSpace& space, bool value) noexcept;
    static void SetAllocated(Variable& variable, bool value) noexcept;
    static void SetActive(VariableGraph& graph, bool value) noexcept;
    static void SetActive(VariableSpace& space, bool value) noexcept;
    static void SetActive(Variable& variable, bool value) noexcept;
    static void SetActive(VariableArgument& argument, bool value) noexcept;
    static VariableSpacePtr CreateSpace(VariableGraph& graph, Names::INameSpace& nameSpace);
    static void Initialize(VariableGraph& graph);
    static void Initialize(VariableSpace& space);
    static void Initialize(Variable& variable);
    static void Initialize(VariableArgument& argument);
};

}  // namespace Detail

// Makes an item of the variable graph in two phases: the constructor, then
// Initialize on the complete object, where the virtual members reach the
// leaf.  Every leaf is made through it, so that the collections can keep it.
template <class T, class... A>
std::shared_ptr<T> MakeVariableItem(A&&... args) {
    auto item = std::make_shared<T>(std::forward<A>(args)...);
    Detail::ItemAccess::Initialize(*item);
    return item;
}

}  // namespace Corvanta::Variables
