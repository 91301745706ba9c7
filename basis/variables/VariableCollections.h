#pragma once
// The pieces that the collections of the variable graph share: a table of
// items by key, the filing of objects in named items' contexts, the event
// declarations, the variable collection of a graph or a space with its
// depth-first enumerator, and the argument table.
//
// A collection's events are raised through its On<Event> members, which make
// the event's arguments only when a handler is attached.  The Call<Event>
// members change the collection and raise the event in the order the graph
// needs: an adding event before the item is entered, a removed event after
// it has left.
#include <any>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/variables/VariableEventArgs.h"

// An event of a collection: the accessor Name(), the raiser On<Name> (item)
// and the member.  Leaves the class in its private section.
#define CORVANTA_VARIABLES_EVENT(Name, Args, Param)         \
public:                                                     \
    ::Corvanta::Base::Event<const Args&>& Name() noexcept { \
        return Name##_;                                     \
    }                                                       \
    void On##Name(Param item) const {                       \
        if (!Name##_.IsEmpty()) Name##_.Raise(Args(item));  \
    }                                                       \
                                                            \
private:                                                    \
    ::Corvanta::Base::Event<const Args&> Name##_;

namespace Corvanta::Variables {

namespace Detail {

// Sets the flags that only the graph's operations and collections change.
struct ItemAccess;

// Items by the address of their key object, in a vector whose order depends
// only on the sequence of insertions and removals (a removal moves the last
// item into the gap).
template <class K, class T>
class KeyedTable {
public:
    std::size_t Count() const noexcept { return items_.size(); }
    // Moves with every insertion and removal, for the enumerators that must
    // notice a change under way.
    std::int64_t Version() const noexcept { return version_; }
    std::shared_ptr<T> Find(const K* key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : items_[it->second];
    }
    // A key that is taken fails with an argument error.
    void Insert(const K* key, std::shared_ptr<T> item) {
        if (index_.count(key))
            throw Base::ArgumentException("An item with the same key has already been added.");
        index_.emplace(key, items_.size());
        keys_.push_back(key);
        items_.push_back(std::move(item));
        ++version_;
    }
    // False when the key is absent.
    bool Erase(const K* key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        if (at + 1 != items_.size()) {
            items_[at] = std::move(items_.back());
            keys_[at] = keys_.back();
            index_[keys_[at]] = at;
        }
        items_.pop_back();
        keys_.pop_back();
        ++version_;
        return true;
    }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }
    // Writes the items from index on; nothing when the table is empty.  A
    // target without room fails with an argument error.
    void CopyTo(std::span<std::shared_ptr<T>> target, std::size_t index) const;

private:
    std::vector<std::shared_ptr<T>> items_;
    std::vector<const K*> keys_;
    std::unordered_map<const K*, std::size_t> index_;
    std::int64_t version_ = 0;
};

void CheckRoom(std::size_t size, std::size_t index, std::size_t count);

template <class K, class T>
void KeyedTable<K, T>::CopyTo(std::span<std::shared_ptr<T>> target, std::size_t index) const {
    if (items_.empty()) return;
    CheckRoom(target.size(), index, items_.size());
    for (const auto& item : items_) target[index++] = item;
}

// Files one collection's objects in named items' contexts, under a key of
// the collection's own, so that one item can carry the objects of several
// collections.  Every filed entry holds the key object, so its address is
// never reused while an entry under it remains (an item may outlive the
// collection that filed something in it).  The key is made at the first use.
template <class T>
class ContextSlot {
public:
    // Null for a null item, for nothing filed and for an object of another
    // kind filed under the key.
    std::shared_ptr<T> Get(Names::INamed* item) const {
        const std::shared_ptr<T>* value = Find(item);
        return value ? *value : nullptr;
    }
    // What Get gives, read in place: valid until the item's entry goes.
    const std::shared_ptr<T>* Find(Names::INamed* item) const {
        if (!item || !token_) return nullptr;
        auto& context = item->Context();
        auto it = context.find(token_.get());
        if (it == context.end()) return nullptr;
        const auto* entry = std::any_cast<Entry>(&it->second);
        return entry && entry->value ? &entry->value : nullptr;
    }
    // An item that has something filed under the key fails with an argument
    // error.
    void Put(Names::INamed& item, std::shared_ptr<T> value) {
        const void* key = Key();
        auto& context = item.Context();
        if (context.count(key))
            throw Base::ArgumentException("An item with the same key has already been added.");
        context.emplace(key, Entry{token_, std::move(value)});
    }
    // False when nothing was filed.
    bool Erase(Names::INamed& item) { return token_ && item.Context().erase(token_.get()) > 0; }
    const void* Key() const {
        if (!token_) token_ = std::make_shared<const char>('\0');
        return token_.get();
    }

private:
    struct Entry {
        std::shared_ptr<const char> token;
        std::shared_ptr<T> value;
    };
    mutable std::shared_ptr<const char> token_;
};

}  // namespace Detail

class VariableEnumerator;

// The variables of a graph or of a space.  It keeps no table: each variable
// is filed in its named item's context.  Every addition and removal moves
// the version, which the enumerators check on every step.
class VariableCollection {
public:
    VariableCollection(const VariableCollection&) = delete;
    VariableCollection& operator=(const VariableCollection&) = delete;

    std::int32_t Count() const noexcept { return count_; }
    std::int64_t Version() const noexcept { return version; }
    // The variable filed for the item; null for a null item, for none and
    // for an object of another kind under this collection's key.
    VariablePtr Item(Names::INamed* item) const { return slot_.Get(item); }
    // The key under which the collection files its variables.
    const void* ContextKey() const { return slot_.Key(); }

    // Raises VariableAdding, then files the variable.
    void CallVariableAdding(Variable& variable);
    // Takes the variable out, then raises VariableRemoved.
    void CallVariableRemoved(Variable& variable);
    // Raises VariableRangeAdding once, then files each variable.
    void CallVariableRangeAdding(const VariableRange& variables);
    // Takes each variable out, then raises VariableRangeRemoved once.
    void CallVariableRangeRemoved(const VariableRange& variables);

    CORVANTA_VARIABLES_EVENT(VariableAdding, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableAdded, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableRemoving, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableRemoved, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableRangeAdding, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableRangeAdded, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableRangeRemoving, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableRangeRemoved, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableIncluding, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableIncluded, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableExcluding, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableExcluded, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableRangeIncluding, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableRangeIncluded, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableRangeExcluding, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableRangeExcluded, VariableRangeEventArgs, const VariableRange&)
    CORVANTA_VARIABLES_EVENT(VariableResolvedChanged, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableDefinedChanged, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableConnectedChanged, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableReferencedChanged, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableCompleteChanged, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableRenamed, VariableEventArgs, Variable&)
    CORVANTA_VARIABLES_EVENT(VariableArgumentChanged, VariableEventArgs, Variable&)

protected:
    // A collection that integrates sets and clears the integrated flag of
    // its variables (the graph's collection; a space's does not).
    explicit VariableCollection(bool integrates) noexcept : integrates_(integrates) {}
    ~VariableCollection() = default;

    // Writes the variables that the enumerator yields from index on; nothing
    // when the collection is empty.
    void CopyTo(VariableEnumerator enumerator, std::span<VariablePtr> target,
                std::size_t index) const;

private:
    friend class VariableEnumerator;
    void Enter(Variable& variable);
    void Leave(Variable& variable);

    // The variables of the last walk in its order, with what the walk read:
    // the snapshot of every name list it went through (by the name space
    // that holds the list), the collection's version and the version of the
    // graph's spaces.  While all of these are the same, a walk yields the
    // same variables, so it steps over this list instead of the name tree
    // and the items' contexts.  Enumerators hold it: a later walk that finds
    // it stale makes a new one.  The snapshots are watched, not held, so no
    // removed item outlives its list here; a name collection hands out the
    // same snapshot only while it has not changed.
    struct Walk {
        using Snapshot = std::weak_ptr<const std::vector<std::shared_ptr<Names::INamed>>>;
        Names::INameSpace* root = nullptr;
        const VariableGraph* graph = nullptr;
        std::int64_t version = 0;
        std::int64_t spacesVersion = 0;
        std::vector<std::pair<Names::INameSpace*, Snapshot>> lists;
        std::vector<Variable*> variables;
    };
    std::shared_ptr<const Walk> WalkFrom(Names::INameSpace* root, const VariableGraph* graph) const;

    Detail::ContextSlot<Variable> slot_;
    mutable std::shared_ptr<const Walk> walk_;
    std::int64_t version = 0;
    std::int32_t count_ = 0;
    bool integrates_;
};

// Walks a name tree depth first from the children of a root name space (a
// stack of child lists) and yields the variable that a collection holds for
// each item, skipping the items without one.  It descends into a child name
// space only when the graph given holds a space for it (none: only the
// root's children).  The walk is made when the enumerator is; while
// nothing it read has changed, the collection's last one serves.  A step
// after the collection has changed fails with an assertion.  Also a range:
// for (const VariablePtr& v : enumerator).
class VariableEnumerator {
public:
    VariableEnumerator(const VariableCollection& collection, Names::INameSpace* root,
                       const VariableGraph* descendInto);

    bool MoveNext();
    const VariablePtr& Current() const noexcept { return current_; }

    class Iterator {
    public:
        using value_type = VariablePtr;
        using difference_type = std::ptrdiff_t;
        explicit Iterator(VariableEnumerator* e) : e_(e) { Step(); }
        const VariablePtr& operator*() const noexcept { return e_->current_; }
        Iterator& operator++() {
            Step();
            return *this;
        }
        void operator++(int) { Step(); }
        bool operator==(std::default_sentinel_t) const noexcept { return !e_; }

    private:
        void Step() {
            if (e_ && !e_->MoveNext()) e_ = nullptr;
        }
        VariableEnumerator* e_;
    };
    Iterator begin() { return Iterator(this); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    const VariableCollection& vars;
    std::int64_t state;
    std::shared_ptr<const VariableCollection::Walk> walk_;
    std::size_t next_ = 0;
    VariablePtr current_;
};

// The arguments of a graph or of a space, by the named item of their
// variables.
class VariableArgumentTable {
public:
    VariableArgumentTable(const VariableArgumentTable&) = delete;
    VariableArgumentTable& operator=(const VariableArgumentTable&) = delete;

    std::size_t Count() const noexcept { return table_.Count(); }
    std::int64_t Version() const noexcept { return table_.Version(); }
    // The argument of the variable of that named item, or null.
    VariableArgumentPtr Item(const Names::INamed* variableKey) const {
        return table_.Find(variableKey);
    }
    auto begin() const noexcept { return table_.begin(); }
    auto end() const noexcept { return table_.end(); }
    void CopyTo(std::span<VariableArgumentPtr> target, std::size_t index) const {
        table_.CopyTo(target, index);
    }

    // Raises ArgumentAdding, then enters the argument.
    void CallArgumentAdding(VariableArgument& argument);
    // Takes the argument out, then raises ArgumentRemoved.
    void CallArgumentRemoved(VariableArgument& argument);

    CORVANTA_VARIABLES_EVENT(ArgumentCompleteChanged, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentAdding, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentAdded, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentRemoving, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentRemoved, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentIncluding, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentIncluded, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentExcluding, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentExcluded, VariableArgumentEventArgs, VariableArgument&)
    CORVANTA_VARIABLES_EVENT(ArgumentRenamed, VariableArgumentEventArgs, VariableArgument&)

protected:
    // The graph's table sets and clears the integrated flag of its
    // arguments; a space's does not.
    explicit VariableArgumentTable(bool integrates) noexcept : integrates_(integrates) {}
    ~VariableArgumentTable() = default;

private:
    Detail::KeyedTable<Names::INamed, VariableArgument> table_;
    bool integrates_;
};

}  // namespace Corvanta::Variables
