#pragma once
#include <algorithm>
// The relations of one node, as source or target, in insertion order.  Each
// relation is held by the collections of both its ends, which are kept in
// step; the target's collection hears of a change before the source's.
#include <cstddef>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Graphs {

class RelationCollection {
public:
    using Event = Base::Event<const RelationEventArgs&>;

    explicit RelationCollection(Node& owner) : owner_(&owner) {}
    RelationCollection(const RelationCollection&) = delete;
    RelationCollection& operator=(const RelationCollection&) = delete;

    Node& Owner() const noexcept { return *owner_; }
    std::size_t Count() const noexcept { return relations_.size(); }
    bool IsReadOnly() const noexcept { return false; }
    bool Contains(const Relation& relation) const;
    std::vector<Relation> ToArray() const { return relations_; }
    const Relation& operator[](std::size_t i) const { return relations_[i]; }
    std::vector<Relation>::const_iterator begin() const { return relations_.begin(); }
    std::vector<Relation>::const_iterator end() const { return relations_.end(); }

    // Adds the relation unless an equal one is there.  A relation that its
    // cardinality forbids beside an existing one, at either end, replaces
    // that one inside one "ReplaceRelation" operation.
    void Add(const Relation& relation);
    // Removes the relation; a composition or aggregation whose target is
    // left without relations in a graph takes the target out of the graph.
    bool Remove(const Relation& relation);
    // Removes every relation inside one "ClearRelations" operation.
    void Clear();

    // Adds to both ends, bringing an end that is outside the graph of the
    // other end into that graph with the relation.
    void AddActivated(const Relation& relation);
    bool RemoveDeactivated(const Relation& relation);
    // Adds to and removes from both ends' lists with their events only.
    void AddUnchecked(const Relation& relation);
    bool RemoveUnchecked(const Relation& relation);

    bool ContainsSource(const RelationDescriptor& d, const Node& source) const;
    bool ContainsTarget(const RelationDescriptor& d) const;
    bool ContainsTarget(const RelationDescriptor& d, const Node& target) const;
    Node* FindSourceOrNull(const RelationDescriptor& d) const;
    Node* FindTargetOrNull(const RelationDescriptor& d) const;
    std::vector<Node*> GetSources(const RelationDescriptor& d) const;
    std::vector<Node*> GetTargets(const RelationDescriptor& d) const;

    // Raised with each relation added to or removed from this collection.
    Event& RelationAdded() noexcept { return added_; }
    Event& RelationRemoved() noexcept { return removed_; }

    // Puts the relations in the order the key gives (smaller first; equal
    // keys keep their order), as undoing a removal restores a node's list.
    template <class Key>
    void InternalArrange(Key key) {
        std::stable_sort(relations_.begin(), relations_.end(),
                         [&key](const Relation& a, const Relation& b) { return key(a) < key(b); });
    }
    // Moves the relation to that position of the list (the others keep
    // their order), when it is there and the position is.
    void InternalPlace(const Relation& relation, std::ptrdiff_t at);

private:
    friend class Node;
    void CheckEnd(const Relation& relation) const;
    bool Erase(const Relation& relation);
    std::ptrdiff_t IndexOf(const Relation& relation) const;
    // The owner hears of the change first, then the event's subscribers.
    void Announce(const RelationEventArgs& e, bool added);
    void ReserveFirst() {
        if (relations_.capacity() == 0) relations_.reserve(2);
    }
    // Takes a dying node's relations out of the other ends' lists, silently.
    void DetachAll();

    Node* owner_;
    std::vector<Relation> relations_;
    Event added_;
    Event removed_;
};

}  // namespace Corvanta::Diagrams::Graphs
