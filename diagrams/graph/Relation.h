#pragma once
// Typed, directed relations between nodes and their descriptors.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvanta::Diagrams::Graphs {

class Node;

enum class RelationType {
    Composition = 0,
    Aggregation = 1,
    Additive = 2,
    Association = 3,
    Reference = 4
};

// "Composition" and so on.
std::string_view ToString(RelationType type);
// The relation element of the graph file: "composite", "aggregate",
// "additive", "associate", "reference".
std::string_view ElementName(RelationType type);
std::optional<RelationType> RelationTypeOfElement(std::string_view element);

// The cardinality cases of a descriptor: "1:*" is one source for many
// targets (a target has at most one relation of the descriptor), "*:1" the
// reverse, "1:1" both.
enum class RelationCardinality { OneToOne = 0, OneToMany = 1, ManyToOne = 2, ManyToMany = 3 };

class RelationDescriptor {
public:
    RelationDescriptor(RelationCardinality card, RelationType type, std::string name)
        : card_(card), type_(type), name_(std::move(name)) {}
    static RelationDescriptor NewOneToOne(RelationType type, std::string name) {
        return {RelationCardinality::OneToOne, type, std::move(name)};
    }
    static RelationDescriptor NewOneToMany(RelationType type, std::string name) {
        return {RelationCardinality::OneToMany, type, std::move(name)};
    }
    static RelationDescriptor NewManyToOne(RelationType type, std::string name) {
        return {RelationCardinality::ManyToOne, type, std::move(name)};
    }
    static RelationDescriptor NewManyToMany(RelationType type, std::string name) {
        return {RelationCardinality::ManyToMany, type, std::move(name)};
    }

    RelationCardinality Tag() const noexcept { return card_; }
    RelationType Type() const noexcept { return type_; }
    const std::string& Name() const noexcept { return name_; }
    // "1:1", "1:*", "*:1", "*:*".
    std::string_view CardText() const;
    // A target holds at most one relation of this descriptor.
    bool IsSingleSource() const noexcept {
        return card_ == RelationCardinality::OneToOne || card_ == RelationCardinality::OneToMany;
    }
    // A source holds at most one relation of this descriptor.
    bool IsSingleTarget() const noexcept {
        return card_ == RelationCardinality::OneToOne || card_ == RelationCardinality::ManyToOne;
    }

    friend bool operator==(const RelationDescriptor&, const RelationDescriptor&) = default;
    // Case, then type, then name.
    int CompareTo(const RelationDescriptor& other) const noexcept;
    std::size_t Hash() const noexcept;
    std::string ToString() const;

private:
    RelationCardinality card_;
    RelationType type_;
    std::string name_;
};

// A relation; the ends are not owned (nodes are shared elsewhere).  Equal
// relations have equal descriptors and the same two nodes.
struct Relation {
    RelationDescriptor Descriptor;
    Node* Source;
    Node* Target;

    Relation(RelationDescriptor descriptor, Node* source, Node* target)
        : Descriptor(std::move(descriptor)), Source(source), Target(target) {}
    Relation(RelationDescriptor descriptor, Node& source, Node& target)
        : Descriptor(std::move(descriptor)), Source(&source), Target(&target) {}

    friend bool operator==(const Relation& a, const Relation& b) {
        return a.Source == b.Source && a.Target == b.Target && a.Descriptor == b.Descriptor;
    }
    std::size_t Hash() const noexcept;

    // Through the source's collection, which checks both ends.
    void Add() const;
    bool Remove() const;
    bool IsContained() const;
};

struct RelationHash {
    std::size_t operator()(const Relation& r) const noexcept { return r.Hash(); }
};

class RelationEventArgs {
public:
    explicit RelationEventArgs(Relation relation) : relation_(std::move(relation)) {}
    // A removal tells where the relation stood in its source's and its
    // target's lists, so that taking the removal back puts it there again.
    RelationEventArgs(Relation relation, std::ptrdiff_t sourceAt, std::ptrdiff_t targetAt)
        : relation_(std::move(relation)), sourceAt_(sourceAt), targetAt_(targetAt) {}
    const Relation& GetRelation() const noexcept { return relation_; }
    // -1 when not known.
    std::ptrdiff_t SourceAt() const noexcept { return sourceAt_; }
    std::ptrdiff_t TargetAt() const noexcept { return targetAt_; }

private:
    Relation relation_;
    std::ptrdiff_t sourceAt_ = -1;
    std::ptrdiff_t targetAt_ = -1;
};

enum class RelationMessage { ReplaceRelation = 0, ClearRelations = 1 };
std::string_view ToString(RelationMessage message);

enum class RelationOp { AddRelation = 0, RemoveRelation = 1 };

}  // namespace Corvanta::Diagrams::Graphs
