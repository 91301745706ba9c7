/*
 * Gives relation types, cardinalities and descriptors their texts, orders and hashes descriptors,
 * and passes a relation's add, remove and lookup on to the collections of its end nodes. A
 * relation holds no membership state of its own: whether it exists is decided by the lists of its
 * ends.
 */
#include "diagrams/graph/Relation.h"

#include <functional>

#include "diagrams/graph/Node.h"

namespace Corvanta::Diagrams::Graphs {

std::string_view ToString(RelationType type) {
    switch (type) {
        case RelationType::Composition:
            return "Composition";
        case RelationType::Aggregation:
            return "Aggregation";
        case RelationType::Additive:
            return "Additive";
        case RelationType::Association:
            return "Association";
        case RelationType::Reference:
            return "Reference";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::string_view ElementName(RelationType type) {
    switch (type) {
        case RelationType::Composition:
            return "composite";
        case RelationType::Aggregation:
            return "aggregate";
        case RelationType::Additive:
            return "additive";
        case RelationType::Association:
            return "associate";
        case RelationType::Reference:
            return "reference";
    }
    return "";
}

// Searches through ElementName, so reading and writing cannot disagree on a name. The match is
// exact and case-sensitive; an unknown element gives nullopt.
std::optional<RelationType> RelationTypeOfElement(std::string_view element) {
    for (RelationType t :
         {RelationType::Composition, RelationType::Aggregation, RelationType::Additive,
          RelationType::Association, RelationType::Reference})
        if (ElementName(t) == element) return t;
    return std::nullopt;
}

std::string_view RelationDescriptor::CardText() const {
    switch (card_) {
        case RelationCardinality::OneToOne:
            return "1:1";
        case RelationCardinality::OneToMany:
            return "1:*";
        case RelationCardinality::ManyToOne:
            return "*:1";
        case RelationCardinality::ManyToMany:
            return "*:*";
    }
    return "";
}

// Returns 0 exactly when operator== holds. The enum values set the order, so any OneToMany (1)
// comes before any ManyToOne (2), whatever their types and names.
int RelationDescriptor::CompareTo(const RelationDescriptor& other) const noexcept {
    if (card_ != other.card_) return card_ < other.card_ ? -1 : 1;
    if (type_ != other.type_) return type_ < other.type_ ? -1 : 1;
    int c = name_.compare(other.name_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Built from the same three fields as operator==, so equal descriptors hash alike; a field added
// to one must be added to the other.
std::size_t RelationDescriptor::Hash() const noexcept {
    std::size_t h = std::hash<std::string>()(name_);
    h = h * 31 + static_cast<std::size_t>(card_);
    return h * 31 + static_cast<std::size_t>(type_);
}

std::string RelationDescriptor::ToString() const {
    // Indexed by the enum value, so the order must follow RelationCardinality. A one-to-many
    // composition named x gives OneToMany (Composition, "x").
    static const char* const kCases[] = {"OneToOne", "OneToMany", "ManyToOne", "ManyToMany"};
    return std::string(kCases[static_cast<int>(card_)]) + " (" +
           std::string(Graphs::ToString(type_)) + ", \"" + name_ + "\")";
}

// The ends are hashed by address, in line with equality, so the value is not stable between runs.
std::size_t Relation::Hash() const noexcept {
    std::size_t h = Descriptor.Hash();
    h = h * 31 + std::hash<const void*>()(Source);
    return h * 31 + std::hash<const void*>()(Target);
}

void Relation::Add() const {
    Source->Relations().Add(*this);
}

bool Relation::Remove() const {
    RelationCollection& s = Source->Relations();
    RelationCollection& t = Target->Relations();
    // Either collection gives the same result, since the removal works on both ends of the
    // relation.
    return (s.Count() < t.Count() ? s : t).Remove(*this);
}

bool Relation::IsContained() const {
    const RelationCollection& s = Source->Relations();
    const RelationCollection& t = Target->Relations();
    // Both ends hold the relation, so searching the shorter list is enough: with 50 relations at
    // the source and 2 at the target, only the 2 are compared.
    return (s.Count() < t.Count() ? s : t).Contains(*this);
}

std::string_view ToString(RelationMessage message) {
    return message == RelationMessage::ReplaceRelation ? "ReplaceRelation" : "ClearRelations";
}

}  // namespace Corvanta::Diagrams::Graphs
