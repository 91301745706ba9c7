#pragma once
// Per-unit handlers keyed by notification, so that one unit can follow what
// happens to another without subscribing to a whole model's events.  A
// unit's store is null until its first handler is added.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lang/computations/CompObject.h"

namespace Corvanta::Lang::Computations {

class CompUnit;

// The keys: one per unit notification, then the link-side keys for gained
// and lost outputs, parents and wholes.
enum class CompUnitKey : std::uint8_t {
    Created,
    Removed,
    LevelChanging,
    LevelChanged,
    SignalChanging,
    SignalChanged,
    CounterChanging,
    CounterChanged,
    Traced,
    Retraced,
    Untraced,
    Branched,
    Unbranched,
    ExprChanging,
    ExprChanged,
    ParameterChanging,
    ParameterChanged,
    NameChanging,
    NameChanged,
    TagChanging,
    TagChanged,
    InputAdded,
    InputRemoved,
    ChildAdded,
    ChildRemoved,
    PartialAdded,
    PartialRemoved,
    PartialActivating,
    PartialActivated,
    PartialDeactivating,
    PartialDeactivated,
    Collected,
    OperationStarted,
    OperationCreated,
    OperationCompleted,
    OutputAdded,
    OutputRemoved,
    ParentAdded,
    ParentRemoved,
    WholeAdded,
    WholeRemoved,
};

// (sender, unit) and (sender, input, unit).
using CompUnitHandler = std::function<void(CompObject& sender, CompUnit& unit)>;
using CompUnitLinker = std::function<void(CompObject& sender, CompUnit& input, CompUnit& unit)>;

// A small list from key to the handlers added under it, in the order of
// adding.  A unit has at most a few dozen keys, so a list searched in order
// serves as well as a table.  Each key's handlers are kept as one immutable
// list, replaced on every add, so that an invocation runs the handlers that
// were there when it began and copies nothing.
class CompUnitHandlerStore {
public:
    bool Contains(CompUnitKey key) const noexcept { return Find(key) != nullptr; }

private:
    friend class CompUnitChannel;
    struct Entry {
        CompUnitKey key;
        std::shared_ptr<const std::vector<CompUnitHandler>> handlers;
        std::shared_ptr<const std::vector<CompUnitLinker>> linkers;
    };
    const Entry* Find(CompUnitKey key) const noexcept {
        for (const auto& e : entries_)
            if (e.key == key) return &e;
        return nullptr;
    }
    Entry* Find(CompUnitKey key) noexcept {
        for (auto& e : entries_)
            if (e.key == key) return &e;
        return nullptr;
    }
    std::vector<Entry> entries_;
};

class CompUnitChannel {
public:
    // Adds the handler last under the key, creating the store on first use.
    // A key that already holds handlers of the other kind fails with
    // InvalidCastException.
    static void Add(std::unique_ptr<CompUnitHandlerStore>& store, CompUnitKey key,
                    CompUnitHandler handler);
    static void Add(std::unique_ptr<CompUnitHandlerStore>& store, CompUnitKey key,
                    CompUnitLinker handler);

    // Calls the linkers under the key with (sender, input, unit); nothing
    // for a null store, a missing key or handlers of the other kind.
    static void Invoke(const CompUnitHandlerStore* store, CompUnitKey key, CompObject& sender,
                       CompUnit& input, CompUnit& unit);
    // Calls the unit handlers under the key with (sender, unit): the unit's
    // own listeners in the fan-out of its notifications.
    static void Invoke(const CompUnitHandlerStore* store, CompUnitKey key, CompObject& sender,
                       CompUnit& unit);
};

}  // namespace Corvanta::Lang::Computations
