#pragma once
// The stored settings of a flow: its direction, its inversion and the
// priority and speciality settings of its two ends, which the flow's
// parameters keep here.  The adapter shows the same settings by flow
// direction (the inflow end and the outflow end).
#include <cstdint>
#include <memory>

#include "controls/layers/Layer.h"
#include "controls/layers/LayerChange.h"
#include "controls/sfm/FlowSpeciality.h"

namespace Corvanta::SFM {

namespace Layers = Diagrams::Layers;

enum class FlowLayerMember : std::int32_t {
    IsBidirectional = 0,
    IsInverted = 1,
    IsSourcePrioritized = 2,
    IsTargetPrioritized = 3,
    SourcePriority = 4,
    TargetPriority = 5,
    IsSourceSpecialized = 6,
    IsTargetSpecialized = 7,
    SourceSpeciality = 8,
    TargetSpeciality = 9,
};

enum class FlowAdapterMember : std::int32_t {
    IsInflowPrioritized = 0,
    InflowPriority = 1,
    IsInflowSpecialized = 2,
    InflowSpeciality = 3,
    IsOutflowPrioritized = 4,
    OutflowPriority = 5,
    IsOutflowSpecialized = 6,
    OutflowSpeciality = 7,
};

class FlowAdapter;

class FlowLayer : public Layers::MemberLayer<FlowLayer, FlowLayerMember> {
public:
    FlowLayer();
    ~FlowLayer() override;

    bool IsBidirectional() const noexcept { return bidirectional_; }
    bool IsInverted() const noexcept { return inverted_; }
    bool IsSourcePrioritized() const noexcept { return sourcePrioritized_; }
    bool IsTargetPrioritized() const noexcept { return targetPrioritized_; }
    std::int32_t SourcePriority() const noexcept { return sourcePriority_; }
    std::int32_t TargetPriority() const noexcept { return targetPriority_; }
    bool IsSourceSpecialized() const noexcept { return sourceSpecialized_; }
    bool IsTargetSpecialized() const noexcept { return targetSpecialized_; }
    FlowSpeciality SourceSpeciality() const noexcept { return sourceSpeciality_; }
    FlowSpeciality TargetSpeciality() const noexcept { return targetSpeciality_; }

    void SetBidirectional(bool v) { Assign(bidirectional_, v, FlowLayerMember::IsBidirectional); }
    void SetInverted(bool v) { Assign(inverted_, v, FlowLayerMember::IsInverted); }
    void SetSourcePrioritized(bool v) {
        Assign(sourcePrioritized_, v, FlowLayerMember::IsSourcePrioritized);
    }
    void SetTargetPrioritized(bool v) {
        Assign(targetPrioritized_, v, FlowLayerMember::IsTargetPrioritized);
    }
    void SetSourcePriority(std::int32_t v) {
        Assign(sourcePriority_, v, FlowLayerMember::SourcePriority);
    }
    void SetTargetPriority(std::int32_t v) {
        Assign(targetPriority_, v, FlowLayerMember::TargetPriority);
    }
    void SetSourceSpecialized(bool v) {
        Assign(sourceSpecialized_, v, FlowLayerMember::IsSourceSpecialized);
    }
    void SetTargetSpecialized(bool v) {
        Assign(targetSpecialized_, v, FlowLayerMember::IsTargetSpecialized);
    }
    void SetSourceSpeciality(FlowSpeciality v) {
        Assign(sourceSpeciality_, v, FlowLayerMember::SourceSpeciality);
    }
    void SetTargetSpeciality(FlowSpeciality v) {
        Assign(targetSpeciality_, v, FlowLayerMember::TargetSpeciality);
    }

    // The view by flow direction, made at the first call.
    FlowAdapter& Adapter();
    FlowAdapter* AdapterOrNull() const noexcept { return adapter_.get(); }

    ChangeEvent& FlowLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& FlowLayerChanged() noexcept { return ChangedEvent(); }

    // The event, the logger, then the adapter; after the change the same
    // parties in the reverse order.
    void OnChanging(FlowLayerMember member) override;
    void OnChanged(FlowLayerMember member) override;
    void OnFlowLayerChanging(FlowLayerMember member) { OnChanging(member); }
    void OnFlowLayerChanged(FlowLayerMember member) { OnChanged(member); }

    void UnsafeInitContents() override;
    void UnsafeCopyContents(const Layers::ILayer& source) override;
    // "flow": a malformed child fails with its conversion error and leaves
    // the layer as it was.
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<Layers::LayerLogging> CreateLogger() override;

private:
    bool bidirectional_ = true;
    bool inverted_ = false;
    bool sourcePrioritized_ = false;
    bool targetPrioritized_ = false;
    std::int32_t sourcePriority_ = 0;
    std::int32_t targetPriority_ = 0;
    bool sourceSpecialized_ = false;
    bool targetSpecialized_ = false;
    FlowSpeciality sourceSpeciality_ = FlowSpeciality::None;
    FlowSpeciality targetSpeciality_ = FlowSpeciality::None;
    std::unique_ptr<FlowAdapter> adapter_;
};

class FlowAdapter {
public:
    using ChangeEvent = Base::Event<FlowAdapter&, FlowAdapterMember>;

    explicit FlowAdapter(FlowLayer& layer) : layer_(&layer) {}
    FlowAdapter(const FlowAdapter&) = delete;
    FlowAdapter& operator=(const FlowAdapter&) = delete;

    FlowLayer& Layer() const noexcept { return *layer_; }
    // Not inverted, the flow leaves at its source: the outflow end is the
    // source end; inverted, the ends exchange.
    bool IsOutflowSpecialized() const;
    FlowSpeciality OutflowSpeciality() const;
    void SetOutflowSpeciality(FlowSpeciality speciality);

    // The adapter member a layer member from IsSourcePrioritized to
    // TargetSpeciality stands for; any other fails with an invalid-operation
    // error.
    static FlowAdapterMember Convert(FlowLayerMember member, bool inverted);

    // Called by the layer around each change.
    void FlowLayerChanging(FlowLayerMember member);
    void FlowLayerChanged(FlowLayerMember member);

    ChangeEvent& FlowAdapterChanging() noexcept { return changing_; }
    ChangeEvent& FlowAdapterChanged() noexcept { return changed_; }

private:
    // The adapter members whose meaning an inversion exchanges, in the
    // order they are reported before it.
    std::vector<FlowAdapterMember> ExchangedPairs() const;

    FlowLayer* layer_;
    ChangeEvent changing_;
    ChangeEvent changed_;
};

class FlowLayerLogging : public Layers::MemberLogging<FlowLayerMember> {
public:
    explicit FlowLayerLogging(FlowLayer& layer)
        : MemberLogging(layer, "Invalid flow layer member: ") {}

    using BidirectionalChanging = Layers::PropertyChange<FlowLayer, bool, &FlowLayer::IsBidirectional,
                                                         &FlowLayer::SetBidirectional>;
    using InvertedChanging =
        Layers::PropertyChange<FlowLayer, bool, &FlowLayer::IsInverted, &FlowLayer::SetInverted>;
    using SourcePrioritizedChanging =
        Layers::PropertyChange<FlowLayer, bool, &FlowLayer::IsSourcePrioritized,
                               &FlowLayer::SetSourcePrioritized>;
    using TargetPrioritizedChanging =
        Layers::PropertyChange<FlowLayer, bool, &FlowLayer::IsTargetPrioritized,
                               &FlowLayer::SetTargetPrioritized>;
    using SourcePriorityChanging =
        Layers::PropertyChange<FlowLayer, std::int32_t, &FlowLayer::SourcePriority,
                               &FlowLayer::SetSourcePriority>;
    using TargetPriorityChanging =
        Layers::PropertyChange<FlowLayer, std::int32_t, &FlowLayer::TargetPriority,
                               &FlowLayer::SetTargetPriority>;
    using SourceSpecializedChanging =
        Layers::PropertyChange<FlowLayer, bool, &FlowLayer::IsSourceSpecialized,
                               &FlowLayer::SetSourceSpecialized>;
    using TargetSpecializedChanging =
        Layers::PropertyChange<FlowLayer, bool, &FlowLayer::IsTargetSpecialized,
                               &FlowLayer::SetTargetSpecialized>;
    using SourceSpecialityChanging =
        Layers::PropertyChange<FlowLayer, FlowSpeciality, &FlowLayer::SourceSpeciality,
                               &FlowLayer::SetSourceSpeciality>;
    using TargetSpecialityChanging =
        Layers::PropertyChange<FlowLayer, FlowSpeciality, &FlowLayer::TargetSpeciality,
                               &FlowLayer::SetTargetSpeciality>;

protected:
    std::shared_ptr<Actions::IAction> Capture(FlowLayerMember member, bool isNew) override;
};

using FlowLayerBuilder = Layers::LayerBuilderOf<FlowLayer>;

}  // namespace Corvanta::SFM
