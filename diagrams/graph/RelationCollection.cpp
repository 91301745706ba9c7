/*
 * Keeps the relation lists of two nodes in step while relations come and go. Add clears
 * cardinality conflicts, AddActivated decides whether a graph must take in one of the ends, and
 * AddUnchecked writes the lists and announces the change. Removal goes down the same way, from
 * Remove through RemoveDeactivated, which may take a part out of its graph, to RemoveUnchecked.
 * These methods work from the relation's two ends and reach into both collections, while the
 * lookups at the end read only the owner's list.
 */
#include "diagrams/graph/RelationCollection.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/Node.h"
#include "diagrams/graph/Scopes.h"

namespace Corvanta::Diagrams::Graphs {

using Base::Exception;

bool RelationCollection::Contains(const Relation& relation) const {
    return std::find(relations_.begin(), relations_.end(), relation) != relations_.end();
}

void RelationCollection::CheckEnd(const Relation& relation) const {
    if (relation.Source != owner_ && relation.Target != owner_) throw Exception("Invalid relation");
}

void RelationCollection::Add(const Relation& relation) {
    CheckEnd(relation);
    // Both ends are asked before either list changes; a relation from a node to itself asks that
    // node once.
    relation.Source->CheckRelation(relation);
    if (relation.Target != relation.Source) relation.Target->CheckRelation(relation);
    const RelationDescriptor& d = relation.Descriptor;
    RelationCollection& source = relation.Source->Relations();
    RelationCollection& target = relation.Target->Relations();
    // The source's list is enough to find a duplicate, as both ends hold every relation.
    if (source.Contains(relation)) return;
    // The cardinality is checked at both ends, whichever collection is
    // asked: a "*:1" relation must not gain a second target only because
    // the target happened to hold fewer relations than the source.
    std::vector<Relation> conflicts;
    // With a "*:1" relation A to B in place, adding A to C finds A to B here and replaces it. One
    // hit is enough, because this check keeps a source from gaining a second.
    if (d.IsSingleTarget())
        for (const Relation& r : source.relations_)
            if (r.Descriptor == d && r.Source == relation.Source) {
                conflicts.push_back(r);
                break;
            }
    // A "1:1" relation can displace two others: with A to B and C to D in place, adding A to D
    // removes both.
    if (d.IsSingleSource())
        for (const Relation& r : target.relations_)
            if (r.Descriptor == d && r.Target == relation.Target) {
                if (conflicts.empty() || !(conflicts.front() == r)) conflicts.push_back(r);
                break;
            }
    if (conflicts.empty()) {
        AddActivated(relation);
        return;
    }
    // Removing the old relations can take an end out of its graph; these pointers keep both ends
    // alive until the new relation is in.
    NodePtr keepSource = relation.Source->shared_from_this();
    NodePtr keepTarget = relation.Target->shared_from_this();
    OperationScope<Node> scope(*owner_, std::string(ToString(RelationMessage::ReplaceRelation)),
                               false);
    // The conflicts are copies, so they stay valid while the lists shrink. The old relations go
    // first: moving a part with no other relation from one owner to another takes it out of its
    // graph for a moment, and AddActivated then works from the membership it finds.
    for (const Relation& old : conflicts) old.Source->Relations().RemoveDeactivated(old);
    AddActivated(relation);
    scope.End();
}

bool RelationCollection::Remove(const Relation& relation) {
    return RemoveDeactivated(relation);
}

void RelationCollection::Clear() {
    NodePtr keep = owner_->shared_from_this();
    OperationScope<Node> scope(*owner_, std::string(ToString(RelationMessage::ClearRelations)),
                               false);
    while (!relations_.empty()) {
        // A copy, because the removal erases the list element and still reads the relation
        // afterwards. The front is fetched anew each time, since a removal can change more of the
        // list than this one entry.
        Relation first = relations_.front();
        // Without this exit a removal that finds nothing would leave the loop running for ever.
        if (!Remove(first)) break;
    }
    scope.End();
}

// Only the lists are written when either end is not related, or when both ends are in the same
// graph or in none. With one end in a graph, the outer node is handed to that graph together with
// the relation, as a prototype if the inner end is one. Ends in two different graphs are refused
// before any list changes.
void RelationCollection::AddActivated(const Relation& relation) {
    Node* s = relation.Source;
    Node* t = relation.Target;
    if (!s->IsRelated() || !t->IsRelated()) {
        AddUnchecked(relation);
        return;
    }
    Graph* gs = s->GraphOrNull();
    Graph* gt = t->GraphOrNull();
    if (gs == gt) {
        AddUnchecked(relation);
        return;
    }
    if (gs != nullptr && gt != nullptr) throw Exception("Graph mismatch");
    Node* in = gs != nullptr ? s : t;
    Node* out = gs != nullptr ? t : s;
    Graph* g = in->GraphOrNull();
    NodeRange outside{out->shared_from_this()};
    if (in->IsPrototype())
        g->Prototypes().AddGraph(outside, {relation});
    else
        g->Nodes().AddGraph(outside, {relation});
}

bool RelationCollection::RemoveDeactivated(const Relation& relation) {
    Node* s = relation.Source;
    Node* t = relation.Target;
    if (!s->IsRelated() || !t->IsRelated()) return RemoveUnchecked(relation);
    // The target is still examined after the relation is gone, so both ends are held until then.
    NodePtr keepSource = s->shared_from_this();
    NodePtr keepTarget = t->shared_from_this();
    if (!RemoveUnchecked(relation)) return false;
    // Only the target can be taken out, never the source. Its whole list is counted, not just its
    // owners, so a part that still has a Reference to something stays in the graph.
    RelationType type = relation.Descriptor.Type();
    // A part whose last owner goes goes with it.  (The history's replay of
    // a relation record does not come here: it replays the part's own step.)
    if ((type == RelationType::Composition || type == RelationType::Aggregation) &&
        t->Relations().Count() == 0 && t->GraphOrNull() != nullptr) {
        Graph* g = t->GraphOrNull();
        OperationScope<Graph> scope(*g, "Removing the orphan node", true);
        if (t->IsPrototype())
            g->Prototypes().Remove(*t);
        else
            g->Nodes().Remove(*t);
        scope.End();
    }
    return true;
}

// Does not look for an equal relation, so the caller must have ruled one out; otherwise both lists
// would hold it twice.
void RelationCollection::AddUnchecked(const Relation& relation) {
    CheckEnd(relation);
    relation.Source->CheckRelation(relation);
    if (relation.Target != relation.Source) relation.Target->CheckRelation(relation);
    RelationCollection& source = relation.Source->Relations();
    RelationCollection& target = relation.Target->Relations();
    RelationEventArgs e(relation);
    // Most nodes of a diagram take two relations or more (a link its two
    // ends, a shape its label and links): room for two from the first saves
    // each of them a reallocation.
    source.ReserveFirst();
    target.ReserveFirst();
    // For a relation from a node to itself both ends share one list, which gets one entry and one
    // announcement.
    if (&source == &target) {
        source.relations_.push_back(relation);
        source.Announce(e, true);
        return;
    }
    // Both lists are complete before the first announcement, so a handler at either end sees the
    // relation at both.
    target.relations_.push_back(relation);
    source.relations_.push_back(relation);
    target.Announce(e, true);
    source.Announce(e, true);
}

std::size_t RelationCollection::Erase(const Relation& relation) {
    auto it = std::find(relations_.begin(), relations_.end(), relation);
    if (it == relations_.end()) return RelationEventArgs::NoPlace;
    const auto place = static_cast<std::size_t>(it - relations_.begin());
    relations_.erase(it);
    return place;
}

// Raises no event. The place counts in the list without the relation, and one past the end is cut
// back: moving A to 5 in A, B, C leaves B, C, then min(5, 2) = 2 gives B, C, A.
void RelationCollection::InternalPlace(const Relation& relation, std::size_t place) {
    auto it = std::find(relations_.begin(), relations_.end(), relation);
    if (it == relations_.end()) return;
    Relation held = *it;
    relations_.erase(it);
    const std::size_t at = std::min(place, relations_.size());
    relations_.insert(relations_.begin() + static_cast<std::ptrdiff_t>(at), std::move(held));
}

// The relation passed in must not be an element of either list, because it is read again after the
// erasing. The places are taken as each entry leaves: third at the source and first at the target
// are announced as 2 and 0.
bool RelationCollection::RemoveUnchecked(const Relation& relation) {
    CheckEnd(relation);
    RelationCollection& source = relation.Source->Relations();
    RelationCollection& target = relation.Target->Relations();
    constexpr std::size_t none = RelationEventArgs::NoPlace;
    if (&source == &target) {
        const std::size_t place = source.Erase(relation);
        if (place == none) return false;
        source.Announce(RelationEventArgs(relation, place, place), false);
        return true;
    }
    const std::size_t inTarget = target.Erase(relation);
    const std::size_t inSource = source.Erase(relation);
    if (inTarget == none && inSource == none) return false;
    // A relation held by one end alone breaks the rule that both lists agree, so this throws and
    // nothing is announced.
    if ((inTarget == none) != (inSource == none)) throw Exception("Inconsistent relation");
    RelationEventArgs e(relation, inSource, inTarget);
    target.Announce(e, false);
    source.Announce(e, false);
    return true;
}

void RelationCollection::Announce(const RelationEventArgs& e, bool added) {
    owner_->OnRelationEvent(e, added);
    (added ? added_ : removed_).Raise(e);
}

void RelationCollection::DetachAll() {
    for (const Relation& r : relations_) {
        Node* other = r.Source == owner_ ? r.Target : r.Source;
        // A relation from the owner to itself is skipped, as erasing it here would change the list
        // being walked; the clear below removes it.
        if (other != owner_) other->Relations().Erase(r);
    }
    relations_.clear();
}

bool RelationCollection::ContainsSource(const RelationDescriptor& d, const Node& source) const {
    for (const Relation& r : relations_)
        if (r.Descriptor == d && r.Source == &source && r.Target == owner_) return true;
    return false;
}

bool RelationCollection::ContainsTarget(const RelationDescriptor& d) const {
    return FindTargetOrNull(d) != nullptr;
}

bool RelationCollection::ContainsTarget(const RelationDescriptor& d, const Node& target) const {
    for (const Relation& r : relations_)
        if (r.Descriptor == d && r.Source == owner_ && r.Target == &target) return true;
    return false;
}

// Gives the first match in list order, which is the only one for a descriptor that allows a single
// source.
Node* RelationCollection::FindSourceOrNull(const RelationDescriptor& d) const {
    for (const Relation& r : relations_)
        if (r.Descriptor == d && r.Target == owner_) return r.Source;
    return nullptr;
}

Node* RelationCollection::FindTargetOrNull(const RelationDescriptor& d) const {
    for (const Relation& r : relations_)
        if (r.Descriptor == d && r.Source == owner_) return r.Target;
    return nullptr;
}

// Empty when nothing matches. A node related to itself appears among both its sources and its
// targets.
std::vector<Node*> RelationCollection::GetSources(const RelationDescriptor& d) const {
    std::vector<Node*> out;
    for (const Relation& r : relations_)
        if (r.Descriptor == d && r.Target == owner_) out.push_back(r.Source);
    return out;
}

std::vector<Node*> RelationCollection::GetTargets(const RelationDescriptor& d) const {
    std::vector<Node*> out;
    for (const Relation& r : relations_)
        if (r.Descriptor == d && r.Source == owner_) out.push_back(r.Target);
    return out;
}

}  // namespace Corvanta::Diagrams::Graphs
