#pragma once
// Name event channels.  Some listeners are internal bookkeeping objects
// (agents) that must run at a fixed moment whatever the order in which they
// subscribed: after the ordinary listeners of an addition, before them for
// a removal, and, around a rename, the holding collections first, then the
// agents of name references, then everyone else.  A channel keeps its
// handlers in groups; a raise runs the groups in order, each in the order of
// subscription, from a snapshot taken when the raise begins.
//
// An object is an agent of a channel kind when it derives from that kind's
// marker interface; GroupOf(target) tells the group of a subscriber.
#include <type_traits>

#include "basis/base/Event.h"
#include "basis/names/NameEventArgs.h"

namespace Corvanta::Names {

class INameCollection;

// Marker interfaces of the agents.
class INamePostEventAgent {
public:
    virtual ~INamePostEventAgent() = default;
};
class INamePreEventAgent {
public:
    virtual ~INamePreEventAgent() = default;
};
class INameRangePostEventAgent {
public:
    virtual ~INameRangePostEventAgent() = default;
};
class INameRangePreEventAgent {
public:
    virtual ~INameRangePreEventAgent() = default;
};
class IIndexedNamePostEventAgent {
public:
    virtual ~IIndexedNamePostEventAgent() = default;
};
class IIndexedNamePreEventAgent {
public:
    virtual ~IIndexedNamePreEventAgent() = default;
};
class INameChangeAgent {
public:
    virtual ~INameChangeAgent() = default;
};

namespace Detail {
template <class Interface, class T>
bool Implements(const T* target) {
    if (!target) return false;
    if constexpr (std::is_base_of_v<Interface, T>) {
        return true;
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const Interface*>(target) != nullptr;
    } else {
        return false;
    }
}
}  // namespace Detail

// A channel with an ordinary group and an agent group; AgentsFirst puts the
// agents before the ordinary listeners (removals), else after (additions).
template <class Args, class AgentInterface, bool AgentsFirst>
class NameAgentChannel {
public:
    using Handler = std::function<void(void* sender, const Args&)>;
    enum class Group { Ordinary, Agent };

    // The group of a subscriber: agents by their marker interface, every
    // other object (and no object at all) with the ordinary listeners.
    template <class T>
    static Group GroupOf(const T* target) {
        return Detail::Implements<AgentInterface>(target) ? Group::Agent : Group::Ordinary;
    }

    Base::Subscription Subscribe(Handler handler, Group group = Group::Ordinary) {
        bool first = (group == Group::Agent) == AgentsFirst;
        return event_.Subscribe(std::move(handler), first ? 0 : 1);
    }
    void Invoke(void* sender, const Args& args) const { event_.Raise(sender, args); }
    bool IsEmpty() const noexcept { return event_.IsEmpty(); }

private:
    Base::Event<void*, const Args&> event_;
};

using NamePostEventChannel = NameAgentChannel<NameEventArgs, INamePostEventAgent, false>;
using NamePreEventChannel = NameAgentChannel<NameEventArgs, INamePreEventAgent, true>;
using NameRangePostEventChannel =
    NameAgentChannel<NameRangeEventArgs, INameRangePostEventAgent, false>;
using NameRangePreEventChannel =
    NameAgentChannel<NameRangeEventArgs, INameRangePreEventAgent, true>;
using IndexedNamePostEventChannel =
    NameAgentChannel<IndexedNameEventArgs, IIndexedNamePostEventAgent, false>;
using IndexedNamePreEventChannel =
    NameAgentChannel<IndexedNameEventArgs, IIndexedNamePreEventAgent, true>;

// Renames: the collections that hold the item, then the agents of name
// references, then all other listeners.
class NameChangeChannel {
public:
    using Handler = NameChangeHandler;
    enum class Group { Collection = 0, ReferenceAgent = 1, Other = 2 };

    template <class T>
    static Group GroupOf(const T* target) {
        if (Detail::Implements<INameCollection>(target)) return Group::Collection;
        if (Detail::Implements<INameChangeAgent>(target)) return Group::ReferenceAgent;
        return Group::Other;
    }

    Base::Subscription Subscribe(Handler handler, Group group = Group::Other) {
        return event_.Subscribe(std::move(handler), static_cast<int>(group));
    }
    void Invoke(void* sender, const NameChangeArgs& args) const { event_.Raise(sender, args); }
    bool IsEmpty() const noexcept { return event_.IsEmpty(); }

private:
    Base::Event<void*, const NameChangeArgs&> event_;
};

}  // namespace Corvanta::Names
