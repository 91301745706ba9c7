#pragma once
// Copying a flow without the stock at one or both of its ends: the copy
// gets a new cloud at each such end, centred where the stock is, so that
// every copied flow still runs between a stock and a cloud or two of them.
// The tracer must see the nodes before the general tracers: start-up puts
// it at the front of the copying manager's list (CopyingManager::PrependTracer),
// once.
#include <memory>
#include <optional>

#include "controls/sfm/FlowNode.h"
#include "diagrams/graph/DeletingManager.h"

namespace Corvanta::SFM {

class FlowCopyingTracer final : public Graphs::CopyingTracer {
public:
    // True for every node; for a flow with an end to substitute it makes
    // the copy and its clouds, and leaves the substituted level relations
    // to no other tracer.
    bool Copy(Graphs::ICopyingContext& context, const Graphs::NodeIndicator& indicator, Graphs::Node& node) override;
    using CopyingTracer::Copy;

    // The first relation with an equal descriptor, or none.
    static std::optional<Graphs::Relation> FindRelationByDescriptor(const Graphs::RelationCollection& relations,
                                                                    const Graphs::RelationDescriptor& descriptor);
    // A new cloud centred on the stock.
    static Graphs::NodePtr Substitute(const Graphs::Node& stock);

    // What both operations of one flow share.
    struct Values {
        Graphs::Node* Flow = nullptr;
        // The level relations whose stocks stay behind.
        std::optional<Graphs::Relation> FromLevel, ToLevel;
        Graphs::NodePtr Copy;
        // The relations from the copy to its new clouds, and the clouds.
        std::optional<Graphs::Relation> FromBoundary, ToBoundary;
        Graphs::NodePtr FromCloud, ToCloud;
    };

    // Maps the flow to its copy with the relations to the nodes copied so
    // far and to its clouds; a flow is copied once (an invalid-operation
    // error otherwise).
    class PrependingOperation final : public Graphs::ICopyingOperation {
    public:
        explicit PrependingOperation(std::shared_ptr<const Values> values) : values_(std::move(values)) {}
        void Apply(Graphs::NodeCopies& copies, std::vector<Graphs::Relation>& relations) override;

    private:
        std::shared_ptr<const Values> values_;
    };

    // Drops the cloud of an end whose stock was copied after all.
    class AppendingOperation final : public Graphs::ICopyingOperation {
    public:
        explicit AppendingOperation(std::shared_ptr<const Values> values) : values_(std::move(values)) {}
        void Apply(Graphs::NodeCopies& copies, std::vector<Graphs::Relation>& relations) override;

    private:
        std::shared_ptr<const Values> values_;
    };
};

}  // namespace Corvanta::SFM
